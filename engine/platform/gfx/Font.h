#pragma once
// TrueType fonts through SDL2_ttf, seen by the engine as measure and rasterise calls.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Backend.h"
#include "engine/render/Image.h"

namespace engine::gfx {

class Font : public FontFace {
public:
    // nullptr (and a log line naming the file) when the file cannot be opened as a font.
    // A font is opened once per (path, pixel size, outline) and stays open for the rest of the
    // program, so that every label of that look shares one face and its glyph cache, and a
    // screen built again finds its glyphs already hinted.
    static std::shared_ptr<Font> open(const std::string& path, int pixelSize, int outline = 0);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Width of one line of UTF-8 text, in pixels (outline included). A text measured before
    // is answered from memory.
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
    // The face is set up once at open (size, outline) and never changed after, so every use
    // sees the same state; the lock keeps its glyph cache whole when two threads draw text.
    mutable std::mutex mutex_;
    void* ttf_;  // TTF_Font
    int outline_;
    // Widths of the texts measured so far; emptied when it reaches kMaxRemembered.
    static constexpr size_t kMaxRemembered = 4096;
    mutable std::unordered_map<std::string, int> widths_;
};

}  // namespace engine::gfx
