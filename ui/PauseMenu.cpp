// The pause panel and the quit notice.
//
// Sections: building | pausing and closing | the two actions | quit notice
#include "ui/PauseMenu.h"
#include "ui/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "hero/Hero.h"
#include "progress/Storage.h"
#include "services/LanguageManager.h"
#include "services/SoundManager.h"
#include "ui/AudioSwitches.h"
#include "ui/Texts.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr int kPanelZ = 10;
constexpr int kItemsZ = 10;
constexpr int kQuitZ = 10;
// The tutorial's last step; the pause works only once it is done.
constexpr int kLastTutorialStep = 8;

// The items, in the order they go into the container; x in item widths from the panel's
// middle: sound switch, menu, play, music switch from left to right.
struct PauseItem {
    const char* name;
    const char* frame;
    float x;
    float scale;
};
constexpr PauseItem kItems[] = {
    {"menu", "Menu.png", -0.55f, 0.9f},           {"musicOn", "PauseMusicOn.png", 2.3f, 1},
    {"musicOff", "PauseMusicOff.png", 2.3f, 1},   {"soundsOn", "PauseSoundOn.png", -2.3f, 1},
    {"soundsOff", "PauseSoundOff.png", -2.3f, 1}, {"play", "Play.png", 0.55f, 0.9f},
};

// The items keep within this share of the screen's width, closing up to at most this share of
// their spacing on a narrow screen.
constexpr float kItemsShare = 0.94f;
constexpr float kTightestSpacing = 0.6f;

// The close: a slide of the panel's width to the right, then a jump back by twice that.
constexpr float kSlideTime = 0.25f;
constexpr float kSlideRate = 0.1f;
// A tapped item stays disabled this long.
constexpr float kItemLock = 0.25f;
// The carousel's neighbours close up on the way back to the main menu.
constexpr float kCloseUpTime = 0.5f;

// The quit notice: two halves of one window, the text across their seam.
constexpr const char* kLight = "fonts/Comfortaa-Light.ttf";
constexpr float kQuitSeam = 0.75f;  // times the half's height
constexpr float kQuitTextEn = 105;
constexpr float kQuitTextOther = 75;
constexpr float kQuitScale = 0.5f;
constexpr float kQuitTextWidth = 0.9f;  // times the window's width

// The share of the items' spacing that keeps the outer switches whole on a screen `width`
// points wide, with a margin (1 where they fit as laid out).
float itemSpacing(float width) {
    float offset = 0, half = 0;
    for (const PauseItem& spec : kItems) {
        if (const auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(spec.frame)) {
            const float w = frame->getOriginalSize().width;
            offset = std::max(offset, std::abs(spec.x) * w);
            half = std::max(half, 0.5f * spec.scale * w);
        }
    }
    if (offset <= 0) {
        return 1;
    }
    return std::clamp((kItemsShare * 0.5f * width - half) / offset, kTightestSpacing, 1.0f);
}

}  // namespace

// ===== building =====

void PauseMenu::build() {
    Node* host = ui.getHostLayer();
    const Size v = ui.getVisibleSize();

    auto panel = Sprite::createWithSpriteFrameNameOrEmpty("PauseSubstrate.png");
    panel->setPosition(-0.5f * v.width, 0.5f * v.height);
    host->addChild(panel, kPanelZ, "substratePause");
    substrate = panel.get();
    const Size p = panel->getContentSize();

    pauseMenu = Menu::create();
    pauseMenu->setPosition(0, 0);
    const float spacing = itemSpacing(v.width);
    for (const PauseItem& spec : kItems) {
        Ptr<MenuItemImage> item = MenuItemImage::createWithFrames(spec.frame);
        const std::string name = spec.name;
        if (name == "menu") {
            item->setCallback([this](Node* sender) { pauseMenuCallback(sender); });
        } else if (name == "play") {
            item->setCallback([this](Node* sender) { pausePlayCallback(sender); });
        } else {
            const bool music = name.rfind("music", 0) == 0;
            item->setCallback(audio_switches::tapHandler(ui, UIManager::Screen::Pause, music));
        }
        item->setName(spec.name);
        item->setScale(spec.scale);
        const float iw = item->getContentSize().width;
        item->setPosition(0.5f * p.width + spacing * spec.x * iw, 0.5f * p.height);
        pauseMenu->addItem(item);
    }
    panel->addChild(pauseMenu, kItemsZ);

    showStoredSwitches(ui.mainMenu().settingsMenu.get());
    showStoredSwitches(pauseMenu.get());
}

void PauseMenu::showStoredSwitches(Menu* menu) {
    audio_switches::showStored(menu);
}

// ===== pausing and closing =====

void PauseMenu::open() {
    if (!ui.inGame || ui.pauseOpen ||
        !Storage::getInstance().isTutorialStepDone(kLastTutorialStep)) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    if (substrate) {
        // A close still sliding would carry the panel away from the centre.
        substrate->stopAllActions();
        const Vec2 o = ui.getVisibleOrigin();
        const Size v = ui.getVisibleSize();
        substrate->setPosition(o.x + 0.5f * v.width, o.y + 0.5f * v.height);
    }
    Director::getInstance().pause();
    ui.pauseOpen = true;
}

void PauseMenu::close() {
    Director::getInstance().resume();
    if (substrate) {
        const float pw = substrate->getContentSize().width;
        substrate->runAction(
            sequence(easeOut(moveBy(kSlideTime, {pw, 0}), kSlideRate), moveBy(0, {-2 * pw, 0})));
    }
    SoundManager::getInstance().playPopUpClose();
}

void PauseMenu::menuPauseCallback(Node*) {
    if (ui.acceptsTap(UIManager::Screen::Run)) {
        open();
    }
}

bool PauseMenu::isAtRest() const {
    return !anyMoving({substrate});
}

// ===== the two actions =====
// Neither plays the button click: the panel's close sound plays instead.

void PauseMenu::pausePlayCallback(Node* sender) {
    if (!ui.acceptsTap(UIManager::Screen::Pause)) {
        return;
    }
    if (!ui.pauseOpen) {
        return;
    }
    close();
    ui.pauseOpen = false;
    if (auto* item = dynamic_cast<MenuItem*>(sender)) {
        item->setEnabled(false);
        item->runAction(
            sequence(delay(kItemLock), callFunc([this](Node* node) { ui.enableButton(node); })));
    }
}

void PauseMenu::pauseMenuCallback(Node* sender) {
    if (!ui.acceptsTap(UIManager::Screen::Pause)) {
        return;
    }
    if (!ui.pauseOpen || ui.pauseToMenuRequested) {
        return;
    }
    close();
    // pauseOpen stays set: the frame update ends the run while both flags and inGame hold,
    // then clears them.
    ui.pauseToMenuRequested = true;

    auto& heroes = ui.getHeroes();
    const int slot = ui.currentSkin;
    const float quarter = 0.25f * ui.getVisibleSize().width;
    if (slot > 0 && slot - 1 < static_cast<int>(heroes.size())) {
        heroes[static_cast<size_t>(slot - 1)]->runTwoActionHero(moveBy(kCloseUpTime, {quarter, 0}),
                                                                scaleTo(kCloseUpTime, 1));
    }
    if (slot >= 0 && slot + 1 < static_cast<int>(heroes.size())) {
        heroes[static_cast<size_t>(slot + 1)]->runTwoActionHero(moveBy(kCloseUpTime, {-quarter, 0}),
                                                                scaleTo(kCloseUpTime, 1));
    }

    if (auto* item = dynamic_cast<MenuItem*>(sender)) {
        item->setEnabled(false);
        item->runAction(
            sequence(delay(kItemLock), callFunc([this](Node* node) { ui.enableButton(node); })));
    }
}

// ===== quit notice =====

void PauseMenu::initQuitPopUp() {
    const Size v = ui.getVisibleSize();
    auto notice = Sprite::createWithSpriteFrameNameOrEmpty("WindowDown.png");
    notice->setAnchorPoint({0.5f, 1});
    const Size s = notice->getContentSize();

    auto upper = Sprite::createWithSpriteFrameNameOrEmpty("WindowDown.png");
    upper->setAnchorPoint({0.5f, 1});
    upper->setScale(1, -1);
    upper->setPosition(0.5f * s.width, kQuitSeam * s.height);
    notice->addChild(upper);

    const float size = LanguageManager::getInstance().isEn() ? kQuitTextEn : kQuitTextOther;
    // A text longer than the window wraps onto a second line instead of running past its edges.
    auto text =
        drawnText(LanguageManager::getInstance().getStringForKey("PressToQuit"), kLight, size,
                  TextLook()
                      .ink({0, 0, 0, 255})
                      .box({kQuitTextWidth * s.width, 0})
                      .aligned(TextHAlignment::Center));
    text->setPosition(0.5f * s.width, kQuitSeam * s.height);
    notice->addChild(text);

    notice->setScale(kQuitScale);
    notice->setPosition(0.5f * v.width, -0.5f * v.height);
    ui.getHostLayer()->addChild(notice, kQuitZ, "QuitPopUp");
    quitPopUp = notice.get();
}
