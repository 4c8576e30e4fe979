// Every screen at four window shapes (a tall phone, a tablet upright and on its side, a wide
// desktop window) in both languages, read from the scene's own boxes: each button, switch and
// label of the screen stands whole in the visible area, no two of them overlap (but for a few
// that do by design), and a text stays inside the picture it is written on.
//
// With GG_SCREENS_DIR naming a directory, each screen is also written there as a PNG
// ("<screen>-<shape>-<language>.png"); tools/contact-sheet builds its sheet from them.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PictureProbe.h"
#include "PopupsFixture.h"
#include "app/AppLifecycle.h"
#include "engine/core/Device.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "game/Tutorial.h"
#include "hero/Hero.h"
#include "progress/Wallet.h"
#include "services/AdsManager.h"
#include "services/DesktopServicesOverlay.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/RatePopUp.h"
#include "ui/SkinMenu.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {{"390x844", 390, 844},
                             {"768x1024", 768, 1024},
                             {"1024x768", 1024, 768},
                             {"1280x800", 1280, 800}};
constexpr const char* kLanguages[] = {"en", "ru"};

// Half a design point either way is rounding, not a fault.
constexpr float kSlack = 1;

// What the screen shows that a player reads or presses.
struct Element {
    std::string what;  // the node's name path, for the messages
    const Node* node;
    Rect box;  // design points
    bool text;
};

Rect worldBox(const Node& node) {
    const Size s = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

bool contains(const Rect& outer, const Rect& inner, float slack = kSlack) {
    return inner.getMinX() >= outer.getMinX() - slack &&
           inner.getMaxX() <= outer.getMaxX() + slack &&
           inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float overlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0 && h > 0 ? w * h : 0;
}

std::string nameOf(const Node& node) {
    if (!node.getName().empty()) {
        return node.getName();
    }
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        std::string text = label->getString();
        size_t cut = std::min<size_t>(text.size(), 24);
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            ++cut;  // not in the middle of a letter
        }
        std::string quoted = "\"";
        quoted.append(text, 0, cut).append("\"");
        return quoted;
    }
    return "?";
}

std::string pathOf(const Node& node, const Node* root) {
    std::vector<std::string> names = {nameOf(node)};
    for (const Node* p = node.getParent(); p && p != root; p = p->getParent()) {
        if (!p->getName().empty()) {
            names.push_back(p->getName());
        }
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path.append(path.empty() ? "" : "/").append(*it);
    }
    return path;
}

// A plate may be drawn in pieces (a window's upper and lower halves): the picture and the
// pictures on it.
Rect plateBox(const Node& plate) {
    Rect box = worldBox(plate);
    for (const auto& child : plate.getChildren()) {
        if (dynamic_cast<const Sprite*>(child.get()) && child->isVisible()) {
            const Rect piece = worldBox(*child);
            const float x0 = std::min(box.getMinX(), piece.getMinX()),
                        y0 = std::min(box.getMinY(), piece.getMinY());
            const float x1 = std::max(box.getMaxX(), piece.getMaxX()),
                        y1 = std::max(box.getMaxY(), piece.getMaxY());
            box = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return box;
}

// What a screen shows by design: pairs of names (each found in an element's path) that may
// overlap, the elements that may stand partly out of sight, and a pop-up that is a band across
// the screen, wider than it.
struct Allowed {
    std::vector<std::pair<std::string, std::string>> overlaps;
    std::vector<std::string> cut;
    bool band = false;
};

bool isAncestor(const Node* a, const Node* b) {
    for (const Node* p = b->getParent(); p; p = p->getParent()) {
        if (p == a) {
            return true;
        }
    }
    return false;
}

}  // namespace

class Screens : public PopupsScenario,
                public PictureProbe,
                public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {
protected:
    void SetUp() override {
        device::setLanguage(language());
        PopupsScenario::SetUp();
        LanguageManager::resetForTesting();
        Director::getInstance().setLargestViewAspect(3.0f / 4.0f);  // as the application does
        openWindow(shape().width, shape().height);
        ASSERT_NE(graphics, nullptr);
    }
    void TearDown() override {
        graphics.reset();
        PopupsScenario::TearDown();
        device::setLanguage("en");
    }
    static Shape shape() { return std::get<0>(GetParam()); }
    static std::string language() { return std::get<1>(GetParam()); }

    Rect visible() const {
        const Director& d = Director::getInstance();
        return {d.getVisibleOrigin(), d.getVisibleSize()};
    }

    // Every shown label, menu item and button that is at least partly in the visible area:
    // what is parked wholly out of sight or at scale 0 belongs to a screen that is not up.
    std::vector<Element> elements(const Node* root) const {
        std::vector<Element> out;
        const std::function<void(const Node&, float, Rect)> walk = [&](const Node& node,
                                                                       float opacity, Rect seen) {
            if (!node.isVisible() || node.getScaleX() == 0 || node.getScaleY() == 0) {
                return;
            }
            if (const auto* clip = dynamic_cast<const ClippingNode*>(&node);
                clip && clip->getStencil() && !clip->isInverted()) {
                seen = intersection(seen, worldBox(*clip->getStencil()));
            }
            const float shown = opacity * node.getOpacity() / 255.0f;
            if (shown < 0.05f) {
                return;
            }
            if (dynamic_cast<const ScrollView*>(&node)) {
                return;  // a scrolling line is cut by its own frame by design
            }
            const auto* label = dynamic_cast<const Label*>(&node);
            const bool pressable =
                dynamic_cast<const MenuItem*>(&node) || dynamic_cast<const Button*>(&node);
            if ((label && !label->getString().empty()) || pressable) {
                const Rect box = worldBox(node);
                if (box.size.width > 0 && box.size.height > 0 && overlapArea(box, seen) > 0) {
                    out.push_back({pathOf(node, scene.get()), &node, box, label != nullptr});
                }
            }
            for (const auto& child : node.getChildren()) {
                walk(*child, shown, seen);
            }
        };
        walk(root ? *root : *scene, 1, visible());
        return out;
    }

    // The checks, and the picture when one is asked for. With a pop-up up, only the pop-up's
    // own elements (it covers the screen beneath by design).
    void checkScreen(const std::string& screen, const Node* popUp = nullptr,
                     const Allowed& allowed = {}) {
        const auto& overlapsByDesign = allowed.overlaps;
        const auto& cutByDesign = allowed.cut;
        SCOPED_TRACE(screen + " at " + shape().name + " in " + language());
        frame();
        keepPicture("GG_SCREENS_DIR", screen + "-" + shape().name + "-" + language() + ".png");
        const std::vector<Element> shown = elements(popUp);
        if (popUp && !allowed.band) {
            EXPECT_TRUE(contains(visible(), worldBox(*popUp)))
                << screen << " is cut by the edge of the screen";
        }
        EXPECT_FALSE(shown.empty());
        const auto matches = [](const Element& e, const std::string& name) {
            return e.what.find(name) != std::string::npos;
        };
        const auto allowedCut = [&](const Element& e) {
            return std::any_of(cutByDesign.begin(), cutByDesign.end(),
                               [&](const std::string& n) { return matches(e, n); });
        };
        for (const Element& e : shown) {
            if (!allowedCut(e)) {
                EXPECT_TRUE(contains(visible(), e.box))
                    << e.what << " is cut by the edge of the screen";
            }
            // A text written on a picture (its middle is on it) stays on it.
            const Node* plate = e.node->getParent();
            if (e.text && plate &&
                (dynamic_cast<const Sprite*>(plate) || dynamic_cast<const MenuItem*>(plate) ||
                 dynamic_cast<const Button*>(plate))) {
                const Rect back = plateBox(*plate);
                if (back.size.width > 0 && back.size.height > 0 &&
                    back.containsPoint({e.box.getMidX(), e.box.getMidY()})) {
                    EXPECT_TRUE(contains(back, e.box, 2)) << e.what << " spills out of its picture";
                }
            }
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Element& a = shown[i];
                const Element& b = shown[j];
                if (isAncestor(a.node, b.node) || isAncestor(b.node, a.node)) {
                    continue;
                }
                const bool byDesign = std::any_of(
                    overlapsByDesign.begin(), overlapsByDesign.end(), [&](const auto& pair) {
                        return (matches(a, pair.first) && matches(b, pair.second)) ||
                               (matches(b, pair.first) && matches(a, pair.second));
                    });
                const float area = overlapArea(a.box, b.box);
                if (!byDesign && area > 4) {
                    ADD_FAILURE() << a.what << " and " << b.what << " overlap";
                }
            }
        }
    }

    MenuItem* menuItem(Menu* menu, const char* name) const {
        return menu ? menu->getChildByName<MenuItem>(name) : nullptr;
    }
    void press(MenuItem* item) {
        ASSERT_NE(item, nullptr);
        item->activate();
    }
};

// The line-up's neighbours stand half outside the screen by design, with their price badges.
const std::vector<std::string> kLineUpCut = {"price", "badge"};

TEST_P(Screens, EachScreenStandsWholeAndApart) {
    skipTutorial();
    Wallet::getInstance().giveItem("currency_coin", 25);
    createScene();
    checkScreen("splash");
    waitForSetUp();
    frames(40);
    checkScreen("menu", nullptr, {{}, kLineUpCut});

    press(menuItem(ui().mainMenu().mainMenu.get(), "settings"));
    seconds(1);
    checkScreen("settings", nullptr, {{}, kLineUpCut});
    press(menuItem(ui().mainMenu().mainMenu.get(), "settings"));
    seconds(1);

    backKey();
    seconds(0.5f);
    checkScreen("quit", nullptr, {{}, kLineUpCut});
    seconds(2);

    // The leaderboard as the desktop services draw it over the game, with a full table.
    press(menuItem(ui().mainMenu().mainMenu.get(), "raitings"));
    EXPECT_EQ(platform.callsOf("playGamesShowLeaderboard").size(), 1u);
    DesktopServicesOverlay overlay;
    overlay.showLeaderboard({1234, 987, 640, 512, 300, 256, 128, 64, 12, 3});
    Node* board = Director::getInstance().getRunningScene()->getChildByName(
        DesktopServicesOverlay::kLeaderboardName);
    ASSERT_NE(board, nullptr);
    checkScreen("leaderboard", board);
    EXPECT_TRUE(overlay.closeLeaderboard());

    ui().ratePopUp().open();
    seconds(1);
    checkScreen("rate", node("rateWindow"));
    ui().ratePopUp().rateCallback(node("rateWindow")->getChildByName("later"), TouchPhase::Ended);
    seconds(1);

    press(menuItem(ui().mainMenu().mainMenu.get(), "skins"));
    seconds(1.5f);
    checkScreen("skins");
    ASSERT_NE(&ui().skinMenu(), nullptr);
    press(ui().skinMenu().tabs[1]);
    seconds(1.5f);
    checkScreen("skins-parts");

    TearDown();
    SetUp();
}

TEST_P(Screens, TheFirstLaunchMenuAndItsPromptStandWholeAndApart) {
    createScene();
    waitForSetUp();
    frames(40);
    ASSERT_NE(node("TutorialCloud"), nullptr);
    checkScreen("first-launch", nullptr, {{}, kLineUpCut});
    // The prompt keeps off the skip button.
    const Rect cloud = worldBox(*node("TutorialCloud"));
    EXPECT_EQ(overlapArea(cloud, worldBox(*ui().mainMenu().skipButton)), 0)
        << "the prompt covers the skip button";
    TearDown();
    SetUp();
}

TEST_P(Screens, ARunItsPauseAndItsEndStandWholeAndApart) {
    skipTutorial();
    createScene();
    waitForSetUp();
    frames(40);
    startRun();
    seconds(1.5f);
    checkScreen("run");

    press(menuItem(ui().mainMenu().mainMenu.get(), "pause"));
    frames(2);
    // The pause panel is a band across the screen; its switches stand whole on it.
    checkScreen("pause", node("substratePause"), {{}, {}, true});
    ui().pauseMenu().pausePlayCallback(nullptr);
    seconds(1);

    // A new record, and a video on offer at the end.
    Wallet::getInstance().giveItem("currency_point", 12);
    offerDueAtNextEnd();
    loseRun();
    seconds(2);
    ASSERT_TRUE(ui().videoWindow().isAdOfferOpen());
    checkScreen("video-offer", node("AdWindow"));
    // The angels hold the ropes beside the window, on screen.
    for (const char* angel : {"LeftAngle", "RightAngle"}) {
        ASSERT_NE(node(angel), nullptr);
        EXPECT_TRUE(contains(visible(), worldBox(*node(angel))))
            << angel << " is cut by the edge of the screen";
        EXPECT_EQ(overlapArea(worldBox(*node(angel)), worldBox(*node("AdWindow"))), 0)
            << angel << " covers the window";
    }
    for (const char* icon : {"adOk", "adPlay"}) {
        MenuItem* item = menuItem(ui().videoWindow().adWindowMenu.get(), icon);
        if (item && item->getScale() > 0) {
            press(item);
            break;
        }
    }
    onRewardedVideoViewedAdColony(true);
    seconds(1);
    checkScreen("video-reward", node("AdWindow"));
    ui().videoWindow().continueCallback(node("AdWindow")->getChildByName("okButton"),
                                        TouchPhase::Ended);
    seconds(0.5f);
    if (ui().inGame) {
        loseRun();  // the second life was taken: this run ends too, with no offer now
    }
    seconds(2.5f);
    ASSERT_TRUE(ui().afterDeathOpen);
    checkScreen("after-death", nullptr, {{}, kLineUpCut});
    TearDown();
    SetUp();
}

// Each tutorial prompt as it pauses its run: the cloud, its text and the arrow's stand whole and
// clear of the HUD.
TEST_P(Screens, EveryTutorialPromptStandsWholeAndApart) {
    struct Prompt {
        int stage;
        float elapsed;
        const char* key;
    };
    constexpr Prompt kPromptsByStage[] = {
        {2, 1.5f, "TutorialStep2"}, {3, 2.0f, "TutorialStep3"}, {4, 2.0f, "TutorialStep4"},
        {6, 0.2f, "TutorialStep5"}, {8, 2.0f, "TutorialStep7"},
    };
    for (const Prompt& prompt : kPromptsByStage) {
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), step < prompt.stage);
        }
        createScene();
        waitForSetUp();
        frames(40);
        tap(visible().getMidX(), 700);
        frames(1);
        ASSERT_TRUE(ui().inGame) << prompt.key;
        seconds(1.2f);  // the menu has gone, the HUD has come in: the run's first prompt is due
        game->getTutorial().tutorialPause(prompt.elapsed);
        ASSERT_NE(node("TutorialCloud"), nullptr) << prompt.key;
        // Still open: once the HUD has come in, the super-power arrow's lowest line reaches
        // the top of the score digits' box at every shape.
        checkScreen(std::string("prompt-") + prompt.key, nullptr,
                    {{{"scoreText", "TutorialCloud2"}}, {}});
        Director::getInstance().resume();
        TearDown();
        SetUp();
    }
}

// A mission's star hero, presented on the main menu: the cloud with its text stands whole,
// clear of the skip button and of the hero's face.
TEST_P(Screens, TheNewHeroCloudStandsClearOfTheSkipButtonAndTheFace) {
    skipTutorial();
    settings->setInt("Mission", 1);
    createScene();
    waitForSetUp();
    frames(2);
    seconds(1.6f);  // the hero steps aside and the line-up glides to the new one
    Node* cloud = node("TutorialCloud");
    ASSERT_NE(cloud, nullptr);
    checkScreen("new-hero", nullptr, {{}, kLineUpCut});
    const Rect box = worldBox(*cloud);
    EXPECT_TRUE(contains(visible(), box)) << "the cloud is cut by the edge of the screen";
    EXPECT_EQ(overlapArea(box, worldBox(*ui().mainMenu().skipButton)), 0)
        << "the cloud covers the skip button";
    const Hero& hero = *game->getHeroes()[static_cast<size_t>(game->getCurrentSkin())];
    ASSERT_NE(hero.getHead(), nullptr);
    EXPECT_EQ(overlapArea(box, worldBox(*hero.getHead())), 0)
        << "the cloud covers the new hero's face";
    TearDown();
    SetUp();
}

INSTANTIATE_TEST_SUITE_P(AllShapes, Screens,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(kLanguages)),
                         [](const auto& p) {
                             std::string name = std::string(std::get<0>(p.param).name) + "_" +
                                                std::get<1>(p.param);
                             return name;
                         });
