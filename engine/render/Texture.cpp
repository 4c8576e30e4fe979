#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Device.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/Backend.h"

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
    leavePage();
    image_ = std::move(image);
    alpha_.clear();
    sourceFile_.clear();
    ++revision_;
}

void Texture::releasePixels() const {
    if (image_.rgba.empty()) {
        return;
    }
    if (canRestorePixels()) {
        alpha_.clear();
    } else {
        alpha_.resize(static_cast<size_t>(image_.width) * image_.height);
        for (size_t i = 0; i < alpha_.size(); ++i) {
            alpha_[i] = image_.rgba[i * 4 + 3];
        }
    }
    PixelBytes().swap(image_.rgba);
}

std::optional<Image> Texture::decodeSourceFile() const {
    std::optional<Image> image = backend::decodeImageFile(sourceFile_);
    if (image && (image->width != image_.width || image->height != image_.height)) {
        log("Texture \"%s\": %s is now %dx%d, was %dx%d; not read again", key_.c_str(),
            sourceFile_.c_str(), image->width, image->height, image_.width, image_.height);
        return std::nullopt;
    }
    return image;
}

bool Texture::restorePixels() const {
    if (hasPixels() || !canRestorePixels() || image_.empty()) {
        return hasPixels();
    }
    std::optional<Image> image = decodeSourceFile();
    if (!image) {
        return false;
    }
    image_.rgba = std::move(image->rgba);
    alpha_.clear();
    return true;
}

uint8_t Texture::getAlpha(int pointX, int pointY) const {
    const int x = static_cast<int>(std::floor(pointX / pointsPerPixel_));
    const int y = static_cast<int>(std::floor(pointY / pointsPerPixel_));
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        return 0;
    }
    const size_t i = static_cast<size_t>(y) * image_.width + x;
    if (!image_.rgba.empty()) {
        return image_.rgba[i * 4 + 3];
    }
    if (alpha_.empty() && canRestorePixels()) {
        // Only stencils ask; the file is read once and its alpha kept from then on.
        if (std::optional<Image> image = decodeSourceFile()) {
            alpha_.resize(static_cast<size_t>(image_.width) * image_.height);
            for (size_t k = 0; k < alpha_.size(); ++k) {
                alpha_[k] = image->rgba[k * 4 + 3];
            }
        }
    }
    return i < alpha_.size() ? alpha_[i] : 0;
}

void Texture::setAntiAliased(bool on) {
    if (!on) {
        leavePage();  // pages are sampled smoothly
    }
    if (antiAliased_ != on) {
        antiAliased_ = on;
        ++revision_;
    }
}

// ----- shared pages -----

Ptr<Texture> Texture::createPage(int width, int height, std::string key) {
    Image size;
    size.width = width;
    size.height = height;
    auto page = std::make_shared<Texture>(std::move(size), std::move(key));
    page->page_.isPage = true;
    return page;
}

void Texture::placeOnPage(const Ptr<Texture>& picture, const Ptr<Texture>& page, int x, int y,
                          PageBorder border) {
    if (!picture || !page || !page->isPage() || picture.get() == page.get()) {
        return;
    }
    picture->leavePage();
    picture->device_ = DeviceSlot{};  // a copy of its own, if it was drawn before, is let go
    PagePlace& place = picture->page_;
    place.page = page;
    place.x = x;
    place.y = y;
    place.border = border;
    const float pw = static_cast<float>(page->getPixelsWide());
    const float ph = static_cast<float>(page->getPixelsHigh());
    place.u = x / pw;
    place.v = y / ph;
    place.uSpan = picture->getPixelsWide() / pw;
    place.vSpan = picture->getPixelsHigh() / ph;
    page->page_.pictures.push_back(picture);
    page->page_.rowsUsed = std::clamp(y + picture->getPixelsHigh() + border.bottom,
                                      page->page_.rowsUsed, page->getPixelsHigh());
    ++page->revision_;
}

void Texture::keepPageRows(Texture& page, int rows) {
    if (page.isPage()) {
        page.page_.rowsUsed = std::clamp(rows, page.page_.rowsUsed, page.getPixelsHigh());
    }
}

Ptr<Texture> Texture::getPagePicture(size_t i) const {
    if (i >= page_.pictures.size()) {
        return nullptr;
    }
    Ptr<Texture> picture = page_.pictures[i].lock();
    return picture && picture->getPage() == this ? picture : nullptr;
}

// Back to a texture of its own: drawn, and uploaded, by itself from now on. Its place on the
// page stays unused.
void Texture::leavePage() {
    if (page_.page) {
        page_.page.reset();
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
    decodeRoom_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

unsigned TextureCache::getWorkerCount() {
    return device::usableCores();
}

// ----- the allocator while pictures load, and between loads -----
// While a batch decodes, a decoded picture (megabytes) gets pages of its own, given back the
// moment its texture took it over: the allocator would otherwise raise its threshold after the
// first such buffer and keep the later ones in the workers' heaps until the batch's trim.
// Between loads the frames want the opposite: SDL's software renderer takes a scratch buffer of
// megabytes for each turned or scaled copy, every frame, and one mapped afresh each time is
// zeroed page by page. So once a batch is in, large blocks come from the heap again and a
// freed one stays there for the next frame.
#if defined(__GLIBC__)
namespace {
constexpr int kLoadingMapThreshold = 1 << 20;
constexpr int kFramesMapThreshold = 32 << 20;  // the largest the allocator takes
constexpr int kFramesTrimThreshold = 64 << 20;
std::atomic<bool> allocatorLoading{false};
}  // namespace

void TextureCache::allocateForLoading() {
    if (!allocatorLoading.exchange(true)) {
        mallopt(M_MMAP_THRESHOLD, kLoadingMapThreshold);
        pixelMemory::setLoading(true);
    }
}

void TextureCache::allocateForFrames() {
    if (allocatorLoading.exchange(false)) {
        pixelMemory::setLoading(false);
        mallopt(M_MMAP_THRESHOLD, kFramesMapThreshold);
        mallopt(M_TRIM_THRESHOLD, kFramesTrimThreshold);
    }
}
#else
void TextureCache::allocateForLoading() {
    pixelMemory::setLoading(true);
}
void TextureCache::allocateForFrames() {
    pixelMemory::setLoading(false);
}
#endif

std::string TextureCache::fullPathOf(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    return files::resourcePath(path);
}

void TextureCache::setPicturePack(const std::string& folder, float pointsPerPixel) {
    packFolder_ = folder;
    packPointsPerPixel_ = folder.empty() || pointsPerPixel <= 0 ? 1.0f : pointsPerPixel;
}

void TextureCache::setLowerPack(const std::string& folder, float pointsPerPixel) {
    lowerFolder_ = folder;
    lowerPointsPerPixel_ = folder.empty() || pointsPerPixel <= 0 ? 1.0f : pointsPerPixel;
}

// The pack in use, else the root, else the lower pack; a file none of them holds is looked
// for at the root (whose reader then says it is missing).
std::string TextureCache::resolvePackPath(const std::string& path, float* pointsPerPixel) const {
    if (pointsPerPixel) {
        *pointsPerPixel = 1.0f;
    }
    if (path.empty() || path.front() == '/') {
        return fullPathOf(path);
    }
    const auto found = [](const std::string& file) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    };
    if (!packFolder_.empty()) {
        std::string inPack = files::resourcePath(packFolder_ + "/" + path);
        if (found(inPack)) {
            if (pointsPerPixel) {
                *pointsPerPixel = packPointsPerPixel_;
            }
            return inPack;
        }
    }
    std::string atRoot = fullPathOf(path);
    if (lowerFolder_.empty() || lowerFolder_ == packFolder_ || found(atRoot)) {
        return atRoot;
    }
    std::string lower = files::resourcePath(lowerFolder_ + "/" + path);
    if (!found(lower)) {
        return atRoot;
    }
    if (pointsPerPixel) {
        *pointsPerPixel = lowerPointsPerPixel_;
    }
    return lower;
}

Ptr<Texture> TextureCache::addImage(const std::string& path) {
    if (Ptr<Texture> known = getTextureForKey(path)) {
        return known;
    }
    if (path.empty()) {
        log("Texture: no file name given");
        return nullptr;
    }
    float pointsPerPixel = 1.0f;
    const std::string file = resolvePackPath(path, &pointsPerPixel);
    ++synchronousDecodes_;
    std::optional<Image> image = backend::decodeImageFile(file);
    if (!image) {
        return nullptr;
    }
    Ptr<Texture> texture = Texture::create(std::move(*image), path);
    if (!texture) {
        return nullptr;
    }
    texture->setSourceFile(file);
    texture->setPointsPerPixel(pointsPerPixel);
    // Placed on a page, then the pictures already requested keep their places before this one
    // goes to the renderer: the page's copy is made once, as tall as all of them need.
    if (atlas_.place(texture)) {
        keepRooms();
    }
    if (TextureDevice* device = TextureDevice::current()) {
        device->upload(*texture);
    }
    std::lock_guard lock(texturesMutex_);
    textures_[path] = texture;
    return texture;
}

namespace {

// The picture's size from the first bytes of its file; nothing when they do not say (or it is
// not a plain file, which might hold the thread that reads it).
std::optional<PictureSize> sizeInHeader(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head.empty() ? std::nullopt : backend::readPictureSize(head);
}

}  // namespace

void TextureCache::addImageAsync(const std::string& path, std::function<void(Ptr<Texture>)> done) {
    float pointsPerPixel = 1.0f;
    const std::string file = resolvePackPath(path, &pointsPerPixel);
    size_t pixelBytes = 0;
    if (!path.empty() && !getTextureForKey(path)) {
        if (const std::optional<PictureSize> size = sizeInHeader(file)) {
            pixelBytes = static_cast<size_t>(size->width) * size->height * 4;
            if (atlas_.suits(size->width, size->height, pointsPerPixel)) {
                unplaced_.push_back({path, size->width, size->height, pointsPerPixel});
            }
        }
    }
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back({nextTicket_++, path, file, pointsPerPixel, std::move(done), pixelBytes});
    }
    startWorkers();
    jobsReady_.notify_one();
}

#ifdef __EMSCRIPTEN__
// A page runs the game on one thread. Its pictures are decoded by the page's picture decoder
// (web/picture_decoder.c) in a few Web Workers beside it, and arrive between frames, so that
// however large a picture is the page keeps drawing; the workers are let go (with the memory
// they hold) once nothing is left to decode. What the decoder cannot take (a page without it,
// a file it cannot read, a picture larger than the renderer draws) is decoded on the page
// itself, a slice of about a third of a frame each frame.
constexpr auto kDecodeSlice = std::chrono::milliseconds(6);

// The bodies are JavaScript.
// clang-format off
// The JavaScript below keeps its own layout.
// clang-format off
EM_JS(int, pictureDecoderAddressSize, (), {
    return Module.pictureDecoderUrl ? lengthBytesUTF8(Module.pictureDecoderUrl) + 1 : 0;
});
EM_JS(void, pictureDecoderAddress, (char* out, int size), {
    stringToUTF8(Module.pictureDecoderUrl, out, size);
});
EM_JS(int, pictureDecoderCount, (), {
    return Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
});
// clang-format on
// clang-format on

struct TextureCache::WorkerDecode {
    TextureCache* cache;
    Job job;
    PictureSize size;            // as the file's header says
    std::optional<Image> image;  // filled band by band as the decoder answers
    bool broken = false;         // a band that does not fit: the page decodes it itself
};

void TextureCache::startWorkers() {
    if (!slicing_) {
        slicing_ = true;
        postToMainThread([this] { decodeSlice(); });
    }
}

void TextureCache::decodeSlice() {
    const auto sliceEnd = std::chrono::steady_clock::now() + kDecodeSlice;
    do {
        Job job;
        {
            std::lock_guard lock(jobsMutex_);
            if (jobs_.empty()) {
                slicing_ = false;
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (!sendToDecoder(job)) {
            decode(std::move(job));
        }
    } while (std::chrono::steady_clock::now() < sliceEnd);
    postToMainThread([this] { decodeSlice(); });  // the next frame
}

bool TextureCache::sendToDecoder(Job& job) {
    if (job.path.empty() || getTextureForKey(job.path)) {
        return false;  // nothing to decode
    }
    if (decoders_.empty()) {
        const int size = pictureDecoderAddressSize();
        if (size <= 0) {
            return false;
        }
        std::string address(static_cast<size_t>(size), '\0');
        pictureDecoderAddress(address.data(), size);
        for (int i = pictureDecoderCount(); i > 0; --i) {
            decoders_.push_back(emscripten_create_worker(address.c_str()));
        }
    }
    std::optional<std::string> bytes = files::readFile(job.fullPath);
    const std::optional<PictureSize> size = bytes ? backend::readPictureSize(*bytes) : std::nullopt;
    const PictureSize largest = backend::largestPicture();
    if (!size || size->width > largest.width || size->height > largest.height ||
        bytes->size() > INT32_MAX) {
        return false;  // the page's own decoder says what is wrong with it
    }
    auto pending = std::make_unique<WorkerDecode>(WorkerDecode{this, std::move(job), *size});
    const int worker = decoders_[nextDecoder_++ % decoders_.size()];
    ++decodesInWorkers_;
    emscripten_call_worker(worker, "decode", bytes->data(), static_cast<int>(bytes->size()),
                           &TextureCache::decodedInWorker, pending.release());
    return true;
}

void TextureCache::decodedInWorker(char* data, int size, void* arg) {
    // The decoder answers in bands of rows (web/picture_decoder.c): width, height, first row,
    // last or not, then the rows. The last band is its final answer; no bytes at all, none.
    auto* pending = static_cast<WorkerDecode*>(arg);
    const auto number = [data](int at) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) {
            v |= static_cast<uint32_t>(static_cast<uint8_t>(data[at + b])) << (8 * b);
        }
        return v;
    };
    constexpr int kHeader = 16;
    // Whatever a band holds, its header says whether more follow (answers to this request
    // keep coming until the last, so it is let go only then).
    const bool last = !data || size < kHeader || number(12) != 0;
    if (data && size >= kHeader && !pending->broken) {
        const uint64_t width = number(0), height = number(4), first = number(8);
        const uint64_t rowBytes = width * 4;
        const uint64_t rows = rowBytes ? (static_cast<uint64_t>(size) - kHeader) / rowBytes : 0;
        std::optional<Image>& picture = pending->image;
        if (!picture && width > 0 && height > 0 && first == 0 &&
            width == static_cast<uint64_t>(pending->size.width) &&
            height == static_cast<uint64_t>(pending->size.height)) {
            picture.emplace();
            picture->width = static_cast<int>(width);
            picture->height = static_cast<int>(height);
            picture->rgba.reserve(rowBytes * height);
        }
        const bool fits = picture && static_cast<uint64_t>(picture->width) == width &&
                          static_cast<uint64_t>(picture->height) == height &&
                          picture->rgba.size() == first * rowBytes &&
                          kHeader + rows * rowBytes == static_cast<uint64_t>(size) &&
                          first + rows <= height && (!last || first + rows == height);
        if (fits) {
            picture->rgba.insert(picture->rgba.end(), data + kHeader, data + size);
        } else {
            pending->broken = true;
        }
    } else {
        pending->broken = true;
    }
    if (!last) {
        return;  // more bands to come
    }
    const std::unique_ptr<WorkerDecode> done(pending);
    TextureCache& cache = *done->cache;
    Job& job = done->job;
    std::optional<Image> image = done->broken ? std::nullopt : std::move(done->image);
    if (!image) {
        image = backend::decodeImageFile(job.fullPath);  // which says why it cannot be read
    }
    cache.arrive(job.ticket, {job.path, job.fullPath, job.pointsPerPixel, std::move(image),
                              std::move(job.done), false, nullptr});
    if (--cache.decodesInWorkers_ == 0) {
        for (const int worker : cache.decoders_) {
            emscripten_destroy_worker(worker);
        }
        cache.decoders_.clear();
    }
}
#else
void TextureCache::startWorkers() {
    std::lock_guard lock(jobsMutex_);
    if (stopping_) {
        return;
    }
    allocateForLoading();
    // One more worker for each request beyond those the workers have, up to the core count.
    const size_t wanted = std::min<size_t>(getWorkerCount(), nextTicket_ - nextToPost_);
    while (workers_.size() < wanted) {
        workers_.emplace_back([this] { workerLoop(); });
    }
}
#endif

void TextureCache::decode(Job job) {
    Decoded result{job.path, job.fullPath, job.pointsPerPixel, std::nullopt, std::move(job.done),
                   false,    nullptr};
    result.heldBytes = job.heldBytes;
    if (!job.path.empty() && !getTextureForKey(job.path)) {
        result.image = backend::decodeImageFile(job.fullPath);
    }
    if (!result.image) {
        releaseDecodeRoom(result);
    }
    arrive(job.ticket, std::move(result));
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
        }
        // The decoded size its request read from the file's header: a file that did not say
        // decodes unheld (or fails); one made into a texture meanwhile is not decoded.
        const size_t bytes = getTextureForKey(job.path) ? 0 : job.pixelBytes;
        {
            std::unique_lock lock(jobsMutex_);
            if (!waitForDecodeRoom(lock, bytes)) {
                return;
            }
        }
        job.heldBytes = bytes;
        decode(std::move(job));
    }
}

bool TextureCache::waitForDecodeRoom(std::unique_lock<std::mutex>& lock, size_t bytes) {
    decodeRoom_.wait(lock, [&] {
        return stopping_ || bytes == 0 || decodeBytesHeld_ == 0 ||
               decodeBytesHeld_ + bytes <= decodeBudget_;
    });
    if (stopping_) {
        return false;
    }
    decodeBytesHeld_ += bytes;
    decodeBytesHighWater_ = std::max(decodeBytesHighWater_, decodeBytesHeld_);
    return true;
}

// A decode has finished: the main thread is asked to upload it at once (uploadArrived), and
// its completion is queued when its turn in the request order comes.
void TextureCache::arrive(uint64_t ticket, Decoded result) {
    auto decoded = std::make_shared<Decoded>(std::move(result));
    {
        std::lock_guard lock(jobsMutex_);
        decoded_.emplace(ticket, decoded);
        arrived_.push_back(decoded);
        postInOrder();
    }
    postUploadTick();
}

// Called with jobsMutex_ held. Hands over every decoded request whose predecessors have all
// been handed over, so the main thread sees them in request order however the decodes raced.
// Posting under the lock keeps two workers from interleaving their runs; the main-thread queue
// never calls back into the cache while it holds its own lock.
void TextureCache::postInOrder() {
    for (auto next = decoded_.find(nextToPost_); next != decoded_.end();
         next = decoded_.find(nextToPost_)) {
        std::shared_ptr<Decoded> decoded = std::move(next->second);
        decoded_.erase(next);
        postToMainThread([this, decoded] { complete(decoded); });
        ++nextToPost_;
    }
}

void TextureCache::releaseDecodeRoom(Decoded& decoded) {
    if (decoded.heldBytes == 0) {
        return;
    }
    {
        std::lock_guard lock(jobsMutex_);
        decodeBytesHeld_ -= std::min(decoded.heldBytes, decodeBytesHeld_);
    }
    decoded.heldBytes = 0;
    decodeRoom_.notify_all();
}

void TextureCache::setDecodeBudget(size_t bytes) {
    std::lock_guard lock(jobsMutex_);
    decodeBudget_ = bytes;
    decodeBytesHighWater_ = decodeBytesHeld_;
}

size_t TextureCache::getDecodeBytesHighWater() const {
    std::lock_guard lock(jobsMutex_);
    return decodeBytesHighWater_;
}

void TextureCache::uploadArrived() {
    uploadBands(true);
}

// ----- uploads in bands -----
// A large picture written into its texture in one go holds its frame for as long as the copy
// takes (tens of milliseconds for the largest sheets in a page, where the browser copies it once
// more). So a picture larger than a slice goes to the renderer in bands of rows, oldest
// picture first, each frame writing bands until its share is used. Its request completes (and
// the picture counts as loaded) only after its last band; a draw of it before then writes the
// rest at once (TextureDevice::uploadRows).
TextureCache::UploadSlices TextureCache::defaultUploadSlices() {
#ifdef __EMSCRIPTEN__
    return {512 << 10, 6 << 20, std::chrono::microseconds(5000)};
#else
    return {1 << 20, 32 << 20, std::chrono::microseconds(10000)};
#endif
}

void TextureCache::postUploadTick() {
    {
        std::lock_guard lock(jobsMutex_);
        if (uploadTickPosted_) {
            return;
        }
        uploadTickPosted_ = true;
    }
    postToMainThread([this] {
        {
            std::lock_guard lock(jobsMutex_);
            uploadTickPosted_ = false;
        }
        uploadBands(false);
        if (!uploading_.empty() || !completing_.empty()) {
            postUploadTick();  // the next frame
        }
    });
}

void TextureCache::uploadBands(bool everything) {
    std::vector<std::shared_ptr<Decoded>> arrived;
    {
        std::lock_guard lock(jobsMutex_);
        arrived.swap(arrived_);
    }
    for (const std::shared_ptr<Decoded>& decoded : arrived) {
        upload(decoded);
    }
    TextureDevice* device = TextureDevice::current();
    const auto start = std::chrono::steady_clock::now();
    size_t written = 0;
    while (!uploading_.empty()) {
        if (!everything && written > 0 &&
            (written >= slices_.frameBytes ||
             std::chrono::steady_clock::now() - start >= slices_.frameTime)) {
            break;
        }
        Decoded& decoded = *uploading_.front();
        const size_t rowBytes = static_cast<size_t>(decoded.texture->getPixelsWide()) * 4;
        const int rows = everything ? decoded.rowsLeft
                                    : static_cast<int>(std::max<size_t>(
                                          1, slices_.sliceBytes / std::max<size_t>(rowBytes, 1)));
        // With no renderer (or none that takes it) the picture goes up when first drawn.
        const int left = decoded.inBands && device ? device->uploadRows(*decoded.texture, rows) : 0;
        written +=
            static_cast<size_t>(std::max(decoded.rowsLeft - std::max(left, 0), 1)) * rowBytes;
        decoded.rowsLeft = std::max(left, 0);
        if (left <= 0) {
            decoded.inBands = false;
            releaseDecodeRoom(decoded);
            uploading_.pop_front();
        }
    }
    while (!completing_.empty() && !completing_.front()->inBands) {
        const std::shared_ptr<Decoded> decoded = std::move(completing_.front());
        completing_.pop_front();
        finish(*decoded);
    }
}

// On the main thread, once per request: the decoded pixels become the texture (the buffer
// moves, it is not copied), which goes to the renderer (whole, or band by band when large)
// and into the cache.
void TextureCache::upload(const std::shared_ptr<Decoded>& decoded) {
    if (decoded->uploaded) {
        return;
    }
    decoded->uploaded = true;
    decoded->texture = getTextureForKey(decoded->path);
    if (decoded->texture || !decoded->image) {
        decoded->image.reset();
        releaseDecodeRoom(*decoded);
        return;
    }
    Ptr<Texture> texture = Texture::create(std::move(*decoded->image), decoded->path);
    decoded->image.reset();
    if (!texture) {
        releaseDecodeRoom(*decoded);
        return;
    }
    texture->setSourceFile(decoded->fullPath);
    texture->setPointsPerPixel(decoded->pointsPerPixel);
    if (atlas_.suits(texture->getPixelsWide(), texture->getPixelsHigh(),
                     texture->getPointsPerPixel())) {
        placeSmall(texture);
    } else if (TextureDevice* device = TextureDevice::current()) {
        if (texture->getImage().rgba.size() <= slices_.sliceBytes) {
            device->upload(*texture);
        } else {
            decoded->inBands = true;
            decoded->rowsLeft = texture->getPixelsHigh();
            uploading_.push_back(decoded);
            postUploadTick();
        }
    }
    if (!decoded->inBands) {
        releaseDecodeRoom(*decoded);
    }
    {
        std::lock_guard lock(texturesMutex_);
        textures_[decoded->path] = texture;
    }
    decoded->texture = std::move(texture);
}

// On the main thread, in request order: uploads if that has not happened yet, and calls back
// once the picture is on the renderer whole and every earlier request has been called back.
void TextureCache::complete(const std::shared_ptr<Decoded>& decoded) {
    upload(decoded);
    if (decoded->inBands || !completing_.empty()) {
        completing_.push_back(decoded);
        postUploadTick();
        return;
    }
    finish(*decoded);
}

void TextureCache::finish(Decoded& decoded) {
    if (getPendingCount() == 0) {
        placeAwaiting();
    }
    Ptr<Texture> texture = std::move(decoded.texture);
    if (!texture) {
        log("Texture \"%s\" could not be loaded", decoded.path.c_str());
    }
    if (decoded.done) {
        decoded.done(texture);
    }
    if (getPendingCount() == 0 && uploading_.empty()) {
        releaseDecodeMemory();
    }
}

void TextureCache::keepRooms() {
    if (unplaced_.empty()) {
        return;
    }
    std::vector<TextureAtlas::Wanted> wanted;
    for (TextureAtlas::Wanted& w : unplaced_) {
        const bool known =
            rooms_.contains(w.key) || getTextureForKey(w.key) ||
            std::any_of(wanted.begin(), wanted.end(),
                        [&w](const TextureAtlas::Wanted& other) { return other.key == w.key; });
        if (!known) {
            wanted.push_back(std::move(w));
        }
    }
    unplaced_.clear();
    for (TextureAtlas::Room& room : atlas_.reserveAll(std::move(wanted))) {
        std::string key = room.key;
        rooms_.emplace(std::move(key), std::move(room));
    }
}

void TextureCache::placeSmall(const Ptr<Texture>& texture) {
    keepRooms();
    const auto room = rooms_.find(texture->getKey());
    if (room == rooms_.end() || !TextureAtlas::placeInto(texture, room->second)) {
        awaitingPage_.push_back(texture);  // placed with the rest of its batch (finish)
        return;
    }
    rooms_.erase(room);
    if (TextureDevice* device = TextureDevice::current()) {
        device->upload(*texture);
    }
}

// The small pictures of a batch of requests with no room kept for them (their files' headers
// did not say their size) go onto the shared pages together once the last of them has
// arrived, tallest first: placed in arrival order (which varies from run to run)
// they would leave the pages' room in pieces. Each then goes to the renderer.
void TextureCache::placeAwaiting() {
    if (awaitingPage_.empty()) {
        return;
    }
    std::vector<Ptr<Texture>> batch;
    batch.swap(awaitingPage_);
    atlas_.placeAll(batch);
    if (TextureDevice* device = TextureDevice::current()) {
        for (const Ptr<Texture>& texture : batch) {
            device->upload(*texture);
        }
    }
}

// The decode buffers of the batch were taken from the worker threads' own heaps and were all
// given back by now (each after its upload); hand the free pages back to the system, or they
// stay part of the process long after the loading is over.
void TextureCache::releaseDecodeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    allocateForFrames();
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
    {
        std::lock_guard lock(texturesMutex_);
        textures_.clear();
        awaitingPage_.clear();
        unplaced_.clear();
        rooms_.clear();
        atlas_.clear();
    }
    // Pictures still going up in bands are left as they are (each writes the rest if it is
    // ever drawn); their requests complete at the next frame.
    for (const std::shared_ptr<Decoded>& decoded : uploading_) {
        decoded->inBands = false;
        releaseDecodeRoom(*decoded);
    }
    uploading_.clear();
    if (!completing_.empty()) {
        postUploadTick();
    }
}

size_t TextureCache::getTextureCount() const {
    std::lock_guard lock(texturesMutex_);
    return textures_.size();
}

size_t TextureCache::getPendingCount() const {
    std::lock_guard lock(jobsMutex_);
    return static_cast<size_t>(nextTicket_ - nextToPost_);
}

}  // namespace engine
