/*
 * Turns service calls into lines of text in one ordered list, and answers queries from public
 * fields a test can set beforehand. The overrides format their arguments and pass them to record;
 * closeOverlay and getLastSharedPicture leave no line. A few actions also change what later
 * queries answer, such as signing in or sharing a picture. Tests read the list through callsOf,
 * actions and contains, while ScopedPlatformServices installs the fake and takes it out again.
 */
#pragma once
// A recording fake of the platform services for tests: every call, queries included, is kept
// in order as one line of text, e.g.
//   gaSendEvent(Missions, MissionDone, MissionNumber, 1)
//   flurryLogEventWithParameters(MissionDone, {MissionNumber: 1})
//   adColonyShowVideo(false, false)
// Install it with PlatformServices::setInstance, or use ScopedPlatformServices.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "services/PlatformServices.h"

class RecordingPlatformServices final : public PlatformServices {
public:
    // What the queries answer.
    bool signedIn = false;
    bool adColonyAvailable = true;
    bool vungleAvailable = true;

    std::vector<std::string> calls;

    void flurryLogEvent(const std::string& event) override { record("flurryLogEvent", {event}); }
    void flurryLogEventWithParameters(const std::string& event,
                                      const AnalyticsParams& params) override {
        // The map is sorted by key, so the line does not depend on the order in which parameters
        // were added. Numbers stand bare and texts in quotes, as in {A: 1, B: "x"}; no parameters
        // give {}.
        std::string dict = "{";
        for (const auto& [key, value] : params) {
            // More than the opening brace means an entry is already there and a comma is due.
            if (dict.size() > 1) {
                dict += ", ";
            }
            dict += key + ": ";
            if (const int* n = std::get_if<int>(&value)) {
                dict += std::to_string(*n);
            } else {
                dict += "\"" + std::get<std::string>(value) + "\"";
            }
        }
        record("flurryLogEventWithParameters", {event, dict + "}"});
    }
    void gaSendEvent(const std::string& category, const std::string& action,
                     const std::string& label, int value) override {
        record("gaSendEvent", {category, action, label, std::to_string(value)});
    }
    void gaSetScreenName(const std::string& screen) override {
        record("gaSetScreenName", {screen});
    }
    void gameAnalyticsLogEvent(const std::string& eventId) override {
        record("gameAnalyticsLogEvent", {eventId});
    }
    void gameAnalyticsLogEventWithValue(const std::string& eventId, float value) override {
        char text[32];
        // %g drops trailing zeros and keeps six significant digits: 2.0f is recorded as 2, 0.5f as
        // 0.5 and 1234567.0f as 1.23457e+06. Expected lines in tests must be written the same way.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        record("gameAnalyticsLogEventWithValue", {eventId, text});
    }

    bool playGamesIsSignedIn() override {
        record("playGamesIsSignedIn", {});
        return signedIn;
    }
    void playGamesSignIn() override {
        record("playGamesSignIn", {});
        // Signing in succeeds at once, so the next playGamesIsSignedIn answers true.
        signedIn = true;
    }
    void playGamesSubmitScore(const std::string& leaderboardId, int score) override {
        record("playGamesSubmitScore", {leaderboardId, std::to_string(score)});
    }
    void playGamesShowLeaderboard(const std::string& leaderboardId) override {
        record("playGamesShowLeaderboard", {leaderboardId});
        leaderboardUp = true;
    }
    // The leaderboard counts as up from its showing until the back key closes it.
    bool closeOverlay() override {
        const bool up = leaderboardUp;
        leaderboardUp = false;
        return up;
    }
    bool leaderboardUp = false;

    bool adColonyIsVideoAvailable() override {
        record("adColonyIsVideoAvailable", {});
        return adColonyAvailable;
    }
    bool vungleIsVideoAvailable() override {
        record("vungleIsVideoAvailable", {});
        return vungleAvailable;
    }
    void adColonyShowVideo(bool withConfirmation, bool withResult) override {
        // Only the call is kept. No outcome of the video follows from here, so a test that needs
        // one has to deliver it.
        record("adColonyShowVideo", {flag(withConfirmation), flag(withResult)});
    }
    void vungleShowVideo() override { record("vungleShowVideo", {}); }

    void admobShowFullscreenAd() override { record("admobShowFullscreenAd", {}); }
    void chartboostShowFullscreenAd() override { record("chartboostShowFullscreenAd", {}); }

    void shareImage(const std::string& text, const std::string& imagePath, int top, int height,
                    int screenHeight) override {
        record("shareImage", {text, imagePath, std::to_string(top), std::to_string(height),
                              std::to_string(screenHeight)});
        // No file is written; the path is the one passed in. sharesAsDownload is read now, so set
        // it before the share.
        lastShared = {imagePath, sharesAsDownload};
    }
    SharedPicture getLastSharedPicture() const override { return lastShared; }
    SharedPicture lastShared;
    bool sharesAsDownload = false;  // the page also offers a shared picture as a download

    // ----- reading the record -----
    // The calls of one operation, in order.
    std::vector<std::string> callsOf(const std::string& operation) const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            // The parenthesis is part of the comparison, so "flurryLogEvent" does not also pick up
            // flurryLogEventWithParameters.
            if (c.compare(0, operation.size() + 1, operation + "(") == 0) {
                out.push_back(c);
            }
        }
        return out;
    }
    // Every call except the queries (is signed in, is a video available), in order.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const std::string& c : calls) {
            // A query is known by "Is" in its name, before the parenthesis. In
            // playGamesIsSignedIn() it is at 9 and the parenthesis at 19, so the line is left out;
            // in gaSendEvent(Island, ...) it is at 12, after the parenthesis at 11, so the line
            // stays. A new action with "Is" in its name would be left out too.
            if (c.find("Is") == std::string::npos || c.find("Is") > c.find('(')) {
                out.push_back(c);
            }
        }
        return out;
    }
    // Matches a whole line, arguments included, not a part of one.
    bool contains(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Forgets the lines only; signedIn, leaderboardUp and lastShared keep their values.
    void clear() { calls.clear(); }

private:
    static std::string flag(bool b) { return b ? "true" : "false"; }
    // Writes name(a, b), or name() without arguments. Texts go in as they are, without quotes or
    // escapes.
    void record(const std::string& operation, const std::vector<std::string>& args) {
        std::string line = operation + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            line += (i ? ", " : "") + args[i];
        }
        calls.push_back(line + ")");
    }
};

// Installs a recording fake for the lifetime of a test.
struct ScopedPlatformServices {
    RecordingPlatformServices services;
    ScopedPlatformServices() { PlatformServices::setInstance(&services); }
    ~ScopedPlatformServices() { PlatformServices::setInstance(nullptr); }
};
