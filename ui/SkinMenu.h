#pragma once
// The skin menu: five tabs along the bottom edge, each opening a scrolling line of tiles with
// the parts of the heroes the player owns; a tile dresses the custom hero in the middle, the
// dice dresses it at random, the back buttons and the arrow close the line and the menu. It
// keeps its nodes, the open line and the "New" lists the main menu fills.

#include <array>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ScrollView.h"
#include "hero/CustomHero.h"
#include "progress/Roster.h"

class SkinMenu;
class UIManager;

namespace engine {
class Button;
class MenuItem;
}  // namespace engine

// One category of parts: its tab and back button (both tagged with the category), the word in
// the part frame names, the name of the tiles' icons, its "New" list and its screen name.
struct SkinCategory {
    const char* tabName;
    const char* tabImage;
    const char* backName;
    const char* backImage;
    const char* part;
    const char* kind;
    std::vector<std::string> SkinMenu::*newList;
    const char* analyticsName;
};

inline constexpr int kSkinCategoryCount = 5;
inline constexpr int kAccessoryCategory = 0;
// The no-accessory tile's tag; the icon of every tile carries this tag.
inline constexpr int kNoAccessoryTileTag = kNoAccessory;
inline constexpr int kTileIconTag = 10;

const SkinCategory& skinCategory(int tag);

// The scale of an accessory's icon on its tile, by roster index (0 for heroes without one).
float accessoryIconScale(int rosterIndex);

class SkinMenu {
public:
    explicit SkinMenu(UIManager& manager) : ui(manager) {}

    void build();
    // The pictures it reads by file name (the tabs, back buttons, dice and tiles).
    static std::vector<std::string> pictureFiles();
    // The main menu's skins button: opens the menu on the selected hero when it is owned; a
    // star hero not owned shakes its missions, a coin hero not owned glides the line-up back to
    // the custom hero's slot first.
    void menuSkinsCallback(engine::Node* sender);
    // `centred`: the selected hero steps into the middle; otherwise the custom hero shows when
    // the menu closes.
    void open(bool centred);
    void close();
    void skinFullBackCallBack(engine::Node* sender);

    // A tab: opens its parts line (one at a time).
    void skinCallback(engine::Node* sender);
    void setBodyParts(const std::string& part, const std::string& kind);
    void setAccessoriesParts(const std::string& part, const std::string& kind);
    // Closes the open line of that category and empties its "New" list.
    void closePartsLine(int tag);
    void skinBackCallback(engine::Node* sender);
    // End of a parts line's close animation: removes the line that is closing.
    void actionFinished();

    // A tile of the open line, and the dice: both dress the custom hero (made on first use).
    void touchEvent(engine::Button* tile, engine::TouchPhase phase);
    void skinDiceCallback(engine::Node* sender);

    // The tabs and back buttons by category tag, the dice and the arrow (owned by the menu).
    std::array<engine::MenuItem*, kSkinCategoryCount> tabs{};
    std::array<engine::MenuItem*, kSkinCategoryCount> backs{};
    engine::MenuItem* dice = nullptr;
    engine::MenuItem* fullBack = nullptr;

    // True while a tab is moving (the menu sliding, a line opening or closing).
    bool tabsMoving() const;
    // No tab, back button, dice or arrow moves (the menu sliding, a line opening or closing).
    bool isAtRest() const;
    // Re-enables a menu item after `delay` seconds, unless it is gone by then.
    void enableLater(engine::MenuItem* item, float delay, const std::string& key);
    // Marks the tile of the part the custom hero wears in the open line.
    void markWornTile();
    // The outfit the custom hero wears; before it exists, the one a first tap starts from.
    Outfit wornOutfit() const;
    // The hero a new custom hero starts from: the selected one when owned, else the free hero.
    int startingHero() const;

    // The container of the tabs, back buttons, dice and arrow (null until built).
    engine::Ptr<engine::Menu> skinMenuTabs;
    // The open parts line, or the one still sliding away (null when none).
    engine::Ptr<engine::ScrollView> partsLine;
    // The category whose line is open, or -1.
    int openPartsLine = -1;
    // The custom hero is selected when the menu closes (opened on a hero not owned, or dressed).
    bool showCustomOnClose = false;
    // Names of heroes whose parts are new, by category (filled by the main menu).
    std::vector<std::string> newAccessories, newHands, newHeads, newPants, newTshirts;

private:
    UIManager& ui;
};
