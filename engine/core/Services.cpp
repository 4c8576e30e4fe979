#include "engine/core/Services.h"

#include <map>
#include <variant>

#include "engine/core/Random.h"

namespace engine {

std::tm Clock::localTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

namespace {

class SilentAudio final : public AudioEngine {
public:
    int play(const std::string&, bool, float) override { return -1; }
    void setVolume(int, float) override {}
    void stop(int) override {}
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
};

class MemorySettings final : public SettingsStore {
public:
    bool getBool(const std::string& key, bool fallback) override { return get(key, fallback); }
    int getInt(const std::string& key, int fallback) override { return get(key, fallback); }
    float getFloat(const std::string& key, float fallback) override { return get(key, fallback); }
    void setBool(const std::string& key, bool value) override { values_[key] = value; }
    void setInt(const std::string& key, int value) override { values_[key] = value; }
    void setFloat(const std::string& key, float value) override { values_[key] = value; }
    bool has(const std::string& key) override { return values_.count(key) != 0; }

private:
    template <class T>
    T get(const std::string& key, T fallback) {
        const auto it = values_.find(key);
        if (it == values_.end()) {
            return fallback;
        }
        return std::visit([](auto v) { return static_cast<T>(v); }, it->second);
    }
    std::map<std::string, std::variant<bool, int, float>> values_;
};

class SystemClock final : public Clock {
public:
    std::time_t now() override { return std::time(nullptr); }
};

SilentAudio silentAudio;
MemorySettings memorySettings;
SystemClock systemClock;

AudioEngine* currentAudio = &silentAudio;
SettingsStore* currentSettings = &memorySettings;
Clock* currentClock = &systemClock;

}  // namespace

namespace services {

AudioEngine& audio() { return *currentAudio; }
SettingsStore& settings() { return *currentSettings; }
Clock& clock() { return *currentClock; }
Random& random() { return Random::shared(); }

void setAudio(AudioEngine* a) { currentAudio = a ? a : &silentAudio; }
void setSettings(SettingsStore* s) { currentSettings = s ? s : &memorySettings; }
void setClock(Clock* c) { currentClock = c ? c : &systemClock; }

}  // namespace services
}  // namespace engine
