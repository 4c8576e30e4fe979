#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 1024;

float clampVolume(float volume) {
    if (!std::isfinite(volume)) {
        return 0;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudio::Impl {
    bool device = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> unloadable;                          // said once in the log, not retried
    std::vector<int> owner = std::vector<int>(kChannels, -1);  // instance id on each channel
    int nextId = 1;
    bool busyLogged = false;

    // The channel still playing instance `id`, or -1.
    int channelOf(int id) const {
        if (!device || id < 1) {
            return -1;
        }
        for (int ch = 0; ch < kChannels; ++ch) {
            if (owner[ch] == id && Mix_Playing(ch)) {
                return ch;
            }
        }
        return -1;
    }

    Mix_Chunk* chunkFor(const std::string& path) {
        if (const auto it = chunks.find(path); it != chunks.end()) {
            return it->second;
        }
        if (unloadable.count(path) != 0) {
            return nullptr;
        }
        const std::string full = files::resourcePath(path);
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) {
            engine::log("audio: cannot load %s: %s", full.c_str(), Mix_GetError());
            unloadable.insert(path);
            return nullptr;
        }
        chunks.emplace(path, chunk);
        return chunk;
    }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("audio: no audio device (%s); the game runs silently", SDL_GetError());
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        engine::log("audio: the mixer has no MP3 decoder (%s); MP3 files will not play",
                    Mix_GetError());
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        engine::log("audio: no audio device (%s); the game runs silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    impl_->device = true;
}

SdlAudio::~SdlAudio() {
    if (!impl_->device) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : impl_->chunks) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::hasDevice() const {
    return impl_->device;
}

int SdlAudio::play(const std::string& path, bool loop, float volume) {
    if (!impl_->device) {
        return -1;
    }
    Mix_Chunk* chunk = impl_->chunkFor(path);
    if (!chunk) {
        return -1;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        if (!impl_->busyLogged) {
            engine::log("audio: all %d channels are busy; %s is not played", kChannels,
                        path.c_str());
            impl_->busyLogged = true;
        }
        return -1;
    }
    impl_->busyLogged = false;
    Mix_Volume(channel, mixerVolume(volume));
    const int id = impl_->nextId++;
    impl_->owner[channel] = id;
    return id;
}

void SdlAudio::setVolume(int id, float volume) {
    if (const int ch = impl_->channelOf(id); ch >= 0) {
        Mix_Volume(ch, mixerVolume(volume));
    }
}

void SdlAudio::stop(int id) {
    if (const int ch = impl_->channelOf(id); ch >= 0) {
        Mix_HaltChannel(ch);
        impl_->owner[ch] = -1;
    }
}

void SdlAudio::stopAll() {
    if (!impl_->device) {
        return;
    }
    Mix_HaltChannel(-1);
    std::fill(impl_->owner.begin(), impl_->owner.end(), -1);
}

void SdlAudio::pauseAll() {
    if (impl_->device) {
        // The mixer marks a paused channel with the current tick count, and a mark of 0 reads
        // as "not paused": a pause in SDL's first millisecond would be lost.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        Mix_Pause(-1);
    }
}

void SdlAudio::resumeAll() {
    if (impl_->device) {
        Mix_Resume(-1);
    }
}

bool SdlAudio::isPlaying(int id) const {
    return impl_->channelOf(id) >= 0;
}

bool SdlAudio::isPaused(int id) const {
    const int ch = impl_->channelOf(id);
    return ch >= 0 && Mix_Paused(ch) != 0;
}

float SdlAudio::getVolume(int id) const {
    const int ch = impl_->channelOf(id);
    if (ch < 0) {
        return -1;
    }
    return static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

bool SdlAudio::preload(const std::string& path) {
    return impl_->device && impl_->chunkFor(path) != nullptr;
}

}  // namespace engine
