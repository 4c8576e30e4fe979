#pragma once
// The audio engine on SDL2_mixer: music tracks and effects (MP3, also WAV and OGG), each play an
// instance on its own mixer channel, so two tracks can play (or be silenced) at once. The first
// looping long file to be heard is streamed instead (decoded as it plays, by the mixer's music
// player: the same samples without a whole decoded copy in memory); another heard meanwhile is
// decoded whole onto a channel.
// Relative paths are under the resource root. Without an audio device the game runs silently
// and says so once in the log.

#include <memory>
#include <string>

#include "engine/core/Services.h"

namespace engine {

class SdlAudio final : public AudioEngine {
public:
    // Opens the audio device (SDL's audio subsystem and the mixer).
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const std::string& path, bool loop, float volume) override;
    void setVolume(int id, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;

    bool hasDevice() const;
    // The instance is still playing (paused counts as playing).
    bool isPlaying(int id) const;
    bool isPaused(int id) const;
    // On a mixer channel or streaming: started (a long file's instance waits for its decode,
    // and while silent, for being heard).
    bool isOnChannel(int id) const;
    // Volume 0-1 of a playing instance; -1 when it has ended.
    float getVolume(int id) const;
    // Decodes a file ahead of its first play; false when it cannot be loaded.
    bool preload(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
