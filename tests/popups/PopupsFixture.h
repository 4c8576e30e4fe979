#pragma once
// Runs of the real game that end in the pop-ups: a booted game with the tutorial done, runs
// started with a tap on the middle hero, lost by taking the lives, and taps on named nodes
// wherever they stand on screen.

#include <algorithm>
#include <string>

#include "GameHarness.h"
#include "engine/core/Action.h"
#include "game/Playfield.h"
#include "game/RunEnd.h"
#include "ui/AfterDeathMenu.h"
#include "ui/UIManager.h"

class PopupsScenario : public GameScenario {
protected:
    UIManager& ui() const { return *game->getUIManager(); }
    engine::Node* host() const { return game; }
    engine::Node* node(const std::string& name) const { return game->getChildByName(name); }

    void bootInMenu() {
        skipTutorial();
        boot();
        frames(40);  // the menu's entrance settles and input is open
    }

    // A tap on the middle hero of the line-up, once the main menu takes taps again (a mission
    // completed in the last run rewrites its tape first).
    void startRun() {
        enterMenuIfNotShown();
        for (int i = 0; i < 600 && !menuTakesTaps(); ++i) {
            frames(1);
        }
        tap(768, 700);
        frames(1);
        ASSERT_TRUE(ui().inGame) << "the tap on the middle hero started no run";
        if (menuStandIn) {
            ui().mainMenuShown = false;
            ui().menuInputEnabled = false;
        }
    }

    // The last three lives go at once; the run's end follows a second later.
    void loseRun() {
        for (int i = 0; i < 3; ++i) {
            game->getRunEnd().takeLive();
        }
        ASSERT_FALSE(ui().inGame);
        seconds(1.1f);
    }

    // Coins caught during the run, the way a shot of the bubble's colour catches them.
    void collectCoins(int n) {
        for (int i = 0; i < n; ++i) {
            auto coin = engine::Sprite::createWithSpriteFrameNameOrEmpty("Coin.png");
            coin->setPosition(700, 1200);
            game->addChild(coin, 1, "coin");
            game->getPlayfield().collectCoin(coin);
        }
    }

    // The video pacing stands at its offer: the next run's end offers a video.
    void offerDueAtNextEnd() {
        AdsManager& ads = AdsManager::getInstance();
        while (!ads.isShowVideoAds()) {
            ads.incrementCounters();
        }
    }

    // The middle of a node as it stands on screen.
    static engine::Vec2 centreOf(const engine::Node& n) {
        const engine::Size s = n.getContentSize();
        return n.convertToWorldSpace({0.5f * s.width, 0.5f * s.height});
    }
    void tapNode(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        const engine::Vec2 at = centreOf(*n);
        tap(at.x, at.y);
    }
    static bool onScreen(const engine::Node& n) {
        const engine::Vec2 c = centreOf(n);
        return c.x > 0 && c.x < 1536 && c.y > 0 && c.y < 2048;
    }

    bool menuTakesTaps() const { return ui().acceptsTap(UIManager::Screen::MainMenu); }

    // Until the main menu stands on screen by itself, its two flags are set as it would set
    // them, so that a tap on the middle hero starts a run.
    void enterMenuIfNotShown() {
        // A lost run's result is left the way a player leaves it.
        if (ui().afterDeathOpen && waitForGate(UIManager::Screen::AfterDeath)) {
            ui().afterDeathMenu().afterDeathNextCallback(nullptr);
        }
        if (!ui().mainMenuShown) {
            menuStandIn = true;
            ui().mainMenuShown = true;
            ui().menuInputEnabled = true;
            game->waitPlay(0);
        }
    }

    size_t timesPlayed(const std::string& path) const {
        const auto played = audio.played();
        return static_cast<size_t>(std::count(played.begin(), played.end(), path));
    }

    bool menuStandIn = false;
};
