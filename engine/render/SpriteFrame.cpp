/*
 * Maps a picture packed in a texture to the place and texture coordinates it is drawn with. The
 * constructor settles the original size once, getTrimmedRectInOriginal places the picture inside
 * it, and both getCornerUVs overloads share one conversion that handles rotation and the flipped y
 * axis.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

Ptr<SpriteFrame> SpriteFrame::create(Ptr<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                                     Size originalSize) {
    return std::make_shared<SpriteFrame>(std::move(texture), rect, rotated, offset, originalSize);
}

Ptr<SpriteFrame> SpriteFrame::createWithTexture(Ptr<Texture> texture) {
    if (!texture) {
        return nullptr;
    }
    const Size size = texture->getContentSize();
    return create(std::move(texture), {0, 0, size.width, size.height});
}

// An original size with a zero or negative side counts as absent, and the rectangle's own size
// replaces it.
SpriteFrame::SpriteFrame(Ptr<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                         Size originalSize)
    : texture_(std::move(texture)),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size) {}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    // Centres the picture, then shifts it: 60 wide in an original 100 wide with offset 5 gives x =
    // 20 + 5 = 25.
    const float x = (originalSize_.width - rect_.size.width) * 0.5f + offset_.x;
    const float y = (originalSize_.height - rect_.size.height) * 0.5f + offset_.y;
    return {x, y, rect_.size.width, rect_.size.height};
}

void SpriteFrame::getCornerUVs(Vec2 out[4]) const {
    getCornerUVs({0, 0, rect_.size.width, rect_.size.height}, out);
}

void SpriteFrame::getCornerUVs(const Rect& part, Vec2 out[4]) const {
    // The rectangle is in points; so is the texture's content size.
    const float texW = texture_ ? texture_->getContentSize().width : 1.0f;
    const float texH = texture_ ? texture_->getContentSize().height : 1.0f;
    // A point of the shown picture (y up, origin bottom-left) to texture coordinates.
    const auto toUV = [&](float sx, float sy) {
        float tx, ty;
        // With origin (10, 20) and shown size 60 x 40, the shown bottom-left corner maps to (10,
        // 20) when rotated, but to (10, 60) when not, because texture y runs downwards.
        if (rotated_) {
            // Stored turned clockwise: the picture's left edge runs along the stored top edge.
            tx = rect_.origin.x + sy;
            ty = rect_.origin.y + sx;
        } else {
            tx = rect_.origin.x + sx;
            ty = rect_.origin.y + (rect_.size.height - sy);
        }
        return Vec2{tx / texW, ty / texH};
    };
    out[0] = toUV(part.getMinX(), part.getMinY());
    out[1] = toUV(part.getMaxX(), part.getMinY());
    out[2] = toUV(part.getMaxX(), part.getMaxY());
    out[3] = toUV(part.getMinX(), part.getMaxY());
}

}  // namespace engine
