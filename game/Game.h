#pragma once
// The one layer of the one scene: it owns the playfield, the hero line-up, the city, the
// missions and the UI manager, receives every touch and the back key, and drives the game from
// its per-frame update.
//
// Sections: scene and set-up | per-frame update | input | members

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

class Carousel;
class City;
class Hero;
class Missions;
class Playfield;
class Powers;
class RunEnd;
class Tutorial;
class UIManager;

class Game : public engine::Layer {
public:
    // Session counters: games started since the last foreground, and seconds played.
    static int games;
    static float sessionTime;

    // ===== scene and set-up =====
    static engine::Ptr<engine::Scene> createScene();
    Game();
    ~Game() override;
    bool init() override;
    void loadResources(float dt);
    // Completion of one sprite-sheet texture; the last one runs the set-up.
    void loaded(engine::Ptr<engine::Texture> texture, const std::string& sheet);
    // Re-opens input after a menu transition.
    void waitPlay(float dt);
    // Cancels a pending waitPlay and schedules it again after `delay`.
    void rescheduleWaitPlay(float delay);
    // Schedules waitPlay after `delay` unless one is pending (the pending one stays).
    void scheduleWaitPlay(float delay);

    // The wallet's notifications.
    virtual void onGoodBalanceChanged(const std::string& itemId, int balance, int added);
    virtual void onCurrencyBalanceChanged(const std::string& itemId, int balance, int added);

    // ===== per-frame update =====
    void update(float dt) override;

    // ===== input =====
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);
    void onKeyReleased(engine::KeyCode key);
    // Starting a run with the hero in the middle, and the main-menu tap on a hero not owned.
    void startGame();
    void getHero();

    // ===== reads for the other parts of the game and for tests =====
    std::vector<std::shared_ptr<Hero>>& getHeroes() { return heroes; }
    UIManager* getUIManager() const { return uiManager.get(); }
    City* getCity() const { return city.get(); }
    Missions* getMissions() const { return missions.get(); }
    const std::vector<engine::Ptr<engine::Sprite>>& getClouds() const { return clouds; }
    bool isSetUp() const { return setUp; }
    int getLives() const { return lives; }
    bool isInputEnabled() const { return inputEnabled; }
    bool isAttackEnabled() const { return attackEnabled; }
    float getGameTime() const { return gameTime; }
    bool isContinued() const { return continued; }
    Playfield& getPlayfield() const { return *playfield; }
    Powers& getPowers() const { return *powers; }
    RunEnd& getRunEnd() const { return *runEnd; }
    Carousel& getCarousel() const { return *carousel; }
    Tutorial& getTutorial() const { return *tutorial; }
    engine::ParticleBatchNode* getParticleBatch() const { return particleBatch.get(); }
    engine::Vec2 getVisibleOrigin() const { return visibleOrigin; }
    engine::Size getVisibleSize() const { return visibleSize; }
    // The hero that plays (slot Hero::currentSkin) and its figure node (tagged slot + 100).
    Hero& currentHero() const;
    engine::Node* currentFigure() const;
    // The roster index of a line-up slot: one less above slot 10 once the custom hero exists.
    static int rosterIndexOfSlot(int slot);

private:
    // The pieces of the game each look after one concern and share the layer's state.
    friend class Playfield;
    friend class Powers;
    friend class RunEnd;
    friend class Carousel;
    friend class Tutorial;

    void runSetUp();
    void buildMenus();
    void insertCustomHero();
    void layOutCarousel();
    void createClouds();
    void driftClouds();
    void advanceTimers(float dt);
    void returnToMainMenuFromPause();
    void hideQuitNotice();
    void onTouchesEndedInMenus();
    void clearEndedTouches(const std::vector<engine::Touch*>& touches);

    // ===== members =====
    std::vector<std::shared_ptr<Hero>> heroes;
    std::unique_ptr<UIManager> uiManager;
    std::unique_ptr<Missions> missions;
    std::unique_ptr<City> city;
    std::unique_ptr<Playfield> playfield;
    std::unique_ptr<Powers> powers;
    std::unique_ptr<RunEnd> runEnd;
    std::unique_ptr<Carousel> carousel;
    std::unique_ptr<Tutorial> tutorial;
    engine::Vec2 visibleOrigin;
    engine::Size visibleSize;
    bool dragged = false;
    bool carouselRelayout = false;
    int lives = 0;
    int coinsCollected = 0;
    float meteoritTimer = 0;
    float meteoritInterval = 0;
    float gameTime = 0;
    float coinTimer = 0;
    float coinInterval = 0;
    float heartTimer = 0;
    float heartInterval = 0;
    float launchTimer = 0;
    engine::Vec2 touchStart;
    engine::Vec2 touchCurrent;
    int swipeDifference = 0;
    bool touchReleased = false;
    std::vector<engine::Ptr<engine::Sprite>> clouds;
    bool tutorialNoPause = false;
    bool attackEnabled = false;
    bool leftTouched = false;
    bool rightTouched = false;
    bool superShotFired = false;
    bool inputEnabled = false;
    bool quitArmed = false;
    bool continued = false;
    int lastChosenHero = 0;
    engine::Ptr<engine::ParticleBatchNode> particleBatch;

    bool setUp = false;
    std::vector<int> walletListeners;
};
