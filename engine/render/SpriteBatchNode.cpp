/*
 * Groups sprites under one texture that is fixed at construction. The factories return null
 * instead of building a batch without a texture, and addSprite relies on that texture when it
 * decides whether to accept a child.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/core/Log.h"

namespace engine {

Ptr<SpriteBatchNode> SpriteBatchNode::create(const std::string& imageFile, int capacity) {
    Ptr<Texture> texture = TextureCache::getInstance().addImage(imageFile);
    if (!texture) {
        log("SpriteBatchNode: image \"%s\" cannot be loaded", imageFile.c_str());
        return nullptr;
    }
    return createWithTexture(std::move(texture), capacity);
}

Ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(Ptr<Texture> texture, int capacity) {
    if (!texture) {
        return nullptr;
    }
    return std::make_shared<SpriteBatchNode>(std::move(texture), capacity);
}

// A capacity of zero or less is stored as 1.
SpriteBatchNode::SpriteBatchNode(Ptr<Texture> texture, int capacity)
    : texture_(std::move(texture)), capacity_(capacity > 0 ? capacity : 1) {}

bool SpriteBatchNode::addSprite(Ptr<Sprite> sprite, int zOrder) {
    if (!sprite) {
        return false;
    }
    // Compares texture pointers, not pictures; an empty sprite has a null texture and is refused
    // as well.
    if (sprite->getTexture() != texture_) {
        log("SpriteBatchNode: sprite \"%s\" uses another texture and is not added",
            sprite->getName().c_str());
        return false;
    }
    addChild(std::move(sprite), zOrder);
    return true;
}

}  // namespace engine
