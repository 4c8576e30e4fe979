#pragma once
// Recording fakes for the process-wide services, for tests. Install them with
// engine::services::setAudio / setSettings / setClock (ScopedServices does both ways).

#include <ctime>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/MemorySettings.h"
#include "engine/core/Services.h"

namespace engine::testing {

class RecordingAudio final : public AudioEngine {
public:
    struct Call {
        std::string what;  // "play", "setVolume", "stop", "stopAll", "pauseAll", "resumeAll"
        std::string path;
        bool loop = false;
        float volume = 0;
        int id = -1;
    };

    int play(const std::string& path, bool loop, float volume) override {
        const int id = nextId_++;
        calls.push_back({"play", path, loop, volume, id});
        return id;
    }
    void setVolume(int id, float volume) override {
        calls.push_back({"setVolume", "", false, volume, id});
    }
    void stop(int id) override { calls.push_back({"stop", "", false, 0, id}); }
    void stopAll() override { calls.push_back({"stopAll", "", false, 0, -1}); }
    void pauseAll() override { calls.push_back({"pauseAll", "", false, 0, -1}); }
    void resumeAll() override { calls.push_back({"resumeAll", "", false, 0, -1}); }

    // Paths played, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.what == "play") {
                out.push_back(c.path);
            }
        }
        return out;
    }
    size_t count(const std::string& what) const {
        size_t n = 0;
        for (const Call& c : calls) {
            n += c.what == what ? 1 : 0;
        }
        return n;
    }

    std::vector<Call> calls;

private:
    int nextId_ = 1;
};

using engine::MemorySettings;

// A clock that stands still at a chosen moment, in the local time zone.
class FixedClock final : public Clock {
public:
    explicit FixedClock(std::time_t t = 0) : time(t) {}
    std::time_t now() override { return time; }
    // Sets the clock to noon of a local calendar day (month 0-11, like std::tm).
    void setLocalDate(int yearsSince1900, int month, int day) {
        std::tm tm{};
        tm.tm_year = yearsSince1900;
        tm.tm_mon = month;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        time = std::mktime(&tm);
    }
    std::time_t time;
};

// Installs fakes for the lifetime of a test and puts the stand-ins back afterwards.
struct ScopedServices {
    RecordingAudio audio;
    MemorySettings settings;
    FixedClock clock;
    ScopedServices() {
        services::setAudio(&audio);
        services::setSettings(&settings);
        services::setClock(&clock);
    }
    ~ScopedServices() {
        services::setAudio(nullptr);
        services::setSettings(nullptr);
        services::setClock(nullptr);
    }
};

}  // namespace engine::testing
