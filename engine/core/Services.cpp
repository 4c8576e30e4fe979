/*
 * Keeps one current pointer each for sound, settings and clock, starting at fallback objects that
 * live in this unit. The accessors dereference without a check, which holds because the setters
 * swap nullptr for the fallback. Random numbers bypass this scheme and come from Random's own
 * shared instance.
 */
#include "engine/core/Services.h"

#include "engine/core/MemorySettings.h"
#include "engine/core/Random.h"

namespace engine {

std::tm Clock::localTime(std::time_t t) {
    // localtime_r fills this local struct, where std::localtime would hand out one buffer shared
    // by all callers.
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

AudioEngine& audio() {
    return *currentAudio;
}
SettingsStore& settings() {
    return *currentSettings;
}
Clock& clock() {
    return *currentClock;
}
Random& random() {
    return Random::shared();
}

void setAudio(AudioEngine* a) {
    currentAudio = a ? a : &silentAudio;
}
void setSettings(SettingsStore* s) {
    currentSettings = s ? s : &memorySettings;
}
void setClock(Clock* c) {
    currentClock = c ? c : &systemClock;
}

}  // namespace services
}  // namespace engine
