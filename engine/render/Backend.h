#pragma once
// What drawing needs from the graphics back-end, declared here so that this library knows
// nothing of the back-end itself (SDL, in engine/platform/gfx):
// - the texture device pictures are uploaded to (the renderer in use);
// - picture decoding (any thread);
// - font rasterising.
// The back-end installs itself: every program that links it does so before main, and every
// renderer it makes does so again. Each call goes through one pointer, once per picture, font
// or upload, never per quad or per pixel. With nothing installed a call logs one line saying so
// and fails as a bad file fails: no picture, no font.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Texture;

// ===== the texture device =====
// The renderer textures are uploaded to, made and destroyed on the main thread. The one in use
// is the last made that still exists; none until the first is made (textures then wait with
// their pixels and are uploaded when first drawn).
class TextureDevice {
public:
    static TextureDevice* current();
    // Makes sure the texture is on this device; false when it cannot be.
    virtual bool upload(const Texture& texture) = 0;
    // A large picture goes to the device in bands of rows across frames: this writes the next
    // `rows` rows of the texture's pixels into its copy on this device (made by the first
    // call) and answers the rows still to come, 0 once the last is in, -1 when the texture
    // cannot be uploaded. The pixels are let go only after the last band; a texture drawn
    // before that has the rest of its rows written first, so no half picture is ever drawn.
    virtual int uploadRows(const Texture& texture, int rows) = 0;

    TextureDevice(const TextureDevice&) = delete;
    TextureDevice& operator=(const TextureDevice&) = delete;

protected:
    TextureDevice();
    virtual ~TextureDevice();
};

// ===== font rasterising =====
// One font file at one pixel size (and outline width), measuring and drawing UTF-8 lines.
class FontFace {
public:
    virtual ~FontFace() = default;
    // Width of one line, in pixels (outline included).
    virtual int measureWidth(const std::string& utf8) const = 0;
    // Distance between two baselines, and the height of one rendered line.
    virtual int lineSkip() const = 0;
    virtual int lineHeight() const = 0;
    virtual int outline() const = 0;
    // Draws one line in `color` into `target` with its top-left corner at (x, y), blending over
    // what is there. Empty text draws nothing.
    virtual void drawLine(const std::string& utf8, Color4B color, Image& target, int x,
                          int y) const = 0;
};

// ===== the back-end's entry points =====
struct PictureSize {
    int width = 0;
    int height = 0;
};

struct RenderBackend {
    // A file by full path; nothing (and a log line naming the file) when it cannot be decoded.
    std::optional<Image> (*decodeImageFile)(const std::string& path);
    // Bytes of an encoded picture; `name` is for the log line.
    std::optional<Image> (*decodeImageBytes)(const std::string& bytes, const std::string& name);
    // Width and height from an encoded picture's header, without decoding it.
    std::optional<PictureSize> (*readPictureSize)(const std::string& bytes);
    // The largest picture decoding accepts (the renderer's largest texture).
    PictureSize (*largestPicture)();
    // nullptr (and a log line naming the file) when the file cannot be opened as a font.
    std::shared_ptr<FontFace> (*openFont)(const std::string& path, int pixelSize, int outline);
};

// The back-end every call below goes to (nullptr: none); `backend` outlives its use.
void installRenderBackend(const RenderBackend* backend);

namespace backend {
std::optional<Image> decodeImageFile(const std::string& path);
std::optional<Image> decodeImageBytes(const std::string& bytes, const std::string& name);
std::optional<PictureSize> readPictureSize(const std::string& bytes);
PictureSize largestPicture();
std::shared_ptr<FontFace> openFont(const std::string& path, int pixelSize, int outline = 0);
}  // namespace backend

}  // namespace engine
