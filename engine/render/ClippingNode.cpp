/*
 * Limits what its children draw to a rectangle worked out from a stencil node, or to the area
 * outside it. visitBegin computes the rectangle with stencilRect and pushes it as a clip, and
 * visitEnd pops it after the children are drawn. stencilRect walks the stencil's tree and joins
 * the boxes that opaqueBox gives for each visible node. Scanning a picture's alpha is slow, so
 * opaqueBox remembers its last answer, and the setters trigger it early.
 */
#include "engine/render/ClippingNode.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// An empty rectangle is skipped, since joining it would stretch the result to its origin: an empty
// one at (0, 0) and one from 50 to 60 would otherwise give 0 to 60.
Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0) {
        return b;
    }
    if (b.size.width <= 0 || b.size.height <= 0) {
        return a;
    }
    const float x0 = std::min(a.getMinX(), b.getMinX());
    const float y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX());
    const float y1 = std::max(a.getMaxY(), b.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Ptr<ClippingNode> ClippingNode::create() {
    return std::make_shared<ClippingNode>();
}

Ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
    auto node = std::make_shared<ClippingNode>();
    node->setStencil(std::move(stencil));
    return node;
}

ClippingNode::ClippingNode() = default;

void ClippingNode::setStencil(NodePtr stencil) {
    // The stencil is held apart from the children, so this class passes enter and exit on itself.
    // The old stencil must leave before the pointer is replaced, and the new one enters only if
    // this node is already running.
    if (stencil_ && isRunning()) {
        stencil_->onExit();
    }
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
    }
    findOpaqueBox();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = std::clamp(threshold, 0.0f, 1.0f);
    findOpaqueBox();
}

// Worked out when the clip is made, as its screen is built, rather than in the first frame that
// draws it: the stencil's picture may have to be read again from its file for its alpha.
void ClippingNode::findOpaqueBox() const {
    if (stencil_ && alphaThreshold_ < 1) {
        // The answer is dropped; the call is made for the cached box it leaves behind.
        opaqueBox(*stencil_);
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

// Answers a box in the node's own space. A node that is not a sprite, or has no frame or texture,
// counts with its whole content size, as does everything at threshold 1.
Rect ClippingNode::opaqueBox(const Node& stencil) const {
    const Size size = stencil.getContentSize();
    const Rect whole{0, 0, size.width, size.height};
    const auto* sprite = dynamic_cast<const Sprite*>(&stencil);
    if (alphaThreshold_ >= 1 || !sprite || !sprite->getSpriteFrame() ||
        !sprite->getSpriteFrame()->getTexture()) {
        return whole;
    }
    const SpriteFrame& frame = *sprite->getSpriteFrame();
    // One entry is kept, for one frame and threshold, so a stencil tree with several different
    // sprites scans them again on each walk.
    if (cachedFrame_ == &frame && cachedThreshold_ == alphaThreshold_) {
        return cachedBox_;
    }
    // Pixels whose alpha is above the threshold, found in the frame's part of the texture and
    // turned back into the sprite's own space.
    const Texture& texture = *frame.getTexture();
    const Rect r = frame.getRect();
    // A turned frame lies in the texture with its sides swapped: a 40 x 20 picture takes up 20
    // columns and 40 rows.
    const int usedW = static_cast<int>(frame.isRotated() ? r.size.height : r.size.width);
    const int usedH = static_cast<int>(frame.isRotated() ? r.size.width : r.size.height);
    const int ox = static_cast<int>(r.origin.x), oy = static_cast<int>(r.origin.y);
    // A threshold of 0.5 gives 127, so a pixel counts from alpha 128 up.
    const auto limit = static_cast<int>(alphaThreshold_ * 255.0f);
    // The limits start inside out; maxX still at -1 after the scan means no pixel was above the
    // threshold, and the box stays empty.
    int minX = usedW, minY = usedH, maxX = -1, maxY = -1;
    for (int y = 0; y < usedH; ++y) {
        for (int x = 0; x < usedW; ++x) {
            if (texture.getAlpha(ox + x, oy + y) > limit) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    Rect box;
    if (maxX >= 0) {
        const Rect trimmed = frame.getTrimmedRectInOriginal();
        if (frame.isRotated()) {
            // Stored turned clockwise: texture x runs up the picture, texture y along it.
            box = {trimmed.getMinX() + static_cast<float>(minY),
                   trimmed.getMinY() + static_cast<float>(minX),
                   static_cast<float>(maxY - minY + 1), static_cast<float>(maxX - minX + 1)};
        } else {
            // Texture rows count down from the top while the sprite's y runs up. In a picture 10
            // high with opaque rows 2 to 6, the box starts at 10 - 7 = 3 and is 5 high.
            box = {trimmed.getMinX() + static_cast<float>(minX),
                   trimmed.getMinY() + r.size.height - static_cast<float>(maxY + 1),
                   static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1)};
        }
    }
    cachedFrame_ = &frame;
    cachedThreshold_ = alphaThreshold_;
    cachedBox_ = box;
    return box;
}

Rect ClippingNode::stencilRect(const Affine& world) const {
    if (!stencil_ || !stencil_->isVisible()) {
        return {};
    }
    // The stencil and its visible children, each through its own transform.
    Rect total;
    struct Walker {
        const ClippingNode& self;
        Rect& total;
        void walk(const Node& node, const Affine& parent) {
            if (!node.isVisible()) {
                return;
            }
            const Affine m = parent * node.getNodeToParentTransform();
            const Rect local = self.opaqueBox(node);
            if (local.size.width > 0 && local.size.height > 0) {
                total = unite(total, m.applyToRect(local));
            }
            for (const NodePtr& child : node.getChildren()) {
                walk(*child, m);
            }
        }
    };
    Walker{*this, total}.walk(*stencil_, world);
    return total;
}

void ClippingNode::visitBegin(DrawContext& context, const Affine& world) {
    pushed_ = false;
    if (!stencil_) {
        return;
    }
    const Rect rect = stencilRect(world);
    if (inverted_) {
        context.pushInvertedClip(rect);
    } else {
        context.pushClip(rect);
    }
    // An empty rectangle is pushed too, which is how an invisible stencil hides everything. Only a
    // missing stencil opens no clip, and the flag then keeps visitEnd from popping one that
    // belongs to an outer node.
    pushed_ = true;
}

void ClippingNode::visitEnd(DrawContext& context) {
    if (pushed_) {
        context.popClip();
        pushed_ = false;
    }
}

}  // namespace engine
