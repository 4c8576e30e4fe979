// Every prompt's text can be read: inside its cloud and inside the visible area, in both
// languages, on a tablet and on a narrow phone.
#include <string>

#include "GameHarness.h"
#include "engine/core/Device.h"
#include "engine/render/Label.h"
#include "game/Playfield.h"
#include "game/Tutorial.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// World-space edges with y growing upward, so left <= right and bottom <= top hold for a box made
// by worldBox().
struct Box {
    float left, bottom, right, top;
};

// Takes two opposite corners of the content area into world space and sorts them, so a mirrored
// node still gives left <= right. Two corners are enough while the node is not turned by an odd
// angle. Children that stick out of the content size are not counted.
Box worldBox(const Node& node) {
    const Size size = node.getContentSize();
    const Vec2 a = node.convertToWorldSpace({0, 0});
    const Vec2 b = node.convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Strict comparisons: boxes that only share an edge, such as one ending at x = 100 and one
// starting there, do not overlap.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

struct Shape {
    const char* name;
    Size frame;
};

// `stage` is the first step not done and `elapsed` goes straight to tutorialPause(). The key's
// number may lag behind the stage: stage 6 shows TutorialStep5 and stage 8 shows TutorialStep7.
struct PromptCase {
    int stage;
    float elapsed;
    const char* key;
};

}  // namespace

class PromptLayout : public GameScenario {
protected:
    void TearDown() override {
        GameScenario::TearDown();
        // The device language is not part of the fixture, so it would carry over into the next
        // test if it were not put back.
        device::setLanguage("en");
    }
    // Boots at `stage` in `language` on a window of `frame` and starts a run.
    void bootRun(int stage, const std::string& language, Size frame) {
        device::setLanguage(language);
        // Reset after the device language is set, so that the texts looked up from here on are in
        // the new language.
        LanguageManager::resetForTesting();
        Director::getInstance().setLargestViewAspect(3.0f / 4.0f);  // as the application does
        Director::getInstance().setFrameSize(frame);
        // Both done and undone steps are written before boot(). Stage 4, for example, stores steps
        // 1 to 3 as true and 4 to 8 as false.
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), step < stage);
        }
        boot();
        frames(40);
        // The visible width changes with the frame, so the middle is computed from it instead of
        // using a fixed x.
        tap(game->getVisibleOrigin().x + 0.5f * game->getVisibleSize().width, 700);
        frames(1);
        ASSERT_TRUE(game->getUIManager()->inGame);
    }
    void expectScoreInSight(const Node& prompt, const std::string& what);
    void expectRedRockInSight(const std::string& what);
    // Sideways, the text must lie inside both the screen and its picture, and the picture inside
    // the screen. Vertically, the text is only held to its picture.
    void expectReadable(const Node& label, const Node& picture, const std::string& what) {
        const Box text = worldBox(label);
        const Box back = worldBox(picture);
        const Vec2 o = game->getVisibleOrigin();
        const Size v = game->getVisibleSize();
        EXPECT_GE(text.left, o.x) << what << " starts left of the screen";
        EXPECT_LE(text.right, o.x + v.width) << what << " runs past the right edge";
        // Clear of the picture's rounded outline, not only of its box.
        const float margin = 0.04f * (back.right - back.left);
        EXPECT_GE(text.left, back.left + margin) << what << " runs into its picture's left edge";
        EXPECT_LE(text.right, back.right - margin) << what << " runs into its picture's right edge";
        EXPECT_GE(text.bottom, back.bottom) << what << " sticks out below its picture";
        EXPECT_LE(text.top, back.top) << what << " sticks out above its picture";
        EXPECT_GE(back.left, o.x) << what << ": its picture is cut by the left edge";
        EXPECT_LE(back.right, o.x + v.width) << what << ": its picture is cut by the right edge";
    }
};

// The score stays readable under a prompt: neither the cloud nor its text covers it.
void PromptLayout::expectScoreInSight(const Node& prompt, const std::string& what) {
    const Node* score = game->getChildByName("scoreText");
    ASSERT_NE(score, nullptr);
    EXPECT_FALSE(overlap(worldBox(prompt), worldBox(*score))) << what << " covers the score";
}

// The prompt that asks for a shot at the red rock shows it: the rock is on screen.
void PromptLayout::expectRedRockInSight(const std::string& what) {
    const Vec2 o = game->getVisibleOrigin();
    const Size v = game->getVisibleSize();
    // Counted because the loop's checks would pass without a word if no rock had tag 1.
    int red = 0;
    for (const auto& rock : game->getPlayfield().getMeteorits()) {
        if (rock->getTag() == 1) {
            ++red;
            const Box box = worldBox(*rock);
            EXPECT_LE(box.top, o.y + v.height) << what << ": the red rock waits above the screen";
            EXPECT_GE(box.bottom, o.y) << what;
        }
    }
    EXPECT_GE(red, 1) << what << ": no red rock";
}

// Two languages, five window shapes and five prompts make 50 separate boots. The trace names the
// combination, since the same checks run for each of them.
TEST_F(PromptLayout, EveryPromptFitsItsCloudAndTheScreen) {
    const Shape shapes[] = {{"768x1024", {768, 1024}},
                            {"600x1066", {600, 1066}},
                            {"390x844", {390, 844}},
                            {"1024x768", {1024, 768}},
                            {"1280x800", {1280, 800}}};
    const PromptCase prompts[] = {
        {2, 1.5f, "TutorialStep2"}, {3, 2.0f, "TutorialStep3"}, {4, 2.0f, "TutorialStep4"},
        {6, 0.2f, "TutorialStep5"}, {8, 2.0f, "TutorialStep7"},
    };
    for (const char* language : {"en", "ru"}) {
        for (const Shape& shape : shapes) {
            for (const PromptCase& prompt : prompts) {
                const std::string what =
                    std::string(prompt.key) + " (" + language + ", " + shape.name + ")";
                SCOPED_TRACE(what);
                bootRun(prompt.stage, language, shape.frame);
                game->getTutorial().tutorialPause(prompt.elapsed);
                Node* cloud = game->getChildByName("TutorialCloud");
                ASSERT_NE(cloud, nullptr);
                // Taken as the first child and not by tag 10, because the labels of TutorialStep3
                // and TutorialStep4 carry no such tag.
                const Node& label = *cloud->getChildren().front();
                expectReadable(label, *cloud, what);
                expectScoreInSight(*cloud, what);
                // Turned into a std::string so that the characters are compared and not two
                // pointers.
                if (std::string(prompt.key) == "TutorialStep4") {
                    expectRedRockInSight(what);
                }
                if (prompt.stage == 8) {
                    Node* arrow = game->getChildByName("TutorialCloud2");
                    ASSERT_NE(arrow, nullptr);
                    expectReadable(*arrow->getChildByTag(10), *arrow, what + " arrow");
                    // Only the arrow's label is held clear of the score here, while the cloud
                    // above is checked with its whole picture.
                    expectScoreInSight(*arrow->getChildByTag(10), what + " arrow");
                    // The later text on the same cloud fits as well.
                    cloud->getChildByTag<Label>(10)->setString(
                        LanguageManager::getInstance().getStringForKey("TutorialStep8"));
                    expectReadable(label, *cloud, what + " closing text");
                }
                // A red shot under this prompt swaps in TutorialStep6. The text is set directly
                // here, so only its size is tested. `label` sees the change because the cloud's
                // first child is also the one tagged 10.
                if (prompt.stage == 6) {
                    cloud->getChildByTag<Label>(10)->setString(
                        LanguageManager::getInstance().getStringForKey("TutorialStep6"));
                    expectReadable(label, *cloud, what + " changed text");
                }
                // The prompt left the director paused, so it is resumed before the game is torn
                // down. The fixture is then renewed by hand, giving every combination a fresh
                // game; the last SetUp() is paired with the TearDown() that the test framework
                // calls itself. `cloud` and `label` must not be used after this.
                Director::getInstance().resume();
                TearDown();
                SetUp();
            }
        }
    }
}

TEST_F(PromptLayout, TheNewHeroCloudFitsTheScreen) {
    const Shape shapes[] = {
        {"768x1024", {768, 1024}}, {"600x1066", {600, 1066}}, {"390x844", {390, 844}}};
    for (const char* language : {"en", "ru"}) {
        for (const Shape& shape : shapes) {
            const std::string what = std::string("NewSkin (") + language + ", " + shape.name + ")";
            SCOPED_TRACE(what);
            device::setLanguage(language);
            LanguageManager::resetForTesting();
            Director::getInstance().setFrameSize(shape.frame);
            // With the tutorial finished, the node found below as "TutorialCloud" is not one of
            // its prompts. No tap is sent either: the cloud has to appear by itself in the time
            // after boot().
            skipTutorial();
            settings->setInt("Mission", 1);
            boot();
            frames(2);
            seconds(1.6f);
            Node* cloud = game->getChildByName("TutorialCloud");
            ASSERT_NE(cloud, nullptr);
            expectReadable(*cloud->getChildByTag(10), *cloud, what);
            TearDown();
            SetUp();
        }
    }
}
