/*
 * Builds the overlays on top of the running scene. A show method removes the former overlay of its
 * kind, has makeScreen hang a tinted node in the scene, fills that node with labels and binds to
 * it a listener that takes the touches. The scene graph keeps the screens alive and the members
 * only watch them through weak pointers, so a screen that is already gone needs no special
 * handling. The interstitial's labels are held strongly instead and move from one screen to the
 * next.
 */
#include "services/DesktopServicesOverlay.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "services/LanguageManager.h"

namespace {

constexpr const char* kBold = "fonts/Comfortaa-Bold.ttf";
constexpr const char* kLight = "fonts/Comfortaa-Light.ttf";
constexpr engine::Color4B kInterstitialInk = {40, 40, 40, 255};

// Made on first use and shared from then on. White is the neutral colour for tinting, so a sprite
// of this texture takes exactly the colour it is given.
engine::Ptr<engine::Texture> whitePixel() {
    static engine::Ptr<engine::Texture> texture = [] {
        engine::Image image(1, 1);
        uint8_t* p = image.pixel(0, 0);
        p[0] = p[1] = p[2] = p[3] = 255;
        return engine::Texture::create(std::move(image), "servicesOverlayWhite");
    }();
    return texture;
}

// Made empty and given its colour before its text, so that the text is drawn once.
engine::Ptr<engine::Label> text(const std::string& s, const char* font, float size, engine::Vec2 at,
                                engine::Color4B colour = {255, 255, 255, 255}) {
    auto label = engine::Label::createWithTTF("", font, size);
    label->setTextColor(colour);
    label->setString(s);
    label->setPosition(at);
    return label;
}

// A text wider than most of the screen (a long title, a narrow phone) shrinks to fit across it.
engine::Ptr<engine::Label> fitted(engine::Ptr<engine::Label> label, engine::Size screen) {
    // On a screen 1000 wide the room is 900: a label 1200 wide gets the scale 0.75, one of 900 or
    // less keeps its size.
    const float width = label->getContentSize().width;
    const float room = 0.9f * screen.width;
    if (width > room) {
        label->setScale(room / width);
    }
    return label;
}

std::string textFor(const char* key) {
    return LanguageManager::getInstance().getStringForKey(key);
}

// A listener that takes every touch on the screen while the overlay is up.
engine::Ptr<engine::TouchListener> swallowAll(std::function<void(engine::Touch&)> ended) {
    auto listener = std::make_shared<engine::TouchListener>();
    listener->swallowTouches = true;
    // Claims the touch wherever it lands, so an `ended` handler that cares about the place tests
    // it itself, as the video's does.
    listener->onTouchBegan = [](engine::Touch&) { return true; };
    listener->onTouchEnded = std::move(ended);
    return listener;
}

// Does nothing once the node is gone, so callers need not check first. The locked pointer keeps
// the node alive until its removal is complete.
void removeNode(const engine::WeakPtr<engine::Node>& weak) {
    if (const auto node = weak.lock()) {
        node->removeFromParent();
    }
}

}  // namespace

// Answers null when no scene is running, which callers test before going on. Otherwise the screen
// is already in the scene when it is returned, and its children are placed in coordinates that
// start at the visible origin.
engine::NodePtr DesktopServicesOverlay::makeScreen(const char* name, engine::Color3B tint,
                                                   uint8_t opacity) {
    engine::Director& director = engine::Director::getInstance();
    engine::Node* scene = director.getRunningScene();
    if (!scene) {
        engine::log("services: no scene to show %s on", name);
        return nullptr;
    }
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size size = director.getVisibleSize();
    auto screen = engine::Node::create();
    screen->setName(name);
    screen->setContentSize(size);
    screen->setPosition(origin);
    auto backdrop = engine::Sprite::createWithTexture(whitePixel());
    // Anchored at its corner, the one-pixel sprite grows from the screen's origin, and the scale
    // stretches it over the visible area.
    backdrop->setAnchorPoint({0, 0});
    backdrop->setScale(size.width, size.height);
    backdrop->setColor(tint);
    backdrop->setOpacity(opacity);
    screen->addChild(backdrop);
    scene->addChild(screen, kZOrder);
    return screen;
}

// ===== leaderboard =====

void DesktopServicesOverlay::showLeaderboard(const std::vector<int>& bestScores) {
    removeNode(leaderboard_);
    auto screen = makeScreen(kLeaderboardName, {20, 24, 40}, 220);
    if (!screen) {
        return;
    }
    const engine::Size size = screen->getContentSize();
    const float x = size.width / 2;
    screen->addChild(
        fitted(text(textFor("Leaderboard"), kBold, 90, {x, size.height * 0.82f}), size));
    if (bestScores.empty()) {
        screen->addChild(
            fitted(text(textFor("LeaderboardEmpty"), kLight, 60, {x, size.height * 0.6f}), size));
    }
    // Ranks follow the order of the list, so it must come highest first. Rows step down by 0.055
    // of the height: the first is at 0.7, a tenth at 0.7 - 0.495 = 0.205.
    for (size_t i = 0; i < bestScores.size(); ++i) {
        const std::string row = std::to_string(i + 1) + ".   " + std::to_string(bestScores[i]);
        screen->addChild(text(row, i == 0 ? kBold : kLight, 64,
                              {x, size.height * (0.7f - 0.055f * static_cast<float>(i))}));
    }
    // A strong pointer in the listener would keep the screen from expiring for as long as the
    // listener lives, and closeLeaderboard would still report it as up.
    engine::WeakPtr<engine::Node> weak = screen;
    engine::Director::getInstance().getEventDispatcher().addListener(
        swallowAll([weak](engine::Touch&) { removeNode(weak); }), screen.get());
    leaderboard_ = screen;
}

bool DesktopServicesOverlay::closeLeaderboard() {
    // Read before the removal, which can expire the pointer. The answer tells the back key whether
    // it was used up here.
    const bool up = !leaderboard_.expired();
    removeNode(leaderboard_);
    leaderboard_.reset();
    return up;
}

// ===== rewarded video =====

void DesktopServicesOverlay::showVideo(const std::string& network, int secondsLeft,
                                       std::function<void()> close) {
    // Also forgets the old countdown, so if no new screen can be made, updateVideo finds no label
    // to write to.
    hideVideo();
    auto screen = makeScreen(kVideoName, {0, 0, 0}, 255);
    if (!screen) {
        return;
    }
    const engine::Size size = screen->getContentSize();
    screen->addChild(text(network, kLight, 50, {size.width / 2, size.height * 0.7f}));
    auto countdown =
        text(std::to_string(secondsLeft), kBold, 300, {size.width / 2, size.height * 0.5f});
    countdown->setName(kCountdownName);
    screen->addChild(countdown);
    // The mark sits at the centre of the closing square below. On a 1080 by 1920 screen that is
    // (970, 1810), in a square from x 860 to 1080 and y 1700 to 1920.
    auto closeMark = text("X", kBold, 90, {size.width - 110, size.height - 110});
    closeMark->setName(kCloseName);
    screen->addChild(closeMark);

    // The close mark's corner closes the video; the rest of the screen only takes the touch.
    const engine::Rect closeArea(size.width - 220, size.height - 220, 220, 220);
    engine::WeakPtr<engine::Node> weak = screen;
    engine::Director::getInstance().getEventDispatcher().addListener(
        swallowAll([weak, closeArea, close](engine::Touch& touch) {
            const auto node = weak.lock();
            if (!node) {
                return;
            }
            // The square is in the screen's coordinates, so the visible origin is taken off: with
            // the origin at (0, 100), a touch at (1000, 1900) becomes (1000, 1800).
            const engine::Vec2 local = touch.location - node->getPosition();
            if (closeArea.containsPoint(local) && close) {
                // Only asks for the close; removing the screen is left to hideVideo. Should the
                // callback lead there at once, `node` still holds the screen until this handler
                // returns.
                close();
            }
        }),
        screen.get());
    video_ = screen;
    countdown_ = countdown;
}

void DesktopServicesOverlay::updateVideo(int secondsLeft) {
    if (const auto label = countdown_.lock()) {
        label->setString(std::to_string(secondsLeft));
    }
}

void DesktopServicesOverlay::hideVideo() {
    removeNode(video_);
    video_.reset();
    countdown_.reset();
}

// ===== interstitial =====

void DesktopServicesOverlay::prepareInterstitial(const std::string& network) {
    // The labels are made without a place or a parent; showInterstitial gives them both. It also
    // calls this method itself, so preparing ahead is optional.
    const std::string title = textFor("Advertisement");
    if (!interstitialTitle_) {
        interstitialTitle_ = text(title, kBold, 90, {}, kInterstitialInk);
    }
    interstitialTitle_->setString(title);  // the language may have changed since
    if (!interstitialNetworks_.count(network)) {
        interstitialNetworks_[network] = text(network, kLight, 60, {}, kInterstitialInk);
    }
}

void DesktopServicesOverlay::showInterstitial(const std::string& network, float seconds) {
    removeNode(interstitial_);
    auto screen = makeScreen(kInterstitialName, {240, 240, 240}, 255);
    if (!screen) {
        return;
    }
    // Must come before the lookup below, where a network not yet in the map would yield a null
    // label.
    prepareInterstitial(network);
    const engine::Size size = screen->getContentSize();
    // Kept from the last interstitial, whose screen may still hold them.
    const engine::Ptr<engine::Label> title = interstitialTitle_;
    const engine::Ptr<engine::Label> from = interstitialNetworks_[network];
    for (const engine::Ptr<engine::Label>& line : {title, from}) {
        line->removeFromParent();
        screen->addChild(line);
    }
    // Placed at each show, since the labels start without a position and the visible size may
    // differ from last time.
    title->setPosition(size.width / 2, size.height * 0.55f);
    from->setPosition(size.width / 2, size.height * 0.45f);
    engine::Director::getInstance().getEventDispatcher().addListener(
        swallowAll([](engine::Touch&) {}), screen.get());
    engine::WeakPtr<engine::Node> weak = screen;
    // Holds this very screen rather than reading interstitial_, so a late timer cannot take down a
    // newer interstitial. Taps do not end it early.
    screen->scheduleOnce([weak](float) { removeNode(weak); }, seconds, "servicesInterstitialEnd");
    interstitial_ = screen;
}
