#pragma once
// The software renderer's textured triangles, filled here rather than by SDL.
//
// SDL's software renderer fills a triangle pixel by pixel over its whole bounding box, working
// out each pixel's texel and colour with two (or six) 64-bit divisions; for the quads of a
// frame that its copy call cannot draw (a nine-slice's pieces at fractional texels, a label at
// a fractional scale) that is most of what the frame costs beyond the copies. The same pixels
// come out of walking only the covered span of each row and stepping the divisions' quotients
// and remainders along it: the edge rules, the affine texture mapping, the corner colours and
// the blending are SDL 2's own (its textured triangle filler, in its integer arithmetic), so
// the bytes are the same. Plainly blended texels are blended four at a time with SSE2 where the
// processor has it (the same bits as the plain code, which builds without it).

#include <cstdint>

#include "engine/platform/gfx/SoftwareDraw.h"
#include "engine/render/DrawContext.h"

namespace engine::gfx {

// 32-bit ARGB pixels, `pitch` pixels a row.
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
};
struct TexelBuffer {
    const uint32_t* pixels = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
};

// How the filled texels meet what is under them: SDL's blend modes none, blend, add, mod, mul.
enum class TriangleBlend { None, Blend, Add, Mod, Mul };

// Whether SDL's software renderer, given this quad as the triangles (0 1 2) (2 3 0), draws it
// as a rectangle of its own (a copy or a filled rectangle) instead of filling the triangles:
// its exact test, on the corners as given.
bool sdlDrawsAsRectangle(const DrawContext::Vertex* quad);

// Fills the quad's triangles (0 1 2) and (2 3 0) from `texels` (the device texture SDL would
// read, its coordinates 0..1 over the whole of it) onto `target` inside `clip`, byte for byte
// as SDL's software renderer fills them. False, with nothing drawn, for a quad whose
// arithmetic SDL would overflow or whose texels it would read outside the texture: that one is
// left to SDL. A quad for which sdlDrawsAsRectangle holds is not for this.
bool fillQuadTriangles(const DrawContext::Vertex* quad, const TexelBuffer& texels,
                       TriangleBlend blend, const PixelBuffer& target, PixelRect clip);

}  // namespace engine::gfx
