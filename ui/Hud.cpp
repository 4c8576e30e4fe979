// The in-game HUD and the updates of the main menu's mission tape and coin counter.
//
// Sections: building | open and close | score and booster | hearts, coins | mission tape |
//           flash
#include "ui/Hud.h"
#include "ui/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Menu.h"
#include "hero/Hero.h"
#include "progress/Missions.h"
#include "services/LanguageManager.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/AfterDeathMenu.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// The HUD's z-order on the host layer and the bar clip's inside the score panel.
constexpr int kHudZ = 3;
constexpr int kClipZ = 10;
// The booster's flash: a sheet whose picture is read by file name.
constexpr const char* kFlashImage = "Booster/Flash.png";

// Placement inside the panels, as fractions of the picture sizes.
constexpr float kHeartScale = 0.75f;
constexpr float kHeartX[3] = {0.5f, 1.4f, 2.3f};  // times the heart's width
constexpr float kFitMargin = 0.94f;               // the share of the gap the score panel may fill
constexpr float kScorePanelStretch =
    1.4f;  // the score panel is this much wider than the lives panel
constexpr float kBarX = 0.62f;
constexpr float kLightningX = 0.15f;
constexpr float kBoosterPlateScaleX = 1.01f, kBoosterPlateScaleY = 0.85f;
constexpr float kClipAlphaThreshold = 0.95f;
constexpr int kFlashBatchCapacity = 29;
constexpr int kFlashTag = 1;

// The slide in and out.
constexpr float kSlideTime = 0.5f;
constexpr float kOpenRate = 0.1f;
constexpr float kCloseRate = 0.65f;
constexpr float kScaleTime = 0.3f;
constexpr float kPanelDrop = 2.0f;   // times the panel's height
constexpr float kPauseDrop = 1.45f;  // times the pause button's height
constexpr float kGrassFlat = 0.5f;   // the grass's height in play

// The ready state: the flash's cycle and the lightning's wiggle.
constexpr float kFlashPause = 2.0f;
constexpr int kFlashFrames = 8;
constexpr float kFlashFrameTime = 0.05f;
struct WiggleStep {
    float degrees;
    float scale;
};
constexpr WiggleStep kWiggle[4] = {{-21, 1.43f}, {21, 1}, {21, 1.43f}, {-21, 1}};
constexpr float kWiggleTurnTime = 0.22f;
constexpr float kWiggleScaleTime = 0.2f;
constexpr Color3B kReadyYellow = {255, 238, 0};
constexpr float kFadeOutTime = 3.0f;
// Tags of the actions that must not outlive a state change.
constexpr int kBarFadeTag = 501;
constexpr int kScreenFlashTag = 502;

// The tape's shake: six moves in fractions of the visible width, ending where it started.
constexpr float kShakeStepTime = 0.1f;
constexpr float kShake[6] = {1.0f / 20, -1.0f / 10, 1.0f / 10, -1.0f / 10, 1.0f / 10, -1.0f / 20};

constexpr int kMissionTotal = 200;
constexpr int kMaxLives = 3;

std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

Ptr<FiniteTimeAction> slide(Vec2 delta, float rate) {
    return easeOut(moveBy(kSlideTime, delta), rate);
}

void setLabel(Node* parent, const char* name, const std::string& text) {
    if (auto* label = parent ? parent->getChildByName<Label>(name) : nullptr) {
        label->setString(text);
    }
}

}  // namespace

// ===== building =====

std::vector<std::string> Hud::pictureFiles() {
    return {kFlashImage};
}

void Hud::build() {
    Node* host = ui.getHostLayer();
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();

    SpriteFrameCache::getInstance().addSpriteFramesWithFile(
        "Booster/Flash.plist", TextureCache::getInstance().addImage(kFlashImage));

    auto cloudBanner = Sprite::createWithSpriteFrameNameOrEmpty("BigCloud.png");
    cloudBanner->setPosition(o.x + 0.5f * v.width,
                             o.y + v.height + 0.5f * cloudBanner->getContentSize().height);
    host->addChild(cloudBanner, kHudZ, "clouds");
    clouds = cloudBanner.get();

    auto lives = Sprite::createWithSpriteFrameNameOrEmpty("SubstrateLifes.png");
    const Size livesSize = lives->getContentSize();
    lives->setPosition(o.x + 0.75f * livesSize.width, o.y + v.height + livesSize.height);
    host->addChild(lives, kHudZ, "substrateLifes");
    substrateLifes = lives.get();
    for (int i = 0; i < 3; ++i) {
        auto heart = Sprite::createWithSpriteFrameNameOrEmpty("Heart.png");
        heart->setScale(kHeartScale);
        heart->setPosition(kHeartX[i] * heart->getContentSize().width, 0.5f * livesSize.height);
        lives->addChild(heart, 0, "heart" + std::to_string(i + 1));
        hearts[i] = heart.get();
    }

    // The score panel fills the gap between the lives panel and the pause button. The pause
    // button is the main menu's; without it the panel keeps to where the button's picture
    // would stand.
    Ptr<Scale9Sprite> score = Scale9Sprite::createWithSpriteFrameName("SubstrateLifes.png");
    if (!score) {
        score = Scale9Sprite::create();
    }
    const Size plate = score->getOriginalSize();
    score->setContentSize({kScorePanelStretch * plate.width, plate.height});
    const Size panel = score->getContentSize();
    float pauseX = 0, pauseWidth = 0;
    if (Node* pause = findPauseButton()) {
        pauseX = pause->getPositionX();
        pauseWidth = pause->getContentSize().width;
    } else if (auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName("Pause.png")) {
        pauseWidth = frame->getOriginalSize().width;
        pauseX = o.x + v.width - 1.25f * pauseWidth;
    }
    const float pauseLeft = pauseX - 0.5f * pauseWidth;
    // On a screen narrower than 9:16 the two panels would run into each other and the pause
    // button: both shrink together until the score panel fits its gap with a small margin.
    const float room = pauseLeft - o.x;
    // With both at scale s the lives panel ends at 1.25 s of its width from the left edge, and
    // s x the score panel's width must fit kFitMargin of what is left before the button.
    const float fit =
        std::min(1.0f, kFitMargin * room / (panel.width + 1.25f * kFitMargin * livesSize.width));
    if (fit < 1.0f) {
        lives->setScale(fit);
        score->setScale(fit);
        lives->setPositionX(o.x + 0.75f * fit * livesSize.width);
    }
    const float livesRight = lives->getPositionX() + 0.5f * fit * livesSize.width;
    score->setPosition(0.5f * (livesRight + pauseLeft), o.y + v.height + panel.height);
    host->addChild(score, kHudZ, "substrateScore");
    substrateScore = score.get();

    buildBoosterBar(*score);
    buildFlash(*score);
}

// The super-power bar on the score panel: its plate, the yellow "ready" bar, the lightning icon
// and the full bar that slides in from the left inside a clip of its own shape.
void Hud::buildBoosterBar(Node& score) {
    const Size panel = score.getContentSize();
    const Vec2 barCentre = {kBarX * panel.width, 0.5f * panel.height};
    auto boosterPlate = Sprite::createWithSpriteFrameNameOrEmpty("SubstrateLifes.png");
    boosterPlate->setScale(kBoosterPlateScaleX, kBoosterPlateScaleY);
    boosterPlate->setPosition(barCentre);
    score.addChild(boosterPlate, 0, "substrateBooster");

    auto yellow = Sprite::createWithSpriteFrameNameOrEmpty("BarYellow.png");
    yellow->setOpacity(0);
    yellow->setPosition(barCentre);
    score.addChild(yellow, 0, "barYellow");
    barYellow = yellow.get();

    auto icon = Sprite::createWithSpriteFrameNameOrEmpty("Lightning.png");
    icon->setPosition(kLightningX * panel.width, 0.5f * panel.height);
    score.addChild(icon, 0, "lightning");
    lightning = icon.get();

    auto stencil = Sprite::createWithSpriteFrameNameOrEmpty("BarFull.png");
    stencil->setName("boosterStencil");
    stencil->setAnchorPoint({0, 0.5f});
    stencil->setPosition(0, 0);
    barWidth = stencil->getContentSize().width;
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(kClipAlphaThreshold);
    clip->setPosition(barCentre.x - 0.5f * barWidth, barCentre.y);
    score.addChild(clip, kClipZ, "boosterClip");
    auto full = Sprite::createWithSpriteFrameNameOrEmpty("BarFull.png");
    full->setAnchorPoint({0, 0.5f});
    full->setPosition(-barWidth, 0);
    clip->addChild(full, 0, "barFull");
    barFull = full.get();
}

// The flash that runs over the score panel now and then, from its own sheet.
void Hud::buildFlash(Node& score) {
    const Size panel = score.getContentSize();
    auto flashSprite = Sprite::createWithSpriteFrameNameOrEmpty("Flash0001.png");
    flashSprite->setTag(kFlashTag);
    flashSprite->setOpacity(0);
    flashSprite->setPosition(0.5f * panel.width, 0.5f * panel.height);
    if (auto batch = SpriteBatchNode::create(kFlashImage, kFlashBatchCapacity)) {
        score.addChild(batch, 0, "spriteBatch");
        if (!batch->addSprite(flashSprite, 0)) {
            batch->addChild(flashSprite, 0, kFlashTag);
        }
    } else {
        auto holder = Node::create();
        score.addChild(holder, 0, "spriteBatch");
        holder->addChild(flashSprite, 0, kFlashTag);
    }
    flash = flashSprite.get();
    std::vector<std::string> frames;
    for (int i = 1; i <= kFlashFrames; ++i) {
        frames.push_back(format("Flash00%02d.png", i));
    }
    flashSprite->runAction(repeatForever(sequence(
        delay(kFlashPause), animate(Animation::createWithFrameNames(frames, kFlashFrameTime)))));
}

Node* Hud::findPauseButton() const {
    return ui.mainMenu().mainMenu ? ui.mainMenu().mainMenu->getChildByName("pause") : nullptr;
}

// ===== open and close =====
// The two are exact inverses made of relative moves. A second open without a close between
// (or a second close) moves nothing, so the HUD can never drift off its two resting places.

void Hud::open() {
    if (!shown) {
        shown = true;
        if (clouds) {
            clouds->runAction(slide({0, -clouds->getContentSize().height}, kOpenRate));
        }
        for (Node* panel : {substrateScore, substrateLifes}) {
            if (panel) {
                panel->runAction(
                    slide({0, -kPanelDrop * panel->getContentSize().height}, kOpenRate));
            }
        }
        if (Node* pause = findPauseButton()) {
            pause->runAction(slide({0, -kPauseDrop * pause->getContentSize().height}, kOpenRate));
        }
    }
    if (Node* grass = ui.getHostLayer()->getChildByName("grass")) {
        grass->runAction(scaleTo(kScaleTime, 1, kGrassFlat));
    }
    if (ui.mainMenu().scoreAtlas) {
        ui.mainMenu().scoreAtlas->runAction(scaleTo(kScaleTime, 1, 1));
        ui.mainMenu().scoreAtlas->setString("0");
    }
    resetBooster();

    ui.inGame = true;
    PlatformServices& services = PlatformServices::getInstance();
    services.gaSetScreenName("Game");
    services.flurryLogEvent("Game");
    services.gameAnalyticsLogEvent("Screen:Game");
    SoundManager::getInstance().playMusic(false);
}

void Hud::close() {
    if (shown) {
        shown = false;
        if (clouds) {
            clouds->runAction(slide({0, clouds->getContentSize().height}, kCloseRate));
        }
        for (Node* panel : {substrateScore, substrateLifes}) {
            if (panel) {
                panel->runAction(
                    slide({0, kPanelDrop * panel->getContentSize().height}, kCloseRate));
            }
        }
        if (Node* pause = findPauseButton()) {
            pause->runAction(slide({0, kPauseDrop * pause->getContentSize().height}, kCloseRate));
        }
    }
    if (ui.mainMenu().scoreAtlas) {
        ui.mainMenu().scoreAtlas->runAction(scaleTo(kScaleTime, 0, 0));
    }
    SoundManager::getInstance().playMusic(true);
    ui.inGame = false;
}

// ===== score and booster =====

void Hud::setScore(int score) {
    if (score < 0) {
        if (!scoreRangeLogged) {
            engine::log("hud: a score of %d cannot be shown; showing 0", score);
            scoreRangeLogged = true;
        }
        score = 0;
    }
    if (ui.mainMenu().scoreAtlas) {
        ui.mainMenu().scoreAtlas->setString(format("%d", score));
    }
}

void Hud::showCharge(int charge) {
    if (charge == 0) {
        resetBooster();
    }
    boosterCount = charge;
    if (boosterCount == kBoosterFull && !ready) {
        showReady();
        showCurrentHeroSuperPower();
    } else if (boosterCount < kBoosterFull) {
        placeBar(static_cast<float>(boosterCount) * barWidth / kBoosterFull - barWidth);
    }
}

void Hud::tutorialStep8() {
    showReady();
    boosterCount = kBoosterFull;
    showCurrentHeroSuperPower();
}

void Hud::boosterFadeOut() {
    resetBooster();
    if (barFull) {
        placeBar(0);
        Action* fade = barFull->runAction(moveBy(kFadeOutTime, {-barWidth, 0}));
        fade->setTag(kBarFadeTag);
    }
}

void Hud::resetBooster() {
    boosterCount = 0;
    ready = false;
    if (lightning) {
        // Stopped in the middle of a wiggle the icon would keep its tilt and size.
        lightning->stopAllActions();
        lightning->setColor(Color3B::white());
        lightning->setRotation(0);
        lightning->setScale(1);
    }
    for (Node* node : {flash, barYellow}) {
        if (node) {
            node->setOpacity(0);
        }
    }
    placeBar(-barWidth);
}

void Hud::showReady() {
    ready = true;
    if (lightning) {
        lightning->stopAllActions();
        lightning->setRotation(0);
        lightning->setScale(1);
        std::vector<Ptr<FiniteTimeAction>> steps;
        for (const WiggleStep& step : kWiggle) {
            steps.push_back(spawn(rotateBy(kWiggleTurnTime, step.degrees),
                                  scaleTo(kWiggleScaleTime, step.scale)));
        }
        lightning->runAction(repeatForever(sequence(steps)));
        lightning->setColor(kReadyYellow);
    }
    for (Node* node : {flash, barYellow}) {
        if (node) {
            node->setOpacity(255);
        }
    }
    placeBar(-barWidth);
}

void Hud::placeBar(float x) {
    if (barFull) {
        // A fade still running would carry on moving the bar away from what it now shows.
        barFull->stopActionByTag(kBarFadeTag);
        barFull->setPositionX(x);
    }
}

void Hud::showCurrentHeroSuperPower() {
    auto& heroes = ui.getHeroes();
    const int slot = ui.currentSkin;
    if (slot >= 0 && slot < static_cast<int>(heroes.size()) && heroes[static_cast<size_t>(slot)]) {
        heroes[static_cast<size_t>(slot)]->showSuperPower();
    }
}

// ===== hearts, coins =====

void Hud::takeLive(int lives) {
    if (lives < 0 || lives > kMaxLives) {
        const int nearest = lives < 0 ? 0 : kMaxLives;
        if (!livesRangeLogged) {
            engine::log("hud: %d lives cannot be shown; showing %d", lives, nearest);
            livesRangeLogged = true;
        }
        lives = nearest;
    }
    // Each row sets what changes at that count; a heart left out keeps its opacity.
    struct Row {
        int heart1, heart2, heart3;
    };
    constexpr int kKeep = -1;
    constexpr Row kRows[kMaxLives + 1] = {
        {0, kKeep, kKeep},
        {255, 0, kKeep},
        {255, 255, 0},
        {255, 255, 255},
    };
    const Row& row = kRows[lives];
    const int values[3] = {row.heart1, row.heart2, row.heart3};
    for (int i = 0; i < 3; ++i) {
        if (hearts[i] && values[i] != kKeep) {
            hearts[i]->setOpacity(static_cast<uint8_t>(values[i]));
        }
    }
}

void Hud::setCoins(int coins) {
    if (coins < 0) {
        if (!coinsRangeLogged) {
            engine::log("hud: a coin balance of %d cannot be shown; showing 0", coins);
            coinsRangeLogged = true;
        }
        coins = 0;
    }
    if (ui.mainMenu().coinsLabel) {
        ui.mainMenu().coinsLabel->setString(format("%d", coins));
    }
}

// ===== mission tape =====

void Hud::setMission(int result, float counter, int count) {
    ui.pendingMission = result;
    Node* tape = ui.getHostLayer()->getChildByName("tape");
    if (!tape) {
        return;
    }
    if (count <= 0 || !std::isfinite(counter) || counter < 0) {
        if (!missionCountLogged) {
            engine::log("hud: mission progress %g of %d cannot be shown; showing none", counter,
                        count);
            missionCountLogged = true;
        }
        counter = 0;
        count = std::max(count, 0);
    }
    if (Node* bar = tape->getChildByName("progressBar")) {
        bar->setScaleX(count > 0 ? counter / static_cast<float>(count) : 0);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.0f/%d", counter, count);
    setLabel(tape, "missionProgress", text);
}

void Hud::changeMission() {
    if (!ui.missions) {
        engine::log("hud: the missions are not built yet; the tape keeps its mission");
        return;
    }
    Missions& missions = *ui.missions;
    missions.checkMission();
    const int n = missions.getMission();
    const int count = missions.getCount();
    ui.mainMenu().tapeMission = n;
    // After the last mission the tape keeps showing it, done.
    const int done = missions.isFinished() ? count : 0;

    if (Node* tape = ui.getHostLayer()->getChildByName("tape")) {
        LanguageManager& texts = LanguageManager::getInstance();
        setLabel(tape, "missionText", texts.getStringForKey("Mission" + std::to_string(n)));
        Node* skip = ui.mainMenu().skipButton ? static_cast<Node*>(ui.mainMenu().skipButton.get())
                                              : tape->getChildByName("skipMission");
        setLabel(skip, "price", format("%d", Missions::skipPrice(n)));
        char text[96];
        std::snprintf(text, sizeof text, " %d/%d", n + 1, kMissionTotal);
        setLabel(tape, "missionCount", texts.getStringForKey("Missions") + text);
        std::snprintf(text, sizeof text, "%d/%d", done, count);
        setLabel(tape, "missionProgress", text);
        if (Node* badge = tape->getChildByName("bage")) {
            badge->setOpacity(255);
        }
        if (Node* bar = tape->getChildByName("progressBar")) {
            bar->setScaleX(count > 0 ? static_cast<float>(done) / static_cast<float>(count) : 0);
        }
    }
    ui.pendingMission = -1;
    ui.mainMenuSettled = true;
}

void Hud::shakeMissions() {
    Node* tape = ui.getHostLayer()->getChildByName("tape");
    if (!tape) {
        return;
    }
    const float w = ui.getVisibleSize().width;
    std::vector<Ptr<FiniteTimeAction>> moves;
    for (float step : kShake) {
        moves.push_back(moveBy(kShakeStepTime, {step * w, 0}));
    }
    tape->runAction(sequence(moves));
}

// ===== flash =====

void Hud::flashAllScreen(float t) {
    // The flash is the after-death menu's node: asked for through the menu, which builds it
    // when it has not been built yet.
    ui.afterDeathMenu();
    Node* screenFlash = ui.getHostLayer()->getChildByName("flash");
    if (!screenFlash) {
        return;
    }
    // A second flash takes over from the first instead of fighting it over the opacity.
    screenFlash->stopActionByTag(kScreenFlashTag);
    Action* run = screenFlash->runAction(sequence(fadeIn(t), fadeOut(t)));
    run->setTag(kScreenFlashTag);
}
