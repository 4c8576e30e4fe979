#pragma once
// Shows its children only inside (or, inverted, only outside) its stencil node.
//
// The stencil is a node placed in the clipping node's space; it is never drawn itself. The
// clip is the screen rectangle around the stencil's content: exact for axis-aligned rectangular
// stencils (what the game uses), the bounding box for turned ones. With an alpha threshold below
// 1 and a sprite stencil, the rectangle shrinks to the stencil's pixels whose alpha is above the
// threshold. An invisible stencil clips everything away (nothing shows; inverted: all shows).

#include "engine/core/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static Ptr<ClippingNode> create();
    static Ptr<ClippingNode> create(NodePtr stencil);

    ClippingNode();

    void setStencil(NodePtr stencil);
    const NodePtr& getStencil() const { return stencil_; }
    // In [0, 1]; 1 (the default) uses the stencil's whole box.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // The clip rectangle for the stencil under the given world transform of this node, in
    // design points; empty when the stencil is missing or invisible.
    Rect stencilRect(const Affine& world) const;

    void onEnter() override;
    void onExit() override;
    void visitBegin(DrawContext& context, const Affine& world) override;
    void visitEnd(DrawContext& context) override;

private:
    Rect opaqueBox(const Node& stencil) const;
    void findOpaqueBox() const;

    NodePtr stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
    bool pushed_ = false;
    // The last opaque box worked out for a sprite stencil, kept while frame and threshold stay.
    mutable const void* cachedFrame_ = nullptr;
    mutable float cachedThreshold_ = -1;
    mutable Rect cachedBox_;
};

}  // namespace engine
