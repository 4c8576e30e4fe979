// Sprite-sheet property lists as an artist's packer might write them, or break them.
#include "FuzzCommon.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const engine::Ptr<engine::Texture> texture =
        engine::Texture::create(engine::Image(256, 256), "fuzz.png");
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (cache.addSpriteFramesWithData(fuzz::text(data, size), texture, "fuzz.plist")) {
        // Every frame the sheet gave must be usable by a sprite.
        (void)cache.getSpriteFrameByName("a.png");
    }
    cache.removeAll();
    return 0;
}
