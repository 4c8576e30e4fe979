// The tutorial's stage machine and prompts, and the star-hero presentation.
//
// Sections: stage and gates | the transition table | transition actions | tutorialPause |
//           prompts | keeping the tutorial going | star-hero presentation
#include "game/Tutorial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/ColourTags.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/Powers.h"
#include "game/RunEnd.h"
#include "hero/Hero.h"
#include "progress/Missions.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"
#include "services/LanguageManager.h"
#include "services/PlatformServices.h"
#include "ui/ControlsText.h"
#include "ui/Fit.h"
#include "ui/MainMenu.h"
#include "ui/Texts.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr int kSteps = TutorialStage::kSteps;
constexpr const char* kCloudName = "TutorialCloud";
constexpr const char* kArrowName = "TutorialCloud2";
constexpr const char* kCloudFrame = "Cloud.png";
constexpr const char* kArrowImage = Tutorial::kArrowPicture;
constexpr const char* kFont = "fonts/Comfortaa-Bold.ttf";
constexpr const char* kPauseKey = "tutorialPause";
constexpr const char* kDeleteCloudKey = "deleteCloud";
constexpr const char* kNextGrantKey = "nextHeroGrant";
constexpr int kPromptZ = 5;
constexpr int kNewHeroCloudZ = 11;
// The label whose text later transitions replace.
constexpr int kChangingLabelTag = 10;

// Delays of the prompts, in seconds.
constexpr float kPromptAfterFirstRock = 1.5f;
constexpr float kPromptAfterRock = 2.0f;
constexpr float kPromptAfterWrongColour = 0.2f;
constexpr float kPauseUnderChangedPrompt = 0.25f;
constexpr float kSuperPowerPromptDelay = 2.0f;
constexpr float kSuperPowerPromptMinElapsed = 1.5f;
constexpr float kClosingTextTime = 1.0f;
// A run started at stage 5 shows its prompt where the first run did: 2 s after its first rock,
// which comes 0.25 s into the run.
constexpr float kRearmedStepFourDelay = 2.25f;
// Frames a stage-6 stall lasts before the shots come back (longer than a hit's flash).
constexpr int kStallFrames = 30;
// The game time the tutorial gives the fast red rock it spawns.
constexpr float kFastRockTime = 31;
// Where it waits under its prompt: its top this far up the screen, below the HUD's clouds.
constexpr float kFastRockTop = 0.86f;

// The star-hero presentation.
constexpr float kStepAsideTime = 0.5f;
constexpr float kGlideTime = 1.0f;
constexpr float kShrinkDelay = 1.0f;
constexpr float kShrinkTime = 0.5f;
constexpr float kInputAfterGrant = 1.5f;
constexpr float kInputWithoutGrant = 0.5f;
// The next due hero is presented just before input would re-open.
constexpr float kNextGrantDelay = 1.45f;

// The prompts on the tutorial cloud: text key, centred lines, the label's height as a share of
// the cloud's, and whether a later transition replaces its text (the label is then tagged).
struct PromptStyle {
    std::string_view key;
    bool centred;
    float labelHeight;
    bool changing;
};
constexpr std::array<PromptStyle, 5> kPrompts = {{
    {"TutorialStep2", false, 0.5f, true},
    {"TutorialStep3", true, 0.5f, false},
    {"TutorialStep4", true, 0.5f, false},
    {"TutorialStep5", true, 0.5f, true},
    {"TutorialStep7", true, 0.6f, true},
}};

const PromptStyle& promptStyle(std::string_view key) {
    for (const PromptStyle& style : kPrompts) {
        if (style.key == key) {
            return style;
        }
    }
    return kPrompts.front();
}

LanguageManager& texts() {
    return LanguageManager::getInstance();
}

float promptTextSize() {
    return texts().isEn() ? 60.0f : 50.0f;
}
// One size in both languages: a longer text shrinks to fit the cloud instead.
constexpr float kNewHeroTextSize = 60;
constexpr float kNewHeroTextShare = 0.72f;  // of the cloud, the most its text takes
// Away from its usual place (a tall phone): the least the cloud shrinks to, by which steps, and
// the menu's buttons and pictures it keeps clear of.
constexpr float kNewHeroCloudSmallest = 0.5f;
constexpr float kNewHeroCloudScaleStep = 0.05f;
constexpr const char* kNewHeroCloudKeepsClearOf[] = {"skins", "raitings", "settings",
                                                     "moneyWithCount"};
constexpr const char* kNewHeroCloudKeepsClearOfPictures[] = {"title", "tape", "mainMenuBestscore"};

Ptr<Label> promptLabel(const std::string& key, float size, bool centred) {
    return drawnText(textForControls(key), kFont, size,
                     TextLook()
                         .ink({0, 0, 0, 255})
                         .aligned(centred ? TextHAlignment::Center : TextHAlignment::Left));
}

}  // namespace

Tutorial::Tutorial(Game& owner) : game(owner) {
    steps.load();
}

// ===== stage and gates =====

void TutorialStage::load() {
    for (int step = 1; step <= kSteps; ++step) {
        done[static_cast<size_t>(step - 1)] =
            engine::services::settings().getBool(storage_keys::tutorialStep(step), false);
    }
}

bool TutorialStage::isStepDone(int step) const {
    return step >= 1 && step <= kSteps && done[static_cast<size_t>(step - 1)];
}

void TutorialStage::completeStep(int step) {
    if (step < 1 || step > kSteps) {
        return;
    }
    done[static_cast<size_t>(step - 1)] = true;
    Storage::getInstance().setTutorialStepDone(step);
}

int TutorialStage::stage() const {
    for (int step = 1; step <= kSteps; ++step) {
        if (!isStepDone(step)) {
            return step;
        }
    }
    return kSteps + 1;
}

bool TutorialStage::redShotRefused() const {
    const int k = stage();
    return k == 3 || k == 5;
}

bool TutorialStage::blueShotRefused() const {
    const int k = stage();
    return k <= 2 || k == 6 || k == 7;
}

float TutorialStage::speedOverride() const {
    const int k = stage();
    if (k == 4) {
        return 16.0f;
    }
    if (k == 5) {
        return 5.0f;
    }
    return 0;
}

int Tutorial::rockColourOverride() {
    switch (stage()) {
        case 2:
            scheduleTutorialPause(kPromptAfterFirstRock);
            return kRed;
        case 3:
        case 4:
            scheduleTutorialPause(kPromptAfterRock);
            return kBlue;
        case 5:
            return kRed;
        default:
            return 0;
    }
}

// ===== the transition table =====

// One row: its trigger, the stored step that must still be false for it to apply, an extra
// step that must already be true (0: none), whether it needs its prompt on screen, its actions
// and the number of its analytics events (0: none). For one trigger the first row whose steps
// match is the one; when it needs a prompt that is not there, nothing happens.
struct Tutorial::Transition {
    Trigger trigger;
    int pendingStep;
    int doneStep;
    bool needsPrompt;
    void (Tutorial::*actions)();
    int analytics;
};

std::span<const Tutorial::Transition> Tutorial::transitions() {
    static constexpr std::array<Transition, 8> kTable = {{
        {Trigger::FirstRunStart, 1, 0, false, &Tutorial::startFirstRun, 1},
        {Trigger::RedShot, 2, 0, false, &Tutorial::completeRedShot, 2},
        {Trigger::RedShot, 6, 0, true, &Tutorial::confirmWrongColourRule, 0},
        {Trigger::RedShot, 7, 0, false, &Tutorial::chargeSuperPower, 5},
        {Trigger::BlueShot, 3, 0, false, &Tutorial::completeBlueShot, 3},
        {Trigger::BlueShot, 5, 0, false, &Tutorial::completeBlueOnRed, 4},
        {Trigger::WrongColourHit, 6, 5, false, &Tutorial::armWrongColourPrompt, 0},
        {Trigger::SuperPower, 8, 0, false, &Tutorial::completeSuperPower, 6},
    }};
    return kTable;
}

void Tutorial::fire(Trigger trigger) {
    for (const Transition& row : transitions()) {
        if (row.trigger != trigger || isStepDone(row.pendingStep) ||
            (row.doneStep > 0 && !isStepDone(row.doneStep))) {
            continue;
        }
        if (row.needsPrompt && !prompt()) {
            return;
        }
        (this->*row.actions)();
        sendAnalytics(row.analytics);
        return;
    }
}

void Tutorial::sendAnalytics(int number) {
    if (number <= 0) {
        return;
    }
    const std::string step = "Step" + std::to_string(number);
    PlatformServices& platform = PlatformServices::getInstance();
    platform.flurryLogEvent("Tutorial" + step);
    platform.gaSendEvent("Game", "Tutorial", step, 1);
    platform.gameAnalyticsLogEvent("Game:Tutorial:" + step);
}

void Tutorial::onFirstRunStart() {
    fire(Trigger::FirstRunStart);
}
void Tutorial::onRedShotFired() {
    fire(Trigger::RedShot);
}
void Tutorial::onBlueShotFired() {
    fire(Trigger::BlueShot);
}
void Tutorial::onWrongColourHit() {
    fire(Trigger::WrongColourHit);
}
void Tutorial::onSuperPowerReleased() {
    fire(Trigger::SuperPower);
}

// ===== transition actions =====

void Tutorial::startFirstRun() {
    removeLayerChildren(kCloudName);
    game.setAttackEnabled(false);
    completeStep(1);
}

void Tutorial::completeRedShot() {
    removeLayerChildren(kCloudName);
    completeStep(2);
    resumeEngine();
    game.setAttackEnabled(false);
}

void Tutorial::confirmWrongColourRule() {
    setPromptText("TutorialStep6");
    scheduleTutorialPause(kPauseUnderChangedPrompt);
    completeStep(6);
    resumeEngine();
}

void Tutorial::chargeSuperPower() {
    game.getPowers().fillCharge();
    game.unschedule(kPauseKey);
    scheduleTutorialPause(kSuperPowerPromptDelay);
    removeLayerChildren(kCloudName);
    completeStep(7);
    resumeEngine();
    tutorialNoPause = true;
    game.setAttackEnabled(false);
}

void Tutorial::completeBlueShot() {
    removeLayerChildren(kCloudName);
    completeStep(3);
    resumeEngine();
    game.setAttackEnabled(false);
}

void Tutorial::completeBlueOnRed() {
    removeLayerChildren(kCloudName);
    completeStep(5);
    resumeEngine();
    game.setAttackEnabled(false);
}

void Tutorial::armWrongColourPrompt() {
    scheduleTutorialPause(kPromptAfterWrongColour);
}

void Tutorial::completeSuperPower() {
    removeLayerChildren(kArrowName);
    setPromptText("TutorialStep8");
    game.scheduleOnce([this](float dt) { deleteCloud(dt); }, kClosingTextTime, kDeleteCloudKey);
    completeStep(8);
    resumeEngine();
    game.setAttackEnabled(true);
}

// ===== tutorialPause =====

void Tutorial::scheduleTutorialPause(float delay) {
    game.scheduleOnce([this](float elapsed) { tutorialPause(elapsed); }, delay, kPauseKey);
}

void Tutorial::tutorialPause(float elapsed) {
    // A pause that comes due after the run has ended would freeze the menus: only a shot or the
    // super power resumes, and both need a run.
    if (!game.getUIManager()->inGame) {
        return;
    }
    if (!isStepDone(2)) {
        showPrompt("TutorialStep2");
    } else if (!isStepDone(3)) {
        showPrompt("TutorialStep3");
    } else if (!isStepDone(4)) {
        showPrompt("TutorialStep4");
        completeStep(4);
        spawnFastRedRock();
    } else if (!isStepDone(5) && stepFourRearmed) {
        stepFourRearmed = false;
        showPrompt("TutorialStep4");
        spawnFastRedRock();
    } else if (!isStepDone(6)) {
        showPrompt("TutorialStep5");
    } else if (!isStepDone(8) && elapsed > kSuperPowerPromptMinElapsed) {
        showPrompt("TutorialStep7");
        showArrow();
        pauseEngine();
    }
    if (!tutorialNoPause) {
        pauseEngine();
    }
    game.setAttackEnabled(true);
}

// The prompt that asks for a shot at this rock pauses the game at once: the rock waits inside
// the top of the screen, under the HUD, where the player sees it, not above the edge.
void Tutorial::spawnFastRedRock() {
    game.getPlayfield().createMeteorit(kFastRockTime);
    auto& rocks = game.getPlayfield().getMeteorits();
    if (rocks.empty()) {
        return;
    }
    Sprite& rock = *rocks.back();
    const float top = game.getVisibleOrigin().y + kFastRockTop * game.getVisibleSize().height;
    rock.setPositionY(std::min(rock.getPositionY(), top - 0.5f * rock.getContentSize().height));
}

void Tutorial::deleteCloud(float) {
    game.removeChildByName(kCloudName);
}

// ===== prompts =====

Node* Tutorial::prompt() const {
    return game.getChildByName(kCloudName);
}

void Tutorial::showPrompt(const std::string& key) {
    const PromptStyle& style = promptStyle(key);
    // One prompt at a time: a new one replaces whatever cloud is left.
    removeLayerChildren(kCloudName);
    const float ox = game.getVisibleOrigin().x, oy = game.getVisibleOrigin().y;
    const float w = game.getVisibleSize().width, h = game.getVisibleSize().height;
    auto cloud = Sprite::createWithSpriteFrameNameOrEmpty(kCloudFrame);
    cloud->setPosition(ox + 0.25f * w, oy + 0.25f * h);
    game.addChild(cloud, kPromptZ, kCloudName);

    const Size size = cloud->getContentSize();
    auto label = promptLabel(key, promptTextSize(), style.centred);
    label->setPosition(0.45f * size.width, style.labelHeight * size.height);
    if (style.changing) {
        label->setTag(kChangingLabelTag);
    }
    cloud->addChild(label);
}

void Tutorial::showArrow() {
    removeLayerChildren(kArrowName);
    const float ox = game.getVisibleOrigin().x, oy = game.getVisibleOrigin().y;
    const float w = game.getVisibleSize().width, h = game.getVisibleSize().height;
    auto arrow = Sprite::create(kArrowImage);
    if (!arrow) {
        engine::log("tutorial: %s is missing; the super-power hint shows without its arrow",
                    kArrowImage);
        arrow = Sprite::create();
    }
    arrow->setPosition(ox + 0.65f * w, oy + 0.85f * h);
    game.addChild(arrow, kPromptZ, kArrowName);

    const Node* cloud = prompt();
    const float cloudHeight = cloud ? cloud->getContentSize().height : 0;
    auto label = promptLabel("TutorialStep9", promptTextSize(), true);
    label->setPosition(0.55f * arrow->getContentSize().width, 0.25f * cloudHeight);
    label->setTag(kChangingLabelTag);
    arrow->addChild(label);
}

void Tutorial::setPromptText(const std::string& key) {
    // After a restart the stage can be reached with no prompt on screen: then there is no text
    // to change.
    Node* cloud = prompt();
    if (!cloud) {
        return;
    }
    if (auto* label = cloud->getChildByTag<Label>(kChangingLabelTag)) {
        label->setString(textForControls(key));
    }
}

void Tutorial::removeLayerChildren(const std::string& name) {
    while (game.getChildByName(name)) {
        game.removeChildByName(name);
    }
}

void Tutorial::pauseEngine() {
    Director::getInstance().pause();
}

void Tutorial::resumeEngine() {
    Director::getInstance().resume();
}

// ===== keeping the tutorial going =====

void Tutorial::onRunStart() {
    wasInGame = true;
    pickUpStage();
}

void Tutorial::pickUpStage() {
    const int k = stage();
    if (k <= 1 || k > kSteps) {
        return;
    }
    // A prompt left over from the run before belongs to no stage of this one.
    removeLayerChildren(kCloudName);
    removeLayerChildren(kArrowName);
    stepFourRearmed = false;
    switch (k) {
        case 2:
        case 3:
        case 4:
            // As on the first run: nothing fires before the stage's prompt, which the rocks bring.
            game.setAttackEnabled(false);
            break;
        case 5:
            // The "TutorialStep4" prompt was shown in a run that did not go on: show it again.
            game.setAttackEnabled(false);
            stepFourRearmed = true;
            scheduleTutorialPause(kRearmedStepFourDelay);
            break;
        case 6:
        case 7:
            // The stage waits for a red shot (a wrong-colour hit, or the shot that charges the
            // super power): it must be able to fire.
            game.setAttackEnabled(true);
            break;
        case 8:
            // Step 7 was done in a run that did not go on: the bar is full again and the
            // super-power prompt comes as it came after the red shot.
            game.getPowers().fillCharge();
            tutorialNoPause = true;
            game.setAttackEnabled(false);
            scheduleTutorialPause(kSuperPowerPromptDelay);
            break;
        default:
            break;
    }
}

void Tutorial::onLastLifeLost() {
    // A prompt belongs to its run: one still due would freeze the menus, one on screen would
    // stand over them.
    game.unschedule(kPauseKey);
    removeLayerChildren(kCloudName);
    removeLayerChildren(kArrowName);
}

void Tutorial::keepGoingStep() {
    // A run continued after a second-chance video goes on with no run start: a prompt the last
    // life cancelled (the super-power one, 2 s after the red shot) must come again.
    const bool inGame = game.getUIManager()->inGame;
    if (inGame && !wasInGame && game.getRunEnd().isContinued()) {
        pickUpStage();
    }
    wasInGame = inGame;

    // Stage 6 waits for a wrong-colour hit with shots held back. When the blue shot that
    // completed step 5 is gone without one (it met a blue rock first, or nothing), nothing
    // could ever bring the prompt: the player gets red shots back to make that hit. A hit
    // takes effect in the middle of the rock's flash, so the stall must last a moment first.
    const bool stalled = game.getUIManager()->inGame && !game.isAttackEnabled() && stage() == 6 &&
                         !game.isScheduled(kPauseKey) && game.getPlayfield().getShotCount() == 0;
    stalledFrames = stalled ? stalledFrames + 1 : 0;
    if (stalledFrames > kStallFrames) {
        stalledFrames = 0;
        game.setAttackEnabled(true);
    }
}

// ===== star-hero presentation =====

int Tutorial::grantedSlot() const {
    if (!game.getMissions()) {
        return -1;
    }
    const int mission = game.getMissions()->getMission();
    for (size_t i = 0; i < heroUnlockMissions.size(); ++i) {
        const auto slot = static_cast<size_t>(kStarHeroCount - 1) - i;
        if (heroUnlockMissions[i] <= mission && slot < game.getHeroes().size() &&
            !game.getHeroes()[slot]->getOpen()) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void Tutorial::onSetUpDone() {
    // The set-up ends on the main menu, with no run: the frame update presents the hero.
    if (grantedSlot() >= 0) {
        game.getUIManager()->mainMenuSettled = true;
    }
}

void Tutorial::heroGrantStep() {
    UIManager& ui = *game.getUIManager();
    if (!ui.mainMenuSettled) {
        return;
    }
    ui.mainMenuSettled = false;
    if (grantSlot >= 0) {
        // A presentation is under way and re-opens input itself: a second one started now
        // would grant its hero twice and leave the line-up with no selected hero.
        return;
    }
    ui.menuInputEnabled = false;
    carouselRelayout = false;
    game.setInputEnabled(false);

    grantSlot = grantedSlot();
    if (grantSlot < 0) {
        game.scheduleWaitPlay(kInputWithoutGrant);
        return;
    }
    carouselRelayout = true;
    const float ox = game.getVisibleOrigin().x, oy = game.getVisibleOrigin().y,
                w = game.getVisibleSize().width;
    game.currentHero().runTwoActionHero(scaleTo(kStepAsideTime, 1),
                                        moveTo(kStepAsideTime, {ox + 0.5f * w, oy + kSideHeroY}));
    game.runAction(sequence(delay(kStepAsideTime), callFunc([this] { newSkinStep2(); })));
}

void Tutorial::newSkinStep2() {
    const float w = game.getVisibleSize().width;
    const float shift = static_cast<float>(game.getCurrentSkin() - grantSlot) * 0.5f * w;
    for (const std::shared_ptr<Hero>& hero : game.getHeroes()) {
        hero->runTwoActionHero(moveBy(kGlideTime, {shift, kSideHeroY - hero->getPositionHeroY()}),
                               scaleTo(0.1f, 1));
    }
    game.runAction(sequence(delay(kGlideTime), callFunc([this] { newSkinStep3(); })));
}

void Tutorial::newSkinStep3() {
    carouselRelayout = false;
    const int slot = grantSlot;
    settleLineUp(slot);
    game.setCurrentSkin(slot);
    game.scheduleWaitPlay(kInputAfterGrant);

    auto cloud = Sprite::createWithSpriteFrameNameOrEmpty(kCloudFrame);
    game.addChild(cloud, kNewHeroCloudZ, kCloudName);
    const Size size = cloud->getContentSize();
    auto label = promptLabel("NewSkin", kNewHeroTextSize, false);
    label->setPosition(0.45f * size.width, 0.5f * size.height);
    shrinkToFit(*label, {kNewHeroTextShare * size.width, kNewHeroTextShare * size.height});
    label->setTag(kChangingLabelTag);
    cloud->addChild(label);
    // Gone once it has shrunk: a cloud left behind under the prompts' name would take their
    // later removals and text changes.
    cloud->runAction(sequence(delay(kShrinkDelay), scaleTo(kShrinkTime, 0),
                              callFunc([](Node* node) { node->removeFromParent(); })));

    Wallet::getInstance().giveItem(rosterItemId(slot), 1);
    grantSlot = -1;
    // The owned figure (rebuilt by the grant) shows the face the cloud keeps clear of.
    placeNewHeroCloud(*cloud);

    // Another hero already due (an old save, several missions done at once): presented next,
    // before input re-opens.
    if (grantedSlot() >= 0) {
        game.scheduleOnce(
            [this](float) {
                game.unschedule("waitPlay");
                game.getUIManager()->mainMenuSettled = true;
            },
            kNextGrantDelay, kNextGrantKey);
    }
}

// The cloud stands at its place (a quarter across, half-way up) when that leaves the new hero's
// face, the skip button and the menu's buttons clear; otherwise (a tall phone) at the clear
// place nearest to it, as large as a clear place allows.
void Tutorial::placeNewHeroCloud(Node& cloud) const {
    const float ox = game.getVisibleOrigin().x, oy = game.getVisibleOrigin().y;
    const float w = game.getVisibleSize().width, h = game.getVisibleSize().height;
    const Size size = cloud.getContentSize();
    const auto boxOf = [](const Node* node) {
        if (!node || !node->isVisible() || node->getScale() == 0) {
            return Rect{};
        }
        const Size s = node->getContentSize();
        return node->getNodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
    };
    UIManager& ui = *game.getUIManager();
    std::vector<Rect> keepClear = {boxOf(game.currentHero().getHead()),
                                   boxOf(ui.mainMenu().skipButton.get())};
    if (ui.mainMenu().mainMenu) {
        for (const char* item : kNewHeroCloudKeepsClearOf) {
            keepClear.push_back(boxOf(ui.mainMenu().mainMenu->getChildByName(item)));
        }
    }
    for (const char* picture : kNewHeroCloudKeepsClearOfPictures) {
        keepClear.push_back(boxOf(game.getChildByName(picture)));
    }
    const Rect screen = {ox, oy, w, h};
    const auto fits = [&](const Rect& box) {
        if (box.getMinX() < screen.getMinX() || box.getMaxX() > screen.getMaxX() ||
            box.getMinY() < screen.getMinY() || box.getMaxY() > screen.getMaxY()) {
            return false;
        }
        return std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& other) {
            return other.size.width > 0 && box.getMaxX() > other.getMinX() &&
                   other.getMaxX() > box.getMinX() && box.getMaxY() > other.getMinY() &&
                   other.getMaxY() > box.getMinY();
        });
    };
    const Vec2 usual = {ox + 0.25f * w, oy + 0.5f * h};
    for (float scale = 1; scale >= kNewHeroCloudSmallest; scale -= kNewHeroCloudScaleStep) {
        const float cw = scale * size.width, ch = scale * size.height;
        // The places worth trying: at the usual place, against an edge of the screen, or
        // against a side of something it keeps clear of.
        std::vector<float> xs = {usual.x, ox + 0.5f * cw, ox + w - 0.5f * cw};
        std::vector<float> ys = {usual.y, oy + 0.5f * ch, oy + h - 0.5f * ch};
        for (const Rect& other : keepClear) {
            xs.insert(xs.end(), {other.getMinX() - 0.5f * cw, other.getMaxX() + 0.5f * cw});
            ys.insert(ys.end(), {other.getMinY() - 0.5f * ch, other.getMaxY() + 0.5f * ch});
        }
        bool found = false;
        Vec2 best = usual;
        float bestDistance = 0;
        for (const float x : xs) {
            for (const float y : ys) {
                const float distance =
                    (x - usual.x) * (x - usual.x) + (y - usual.y) * (y - usual.y);
                if (fits({x - 0.5f * cw, y - 0.5f * ch, cw, ch}) &&
                    (!found || distance < bestDistance)) {
                    found = true;
                    best = {x, y};
                    bestDistance = distance;
                }
            }
        }
        if (found) {
            cloud.setPosition(best);
            cloud.setScale(scale);
            return;
        }
    }
    engine::log("tutorial: no clear place for the new-hero cloud; it stands at its usual one");
    cloud.setPosition(usual);
}

void Tutorial::relayoutStep() {
    if (!carouselRelayout) {
        return;
    }
    for (const std::shared_ptr<Hero>& hero : game.getHeroes()) {
        lookAt(*hero, hero->getPositionHeroX());
    }
}

void Tutorial::lookAt(Hero& hero, float x) const {
    const float half = 0.5f * game.getVisibleSize().width;
    const float d = x - game.getVisibleOrigin().x - half;
    hero.setScaleHero(2 - std::abs(d) / half);
    hero.setPositionXY(x,
                       kMiddleHeroY + (kSideHeroY - kMiddleHeroY) * std::abs(std::trunc(d)) / half);
}

void Tutorial::settleLineUp(int slot) {
    // The glides began a frame after the delay that ends here, so they still have a frame to
    // go: they stop, and every hero takes its place with the granted one in the middle.
    const float half = 0.5f * game.getVisibleSize().width;
    const float middle = game.getVisibleOrigin().x + half;
    for (size_t s = 0; s < game.getHeroes().size(); ++s) {
        Hero& hero = *game.getHeroes()[s];
        hero.runTwoActionHero(delay(0), delay(0));
        lookAt(hero, middle + static_cast<float>(static_cast<int>(s) - slot) * half);
    }
}
