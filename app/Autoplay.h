#pragma once
// A player inside the program (--autoplay). It sees what a player sees — the nodes on screen
// with their names, tags, places, sizes and label texts — and answers with touches and the back
// key through the same dispatcher as a person's fingers, after a human reaction time. It never
// calls into the game's objects and never reads their state.
//
// What it does, screen by screen: on the main menu it buys the next coin hero it can afford
// (swiping the line-up to it), now and then skips a mission when it has coins to spare, and
// opens the skin menu every fourth run to throw the dice for the custom hero, and otherwise
// starts a run with an owned hero; in a run it fires at the lowest rock with the
// rock's colour, collects bubbles with theirs, and releases the super power when the bar is full;
// under a tutorial prompt it tries each side in turn; it takes or declines a video offer, answers
// the rate pop-up with "later", and taps "next" after a run.
//
// Sections: construction | one frame | screens | fingers | seeing

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/platform/Runner.h"

class Autoplay final : public engine::InputSource {
public:
    // `seed`: its own choices (never the game's random source); `takeVideos`: tap play on a
    // video offer rather than its close icon.
    Autoplay(uint64_t seed, bool takeVideos);

    void step(double now) override;

private:
    // ===== what is on screen =====
    struct Seen {
        engine::Node* node = nullptr;
        engine::Rect box;  // in design points
    };
    void look();
    // The first visible node of that name on screen, or null.
    const Seen* find(const std::string& name) const;
    bool onScreen(const engine::Rect& box) const;
    // A pop-up is up when its middle is on screen.
    bool inView(const engine::Rect& box) const;
    static bool isNumber(const std::string& text);
    static int labelNumber(engine::Node* node, int fallback);

    // ===== screens =====
    bool answerPopUps();
    void play();
    void mainMenu();
    void afterDeath();
    void skinMenu(const Seen& dice);
    bool releaseSuperPower();
    bool underPrompt();

    // ===== fingers =====
    struct Event {
        long frame;
        enum class Kind { Down, Move, Up, Back } kind;
        int finger;
        engine::Vec2 at;
    };
    void tap(engine::Vec2 at);
    void drag(engine::Vec2 from, engine::Vec2 to, int frames);
    void back();
    void wait(int frames) { nextDecision_ = frame_ + frames; }
    void sendDue();
    float uniform();

    bool takeVideos_;
    uint64_t state_;
    long frame_ = 0;
    long nextDecision_ = 0;
    std::deque<Event> events_;
    engine::Vec2 origin_;
    engine::Size size_;
    std::vector<Seen> seen_;

    // Memory a player has: what was aimed at and since when, what did not answer. The aim is
    // held weakly, never by address: a new rock made where a gone one lay in memory is a new
    // sight, whatever the allocator did (which follows the timing of other threads' frees).
    engine::WeakPtr<engine::Node> target_;
    long targetSince_ = 0;
    long promptSide_ = 0;
    long sideRefusedUntil_[2] = {0, 0};  // 0 blue (left), 1 red (right)
    int lastShotCount_ = 0;
    long lastTapFrame_ = -1;
    int lastTapSide_ = -1;
    long menuSince_ = -1;
    long deathSince_ = -1;
    int runsPlayed_ = 0;
    std::set<int> dressedAfterRun_;
    int diceThrows_ = 0;
    std::set<int> cannotBuy_;  // figure tags tapped without a purchase following
    int buyingTag_ = -1;
    long buyTapFrame_ = 0;
};
