#include "engine/platform/gfx/Backend.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "engine/platform/gfx/Font.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Backend.h"
#include "engine/render/Image.h"

namespace engine::gfx {
namespace {

constexpr RenderBackend sdlBackend{
    &decodeImageFile,
    &decodeImageBytes,
    &readPictureSize,
    [] {
        return PictureSize{largestPictureWidth(), largestPictureHeight()};
    },
    [](const std::string& path, int pixelSize, int outline) -> std::shared_ptr<FontFace> {
        return Font::open(path, pixelSize, outline);
    },
};

#if !defined(__EMSCRIPTEN__)
// SDL's own memory comes from the pictures' memory: its textures' surfaces (which it clears,
// page by page, on the main thread) are the largest blocks made while pictures load. (The
// page's memory is the browser's: nothing is mapped apart there.)
void* sdlCalloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        return nullptr;
    }
    return pixelMemory::allocateZeroed(count * size);
}

void sdlFree(void* block) {
    if (!pixelMemory::release(block)) {
        std::free(block);
    }
}
#endif

}  // namespace

void installBackend() {
#if !defined(__EMSCRIPTEN__)
    // Only before SDL has made any block of its own: the first time, before main.
    static const bool memorySet = SDL_SetMemoryFunctions(&pixelMemory::allocate, &sdlCalloc,
                                                         &pixelMemory::reallocate, &sdlFree) == 0;
    (void)memorySet;
#endif
    installRenderBackend(&sdlBackend);
}

}  // namespace engine::gfx
