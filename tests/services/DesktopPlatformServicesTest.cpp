#include "services/DesktopPlatformServices.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "services/AdsManager.h"
#include "tests/progress/SaveFixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {

// A view that records what it was asked to show.
struct RecordingView final : DesktopServicesView {
    std::vector<std::string> shown;
    // Ends the video as the player's own closing would. It is empty until showVideo has run, and
    // calling an empty std::function throws.
    std::function<void()> close;
    void showLeaderboard(const std::vector<int>& scores) override {
        std::string line = "leaderboard";
        for (const int s : scores) {
            line += ' ';
            line += std::to_string(s);
        }
        shown.push_back(line);
    }
    void showVideo(const std::string& network, int secondsLeft,
                   std::function<void()> closeVideo) override {
        shown.push_back("video " + network + " " + std::to_string(secondsLeft));
        close = std::move(closeVideo);
    }
    void updateVideo(int secondsLeft) override {
        shown.push_back("countdown " + std::to_string(secondsLeft));
    }
    void hideVideo() override { shown.push_back("video gone"); }
    void showInterstitial(const std::string& network, float) override {
        shown.push_back("interstitial " + network);
    }
};

}  // namespace

// The members are public because the captureless lambdas in a test's case table reach them through
// a DesktopServicesTest reference, which protected access would not allow.
class DesktopServicesTest : public SaveFixture {
public:
    void SetUp() override {
        SaveFixture::SetUp();
        // Shared pictures and their texts are written to the writable directory, and the tests
        // look for them in dir.
        engine::files::setWritableDir(dir.string());
        engine::Director::getInstance().reset();
        AdsManager::resetForTesting();
        desktop = std::make_unique<DesktopPlatformServices>(*db);
        desktop->setView(&view);
        PlatformServices::setInstance(desktop.get());
    }
    void TearDown() override {
        // Goes first, while the database it was built over and the Director are still in place.
        desktop.reset();
        engine::Director::getInstance().reset();
        SaveFixture::TearDown();
    }

    // Runs frames of game time.
    void runFor(float seconds) {
        // The first step is at t = 0, so any positive time runs at least one frame; 0.05 gives at
        // least three.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            engine::Director::getInstance().mainLoop(1.0f / 60);
        }
    }

    std::vector<std::string> analyticsLines() const {
        std::ifstream in(desktop->analyticsPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Declared before desktop, which is given its address: members are destroyed in reverse order,
    // so the view outlives its user.
    RecordingView view;
    std::unique_ptr<DesktopPlatformServices> desktop;
};

TEST_F(DesktopServicesTest, AnalyticsAreAppendedOneObjectALineInCallOrder) {
    PlatformServices& s = *desktop;
    s.flurryLogEvent("Game");
    s.flurryLogEventWithParameters("Game", {{"Score", 12}, {"Mode", std::string("x\"y")}});
    s.gaSendEvent("Game", "SessionParameters", "Score", 12);
    s.gaSetScreenName("Game");
    s.gameAnalyticsLogEvent("Screen:Game");
    // Parameters come out in key order, Mode before Score, though they were passed the other way
    // round. The quote inside x"y must be escaped, and 42.5 is exact in a float, so it prints with
    // no stray digits.
    s.gameAnalyticsLogEventWithValue("Game:SessionParameters:SessionTime", 42.5f);
    // Each line is on disk as soon as the call returns.
    const std::vector<std::string> expected = {
        R"({"service":"flurry","event":"Game","params":{}})",
        R"({"service":"flurry","event":"Game","params":{"Mode":"x\"y","Score":12}})",
        R"({"service":"ga","category":"Game","action":"SessionParameters","label":"Score","value":12})",
        R"({"service":"ga","screen":"Game"})",
        R"({"service":"gameanalytics","event":"Screen:Game"})",
        R"({"service":"gameanalytics","event":"Game:SessionParameters:SessionTime","value":42.5})",
    };
    EXPECT_EQ(analyticsLines(), expected);
    for (const std::string& line : analyticsLines()) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

TEST_F(DesktopServicesTest, TheLocalPlayerKeepsTheBestScoresAcrossLaunches) {
    EXPECT_FALSE(desktop->playGamesIsSignedIn());
    desktop->playGamesSubmitScore(kLeaderboardId, 50);  // not signed in: not kept
    desktop->playGamesSignIn();
    EXPECT_TRUE(desktop->playGamesIsSignedIn());
    for (int score = 1; score <= 14; ++score) {
        desktop->playGamesSubmitScore(kLeaderboardId, score * 10);
    }
    // A score on another board: if boards were mixed, 999 would head the list below.
    desktop->playGamesSubmitScore("another_board", 999);

    // The service is built over *db, so it goes before openSave opens the save again. What the new
    // one lists can then come only from the save.
    desktop.reset();
    openSave();
    desktop = std::make_unique<DesktopPlatformServices>(*db);
    desktop->setView(&view);
    // Of the fourteen scores 10 to 140 the ten best are listed, highest first, so 10 to 40 are
    // missing.
    const std::vector<int> top = {140, 130, 120, 110, 100, 90, 80, 70, 60, 50};
    EXPECT_EQ(desktop->getLeaderboard(kLeaderboardId), top);
    desktop->playGamesShowLeaderboard(kLeaderboardId);
    EXPECT_EQ(view.shown,
              (std::vector<std::string>{"leaderboard 140 130 120 110 100 90 80 70 60 50"}));
}

TEST_F(DesktopServicesTest, AWatchedVideoPaysThroughTheEntryPointOnTheMainThread) {
    AdsManager& ads = AdsManager::getInstance();
    ads.setType(7);
    ads.showRewardedAds();  // AdColony
    EXPECT_TRUE(desktop->isVideoPlaying());
    // The video lasts 5 seconds: at 4.5 it is still playing and nothing is paid, and one second
    // more takes it past the end.
    runFor(4.5f);
    EXPECT_EQ(ads.getResult(), AdsManager::kNothing);
    runFor(1.0f);
    EXPECT_FALSE(desktop->isVideoPlaying());
    runFor(0.05f);  // the outcome is handed over at the start of a frame
    EXPECT_EQ(ads.getResult(), AdsManager::kCoinsPaid);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 14);
    // The view hears of the countdown once per whole second, not once per frame, and the end comes
    // as "video gone" with no countdown to 0.
    EXPECT_EQ(view.shown,
              (std::vector<std::string>{"video AdColony 5", "countdown 4", "countdown 3",
                                        "countdown 2", "countdown 1", "video gone"}));
}

TEST_F(DesktopServicesTest, AVideoClosedEarlyPaysNothing) {
    struct Case {
        const char* what;
        std::function<void(DesktopServicesTest&)> close;
    };
    const Case cases[] = {
        {"the player closes it",
         [](DesktopServicesTest& t) {
             t.runFor(2.0f);
             t.view.close();
         }},
        {"a headless run set to close",
         [](DesktopServicesTest& t) {
             // Set after the video has started, so the setting has to be read while it plays. The
             // video then ends within 1.5 seconds instead of 5.
             t.desktop->configure(std::nullopt, "closed");
             t.runFor(1.5f);
         }},
    };
    for (const Case& c : cases) {
        AdsManager::resetForTesting();
        AdsManager& ads = AdsManager::getInstance();
        ads.setType(7);
        // Undoes a "closed" left by an earlier case; otherwise the order of the cases would
        // matter.
        desktop->configure(std::nullopt, "watched");
        ads.showRewardedAds();
        c.close(*this);
        // Playing stops at once, but the outcome is queued, so a few frames must run before the
        // result can be read.
        EXPECT_FALSE(desktop->isVideoPlaying()) << c.what;
        runFor(0.05f);
        EXPECT_EQ(ads.getResult(), AdsManager::kNotWatched) << c.what;
        EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 0) << c.what;
    }
}

TEST_F(DesktopServicesTest, VideoAvailabilityIsSettable) {
    EXPECT_TRUE(desktop->adColonyIsVideoAvailable());
    desktop->configure(false, "watched");
    EXPECT_FALSE(desktop->adColonyIsVideoAvailable());
    EXPECT_FALSE(desktop->vungleIsVideoAvailable());
    // A direct request while videos are switched off starts nothing, so no outcome would follow
    // either.
    desktop->adColonyShowVideo(false, false);
    EXPECT_FALSE(desktop->isVideoPlaying());
}

TEST_F(DesktopServicesTest, InterstitialsAreShownBriefly) {
    AdsManager& ads = AdsManager::getInstance();
    ads.incrementCounters();
    ads.showAds();
    // Three increments take the counter from 1 through 2 and 0 back to 1, the only count at which
    // showAds shows something; by then it is the other network's turn.
    ads.incrementCounters();
    ads.incrementCounters();
    ads.incrementCounters();
    ads.showAds();
    EXPECT_EQ(view.shown,
              (std::vector<std::string>{"interstitial AdMob", "interstitial Chartboost"}));
}

TEST_F(DesktopServicesTest, ShareWritesTheBandAndTheText) {
    // A 4 x 8 picture whose row y has the grey level 10 y.
    std::vector<unsigned char> pixels(4 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>(y * 4 + x) * 4];
            // One grey level per row, 0 to 70, so a pixel read back tells which row it was cut
            // from.
            p[0] = p[1] = p[2] = static_cast<unsigned char>(10 * y);
            p[3] = 255;
        }
    }
    const std::string capture = (dir / "testRendererScreen.png").string();
    // The last argument is the row stride in bytes: 4 pixels of 4 channels make 16.
    ASSERT_TRUE(stbi_write_png(capture.c_str(), 4, 8, 4, pixels.data(), 16));

    // A screen 2048 points high: the band from 512 down, 1024 high = picture rows 2 to 5.
    desktop->shareImage("test", capture, 512, 1024, 2048);
    // The same share again must take the next number, not overwrite the first files.
    desktop->shareImage("test", capture, 512, 1024, 2048);

    for (const char* name : {"share-1", "share-2"}) {
        int w = 0, h = 0, n = 0;
        const std::string png = (dir / (std::string(name) + ".png")).string();
        unsigned char* band = stbi_load(png.c_str(), &w, &h, &n, 4);
        ASSERT_NE(band, nullptr) << name;
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 4);
        for (int y = 0; y < h; ++y) {
            // One picture row stands for 2048 / 8 = 256 points, so the band starts at row 512 /
            // 256 = 2 and has 1024 / 256 = 4 rows. Band row 0 must be grey 20 and row 3 grey 50; y
            // * 16 is the first byte of row y.
            EXPECT_EQ(band[y * 16], 10 * (y + 2)) << name << " row " << y;
        }
        stbi_image_free(band);
        std::ifstream text(dir / (std::string(name) + ".txt"));
        std::string line;
        std::getline(text, line);
        EXPECT_EQ(line, "test");
    }
    EXPECT_TRUE(logged("share-1.png"));
}

TEST_F(DesktopServicesTest, ShareOfAMissingPictureOnlyLogs) {
    desktop->shareImage("test", (dir / "none.png").string(), 0, 10, 100);
    // With no source picture there is nothing to cut, so the failure shows in the log and no PNG
    // appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "share-1.png"));
    EXPECT_TRUE(logged("share: cannot read"));
}
