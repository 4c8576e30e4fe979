#pragma once
// The main menu: the sky, the title, the mission tape with its skip button, the best score, the
// coin counter, the settings button with its folding panel of audio switches, the skins and
// ratings buttons. Built once, then only slid out (a run, the skin menu) and back in; the two
// slides are exact inverses made of relative moves.
//
// The nodes live on the host layer and are owned by the scene graph; this object keeps plain
// pointers to the ones it moves (they live as long as the layer).

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/widgets/Menu.h"

class UIManager;

// The stored best score as the menus show it: a value that is not a whole number or lies outside
// 0..kMaxBestScore shows as the nearest safe value, with one log line per `logged` flag.
inline constexpr int kMaxBestScore = 1 << 30;
int readBestScore(bool& logged);

namespace engine {
class Button;
class Label;
}  // namespace engine

class MainMenu {
public:
    explicit MainMenu(UIManager& manager) : ui(manager) {}

    // The pictures it reads by file name when it is built.
    static std::vector<std::string> pictureFiles();
    void build(int mission);
    void open(bool enableInput);
    void close();

    // The buttons' actions; the settings and skip buttons ask the input gate first.
    void menuSettingsCallback(engine::Node* sender);
    void menuRaitingsCallback(engine::Node* sender);
    void menuMusicCallback(engine::Node* sender);
    void menuSoundsCallback(engine::Node* sender);
    void menuSkipCallback(engine::Node* sender);
    // Sets the switches of the settings and pause panels from the stored music and sounds.
    void checkMusicSounds();
    void setNew(const std::string& heroName);

    bool isSettingsUnfolded() const { return settingsUnfolded; }
    // No slide, mission change or shake moves the menu. The settings button is left out: its
    // own 0.5 s lock runs as an action on it.
    bool isAtRest() const;
    bool isSettingsAtRest() const;

    // Item containers: the menu's buttons and the settings panel's switches (null until built).
    engine::Ptr<engine::Menu> mainMenu, settingsMenu;
    // Single nodes built here and updated by the HUD.
    engine::Ptr<engine::Button> skipButton;
    engine::Ptr<engine::Label> coinsLabel;
    engine::Ptr<engine::Label> scoreAtlas;
    // The mission the tape shows (its name, number, price and progress).
    int tapeMission = 0;

private:
    void buildTape(int mission);
    void buildItems();
    void buildSkipButton(int mission);
    void buildCoinCounter();
    void buildSettingsPanel();
    void fitCoinCounter(float panelRight);
    void showBestScore();
    void foldSettings();
    void flyTapeThroughMissionChange(engine::Vec2 drop);

    UIManager& ui;
    engine::Node* title = nullptr;
    engine::Node* tape = nullptr;
    engine::Node* grass = nullptr;
    engine::Node* settings = nullptr;
    engine::Node* skins = nullptr;
    engine::Node* raitings = nullptr;
    engine::Node* money = nullptr;
    engine::Node* panel = nullptr;
    engine::Label* bestScore = nullptr;

    // The menu is in view (between an open and the next close); a second open or close moves
    // nothing, so the nodes never drift from their two resting places.
    bool shown = false;
    // The settings panel is unfolded, or unfolding.
    bool settingsUnfolded = false;
    bool bestScoreLogged = false;
};
