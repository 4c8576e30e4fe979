/*
 * Turns a node tree into one list of vertices in output pixels and a list of batches, runs of
 * quads sharing texture, blend mode and clip. begin resets the lists, visit walks the tree in
 * drawing order, and quads come in through addQuad, addRect, addPixelRect or a QuadRun. A quad may
 * join only the last batch, which keeps the drawing order. Clips form a stack: ordinary ones cut
 * quads or mark their batch as they arrive, while an inverted one is settled in popClip, which
 * replaces its batches with copies around the hole.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Rectangles that do not meet give a width or height of 0, never a negative one. Such a clip lets
// nothing through, which is different from ClipRect{}, the mark for no clip at all.
DrawContext::ClipRect intersect(const DrawContext::ClipRect& a, const DrawContext::ClipRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Each edge is rounded to the nearest pixel by itself, so two rectangles sharing an edge still
// meet without a gap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
DrawContext::ClipRect pixelRectOf(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.getMinX() + 0.5f));
    const int y0 = static_cast<int>(std::floor(r.getMinY() + 0.5f));
    const int x1 = static_cast<int>(std::floor(r.getMaxX() + 0.5f));
    const int y1 = static_cast<int>(std::floor(r.getMaxY() + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// ===== the walk =====

void DrawContext::begin(const Affine& designToPixels, Size outputPixels) {
    view_ = designToPixels;
    output_ = outputPixels;
    vertices_.clear();
    batches_.clear();
    clips_.clear();
    invertedClips_ = 0;
    forceNewBatch_ = false;
}

void DrawContext::visit(Node& root) {
    visitNode(root, Affine::identity(), Color4F{});
}

void DrawContext::visitNode(Node& node, const Affine& parentWorld, const Color4F& inherited) {
    // A node at scale 0 (the game's way of hiding pop-ups) collapses its whole subtree to a point.
    if (!node.isVisible() || node.getScaleX() == 0 || node.getScaleY() == 0) {
        return;
    }
    const Affine world = parentWorld * node.getNodeToParentTransform();
    const Color3B c = node.getColor();
    const Color4F displayed{inherited.r * (c.r / 255.0f), inherited.g * (c.g / 255.0f),
                            inherited.b * (c.b / 255.0f),
                            inherited.a * (node.getOpacity() / 255.0f)};
    const bool cascadeColor = node.isCascadeColorEnabled();
    // With cascading off the children start again from 1, so neither this node nor its ancestors
    // tint or fade them. With it on the factors multiply: opacity 128 over opacity 128 shows at
    // about 0.25.
    const Color4F passOn{cascadeColor ? displayed.r : 1.0f, cascadeColor ? displayed.g : 1.0f,
                         cascadeColor ? displayed.b : 1.0f,
                         node.isCascadeOpacityEnabled() ? displayed.a : 1.0f};

    node.visitBegin(*this, world);
    const std::vector<NodePtr>& kids = node.getChildren();
    size_t i = 0;
    // Children with a negative z-order are drawn behind the node, the rest in front. The loop
    // stops at the first that is not negative, so the list has to be sorted by z-order.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) {
        visitNode(*kids[i], world, passOn);
    }
    node.draw(*this, world, displayed);
    for (; i < kids.size(); ++i) {
        visitNode(*kids[i], world, passOn);
    }
    node.visitEnd(*this);
}

// ===== adding quads =====

DrawContext::ClipRect DrawContext::currentClip() const {
    return clips_.empty() ? ClipRect{} : clips_.back().rect;
}

// Tests the quad's bounding box against the output and the innermost clip. Touching an edge counts
// as outside. A turned quad can pass although only its box reaches in, which costs a quad but
// loses none. The hole of an inverted clip is not looked at.
bool DrawContext::quadOnScreen(const Vertex v[4]) const {
    const auto [minX, minY, maxX, maxY] = boundsOf(v);
    if (maxX <= 0 || maxY <= 0 || minX >= output_.width || minY >= output_.height) {
        return false;
    }
    if (maxX - minX < 1e-3f || maxY - minY < 1e-3f) {
        return false;  // no area: nothing to draw
    }
    const ClipRect clip = currentClip();
    if (!clip.none()) {
        if (clip.w == 0 || clip.h == 0 || maxX <= clip.x || minX >= clip.x + clip.w ||
            maxY <= clip.y || minY >= clip.y + clip.h) {
            return false;
        }
    }
    return true;
}

// With no clip open (most of a frame): appendQuad's steps without the clip's.
void DrawContext::appendUnclipped(const Texture* texture, BlendMode blend, const Vertex quad[4]) {
    const auto [minX, minY, maxX, maxY] = boundsOf(quad);
    if (maxX <= 0 || maxY <= 0 || minX >= output_.width || minY >= output_.height ||
        maxX - minX < 1e-3f || maxY - minY < 1e-3f) {
        return;
    }
    const Texture* page = texture ? texture->getPage() : nullptr;
    const int first = static_cast<int>(vertices_.size());
    Vertex* v = appendVertices();
    std::copy(quad, quad + 4, v);
    // Textures packed on one page are drawn from that page, so their quads can share a batch. The
    // coordinates have to be moved to the page together with the texture pointer.
    if (page) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 uv = texture->toPageUV({v[i].u, v[i].v});
            v[i].u = uv.x;
            v[i].v = uv.y;
        }
        texture = page;
    }
    // first matters only for a new batch. An existing one needs just a higher count, because its
    // quads lie one after another up to the end of the list.
    if (forceNewBatch_ || batches_.empty() || batches_.back().texture != texture ||
        batches_.back().blend != blend || !(batches_.back().clip == ClipRect{})) {
        batches_.push_back({texture, blend, ClipRect{}, first, 0});
        forceNewBatch_ = false;
    }
    ++batches_.back().quadCount;
}

void DrawContext::appendQuad(const Texture* texture, BlendMode blend, const Vertex quad[4]) {
    if (clips_.empty()) {
        appendUnclipped(texture, blend, quad);
        return;
    }
    if (!quadOnScreen(quad)) {
        return;
    }
    // Appended first, then mapped onto its page and cut to its clip where it lies.
    const int first = static_cast<int>(vertices_.size());
    Vertex* v = appendVertices();
    std::copy(quad, quad + 4, v);
    if (texture && texture->getPage()) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 uv = texture->toPageUV({v[i].u, v[i].v});
            v[i].u = uv.x;
            v[i].v = uv.y;
        }
        texture = texture->getPage();
    }
    ClipRect clip = currentClip();
    // A quad that could be cut needs no clip and can join an unclipped batch. Under an inverted
    // clip it keeps its rectangle, which popClip later cuts against the strips around the hole.
    if (!clip.none() && invertedClips_ == 0 && cropToClip(v, clip)) {
        clip = ClipRect{};
    }
    if (forceNewBatch_ || batches_.empty() || batches_.back().texture != texture ||
        batches_.back().blend != blend || !(batches_.back().clip == clip)) {
        batches_.push_back({texture, blend, clip, first, 0});
        forceNewBatch_ = false;
    }
    ++batches_.back().quadCount;
}

// Prepares what all quads of the run share: the combined transform, the page and the coordinates.
// Until the run is destroyed, vertices_ may hold unused room and the batch's count is behind, so
// nothing else should be added to the context in between.
DrawContext::QuadRun::QuadRun(DrawContext& context, const Texture* texture, BlendMode blend,
                              const Affine& world, const Vec2 uvs[4], int expectedQuads)
    : context_(context),
      texture_(texture),
      drawn_(texture && texture->getPage() ? texture->getPage() : texture),
      blend_(blend),
      toPixels_(context.view_ * world),
      unclipped_(context.currentClip().none() && context.invertedClips_ == 0),
      upright_(unclipped_ && toPixels_.b == 0 && toPixels_.c == 0 && std::isfinite(toPixels_.a) &&
               std::isfinite(toPixels_.d) && std::isfinite(toPixels_.tx) &&
               std::isfinite(toPixels_.ty)) {
    for (int i = 0; i < 4; ++i) {
        uvs_[i] = uvs[i];
        // Both sets are kept: drawnUvs_ are page coordinates for quads written directly, uvs_
        // those of the texture for addClipped, where appendQuad maps them itself and would
        // otherwise do it twice.
        drawnUvs_[i] = drawn_ != texture_ ? texture->toPageUV(uvs[i]) : uvs[i];
    }
    // Room is made only without a clip. Clipped quads are appended at the end of vertices_, which
    // would put them behind the unused room.
    if (unclipped_ && expectedQuads > 0) {
        makeRoom(static_cast<size_t>(expectedQuads));
    }
}

// Gives back the room that was not used and adds the run's quads to its batch. With room for 100
// quads and 60 written, the last 160 vertices are cut off. next_ is null if no room was made, and
// batch_ is negative if no batch was opened.
DrawContext::QuadRun::~QuadRun() {
    if (next_) {
        context_.vertices_.resize(static_cast<size_t>(next_ - context_.vertices_.data()));
    }
    if (batch_ >= 0) {
        context_.batches_[static_cast<size_t>(batch_)].quadCount += quads_;
    }
}

void DrawContext::QuadRun::addSquareCorners(Vec2 centre, float half, Color4B color) {
    const Vec2 corners[4] = {centre + Vec2{-half, -half}, centre + Vec2{half, -half},
                             centre + Vec2{half, half}, centre + Vec2{-half, half}};
    add(corners, color);
}

// Adds up to four quads at once: cornerX[k][i] is corner k of quad i, and bit i of lanes says
// whether quad i is wanted. Lanes 5 (binary 0101) adds quads 0 and 2.
void DrawContext::QuadRun::addQuads(const float cornerX[4][4], const float cornerY[4][4],
                                    const Color4B colors[4], unsigned lanes) {
#if defined(__SSE2__)
    if (unclipped_) {
        // add's floats four quads at a time: each corner through apply's a x + c y + tx and
        // b x + d y + ty, the bounds by min and max in add's pairs with the operands in
        // std::min's and std::max's order, the quads dropped as place drops them.
        const Affine& m = toPixels_;
        const __m128 a = _mm_set1_ps(m.a), b = _mm_set1_ps(m.b), c = _mm_set1_ps(m.c);
        const __m128 d = _mm_set1_ps(m.d), tx = _mm_set1_ps(m.tx), ty = _mm_set1_ps(m.ty);
        __m128 px[4], py[4];
        for (int k = 0; k < 4; ++k) {
            const __m128 x = _mm_loadu_ps(cornerX[k]), y = _mm_loadu_ps(cornerY[k]);
            px[k] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, x), _mm_mul_ps(c, y)), tx);
            py[k] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b, x), _mm_mul_ps(d, y)), ty);
        }
        // _mm_min_ps answers its second operand when the comparison fails, also for NaN, where
        // std::min answers its first. Hence the swapped order: _mm_min_ps(v[1], v[0]) gives what
        // std::min(v[0], v[1]) gives. The same holds for the maximum.
        const auto least = [](const __m128 v[4]) {
            return _mm_min_ps(_mm_min_ps(v[3], v[2]), _mm_min_ps(v[1], v[0]));
        };
        const auto most = [](const __m128 v[4]) {
            return _mm_max_ps(_mm_max_ps(v[3], v[2]), _mm_max_ps(v[1], v[0]));
        };
        const __m128 minX = least(px), maxX = most(px), minY = least(py), maxY = most(py);
        const unsigned kept = keptLanes(minX, minY, maxX, maxY, colors, lanes);
        if (kept == 0) {
            return;
        }
        alignas(16) float xs[4][4], ys[4][4];
        for (int k = 0; k < 4; ++k) {
            _mm_store_ps(xs[k], px[k]);
            _mm_store_ps(ys[k], py[k]);
        }
        for (int i = 0; i < 4; ++i) {
            if (!(kept & (1u << i))) {
                continue;
            }
            // A place is taken only for a kept quad, so dropped lanes leave no hole in the
            // vertices.
            Vertex* v = nextQuad();
            for (int k = 0; k < 4; ++k) {
                v[k].x = xs[k][i];
                v[k].y = ys[k][i];
                // Copies the whole colour in one go, which relies on Color4B and the vertex's r,
                // g, b and a having the same byte order with no gaps.
                std::memcpy(&v[k].r, &colors[i], sizeof colors[i]);
                v[k].u = drawnUvs_[k].x;
                v[k].v = drawnUvs_[k].y;
            }
        }
        return;
    }
#endif
    // Under a clip, or without SSE2, the wanted quads go through add one by one.
    for (int i = 0; i < 4; ++i) {
        if (lanes & (1u << i)) {
            const Vec2 corners[4] = {{cornerX[0][i], cornerY[0][i]},
                                     {cornerX[1][i], cornerY[1][i]},
                                     {cornerX[2][i], cornerY[2][i]},
                                     {cornerX[3][i], cornerY[3][i]}};
            add(corners, colors[i]);
        }
    }
}

// Makes room for this many quads after those already written. While next_ is set it marks the end
// of the written vertices, as the size also counts unused room. Resizing can move the storage, so
// both pointers are taken anew: 40 vertices written and 16 quads asked for give a size of 104,
// with next_ at 40.
void DrawContext::QuadRun::makeRoom(size_t quads) {
    Vertices& vertices = context_.vertices_;
    const size_t used = next_ ? static_cast<size_t>(next_ - vertices.data()) : vertices.size();
    vertices.resize(used + 4 * quads);
    next_ = vertices.data() + used;
    end_ = vertices.data() + vertices.size();
}

void DrawContext::QuadRun::addClipped(const Vec2 corners[4], Color4B color) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixels_.apply(corners[i]);
        v[i] = {p.x, p.y, color.r, color.g, color.b, color.a, uvs_[i].x, uvs_[i].y};
    }
    context_.appendQuad(texture_, blend_, v);  // maps onto the page and cuts to the clip
}

void DrawContext::QuadRun::openBatch() {
    std::vector<Batch>& batches = context_.batches_;
    // The batch starts where the run writes next. Once room has been made, vertices_.size() lies
    // beyond that place.
    const size_t first =
        next_ ? static_cast<size_t>(next_ - context_.vertices_.data()) : context_.vertices_.size();
    if (context_.forceNewBatch_ || batches.empty() || batches.back().texture != drawn_ ||
        batches.back().blend != blend_ || !batches.back().clip.none()) {
        batches.push_back({drawn_, blend_, ClipRect{}, static_cast<int>(first), 0});
        context_.forceNewBatch_ = false;
    }
    // Kept as an index because the batch list can move when it grows.
    batch_ = static_cast<int>(batches.size()) - 1;
}

// A quad square to the output (edges along x and y, in either turn) is cut to the clip
// rectangle here, its texture coordinates and colours taken at the new corners; it then needs
// no clip rectangle of its own and batches with what was drawn before the clip. Other quads
// (turned at an angle) keep the clip. The caller knows the quad reaches into the rectangle.
bool DrawContext::cropToClip(Vertex v[4], const ClipRect& clip) {
    constexpr float kSquare = 1e-3f;  // pixels
    // The first test is for a quad lying as it was made or mirrored, the second for one turned by
    // a quarter. A NaN coordinate fails both, and the quad keeps its clip.
    const bool edgesAlongX =
        std::fabs(v[0].y - v[1].y) < kSquare && std::fabs(v[2].y - v[3].y) < kSquare &&
        std::fabs(v[0].x - v[3].x) < kSquare && std::fabs(v[1].x - v[2].x) < kSquare;
    const bool edgesAlongY =
        std::fabs(v[0].x - v[1].x) < kSquare && std::fabs(v[2].x - v[3].x) < kSquare &&
        std::fabs(v[0].y - v[3].y) < kSquare && std::fabs(v[1].y - v[2].y) < kSquare;
    if (!edgesAlongX && !edgesAlongY) {
        return false;
    }
    const float x0 = static_cast<float>(clip.x), x1 = static_cast<float>(clip.x + clip.w);
    const float y0 = static_cast<float>(clip.y), y1 = static_cast<float>(clip.y + clip.h);
    const auto [minX, minY, maxX, maxY] = boundsOf(v);
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) {
        return true;  // wholly inside: nothing to cut
    }
    // Where a point lies along the quad's two edges from corner 0 (0..1 each).
    const float e1x = v[1].x - v[0].x, e1y = v[1].y - v[0].y;
    const float e2x = v[3].x - v[0].x, e2y = v[3].y - v[0].y;
    const float e1 = e1x * e1x + e1y * e1y;
    const float e2 = e2x * e2x + e2y * e2y;
    // An edge without length would mean dividing by zero below.
    if (e1 <= 0 || e2 <= 0) {
        return false;
    }
    // The loop overwrites v corner by corner while each new corner is still mixed from all four
    // old ones.
    const Vertex original[4] = {v[0], v[1], v[2], v[3]};
    const auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    const auto channel = [&](uint8_t Vertex::*c, float s, float t) {
        const float bottom = mix(original[0].*c, original[1].*c, s);
        const float top = mix(original[3].*c, original[2].*c, s);
        // Clamped before the conversion, since rounding errors in s and t can push a mix slightly
        // outside 0 to 255, which a byte cannot hold.
        return static_cast<uint8_t>(std::lround(std::clamp(mix(bottom, top, t), 0.0f, 255.0f)));
    };
    for (int i = 0; i < 4; ++i) {
        // Each corner moves to the nearest point of the clip, then s and t say where that point
        // lay in the old quad. For a quad from x = 100 to 200 and a clip starting at 150, corner 0
        // moves to 150 and s is 50 x 100 / 10000 = 0.5, so its texture coordinate is taken halfway
        // along.
        const float x = std::clamp(original[i].x, x0, x1);
        const float y = std::clamp(original[i].y, y0, y1);
        const float dx = x - original[0].x, dy = y - original[0].y;
        const float s = (dx * e1x + dy * e1y) / e1;
        const float t = (dx * e2x + dy * e2y) / e2;
        Vertex& c = v[i];
        c.x = x;
        c.y = y;
        c.u = mix(mix(original[0].u, original[1].u, s), mix(original[3].u, original[2].u, s), t);
        c.v = mix(mix(original[0].v, original[1].v, s), mix(original[3].v, original[2].v, s), t);
        c.r = channel(&Vertex::r, s, t);
        c.g = channel(&Vertex::g, s, t);
        c.b = channel(&Vertex::b, s, t);
        c.a = channel(&Vertex::a, s, t);
    }
    return true;
}

void DrawContext::addQuad(const Texture* texture, BlendMode blend, const Vec2 corners[4],
                          const Vec2 uvs[4], Color4B color) {
    const Color4B colors[4] = {color, color, color, color};
    addQuad(texture, blend, corners, uvs, colors);
}

// The corners are in design points with any node transform already applied, as only view_ is used
// here. One corner with some alpha is enough to draw the quad, since the colours blend across it.
void DrawContext::addQuad(const Texture* texture, BlendMode blend, const Vec2 corners[4],
                          const Vec2 uvs[4], const Color4B colors[4]) {
    if (colors[0].a == 0 && colors[1].a == 0 && colors[2].a == 0 && colors[3].a == 0) {
        return;
    }
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = view_.apply(corners[i]);
        v[i] = {p.x, p.y, colors[i].r, colors[i].g, colors[i].b, colors[i].a, uvs[i].x, uvs[i].y};
    }
    appendQuad(texture, blend, v);
}

// Takes a rectangle in the node's own space. The coordinates in uvs must follow the corner order
// below, starting at the minimum corner and going along x first.
void DrawContext::addRect(const Texture* texture, BlendMode blend, const Affine& world,
                          const Rect& local, const Vec2 uvs[4], Color4B color) {
    if (color.a == 0) {
        return;
    }
    const Affine m = view_ * world;
    const Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                             {local.getMaxX(), local.getMinY()},
                             {local.getMaxX(), local.getMaxY()},
                             {local.getMinX(), local.getMaxY()}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i] = {p.x, p.y, color.r, color.g, color.b, color.a, uvs[i].x, uvs[i].y};
    }
    appendQuad(texture, blend, v);
}

void DrawContext::addPixelRect(const Texture* texture, const Rect& pixels, const Vec2 uvs[4],
                               Color4B color) {
    // The rectangle is already in output pixels, where y runs down, so view_ is not applied.
    // Starting at the largest y keeps corner 0 at the bottom left, and uvs has the same order as
    // for addRect.
    const Vec2 corners[4] = {{pixels.getMinX(), pixels.getMaxY()},
                             {pixels.getMaxX(), pixels.getMaxY()},
                             {pixels.getMaxX(), pixels.getMinY()},
                             {pixels.getMinX(), pixels.getMinY()}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {corners[i].x, corners[i].y, color.r, color.g, color.b, color.a, uvs[i].x, uvs[i].y};
    }
    appendQuad(texture, BlendMode::Alpha, v);
}

// Tests the rectangle's bounding box with the same rules as a quad, the open clip included. True
// can therefore still mean that nothing of a turned rectangle shows; false means nothing would be
// drawn.
bool DrawContext::isVisible(const Affine& world, const Rect& local) const {
    const Rect box = (view_ * world).applyToRect(local);
    const Vertex v[4] = {{box.getMinX(), box.getMinY(), 0, 0, 0, 0, 0, 0},
                         {box.getMaxX(), box.getMinY(), 0, 0, 0, 0, 0, 0},
                         {box.getMaxX(), box.getMaxY(), 0, 0, 0, 0, 0, 0},
                         {box.getMinX(), box.getMaxY(), 0, 0, 0, 0, 0, 0}};
    return quadOnScreen(v);
}

// ===== clipping =====

void DrawContext::pushClip(const Rect& designRect) {
    const ClipRect outer = clips_.empty() ? ClipRect{0, 0, static_cast<int>(output_.width),
                                                     static_cast<int>(output_.height)}
                                          : clips_.back().rect;
    ClipState state;
    // Cut to the enclosing clip, so nesting can only narrow the area. A turned rectangle counts
    // with its bounding box. An empty one gives a clip of size 0, and every quad is dropped until
    // popClip.
    state.rect = intersect(outer, pixelRectOf(view_.applyToRect(designRect)));
    state.outer = outer;
    clips_.push_back(state);
}

void DrawContext::pushInvertedClip(const Rect& designRect) {
    const ClipRect outer = clips_.empty() ? ClipRect{0, 0, static_cast<int>(output_.width),
                                                     static_cast<int>(output_.height)}
                                          : clips_.back().rect;
    ClipState state;
    // Quads are tested against the enclosing area only; the hole is just noted and taken out in
    // popClip.
    state.rect = outer;
    state.outer = outer;
    state.inverted = true;
    state.hole = view_.applyToRect(designRect);
    state.firstBatch = batches_.size();
    clips_.push_back(state);
    ++invertedClips_;
    // Makes the first quad inside open a batch at firstBatch or later. If it joined an earlier
    // batch, popClip would not find it and it would show in the hole.
    forceNewBatch_ = true;
}

void DrawContext::popClip() {
    if (clips_.empty()) {
        return;
    }
    const ClipState state = clips_.back();
    clips_.pop_back();
    if (!state.inverted) {
        return;
    }
    --invertedClips_;
    // Later quads must not join the batch of the last strip, as they would then be limited to that
    // strip.
    forceNewBatch_ = true;
    if (state.firstBatch >= batches_.size()) {
        return;
    }
    // What was drawn inside an inverted clip is submitted once for each strip around the hole:
    // above it, below it, and left and right of it.
    const ClipRect hole = intersect(state.outer, pixelRectOf(state.hole));
    const ClipRect o = state.outer;
    ClipRect strips[4];
    int stripCount = 0;
    if (hole.w == 0 || hole.h == 0) {
        // The hole is empty or outside the area, so everything shows.
        strips[stripCount++] = o;
    } else {
        // The strips do not overlap, so no pixel is blended twice. An area of 100 x 100 at (0, 0)
        // with a hole of 40 x 50 at (20, 30) gives 100 x 30 above, 100 x 20 below, 20 x 50 left
        // and 40 x 50 right.
        strips[stripCount++] = {o.x, o.y, o.w, hole.y - o.y};
        strips[stripCount++] = {o.x, hole.y + hole.h, o.w, o.y + o.h - hole.y - hole.h};
        strips[stripCount++] = {o.x, hole.y, hole.x - o.x, hole.h};
        strips[stripCount++] = {hole.x + hole.w, hole.y, o.x + o.w - hole.x - hole.w, hole.h};
    }
    // The batches are set aside first, because their copies take their place in the same list.
    scratch_.assign(batches_.begin() + static_cast<std::ptrdiff_t>(state.firstBatch),
                    batches_.end());
    batches_.resize(state.firstBatch);
    for (int s = 0; s < stripCount; ++s) {
        if (strips[s].w <= 0 || strips[s].h <= 0) {
            continue;
        }
        // Within a strip the batches keep their order, so overlapping quads still cover each other
        // correctly. The copies refer to the same vertices and differ only in their clip; 3
        // batches become at most 12. Inside another inverted clip they are cut again when that one
        // is popped.
        for (const Batch& b : scratch_) {
            Batch copy = b;
            copy.clip = intersect(b.clip.none() ? o : b.clip, strips[s]);
            if (copy.clip.w > 0 && copy.clip.h > 0) {
                batches_.push_back(copy);
            }
        }
    }
}

}  // namespace engine
