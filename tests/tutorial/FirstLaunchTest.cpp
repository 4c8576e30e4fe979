// A first launch played by input alone: touches through the dispatcher, timed frames, a fixed
// seed. From the first prompt to the end of the tutorial, then a restart on the same save.
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "TutorialFixture.h"
#include "engine/platform/Input.h"
#include "engine/render/Label.h"
#include "game/Playfield.h"
#include "game/Tutorial.h"
#include "ui/ControlsText.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr float kLeftX = 300, kRightX = 1236, kTapY = 1000;

}  // namespace

class FirstLaunch : public TutorialGame {
protected:
    // The same save, a new process: the scene and every process-wide object start again.
    void restart() {
        relaunch();
        Director::getInstance().setDesignResolution({1536, 2048});
        Director::getInstance().setFrameSize({768, 1024});
        bootInMenu();
    }
    // Steps frames until `done` holds or `limit` seconds have passed; answers whether it held.
    bool stepUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        return done();
    }
    bool promptShows() { return paused() && cloud() != nullptr; }
    // Fires red shots, one each half second at most 40 times, until a prompt shows; answers
    // whether one did.
    bool fireRedUntilPrompt() {
        for (int i = 0; i < 40; ++i) {
            tap(kRightX, kTapY);
            if (stepUntil([&] { return promptShows(); }, 0.5f)) {
                return true;
            }
        }
        return false;
    }
    std::string cloudText() {
        Node* c = cloud();
        if (!c || c->getChildren().empty()) {
            return "<no prompt>";
        }
        auto* label = dynamic_cast<Label*>(c->getChildren().front().get());
        return label ? label->getString() : "<no label>";
    }
    size_t shots() { return game->getPlayfield().getShotCount(); }
    std::vector<std::string> tutorialFlurry() {
        std::vector<std::string> out;
        for (const std::string& call : platform.calls) {
            if (call.rfind("flurryLogEvent(Tutorial", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }
    void superPower() {
        touch(TouchPhase::Began, 0, kLeftX, kTapY);
        touch(TouchPhase::Began, 1, kRightX, kTapY);
        touch(TouchPhase::Ended, 1, kRightX, kTapY);
        touch(TouchPhase::Ended, 0, kLeftX, kTapY);
    }
    // Plays stage 1 to the "TutorialStep7" prompt, checking each step on the way.
    void playToTheSuperPowerPrompt();
};

void FirstLaunch::playToTheSuperPowerPrompt() {
    // The main menu's own first prompt, gone with the first run start.
    EXPECT_EQ(cloudText(), text("TutorialStep1"));
    startRun();
    ASSERT_TRUE(stepDone(1));
    EXPECT_EQ(cloud(), nullptr);

    // Stage 2: a red rock, then the prompt; the left half fires nothing.
    ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 4)) << "no prompt for the red shot";
    EXPECT_EQ(cloudText(), text("TutorialStep2"));
    EXPECT_EQ(game->getPlayfield().getMeteorits().size(), 1u);
    tap(kLeftX, kTapY);
    EXPECT_TRUE(paused());
    EXPECT_EQ(shots(), 0u);
    EXPECT_FALSE(stepDone(2));
    tap(kRightX, kTapY);
    EXPECT_TRUE(stepDone(2));
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());

    // Stage 3: a blue rock and its prompt; the right half fires nothing.
    ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 5)) << "no prompt for the blue shot";
    EXPECT_EQ(cloudText(), text("TutorialStep3"));
    tap(kRightX, kTapY);
    EXPECT_FALSE(stepDone(3));
    EXPECT_TRUE(paused());
    tap(kLeftX, kTapY);
    EXPECT_TRUE(stepDone(3));
    EXPECT_FALSE(paused());

    // Stage 4: a slow blue rock; its prompt comes with a fast red one.
    ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 5)) << "no prompt for the wrong colour";
    EXPECT_EQ(cloudText(), text("TutorialStep4"));
    EXPECT_TRUE(stepDone(4));
    int red = 0;
    for (const auto& rock : game->getPlayfield().getMeteorits()) {
        red += rock->getTag() == 1 ? 1 : 0;
    }
    EXPECT_GE(red, 1) << "the fast red rock comes with the prompt";
    tap(kRightX, kTapY);
    EXPECT_FALSE(stepDone(5));
    tap(kLeftX, kTapY);
    EXPECT_TRUE(stepDone(5));
    EXPECT_FALSE(paused());

    // The blue shot grows the red rock, and the wrong-colour prompt follows.
    ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 5))
        << "the blue shot brought no wrong-colour prompt";
    EXPECT_EQ(cloudText(), text("TutorialStep5"));
    tap(kLeftX, kTapY);
    EXPECT_FALSE(stepDone(6));
    tap(kRightX, kTapY);
    EXPECT_TRUE(stepDone(6));
    EXPECT_EQ(cloudText(), text("TutorialStep6"));
    EXPECT_FALSE(paused());
    frames(17);
    EXPECT_TRUE(paused()) << "the changed prompt pauses the game again";

    // Stage 7: a red shot charges the super power; its prompt comes 2 s later.
    tap(kRightX, kTapY);
    EXPECT_TRUE(stepDone(7));
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());
    EXPECT_GE(game->getPowers().getCharge(), 10);
    ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 2.5f)) << "no super-power prompt";
    EXPECT_EQ(cloudText(), text("TutorialStep7"));
    EXPECT_NE(arrow(), nullptr);
}

TEST_F(FirstLaunch, TheWholeTutorialByTouchesAlone) {
    bootInMenu();
    playToTheSuperPowerPrompt();
    if (HasFatalFailure()) {
        return;
    }
    // Stage 8: single shots fire nothing; the super power ends the tutorial.
    tap(kRightX, kTapY);
    EXPECT_EQ(shots(), 0u);
    EXPECT_TRUE(paused());
    superPower();
    EXPECT_TRUE(stepDone(8));
    EXPECT_EQ(arrow(), nullptr);
    EXPECT_EQ(cloudText(), text("TutorialStep8"));
    EXPECT_FALSE(paused());
    seconds(1.1f);
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_EQ(storedStage(), 9);

    const std::vector<std::string> expected = {
        "flurryLogEvent(TutorialStep1)", "flurryLogEvent(TutorialStep2)",
        "flurryLogEvent(TutorialStep3)", "flurryLogEvent(TutorialStep4)",
        "flurryLogEvent(TutorialStep5)", "flurryLogEvent(TutorialStep6)"};
    EXPECT_EQ(tutorialFlurry(), expected);

    // A finished tutorial is never taught again.
    restart();
    startRun();
    seconds(6);
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());
}

TEST_F(FirstLaunch, QuitUnderTheSuperPowerPromptAndPlayOn) {
    bootInMenu();
    playToTheSuperPowerPrompt();
    if (HasFatalFailure()) {
        return;
    }
    restart();
    EXPECT_EQ(storedStage(), 8);
    startRun();
    EXPECT_GE(game->getPowers().getCharge(), 10) << "the bar is full again";
    ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 2.5f));
    EXPECT_EQ(cloudText(), text("TutorialStep7"));
    superPower();
    EXPECT_TRUE(stepDone(8));
    EXPECT_FALSE(paused());
}

// A restart on a save at each stage: the stage's prompt comes again, and its action goes on.
TEST_F(FirstLaunch, ARestartAtEachStageTeachesItAgain) {
    struct Case {
        int stage;
        const char* key;  // the prompt the run brings
        float x;          // where its action is
        int stepAfter;    // the step that action stores
    };
    const Case cases[] = {
        {2, "TutorialStep2", kRightX, 2}, {3, "TutorialStep3", kLeftX, 3},
        {4, "TutorialStep4", kLeftX, 5},  {5, "TutorialStep4", kLeftX, 5},
        {8, "TutorialStep7", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), step < c.stage);
        }
        bootInMenu();
        startRun();
        ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 6));
        EXPECT_EQ(cloudText(), text(c.key));
        if (c.x > 0) {
            tap(c.x, kTapY);
        } else {
            superPower();
        }
        EXPECT_TRUE(stepDone(c.stepAfter));
        EXPECT_FALSE(paused());
        TearDown();
        SetUp();
    }
}

TEST_F(FirstLaunch, ARestartAtStageSixOrSevenPlaysOnByRedShots) {
    for (const int stage : {6, 7}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), step < stage);
        }
        bootInMenu();
        startRun();
        // A player who fires red now and then brings the next prompt.
        ASSERT_TRUE(fireRedUntilPrompt());
        EXPECT_EQ(cloudText(), text(stage == 6 ? "TutorialStep5" : "TutorialStep7"));
        Director::getInstance().resume();
        TearDown();
        SetUp();
    }
}

// The blue shot fired under the "TutorialStep4" prompt must meet the fast red rock before the
// slow blue one, whichever hero plays and wherever the rocks fall.
TEST_F(FirstLaunch, TheBlueShotUnderTheWrongColourPromptMeetsTheRedRock) {
    const char* heroes[] = {"Grapplor_id", "Basic_id",    "Robo_id",      "Hodor_id",
                            "Colossal_id", "KingKong_id", "Glamrocker_id"};
    const int slots[] = {9, 10, 8, 36, 37, 16, 40};
    for (size_t h = 0; h < std::size(heroes); ++h) {
        for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(std::string(heroes[h]) + " seed " + std::to_string(seed));
            for (int step = 1; step <= 8; ++step) {
                settings->setBool("TutorialStep" + std::to_string(step), step < 4);
            }
            Wallet::getInstance().giveItem(heroes[h], 1);
            settings->setInt("ScrollerPosition", slots[h]);
            services::random().seed(seed);
            bootInMenu();
            startRun();
            ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 4));
            ASSERT_EQ(cloudText(), text("TutorialStep4"));
            tap(kLeftX, kTapY);
            ASSERT_TRUE(stepDone(5));
            EXPECT_TRUE(stepUntil([&] { return promptShows(); }, 5))
                << "the blue shot brought no wrong-colour prompt";
            EXPECT_EQ(cloudText(), text("TutorialStep5"));
            Director::getInstance().resume();
            TearDown();
            SetUp();
        }
    }
}

// A run lost inside the tutorial: the next run picks the stage up and goes on from there.
TEST_F(FirstLaunch, ARunLostInsideTheTutorialGoesOnInTheNext) {
    for (int step = 1; step <= 8; ++step) {
        settings->setBool("TutorialStep" + std::to_string(step), step < 6);
    }
    bootInMenu();
    startRun();
    // The player does not shoot: the rocks land one after the other.
    ASSERT_TRUE(stepUntil([&] { return !game->getUIManager()->inGame; }, 90))
        << "the run never ended";
    ASSERT_TRUE(stepUntil([&] { return game->getUIManager()->afterDeathOpen; }, 3));
    EXPECT_FALSE(paused()) << "no prompt freezes the end of the run";
    seconds(1);
    tap(768, 1500);
    ASSERT_TRUE(stepUntil(
        [&] { return game->getUIManager()->mainMenuShown && game->isInputEnabled(); }, 5));
    seconds(1);
    EXPECT_EQ(cloud(), nullptr);
    startRun();
    // Red shots until one meets a blue rock: the wrong-colour prompt.
    ASSERT_TRUE(fireRedUntilPrompt());
    EXPECT_EQ(cloudText(), text("TutorialStep5"));
    tap(kRightX, kTapY);
    EXPECT_TRUE(stepDone(6));
}

// The super power at a desktop: the mouse held on one half and the key of the other half are
// two fingers, through the window's own input path; the prompt names the keys.
TEST_F(FirstLaunch, TheSuperPowerByTheMouseAndAKeyAsByTwoFingers) {
    struct Press {
        enum Kind { MouseDown, MouseUp, KeyDown, KeyUp } kind;
        float x = 0;  // design x of the mouse
        SDL_Keycode key = 0;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"mouse on the left, D let go",
         {{Press::MouseDown, kLeftX},
          {Press::KeyDown, 0, SDLK_d},
          {Press::KeyUp, 0, SDLK_d},
          {Press::MouseUp, kLeftX}}},
        {"mouse on the right, A let go",
         {{Press::MouseDown, kRightX},
          {Press::KeyDown, 0, SDLK_a},
          {Press::KeyUp, 0, SDLK_a},
          {Press::MouseUp, kRightX}}},
        {"mouse on the left, Right arrow held, the mouse let go",
         {{Press::MouseDown, kLeftX},
          {Press::KeyDown, 0, SDLK_RIGHT},
          {Press::MouseUp, kLeftX},
          {Press::KeyUp, 0, SDLK_RIGHT}}},
        {"A and D, A let go",
         {{Press::KeyDown, 0, SDLK_d},
          {Press::KeyDown, 0, SDLK_a},
          {Press::KeyUp, 0, SDLK_a},
          {Press::KeyUp, 0, SDLK_d}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), step < 8);
        }
        device::setControls(device::Controls::MouseAndKeys);
        bootInMenu();
        startRun();
        ASSERT_TRUE(stepUntil([&] { return promptShows(); }, 6));
        EXPECT_EQ(cloudText(), text("TutorialStep7Keys"));
        EXPECT_NE(text("TutorialStep7Keys"), text("TutorialStep7"));

        InputRouter input;
        for (const Press& p : c.presses) {
            SDL_Event e{};
            if (p.kind == Press::MouseDown || p.kind == Press::MouseUp) {
                const Vec2 pixel = Director::getInstance().designToFrame({p.x, kTapY});
                e.type = p.kind == Press::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(pixel.x);
                e.button.y = static_cast<int>(pixel.y);
            } else {
                e.type = p.kind == Press::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.keysym.sym = p.key;
            }
            input.handleEvent(e);
        }
        EXPECT_TRUE(stepDone(8)) << "the super power was not released";
        EXPECT_EQ(shots(), 0u) << "the second hand let go fired a shot";
        EXPECT_FALSE(paused());
        EXPECT_EQ(input.getTouchesDown(), 0u);
        TearDown();
        SetUp();
    }
    device::setControls(device::Controls::Touch);
}

// The prompts name the controls in use, in both languages: fingers on a touch screen, the mouse
// and the keys at a desktop.
TEST_F(FirstLaunch, EveryPromptThatNamesTheControlsHasAKeysTextInBothLanguages) {
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        device::setLanguage(lang);
        LanguageManager::resetForTesting();
        for (const std::string key :
             {"TutorialStep1", "TutorialStep2", "TutorialStep3", "TutorialStep7"}) {
            device::setControls(device::Controls::Touch);
            const std::string touch = textForControls(key);
            device::setControls(device::Controls::MouseAndKeys);
            const std::string keys = textForControls(key);
            EXPECT_EQ(touch, LanguageManager::getInstance().getStringForKey(key));
            EXPECT_EQ(keys, LanguageManager::getInstance().getStringForKey(key + "Keys"));
            EXPECT_NE(keys, touch) << key;
        }
        device::setControls(device::Controls::Touch);
    }
    device::setLanguage("en");
    LanguageManager::resetForTesting();
}
