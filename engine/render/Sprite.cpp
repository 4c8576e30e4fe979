/*
 * Draws one sprite frame as a single textured quad. Factories and setters that receive a file, a
 * texture or a frame name look it up and, on success, end in the setSpriteFrame overload taking a
 * pointer, which stores the frame, drops the cached corners and resizes the node. At draw time the
 * cached box and texture coordinates come from frameCorners, are mirrored if a flip is set, and go
 * to the DrawContext.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

Ptr<Sprite> Sprite::create(const std::string& imageFile) {
    Ptr<Texture> texture = TextureCache::getInstance().addImage(imageFile);
    if (!texture) {
        log("Sprite: image \"%s\" cannot be loaded", imageFile.c_str());
        return nullptr;
    }
    return createWithTexture(std::move(texture));
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    return frame ? createWithSpriteFrame(std::move(frame)) : nullptr;
}

Ptr<Sprite> Sprite::createWithSpriteFrameNameOrEmpty(const std::string& frameName) {
    Ptr<Sprite> sprite = createWithSpriteFrameName(frameName);
    return sprite ? sprite : create();
}

Ptr<Sprite> Sprite::createOrEmpty(const std::string& imageFile) {
    Ptr<Sprite> sprite = create(imageFile);
    return sprite ? sprite : create();
}

Ptr<Sprite> Sprite::createWithSpriteFrame(Ptr<SpriteFrame> frame) {
    if (!frame) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

Ptr<Sprite> Sprite::createWithTexture(Ptr<Texture> texture) {
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setSpriteFrame(Ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    // Frames cut from one sheet share a texture, so the test in frameCorners would not notice the
    // change; without this reset the new frame would be drawn with the old one's rectangle.
    corners_ = {};
    setContentSize(frame_ ? frame_->getOriginalSize() : Size{});
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    Ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setTexture(Ptr<Texture> texture) {
    // A null texture yields a null frame, which empties the sprite.
    setSpriteFrame(SpriteFrame::createWithTexture(std::move(texture)));
}

bool Sprite::setTexture(const std::string& imageFile) {
    Ptr<Texture> texture = TextureCache::getInstance().addImage(imageFile);
    if (!texture) {
        return false;
    }
    setTexture(std::move(texture));
    return true;
}

Ptr<Texture> Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& rect) {
    Ptr<Texture> texture = getTexture();
    if (!texture) {
        log("Sprite: setTextureRect on a sprite without a texture");
        return;
    }
    // The new frame is unrotated and untrimmed, so the content size becomes that of the rectangle.
    setSpriteFrame(SpriteFrame::create(std::move(texture), rect));
}

// Needs a frame with a texture; draw checks both before calling.
const Sprite::FrameCorners& Sprite::frameCorners() {
    const Texture* texture = frame_->getTexture().get();
    const Size textureSize = texture->getContentSize();
    // SpriteFrame::setTexture can swap the texture of a shared frame without telling this sprite,
    // so pointer and size are compared on each draw.
    if (corners_.texture != texture || !(corners_.textureSize == textureSize)) {
        corners_.texture = texture;
        corners_.textureSize = textureSize;
        corners_.local = frame_->getTrimmedRectInOriginal();
        frame_->getCornerUVs(corners_.uvs);
    }
    return corners_;
}

void Sprite::draw(DrawContext& context, const Affine& world, const Color4F& color) {
    if (!frame_ || !frame_->getTexture()) {
        return;
    }
    const FrameCorners& corners = frameCorners();
    Rect local = corners.local;
    // Flips work on copies, so toggling one never invalidates the cache.
    Vec2 uvs[4] = {corners.uvs[0], corners.uvs[1], corners.uvs[2], corners.uvs[3]};
    const Size box = getContentSize();
    if (flipX_) {
        std::swap(uvs[0], uvs[1]);
        std::swap(uvs[2], uvs[3]);
        // The trim margins swap sides too: in a box 100 wide, a picture at x 10 with width 60
        // moves to 100 - 70 = 30.
        local.origin.x = box.width - local.getMaxX();
    }
    if (flipY_) {
        std::swap(uvs[0], uvs[3]);
        std::swap(uvs[1], uvs[2]);
        local.origin.y = box.height - local.getMaxY();
    }
    context.addRect(frame_->getTexture().get(), blend_.mode(), world, local, uvs,
                    DrawContext::toColor4B(color));
}

}  // namespace engine
