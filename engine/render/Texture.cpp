#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Files.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"

namespace engine {

// ===== Texture =====

Ptr<Texture> Texture::create(Image image, std::string key) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        log("Texture \"%s\" has no pixels", key.c_str());
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(image), std::move(key));
}

Texture::Texture(Image image, std::string key) : image_(std::move(image)), key_(std::move(key)) {}

Texture::~Texture() = default;

void Texture::setImage(Image image) {
    image_ = std::move(image);
    alpha_.clear();
    ++revision_;
}

void Texture::releasePixels() const {
    if (image_.rgba.empty()) {
        return;
    }
    alpha_.resize(static_cast<size_t>(image_.width) * image_.height);
    for (size_t i = 0; i < alpha_.size(); ++i) {
        alpha_[i] = image_.rgba[i * 4 + 3];
    }
    std::vector<uint8_t>().swap(image_.rgba);
}

uint8_t Texture::getAlpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        return 0;
    }
    const size_t i = static_cast<size_t>(y) * image_.width + x;
    if (!image_.rgba.empty()) {
        return image_.rgba[i * 4 + 3];
    }
    return i < alpha_.size() ? alpha_[i] : 0;
}

void Texture::setAntiAliased(bool on) {
    if (antiAliased_ != on) {
        antiAliased_ = on;
        ++revision_;
    }
}

// ===== TextureCache =====

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::string TextureCache::fullPathOf(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    return files::resourcePath(path);
}

Ptr<Texture> TextureCache::addImage(const std::string& path) {
    if (Ptr<Texture> known = getTextureForKey(path)) {
        return known;
    }
    if (path.empty()) {
        log("Texture: no file name given");
        return nullptr;
    }
    std::optional<Image> image = gfx::decodeImageFile(fullPathOf(path));
    if (!image) {
        return nullptr;
    }
    Ptr<Texture> texture = Texture::create(std::move(*image), path);
    if (!texture) {
        return nullptr;
    }
    if (Graphics* graphics = Graphics::current()) {
        graphics->upload(*texture);
    }
    std::lock_guard lock(texturesMutex_);
    textures_[path] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Ptr<Texture>)> done) {
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back({path, fullPathOf(path), std::move(done)});
    }
    startWorker();
    jobsReady_.notify_one();
}

void TextureCache::startWorker() {
    std::lock_guard lock(jobsMutex_);
    if (!worker_.joinable() && !stopping_) {
        worker_ = std::thread([this] { workerLoop(); });
    }
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++inFlight_;
        }
        // One worker, one queue, and the main-thread queue keeps posting order: completions
        // arrive in request order whatever each decode costs.
        auto decoded = std::make_shared<std::optional<Image>>();
        if (!getTextureForKey(job.path) && !job.path.empty()) {
            *decoded = gfx::decodeImageFile(job.fullPath);
        }
        auto done = std::make_shared<std::function<void(Ptr<Texture>)>>(std::move(job.done));
        postToMainThread([this, path = job.path, decoded, done] {
            Ptr<Texture> texture = getTextureForKey(path);
            if (!texture && decoded->has_value()) {
                texture = Texture::create(std::move(**decoded), path);
                if (texture) {
                    if (Graphics* graphics = Graphics::current()) {
                        graphics->upload(*texture);
                    }
                    std::lock_guard lock(texturesMutex_);
                    textures_[path] = texture;
                }
            }
            if (!texture) {
                log("Texture \"%s\" could not be loaded", path.c_str());
            }
            if (*done) {
                (*done)(texture);
            }
        });
        std::lock_guard lock(jobsMutex_);
        --inFlight_;
    }
}

void TextureCache::addTexture(const std::string& key, Ptr<Texture> texture) {
    if (!texture) {
        return;
    }
    std::lock_guard lock(texturesMutex_);
    textures_[key] = std::move(texture);
}

Ptr<Texture> TextureCache::getTextureForKey(const std::string& path) const {
    std::lock_guard lock(texturesMutex_);
    const auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    std::lock_guard lock(texturesMutex_);
    textures_.erase(path);
}

void TextureCache::removeAll() {
    std::lock_guard lock(texturesMutex_);
    textures_.clear();
}

size_t TextureCache::getTextureCount() const {
    std::lock_guard lock(texturesMutex_);
    return textures_.size();
}

size_t TextureCache::getPendingCount() const {
    std::lock_guard lock(jobsMutex_);
    return jobs_.size() + inFlight_;
}

}  // namespace engine
