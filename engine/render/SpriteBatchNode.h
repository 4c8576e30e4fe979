#pragma once
// A parent for many sprites of one texture. The renderer already merges consecutive quads of
// one texture into one draw call; the batch node makes that certain for its subtree: sprites
// added through addSprite must use its texture (others are refused with a log line).

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    // nullptr when the file cannot be read.
    static Ptr<SpriteBatchNode> create(const std::string& imageFile, int capacity = 29);
    static Ptr<SpriteBatchNode> createWithTexture(Ptr<Texture> texture, int capacity = 29);

    SpriteBatchNode(Ptr<Texture> texture, int capacity);

    const Ptr<Texture>& getTexture() const { return texture_; }
    int getCapacity() const { return capacity_; }
    // Adds the sprite when it shows this batch's texture; false and a log line otherwise.
    bool addSprite(Ptr<Sprite> sprite, int zOrder = 0);

private:
    Ptr<Texture> texture_;
    int capacity_;
};

}  // namespace engine
