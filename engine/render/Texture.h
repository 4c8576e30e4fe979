#pragma once
// Textures and the texture cache.
//
// A Texture holds its decoded pixels until it is uploaded to the renderer in use
// (TextureDevice::current(), engine/render/Backend.h) on the main thread, when it is made or at
// the latest when it is first drawn. After the upload the picture lives in the renderer, and a
// second copy would double what the game's sheets cost, so the colours are let go:
// - a window renderer lets them go for every texture, keeping the alpha channel (a quarter of
//   the size) for clipping stencils;
// - a headless renderer lets them go only for pictures the cache read from a file, and keeps
//   the pixels of textures made in code (tests read them);
// - a picture read from a file needs no copy at all: when a renderer made later must upload
//   it again, or a stencil asks for its alpha, the file is simply decoded once more.
// The cache loads PNG files synchronously or on a small pool of worker threads; asynchronous
// completions always run on the main thread and in the order they were requested, whichever
// decode finishes first. A large decoded picture goes to the renderer in bands of rows, a
// frame's share at a time (see setUploadSlices), and its request completes only once its last
// band is in.
//
// Small pictures the cache reads share pages (TextureAtlas): each is written onto a page with a
// border of its own edge pixels, and every quad drawn with it goes to the page's batch with its
// texture coordinates mapped there, so quads of different small pictures batch together. The
// picture keeps its own size, alpha and file; only drawing takes the page. Asynchronous
// requests read each picture's size from its file's header when they are made, and the first
// one to arrive keeps room on the pages for all of them, tallest first; each then goes onto
// its page as it arrives and lets its pixels go, instead of all waiting for the last.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

namespace gfx {
struct DeviceTexture;  // the renderer's side of a texture (engine/platform/gfx)
}

class Texture {
public:
    // An empty image gives nullptr (and a log line naming `key`).
    static Ptr<Texture> create(Image image, std::string key = {});

    explicit Texture(Image image, std::string key);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    // In points: pixels times the points per pixel of the pack the picture came from (2 for
    // the half-scale pack, 1 for the full one and for pictures made in code), so that a picture
    // has the same size in design points whichever pack was loaded.
    Size getContentSize() const {
        return {image_.width * pointsPerPixel_, image_.height * pointsPerPixel_};
    }
    float getPointsPerPixel() const { return pointsPerPixel_; }
    void setPointsPerPixel(float factor) { pointsPerPixel_ = factor > 0 ? factor : 1.0f; }
    // The path the cache knows it by (empty for textures made in code).
    const std::string& getKey() const { return key_; }
    // The pixels, while they are kept (see above); after they were let go, width and height
    // stay and the byte array is empty.
    const Image& getImage() const { return image_; }
    bool hasPixels() const { return !image_.rgba.empty(); }
    // Lets the colours go, keeping the size, and the alpha channel unless the picture can be
    // read again from its file. Called by the renderer after uploading.
    void releasePixels() const;
    // Alpha under one point (content-size coordinates, origin top-left; a pixel when the
    // texture has a point per pixel), 0 outside the texture; answered even after the colours
    // were let go.
    uint8_t getAlpha(int x, int y) const;

    // The file the pixels were decoded from (full path): what lets them be read again.
    void setSourceFile(std::string fullPath) { sourceFile_ = std::move(fullPath); }
    bool canRestorePixels() const { return !sourceFile_.empty(); }
    // Decodes the source file again when the colours were let go; true when the texture has
    // its pixels afterwards. A file that went missing or changed size gives false and a log
    // line.
    bool restorePixels() const;

    // Replaces the pixels (labels do this when their text changes); uploaded again on next use.
    // The texture no longer comes from a file.
    void setImage(Image image);
    // Linear filtering (default) or nearest-pixel sampling.
    void setAntiAliased(bool on);
    bool isAntiAliased() const { return antiAliased_; }
    // Changes whenever the pixels or the sampling change.
    uint64_t getRevision() const { return revision_; }

    // Renderer bookkeeping: the uploaded copy, valid for one renderer and one revision.
    struct DeviceSlot {
        std::shared_ptr<gfx::DeviceTexture> texture;
        uint64_t rendererId = 0;
        uint64_t revision = 0;
        size_t picturesWritten = 0;  // a page's: how many of its pictures this copy has
        int rowsWritten = 0;         // a picture's: rows in so far (all of them once uploaded)
    };
    DeviceSlot& deviceSlot() const { return device_; }

    // ----- shared pages -----
    // A page: its size in pixels, no pixels of its own; its pictures are written onto the
    // renderer's copy as they come (the renderer asks for them by getPagePicture).
    static Ptr<Texture> createPage(int width, int height, std::string key);
    bool isPage() const { return page_.isPage; }
    // Puts `picture` on `page` at pixel (x, y) (its top-left corner); the page's revision
    // changes so the renderer writes it.
    static void placeOnPage(const Ptr<Texture>& picture, const Ptr<Texture>& page, int x, int y,
                            PageBorder border);
    // The page this picture is drawn from; nullptr when it is drawn on its own. New pixels, or
    // nearest-pixel sampling, take a picture off its page.
    const Texture* getPage() const { return page_.page.get(); }
    // A texture coordinate of this picture (0..1 across it) on its page.
    Vec2 toPageUV(Vec2 uv) const {
        return {page_.u + uv.x * page_.uSpan, page_.v + uv.y * page_.vSpan};
    }
    // Where the picture lies on its page (pixels, top-left corner).
    int getPageX() const { return page_.x; }
    int getPageY() const { return page_.y; }
    PageBorder getPageBorder() const { return page_.border; }
    // A page's pictures in the order they were placed (nullptr for one that is gone or left).
    size_t getPagePictureCount() const { return page_.pictures.size(); }
    Ptr<Texture> getPagePicture(size_t i) const;
    // A page's rows from the top down to the lowest picture placed so far (its border
    // included) or kept room for (TextureAtlas::reserveAll): the rest of the page is empty.
    int getPageRowsUsed() const { return page_.rowsUsed; }
    static void keepPageRows(Texture& page, int rows);

private:
    void leavePage();
    struct PagePlace {
        bool isPage = false;
        std::vector<std::weak_ptr<Texture>> pictures;  // a page's own
        Ptr<Texture> page;                             // a picture's page
        int x = 0, y = 0;
        PageBorder border;
        float u = 0, v = 0, uSpan = 1, vSpan = 1;
        int rowsUsed = 0;  // a page's
    };

    std::optional<Image> decodeSourceFile() const;

    mutable Image image_;
    mutable std::vector<uint8_t> alpha_;  // only once the colours were let go
    std::string key_;
    std::string sourceFile_;
    bool antiAliased_ = true;
    float pointsPerPixel_ = 1.0f;
    uint64_t revision_ = 1;
    mutable DeviceSlot device_;
    PagePlace page_;
};

class TextureCache {
public:
    static TextureCache& getInstance();

    // Loads (or finds) the PNG. Relative paths are under engine::files::resourceRoot().
    // nullptr and a log line naming the file when it is missing or cannot be decoded.
    Ptr<Texture> addImage(const std::string& path);
    // How many pictures addImage has decoded on the thread that asked (each held that frame).
    size_t getSynchronousDecodeCount() const { return synchronousDecodes_; }
    // Decodes on a worker thread; `done` runs on the main thread (through
    // engine::postToMainThread), in request order, with nullptr when the file is bad.
    void addImageAsync(const std::string& path, std::function<void(Ptr<Texture>)> done);
    // A texture made elsewhere (a generated picture) under a key of its own.
    void addTexture(const std::string& key, Ptr<Texture> texture);

    // The pack pictures are read from: files under `folder` (relative to the resource root)
    // stand in for the same paths at the root, drawn at 1 / `pointsPerPixel` of the design
    // size; a picture the folder lacks is read from the root at full size. Empty: the root.
    // Sprite-sheet property lists follow the same rule (SpriteFrameCache), so a sheet and its
    // texture come from one pack.
    void setPicturePack(const std::string& folder, float pointsPerPixel);
    const std::string& getPicturePack() const { return packFolder_; }
    // The pack a picture the root lacks is read from, drawn at 1 / `pointsPerPixel` of the
    // design size: the full-size pictures leave out a soft picture whose half-scale copy,
    // drawn twice as large, looks the same, and it costs a quarter of the memory. Its sheet's
    // lists come from there too. Empty: none. By default the pack's half-scale pictures.
    static constexpr const char* kHalfScalePack = "half";
    void setLowerPack(const std::string& folder, float pointsPerPixel);
    // Where a picture (or a sheet's list) of `path` is read from, and its points per pixel.
    std::string resolvePackPath(const std::string& path, float* pointsPerPixel = nullptr) const;

    Ptr<Texture> getTextureForKey(const std::string& path) const;
    // The shared pages small pictures are drawn from.
    const TextureAtlas& getAtlas() const { return atlas_; }
    void removeTextureForKey(const std::string& path);
    void removeAll();
    size_t getTextureCount() const;
    // Asynchronous requests not yet handed to the main thread (decoding, or decoded and
    // waiting for an earlier request).
    size_t getPendingCount() const;
    // On the main thread: turns every picture decoded so far into a texture on the renderer,
    // whatever its place in the request order (the callbacks still run in that order, from the
    // main-thread queue), and writes every band still to come. A headless frame that waits for
    // its loads calls it while it waits, so uploads overlap the decoding and the frame sees
    // every picture whole.
    void uploadArrived();
    // How a frame shares out the uploads while pictures arrive (runs by itself once a frame):
    // pictures of more than `sliceBytes` go up in bands of about that size, and a frame
    // writes bands until it has written `frameBytes` or spent `frameTime`, at least one band.
    struct UploadSlices {
        size_t sliceBytes;
        size_t frameBytes;
        std::chrono::microseconds frameTime;
    };
    // The page's and the desktop's own shares (the page's frame also pays the browser's copy).
    static UploadSlices defaultUploadSlices();
    void setUploadSlices(UploadSlices slices) { slices_ = slices; }
    // Pictures whose bands are not all in yet (their requests have not completed).
    size_t getUploadingCount() const { return uploading_.size(); }
    // How many bytes of decoded pixels the workers may hold at once, counted from a decode's
    // start until its picture is on the renderer (or made a texture, with no renderer): a
    // worker waits with its next picture while the main thread is behind with the uploads, so
    // decoded pictures do not pile up in memory. A picture larger than the budget is decoded
    // when nothing else is held.
    static constexpr size_t kDefaultDecodeBudget = size_t{32} << 20;
    void setDecodeBudget(size_t bytes);
    // The most decoded bytes held at once since the last setDecodeBudget (tests).
    size_t getDecodeBytesHighWater() const;
    // Worker threads decoding asynchronous requests: one per core the process may run on (its
    // affinity), at least 1; they are started as requests come, never more than there were
    // requests.
    static unsigned getWorkerCount();

    ~TextureCache();

private:
    TextureCache() = default;
    struct Job {
        uint64_t ticket = 0;  // request order
        std::string path;
        std::string fullPath;
        float pointsPerPixel = 1.0f;
        std::function<void(Ptr<Texture>)> done;
        size_t pixelBytes = 0;  // decoded, as the file's header says (0: it does not say)
        size_t heldBytes = 0;   // of the decode budget, taken by the worker decoding it
    };
    struct Decoded {
        std::string path;
        std::string fullPath;
        float pointsPerPixel = 1.0f;
        std::optional<Image> image;
        std::function<void(Ptr<Texture>)> done;
        bool uploaded = false;  // on the main thread: made into a texture already
        Ptr<Texture> texture;
        bool inBands = false;  // its texture is going to the renderer band by band
        int rowsLeft = 0;      // of those bands
        size_t heldBytes = 0;  // of the decode budget, until its pixels are on the renderer
    };
    void startWorkers();
    void workerLoop();
#ifdef __EMSCRIPTEN__
    void decodeSlice();  // a page has no threads: a frame's share of the requests
    bool slicing_ = false;
    // The page's picture decoder in Web Workers: true when the request went there.
    struct WorkerDecode;
    bool sendToDecoder(Job& job);
    static void decodedInWorker(char* data, int size, void* arg);
    std::vector<int> decoders_;
    size_t nextDecoder_ = 0;
    int decodesInWorkers_ = 0;
#endif
    void arrive(uint64_t ticket, Decoded result);
    // Decodes one request (unless its picture is already cached) and hands it to arrive.
    void decode(Job job);
    void postInOrder();
    // A worker's turn to decode a picture of `bytes`: waits for room in the budget (with
    // jobsMutex_ held through `lock`); false when the cache is stopping.
    bool waitForDecodeRoom(std::unique_lock<std::mutex>& lock, size_t bytes);
    // The picture's pixels are on the renderer (or gone): its share of the budget is free.
    void releaseDecodeRoom(Decoded& decoded);
    void upload(const std::shared_ptr<Decoded>& decoded);
    // Uploads what arrived, then writes bands within the frame's share (all of them when
    // `everything`), then runs the completions that waited for them.
    void uploadBands(bool everything);
    // Once a frame, while anything is arriving, going up in bands or waiting to complete.
    void postUploadTick();
    void complete(const std::shared_ptr<Decoded>& decoded);
    void finish(Decoded& decoded);
    void placeAwaiting();
    // Keeps room on the pages for the small pictures requested so far (once, at the first
    // arrival after the requests).
    void keepRooms();
    // Onto its page: into the room kept for it, else with the rest of its batch.
    void placeSmall(const Ptr<Texture>& texture);
    static void releaseDecodeMemory();
    // The allocator's settings for a batch of decodes, and for the frames between batches.
    static void allocateForLoading();
    static void allocateForFrames();
    static std::string fullPathOf(const std::string& path);

    std::string packFolder_;
    float packPointsPerPixel_ = 1.0f;
    std::string lowerFolder_ = kHalfScalePack;
    float lowerPointsPerPixel_ = 2.0f;
    TextureAtlas atlas_;                          // the main thread's
    std::vector<Ptr<Texture>> awaitingPage_;      // arrived, placed when their batch is complete
    std::vector<TextureAtlas::Wanted> unplaced_;  // requested, no room kept yet
    std::unordered_map<std::string, TextureAtlas::Room> rooms_;  // kept, by key
    mutable std::mutex texturesMutex_;
    std::unordered_map<std::string, Ptr<Texture>> textures_;

    mutable std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::condition_variable decodeRoom_;  // with jobsMutex_: the budget has room again
    size_t decodeBudget_ = kDefaultDecodeBudget;
    size_t decodeBytesHeld_ = 0;
    size_t decodeBytesHighWater_ = 0;
    std::deque<Job> jobs_;  // waiting for a worker
    // Finished, by ticket, until their turn comes; the same ones in arrived_ until uploaded.
    std::map<uint64_t, std::shared_ptr<Decoded>> decoded_;
    std::vector<std::shared_ptr<Decoded>> arrived_;
    bool uploadTickPosted_ = false;  // with jobsMutex_
    // The main thread's: pictures going up band by band, oldest first, and the completions
    // waiting (in request order) for the first of them whose bands are not all in.
    std::deque<std::shared_ptr<Decoded>> uploading_;
    std::deque<std::shared_ptr<Decoded>> completing_;
    UploadSlices slices_ = defaultUploadSlices();
    size_t synchronousDecodes_ = 0;
    uint64_t nextTicket_ = 0;  // given to the next request
    uint64_t nextToPost_ = 0;  // the oldest request not yet handed over
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
