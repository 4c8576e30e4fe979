#pragma once
// The skin menu's own state: its tabs, back buttons, dice and arrow, the parts line that is
// closing, and the tables the screen is built from. The operations themselves are the UI
// manager's (SkinMenu.cpp), under the names the rest of the game calls them by.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "hero/CustomHero.h"
#include "progress/Roster.h"

class UIManager;

namespace engine {
class MenuItem;
class ScrollView;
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
    std::vector<std::string> UIManager::*newList;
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

private:
    UIManager& ui;
};
