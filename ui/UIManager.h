#pragma once
// Owner of every menu, pop-up and the HUD. It is never shown itself: every node it makes goes
// onto the host layer (or one of its containers) and is found again by name. The state flags
// are plain booleans shared with the game layer, which reads them on its next frame or touch.
//
// The operations keep the names the rest of the game knows them by; each screen's operations
// are written in that screen's own file (Hud.cpp, MainMenu.cpp, PauseMenu.cpp,
// AfterDeathMenu.cpp, VideoWindow.cpp, RatePopUp.cpp, SkinMenu.cpp, SplashScreen.cpp), and a
// screen that keeps state of its own keeps it in its own object, owned here.
//
// Sections: construction | the input gate | splash | HUD | main menu | pause and quit |
//           after-death | rewarded-video window | rate pop-up | skin menu | shared helpers |
//           state shared with the game layer

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/widgets/Menu.h"

class Hero;
class Hud;
class Missions;
class MainMenu;
class PauseMenu;
class AfterDeathMenu;
class VideoWindow;
class RatePopUp;
class SkinMenu;

namespace engine {
class Button;
class Label;
class ScrollView;
}  // namespace engine

class UIManager {
public:
    // The menus show and dress the game layer's hero line-up, `heroes`, whose selected slot is
    // `currentSkin`; both belong to the game layer.
    UIManager(engine::Node* hostLayer, std::vector<std::shared_ptr<Hero>>& heroes, int& currentSkin);
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // ===== the input gate (UIManager.cpp) =====
    // The screens whose buttons ask the gate. Run is the playfield of a run, with no screen
    // over it; Settings is the main menu's unfolded audio panel.
    enum class Screen { Run, MainMenu, Settings, SkinMenu, Pause, AfterDeath, VideoWindow, RatePopUp };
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
    bool isRatePopUpOpen() const;
    // Installed by the game layer: true while the game itself has input closed or moves
    // something the menus must wait for (input closed until waitPlay, the touch lock, a hero
    // presentation).
    std::function<bool()> gameInFlight;

    // ===== splash screen (SplashScreen.cpp) =====
    void initSplashScreen();
    // Takes the three splash nodes off the host layer (their animation stops with them).
    void removeSplashScreen();

    // ===== HUD (Hud.cpp) =====
    void initGameMenu();
    void openGameMenu();
    void closeGameMenu();
    void setScore(int score);
    void showCharge(int charge);
    void takeLive(int lives);
    void setCoins(int coins);
    void setMission(int result, float counter, int count);
    void changeMission();
    void shakeMissions();
    void boosterFadeOut();
    void tutorialStep8();
    void flashAllScreen(float t);
    // The super-power charge the bar shows (the game's powers count it).
    int getBoosterCount() const;

    // ===== main menu (MainMenu.cpp) =====
    void initMainMenu(int mission);
    void openMainMenu(bool enableInput);
    void closeMainMenu();
    void menuSettingsCallback(engine::Node* sender);
    void menuRaitingsCallback(engine::Node* sender);
    void menuMusicCallback(engine::Node* sender);
    void menuSoundsCallback(engine::Node* sender);
    void menuSkipCallback(engine::Node* sender);
    void checkMusicSounds();
    void setNew(const std::string& heroName);

    // ===== pause menu and quit notice (PauseMenu.cpp) =====
    void initPauseMenu();
    void menuPauseCallback(engine::Node* sender);
    void pausePlayCallback(engine::Node* sender);
    void pauseMenuCallback(engine::Node* sender);
    void closePauseMenu();
    void initQuitPopUp();

    // ===== after-death menu, share and capture (AfterDeathMenu.cpp) =====
    void initAfterDeathMenu();
    void openAfterDeathMenu(int score);
    void closeAfterDeathMenu();
    void afterDeathNextCallback(engine::Node* sender);
    void afterDeathShareCallback(engine::Node* sender);
    void capture();
    void afterCaptured(bool success, const std::string& path);

    // ===== rewarded-video window (VideoWindow.cpp) =====
    void initVideoAdWindow();
    void openAdWindow(int coins);
    void updateAdWindow(int kind, int points);
    void closeAdWindow();
    void adVideoOkCallBack(engine::Node* sender);
    void adVideoCloseWindowCallback(engine::Node* sender);
    void continueCallback(engine::Node* sender, engine::TouchPhase phase);
    // True while a second-chance or double-coins offer is open and not yet resolved; the
    // game layer acts on a video result only then.
    bool isAdOfferOpen() const;
    // The window is anywhere on screen (offered, waiting for a video, or showing the reward).
    bool isAdWindowUp() const;

    // ===== rate pop-up (RatePopUp.cpp) =====
    void initRatePopUp();
    void openRatePopUp();
    void rateCallback(engine::Node* sender, engine::TouchPhase phase);
    // The back key on the pop-up: the answer "later".
    void rateLater();

    // ===== skin menu (SkinMenu.cpp) =====
    void initSkinMenu();
    void menuSkinsCallback(engine::Node* sender);
    void openSkinMenu(bool centred);
    void closeSkinMenu();
    void closePartsLine(int tag);
    // End of a parts line's close animation: removes the node the skin menu recorded.
    void actionFinished();
    void skinCallback(engine::Node* sender);
    void setBodyParts(const std::string& part, const std::string& kind);
    void setAccessoriesParts(const std::string& part, const std::string& kind);
    void touchEvent(engine::Button* tile, engine::TouchPhase phase);
    void skinDiceCallback(engine::Node* sender);
    void skinBackCallback(engine::Node* sender);
    void skinFullBackCallBack(engine::Node* sender);
    // The skin menu's own state: its tabs, back buttons, dice and arrow once initSkinMenu ran.
    SkinMenu* getSkinMenu() const { return skinMenu.get(); }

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
    bool showCustomOnClose = false;
    // The run that just ended beat the best score stored before it. The run's end stores the
    // new best at once (so a record survives a kill while the video offer is open); the
    // after-death menu reads this to show the new-record line.
    bool newBestScore = false;

    int pendingMission = -1;
    // The mission the main menu's tape shows (its name, number, price and progress).
    int tapeMission = 0;
    int adRewardKind = 0;
    int openPartsLine = -1;
    std::vector<std::string> newAccessories, newHands, newHeads, newPants, newTshirts;

    // Item containers (null until their screen is built).
    engine::Ptr<engine::Menu> mainMenu, settingsMenu, pauseMenu, afterDeathMenu, adWindowMenu, skinMenuTabs;
    engine::Ptr<engine::ScrollView> partsLine;
    // Single nodes built by the main menu and updated by the HUD.
    engine::Ptr<engine::Button> skipButton;
    engine::Ptr<engine::Label> coinsLabel;
    engine::Ptr<engine::Label> scoreAtlas;

private:
    engine::Node* hostLayer;
    std::vector<std::shared_ptr<Hero>>& heroes;
    engine::Vec2 visibleOrigin;
    engine::Size visibleSize;

    // One object per screen that keeps state of its own.
    std::unique_ptr<Hud> hud;
    std::unique_ptr<MainMenu> mainMenuScreen;
    std::unique_ptr<PauseMenu> pauseMenuScreen;
    std::unique_ptr<AfterDeathMenu> afterDeathScreen;
    std::unique_ptr<VideoWindow> videoWindow;
    std::unique_ptr<RatePopUp> ratePopUp;
    std::unique_ptr<SkinMenu> skinMenu;
};

// True while any of the nodes runs an action (a slide, a growth, a flight): a screen is at rest
// when none of its nodes moves.
bool anyMoving(std::initializer_list<const engine::Node*> nodes);
