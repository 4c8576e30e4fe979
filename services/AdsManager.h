#pragma once
// The rhythm of ads at the end of runs: a pacing counter over three runs (nothing, an
// interstitial, a rewarded-video offer), the alternation of the ad networks, the choice of
// the offer, and the outcome of a rewarded video as a result code for the frame update.

class AdsManager {
public:
    enum Result {
        kNothing = 0,       // nothing pending
        kCoinsPaid = 1,     // the double-coins reward was paid
        kSecondChance = 2,  // a second chance was earned
        kNotWatched = 3,    // the video was closed before its end
    };

    static AdsManager& getInstance();
    // Puts the shared object back to its state at creation (tests).
    static void resetForTesting();

    // Once at the end of every run.
    void incrementCounters();
    // A video offer is due: the counter is at 2 and no video was just watched.
    bool isShowVideoAds() const;
    // Asks the network of the next video.
    bool isVideoAvailable();
    // Plays a video on the next network (AdColony, then Vungle, alternately). The video's
    // outcome is awaited until result() or cancelRewardedVideo().
    void showRewardedAds();
    // The player stopped waiting for the video (the offer was closed): an outcome that still
    // arrives is dropped.
    void cancelRewardedVideo();
    bool isVideoRequested() const { return videoRequested_; }
    // An interstitial when the counter is 1 (AdMob, then Chartboost, alternately).
    void showAds();
    // 0: second chance; n >= 1: double coins, paying 2 x n coins.
    void setType(int type);
    // The outcome of a rewarded video; on the main thread only (the entry points below hand
    // it over). Only the first outcome of a requested video counts: one with no video awaited
    // (a second report, or one after the offer was closed) is logged and changes nothing, so
    // a reward is paid at most once.
    void result(bool viewed);

    // The rewarded-video window's choice: the double-coins offer (answers `coins`) when r is
    // above 0.5 and more than one coin was collected, else the second chance (answers 0).
    static int offerType(int coins, double r);
    // Draws r in [0, 1) from the engine's random source, sets the type and answers it.
    int chooseOffer(int coins);

    // Read by the frame update, which sets it back to kNothing once it has acted.
    int getResult() const { return result_; }
    void resetResult() { result_ = kNothing; }

    int getCounter() const { return counter_; }
    int getType() const { return type_; }
    bool getJustWatched() const { return justWatched_; }

private:
    AdsManager() = default;

    int counter_ = 0;
    bool justWatched_ = false;
    int result_ = kNothing;
    int type_ = 0;
    bool videoRequested_ = false;
    int videoNetwork_ = 0;         // 0 AdColony, 1 Vungle
    int interstitialNetwork_ = 0;  // 0 AdMob, 1 Chartboost
};

// The two native entry points the platform calls, from any thread, when a rewarded video
// closes: true when it was watched to the end. Both hand the outcome to the main thread,
// where AdsManager::result runs at the start of the next frame.
void onRewardedVideoViewedAdColony(bool viewed);
void onRewardedVideoViewedVungle(bool viewed);
