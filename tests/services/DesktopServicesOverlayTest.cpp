/*
 * Runs the desktop ad and leaderboard screens on an empty scene and judges them by the named nodes
 * they add to it and take away. Requests enter through AdsManager, whose result is read back
 * afterwards, or straight on the desktop services, which show their screens through the overlay
 * set as their view. Time passes only as a test steps the director frame by frame, and input
 * arrives only as touches given to its event dispatcher. The scene must therefore be running, and
 * the services registered, before a test asks for a screen.
 */
#include "services/DesktopServicesOverlay.h"

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Files.h"
#include "engine/render/Label.h"
#include "services/AdsManager.h"
#include "services/LanguageManager.h"
#include "tests/progress/SaveFixture.h"

class OverlayTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        engine::files::setResourceRoot(GG_SOURCE_RESOURCES);
        engine::device::setLanguage("en");
        // The language is set before this reset so that the next use of the manager loads English;
        // the tests compare texts such as "Best scores" literally.
        LanguageManager::resetForTesting();
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        scene = engine::Scene::create();
        director.runWithScene(scene);
        AdsManager::resetForTesting();
        desktop = std::make_unique<DesktopPlatformServices>(*db);
        desktop->setView(&overlay);
        PlatformServices::setInstance(desktop.get());
    }
    void TearDown() override {
        // The services hold a pointer to the overlay, so they go first, while the overlay and the
        // scene still exist.
        desktop.reset();
        engine::Director::getInstance().reset();
        engine::device::setLanguage("");
        SaveFixture::TearDown();
    }

    // Runs whole frames of 1/60 s until the summed time reaches the given seconds, so it can
    // overshoot by a frame. Callers add a margin for rounding, such as 2.05 rather than 2.
    void runFor(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            engine::Director::getInstance().mainLoop(1.0f / 60);
        }
    }
    void tap(engine::Vec2 at) {
        auto& events = engine::Director::getInstance().getEventDispatcher();
        events.dispatchTouches(engine::TouchPhase::Began, {engine::Touch(0, at)});
        events.dispatchTouches(engine::TouchPhase::Ended, {engine::Touch(0, at)});
    }
    // Looks among the scene's children and gives null when there is none of that name, which is
    // how the tests see that a screen has closed.
    engine::Node* find(const char* name) { return scene->getChildByName(name); }

    engine::Ptr<engine::Scene> scene;
    DesktopServicesOverlay overlay;
    std::unique_ptr<DesktopPlatformServices> desktop;
};

TEST_F(OverlayTest, TheVideoCountdownCountsDownAndItsCloseMarkClosesIt) {
    AdsManager::getInstance().setType(4);
    AdsManager::getInstance().showRewardedAds();
    engine::Node* video = find(DesktopServicesOverlay::kVideoName);
    ASSERT_NE(video, nullptr);
    auto* countdown = video->getChildByName<engine::Label>(DesktopServicesOverlay::kCountdownName);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getString(), "5");
    // Two whole seconds pass with a small margin, so the text goes from 5 to 3.
    runFor(2.05f);
    EXPECT_EQ(countdown->getString(), "3");

    const engine::Size size = engine::Director::getInstance().getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    tap(origin + engine::Vec2(size.width / 2, size.height / 2));  // not the close mark
    EXPECT_TRUE(desktop->isVideoPlaying());
    // The close mark is reached 100 units in from the top right corner of the visible area,
    // whatever its origin.
    tap(origin + engine::Vec2(size.width - 100, size.height - 100));
    EXPECT_FALSE(desktop->isVideoPlaying());
    EXPECT_EQ(find(DesktopServicesOverlay::kVideoName), nullptr);
    runFor(0.05f);
    EXPECT_EQ(AdsManager::getInstance().getResult(), AdsManager::kNotWatched);
}

TEST_F(OverlayTest, AVideoWatchedToTheEndGoesAwayByItself) {
    AdsManager::getInstance().setType(0);
    AdsManager::getInstance().showRewardedAds();
    runFor(5.1f);
    EXPECT_EQ(find(DesktopServicesOverlay::kVideoName), nullptr);
    EXPECT_EQ(AdsManager::getInstance().getResult(), AdsManager::kSecondChance);
}

TEST_F(OverlayTest, TheLeaderboardListsTheBestScoresUntilATap) {
    desktop->playGamesSignIn();
    // The lower score goes in first, so finding 57 above 31 shows that the list is sorted and not
    // in order of submission.
    desktop->playGamesSubmitScore(kLeaderboardId, 31);
    desktop->playGamesSubmitScore(kLeaderboardId, 57);
    desktop->playGamesShowLeaderboard(kLeaderboardId);
    engine::Node* board = find(DesktopServicesOverlay::kLeaderboardName);
    ASSERT_NE(board, nullptr);
    std::vector<std::string> texts;
    for (const auto& child : board->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            texts.push_back(label->getString());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Best scores", "1.   57", "2.   31"}));
    tap({700, 1000});
    EXPECT_EQ(find(DesktopServicesOverlay::kLeaderboardName), nullptr);
}

TEST_F(OverlayTest, AnInterstitialIsShownBriefly) {
    desktop->chartboostShowFullscreenAd();
    ASSERT_NE(find(DesktopServicesOverlay::kInterstitialName), nullptr);
    runFor(1.0f);
    EXPECT_NE(find(DesktopServicesOverlay::kInterstitialName), nullptr);
    // With the second before it this makes 1.6 s, so the display time must lie between 1.0 s and
    // 1.6 s.
    runFor(0.6f);
    EXPECT_EQ(find(DesktopServicesOverlay::kInterstitialName), nullptr);
}

// The texts of each interstitial: its labels' strings and the pictures they were drawn into.
std::vector<std::pair<std::string, const engine::Texture*>> interstitialTexts(
    engine::Node* screen) {
    std::vector<std::pair<std::string, const engine::Texture*>> out;
    // A null screen gives an empty list, so the caller's size check fails in place of a null
    // dereference.
    for (const auto& child : screen ? screen->getChildren() : std::vector<engine::NodePtr>{}) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            // The pointer serves only as an identity: two entries are equal when both the string
            // and the texture object are the same. It is never followed, so it may be kept after
            // its screen has gone.
            out.emplace_back(label->getString(), label->getTexture().get());
        }
    }
    return out;
}

TEST_F(OverlayTest, AnInterstitialShowsTheTextsDrawnAheadAndEveryLaterOneShowsThemAgain) {
    desktop->prepareOverlays();
    desktop->admobShowFullscreenAd();
    const auto first = interstitialTexts(find(DesktopServicesOverlay::kInterstitialName));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].first, "Advertisement");
    EXPECT_EQ(first[1].first, "AdMob");
    runFor(1.6f);
    ASSERT_EQ(find(DesktopServicesOverlay::kInterstitialName), nullptr);

    desktop->chartboostShowFullscreenAd();
    const auto second = interstitialTexts(find(DesktopServicesOverlay::kInterstitialName));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], first[0]);  // the same title, not drawn again
    EXPECT_EQ(second[1].first, "Chartboost");
    // One interstitial over another: the texts move to the new one.
    desktop->admobShowFullscreenAd();
    // The Chartboost screen is still up here, and the comparison covers textures too, so the AdMob
    // name must also come from the picture used the first time.
    EXPECT_EQ(interstitialTexts(find(DesktopServicesOverlay::kInterstitialName)), first);
    runFor(1.6f);
    EXPECT_EQ(find(DesktopServicesOverlay::kInterstitialName), nullptr);
}
