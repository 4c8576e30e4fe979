/*
 * Stands in for the mobile services on a desktop or in a page. Analytics events become JSON lines
 * in a file, scores go to a table of the save database, and ads are simulated. A video counts down
 * by one-second ticks on the engine's scheduler, each arranging the next, until it ends or is
 * closed; the outcome then goes through the same entry points a network would call. Sharing cuts a
 * band from a picture and writes it with its text to numbered files. The optional view shows
 * scores and ads, and without it the log tells what happened.
 */
#include "services/DesktopPlatformServices.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/storage/Database.h"
#include "services/AdsManager.h"

// Only the share step reads and writes pictures; kept private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In a page the shared picture is also handed to the player as a download.
// The JavaScript below keeps its own layout.
// clang-format off
EM_JS(void, offerDownload, (const char* path), {
    const file = UTF8ToString(path);
    const bytes = FS.readFile(file);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type: "image/png"}));
    link.download = file.substring(file.lastIndexOf("/") + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});
// clang-format on
#endif

namespace {

using Json = nlohmann::ordered_json;

const char* networkName(int network) {
    return network == 0 ? "AdColony" : "Vungle";
}

}  // namespace

// The node serves as the scheduler's target for the video ticks, so that they can be cancelled
// together.
DesktopPlatformServices::DesktopPlatformServices(engine::storage::Database& db)
    : db_(db), clock_(engine::Node::create()) {}

DesktopPlatformServices::~DesktopPlatformServices() {
    // A pending tick holds a pointer to this object and must not run after it is gone.
    engine::Director::getInstance().getScheduler().unscheduleAll(clock_.get());
}

void DesktopPlatformServices::configure(std::optional<bool> videoAvailable,
                                        const std::string& videoOutcome) {
    // An empty availability keeps the current setting, while the outcome is set on each call:
    // "closed" means closed early, any other text means watched to the end.
    if (videoAvailable) {
        videoAvailable_ = *videoAvailable;
    }
    videoOutcome_ = videoOutcome == "closed" ? VideoOutcome::Closed : VideoOutcome::Watched;
}

// ===== analytics =====

std::string DesktopPlatformServices::analyticsPath() const {
    return engine::files::writablePath("analytics.jsonl");
}

void DesktopPlatformServices::appendAnalytics(const std::string& line) {
    std::ofstream out(analyticsPath(), std::ios::app);
    out << line << '\n';
    // Flushing before the test brings out a failed write here, while the stream can still be asked
    // about it.
    out.flush();
    if (!out) {
        engine::log("analytics: cannot append to %s", analyticsPath().c_str());
    }
}

void DesktopPlatformServices::flurryLogEvent(const std::string& event) {
    flurryLogEventWithParameters(event, {});
}

void DesktopPlatformServices::flurryLogEventWithParameters(const std::string& event,
                                                           const AnalyticsParams& params) {
    // Starting from an explicit object writes an event without parameters as {} rather than null.
    Json values = Json::object();
    for (const auto& param : params) {
        const auto& key = param.first;  // named, as the page's compiler captures no bindings
        // Each alternative of the variant is stored with its own type, so a number stays a number
        // in the file and is not turned into text.
        std::visit([&values, &key](const auto& v) { values[key] = v; }, param.second);
    }
    appendAnalytics(Json{{"service", "flurry"}, {"event", event}, {"params", values}}.dump());
}

void DesktopPlatformServices::gaSendEvent(const std::string& category, const std::string& action,
                                          const std::string& label, int value) {
    appendAnalytics(Json{
        {"service", "ga"},
        {"category", category},
        {"action", action},
        {"label", label},
        {"value",
         value}}.dump());
}

void DesktopPlatformServices::gaSetScreenName(const std::string& screen) {
    appendAnalytics(Json{{"service", "ga"}, {"screen", screen}}.dump());
}

void DesktopPlatformServices::gameAnalyticsLogEvent(const std::string& eventId) {
    appendAnalytics(Json{{"service", "gameanalytics"}, {"event", eventId}}.dump());
}

void DesktopPlatformServices::gameAnalyticsLogEventWithValue(const std::string& eventId,
                                                             float value) {
    appendAnalytics(
        Json{{"service", "gameanalytics"}, {"event", eventId}, {"value", value}}.dump());
}

// ===== games service =====

void DesktopPlatformServices::playGamesSignIn() {
    if (!signedIn_) {
        signedIn_ = true;
        engine::log("games: signed in as the local player");
    }
}

void DesktopPlatformServices::playGamesSubmitScore(const std::string& leaderboardId, int score) {
    // A score sent before sign-in is dropped, not held for later.
    if (!signedIn_) {
        engine::log("games: not signed in; score %d not submitted", score);
        return;
    }
    // Adding the score and trimming the board commit together, so a failed trim does not leave the
    // board over its limit.
    const bool kept = db_.transaction([&] {
        auto insert = db_.prepare(
            "INSERT OR REPLACE INTO leaderboard (leaderboard_id, score, achieved) "
            "VALUES (?1, ?2, ?3)");
        insert.bind(1, leaderboardId)
            .bind(2, score)
            .bind(3, static_cast<int64_t>(std::time(nullptr)));
        // Keeps the best kLeaderboardSize rows of this board. Among equal scores the older ranks
        // higher, so with a limit of 3 and 50, 40, 40 on the board, a later 40 is the row removed.
        auto trim = db_.prepare(
            "DELETE FROM leaderboard WHERE leaderboard_id = ?1 AND rowid NOT IN "
            "(SELECT rowid FROM leaderboard WHERE leaderboard_id = ?1 "
            "ORDER BY score DESC, achieved ASC LIMIT ?2)");
        trim.bind(1, leaderboardId).bind(2, kLeaderboardSize);
        // The trim has to run after the insert, so that the new score competes for its place.
        return insert.run() && trim.run();
    });
    if (!kept) {
        engine::log("games: score %d could not be kept", score);
    }
}

std::vector<int> DesktopPlatformServices::getLeaderboard(const std::string& leaderboardId) {
    auto read = db_.prepare(
        "SELECT score FROM leaderboard WHERE leaderboard_id = ?1 "
        "ORDER BY score DESC, achieved ASC LIMIT ?2");
    read.bind(1, leaderboardId).bind(2, kLeaderboardSize);
    std::vector<int> scores;
    while (read.next()) {
        // The column is 64 bits wide; clamping before the cast keeps a value too large for int
        // from wrapping round.
        scores.push_back(static_cast<int>(std::clamp<int64_t>(read.columnInt(0), 0, INT32_MAX)));
    }
    return scores;
}

void DesktopPlatformServices::playGamesShowLeaderboard(const std::string& leaderboardId) {
    const std::vector<int> scores = getLeaderboard(leaderboardId);
    if (view_) {
        view_->showLeaderboard(scores);
        return;
    }
    std::string list;
    for (const int s : scores) {
        list += (list.empty() ? "" : ", ") + std::to_string(s);
    }
    engine::log("games: leaderboard %s: %s", leaderboardId.c_str(),
                list.empty() ? "no scores yet" : list.c_str());
}

// ===== rewarded videos =====

void DesktopPlatformServices::adColonyShowVideo(bool, bool) {
    startVideo(0);
}
void DesktopPlatformServices::vungleShowVideo() {
    startVideo(1);
}

void DesktopPlatformServices::startVideo(int network) {
    // A second request leaves the running countdown and its network untouched.
    if (isVideoPlaying()) {
        engine::log("ads: a %s video is already playing", networkName(videoNetwork_));
        return;
    }
    if (!videoAvailable_) {
        engine::log("ads: no %s video is ready", networkName(network));
        return;
    }
    // Also marks a video as under way; finishVideo puts it back to -1.
    videoNetwork_ = network;
    secondsLeft_ = kVideoSeconds;
    playedSeconds_ = 0;
    engine::log("ads: %s video started", networkName(network));
    if (view_) {
        view_->showVideo(networkName(network), secondsLeft_, [this] { closeVideo(); });
    }
    // The key carries the seconds left, so a tick that schedules its successor never uses the key
    // it is running under: videoTick3 is followed by videoTick2.
    engine::Director::getInstance().getScheduler().scheduleOnce(
        clock_.get(), "videoTick" + std::to_string(secondsLeft_), 1.0f,
        [this](float) { tickVideo(); });
}

void DesktopPlatformServices::tickVideo() {
    if (!isVideoPlaying()) {
        return;
    }
    playedSeconds_ += 1.0f;
    --secondsLeft_;
    // Tested before the normal end, so when both fall on the same tick the configured early close
    // wins.
    if (videoOutcome_ == VideoOutcome::Closed && playedSeconds_ >= kClosedAfterSeconds) {
        finishVideo(false);
        return;
    }
    // A video of 3 seconds goes to 2, 1 and 0 on its ticks and finishes as watched on the third.
    if (secondsLeft_ <= 0) {
        finishVideo(true);
        return;
    }
    if (view_) {
        view_->updateVideo(secondsLeft_);
    }
    engine::Director::getInstance().getScheduler().scheduleOnce(
        clock_.get(), "videoTick" + std::to_string(secondsLeft_), 1.0f,
        [this](float) { tickVideo(); });
}

// Also handed to the view as its close callback. A call with no video playing does nothing, so a
// late one reports no second outcome.
void DesktopPlatformServices::closeVideo() {
    if (isVideoPlaying()) {
        finishVideo(false);
    }
}

void DesktopPlatformServices::finishVideo(bool watched) {
    // Copied because the field is reset on the next line, while the log and the report below still
    // need the network.
    const int network = videoNetwork_;
    videoNetwork_ = -1;
    // Closing between two ticks leaves one scheduled; without this it could count down a video
    // started soon after.
    engine::Director::getInstance().getScheduler().unscheduleAll(clock_.get());
    if (view_) {
        view_->hideVideo();
    }
    engine::log("ads: %s video %s", networkName(network),
                watched ? "watched to the end" : "closed early");
    // The outcome comes back the way a real network delivers it: from a thread of its own,
    // through the network's entry point. Waiting for that short thread here keeps headless
    // runs repeatable: the outcome always reaches the main thread at the next frame.
    const auto report = [network, watched] {
        if (network == 0) {
            onRewardedVideoViewedAdColony(watched);
        } else {
            onRewardedVideoViewedVungle(watched);
        }
    };
#ifdef __EMSCRIPTEN__
    report();  // a page has no threads; the outcome still reaches the game at the next frame
#else
    std::thread reporter(report);
    reporter.join();
#endif
}

// ===== interstitials =====

void DesktopPlatformServices::showInterstitial(const char* network) {
    engine::log("ads: %s interstitial shown", network);
    if (view_) {
        view_->showInterstitial(network, kInterstitialSeconds);
    }
}

void DesktopPlatformServices::prepareOverlays() {
    if (view_) {
        // These names must match the ones the two show methods below pass to the view.
        for (const char* network : {"AdMob", "Chartboost"}) {
            view_->prepareInterstitial(network);
        }
    }
}

void DesktopPlatformServices::admobShowFullscreenAd() {
    showInterstitial("AdMob");
}
void DesktopPlatformServices::chartboostShowFullscreenAd() {
    showInterstitial("Chartboost");
}

// ===== share =====

void DesktopPlatformServices::shareImage(const std::string& text, const std::string& imagePath,
                                         int top, int height, int screenHeight) {
    int width = 0;
    int rows = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, so the row arithmetic below can count on 4
    // bytes per pixel; channels receives the file's own count and is not used. The deleter frees
    // the pixels on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(imagePath.c_str(), &width, &rows, &channels, 4), stbi_image_free);
    if (!pixels) {
        engine::log("share: cannot read %s: %s", imagePath.c_str(), stbi_failure_reason());
        // Emptied on failure, so that an earlier share is not taken for the result of this one.
        lastShared_ = {};
        return;
    }
    // The band is given in points of a screen `screenHeight` high; the picture is in pixels.
    int first = 0;
    int count = rows;
    if (screenHeight > 0 && height > 0) {
        // Pixels per point: a picture of 960 rows for a screen 480 high gives 2, so a band at top
        // 100 with height 200 starts at row 200 and takes 400 rows.
        const double scale = static_cast<double>(rows) / screenHeight;
        first = std::clamp(static_cast<int>(std::lround(top * scale)), 0, rows - 1);
        // Keeps at least one row and never reads past the last: in that same picture, top 400 with
        // height 200 starts at row 800 and is cut from 400 rows to 160.
        count = std::clamp(static_cast<int>(std::lround(height * scale)), 1, rows - first);
    } else {
        engine::log("share: the band (%d, %d of %d) is empty; sharing the whole picture", top,
                    height, screenHeight);
    }

    std::string base;
    // Takes the first number with no picture yet, so earlier shares are kept and a gap left by a
    // deleted one is filled. If the lookup itself fails, exists answers false and the loop ends
    // there, leaving the write to report any trouble.
    for (int n = 1;; ++n) {
        base = engine::files::writablePath("share-" + std::to_string(n));
        std::error_code ec;
        if (!std::filesystem::exists(base + ".png", ec)) {
            break;
        }
    }
    // Points at the band's first row inside the loaded picture, so nothing is copied. The offset
    // is computed as size_t to avoid overflowing int on a large picture.
    const stbi_uc* band = pixels.get() + static_cast<size_t>(first) * width * 4;
    if (!stbi_write_png((base + ".png").c_str(), width, count, 4, band, width * 4)) {
        engine::log("share: cannot write %s.png", base.c_str());
        lastShared_ = {};
        return;
    }
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the log line names the file.
    std::ofstream(base + ".txt") << text << '\n';
    engine::log("share: wrote %s.png (%dx%d) with its text in %s.txt", base.c_str(), width, count,
                base.c_str());
    // Set only once the picture has been written.
    lastShared_.path = base + ".png";
#ifdef __EMSCRIPTEN__
    offerDownload((base + ".png").c_str());
    lastShared_.download = true;
#endif
}
