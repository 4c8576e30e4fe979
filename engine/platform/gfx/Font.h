#pragma once
// TrueType fonts through SDL2_ttf, seen by the engine as measure and rasterise calls.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Backend.h"
#include "engine/render/Image.h"

namespace engine::gfx {

class Font : public FontFace {
public:
    // nullptr (and a log line naming the file) when the file cannot be opened as a font.
    // Opened fonts are shared per (path, pixel size, outline).
    static std::shared_ptr<Font> open(const std::string& path, int pixelSize, int outline = 0);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Width of one line of UTF-8 text, in pixels (outline included).
    int measureWidth(const std::string& utf8) const override;
    // Distance between two baselines, and the height of one rendered line.
    int lineSkip() const override;
    int lineHeight() const override;
    int outline() const override { return outline_; }

    // Draws one line in `color` into `target` with its top-left corner at (x, y), blending
    // over what is there. Empty text draws nothing.
    void drawLine(const std::string& utf8, Color4B color, Image& target, int x,
                  int y) const override;

private:
    Font(void* ttf, int outline);
    void* ttf_;  // TTF_Font
    int outline_;
};

}  // namespace engine::gfx
