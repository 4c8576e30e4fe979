#pragma once
// The field of play: rocks, coin and heart bubbles, the player's shots and the launch queue,
// and the collisions between them.

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

class Game;
namespace engine {
class ParticleSystem;
}

class Playfield {
public:
    // Shots in flight at most: a tap with this many flying fires nothing.
    static constexpr int kMostShotsInFlight = 10;

    explicit Playfield(Game& game);

    // The pictures read by file name at the first shot and the first rock trail (decoded with
    // the sheets at start-up, so that no frame of play decodes them).
    static std::vector<std::string> pictureFiles();

    // A run starts: the colour streaks, the shot counter, the coins collected and the spawn
    // timers start again; the first rock comes a quarter of a second in.
    void resetForRun();
    // Every frame: the spawn and launch timers run; the heart timer only with a life missing.
    void advanceTimers(float dt, int lives);
    // A second life: the coin and heart bubbles wait their whole interval again.
    void restartBubbleTimers();
    // Coins collected in the run so far.
    int getCoinsCollected() const { return coinsCollected; }
    // The frame's steps, in the order the game layer calls them.
    void launchStep();      // the first queued shot leaves, at most one every 0.16 s
    void collisions();      // shots against rocks and bubbles, rocks against the ground, the wave
    void spawnStep();       // a rock, a coin bubble, a heart bubble when their time has come
    void cleanUpShots();    // shots gone past the top
    void clearFieldStep();  // empties the field when asked to
    // The touches-ended tap in play that fires an ordinary shot.
    void fireShot(const std::vector<engine::Touch*>& touches);
    void createMeteorit(float t);
    // A coin bubble (or a heart bubble) enters above the visible top.
    void spawnBubble(bool heart);
    // The field is emptied on the next frame.
    void requestClearField() { clearField = true; }
    size_t getShotCount() const { return shots.size(); }
    // The lists the super-power wave sweeps.
    std::vector<engine::Ptr<engine::Sprite>>& getMeteorits() { return meteorits; }
    std::vector<engine::Ptr<engine::Sprite>>& getCoins() { return coins; }
    std::vector<engine::Ptr<engine::Sprite>>& getHearts() { return hearts; }
    // Shots in flight and those still waiting to leave the hero's hand.
    const std::vector<engine::NodePtr>& getShots() const { return shots; }
    const std::vector<engine::NodePtr>& getLaunchQueue() const { return launchQueue; }
    int getBlueStreak() const { return blueStreak; }
    int getRedStreak() const { return redStreak; }

    // ----- taking things off the field (safe while another list is walked: each takes the
    // node out of every list it is in and off the scene) -----
    // A shot leaves the layer, its trail the particle batch, and `shots` and `launchQueue`.
    void removeShot(const engine::NodePtr& shot);
    void removeMeteorit(const engine::NodePtr& rock);
    void removeCoin(const engine::NodePtr& coin);
    void removeHeart(const engine::NodePtr& heart);

    // ----- collisions (Collisions.cpp) -----
    // Callbacks of a rock's "flash" in the middle of its flash after a hit (the flash's parent
    // is the rock): of its own colour it shrinks or is destroyed, of the other colour it grows
    // or is blasted.
    void smallFlashRight(engine::Node* flash);
    void smallFlashWrong(engine::Node* flash);
    // End of a bubble's last action: it leaves the layer and its list.
    void deleteCoin(engine::Node* node);
    void deleteHeart(engine::Node* node);
    // A bubble caught by a shot of its colour or by the wave: it flies to the hero and then
    // leaves (deleteCoin / deleteHeart); the coin or the life is paid at once, once.
    void collectCoin(const engine::Ptr<engine::Sprite>& coin);
    void collectHeart(const engine::Ptr<engine::Sprite>& heart);

private:
    // The first four steps of collisions(); the fifth is the wave's (Powers).
    void shotsAgainstRocks();
    // Coins or hearts against the shots: collected when the colours agree, else burst.
    void shotsAgainstBubbles(std::vector<engine::Ptr<engine::Sprite>>& bubbles, bool areHearts);
    void rocksAgainstGround();
    void hitRock(engine::Sprite& rock, const engine::Node& shot);
    // ----- shots, rocks and bubbles (Playfield.cpp) -----
    void launch(const engine::NodePtr& shot);
    void createShot(bool red);
    bool pickBlue();
    // The nodes that draw the rocks' trails and the shots (see Playfield.cpp).
    void ensureDrawers();
    // False once every tutorial step is done: its gates and steps no longer apply.
    bool isTutorialRunning() const;

    Game& game;
    std::vector<engine::Ptr<engine::Sprite>> meteorits;
    std::vector<engine::NodePtr> shots;
    std::vector<engine::Ptr<engine::Sprite>> coins;
    std::vector<engine::Ptr<engine::Sprite>> hearts;
    std::vector<engine::NodePtr> launchQueue;
    bool clearField = false;
    int blueStreak = 0;
    int redStreak = 0;
    int shotCounter = 0;
    engine::NodePtr rockTrails;
    engine::NodePtr shotPictures;
    int coinsCollected = 0;
    // The spawn pacing: time since the last rock, coin bubble and heart bubble, and the time
    // the next one waits; time since the last launch.
    float meteoritTimer = 0;
    float meteoritInterval = 0;
    float coinTimer = 0;
    float coinInterval = 0;
    float heartTimer = 0;
    float heartInterval = 0;
    float launchTimer = 0;
    // The particle preset a rock's trail starts from, made once.
    engine::Ptr<engine::ParticleSystem> flowerPreset;
};
