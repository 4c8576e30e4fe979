#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 1024;
// Files this large (the music) are decoded on a thread of their own, and only once an instance
// of them is to be heard: a silent loop costs nothing until its volume goes up.
constexpr std::uintmax_t kLongFileBytes = 128 * 1024;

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
    // An instance of a long file whose decode has not finished (or not started: it is silent).
    struct Waiting {
        std::string path;
        bool loop = false;
        float volume = 0;
    };
    // Every call holds it: decoder threads start their waiting instances under it too.
    mutable std::recursive_mutex mutex;
    bool device = false;
    bool paused = false;
    std::map<int, Waiting> waiting;  // by instance id
    std::set<std::string> decoding;  // long files on their decoder thread
    std::vector<std::thread> decoders;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> unloadable;                          // said once in the log, not retried
    std::vector<int> owner = std::vector<int>(kChannels, -1);  // instance id on each channel
    // One looping long file at a time is streamed (decoded as it plays, by the mixer's music
    // player) instead of decoded whole: its id, or -1.
    int streamed = -1;
    Mix_Music* stream = nullptr;
    int nextId = 1;
    bool busyLogged = false;

    bool isStreamed(int id) const { return device && id > 0 && id == streamed; }
    // A waiting looping instance to be heard starts streaming when nothing else streams; false
    // leaves it waiting (for its decode).
    bool startStream(int id, const Waiting& w) {
        if (!w.loop || streamed >= 0 || w.volume <= 0) {
            return false;
        }
        Mix_Music* music = Mix_LoadMUS(files::resourcePath(w.path).c_str());
        if (!music) {
            return false;  // the whole decode says why
        }
        if (Mix_PlayMusic(music, -1) != 0) {
            Mix_FreeMusic(music);
            return false;
        }
        Mix_VolumeMusic(mixerVolume(w.volume));
        if (paused) {
            Mix_PauseMusic();
        }
        stream = music;
        streamed = id;
        waiting.erase(id);
        return true;
    }
    void stopStream() {
        if (stream) {
            Mix_HaltMusic();
            Mix_FreeMusic(stream);
        }
        stream = nullptr;
        streamed = -1;
    }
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

    bool isLong(const std::string& path) const {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(files::resourcePath(path), ec);
        return !ec && size >= kLongFileBytes;
    }
    // Starts a decoded instance on a free channel; its id, or -1.
    int start(Mix_Chunk* chunk, const std::string& path, bool loop, float volume, int id) {
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) {
            if (!busyLogged) {
                engine::log("audio: all %d channels are busy; %s is not played", kChannels,
                            path.c_str());
                busyLogged = true;
            }
            return -1;
        }
        busyLogged = false;
        Mix_Volume(channel, mixerVolume(volume));
        if (paused) {
            Mix_Pause(channel);
        }
        owner[channel] = id;
        return id;
    }
    // A waiting instance is to be heard: its file is decoded on a thread, which starts it.
    void decodeFor(const Waiting& w) {
        if (chunks.count(w.path) != 0 || unloadable.count(w.path) != 0 ||
            !decoding.insert(w.path).second) {
            return;
        }
        const std::string path = w.path;
        auto decode = [this, path] {
            const std::string full = files::resourcePath(path);
            Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
#if defined(__GLIBC__)
            // The decoder's working buffers (as large as the sound itself) were freed into this
            // thread's own heap, which would otherwise keep their pages for the whole run.
            malloc_trim(0);
#endif
            std::lock_guard lock(mutex);
            decoding.erase(path);
            if (!chunk) {
                engine::log("audio: cannot load %s: %s", full.c_str(), Mix_GetError());
                unloadable.insert(path);
            } else {
                chunks.emplace(path, chunk);
            }
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (it->second.path != path) {
                    ++it;
                    continue;
                }
                if (chunk && it->second.volume > 0) {
                    start(chunk, path, it->second.loop, it->second.volume, it->first);
                    it = waiting.erase(it);
                } else if (!chunk) {
                    it = waiting.erase(it);
                } else {
                    ++it;  // silent again meanwhile: it starts when it is heard
                }
            }
        };
#ifdef __EMSCRIPTEN__
        engine::postToMainThread(decode);  // a page has no threads: decoded at the next frame
#else
        decoders.emplace_back(decode);
#endif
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
    // SDL reads the processor's features and picks its sample converters the first time a
    // sound is converted, without a lock. Done here, before any decoding thread starts: two
    // first decodes at once could otherwise find no converter ("No conversion from source
    // format to float available") and the music would never play.
    SDL_AudioCVT warmUp;
    SDL_BuildAudioCVT(&warmUp, AUDIO_S16SYS, 2, kSampleRate / 2, AUDIO_F32SYS, 2, kSampleRate);
    impl_->device = true;
}

SdlAudio::~SdlAudio() {
    if (!impl_->device) {
        return;
    }
    for (std::thread& decoder : impl_->decoders) {
        decoder.join();
    }
    impl_->stopStream();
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
    std::lock_guard lock(impl_->mutex);
    if (!impl_->device || impl_->unloadable.count(path) != 0) {
        return -1;
    }
    if (impl_->chunks.count(path) == 0 && impl_->isLong(path)) {
        // Music: not decoded here. The instance exists at once and is heard once decoded.
        const int id = impl_->nextId++;
        const Impl::Waiting w{path, loop, clampVolume(volume)};
        impl_->waiting.emplace(id, w);
        if (w.volume > 0 && !impl_->startStream(id, w)) {
            impl_->decodeFor(w);
        }
        return id;
    }
    Mix_Chunk* chunk = impl_->chunkFor(path);
    if (!chunk) {
        return -1;
    }
    return impl_->start(chunk, path, loop, volume, impl_->nextId++);
}

void SdlAudio::setVolume(int id, float volume) {
    std::lock_guard lock(impl_->mutex);
    if (const auto it = impl_->waiting.find(id); it != impl_->waiting.end()) {
        it->second.volume = clampVolume(volume);
        if (it->second.volume > 0) {
            if (const auto chunk = impl_->chunks.find(it->second.path);
                chunk != impl_->chunks.end()) {
                const Impl::Waiting w = it->second;
                impl_->waiting.erase(it);
                impl_->start(chunk->second, w.path, w.loop, w.volume, id);
            } else if (const Impl::Waiting w = it->second; !impl_->startStream(id, w)) {
                impl_->decodeFor(w);
            }
        }
        return;
    }
    if (impl_->isStreamed(id)) {
        Mix_VolumeMusic(mixerVolume(volume));
        return;
    }
    if (const int ch = impl_->channelOf(id); ch >= 0) {
        Mix_Volume(ch, mixerVolume(volume));
    }
}

void SdlAudio::stop(int id) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->waiting.erase(id) != 0) {
        return;
    }
    if (impl_->isStreamed(id)) {
        impl_->stopStream();
        return;
    }
    if (const int ch = impl_->channelOf(id); ch >= 0) {
        Mix_HaltChannel(ch);
        impl_->owner[ch] = -1;
    }
}

void SdlAudio::stopAll() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->device) {
        return;
    }
    impl_->waiting.clear();
    impl_->stopStream();
    Mix_HaltChannel(-1);
    std::fill(impl_->owner.begin(), impl_->owner.end(), -1);
}

void SdlAudio::pauseAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->paused = true;
    if (impl_->device) {
        // The mixer marks a paused channel with the current tick count, and a mark of 0 reads
        // as "not paused": a pause in SDL's first millisecond would be lost.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
}

void SdlAudio::resumeAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->paused = false;
    if (impl_->device) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

// An instance waiting for its decode counts as playing, with the volume it was given.
bool SdlAudio::isPlaying(int id) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->waiting.count(id) != 0 || impl_->isStreamed(id) || impl_->channelOf(id) >= 0;
}

bool SdlAudio::isOnChannel(int id) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->isStreamed(id) || impl_->channelOf(id) >= 0;
}

bool SdlAudio::isPaused(int id) const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->waiting.count(id) != 0) {
        return impl_->paused;
    }
    if (impl_->isStreamed(id)) {
        return Mix_PausedMusic() != 0;
    }
    const int ch = impl_->channelOf(id);
    return ch >= 0 && Mix_Paused(ch) != 0;
}

float SdlAudio::getVolume(int id) const {
    std::lock_guard lock(impl_->mutex);
    if (const auto it = impl_->waiting.find(id); it != impl_->waiting.end()) {
        return it->second.volume;
    }
    if (impl_->isStreamed(id)) {
        return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
    }
    const int ch = impl_->channelOf(id);
    if (ch < 0) {
        return -1;
    }
    return static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

bool SdlAudio::preload(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    return impl_->device && impl_->chunkFor(path) != nullptr;
}

}  // namespace engine
