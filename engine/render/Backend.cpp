/*
 * Passes picture and font requests to the one installed RenderBackend and keeps track of the
 * texture device in use. Each function in the backend namespace asks backendFor for the table of
 * function pointers and, when there is none, answers an empty result. Devices register themselves
 * in their constructor.
 */
#include "engine/render/Backend.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

TextureDevice* currentDevice = nullptr;
// Read by the decoding threads, so one atomic load per call.
std::atomic<const RenderBackend*> installed{nullptr};
std::atomic<bool> toldMissing{false};

// The installed back-end; nullptr (and, the first time, a log line naming what was asked for)
// when there is none.
const RenderBackend* backendFor(const std::string& what) {
    const RenderBackend* backend = installed.load(std::memory_order_acquire);
    // exchange lets just one thread see false, so several decoding threads failing together still
    // write one line.
    if (!backend && !toldMissing.exchange(true)) {
        log("Render: no graphics back-end is installed (the program does not link engine_gfx); "
            "\"%s\" and every picture and font after it cannot be read",
            what.c_str());
    }
    return backend;
}

}  // namespace

TextureDevice* TextureDevice::current() {
    return currentDevice;
}

TextureDevice::TextureDevice() {
    currentDevice = this;
}

TextureDevice::~TextureDevice() {
    // Destroying a device that a newer one has replaced leaves the newer one current.
    if (currentDevice == this) {
        currentDevice = nullptr;
    }
}

void installRenderBackend(const RenderBackend* backend) {
    // The release store pairs with the acquire load in backendFor: a thread that sees the pointer
    // also sees the table filled in before it was installed.
    installed.store(backend, std::memory_order_release);
    // Installing nullptr later is reported afresh.
    toldMissing.store(false);
}

namespace backend {

std::optional<Image> decodeImageFile(const std::string& path) {
    const RenderBackend* b = backendFor(path);
    return b ? b->decodeImageFile(path) : std::nullopt;
}

std::optional<Image> decodeImageBytes(const std::string& bytes, const std::string& name) {
    const RenderBackend* b = backendFor(name);
    return b ? b->decodeImageBytes(bytes, name) : std::nullopt;
}

std::optional<PictureSize> readPictureSize(const std::string& bytes) {
    const RenderBackend* b = backendFor("a picture's size");
    return b ? b->readPictureSize(bytes) : std::nullopt;
}

PictureSize largestPicture() {
    const RenderBackend* b = backendFor("the largest picture");
    return b ? b->largestPicture() : PictureSize{};
}

std::shared_ptr<FontFace> openFont(const std::string& path, int pixelSize, int outline) {
    const RenderBackend* b = backendFor(path);
    return b ? b->openFont(path, pixelSize, outline) : nullptr;
}

}  // namespace backend
}  // namespace engine
