// The rate pop-up.
//
// Sections: building | opening | answers
#include "ui/RatePopUp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Button.h"
#include "progress/Storage.h"
#include "services/LanguageManager.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/Fit.h"
#include "ui/Texts.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr int kWindowZ = 11;
constexpr const char* kLight = "fonts/Comfortaa-Light.ttf";
constexpr Color4B kInk = {39, 39, 39, 255};
constexpr float kButtonWidth = 0.67f;  // times the button picture's width
constexpr float kButtonScale = 0.7f;
constexpr float kGrowTime = 0.5f;
constexpr float kElasticPeriod = 0.5f;
// The ledge under the window shows this many answer heights below the window's bottom (half
// an answer hangs below it); at most this much of the window's height hides the ledge's top.
constexpr float kLedgeBelowAnswers = 0.78f;
constexpr float kLargestTuck = 0.9f;
// The most of the screen's width the window with its answers takes.
constexpr float kLargestShare = 0.94f;

// The three answers: the button's name and text key, where it stands (a fraction of the
// window's width) and what is reported. Only "never" is stored: after "rate" (the game opens no
// store page) and "later" the next prompt follows the two-day rule.
struct Answer {
    const char* name;
    const char* textKey;
    float x;
    const char* reported;
    bool storeNoRate;
};
constexpr Answer kAnswers[] = {
    {"rate", "Rate", 0.175f, "Yes", false},
    {"later", "Later", 0.5f, "Later", false},
    {"never", "Never", 0.825f, "Never", true},
};

}  // namespace

// ===== building =====

void RatePopUp::build() {
    LanguageManager& texts = LanguageManager::getInstance();
    auto frame = Sprite::createWithSpriteFrameNameOrEmpty("Window2.png");
    const Size s = frame->getContentSize();

    auto top = Sprite::createWithSpriteFrameNameOrEmpty("WindowUp.png");
    top->setAnchorPoint({0.5f, 0});
    top->setPosition(0.5f * s.width, 0.99f * s.height);
    auto heading = drawnText(texts.getStringForKey("RateUs"), kLight, 55, TextLook().ink(kInk));
    heading->setPosition(0.5f * top->getContentSize().width, 0.5f * top->getContentSize().height);
    top->addChild(heading);
    frame->addChild(top);

    // The lower edge is the ledge the answers ride on, along the window's bottom: it shows only
    // as deep as they hang below the window, the rest of it tucked behind the window, so no
    // empty box stands under them.
    auto bottom = Sprite::createWithSpriteFrameNameOrEmpty("WindowDown.png");
    bottom->setAnchorPoint({0.5f, 1});
    frame->addChild(bottom, -1);
    float ledge = 0;

    for (const Answer& a : kAnswers) {
        auto button = Button::create("ShareButton2.png", {}, {}, Button::ImageSource::Frame);
        const Size picture = button->getContentSize();
        // The text last: each of the others would draw the title again.
        button->setTitleFontName(kLight);
        button->setTitleFontSize(75);
        button->setTitleColor({0, 0, 0});
        button->setTitleText(texts.getStringForKey(a.textKey));
        button->setScale9Enabled(true);
        button->setContentSize({kButtonWidth * picture.width, picture.height});
        fitTitle(*button);
        button->setScale(kButtonScale);
        button->setPosition(a.x * s.width, 0);
        button->setTouchHandler(
            [this](Button* sender, TouchPhase phase) { rateCallback(sender, phase); });
        frame->addChild(button, 0, a.name);
        const float halfButton = 0.5f * kButtonScale * kButtonWidth * picture.width;
        span = std::max(span, 2 * (std::abs(a.x - 0.5f) * s.width + halfButton));
        ledge = std::max(ledge, kLedgeBelowAnswers * kButtonScale * picture.height);
    }
    const float tucked = std::min(bottom->getContentSize().height - ledge, kLargestTuck * s.height);
    bottom->setPosition(0.5f * s.width, std::max(0.01f * s.height, tucked));
    span = std::max(span, s.width);

    frame->setScale(0);
    const Size v = ui.getVisibleSize();
    frame->setPosition(0.5f * v.width, 2 * v.height);
    ui.getHostLayer()->addChild(frame, kWindowZ, "rateWindow");
    window = frame.get();

    // While it asks, the pop-up is modal: it takes every touch on the screen (the answers,
    // drawn in front of it, see theirs first), so that no tap reaches the after-death menu, the
    // main menu or the hero behind it.
    auto modal = std::make_shared<TouchListener>();
    modal->swallowTouches = true;
    modal->onTouchBegan = [this](Touch&) { return open_; };
    Director::getInstance().getEventDispatcher().addListener(modal, window);
}

// ===== opening =====

void RatePopUp::open() {
    if (!window) {
        return;
    }
    open_ = true;
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    // A close still shrinking it would park it again half-way through the growth.
    window->stopAllActions();
    window->setPosition(o.x + 0.5f * v.width, o.y + 0.5f * v.height);
    // On a narrow screen the window and its answers grow only as wide as the screen allows.
    const float fit = scaleToFit({span, 1}, {kLargestShare * v.width, 1});
    window->runAction(easeElasticOut(scaleTo(kGrowTime, fit), kElasticPeriod));

    PlatformServices& platform = PlatformServices::getInstance();
    platform.flurryLogEvent("OpenRatePopUp");
    platform.gaSendEvent("Game", "RateWindow", "Open", 1);
    platform.gameAnalyticsLogEvent("Game:RateWindow:Open");
    SoundManager::getInstance().playPopUpOpen();
}

// ===== answers =====

void RatePopUp::answer(const std::string& name) {
    if (!open_) {
        return;
    }
    const Answer* chosen = nullptr;
    for (const Answer& a : kAnswers) {
        if (name == a.name) {
            chosen = &a;
        }
    }
    if (!chosen) {
        return;
    }
    open_ = false;
    SoundManager::getInstance().playButtonClick();
    if (chosen->storeNoRate) {
        Storage::getInstance().setNoRate();
    }
    PlatformServices& platform = PlatformServices::getInstance();
    platform.flurryLogEventWithParameters("AnswerRatePopUp",
                                          {{"Answer", std::string(chosen->reported)}});
    platform.gaSendEvent("Game", "RatePopUp", chosen->reported, 1);
    platform.gameAnalyticsLogEvent(std::string("Game:RatePopUp:") + chosen->reported);

    window->stopAllActions();
    window->runAction(sequence(easeElasticIn(scaleTo(kGrowTime, 0), kElasticPeriod),
                               callFunc([this](Node* node) { ui.hideSprite(node); })));
}

void RatePopUp::rateCallback(Node* sender, TouchPhase phase) {
    if (phase == TouchPhase::Ended && sender && ui.acceptsTap(UIManager::Screen::RatePopUp)) {
        answer(sender->getName());
    }
}

void RatePopUp::rateLater() {
    if (ui.acceptsTap(UIManager::Screen::RatePopUp)) {
        answer("later");
    }
}

bool RatePopUp::isAtRest() const {
    return open_ && !anyMoving({window});
}
