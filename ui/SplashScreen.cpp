/*
 * Puts up the loading picture and takes it down again. The build step adds a backdrop, a looping
 * dot animation and a translated caption to the host layer, with the backdrop one z-level below
 * the other two. No pointers are kept: the removal step finds the nodes by the names given here,
 * so a name changed in one place must change in the other.
 */
#include "ui/SplashScreen.h"

#include <cstdio>

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "services/LanguageManager.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {
// One cycle of the dots lasts 15 x 0.05 = 0.75 seconds.
constexpr int kDotFrames = 15;
constexpr float kDotDelay = 0.05f;
// Beside a portrait view in a wider window: the splash picture's grass and sky carried on (its
// colours, at design heights).
const std::vector<Director::SurroundStop> kSplashSurround = {{0, {0x6c, 0xc2, 0x4a, 255}},
                                                             {398, {0x6c, 0xc2, 0x4a, 255}},
                                                             {398, {0xaf, 0xdc, 0xfd, 255}},
                                                             {2048, {0x4d, 0x9e, 0xf5, 255}}};
}  // namespace

void SplashScreen::build() {
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    const float ox = o.x, oy = o.y, vw = v.width, vh = v.height;
    Node* hostLayer = ui.getHostLayer();

    auto splash = Sprite::createOrEmpty("MainMenu/SplashScreen.png");
    splash->setPosition(ox + vw / 2, oy + vh / 2);
    hostLayer->addChild(splash, 10, "splashScreen");
    Director::getInstance().setSurround(kSplashSurround);

    // The sheet's frames must be in the cache before the sprite below and the animation ask for
    // them by name.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(
        "MainMenu/Dots.plist", TextureCache::getInstance().addImage("MainMenu/Dots.png"));
    auto dots = Sprite::createWithSpriteFrameNameOrEmpty("Dot0001.png");
    // The dots keep their height from the bottom of the design area, not of the visible part.
    dots->setPosition(ox + vw / 2, 0.15f * vh);
    hostLayer->addChild(dots, 11, "dots");
    std::vector<std::string> frames;
    for (int i = 1; i <= kDotFrames; ++i) {
        char name[32];
        // Two padded digits match the sheet's frame names: 1 gives Dot0001.png, 15 gives
        // Dot0015.png.
        std::snprintf(name, sizeof name, "Dot00%02d.png", i);
        frames.emplace_back(name);
    }
    dots->runAction(repeatForever(animate(Animation::createWithFrameNames(frames, kDotDelay))));

    auto caption = Label::createWithTTF(LanguageManager::getInstance().getStringForKey("Loading"),
                                        "fonts/Comfortaa-Bold.ttf", 55);
    // Without a label the splash still runs, with the picture and dots alone.
    if (caption) {
        caption->setTextColor({0, 0, 0, 255});
        caption->setPosition(ox + vw / 2,
                             dots->getPositionY() + 0.65f * caption->getContentSize().height + oy);
        hostLayer->addChild(caption, 11, "loading");
    }
}

// The nodes go first, so the backdrop sprite has left the layer when its texture is dropped from
// the cache.
void SplashScreen::remove() {
    Node* hostLayer = ui.getHostLayer();
    for (const char* name : {"splashScreen", "dots", "loading"}) {
        hostLayer->removeChildByName(name, true);
    }
    // Never shown again: its picture leaves memory with it.
    TextureCache::getInstance().removeTextureForKey("MainMenu/SplashScreen.png");
}
