/*
 * Draws a picture stretched to the node's content size while its corners keep their own size, by
 * cutting it into a grid of three by three cells. The factories all end in a sprite whose frame
 * went through setSpriteFrame, or in null when the picture cannot be found. The cap insets are
 * stored as given and fitted to the current picture by effectiveInsets on each draw. draw then
 * maps the cut positions in the picture to positions in the content size and emits one textured
 * rectangle per visible cell.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Ptr<Scale9Sprite> Scale9Sprite::create() {
    return std::make_shared<Scale9Sprite>();
}

Ptr<Scale9Sprite> Scale9Sprite::create(const std::string& imageFile) {
    Ptr<Texture> texture = TextureCache::getInstance().addImage(imageFile);
    if (!texture) {
        log("Scale9Sprite: image \"%s\" cannot be loaded", imageFile.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::createWithTexture(std::move(texture)));
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    return frame ? createWithSpriteFrame(std::move(frame)) : nullptr;
}

Ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(Ptr<SpriteFrame> frame) {
    if (!frame) {
        return nullptr;
    }
    auto sprite = std::make_shared<Scale9Sprite>();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Scale9Sprite::setSpriteFrame(Ptr<SpriteFrame> frame) {
    // Must be read before the frame is replaced below. The first picture sets the content size; a
    // later swap keeps the size already in use, unless that size is zero.
    const bool hadPicture = frame_ != nullptr;
    frame_ = std::move(frame);
    if (!hadPicture || getContentSize() == Size{}) {
        setContentSize(frame_ ? frame_->getOriginalSize() : Size{});
    }
}

bool Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    Ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    // An unknown name leaves the current picture in place.
    if (!frame) {
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& centre) {
    // Not checked against the picture here, so insets may be set before a frame, and a frame of
    // another size gets them fitted afresh.
    insets_ = centre;
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getOriginalSize() : Size{};
}

Rect Scale9Sprite::effectiveInsets() const {
    const Size o = getOriginalSize();
    // With no centre given on either axis the picture is cut in thirds: 90 by 60 gives {30, 20,
    // 30, 20}. If just one axis has no extent, that axis gets an empty centre instead.
    if (insets_.size.width <= 0 && insets_.size.height <= 0) {
        return {o.width / 3, o.height / 3, o.width / 3, o.height / 3};
    }
    // Keep the centre inside the picture.
    const float x = std::clamp(insets_.getMinX(), 0.0f, o.width);
    const float y = std::clamp(insets_.getMinY(), 0.0f, o.height);
    // Relies on x being clamped already, so the upper bound cannot be negative. For a picture 30
    // wide, x 20 and width 20 become x 20 and width 10.
    const float w = std::clamp(insets_.size.width, 0.0f, o.width - x);
    const float h = std::clamp(insets_.size.height, 0.0f, o.height - y);
    return {x, y, w, h};
}

void Scale9Sprite::draw(DrawContext& context, const Affine& world, const Color4F& color) {
    if (!frame_ || !frame_->getTexture()) {
        return;
    }
    const Size o = frame_->getOriginalSize();
    const Size s = getContentSize();
    if (o.width <= 0 || o.height <= 0 || s.width <= 0 || s.height <= 0) {
        return;
    }
    const Rect c = effectiveInsets();
    // The four cut positions along each axis, in the coordinates of the untrimmed picture. A width
    // of 90 with a centre of 30 to 60 gives 0, 30, 60, 90.
    const float src[2][4] = {{0, c.getMinX(), c.getMaxX(), o.width},
                             {0, c.getMinY(), c.getMaxY(), o.height}};
    float dst[2][4];
    const float target[2] = {s.width, s.height};
    for (int axis = 0; axis < 2; ++axis) {
        const float lowCap = src[axis][1];
        const float highCap = src[axis][3] - src[axis][2];
        // When the two caps do not fit, both shrink by the same factor and the centre closes up.
        // Caps of 30 and 30 in a target of 200 give 0, 30, 170, 200; in a target of 40 the factor
        // is 2/3 and the cuts are 0, 20, 20, 40. Each axis is squeezed on its own.
        const float squeeze =
            lowCap + highCap > target[axis] ? target[axis] / (lowCap + highCap) : 1.0f;
        dst[axis][0] = 0;
        dst[axis][1] = lowCap * squeeze;
        dst[axis][2] = target[axis] - highCap * squeeze;
        dst[axis][3] = target[axis];
    }
    const Rect trimmed = frame_->getTrimmedRectInOriginal();
    const Color4B tint = DrawContext::toColor4B(color);
    const Texture* texture = frame_->getTexture().get();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float sx0 = src[0][col], sx1 = src[0][col + 1];
            const float sy0 = src[1][row], sy1 = src[1][row + 1];
            // Cells are empty where an inset touches the picture's edge or the centre has no
            // extent. Skipping them also keeps the divisors for kx and ky above zero.
            if (sx1 <= sx0 || sy1 <= sy0) {
                continue;
            }
            // Only the part of the cell the trimmed picture covers has pixels.
            const float ix0 = std::max(sx0, trimmed.getMinX()),
                        ix1 = std::min(sx1, trimmed.getMaxX());
            const float iy0 = std::max(sy0, trimmed.getMinY()),
                        iy1 = std::min(sy1, trimmed.getMaxY());
            if (ix1 <= ix0 || iy1 <= iy0) {
                continue;
            }
            // Scale from picture to target for this cell. It comes from the whole cell, not the
            // trimmed part, so transparent margins stretch along with the pixels. In the 200 wide
            // example it is 1 for the caps and 140 / 30 for the centre.
            const float kx = (dst[0][col + 1] - dst[0][col]) / (sx1 - sx0);
            const float ky = (dst[1][row + 1] - dst[1][row]) / (sy1 - sy0);
            const Rect out{dst[0][col] + (ix0 - sx0) * kx, dst[1][row] + (iy0 - sy0) * ky,
                           (ix1 - ix0) * kx, (iy1 - iy0) * ky};
            // A centre squeezed to nothing ends here.
            if (out.size.width <= 0 || out.size.height <= 0) {
                continue;
            }
            Vec2 uvs[4];
            // The UV lookup gets a rectangle measured from the trimmed picture's corner, hence the
            // subtraction, whereas the cell was worked out in the untrimmed picture.
            frame_->getCornerUVs(
                {ix0 - trimmed.getMinX(), iy0 - trimmed.getMinY(), ix1 - ix0, iy1 - iy0}, uvs);
            context.addRect(texture, blend_.mode(), world, out, uvs, tint);
        }
    }
}

}  // namespace engine
