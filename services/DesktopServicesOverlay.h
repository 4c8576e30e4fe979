#pragma once
// What the desktop services show over the game: the leaderboard (a tap closes it), the
// countdown of a simulated rewarded video with its close button, and a brief interstitial.
// Each is a node tree added on top of the running scene and removed when it is done.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "services/DesktopPlatformServices.h"

namespace engine {
class Label;
}

class DesktopServicesOverlay final : public DesktopServicesView {
public:
    static constexpr int kZOrder = 10000;
    // Node names, for finding the overlays in the scene.
    static constexpr const char* kLeaderboardName = "servicesLeaderboard";
    static constexpr const char* kVideoName = "servicesVideo";
    static constexpr const char* kInterstitialName = "servicesInterstitial";
    static constexpr const char* kCloseName = "servicesVideoClose";
    static constexpr const char* kCountdownName = "servicesVideoCountdown";

    void showLeaderboard(const std::vector<int>& bestScores) override;
    bool closeLeaderboard() override;
    void showVideo(const std::string& network, int secondsLeft,
                   std::function<void()> close) override;
    void updateVideo(int secondsLeft) override;
    void hideVideo() override;
    void showInterstitial(const std::string& network, float seconds) override;
    void prepareInterstitial(const std::string& network) override;

private:
    engine::NodePtr makeScreen(const char* name, engine::Color3B tint, uint8_t opacity);

    engine::WeakPtr<engine::Node> leaderboard_;
    engine::WeakPtr<engine::Node> video_;
    engine::WeakPtr<engine::Label> countdown_;
    engine::WeakPtr<engine::Node> interstitial_;
    // The interstitial's texts, drawn once (ahead of the first show, or by it) and shown again
    // by every later one: its title and the line of each network.
    engine::Ptr<engine::Label> interstitialTitle_;
    std::map<std::string, engine::Ptr<engine::Label>> interstitialNetworks_;
};
