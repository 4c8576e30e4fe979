// The after-death menu, share and screen capture.
//
// Sections: building | open and close | next | share and capture
#include "ui/AfterDeathMenu.h"
#include "ui/Hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Capture.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "hero/Hero.h"
#include "progress/Storage.h"
#include "services/LanguageManager.h"
#include "services/PlatformServices.h"
#include "ui/Fit.h"
#include "ui/MainMenu.h"
#include "ui/Texts.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr const char* kLight = "fonts/Comfortaa-Light.ttf";
constexpr int kTapeZ = 1;
constexpr int kFlashZ = 7;
constexpr int kItemsZ = 10;
constexpr float kScoreSize = 90;
constexpr float kBestSize = 50;
constexpr float kShareTextSize = 70;
constexpr float kFlashScale = 4;

constexpr float kTapeAboveMiddle = 2.8f;  // times the ribbon's height
constexpr float kLabelX = 0.11f, kLabelY = 0.3f;
constexpr float kLabelMargin = 0.05f;    // of the screen's width, from its left edge
constexpr float kItemGap = 0.01f;        // of the screen's width, between two buttons
constexpr float kShareTextShare = 0.8f;  // of the share button's width
// The notice of where a shared picture went: above the share button, for a few seconds.
constexpr float kNoticeSize = 48;
constexpr Color4B kNoticeOutline = {30, 40, 70, 255};
constexpr float kNoticeAbove = 1.2f;   // times the share button's height, from its middle
constexpr float kNoticeWidth = 0.92f;  // of the screen's width, the most it takes
constexpr float kNoticeTime = 4;
constexpr float kBelowScreen = 0.75f;   // times the item's height, under the bottom edge
constexpr float kItemHeight = 0.75f;    // times the item's height, above the bottom edge
constexpr float kItemFromEdge = 0.65f;  // times the item's width
constexpr float kHiddenFromEdge = 1.5f;

constexpr float kSlideTime = 0.5f;
constexpr float kSlideRate = 0.65f;
constexpr float kCityRise = 2.2f;  // times the city's height
constexpr float kButtonLock = 0.5f;
constexpr float kShareFlash = 0.25f;
// The top of the shared band: the ribbon's middle plus this much of its height.
constexpr double kBandTop = 0.6;

std::string text(const std::string& key) {
    return LanguageManager::getInstance().getStringForKey(key);
}

std::string withNumber(const std::string& key, int number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, " %d", number);
    return text(key) + digits;
}

// A button's size as it stands (its scale is chosen for the screen's width).
Size shownSize(const Node& item) {
    const Size s = item.getContentSize();
    return {s.width * item.getScaleX(), s.height * item.getScaleY()};
}

Ptr<FiniteTimeAction> slide(Vec2 delta) {
    return easeOut(moveBy(kSlideTime, delta), kSlideRate);
}

}  // namespace

// ===== building =====

void AfterDeathMenu::build() {
    buildRibbon();
    buildButtons();
}

// The ribbon with the run's score and the best score.
void AfterDeathMenu::buildRibbon() {
    Node* host = ui.getHostLayer();
    const Size v = ui.getVisibleSize();

    auto ribbon = Sprite::createWithSpriteFrameNameOrEmpty("OrangeTape.png");
    const Size t = ribbon->getContentSize();
    ribbon->setPosition(-0.5f * v.width, 0.5f * v.height + kTapeAboveMiddle * t.height);
    host->addChild(ribbon, kTapeZ, "AfterDieTape");
    tape = ribbon.get();

    // On a screen narrower than the ribbon its ends run off the sides: the texts start inside
    // the part that shows.
    const float labelX =
        std::max(kLabelX * t.width, 0.5f * (t.width - v.width) + kLabelMargin * v.width);
    auto score = Label::createWithTTF("score:00000", kLight, kScoreSize);
    score->setAnchorPoint({0, 0});
    score->setPosition(labelX, kLabelY * t.height);
    tape->addChild(score, 0, "afterDeathScore");
    scoreLabel = score.get();
    auto best = Label::createWithTTF("best score:00000", kLight, kBestSize);
    best->setAnchorPoint({0, 1});
    best->setPosition(labelX, kLabelY * t.height);
    tape->addChild(best, 0, "afterDeathBestscore");
    bestLabel = best.get();
}

// The screen's flash, the next, share and leaderboard buttons, and the share notice.
void AfterDeathMenu::buildButtons() {
    Node* host = ui.getHostLayer();
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();

    auto flash = Sprite::createWithSpriteFrameNameOrEmpty("Flash.png");
    flash->setScale(kFlashScale);
    flash->setOpacity(0);
    flash->setPosition(0.5f * v.width, 0.5f * v.height);
    host->addChild(flash, kFlashZ, "flash");

    auto next = MenuItemImage::createWithFrames(
        "Next.png", {}, [this](Node* sender) { afterDeathNextCallback(sender); });
    next->setName("next");
    const Size n = next->getContentSize();
    next->setPosition(o.x + v.width - kHiddenFromEdge * n.width, o.y - kBelowScreen * n.height);

    auto shareButton = MenuItemImage::createWithFrames(
        "ShareButton2.png", {}, [this](Node* sender) { afterDeathShareCallback(sender); });
    shareButton->setName("share");
    const Size s = shareButton->getContentSize();
    shareButton->setPosition(-0.5f * v.width, o.y - kBelowScreen * s.height);
    auto shareText =
        drawnText(text("Share"), kLight, kShareTextSize, TextLook().ink({0, 0, 0, 255}));
    shareText->setPosition(0.5f * s.width, 0.5f * s.height);
    shareButton->addChild(shareText);

    auto raitings = MenuItemImage::createWithFrames("Raitings.png", {}, [this](Node* sender) {
        if (ui.acceptsTap(UIManager::Screen::AfterDeath)) {
            ui.mainMenu().menuRaitingsCallback(sender);
        }
    });
    raitings->setName("adraitings");
    const Size r = raitings->getContentSize();
    raitings->setPosition(o.x + kHiddenFromEdge * r.width, o.y - kBelowScreen * r.height);

    // On a narrow screen the three buttons shrink to stand apart along the bottom edge.
    const float halfRow = kItemFromEdge * std::max(r.width, n.width) +
                          0.5f * std::max(r.width, n.width) + 0.5f * s.width;
    const float fit = scaleToFit({halfRow, 1}, {0.5f * v.width - kItemGap * v.width, 1});
    for (MenuItemImage* item : {next.get(), shareButton.get(), raitings.get()}) {
        item->setScale(fit);
    }
    shrinkToFit(*shareText, {kShareTextShare * s.width, s.height});

    afterDeathMenu = Menu::create();
    afterDeathMenu->setPosition(0, 0);
    afterDeathMenu->addItem(next);
    afterDeathMenu->addItem(shareButton);
    afterDeathMenu->addItem(raitings);
    host->addChild(afterDeathMenu, kItemsZ);

    auto notice = Label::createWithTTF("", kLight, kNoticeSize, {}, TextHAlignment::Center);
    notice->enableOutline(kNoticeOutline, 3);
    notice->setOpacity(0);
    notice->setPosition(0.5f * v.width, -v.height);
    host->addChild(notice, kItemsZ, "shareNotice");
    shareNotice = notice.get();

    nextItem = next.get();
    shareItem = shareButton.get();
    raitingsItem = raitings.get();
}

// ===== open and close =====

void AfterDeathMenu::open(int score) {
    Node* host = ui.getHostLayer();
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();

    if (Node* background = host->getChildByName("backgroundMM")) {
        background->runAction(fadeIn(kSlideTime));
    }
    for (Node* item : {nextItem, shareItem, raitingsItem}) {
        item->stopAllActions();
    }
    tape->stopAllActions();
    const Size r = shownSize(*raitingsItem);
    raitingsItem->setPosition(o.x + kItemFromEdge * r.width, o.y + kItemHeight * r.height);
    tape->setPosition(o.x + 0.5f * v.width,
                      o.y + 0.5f * v.height + kTapeAboveMiddle * tape->getContentSize().height);
    shareItem->setPosition(o.x + 0.5f * v.width, o.y + kItemHeight * shownSize(*shareItem).height);
    const Size n = shownSize(*nextItem);
    nextItem->setPosition(o.x + v.width - kItemFromEdge * n.width, o.y + kItemHeight * n.height);
    if (Node* money = ui.mainMenu().mainMenu
                          ? ui.mainMenu().mainMenu->getChildByName("moneyWithCount")
                          : nullptr) {
        money->stopAllActions();
        const Size m = money->getContentSize();
        money->setPosition(o.x + v.width - m.width / 1.5f, o.y + v.height - m.height);
    }

    showResult(score);

    if (Node* grass = host->getChildByName("grass")) {
        grass->runAction(scaleTo(kSlideTime, 1, 1));
    }
    if (Node* city = host->getChildByName("backCity")) {
        // The result's lift wins, by design, over any move of the city still running (the
        // run's end sends it to rest just before the result opens, on every path): it stops
        // them and goes to its own place, 2.2 times the city's height above rest, wherever the
        // city stands now. The close lowers it to that same rest.
        city->stopAllActions();
        const float ch = city->getContentSize().height;
        city->runAction(moveTo(kSlideTime, {o.x + 0.5f * v.width, o.y + (0.5f + kCityRise) * ch}));
    }
    ui.afterDeathOpen = true;
}

void AfterDeathMenu::showResult(int score) {
    scoreLabel->setString(withNumber("Score", score));
    const int best = readBestScore(bestScoreLogged);
    // The run's end may have stored the record already (it keeps it the moment the run is
    // lost); the flag says whether this run beat the best it started with.
    const bool record = score > best || (ui.newBestScore && score >= best);
    if (!record) {
        bestLabel->setString(withNumber("BestScore", best));
        return;
    }
    bestLabel->setString(text("HewHighscore"));
    if (score > best) {
        Storage::getInstance().setBestScore(score);
        PlatformServices& platform = PlatformServices::getInstance();
        if (platform.playGamesIsSignedIn()) {
            platform.playGamesSubmitScore(kLeaderboardId, score);
        }
    }
}

void AfterDeathMenu::close() {
    Node* host = ui.getHostLayer();
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    hideShareNotice();
    for (Node* item : {raitingsItem, shareItem, nextItem}) {
        item->runAction(slide({0, -2 * item->getContentSize().height}));
    }
    tape->runAction(slide({0, 0.5f * v.height}));
    if (Node* money = ui.mainMenu().mainMenu
                          ? ui.mainMenu().mainMenu->getChildByName("moneyWithCount")
                          : nullptr) {
        money->runAction(slide({3 * money->getContentSize().width, 0}));
    }
    if (Node* city = host->getChildByName("backCity")) {
        city->runAction(easeOut(
            moveTo(kSlideTime, {o.x + 0.5f * v.width, o.y + 0.5f * city->getContentSize().height}),
            kSlideRate));
    }
    closeUpLineUp();
    ui.afterDeathOpen = false;
}

void AfterDeathMenu::closeUpLineUp() {
    auto& heroes = ui.getHeroes();
    const int current = ui.currentSkin;
    if (current < 0 || current >= static_cast<int>(heroes.size())) {
        return;
    }
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    const auto slot = static_cast<size_t>(current);
    if (slot > 0) {
        heroes[slot - 1]->runTwoActionHero(moveBy(kSlideTime, {0.25f * v.width, 0}),
                                           scaleTo(kSlideTime, 1));
    }
    if (slot + 1 < heroes.size()) {
        heroes[slot + 1]->runTwoActionHero(moveBy(kSlideTime, {-0.25f * v.width, 0}),
                                           scaleTo(kSlideTime, 1));
    }
    Hero& hero = *heroes[slot];
    hero.setScaleHero(2);
    hero.runTwoActionHero(moveTo(kSlideTime, {o.x + 0.5f * v.width, o.y + 375}), delay(0));
}

bool AfterDeathMenu::isAtRest() const {
    return !anyMoving({tape, nextItem, shareItem, raitingsItem});
}

// ===== next =====

void AfterDeathMenu::afterDeathNextCallback(Node* sender) {
    if (!ui.acceptsTap(UIManager::Screen::AfterDeath)) {
        return;
    }
    if (sender && sender->getNumberOfRunningActions() > 0) {
        return;
    }
    close();
    ui.mainMenu().open(false);
    auto* item = dynamic_cast<MenuItem*>(sender ? sender : nextItem);
    if (!item) {
        return;
    }
    item->setEnabled(false);
    item->runAction(sequence(delay(kButtonLock), callFunc([this, item] {
                                 // With a completed mission the tape is rewritten after the
                                 // menu is back; input re-opens once that has settled (the
                                 // frame update's hero check), not half-way through it.
                                 if (ui.pendingMission >= 1) {
                                     item->setEnabled(true);
                                 } else {
                                     ui.enableButton(item);
                                 }
                             })));
}

// ===== share and capture =====

void AfterDeathMenu::afterDeathShareCallback(Node*) {
    if (!ui.acceptsTap(UIManager::Screen::AfterDeath)) {
        return;
    }
    capture();
    ui.hud().flashAllScreen(kShareFlash);
}

void AfterDeathMenu::setButtonsOpacity(uint8_t opacity) {
    for (Node* item : {shareItem, nextItem, raitingsItem}) {
        item->setOpacity(opacity);
    }
    if (Node* money = ui.mainMenu().mainMenu
                          ? ui.mainMenu().mainMenu->getChildByName("moneyWithCount")
                          : nullptr) {
        money->setOpacity(opacity);
    }
}

void AfterDeathMenu::capture() {
    setButtonsOpacity(0);
    hideShareNotice();
    captureScreen([this](bool success, const std::string& path) { afterCaptured(success, path); },
                  kCaptureFile);
}

void AfterDeathMenu::afterCaptured(bool success, const std::string& path) {
    setButtonsOpacity(255);
    if (!success) {
        engine::log("Capture screen failed.");
        return;
    }
    const double vh = ui.getVisibleSize().height;
    const int top = static_cast<int>(static_cast<double>(tape->getPositionY()) +
                                     kBandTop * static_cast<double>(tape->getContentSize().height));
    int feet = 0;
    auto& heroes = ui.getHeroes();
    if (ui.currentSkin >= 0 && ui.currentSkin < static_cast<int>(heroes.size())) {
        feet = heroes[static_cast<size_t>(ui.currentSkin)]->getShadowEnd();
    }
    PlatformServices& platform = PlatformServices::getInstance();
    platform.shareImage("test", path, static_cast<int>(vh - top), top - feet, static_cast<int>(vh));
    showShareNotice();
    platform.flurryLogEvent("Share");
    platform.gaSendEvent("Game", "AfterDeath", "Share", 1);
    platform.gameAnalyticsLogEvent("Game:AfterDeth:Share");
}

void AfterDeathMenu::hideShareNotice() {
    if (shareNotice) {
        shareNotice->stopAllActions();
        shareNotice->setOpacity(0);
    }
}

// Tells where the picture went: saved on this machine (and where), or offered as a download.
// A system share sheet is its own answer.
void AfterDeathMenu::showShareNotice() {
    const PlatformServices::SharedPicture shared =
        PlatformServices::getInstance().getLastSharedPicture();
    if (shared.path.empty() || !shareNotice) {
        return;
    }
    const std::string message =
        shared.download ? text("SharedDownload") : text("SharedSaved") + "\n" + shared.path;
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    shareNotice->setString(message);
    shareNotice->setPosition(o.x + 0.5f * v.width, shareItem->getPositionY() +
                                                       kNoticeAbove * shownSize(*shareItem).height);
    shareNotice->setScale(
        scaleToFit(shareNotice->getContentSize(), {kNoticeWidth * v.width, v.height}));
    shareNotice->stopAllActions();
    shareNotice->setOpacity(255);
    shareNotice->runAction(sequence(delay(kNoticeTime), fadeOut(kSlideTime)));
}
