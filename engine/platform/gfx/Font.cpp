/*
 * Turns TrueType files into shared faces that measure UTF-8 lines and draw them into RGBA images
 * on the CPU. Font::open starts SDL_ttf on first use and looks in a process-wide table before it
 * loads a file. Measuring and drawing then go through the face under its own lock, separate from
 * the table's. Drawing has SDL_ttf rasterise the line into a temporary surface, clips that to the
 * target and blends it in pixel by pixel.
 */
#include "engine/platform/gfx/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/core/Log.h"

namespace engine::gfx {
namespace {

// The static runs TTF_Init once, even with several threads calling; a failure is remembered too,
// so it is logged once and not tried again.
bool ensureTtf() {
    static const bool ready = [] {
        if (TTF_Init() != 0) {
            log("TrueType fonts unavailable: %s", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}

TTF_Font* asTtf(void* p) {
    return static_cast<TTF_Font*>(p);
}

// Composites a non-premultiplied RGBA pixel over another.
void blendOver(uint8_t* dst, const uint8_t* src) {
    const unsigned sa = src[3];
    if (sa == 0) {
        return;
    }
    const unsigned da = dst[3];
    // An empty destination takes the source as it is. This also keeps outA above zero for the
    // division below.
    if (sa == 255 || da == 0) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = static_cast<uint8_t>(sa);
        return;
    }
    // out = src + dst * (1 - sa), computed in 0..255*255 fixed point.
    const unsigned outA = sa * 255 + da * (255 - sa);  // alpha x 255
    for (int i = 0; i < 3; ++i) {
        // White at alpha 128 over opaque black: outA = 128 * 255 + 255 * 127 = 65025 and num = 255
        // * 128 * 255 = 8323200, giving 128.
        const unsigned num = src[i] * sa * 255 + dst[i] * da * (255 - sa);
        dst[i] = static_cast<uint8_t>(num / outA);
    }
    dst[3] = static_cast<uint8_t>(outA / 255);
}

}  // namespace

std::shared_ptr<Font> Font::open(const std::string& path, int pixelSize, int outline) {
    if (!ensureTtf()) {
        return nullptr;
    }
    if (pixelSize <= 0) {
        log("Font \"%s\": size %d is not usable", path.c_str(), pixelSize);
        return nullptr;
    }
    static std::mutex mutex;
    static std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> opened;
    // Held until the new font is stored, so two threads asking for the same key cannot load it
    // twice. Failed opens are not stored, and the next call tries the file again.
    std::lock_guard lock(mutex);
    const auto key = std::make_tuple(path, pixelSize, outline);
    if (auto it = opened.find(key); it != opened.end()) {
        return it->second;
    }
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
    if (!ttf) {
        log("Font \"%s\" cannot be opened: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (outline > 0) {
        TTF_SetFontOutline(ttf, outline);
    }
    std::shared_ptr<Font> font(new Font(ttf, outline));
    opened[key] = font;
    return font;
}

Font::Font(void* ttf, int outline) : ttf_(ttf), outline_(outline) {}

Font::~Font() {
    TTF_CloseFont(asTtf(ttf_));
}

int Font::measureWidth(const std::string& utf8) const {
    if (utf8.empty()) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (auto it = widths_.find(utf8); it != widths_.end()) {
        return it->second;
    }
    int w = 0, h = 0;
    // A failed measurement gives 0 and is not remembered.
    if (TTF_SizeUTF8(asTtf(ttf_), utf8.c_str(), &w, &h) != 0) {
        return 0;
    }
    if (widths_.size() >= kMaxRemembered) {
        widths_.clear();
    }
    widths_.emplace(utf8, w);
    return w;
}

int Font::lineSkip() const {
    std::lock_guard lock(mutex_);
    return TTF_FontLineSkip(asTtf(ttf_));
}

int Font::lineHeight() const {
    std::lock_guard lock(mutex_);
    return TTF_FontHeight(asTtf(ttf_));
}

void Font::drawLine(const std::string& utf8, Color4B color, Image& target, int x, int y) const {
    if (utf8.empty()) {
        return;
    }
    SDL_Surface* rendered = nullptr;
    {
        // Only the rasterising needs the face; the surface belongs to this call, so blending runs
        // unlocked.
        std::lock_guard lock(mutex_);
        // Rendered at full alpha, leaving glyph coverage in the surface's alpha; color.a is
        // multiplied in per pixel below.
        rendered = TTF_RenderUTF8_Blended(asTtf(ttf_), utf8.c_str(),
                                          SDL_Color{color.r, color.g, color.b, 255});
    }
    if (!rendered) {
        log("Text cannot be drawn: %s", TTF_GetError());
        return;
    }
    // Blended text comes as 32-bit ARGB words, read here as they are; any other layout is
    // converted first.
    SDL_Surface* argb = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) {
            return;
        }
    }
    SDL_LockSurface(argb);
    const auto* pixels = static_cast<const uint8_t*>(argb->pixels);
    // With x = -3 drawing starts at column 3; with x = 90 on a target 100 wide, a 30-pixel line
    // stops at column 10. A line wholly outside leaves an empty range.
    const int firstCol = std::max(0, -x);
    const int endCol = std::min(argb->w, target.width - x);
    for (int row = std::max(0, -y); row < argb->h && y + row < target.height; ++row) {
        const auto* src = reinterpret_cast<const uint32_t*>(
            pixels + static_cast<size_t>(row) * static_cast<size_t>(argb->pitch));
        for (int col = firstCol; col < endCol; ++col) {
            const uint32_t p = src[col];
            // Reorders the word into the R, G, B, A bytes blendOver expects. Coverage 128 with
            // color.a 128 gives alpha 64.
            const uint8_t px[4] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p),
                                   static_cast<uint8_t>((p >> 24) * color.a / 255)};
            blendOver(target.pixel(x + col, y + row), px);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

}  // namespace engine::gfx
