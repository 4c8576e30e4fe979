#pragma once
// A run of the real game, started by a tap on the middle hero, with the tutorial done. Rocks
// and bubbles are put on the field exactly as the spawn builds them (name, tag, trail, flash,
// bubble), but standing still where a test wants them; shots are fired by taps.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "city/City.h"
#include "engine/render/ParticleSystem.h"
#include "game/Playfield.h"
#include "game/Powers.h"
#include "game/RunEnd.h"
#include "progress/Storage.h"
#include "services/AdsManager.h"
#include "tests/game/GameHarness.h"
#include "ui/UIManager.h"

class RunScenario : public GameScenario {
protected:
    // The visible area is the whole design area at 768 x 1024.
    static constexpr float kLeftX = 300, kRightX = 1236, kTapY = 300;

    void startRun() {
        skipTutorial();
        boot();
        frames(40);  // the menu's entrance settles and input opens
        ASSERT_TRUE(ui().mainMenuShown);
        waitUntilMenuTakesTaps();
        tap(768, 700);
        frames(1);
        ASSERT_TRUE(ui().inGame) << "the tap on the middle hero started no run";
        seconds(0.3f);
    }

    // Frames at 1/60 s. Unless `keepSpawnedRocks` is set, a rock the spawn drops is taken off
    // again in its own frame, before any collision sees it: a test meets only its own rocks.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            GameScenario::frames(1);
            if (!keepSpawnedRocks) {
                takeOffSpawnedRocks();
            }
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    UIManager& ui() { return *game->getUIManager(); }
    // The main menu takes taps once nothing is in flight (a star hero won by the missions
    // passed so far is presented first).
    void waitUntilMenuTakesTaps() {
        ASSERT_TRUE(waitForGate(UIManager::Screen::MainMenu)) << "the main menu never took taps";
    }
    Playfield& field() { return game->getPlayfield(); }
    int points() { return Wallet::getInstance().getItemBalance("currency_point"); }
    int coins() { return Wallet::getInstance().getItemBalance("currency_coin"); }

    // Takes every rock off the field.
    void clearRocks() {
        for (const engine::Ptr<engine::Sprite>& rock : std::vector(field().getMeteorits())) {
            field().removeMeteorit(rock);
        }
        placed.clear();
    }
    void takeOffSpawnedRocks() {
        for (const engine::Ptr<engine::Sprite>& rock : std::vector(field().getMeteorits())) {
            if (!placed.count(rock)) {
                field().removeMeteorit(rock);
            }
        }
    }

    // A rock as the spawn makes it ("lbr", "mrr", ...), standing at (x, y).
    engine::Ptr<engine::Sprite> placeRock(const std::string& name, float x, float y) {
        static const std::map<std::string, std::pair<const char*, float>> looks = {
            {"lbr", {"LittleBlueRock.png", 20}}, {"mbr", {"MediumBlueRock.png", 40}},
            {"bbr", {"BigBlueRock.png", 60}},    {"lrr", {"LittleRedRock.png", 20}},
            {"mrr", {"MediumRedRock.png", 40}},  {"brr", {"BigRedRock.png", 60}},
        };
        const auto& [frame, spread] = looks.at(name);
        auto rock = engine::Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(rock, nullptr) << frame;
        rock->setPosition(x, y);
        game->addChild(rock, 1, name);
        rock->setTag(name[1] == 'b' ? 2 : 1);
        const engine::Size size = rock->getContentSize();
        auto trail = engine::ParticleSystem::createFlower();
        trail->setPosVar({spread, 10});
        trail->setEmissionRate(spread * 5);
        trail->setPosition(size.width / 2, size.height / 2);
        rock->addChild(trail, -1, "paritcles");
        auto flash = engine::Sprite::createWithSpriteFrameName("FlashMeteor.png");
        flash->setPosition(size.width / 2, size.height / 2);
        flash->setScale(0);
        rock->addChild(flash, 0, "flash");
        field().getMeteorits().push_back(rock);
        placed.insert(rock);
        return rock;
    }

    // A coin or heart bubble of colour 1 (red) or 2 (blue), standing at (x, y).
    engine::Ptr<engine::Sprite> placeBubble(bool heart, int colour, float x, float y) {
        auto bubble = engine::Sprite::createWithSpriteFrameName(heart ? "Heart.png" : "Coin.png");
        bubble->setPosition(x, y);
        game->addChild(bubble, 1, heart ? "heart" : "coin");
        bubble->setTag(colour);
        auto skin = engine::Sprite::createWithSpriteFrameName(colour == 1 ? "BubbleRed.png"
                                                                          : "BubbleBlue.png");
        const engine::Size size = bubble->getContentSize();
        skin->setPosition(size.width / 2, size.height / 2);
        skin->setScale(1.25f);
        bubble->addChild(skin, 0, "bubble");
        (heart ? field().getHearts() : field().getCoins()).push_back(bubble);
        return bubble;
    }

    // A red shot from the right hand, a blue one from the left.
    void fire(int colour) { tap(colour == 1 ? kRightX : kLeftX, kTapY); }

    // Steps frames until `done` holds, at most `limit` seconds; answers whether it came.
    bool stepUntil(const std::function<bool()>& done, float limit = 5) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) {
            frames(1);
        }
        return done();
    }

    bool onField(const engine::Ptr<engine::Sprite>& node) { return node->getParent() != nullptr; }

    // A rock under the ground strip: the next frame takes it and a life.
    void landRock(const std::string& name = "lbr") {
        const engine::Node* grass = game->getChildByName("grass");
        const float ground = grass ? grass->getPositionY() : 0;
        placeRock(name, 768, ground - 50);
    }

    bool keepSpawnedRocks = false;
    // Held, so that no spawned rock can take the place (and address) of a placed one.
    std::set<engine::Ptr<engine::Sprite>> placed;

    int played(const std::string& sound) {
        const std::vector<std::string> all = audio.played();
        return static_cast<int>(std::count(all.begin(), all.end(), "Sounds/" + sound));
    }
    int called(const std::string& call) {
        return static_cast<int>(std::count(platform.calls.begin(), platform.calls.end(), call));
    }
};
