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

// Counted for the application's lifecycle: games started since the last foreground, and
// seconds played. The application owns them; the game layer counts into them.
struct SessionCounters {
    int games = 0;
    float sessionTime = 0;
};

class Game : public engine::Layer {
public:
    // ===== scene and set-up =====
    static engine::Ptr<engine::Scene> createScene(SessionCounters& session);
    explicit Game(SessionCounters& session);
    ~Game() override;
    bool init() override;
    void loadResources();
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
    SessionCounters& getSession() const { return session; }
    bool isSetUp() const { return setUp; }
    bool isInputEnabled() const { return inputEnabled; }
    bool isAttackEnabled() const { return attackEnabled; }
    float getGameTime() const { return gameTime; }
    Playfield& getPlayfield() const { return *playfield; }
    Powers& getPowers() const { return *powers; }
    RunEnd& getRunEnd() const { return *runEnd; }
    Carousel& getCarousel() const { return *carousel; }
    Tutorial& getTutorial() const { return *tutorial; }
    engine::ParticleBatchNode* getParticleBatch() const { return particleBatch.get(); }
    engine::Vec2 getVisibleOrigin() const { return visibleOrigin; }
    engine::Size getVisibleSize() const { return visibleSize; }
    // The line-up slot of the selected hero, the one that plays.
    int getCurrentSkin() const { return currentSkin; }
    void setCurrentSkin(int slot) { currentSkin = slot; }
    // The hero that plays (slot currentSkin) and its figure node (tagged slot + 100).
    Hero& currentHero() const;
    engine::Node* currentFigure() const;
    // The roster index of a line-up slot: one less above slot 10 once the custom hero exists.
    static int rosterIndexOfSlot(int slot);

    // ===== what the pieces change =====
    // Shots and the super power answer touches (the tutorial holds them back between prompts).
    void setAttackEnabled(bool enabled) { attackEnabled = enabled; }
    // Touches reach the game at all (closed during transitions until waitPlay re-opens them).
    void setInputEnabled(bool enabled) { inputEnabled = enabled; }

private:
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
    SessionCounters& session;
    std::vector<std::shared_ptr<Hero>> heroes;
    int currentSkin = 0;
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
    // The difficulty's clock: seconds of play in the run (not the menus, not the video offer).
    float gameTime = 0;
    std::vector<engine::Ptr<engine::Sprite>> clouds;
    bool attackEnabled = false;
    bool leftTouched = false;
    bool rightTouched = false;
    bool inputEnabled = false;
    bool quitArmed = false;
    engine::Ptr<engine::ParticleBatchNode> particleBatch;

    bool setUp = false;
    // The frame the set-up ran in, which draws the main menu first.
    uint64_t menuFrame = 0;
    std::vector<int> walletListeners;
};
