#pragma once
// A node that shows one sprite frame (or a whole texture), tinted by its displayed colour and
// opacity. Default anchor (0.5, 0.5); the content size is the frame's original (untrimmed) size,
// with the trimmed picture placed inside it by the frame's offset. A negative scale mirrors it.

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Blend.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a frame or a texture.
    static Ptr<Sprite> create();
    // The image file (through the texture cache); nullptr when it cannot be read.
    static Ptr<Sprite> create(const std::string& imageFile);
    // A frame of the sprite-frame cache; nullptr (and one log line) when no sheet holds it.
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    // nullptr when `frame` is null.
    static Ptr<Sprite> createWithSpriteFrame(Ptr<SpriteFrame> frame);
    static Ptr<Sprite> createWithTexture(Ptr<Texture> texture);
    // As above, but never null: when the frame or file is missing (logged by the lookup) the
    // sprite is empty, so layout code can carry on.
    static Ptr<Sprite> createWithSpriteFrameNameOrEmpty(const std::string& frameName);
    static Ptr<Sprite> createOrEmpty(const std::string& imageFile);

    Sprite();

    // Shows the frame and takes its original size as the content size. A null frame empties
    // the sprite.
    void setSpriteFrame(Ptr<SpriteFrame> frame);
    // False, and nothing changes, when no loaded sheet holds the name.
    bool setSpriteFrame(const std::string& frameName);
    const Ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    // The whole texture (its size becomes the content size).
    void setTexture(Ptr<Texture> texture);
    // False, and nothing changes, when the file cannot be read.
    bool setTexture(const std::string& imageFile);
    Ptr<Texture> getTexture() const;
    // Shows only `rect` (texture pixels, top-left origin) of the current texture.
    void setTextureRect(const Rect& rect);

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendAdditive(bool additive) {
        blend_ = additive ? BlendFunc::additive() : BlendFunc::alphaBlend();
    }
    bool isBlendAdditive() const { return blend_.mode() == BlendMode::Additive; }

    // Mirrors the picture inside its box without touching the scale.
    void setFlippedX(bool on) { flipX_ = on; }
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(DrawContext& context, const Affine& world, const Color4F& color) override;

private:
    // The frame's box and corner texture coordinates, worked out once for the texture size
    // they were taken at (a frame keeps its rectangle; its texture may be replaced).
    struct FrameCorners {
        const Texture* texture = nullptr;
        Size textureSize;
        Rect local;
        Vec2 uvs[4];
    };
    const FrameCorners& frameCorners();

    Ptr<SpriteFrame> frame_;
    FrameCorners corners_;
    BlendFunc blend_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
