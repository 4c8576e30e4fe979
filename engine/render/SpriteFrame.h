#pragma once
// A picture inside a texture: the rectangle it occupies, whether the packer turned it, and how
// it sits inside its original (untrimmed) picture.
//
// Packing conventions of sprite-sheet files: `rect` is in texture points (texture pixels times
// the texture's points per pixel; the sheet loader converts), origin top-left, with
// the size of the picture as it is shown; a rotated frame is stored turned 90 degrees clockwise,
// so it covers rect.size.height x rect.size.width pixels of the texture. `offset` is the centre
// of the trimmed picture minus the centre of the original picture, in points, y up.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame {
public:
    static Ptr<SpriteFrame> create(Ptr<Texture> texture, Rect rect, bool rotated = false,
                                   Vec2 offset = {}, Size originalSize = {});
    // The whole texture.
    static Ptr<SpriteFrame> createWithTexture(Ptr<Texture> texture);

    SpriteFrame(Ptr<Texture> texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);

    const Ptr<Texture>& getTexture() const { return texture_; }
    void setTexture(Ptr<Texture> texture) { texture_ = std::move(texture); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

    // Where the trimmed picture lies inside the original one: bottom-left origin, points.
    Rect getTrimmedRectInOriginal() const;

    // Texture coordinates (0..1) of the trimmed picture's corners, in the order
    // bottom-left, bottom-right, top-right, top-left of the picture as shown.
    void getCornerUVs(Vec2 out[4]) const;
    // The same for a sub-rectangle of the shown picture (points, bottom-left origin, within
    // the trimmed rectangle's size); nine-slice sprites draw with it.
    void getCornerUVs(const Rect& part, Vec2 out[4]) const;

private:
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
