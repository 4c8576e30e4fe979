/*
 * Creates the screen objects, spreads the building of their nodes over later frames, and decides
 * which screen may take a tap. Construction makes the objects; deferScreens then marks the later
 * ones as waiting, and each is built once, either in its turn or when an accessor asks for it. The
 * input gate first works out the topmost screen from the shared flags and the pop-ups' own state,
 * then applies that screen's conditions.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/MenuItem.h"
#include "services/PlatformServices.h"
#include "ui/AfterDeathMenu.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/RatePopUp.h"
#include "ui/SkinMenu.h"
#include "ui/SplashScreen.h"
#include "ui/VideoWindow.h"

// The hero list and the selected slot are kept as references, so both must outlive this object.
// The visible area is read once, before the screens receive this manager, and is not refreshed
// here afterwards.
UIManager::UIManager(engine::Node* host, std::vector<std::shared_ptr<Hero>>& heroList,
                     int& selectedSlot)
    : currentSkin(selectedSlot), hostLayer(host), heroes(heroList) {
    visibleOrigin = engine::Director::getInstance().getVisibleOrigin();
    visibleSize = engine::Director::getInstance().getVisibleSize();
    hudScreen = std::make_unique<Hud>(*this);
    mainMenuScreen = std::make_unique<MainMenu>(*this);
    pauseMenuScreen = std::make_unique<PauseMenu>(*this);
    afterDeathScreen = std::make_unique<AfterDeathMenu>(*this);
    videoWindowScreen = std::make_unique<VideoWindow>(*this);
    ratePopUpScreen = std::make_unique<RatePopUp>(*this);
    skinMenuScreen = std::make_unique<SkinMenu>(*this);
    splashScreenScreen = std::make_unique<SplashScreen>(*this);
}

// Defined here because the unique_ptr members need the complete screen types, which the header
// only forward-declares.
UIManager::~UIManager() = default;

// ===== the screens built after the set-up =====

void UIManager::deferScreens() {
    // Places are reserved in the order of the Deferred values, so a screen built early or late
    // still draws where its turn would have put it.
    for (Waiting& screen : deferred) {
        screen.waiting = true;
        screen.arrivals = engine::reserveArrivals();
    }
    if (screensWithSetUp) {
        buildWaitingScreens();
    }
}

void UIManager::build(Deferred screen) {
    Waiting& entry = deferred[static_cast<size_t>(screen)];
    if (!entry.waiting) {
        return;
    }
    // Cleared before building, so a screen that calls its own accessor during its build gets the
    // object back instead of starting a second build.
    entry.waiting = false;
    // Stays in force until the function returns, so the nodes made in the switch take the reserved
    // places.
    const engine::ArrivalScope inPlace(entry.arrivals);
    switch (screen) {
        case Deferred::Pause:
            pauseMenuScreen->build();
            break;
        case Deferred::AfterDeathRibbon:
            afterDeathScreen->buildRibbon();
            break;
        case Deferred::AfterDeathButtons:
            afterDeathScreen->buildButtons();
            break;
        case Deferred::SkinMenu:
            skinMenuScreen->build();
            break;
        case Deferred::VideoWindow:
            videoWindowScreen->build();
            break;
        case Deferred::RatePopUp:
            ratePopUpScreen->build();
            break;
        case Deferred::QuitNotice:
            pauseMenuScreen->initQuitPopUp();
            break;
        case Deferred::ServiceOverlays:
            PlatformServices::getInstance().prepareOverlays();
            break;
    }
}

// The lowest waiting index goes first. If pauseMenu() has already built Pause (0) and QuitNotice
// (6), the next call builds AfterDeathRibbon (1).
bool UIManager::buildNextScreen() {
    for (size_t i = 0; i < kDeferredCount; ++i) {
        if (deferred[i].waiting) {
            build(static_cast<Deferred>(i));
            return true;
        }
    }
    return false;
}

void UIManager::buildWaitingScreens() {
    // Ends because each successful call clears one waiting flag.
    while (buildNextScreen()) {
    }
}

bool UIManager::hasWaitingScreens() const {
    return std::any_of(deferred.begin(), deferred.end(),
                       [](const Waiting& screen) { return screen.waiting; });
}

// ===== the input gate =====

bool anyMoving(std::initializer_list<const engine::Node*> nodes) {
    // Null nodes count as still, so screens can pass nodes they have not made yet.
    for (const engine::Node* node : nodes) {
        if (node && node->getNumberOfRunningActions() > 0) {
            return true;
        }
    }
    return false;
}

// The order of the tests is the stacking order: with a pop-up over the pause menu, the pop-up
// wins. The members are read directly, not through the accessors, so asking never builds a waiting
// screen. Run is also the answer when nothing is shown, which is why acceptsTap checks inGame for
// it.
UIManager::Screen UIManager::topScreen() const {
    if (ratePopUpScreen->isOpen()) {
        return Screen::RatePopUp;
    }
    if (videoWindowScreen->isAdWindowUp()) {
        return Screen::VideoWindow;
    }
    if (pauseOpen) {
        return Screen::Pause;
    }
    if (afterDeathOpen) {
        return Screen::AfterDeath;
    }
    if (skinMenuOpen) {
        return Screen::SkinMenu;
    }
    if (mainMenuShown && !inGame) {
        return mainMenuScreen->isSettingsUnfolded() ? Screen::Settings : Screen::MainMenu;
    }
    return Screen::Run;
}

bool UIManager::isModalUp() const {
    return ratePopUpScreen->isOpen() || videoWindowScreen->isAdWindowUp();
}

bool UIManager::acceptsTap(Screen screen) const {
    const Screen top = topScreen();
    // The unfolded settings panel lies beside the main menu's buttons, which stay live.
    const bool onTop = top == screen || (screen == Screen::MainMenu && top == Screen::Settings);
    if (!onTop) {
        return false;
    }
    // An empty std::function throws when called, so an uninstalled hook counts as not busy.
    const bool gameBusy = gameInFlight && gameInFlight();
    // Only the playfield, main menu, settings and skin menu wait for the game. Pause, after-death
    // and the pop-ups answer even while it is busy.
    switch (screen) {
        case Screen::Run:
            return inGame && !gameBusy;
        case Screen::MainMenu:
            return menuInputEnabled && !gameBusy && mainMenuScreen->isAtRest();
        case Screen::Settings:
            return menuInputEnabled && !gameBusy && mainMenuScreen->isAtRest() &&
                   mainMenuScreen->isSettingsAtRest();
        case Screen::SkinMenu:
            return !gameBusy && skinMenuScreen->isAtRest();
        case Screen::Pause:
            // A leave request is in flight until the frame update ends the run.
            return inGame && !pauseToMenuRequested && pauseMenuScreen->isAtRest();
        case Screen::AfterDeath:
            return afterDeathScreen->isAtRest();
        case Screen::VideoWindow:
            return videoWindowScreen->isAtRest();
        case Screen::RatePopUp:
            return ratePopUpScreen->isAtRest();
    }
    return false;
}

void UIManager::hideSprite(engine::Node* node) {
    if (node) {
        node->setPosition(visibleSize.width * 0.5f, visibleSize.height * 2);
    }
}

// The flag is set even when the node is null or of another type, so the call also reopens menu
// input on its own.
void UIManager::enableButton(engine::Node* node) {
    if (node && node->getName() == "skipMission") {
        if (auto* button = dynamic_cast<engine::Button*>(node)) {
            button->setEnabled(true);
        }
    } else if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        item->setEnabled(true);
    }
    menuInputEnabled = true;
}
