#pragma once
// One frame's worth of drawing: the walk of the scene graph and the batched quads it produces.
//
// The walk visits nodes in draw order (children with a negative z-order, then the node's own
// draw, then the other children), multiplies the transforms down the tree, passes colour and
// opacity down where a node cascades them, and skips invisible subtrees and those at scale 0. Nodes
// add textured, coloured quads in design points; the context maps them to output pixels, drops
// quads wholly off screen and merges consecutive quads of one texture, blend mode and clip
// rectangle into one batch (one draw call). A picture on a shared page (TextureAtlas) is drawn
// from its page, so pictures sharing a page batch together; a quad square to the output inside
// a clip rectangle is cut to the rectangle instead of carrying it, so clipped parts of a screen
// batch with the rest. Nothing here allocates once the arrays have grown to a scene's size.
//
// Sections: vertices and batches | the walk | adding quads | clipping | results

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Blend.h"

namespace engine {

class Texture;

class DrawContext {
public:
    // ===== vertices and batches =====
    // Laid out like the renderer's own vertex (position, RGBA colour, texture coordinate).
    struct Vertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    // The frame's vertices: grown without writing the new ones, as every quad's four are
    // written straight after (growing a standard vector would zero them first).
    template <class T>
    struct UnwrittenAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UnwrittenAllocator<U>;
        };
        UnwrittenAllocator() = default;
        template <class U>
        UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Vertices = std::vector<Vertex, UnwrittenAllocator<Vertex>>;
    // Integer pixel rectangle, origin top-left; w < 0 means "no clipping".
    struct ClipRect {
        int x = 0, y = 0, w = -1, h = -1;
        bool none() const { return w < 0; }
        bool operator==(const ClipRect&) const = default;
    };
    struct Batch {
        const Texture* texture = nullptr;  // nullptr: plain coloured quads
        BlendMode blend = BlendMode::Alpha;
        ClipRect clip;
        int firstVertex = 0;
        int quadCount = 0;
    };

    // ===== the walk =====
    // Starts a frame: `designToPixels` maps design points to output pixels (y down).
    void begin(const Affine& designToPixels, Size outputPixels);
    // Walks `root` and everything under it.
    void visit(Node& root);
    // Walks one subtree under a given parent transform and inherited colour (used by visit and
    // by nodes that draw a subtree of their own).
    void visitNode(Node& node, const Affine& parentWorld, const Color4F& inherited);

    // ===== adding quads =====
    // Corners and texture coordinates in the order bottom-left, bottom-right, top-right,
    // top-left of the quad; corners in design points. A quad wholly outside the output (and the
    // clip rectangle) is dropped; one with zero alpha too.
    void addQuad(const Texture* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                 Color4B color);
    // The same with a colour per corner.
    void addQuad(const Texture* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                 const Color4B colors[4]);
    // The rectangle `local` of a node's content space, through `world`, with the given corner
    // texture coordinates.
    void addRect(const Texture* texture, BlendMode blend, const Affine& world, const Rect& local,
                 const Vec2 uvs[4], Color4B color);
    // Many quads of one texture and blend mode with the same corner texture coordinates, their
    // corners in the space `world` maps to design points (a particle system's): the mapping to
    // pixels and onto the shared page is worked out once for the run, not once a quad. Drawn as
    // addQuad would draw each; the run is used before anything else is added, and ends (its
    // quads counted in their batch) when it goes out of scope. Unclipped, it writes its quads in
    // place, in room made for the number of quads it was begun for (more room is made as needed).
    class QuadRun {
    public:
        QuadRun(const QuadRun&) = delete;
        QuadRun& operator=(const QuadRun&) = delete;
        ~QuadRun();
        void add(const Vec2 corners[4], Color4B color);
        // An unturned square of side 2 x `half` round `centre`: the same quad as add with the
        // corners centre + (-half, -half), (half, -half), (half, half), (-half, half). When the
        // run's mapping to pixels neither turns nor shears, each of its two x and two y values
        // goes through the mapping once instead of four corners, with the same floats.
        [[gnu::always_inline]] void addSquare(Vec2 centre, float half, Color4B color);
        // Up to four such squares at once, those whose bit is set in `lanes` (bit i for entry
        // i), in the order of their entries: the same quads as addSquare for each.
        [[gnu::always_inline]] void addSquares(const float centreX[4], const float centreY[4],
                                               const float half[4], const Color4B colors[4],
                                               unsigned lanes);
        // Up to four quads at once, as add would add each whose bit is set in `lanes`, in their
        // order: corner k of quad i at (cornerX[k][i], cornerY[k][i]).
        void addQuads(const float cornerX[4][4], const float cornerY[4][4], const Color4B colors[4],
                      unsigned lanes);

    private:
        friend class DrawContext;
        QuadRun(DrawContext& context, const Texture* texture, BlendMode blend, const Affine& world,
                const Vec2 uvs[4], int expectedQuads);
        void addClipped(const Vec2 corners[4], Color4B color);
        void addSquareCorners(Vec2 centre, float half, Color4B color);  // the four, through add
        void openBatch();             // the batch the run's unclipped quads go to, begun if needed
        void makeRoom(size_t quads);  // room for this many more quads after next_
        DrawContext& context_;
        const Texture* texture_;  // as given
        const Texture* drawn_;    // its page, when it is on one
        BlendMode blend_;
        Affine toPixels_;
        Vec2 uvs_[4], drawnUvs_[4];
        bool unclipped_;
        bool upright_;            // unclipped, and toPixels_ is a finite scale and shift
        int batch_ = -1;          // once the first quad is in
        int quads_ = 0;           // quads written since, counted in the batch when the run ends
        Vertex* next_ = nullptr;  // where the next quad's vertices go
        Vertex* end_ = nullptr;   // the end of the room made for them
        // Drops a quad of these pixel bounds when it is off screen or has no area; else the
        // room for its four vertices, counted in the run's batch.
        [[gnu::always_inline]] Vertex* place(float minX, float minY, float maxX, float maxY);
        // Room for one more quad (the run's batch begun), counted in it.
        [[gnu::always_inline]] Vertex* nextQuad();
        // Of the chosen lanes, those of quads place would keep (on screen, with an area) that
        // are not transparent; the bounds in pixels (SSE2 only).
        template <class Lanes>
        [[gnu::always_inline]] unsigned keptLanes(Lanes minX, Lanes minY, Lanes maxX, Lanes maxY,
                                                  const Color4B colors[4], unsigned lanes) const;
        // A square's four vertices from its two x and two y values in pixels.
        [[gnu::always_inline]] void writeSquare(Vertex* v, float x0, float x1, float y0, float y1,
                                                Color4B color) const;
    };
    // `expectedQuads`: how many quads the run will add at most, as far as the caller knows.
    QuadRun beginQuads(const Texture* texture, BlendMode blend, const Affine& world,
                       const Vec2 uvs[4], int expectedQuads = 0) {
        return QuadRun(*this, texture, blend, world, uvs, expectedQuads);
    }
    // A plain coloured rectangle directly in output pixels (the statistics overlay uses it).
    void addPixelRect(const Texture* texture, const Rect& pixels, const Vec2 uvs[4], Color4B color);

    // True when the box (design points, after `world`) can be seen at all.
    bool isVisible(const Affine& world, const Rect& local) const;

    // ===== clipping =====
    // Intersects the clip with a rectangle in design points (axis-aligned after the view).
    void pushClip(const Rect& designRect);
    // Draws what follows only outside the rectangle (pushClip's complement). Only whole
    // batches can be repeated, so the subtree is drawn once per visible strip around it.
    void pushInvertedClip(const Rect& designRect);
    void popClip();

    // ===== results =====
    const Vertices& getVertices() const { return vertices_; }
    const std::vector<Batch>& getBatches() const { return batches_; }
    int getQuadCount() const { return static_cast<int>(vertices_.size() / 4); }
    int getDrawCallCount() const { return static_cast<int>(batches_.size()); }
    const Affine& getDesignToPixels() const { return view_; }
    Size getOutputSize() const { return output_; }

    // Each channel clamped to [0, 1] and rounded to the nearest of 0..255, halves up (as lround).
    static Color4B toColor4B(const Color4F& c) {
        return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    }
    // The smallest axis-aligned box round a quad (output pixels).
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    static Bounds boundsOf(const Vertex v[4]) {
        Bounds b{v[0].x, v[0].y, v[0].x, v[0].y};
        for (int i = 1; i < 4; ++i) {
            b.minX = std::min(b.minX, v[i].x);
            b.maxX = std::max(b.maxX, v[i].x);
            b.minY = std::min(b.minY, v[i].y);
            b.maxY = std::max(b.maxY, v[i].y);
        }
        return b;
    }

private:
    // lround without the library call: adding a half is exact from 0.5 up, and below it the
    // sum could round up to 1, so that range is 0 (also NaN). The same byte for every float.
    static uint8_t toByte(float v) {
        const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        return static_cast<uint8_t>(!(scaled >= 0.5f) ? 0 : static_cast<int>(scaled + 0.5f));
    }
    // Room for one more quad at the end of the frame's vertices.
    Vertex* appendVertices() {
        const size_t n = vertices_.size();
        vertices_.resize(n + 4);
        return &vertices_[n];
    }
    struct ClipState {
        ClipRect rect;
        bool inverted = false;
        Rect hole;  // pixels, for inverted clips
        size_t firstBatch = 0;
        ClipRect outer;
    };
    ClipRect currentClip() const;
    void appendQuad(const Texture* texture, BlendMode blend, const Vertex quad[4]);
    void appendUnclipped(const Texture* texture, BlendMode blend, const Vertex quad[4]);
    static bool cropToClip(Vertex v[4], const ClipRect& clip);
    bool quadOnScreen(const Vertex v[4]) const;

    Affine view_;
    Size output_;
    Vertices vertices_;
    std::vector<Batch> batches_;
    std::vector<ClipState> clips_;
    std::vector<Batch> scratch_;
    int invertedClips_ = 0;  // open inverted clips: their batches are repeated whole
    bool forceNewBatch_ = false;
};

// Defined here, as a particle system calls these for every particle.
inline DrawContext::Vertex* DrawContext::QuadRun::place(float minX, float minY, float maxX,
                                                        float maxY) {
    const Size& out = context_.output_;
    if (maxX <= 0 || maxY <= 0 || minX >= out.width || minY >= out.height || maxX - minX < 1e-3f ||
        maxY - minY < 1e-3f) {
        return nullptr;
    }
    return nextQuad();
}

inline DrawContext::Vertex* DrawContext::QuadRun::nextQuad() {
    if (batch_ < 0) {
        openBatch();
    }
    if (next_ == end_) {
        makeRoom(16);
    }
    ++quads_;
    Vertex* v = next_;
    next_ += 4;
    return v;
}

#if defined(__SSE2__)
template <class Lanes>
inline unsigned DrawContext::QuadRun::keptLanes(Lanes minX, Lanes minY, Lanes maxX, Lanes maxY,
                                                const Color4B colors[4], unsigned lanes) const {
    const __m128 zero = _mm_setzero_ps(), tiny = _mm_set1_ps(1e-3f);
    const Size& out = context_.output_;
    const __m128 dropped =
        _mm_or_ps(_mm_or_ps(_mm_or_ps(_mm_cmple_ps(maxX, zero), _mm_cmple_ps(maxY, zero)),
                            _mm_or_ps(_mm_cmpge_ps(minX, _mm_set1_ps(out.width)),
                                      _mm_cmpge_ps(minY, _mm_set1_ps(out.height)))),
                  _mm_or_ps(_mm_cmplt_ps(_mm_sub_ps(maxX, minX), tiny),
                            _mm_cmplt_ps(_mm_sub_ps(maxY, minY), tiny)));
    unsigned kept = lanes & ~static_cast<unsigned>(_mm_movemask_ps(dropped));
    for (int i = 0; i < 4; ++i) {
        if (colors[i].a == 0) {
            kept &= ~(1u << i);
        }
    }
    return kept;
}
#endif

inline void DrawContext::QuadRun::writeSquare(Vertex* v, float x0, float x1, float y0, float y1,
                                              Color4B color) const {
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        std::memcpy(&v[i].r, &color, sizeof color);
        v[i].u = drawnUvs_[i].x;
        v[i].v = drawnUvs_[i].y;
    }
}

inline void DrawContext::QuadRun::add(const Vec2 corners[4], Color4B color) {
    if (color.a == 0) {
        return;
    }
    if (!unclipped_) {
        addClipped(corners, color);
        return;
    }
    // The common case, written straight into the frame: no clip, the page known.
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = toPixels_.apply(corners[i]);
    }
    const float minX = std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, p[3].x));
    const float maxX = std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, p[3].x));
    const float minY = std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, p[3].y));
    const float maxY = std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, p[3].y));
    Vertex* v = place(minX, minY, maxX, maxY);
    if (!v) {
        return;
    }
    static_assert(sizeof(Color4B) == 4 && offsetof(Vertex, a) == offsetof(Vertex, r) + 3);
    // Field by field, the colour as one 4-byte word: built as whole vertices, the compiler
    // packs the colour bytes through the stack and the load stalls on the stores.
    for (int i = 0; i < 4; ++i) {
        v[i].x = p[i].x;
        v[i].y = p[i].y;
        std::memcpy(&v[i].r, &color, sizeof color);
        v[i].u = drawnUvs_[i].x;
        v[i].v = drawnUvs_[i].y;
    }
}

inline void DrawContext::QuadRun::addSquare(Vec2 centre, float half, Color4B color) {
    if (!upright_) {
        addSquareCorners(centre, half, color);
        return;
    }
    if (color.a == 0) {
        return;
    }
    // With b = c = 0, apply's a x + c y + tx is a x + tx for the finite corners particles
    // have: the cross term adds a zero (at most the sign of a zero result differs).
    const Affine& m = toPixels_;
    const float x0 = m.a * (centre.x + -half) + m.tx, x1 = m.a * (centre.x + half) + m.tx;
    const float y0 = m.d * (centre.y + -half) + m.ty, y1 = m.d * (centre.y + half) + m.ty;
    Vertex* v = place(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    if (v) {
        writeSquare(v, x0, x1, y0, y1, color);
    }
}

inline void DrawContext::QuadRun::addSquares(const float centreX[4], const float centreY[4],
                                             const float half[4], const Color4B colors[4],
                                             unsigned lanes) {
#if defined(__SSE2__)
    if (upright_) {
        // addSquare's floats, four lanes at a time: x0 = a (x + -half) + tx and so on; the
        // bounds by min and max with the operands in std::min's and std::max's order (the
        // same value for a NaN or a signed zero), the quads dropped as place drops them.
        const Affine& m = toPixels_;
        const __m128 x = _mm_loadu_ps(centreX), y = _mm_loadu_ps(centreY);
        const __m128 h = _mm_loadu_ps(half);
        const __m128 minusH = _mm_xor_ps(h, _mm_set1_ps(-0.0f));
        const __m128 a = _mm_set1_ps(m.a), d = _mm_set1_ps(m.d);
        const __m128 tx = _mm_set1_ps(m.tx), ty = _mm_set1_ps(m.ty);
        const __m128 x0 = _mm_add_ps(_mm_mul_ps(a, _mm_add_ps(x, minusH)), tx);
        const __m128 x1 = _mm_add_ps(_mm_mul_ps(a, _mm_add_ps(x, h)), tx);
        const __m128 y0 = _mm_add_ps(_mm_mul_ps(d, _mm_add_ps(y, minusH)), ty);
        const __m128 y1 = _mm_add_ps(_mm_mul_ps(d, _mm_add_ps(y, h)), ty);
        const __m128 minX = _mm_min_ps(x1, x0), maxX = _mm_max_ps(x1, x0);
        const __m128 minY = _mm_min_ps(y1, y0), maxY = _mm_max_ps(y1, y0);
        const unsigned kept = keptLanes(minX, minY, maxX, maxY, colors, lanes);
        if (kept == 0) {
            return;
        }
        alignas(16) float xs0[4], xs1[4], ys0[4], ys1[4];
        _mm_store_ps(xs0, x0);
        _mm_store_ps(xs1, x1);
        _mm_store_ps(ys0, y0);
        _mm_store_ps(ys1, y1);
        for (int i = 0; i < 4; ++i) {
            if (kept & (1u << i)) {
                writeSquare(nextQuad(), xs0[i], xs1[i], ys0[i], ys1[i], colors[i]);
            }
        }
        return;
    }
#endif
    for (int i = 0; i < 4; ++i) {
        if (lanes & (1u << i)) {
            addSquare({centreX[i], centreY[i]}, half[i], colors[i]);
        }
    }
}

}  // namespace engine
