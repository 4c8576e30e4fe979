#pragma once
// Pieces of the software renderer's copy path (see Graphics::submitSoftware).
//
// A quad standing on the screen's axes may still show its texture rectangle mirrored or turned
// by quarter turns (flipped sprites, a sheet's turned frames). SDL's copy call could draw such a
// quad only through its rotation, whose blending is a level off; its triangle filler draws it
// well but costs four times the copy, every frame. So the triangles draw it once, unblended,
// into a kept picture of its size on screen, and from then on that picture is laid onto the
// target with the filler's own blending (the copy call's blending rounds differently, up to two
// levels on soft edges): the same pixels at a copy's cost.

#include <cstdint>
#include <vector>

#include "engine/render/DrawContext.h"

namespace engine::gfx {

// How a texture rectangle lies on an upright quad: one of the eight ways of mirroring and
// quarter-turning a rectangle onto another.
struct Orientation {
    bool swapped = false;   // the texture's x axis runs along the screen's y axis
    bool reverseX = false;  // along the screen's x axis the texels run backwards
    bool reverseY = false;  // along the screen's y axis the texels run backwards
    bool upright() const { return !swapped && !reverseX && !reverseY; }
    int code() const { return (swapped ? 4 : 0) | (reverseX ? 2 : 0) | (reverseY ? 1 : 0); }
};

// The orientation of a texture whose x axis points along (xx, xy) and y axis along (yx, yy) on
// screen (pixels, y down), each along one of the screen's axes.
Orientation orientationOf(float xx, float xy, float yx, float yy);

// The pixels SDL's software triangles fill for an upright quad: it cuts each corner's position
// to whole pixels towards zero before filling, so a quad reaching past the left or top edge at
// a fraction of a pixel comes out a pixel narrower or lower than its size.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect filledPixels(const DrawContext::Vertex* quad);

// Whether SDL's software renderer, given this quad as the triangles (0 1 2) (2 3 0), draws it
// with its own copy call instead of filling them: it does so for one colour whose corners make
// an exact rectangle with the shared edge from top-left to bottom-right (a sprite scaled by a
// negative factor), mirroring through its rotation. Those are left to it, drawn as ever.
bool sdlCopiesQuad(const DrawContext::Vertex* quad);

// Where a kept picture's rows are clear (alpha 0: laying them on changes nothing, whatever the
// tint or blending), opaque (alpha 255) or mixed, found once when the picture is kept. Runs
// shorter than a few pixels count as mixed.
struct AlphaRuns {
    enum Kind : uint8_t { Clear, Opaque, Mixed };
    struct Run {
        uint16_t end;  // the run covers [the previous run's end, end) of its row
        Kind kind;
    };
    std::vector<uint32_t> rowStart;  // the first run of each row, and one past the last row's
    std::vector<Run> runs;
    bool empty() const { return runs.empty(); }
    size_t bytes() const { return rowStart.size() * sizeof(uint32_t) + runs.size() * sizeof(Run); }
};
// `pitch` in pixels; none (empty) for a picture wider than a run can say.
AlphaRuns findRuns(const uint32_t* pixels, int w, int h, int pitch);

// Lays `part` of a kept picture (ARGB, `pitch` pixels a row, placed with its top-left at `at`)
// onto the target's pixels (ARGB, `targetPitch` pixels a row) as SDL's filler lays a texel of a
// quad of one colour over what is there: the texel times `tint` (each product divided by 255
// and cut), its colour weighted by its alpha, then over what is under it weighted by the rest,
// or added to it (`additive`, alpha left alone). `part` is in target pixels and lies inside
// both; `runs` (may be empty) are the picture's.
void blendOnto(const uint32_t* picture, int pitch, PixelRect at, PixelRect part, Color4B tint,
               bool additive, const AlphaRuns& runs, uint32_t* target, int targetPitch);

// The same as SDL's surface blit lays a picture onto another of its format (what its copy call
// does with a picture drawn at its size): as the filler does when tinted, faded or added, and
// otherwise (plain alpha blending) with its own rounding: each channel's two weighted parts
// shifted down by 8 bits apiece, the alpha as a channel of 255, a clear pixel leaving what is
// there and an opaque one put as it is.
void blitOnto(const uint32_t* picture, int pitch, PixelRect at, PixelRect part, Color4B tint,
              bool additive, const AlphaRuns& runs, uint32_t* target, int targetPitch);

// Whether each row of the picture (`w` x `h`, packed) is of one colour, as a strip of sky
// stretched across the screen is: it is then kept as one pixel a row.
bool rowsOfOneColour(const uint32_t* pixels, int w, int h);

// blitOnto for a picture whose rows are each of one colour, given as one pixel a row.
void blitRowsOnto(const uint32_t* rows, PixelRect at, PixelRect part, Color4B tint, bool additive,
                  uint32_t* target, int targetPitch);

}  // namespace engine::gfx
