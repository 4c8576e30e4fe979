#pragma once
// Owner of every menu, pop-up and the HUD. It is never shown itself: every node a screen makes
// goes onto the host layer (or one of its containers) and is found again by name. The state
// flags are plain booleans shared with the game layer, which reads them on its next frame or
// touch.
//
// Each screen is one object owned here (Hud, MainMenu, PauseMenu, AfterDeathMenu, VideoWindow,
// RatePopUp, SkinMenu, SplashScreen), with its operations, its nodes and the state no other
// screen reads; the game calls the screen itself (`ui.hud().setScore(...)`,
// `ui.skinMenu().open(true)`). What stays here is what the screens share: the input gate, the
// state flags and a few helpers.
//
// Sections: construction | the input gate | the screens | shared helpers |
//           what the game layer hands the menus | state shared with the game layer

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

class Hero;
class Hud;
class Missions;
class MainMenu;
class PauseMenu;
class AfterDeathMenu;
class VideoWindow;
class RatePopUp;
class SkinMenu;
class SplashScreen;

class UIManager {
public:
    // The menus show and dress the game layer's hero line-up, `heroes`, whose selected slot is
    // `currentSkin`; both belong to the game layer.
    UIManager(engine::Node* hostLayer, std::vector<std::shared_ptr<Hero>>& heroes,
              int& currentSkin);
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // ===== the input gate (UIManager.cpp) =====
    // The screens whose buttons ask the gate. Run is the playfield of a run, with no screen
    // over it; Settings is the main menu's unfolded audio panel.
    enum class Screen {
        Run,
        MainMenu,
        Settings,
        SkinMenu,
        Pause,
        AfterDeath,
        VideoWindow,
        RatePopUp
    };
    // The one question every button of every screen (and the game layer's menu taps and back
    // key) asks before it acts. Open only while `screen` is the one on top, at rest (none of its
    // nodes moving), with no modal pop-up over it, and nothing in flight: no screen sliding, no
    // mission change, no hero presentation, no run starting, input not closed until waitPlay.
    // A refused tap does nothing at all: no sound, no analytics, no coins.
    bool acceptsTap(Screen screen) const;
    // The screen that is up on top now (the topmost one shown, whether or not it is at rest).
    Screen topScreen() const;
    // A pop-up that holds all input while it is up: the rate pop-up or the video window.
    bool isModalUp() const;
    // Installed by the game layer: true while the game itself has input closed or moves
    // something the menus must wait for (input closed until waitPlay, the touch lock, a hero
    // presentation).
    std::function<bool()> gameInFlight;

    // ===== the screens =====
    // The HUD and the main menu are built by the set-up. The other screens are built after the
    // main menu is up and takes taps: one in each frame after its first (buildNextScreen), or,
    // when a caller asks for one before its turn (a tap or the back key in the first frames),
    // at once by its accessor here. Until then its object holds no nodes, and the input gate
    // treats it as closed (it cannot have been opened). Once built it has the nodes, names,
    // pictures and draw order it would have had if built with the set-up.
    Hud& hud() { return *hudScreen; }
    MainMenu& mainMenu() { return *mainMenuScreen; }
    PauseMenu& pauseMenu() {
        build(Deferred::Pause);
        build(Deferred::QuitNotice);
        return *pauseMenuScreen;
    }
    AfterDeathMenu& afterDeathMenu() {
        build(Deferred::AfterDeathRibbon);
        build(Deferred::AfterDeathButtons);
        return *afterDeathScreen;
    }
    VideoWindow& videoWindow() {
        build(Deferred::VideoWindow);
        return *videoWindowScreen;
    }
    RatePopUp& ratePopUp() {
        build(Deferred::RatePopUp);
        return *ratePopUpScreen;
    }
    SkinMenu& skinMenu() {
        build(Deferred::SkinMenu);
        return *skinMenuScreen;
    }
    SplashScreen& splashScreen() { return *splashScreenScreen; }
    // These read a screen as it stands and never build it.
    const Hud& hud() const { return *hudScreen; }
    const MainMenu& mainMenu() const { return *mainMenuScreen; }
    const PauseMenu& pauseMenu() const { return *pauseMenuScreen; }
    const AfterDeathMenu& afterDeathMenu() const { return *afterDeathScreen; }
    const VideoWindow& videoWindow() const { return *videoWindowScreen; }
    const RatePopUp& ratePopUp() const { return *ratePopUpScreen; }
    const SkinMenu& skinMenu() const { return *skinMenuScreen; }

    // The set-up's part: the screens after the main menu wait for their turn, each with its
    // place in the draw order kept from this moment (or are built now, with screensWithSetUp).
    void deferScreens();
    // Every screen built with the set-up, none left for later frames: for tests that look at
    // them all right after the set-up.
    bool screensWithSetUp = false;
    // In a frame after the main menu's first: builds the next screen waiting; false when none
    // was left.
    bool buildNextScreen();
    // Builds every screen still waiting.
    void buildWaitingScreens();
    // True while a screen still waits for its turn.
    bool hasWaitingScreens() const;

    // ===== shared helpers (UIManager.cpp) =====
    // Parks a node at (0.5 w, 2 h), out of sight above the screen.
    void hideSprite(engine::Node* node);
    // Enables the node again ("skipMission" is a button, everything else a menu item) and
    // sets menuInputEnabled.
    void enableButton(engine::Node* node);

    engine::Node* getHostLayer() const { return hostLayer; }
    std::vector<std::shared_ptr<Hero>>& getHeroes() { return heroes; }
    engine::Vec2 getVisibleOrigin() const { return visibleOrigin; }
    engine::Size getVisibleSize() const { return visibleSize; }

    // ===== what the game layer hands the menus =====
    // The game's missions (the tape, the skip): null until the game layer has built them.
    Missions* missions = nullptr;
    // Called when a tapped menu needs the game layer to act (the game layer installs them).
    // Run a pending waitPlay again after `delay` (cancelling the pending one).
    std::function<void(float delay)> rescheduleWaitPlay;
    // The hero line-up's glide (the game layer's carousel holds it): the speed of the glide
    // step under way, 0 at rest, which the skins button waits for; the main menu's opening
    // clears it.
    std::function<int()> readDifferenceSwipe;
    std::function<void()> clearDifferenceSwipe;
    int differenceSwipe() const { return readDifferenceSwipe ? readDifferenceSwipe() : 0; }

    // ===== state shared with the game layer =====
    // The line-up slot of the selected hero, the one that plays (the game layer's).
    int& currentSkin;
    bool menuInputEnabled = false;
    bool gameTouchEnabled = true;
    bool inGame = false;
    bool mainMenuShown = false;
    bool mainMenuSettled = false;
    bool pauseOpen = false;
    bool pauseToMenuRequested = false;
    bool skinMenuOpen = false;
    bool adWindowCloseRequested = false;
    bool afterDeathOpen = false;
    // The run that just ended beat the best score stored before it. The run's end stores the
    // new best at once (so a record survives a kill while the video offer is open); the
    // after-death menu reads this to show the new-record line.
    bool newBestScore = false;

    // A completed mission still to be shown when the main menu opens; -1 once the tape changed.
    int pendingMission = -1;

private:
    // The screens built after the set-up, in the order they are built, and last the texts of
    // what the platform's services show over the game (an interstitial).
    enum class Deferred {
        Pause,
        AfterDeathRibbon,
        AfterDeathButtons,
        SkinMenu,
        VideoWindow,
        RatePopUp,
        QuitNotice,
        ServiceOverlays
    };
    static constexpr size_t kDeferredCount = 8;
    struct Waiting {
        bool waiting = false;
        engine::ArrivalSpan arrivals;  // its place in the draw order, kept from the set-up
    };
    // Builds that screen now if it still waits (nothing otherwise).
    void build(Deferred screen);

    std::array<Waiting, kDeferredCount> deferred{};
    engine::Node* hostLayer;
    std::vector<std::shared_ptr<Hero>>& heroes;
    engine::Vec2 visibleOrigin;
    engine::Size visibleSize;

    // One object per screen: its operations, its nodes and the state no other screen reads.
    std::unique_ptr<Hud> hudScreen;
    std::unique_ptr<MainMenu> mainMenuScreen;
    std::unique_ptr<PauseMenu> pauseMenuScreen;
    std::unique_ptr<AfterDeathMenu> afterDeathScreen;
    std::unique_ptr<VideoWindow> videoWindowScreen;
    std::unique_ptr<RatePopUp> ratePopUpScreen;
    std::unique_ptr<SkinMenu> skinMenuScreen;
    std::unique_ptr<SplashScreen> splashScreenScreen;
};

// True while any of the nodes runs an action (a slide, a growth, a flight): a screen is at rest
// when none of its nodes moves.
bool anyMoving(std::initializer_list<const engine::Node*> nodes);
