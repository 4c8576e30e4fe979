#pragma once
// A nine-slice sprite: the picture is cut by cap insets into corners (kept at their size),
// edges (stretched along one axis) and a centre (stretched both ways), and laid out to fill the
// content size. Without insets the cuts fall at a third of the width and height. A content size
// smaller than the corners squeezes the corners proportionally instead of overlapping them.

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Blend.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static Ptr<Scale9Sprite> create();
    // nullptr when the file cannot be read.
    static Ptr<Scale9Sprite> create(const std::string& imageFile);
    // nullptr (and one log line) when no sheet holds the frame.
    static Ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ptr<Scale9Sprite> createWithSpriteFrame(Ptr<SpriteFrame> frame);

    Scale9Sprite();

    // Keeps the current content size unless the sprite had no picture yet.
    void setSpriteFrame(Ptr<SpriteFrame> frame);
    bool setSpriteFrame(const std::string& frameName);
    const Ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }

    // Insets in points of the original picture: x, y = left and bottom cap; the rectangle is
    // the stretchable centre (bottom-left origin). An empty rectangle restores the default.
    void setCapInsets(const Rect& centre);
    Rect getCapInsets() const { return insets_; }
    // The picture's own size.
    Size getOriginalSize() const;
    // Same as setContentSize.
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(DrawContext& context, const Affine& world, const Color4F& color) override;

private:
    Rect effectiveInsets() const;
    Ptr<SpriteFrame> frame_;
    Rect insets_;
    BlendFunc blend_;
};

}  // namespace engine
