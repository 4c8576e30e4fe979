#include "engine/platform/gfx/Backend.h"

#include "engine/platform/gfx/Font.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Backend.h"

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

}  // namespace

void installBackend() {
    installRenderBackend(&sdlBackend);
}

}  // namespace engine::gfx
