#pragma once
// The rewarded-video window: after a lost run two angels lower it on ropes with an offer (a
// second life, or twice the run's coins), the player watches the video (play or OK) or declines
// (close), and after a watched video the same window shows what was granted with an OK button
// that continues the run or goes on to the after-death menu.
//
// The window has one state, and each path acts only in its own state, once:
//   hidden --open--> offered --play/OK--> video requested --result--> resolved --OK--> hidden
//   offered or video requested --close--> hidden (the run ends on the next frame)
//   video requested --not watched--> hidden (the frame update ends the run)
// A second tap, a result with no video requested or a close of a window already leaving
// changes nothing.

#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/widgets/Menu.h"

class UIManager;

namespace engine {
class Label;
}

class VideoWindow {
public:
    enum class State { Hidden, Offered, VideoRequested, Resolved };

    explicit VideoWindow(UIManager& manager) : ui(manager) {}

    void build();
    void open(int coins);
    // The view after a watched video: what was granted (1 coins, 2 a second life).
    void updateAdWindow(int kind, int points);
    void close();
    // Play or OK, close, and the OK after the reward; each asks the input gate first.
    void adVideoOkCallBack(engine::Node* sender);
    void adVideoCloseWindowCallback(engine::Node* sender);
    void continueCallback(engine::Node* sender, engine::TouchPhase phase);

    State getState() const { return state; }
    // Up, and neither dropping in nor changing its view.
    bool isAtRest() const;
    // True while a second-chance or double-coins offer is open and not yet resolved; the
    // game layer acts on a video result only then.
    bool isAdOfferOpen() const;
    // The window is anywhere on screen (offered, waiting for a video, or showing the reward).
    bool isAdWindowUp() const { return state != State::Hidden; }

    // The window's icons (null until built) and the reward it showed last (1 coins, 2 life).
    engine::Ptr<engine::Menu> adWindowMenu;
    int adRewardKind = 0;

private:
    // The steps of build, in their order.
    void buildWindow();
    void buildCoinRow(const engine::Size& window);
    void buildRopesAndAngels(const engine::Size& window);
    void placeAway(const engine::Size& window);
    void buildIcons(const engine::Size& window);
    void buildOkButton(const engine::Size& window);
    void placeCoinRow(float y, float scale);
    void lowerOrLift(bool lower);
    void fitGroup(const engine::Size& window, const engine::Size& visible);

    UIManager& ui;
    State state = State::Hidden;

    engine::Node* window = nullptr;
    engine::Node* title = nullptr;
    engine::Node* titleAfter = nullptr;
    float titleScale = 1, titleAfterScale = 1;  // what fits the window's frame
    engine::Node* heart = nullptr;
    engine::Label* doubleCount = nullptr;
    engine::Label* count = nullptr;
    engine::Node* firstCoin = nullptr;
    engine::Node* secondCoin = nullptr;
    engine::Node* instead = nullptr;
    engine::Node* okButton = nullptr;
    engine::Node* maskRopes = nullptr;
    engine::Node* ropes[2] = {nullptr, nullptr};
    engine::Node* angels[2] = {nullptr, nullptr};
    // Where the ropes hang when the window is away: above the clip, out of sight.
    engine::Vec2 ropeHome[2];
    float stencilHeight = 0;
    float ropeWidth = 0;
    float ropeHeight = 0;
    engine::Size angelSize;
    float groupScale = 1;  // of the window, its ropes and angels: what fits the screen
};
