#pragma once
// The real game on its main menu, with the tutorial done: taps on named nodes, the line-up's
// positions, the sounds played.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "progress/Roster.h"
#include "tests/run/RunFixture.h"

class MenuScenario : public RunScenario {
protected:
    static constexpr const char* kChoose = "Halvorn__menu_ui_choose1.mp3";
    static constexpr const char* kClick = "Halvorn__Click.mp3";
    static constexpr const char* kMissionComplete = "Halvorn__Mission_accomplished.mp3";

    // Boots on the main menu and waits until it takes taps.
    void bootInMenu() {
        skipTutorial();
        boot();
        seconds(1.0f);
        ASSERT_TRUE(ui().mainMenuShown);
        ASSERT_TRUE(ui().menuInputEnabled);
    }

    // The star heroes the missions passed so far would grant are owned already, so that no
    // presentation runs when the menu settles.
    static void ownStarHeroes() {
        for (int i = 0; i < kStarHeroCount; ++i) {
            Wallet::getInstance().giveItem(rosterItemId(i), 1);
        }
    }

    engine::Node& node(const std::string& name) {
        engine::Node* n = game->getChildByName(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? *n : *game;
    }
    engine::Node& item(engine::Menu* menu, const std::string& name) {
        engine::Node* n = menu ? menu->getChildByName(name) : nullptr;
        EXPECT_NE(n, nullptr) << name;
        return n ? *n : *game;
    }
    static engine::Vec2 centre(const engine::Node& n) {
        const engine::Size s = n.getContentSize();
        return n.convertToWorldSpace({0.5f * s.width, 0.5f * s.height});
    }
    void tapOn(const engine::Node& n) {
        const engine::Vec2 at = centre(n);
        tap(at.x, at.y);
    }
    std::string text(engine::Node* parent, const std::string& name) {
        auto* label = parent ? parent->getChildByName<engine::Label>(name) : nullptr;
        return label ? label->getString() : "<no " + name + ">";
    }

    // A finger drag: down at x0, then moves of `steps` (each relative), all at the height of the
    // line-up; the finger stays down.
    void drag(float x0, const std::vector<float>& steps) {
        float x = x0;
        touch(engine::TouchPhase::Began, 0, x, kLineUpY);
        for (float step : steps) {
            x += step;
            touch(engine::TouchPhase::Moved, 0, x, kLineUpY);
        }
        lastX = x;
    }
    void lift() { touch(engine::TouchPhase::Ended, 0, lastX, kLineUpY); }

    Hero& hero(size_t slot) { return *game->getHeroes()[slot]; }

    static constexpr float kLineUpY = 700;
    float lastX = 0;
};
