/*
 * Paces ads with a counter that cycles through 0, 1 and 2, and carries a rewarded video from offer
 * to reward. The offer type is set first, then showing the video marks an outcome as awaited. The
 * networks' entry points post that outcome to the main thread, where it clears the mark, pays
 * coins or records a second chance, and leaves a code for the frame update to read and reset.
 */
#include "services/AdsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "progress/HalvornStore.h"
#include "progress/Wallet.h"
#include "services/PlatformServices.h"

AdsManager& AdsManager::getInstance() {
    static AdsManager instance;
    return instance;
}

void AdsManager::resetForTesting() {
    getInstance() = AdsManager();
}

// ===== pacing =====

void AdsManager::incrementCounters() {
    // The first call after a video outcome only uses up this flag; the counter stays where it was.
    if (justWatched_) {
        justWatched_ = false;
        return;
    }
    counter_ = counter_ >= 2 ? 0 : counter_ + 1;
}

bool AdsManager::isShowVideoAds() const {
    return counter_ == 2 && !justWatched_;
}

bool AdsManager::isVideoAvailable() {
    PlatformServices& services = PlatformServices::getInstance();
    // Asks the same network that showRewardedAds will use next, as the turn passes only when a
    // video is shown.
    return videoNetwork_ == 0 ? services.adColonyIsVideoAvailable()
                              : services.vungleIsVideoAvailable();
}

void AdsManager::showRewardedAds() {
    PlatformServices& services = PlatformServices::getInstance();
    if (videoNetwork_ == 0) {
        services.adColonyShowVideo(false, false);
    } else {
        services.vungleShowVideo();
    }
    videoNetwork_ = 1 - videoNetwork_;
    videoRequested_ = true;
}

void AdsManager::cancelRewardedVideo() {
    videoRequested_ = false;
}

void AdsManager::showAds() {
    // On other counts the call does nothing, and the network whose turn it is keeps it.
    if (counter_ != 1) {
        return;
    }
    PlatformServices& services = PlatformServices::getInstance();
    if (interstitialNetwork_ == 0) {
        services.admobShowFullscreenAd();
    } else {
        services.chartboostShowFullscreenAd();
    }
    interstitialNetwork_ = 1 - interstitialNetwork_;
}

// ===== the offer and its outcome =====

void AdsManager::setType(int type) {
    type_ = type;
}

int AdsManager::offerType(int coins, double r) {
    // With 5 coins, r = 0.7 answers 5, which result later pays as 10; r = 0.5, or a single coin,
    // answers 0.
    return r > 0.5 && coins > 1 ? coins : 0;
}

int AdsManager::chooseOffer(int coins) {
    // A 31-bit random integer times 2^-31: uniform in [0, 1).
    const double r = static_cast<double>(engine::services::random().next32() >> 1) / 2147483648.0;
    setType(offerType(coins, r));
    return type_;
}

void AdsManager::result(bool viewed) {
    if (!videoRequested_) {
        engine::log("ads: a video outcome (%s) with no video awaited is dropped",
                    viewed ? "watched" : "not watched");
        return;
    }
    // Cleared before anything is paid, so a second report of the same video ends in the branch
    // above.
    videoRequested_ = false;
    justWatched_ = true;
    if (!viewed) {
        result_ = kNotWatched;
        return;
    }
    if (type_ == 0) {
        result_ = kSecondChance;
    } else {
        Wallet::getInstance().giveItem(std::string(HalvornStore::kCoin), 2 * type_);
        result_ = kCoinsPaid;
    }
    PlatformServices& services = PlatformServices::getInstance();
    services.flurryLogEvent("VideoAdSaw");
    services.gaSendEvent("Game", "VideoAd", "Saw", 1);
    services.gameAnalyticsLogEvent("Game:VideoAd:Saw");
}

// ===== entry points =====

void onRewardedVideoViewedAdColony(bool viewed) {
    // Only the posted call touches the shared state, so the network's own thread never does.
    engine::postToMainThread([viewed] { AdsManager::getInstance().result(viewed); });
}

void onRewardedVideoViewedVungle(bool viewed) {
    engine::postToMainThread([viewed] { AdsManager::getInstance().result(viewed); });
}
