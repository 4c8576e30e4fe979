#pragma once
// Process-wide services behind one seam. The platform installs the real ones at start-up;
// tests install recording fakes (engine/testing/Recording.h). Every accessor always answers:
// until something is installed a silent, in-memory stand-in serves.

#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

class Random;

// Sound: music and effects played from files.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    // Starts the file; answers an id for the playing instance, or -1 when nothing plays.
    virtual int play(const std::string& path, bool loop, float volume) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

// Whether what the game changes reaches the disk, and if not, why not.
enum class SaveState {
    Saving,    // every change is kept
    InUse,     // another copy of the game holds the save: this one keeps its changes in memory
    ReadOnly,  // the save folder or file cannot be written
    Full,      // the disk is full
    Failing,   // the disk answers with errors
};

// Typed values by key that survive restarts. Reading an absent key answers the default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool getBool(const std::string& key, bool fallback) = 0;
    virtual int getInt(const std::string& key, int fallback) = 0;
    virtual float getFloat(const std::string& key, float fallback) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual bool has(const std::string& key) = 0;
    // A store that cannot reach its disk keeps the values in memory and says so here.
    virtual SaveState saveState() { return SaveState::Saving; }
};

// Wall-clock time, for date stamps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::time_t now() = 0;
    // Local broken-down time of `t`.
    virtual std::tm localTime(std::time_t t);
};

namespace services {

AudioEngine& audio();
SettingsStore& settings();
Clock& clock();
Random& random();

// Installs a service; nullptr puts the stand-in back. The caller keeps ownership and keeps the
// object alive while it is installed.
void setAudio(AudioEngine* audio);
void setSettings(SettingsStore* settings);
void setClock(Clock* clock);

}  // namespace services
}  // namespace engine
