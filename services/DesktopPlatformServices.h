#pragma once
// The platform services of the desktop game.
//
// - Analytics: one JSON object a line appended to analytics.jsonl in the writable directory,
//   flushed as each call is made.
// - Games service: a local player, signed in by playGamesSignIn; best scores kept in the
//   leaderboard table of the save database; the leaderboard shown by the view.
// - Rewarded videos: simulated. A video is a countdown of kVideoSeconds of game time that the
//   player can watch to the end or close. With the outcome set to "closed" (headless runs) it
//   closes itself after kClosedAfterSeconds. The outcome is reported from another thread
//   through the network's entry point, which hands it to the main thread.
// - Interstitials: shown briefly by the view (logged without one).
// - Share: the band of the captured picture is written as share-N.png beside share-N.txt with
//   the text, in the writable directory, and the path is logged.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "services/PlatformServices.h"

namespace engine::storage {
class Database;
}

// What the desktop services put on screen. The game installs one once it has a scene; without
// one the services only log what they would show.
class DesktopServicesView {
public:
    virtual ~DesktopServicesView() = default;
    virtual void showLeaderboard(const std::vector<int>& bestScores) = 0;
    // A rewarded video is playing; `close` ends it early when the player asks.
    virtual void showVideo(const std::string& network, int secondsLeft,
                           std::function<void()> close) = 0;
    virtual void updateVideo(int secondsLeft) = 0;
    virtual void hideVideo() = 0;
    virtual void showInterstitial(const std::string& network, float seconds) = 0;
    // Closes the leaderboard if it is up; answers whether it was.
    virtual bool closeLeaderboard() { return false; }
    // Draws the texts of an interstitial of `network` ahead of its first show.
    virtual void prepareInterstitial(const std::string& network) { (void)network; }
};

class DesktopPlatformServices final : public PlatformServices {
public:
    static constexpr int kVideoSeconds = 5;
    static constexpr float kClosedAfterSeconds = 1.0f;
    static constexpr float kInterstitialSeconds = 1.5f;
    static constexpr int kLeaderboardSize = 10;

    enum class VideoOutcome { Watched, Closed };

    explicit DesktopPlatformServices(engine::storage::Database& db);
    ~DesktopPlatformServices() override;

    // --video-available and --video-outcome ("watched" or "closed").
    void configure(std::optional<bool> videoAvailable, const std::string& videoOutcome);
    void setVideoAvailable(bool available) { videoAvailable_ = available; }
    void setVideoOutcome(VideoOutcome outcome) { videoOutcome_ = outcome; }
    void setView(DesktopServicesView* view) { view_ = view; }

    bool isVideoPlaying() const { return videoNetwork_ >= 0; }
    // The player closes the playing video before its end.
    void closeVideo();
    // The best scores of a leaderboard, highest first.
    std::vector<int> getLeaderboard(const std::string& leaderboardId);
    std::string analyticsPath() const;

    // ----- PlatformServices -----
    void flurryLogEvent(const std::string& event) override;
    void flurryLogEventWithParameters(const std::string& event,
                                      const AnalyticsParams& params) override;
    void gaSendEvent(const std::string& category, const std::string& action,
                     const std::string& label, int value) override;
    void gaSetScreenName(const std::string& screen) override;
    void gameAnalyticsLogEvent(const std::string& eventId) override;
    void gameAnalyticsLogEventWithValue(const std::string& eventId, float value) override;
    bool playGamesIsSignedIn() override { return signedIn_; }
    void playGamesSignIn() override;
    void playGamesSubmitScore(const std::string& leaderboardId, int score) override;
    void playGamesShowLeaderboard(const std::string& leaderboardId) override;
    bool closeOverlay() override { return view_ && view_->closeLeaderboard(); }
    void prepareOverlays() override;
    bool adColonyIsVideoAvailable() override { return videoAvailable_; }
    bool vungleIsVideoAvailable() override { return videoAvailable_; }
    void adColonyShowVideo(bool withConfirmation, bool withResult) override;
    void vungleShowVideo() override;
    void admobShowFullscreenAd() override;
    void chartboostShowFullscreenAd() override;
    void shareImage(const std::string& text, const std::string& imagePath, int top, int height,
                    int screenHeight) override;
    SharedPicture getLastSharedPicture() const override { return lastShared_; }

private:
    void appendAnalytics(const std::string& line);
    void startVideo(int network);
    void tickVideo();
    void finishVideo(bool watched);
    void showInterstitial(const char* network);

    engine::storage::Database& db_;
    DesktopServicesView* view_ = nullptr;
    bool signedIn_ = false;
    bool videoAvailable_ = true;
    VideoOutcome videoOutcome_ = VideoOutcome::Watched;
    int videoNetwork_ = -1;  // -1 none, 0 AdColony, 1 Vungle
    int secondsLeft_ = 0;
    float playedSeconds_ = 0;
    engine::NodePtr clock_;  // the scheduler target of the countdown
    SharedPicture lastShared_;
};
