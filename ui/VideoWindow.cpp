// The rewarded-video window, its ropes and angels.
//
// Sections: building | opening | the offer's icons | the result view | OK after the reward |
//           closing
#include "ui/VideoWindow.h"
#include "ui/AfterDeathMenu.h"
#include "ui/Hud.h"

#include <cstdio>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "hero/Hero.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/Fit.h"
#include "ui/Texts.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr int kWindowZ = 11;
constexpr int kRopesZ = 10;
constexpr int kAngelsZ = 4;

constexpr const char* kLight = "fonts/Comfortaa-Light.ttf";
constexpr const char* kBold = "fonts/Comfortaa-Bold.ttf";
constexpr Color4B kInk = {39, 39, 39, 255};

// Places in the window, as fractions of its height.
constexpr float kTitleY = 0.95f;
constexpr float kTitleAfterY = 0.75f;
constexpr float kHeartY = 0.81f;
constexpr float kOfferRowY = 0.8f;
constexpr float kResultRowY = 0.5f;
constexpr float kOkButtonY = 0.15f;
constexpr float kHeartScale = 0.8f;
constexpr float kHeartResultScale = 1.5f;
constexpr float kCoinScale = 0.75f;
constexpr float kOkButtonScale = 0.7f;
constexpr float kOkButtonWidth = 0.67f;  // times the button picture's width
constexpr float kTitleShare = 0.8f;      // of the window's width, the most a title takes

// The descent and the lift.
constexpr float kWindowDelay = 0.5f;
constexpr float kWindowDown = 1.0f;
constexpr float kWindowUp = 2.0f;
constexpr float kElasticPeriod = 0.5f;
constexpr float kRopeDelay = 0.55f;
constexpr float kRopeTime = 0.35f;
constexpr float kRopeDrop = 0.47f;  // times the stencil's height
constexpr float kAngelDelayDown = 0.5f;
constexpr float kAngelDelayUp = 0.15f;
constexpr float kAngelTime = 0.35f;
constexpr float kMaskAbove = 0.65f;   // the ropes' clip, this many window heights above the centre
constexpr float kAngelBeside = 0.9f;  // rope widths beside the window's edge
constexpr float kRopeBeside = 0.6f;   // window widths from the clip's middle
constexpr float kRopeAbove = 1.1f;    // rope heights above the clip's middle
constexpr float kStencilBelow = 0.25f;  // the stencil's offset, times its height
// The most of the screen's width and height the window with its ropes and angels takes: on a
// narrow screen all of them shrink together, so the whole offer stands on screen.
constexpr float kLargestShare = 0.96f;

std::string number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

Ptr<Label> label(const char* key, const char* font, float size) {
    return drawnText(LanguageManager::getInstance().getStringForKey(key), font, size,
                     TextLook().ink(kInk));
}

}  // namespace

// ===== building =====

void VideoWindow::build() {
    const Size v = ui.getVisibleSize();
    buildWindow();
    const Size s = window->getContentSize();
    buildCoinRow(s);
    buildRopesAndAngels(s);
    fitGroup(s, v);
    placeAway(s);
    buildIcons(s);
    buildOkButton(s);
}

// The window's frame with its two titles (the offer's and the reward's) and the heart.
void VideoWindow::buildWindow() {
    Node* host = ui.getHostLayer();
    auto frame = Sprite::createWithSpriteFrameNameOrEmpty("Window3.png");
    const Size s = frame->getContentSize();
    host->addChild(frame, kWindowZ, "AdWindow");
    window = frame.get();

    auto offerTitle = label("WatchAndGet", kBold, 50);
    offerTitle->setPosition(0.5f * s.width, kTitleY * s.height);
    window->addChild(offerTitle, 0, "title");
    title = offerTitle.get();
    // A long title (Russian) shrinks to stay inside the window's frame.
    titleScale = scaleToFit(offerTitle->getContentSize(), {kTitleShare * s.width, s.height});
    offerTitle->setScale(titleScale);

    auto resultTitle = label("AreYouGet", kBold, 80);
    resultTitle->setPosition(0.5f * s.width, kTitleAfterY * s.height);
    titleAfterScale = scaleToFit(resultTitle->getContentSize(), {kTitleShare * s.width, s.height});
    resultTitle->setScale(0);
    window->addChild(resultTitle, 0, "titleAfter");
    titleAfter = resultTitle.get();

    auto heartSprite = Sprite::createWithSpriteFrameNameOrEmpty("Heart.png");
    heartSprite->setScale(kHeartScale);
    heartSprite->setPosition(0.5f * s.width, kHeartY * s.height);
    window->addChild(heartSprite, 0, "Heart");
    heart = heartSprite.get();
}

// The coin row of the double-coins offer.
void VideoWindow::buildCoinRow(const Size& s) {
    // The coin row, left to right: twice the coins, a coin, "instead of", the coins, a coin.
    auto coin1 = Sprite::createWithSpriteFrameNameOrEmpty("Coin.png");
    const float cw = coin1->getContentSize().width;
    coin1->setScale(kCoinScale);
    coin1->setPosition(0.5f * s.width - 1.7f * cw, kOfferRowY * s.height);
    const Vec2 first = coin1->getPosition();

    auto twice = drawnText("00", kBold, 60, TextLook().ink(kInk));
    twice->setAnchorPoint({1, 0.5f});
    twice->setPosition(first.x - 0.5f * cw, first.y);

    auto insteadText = label("Instead", kLight, 50);
    insteadText->setPosition(first.x + 0.55f * cw + 0.5f * insteadText->getContentSize().width,
                             first.y);

    auto plain = drawnText("00", kLight, 60, TextLook().ink(kInk));
    plain->setAnchorPoint({0, 0.5f});
    plain->setPosition(insteadText->getPositionX() + 0.55f * insteadText->getContentSize().width,
                       first.y);

    auto coin2 = Sprite::createWithSpriteFrameNameOrEmpty("Coin.png");
    coin2->setScale(kCoinScale);
    coin2->setPosition(plain->getPositionX() + 1.65f * plain->getContentSize().width, first.y);

    window->addChild(twice, 0, "DoubleCount");
    window->addChild(coin1, 0, "FirstCoin");
    window->addChild(insteadText, 0, "Instead");
    window->addChild(plain, 0, "Count");
    window->addChild(coin2, 0, "SecondCoin");
    doubleCount = twice.get();
    firstCoin = coin1.get();
    instead = insteadText.get();
    count = plain.get();
    secondCoin = coin2.get();
}

// The ropes in their clip above the window, and the angels that hold them.
void VideoWindow::buildRopesAndAngels(const Size& s) {
    Node* host = ui.getHostLayer();
    // The ropes show only inside the clip above the window: they slide down into it.
    auto stencil = Sprite::createWithSpriteFrameNameOrEmpty("Window.png");
    stencilHeight = stencil->getContentSize().height;
    stencil->setName("RopesStencil");
    stencil->setScale(2, 1);
    stencil->setPosition(0, -kStencilBelow * stencilHeight);
    auto clip = ClippingNode::create(stencil);
    host->addChild(clip, kRopesZ, "maskRopes");
    maskRopes = clip.get();
    const char* ropeNames[2] = {"LeftRope", "RightRope"};
    const char* angelNames[2] = {"LeftAngle", "RightAngle"};
    for (int side = 0; side < 2; ++side) {
        // -1 on the left, +1 on the right; the right rope and angel are the left ones mirrored.
        const float sign = side == 0 ? -1.0f : 1.0f;
        auto rope = Sprite::createWithSpriteFrameNameOrEmpty("Rope.png");
        ropeWidth = rope->getContentSize().width;
        ropeHeight = rope->getContentSize().height;
        rope->setScaleX(side == 0 ? 1.0f : -1.0f);
        ropeHome[side] = {sign * kRopeBeside * s.width, kRopeAbove * ropeHeight};
        rope->setPosition(ropeHome[side]);
        clip->addChild(rope, 0, ropeNames[side]);
        ropes[side] = rope.get();

        auto angel = Sprite::createWithSpriteFrameNameOrEmpty("Angel.png");
        angelSize = angel->getContentSize();
        host->addChild(angel, kAngelsZ, angelNames[side]);
        angels[side] = angel.get();
    }
}

// The window, its ropes and angels wait above the screen until an offer brings them down.
void VideoWindow::placeAway(const Size& s) {
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    window->setPosition(o.x + 0.5f * v.width, o.y + v.height + 0.5f * groupScale * s.height);
    maskRopes->setPosition(0.5f * v.width, 1.5f * v.height);
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        angels[side]->setPosition(
            o.x + 0.5f * v.width + groupScale * (ropeHome[side].x + sign * 0.5f * ropeWidth),
            o.y + v.height + groupScale * angelSize.height);
    }
}

// The offer's icons: OK and close along the bottom edge, play in the middle.
void VideoWindow::buildIcons(const Size& s) {
    auto okIcon = MenuItemImage::createWithFrames(
        "OkButton.png", {}, [this](Node* sender) { adVideoOkCallBack(sender); });
    okIcon->setName("adOk");
    okIcon->setPosition(0.5f * s.width - okIcon->getContentSize().width,
                        0.75f * okIcon->getContentSize().height);
    auto closeIcon = MenuItemImage::createWithFrames(
        "CloseButton.png", {}, [this](Node* sender) { adVideoCloseWindowCallback(sender); });
    closeIcon->setName("adClose");
    closeIcon->setPosition(0.5f * s.width + closeIcon->getContentSize().width,
                           0.75f * closeIcon->getContentSize().height);
    auto playIcon = MenuItemImage::createWithFrames(
        "PlayButton.png", {}, [this](Node* sender) { adVideoOkCallBack(sender); });
    playIcon->setName("adPlay");
    playIcon->setPosition(0.5f * s.width, 0.5f * s.height);
    adWindowMenu = Menu::create({okIcon, closeIcon, playIcon});
    adWindowMenu->setPosition(0, 0);
    window->addChild(adWindowMenu);
}

// The OK button under the reward.
void VideoWindow::buildOkButton(const Size& s) {
    auto ok = Button::create("ShareButton2.png", {}, {}, Button::ImageSource::Frame);
    const Size picture = ok->getContentSize();
    // The text last: each of the others would draw the title again.
    ok->setTitleFontName(kLight);
    ok->setTitleFontSize(75);
    ok->setTitleColor({0, 0, 0});
    ok->setTitleText(LanguageManager::getInstance().getStringForKey("Ok"));
    ok->setScale9Enabled(true);
    ok->setContentSize({kOkButtonWidth * picture.width, picture.height});
    fitTitle(*ok);
    ok->setScale(0);
    ok->setPosition(0.5f * s.width, kOkButtonY * s.height);
    ok->setTouchHandler(
        [this](Button* sender, TouchPhase phase) { continueCallback(sender, phase); });
    window->addChild(ok, 0, "okButton");
    okButton = ok.get();
}

// The window, its ropes and its angels keep their proportions and shrink as one group until the
// angels at its sides and above it stand inside the screen.
void VideoWindow::fitGroup(const Size& s, const Size& v) {
    const float halfWidth = 0.5f * s.width + kAngelBeside * ropeWidth + 0.5f * angelSize.width;
    const float halfHeight = 0.5f * s.height + ropeHeight + 0.5f * angelSize.height;
    groupScale = scaleToFit({2 * halfWidth, 2 * halfHeight},
                            {kLargestShare * v.width, kLargestShare * v.height});
    window->setScale(groupScale);
    maskRopes->setScale(groupScale);
    angels[0]->setScale(groupScale, groupScale);
    angels[1]->setScale(-groupScale, groupScale);
}

// ===== opening =====

void VideoWindow::open(int coins) {
    if (state != State::Hidden) {
        engine::log("video window: an offer is already open; a second one is not made");
        return;
    }
    state = State::Offered;
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    const Size s = window->getContentSize();

    titleAfter->setScale(0);
    okButton->setScale(0);
    title->setScale(titleScale);
    adWindowMenu->setScale(1);
    for (const char* icon : {"adOk", "adPlay"}) {
        if (Node* item = adWindowMenu->getChildByName(icon)) {
            item->setScale(1);
        }
    }

    const bool doubleCoins = AdsManager::getInstance().chooseOffer(coins) > 0;
    placeCoinRow(kOfferRowY * s.height, doubleCoins ? 1.0f : 0.0f);
    heart->setScale(doubleCoins ? 0.0f : 1.0f);
    heart->setPositionY(kOfferRowY * s.height);
    doubleCount->setString(number(2 * coins));
    count->setString(number(coins));

    window->stopAllActions();
    window->runAction(
        sequence(delay(kWindowDelay),
                 easeElasticOut(moveTo(kWindowDown, {o.x + 0.5f * v.width, o.y + 0.5f * v.height}),
                                kElasticPeriod)));
    lowerOrLift(true);

    PlatformServices& platform = PlatformServices::getInstance();
    platform.flurryLogEvent("VideoAdOffer");
    platform.gaSendEvent("Game", "VideoAd", "Offer", 1);
    platform.gameAnalyticsLogEvent("Game:VideoAd:Offer");
    SoundManager::getInstance().playAngels();
}

void VideoWindow::placeCoinRow(float y, float scale) {
    for (Node* node : {static_cast<Node*>(doubleCount), static_cast<Node*>(count), firstCoin,
                       secondCoin, instead}) {
        node->setPositionY(y);
        if (scale >= 0) {
            node->setScale(scale);
        }
    }
}

// The ropes slide down into their clip (or back up out of it) and the angels come down to hold
// them (or fly back up). Every run starts from the clip placed afresh and stopped moves, so a
// close in the middle of the descent still leaves everything where the next opening expects it.
void VideoWindow::lowerOrLift(bool lower) {
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    const Size s = window->getContentSize();
    const float k = groupScale;
    maskRopes->setPosition(o.x + 0.5f * v.width, o.y + 0.5f * v.height + k * kMaskAbove * s.height);
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        Node* rope = ropes[side];
        rope->stopAllActions();
        if (lower) {
            rope->setPosition(ropeHome[side]);
            rope->runAction(
                sequence(delay(kRopeDelay), moveBy(kRopeTime, {0, -kRopeDrop * stencilHeight})));
        } else {
            rope->runAction(moveTo(kRopeTime, ropeHome[side]));
        }

        Node* angel = angels[side];
        angel->stopAllActions();
        const float x =
            o.x + 0.5f * v.width + sign * k * (0.5f * s.width + kAngelBeside * ropeWidth);
        const float y = lower ? o.y + 0.5f * v.height + k * (0.5f * s.height + ropeHeight)
                              : o.y + v.height + k * ropeHeight;
        angel->runAction(sequence(delay(lower ? kAngelDelayDown : kAngelDelayUp),
                                  easeElasticOut(moveTo(kAngelTime, {x, y}), kElasticPeriod)));
    }
}

// ===== the offer's icons =====

void VideoWindow::adVideoOkCallBack(Node*) {
    if (!ui.acceptsTap(UIManager::Screen::VideoWindow)) {
        return;
    }
    if (state != State::Offered) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    state = State::VideoRequested;
    // One request per offer: play and OK go away; close stays, and cancels the request.
    for (const char* icon : {"adOk", "adPlay"}) {
        if (Node* item = adWindowMenu->getChildByName(icon)) {
            item->setScale(0);
        }
    }
    AdsManager::getInstance().showRewardedAds();
}

void VideoWindow::adVideoCloseWindowCallback(Node*) {
    if (!ui.acceptsTap(UIManager::Screen::VideoWindow)) {
        return;
    }
    if (state != State::Offered && state != State::VideoRequested) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    SoundManager::getInstance().playGameOver();
    close();
    ui.adWindowCloseRequested = true;
}

// ===== the result view =====

void VideoWindow::updateAdWindow(int kind, int points) {
    if (state != State::VideoRequested || (kind != 1 && kind != 2)) {
        return;
    }
    state = State::Resolved;
    adRewardKind = kind;
    const Size s = window->getContentSize();
    if (kind == 1) {
        placeCoinRow(kResultRowY * s.height, -1);
        okButton->setTag(points);
    } else {
        heart->setPositionY(kResultRowY * s.height);
        heart->setScale(kHeartResultScale);
    }
    adWindowMenu->setScale(0);
    title->setScale(0);
    titleAfter->setScale(titleAfterScale);
    okButton->setScale(kOkButtonScale);
}

// ===== OK after the reward =====

void VideoWindow::continueCallback(Node*, TouchPhase phase) {
    if (phase != TouchPhase::Ended || !ui.acceptsTap(UIManager::Screen::VideoWindow) ||
        state != State::Resolved) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    auto& heroes = ui.getHeroes();
    const int slot = ui.currentSkin;
    Hero* hero = slot >= 0 && slot < static_cast<int>(heroes.size())
                     ? heroes[static_cast<size_t>(slot)].get()
                     : nullptr;
    if (adRewardKind == 1) {
        if (hero) {
            hero->finish();
            hero->finish2();
        }
        ui.hud().close();
        ui.afterDeathMenu().open(okButton->getTag());
    } else {
        ui.inGame = true;
        // A leave request of the ended run must not end the continued one.
        ui.pauseOpen = false;
        ui.pauseToMenuRequested = false;
        if (hero) {
            hero->start();
        }
    }
    close();
}

// ===== closing =====

void VideoWindow::close() {
    if (state == State::Hidden) {
        return;
    }
    if (state == State::VideoRequested) {
        // The player gave up waiting: a result that still comes is not for this window.
        AdsManager::getInstance().cancelRewardedVideo();
    }
    state = State::Hidden;
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    lowerOrLift(false);
    window->stopAllActions();
    window->runAction(easeElasticOut(
        moveTo(kWindowUp, {o.x + 0.5f * v.width,
                           o.y + v.height + groupScale * window->getContentSize().height}),
        kElasticPeriod));
}

bool VideoWindow::isAtRest() const {
    return state != State::Hidden && !anyMoving({window});
}

bool VideoWindow::isAdOfferOpen() const {
    return state == State::Offered || state == State::VideoRequested;
}
