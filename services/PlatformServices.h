#pragma once
// The game's link to the platform's service layer: analytics (three services), the games
// service (sign-in, leaderboard), rewarded videos (two networks), interstitials (two networks)
// and sharing. Every call is made on the main thread and returns at once; none reports
// failure. The outcome of a rewarded video comes back later through the two entry points in
// services/AdsManager.h.
//
// Header only, so that every layer that sends analytics can use it without linking services.

#include <map>
#include <string>
#include <variant>

// The leaderboard the best score goes to; a setting of the build.
inline constexpr const char* kLeaderboardId = "giant_guard_best_score";

using AnalyticsValue = std::variant<std::string, int>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // ----- analytics -----
    virtual void flurryLogEvent(const std::string& event) = 0;
    virtual void flurryLogEventWithParameters(const std::string& event,
                                              const AnalyticsParams& params) = 0;
    virtual void gaSendEvent(const std::string& category, const std::string& action,
                             const std::string& label, int value) = 0;
    virtual void gaSetScreenName(const std::string& screen) = 0;
    virtual void gameAnalyticsLogEvent(const std::string& eventId) = 0;
    virtual void gameAnalyticsLogEventWithValue(const std::string& eventId, float value) = 0;

    // ----- games service -----
    virtual bool playGamesIsSignedIn() = 0;
    virtual void playGamesSignIn() = 0;
    virtual void playGamesSubmitScore(const std::string& leaderboardId, int score) = 0;
    virtual void playGamesShowLeaderboard(const std::string& leaderboardId) = 0;
    // The back key while an overlay of the services (the leaderboard) is over the game: closes
    // it and answers true; with none up, answers false and the game takes the key.
    virtual bool closeOverlay() { return false; }
    // Called in a quiet frame after the main menu is up: what the services show over the game
    // may prepare its texts now instead of in the frame that shows them.
    virtual void prepareOverlays() {}

    // ----- rewarded videos -----
    virtual bool adColonyIsVideoAvailable() = 0;
    virtual bool vungleIsVideoAvailable() = 0;
    virtual void adColonyShowVideo(bool withConfirmation, bool withResult) = 0;
    virtual void vungleShowVideo() = 0;

    // ----- interstitials -----
    virtual void admobShowFullscreenAd() = 0;
    virtual void chartboostShowFullscreenAd() = 0;

    // ----- sharing: the band from `top` (down from the top edge), `height` high, of a picture
    // of a screen `screenHeight` high, all in design points -----
    virtual void shareImage(const std::string& text, const std::string& imagePath, int top,
                            int height, int screenHeight) = 0;
    // Where the last shared picture went, for the player to be told: a file kept on this
    // machine (`path`), offered as a download too (`download`). No path: a system share sheet
    // took it (or nothing was shared), and that is answer enough.
    struct SharedPicture {
        std::string path;
        bool download = false;
    };
    virtual SharedPicture getLastSharedPicture() const { return {}; }

    // The services in use: what setInstance installed, else a silent stand-in that answers
    // "not signed in" and "no video".
    static PlatformServices& getInstance();
    // Installs the services for the whole process (the desktop ones at start-up, a recording
    // fake in tests); nullptr puts the silent stand-in back. The caller keeps ownership.
    static void setInstance(PlatformServices* services);

private:
    static PlatformServices*& installed() {
        static PlatformServices* current = nullptr;
        return current;
    }
};

// Does nothing and answers no.
class SilentPlatformServices final : public PlatformServices {
public:
    void flurryLogEvent(const std::string&) override {}
    void flurryLogEventWithParameters(const std::string&, const AnalyticsParams&) override {}
    void gaSendEvent(const std::string&, const std::string&, const std::string&, int) override {}
    void gaSetScreenName(const std::string&) override {}
    void gameAnalyticsLogEvent(const std::string&) override {}
    void gameAnalyticsLogEventWithValue(const std::string&, float) override {}
    bool playGamesIsSignedIn() override { return false; }
    void playGamesSignIn() override {}
    void playGamesSubmitScore(const std::string&, int) override {}
    void playGamesShowLeaderboard(const std::string&) override {}
    bool adColonyIsVideoAvailable() override { return false; }
    bool vungleIsVideoAvailable() override { return false; }
    void adColonyShowVideo(bool, bool) override {}
    void vungleShowVideo() override {}
    void admobShowFullscreenAd() override {}
    void chartboostShowFullscreenAd() override {}
    void shareImage(const std::string&, const std::string&, int, int, int) override {}
};

inline PlatformServices& PlatformServices::getInstance() {
    static SilentPlatformServices silent;
    PlatformServices* current = installed();
    return current ? *current : silent;
}

inline void PlatformServices::setInstance(PlatformServices* services) {
    installed() = services;
}
