// The skin menu: five tabs along the bottom edge, each opening a scrolling line of tiles with
// the parts of the heroes the player owns; a tile dresses the custom hero in the middle, the
// dice dresses it at random, the back buttons and the arrow close the line and the menu.
//
// Sections: tables | building | opening and closing the menu | parts lines | the custom hero |
//           tiles and the dice | state helpers
#include "ui/SkinMenu.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "hero/Hero.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

using namespace engine;

// ===== tables =====

namespace {

// A row's position is its tag: tabs, back buttons and openPartsLine all use it as the index, so
// reordering rows reorders the tabs. The kind strings also name the tile icons, and touchEvent and
// partOf compare against them letter for letter; change one in all of these places or none. The
// member pointer picks the list of new items that belongs to the row.
const std::array<SkinCategory, kSkinCategoryCount> kCategories = {{
    {"acsessrize", "HeroMenu/Acsessrize.png", "acsessrizeBack", "HeroMenu/AcsessrizeBack.png",
     "Accessories", "acsessrize", &SkinMenu::newAccessories, "SkinAccessories"},
    {"hands", "HeroMenu/Hands.png", "handsBack", "HeroMenu/HandsBack.png", "Hand", "hand",
     &SkinMenu::newHands, "SkinHands"},
    {"heads", "HeroMenu/Head.png", "headsBack", "HeroMenu/HeadBack.png", "Head", "head",
     &SkinMenu::newHeads, "SkinHead"},
    {"pants", "HeroMenu/Pants.png", "pantsBack", "HeroMenu/PantsBack.png", "Pants", "pants",
     &SkinMenu::newPants, "SkinPants"},
    {"tshirts", "HeroMenu/T-shirts.png", "tshirtsBack", "HeroMenu/T-shirtsBack.png", "Body", "body",
     &SkinMenu::newTshirts, "SkinBody"},
}};

// By roster index. Popeye's icon (230 x 250) is drawn at 0.9 so that it sits inside its tile
// like the others; Hodor has no accessory and never gets a tile.
constexpr std::array<float, kRosterSize> kAccessoryIconScale = {
    0.6f, 0,    0.6f, 0.6f,  0,    0.75f, 0.75f, 1.5f, 0,    0,     // 0-9
    0,    1.0f, 0,    0,     0.6f, 0,     0,     0,    0,    1.0f,  // 10-19
    1.0f, 0,    0.6f, 1.0f,  0,    0.7f,  0.6f,  0.6f, 1.0f, 0.6f,  // 20-29
    0,    0.7f, 1.5f, 0.95f, 0,    0.9f,  1.25f, 0,    1.4f, 1.0f,  // 30-39
    0.6f,                                                           // 40
};

constexpr const char* kTileImage = "HeroMenu/Square.png";
constexpr const char* kNewBadge = "NewEqip.png";
constexpr const char* kBadgeName = "bage";
constexpr const char* kDiceImage = "HeroMenu/Dice2.png";
constexpr const char* kNoAccessoryImage = "HeroMenu/Off.png";
constexpr const char* kArrowFrame = "Next.png";
// The menu lies above the parts line, so the back buttons and tabs are drawn over the tiles where
// they meet.
constexpr int kMenuZ = 5;
constexpr int kLineZ = 4;
// The tint of the tile whose part the custom hero wears.
constexpr Color3B kWornTint{150, 235, 130};

// Durations of the moves.
constexpr float kSlideIn = 0.5f;
constexpr float kSlideInRate = 0.1f;
constexpr float kSlideOutRate = 0.65f;
constexpr float kLineMove = 0.15f;
// A line's back button and the line rise this much (times the button's height) as it opens and
// drop the same on its close: the two are exact inverses, so any number of them leaves the
// button where it started. The whole height, so that the button stands whole on screen.
constexpr float kLineRise = 1.0f;
constexpr float kHeroMove = 0.5f;

Size sizeOf(const Node* node) {
    return node ? node->getContentSize() : Size{};
}

// Runs a move-by on a node, eased out at `rate` (no ease at rate 0).
void slide(Node* node, float duration, Vec2 by, float rate = 0) {
    if (!node) {
        return;
    }
    auto move = moveBy(duration, by);
    node->runAction(rate > 0 ? easeOut(move, rate) : move);
}

// Gives null both for a missing menu and for a name it does not hold, so callers test the result
// once before using it.
MenuItem* findItem(const Ptr<Menu>& menu, const char* name) {
    return menu ? menu->getChildByName<MenuItem>(name) : nullptr;
}

void logScreen(const std::string& screen) {
    PlatformServices& platform = PlatformServices::getInstance();
    platform.gaSetScreenName(screen);
    platform.flurryLogEvent(screen);
    platform.gameAnalyticsLogEvent("Screen:" + screen);
}

// Tells whether the custom hero has been created. Slot numbers depend on it: from slot 10 on, the
// heroes stand one place further along once it exists, so rosterIndexOfSlot needs this answer to
// turn a slot into a hero.
bool freakIsUsed() {
    return Storage::getInstance().getFreakIsUsed();
}

// The part a line's kind stands for, in an outfit.
int partOf(const Outfit& outfit, const std::string& kind) {
    if (kind == "body") {
        return outfit.body;
    }
    if (kind == "head") {
        return outfit.head;
    }
    if (kind == "hand") {
        return outfit.hands;
    }
    if (kind == "pants") {
        return outfit.pants;
    }
    // What is left is the accessory kind; an unknown kind would also end here.
    return outfit.accessory;
}

}  // namespace

const SkinCategory& skinCategory(int tag) {
    // A tag out of range stops a debug build. With asserts compiled out it is clamped to the
    // nearest row instead, so -1 gives the first category and 7 the last, and the array is never
    // read outside its bounds.
    assert(tag >= 0 && tag < kSkinCategoryCount);
    return kCategories[static_cast<size_t>(std::clamp(tag, 0, kSkinCategoryCount - 1))];
}

float accessoryIconScale(int rosterIndex) {
    // An index outside the roster gives 0, the same value the table holds for heroes without an
    // accessory icon; a picture at scale 0 is not seen.
    return isRosterIndex(rosterIndex) ? kAccessoryIconScale[static_cast<size_t>(rosterIndex)] : 0;
}

// ===== building =====

std::vector<std::string> SkinMenu::pictureFiles() {
    // Lists the pictures the menu loads by file name: a tab and a back button for each category,
    // then three shared ones. The badge and the arrow are missing on purpose, as they are fetched
    // by sprite frame name.
    std::vector<std::string> files;
    for (const SkinCategory& category : kCategories) {
        files.insert(files.end(), {category.tabImage, category.backImage});
    }
    files.insert(files.end(), {kDiceImage, kTileImage, kNoAccessoryImage});
    return files;
}

// Places every item just outside the visible area. The opening and closing methods then move the
// items by relative steps, so the offsets here and the distances in open, close, skinCallback and
// closePartsLine belong together: changing one alone leaves an item half on screen or out of
// reach.
void SkinMenu::build() {
    const Vec2 origin = ui.getVisibleOrigin();
    const Size visible = ui.getVisibleSize();
    const float OX = origin.x, OY = origin.y, W = visible.width, H = visible.height;
    // The tabs are sized for a view 1536 points wide; on one 768 wide they are drawn at half size.
    const float s = W / 1536;

    skinMenuTabs = Menu::create();
    skinMenuTabs->setPosition(0, 0);

    for (int tag = 0; tag < kSkinCategoryCount; ++tag) {
        const SkinCategory& category = skinCategory(tag);

        auto tab = MenuItemImage::createWithFiles(category.tabImage, category.tabImage,
                                                  [this](Node* sender) { skinCallback(sender); });
        const Size t = tab->getContentSize();
        tab->setScale(s);
        // Tabs stand side by side at their scaled width, each centred in its own place: with a
        // picture 300 wide at scale 0.5, tag 2 is centred at 2.5 * 150 = 375 from the left. Half
        // the scaled height below the edge hides a tab exactly, and open raises it by the full
        // scaled height.
        tab->setPosition(OX + (static_cast<float>(tag) + 0.5f) * t.width * s,
                         OY - 0.5f * t.height * s);
        tab->setName(category.tabName);
        tab->setTag(tag);
        auto badge = Sprite::createWithSpriteFrameNameOrEmpty(kNewBadge);
        const Size b = badge->getContentSize();
        // Measured in the tab's own unscaled points, since the badge is a child and shrinks with
        // the tab. It sits flush in the upper right corner.
        badge->setPosition(t.width - 0.5f * b.width, t.height - 0.5f * b.height);
        badge->setOpacity(0);
        tab->addChild(badge, 0, kBadgeName);

        auto back =
            MenuItemImage::createWithFiles(category.backImage, category.backImage,
                                           [this](Node* sender) { skinBackCallback(sender); });
        const Size k = back->getContentSize();
        // The back button keeps its full size, unlike the tabs, and waits directly below the lower
        // left corner. All of them share this place, which works because only one line is open at
        // a time.
        back->setPosition(OX + 0.5f * k.width, OY - 0.5f * k.height);
        back->setName(category.backName);
        // The back button carries its tab's tag, which is how skinBackCallback knows the line to
        // close.
        back->setTag(tag);

        // Plain pointers for quick access by tag; the items themselves are held by skinMenuTabs.
        tabs[static_cast<size_t>(tag)] = tab.get();
        backs[static_cast<size_t>(tag)] = back.get();
        skinMenuTabs->addItem(tab);
        skinMenuTabs->addItem(back);
    }

    auto diceItem = MenuItemImage::createWithFiles(
        kDiceImage, kDiceImage, [this](Node* sender) { skinDiceCallback(sender); });
    const Size d = diceItem->getContentSize();
    // The centre waits one width beyond the right edge. open brings it back 1.8 widths, so a dice
    // 100 wide ends centred 80 inside the edge, with 30 points to spare beside it.
    diceItem->setPosition(OX + W + d.width, OY + 3 * d.height);
    diceItem->setName("dice");
    dice = diceItem.get();
    skinMenuTabs->addItem(diceItem);

    auto arrow = MenuItemImage::createWithFrames(
        kArrowFrame, kArrowFrame, [this](Node* sender) { skinFullBackCallBack(sender); });
    const Size a = arrow->getContentSize();
    arrow->setPosition(OX - 0.6f * a.width, OY + H - 0.6f * a.height);
    // The negative horizontal scale mirrors the picture, so the "next" arrow points back. Its
    // position uses the unscaled width: from 0.6 widths outside the edge, the 1.2 widths of open
    // bring it 0.6 widths inside.
    arrow->setScale(-0.7f, 0.7f);
    arrow->setName("fullBackSkin");
    fullBack = arrow.get();
    skinMenuTabs->addItem(arrow);

    ui.getHostLayer()->addChild(skinMenuTabs, kMenuZ);
}

// ===== opening and closing the menu =====

void SkinMenu::menuSkinsCallback(Node* sender) {
    std::vector<std::shared_ptr<Hero>>& heroes = ui.getHeroes();
    if (!ui.acceptsTap(UIManager::Screen::MainMenu) ||
        (sender && sender->getNumberOfRunningActions() > 0) || ui.differenceSwipe() > 0 ||
        ui.skinMenuOpen || heroes.empty()) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    // currentSkin is clamped before it is used as an index, so a selection past the end of the
    // line-up means the last hero.
    const int slot = std::clamp(ui.currentSkin, 0, static_cast<int>(heroes.size()) - 1);
    const int index = rosterIndexOfSlot(slot, freakIsUsed());
    // An owned hero opens the menu where it stands, and open(true) moves it and its neighbours
    // into place.
    if (Wallet::getInstance().getItemBalance(rosterItemId(index)) >= 1) {
        ui.mainMenu().close();
        open(true);
        return;
    }
    // A hero up to slot 10 that is not owned opens no menu: its missions are shown instead and the
    // main menu stays.
    if (slot <= kCustomHeroSlot) {
        ui.hud().shakeMissions();
        heroes[static_cast<size_t>(slot)]->showMissions();
        return;
    }

    // A coin hero the player does not own: the line-up glides back to slot 10 first.
    const Vec2 origin = ui.getVisibleOrigin();
    const float OX = origin.x, OY = origin.y, W = ui.getVisibleSize().width;
    // The number of places to glide, at a tenth of a second each: from slot 13 it is 3 places in
    // 0.3 seconds.
    const int d = slot - kCustomHeroSlot;
    const float duration = 0.1f * static_cast<float>(d);
    for (size_t i = 0; i < heroes.size(); ++i) {
        Hero& hero = *heroes[i];
        const int position = static_cast<int>(i);
        // Slot 10 and its two neighbours get absolute targets, because they must end exactly in
        // the menu's arrangement: one figure in the middle and the others a quarter of the screen
        // beyond the edges.
        if (position == kCustomHeroSlot) {
            hero.runTwoActionHero(moveTo(duration, {OX + 0.5f * W, OY + 500}), scaleTo(0.1f, 2));
        } else if (position == kCustomHeroSlot - 1) {
            hero.runTwoActionHero(moveTo(duration, {OX - 0.25f * W, OY + 500}), scaleTo(0.1f, 1));
        } else if (position == kCustomHeroSlot + 1) {
            hero.runTwoActionHero(moveTo(duration, {OX + 1.25f * W, OY + 500}), scaleTo(0.1f, 1));
        } else {
            // The rest shift right by half a screen for each place, the spacing of the line-up, so
            // 3 places make one and a half screens. The vertical part brings each figure to the
            // menu's height from wherever it stands.
            const Vec2 by{0.5f * W * static_cast<float>(d), OY + 500 - hero.getPositionHeroY()};
            hero.runTwoActionHero(moveBy(duration, by), scaleTo(0.1f, 1));
        }
    }
    ui.mainMenu().close();
    // Passing false tells open that the heroes are already on their way. currentSkin still names
    // the hero that is not owned; touchEvent relies on that to leave the custom hero's outfit
    // alone.
    open(false);
}

void SkinMenu::open(bool centred) {
    std::vector<std::shared_ptr<Hero>>& heroes = ui.getHeroes();
    const Vec2 origin = ui.getVisibleOrigin();
    const float OX = origin.x, OY = origin.y, W = ui.getVisibleSize().width;
    const float s = W / 1536;
    // A menu opened by the glide shows slot 10 while currentSkin says otherwise, so close has to
    // move the selection there even if no tile is tapped.
    showCustomOnClose = !centred;

    if (Node* background = ui.getHostLayer()->getChildByName("backgroundMM")) {
        background->runAction(fadeIn(kSlideIn));
    }
    if (MenuItem* money = findItem(ui.mainMenu().mainMenu, "moneyWithCount")) {
        // The slides from here on are relative, and close undoes each by the same distance. A
        // distance changed here must be changed there too, or the item drifts a little further
        // with every visit.
        slide(money, kSlideIn, {-3 * sizeOf(money).width, 0}, kSlideInRate);
    }
    slide(fullBack, kSlideIn, {1.2f * sizeOf(fullBack).width, 0}, kSlideInRate);
    slide(dice, kSlideIn, {-1.8f * sizeOf(dice).width, 0}, kSlideInRate);
    // The tabs are drawn scaled, so the height they rise is scaled as well; close takes off the
    // same amount.
    const float rise = sizeOf(tabs[0]).height * s;
    for (MenuItem* tab : tabs) {
        slide(tab, kSlideIn, {0, rise}, kSlideInRate);
    }

    const int current = ui.currentSkin;
    // The neighbours are pushed a quarter of the screen beyond the edges to leave the middle free.
    // The first and last heroes have only one neighbour, hence the two bounds checks.
    if (centred && current >= 0 && current < static_cast<int>(heroes.size())) {
        const auto slot = static_cast<size_t>(current);
        if (slot > 0) {
            heroes[slot - 1]->runTwoActionHero(moveTo(kHeroMove, {OX - 0.25f * W, OY + 500}),
                                               scaleTo(kHeroMove, 1));
        }
        if (slot + 1 < heroes.size()) {
            heroes[slot + 1]->runTwoActionHero(moveTo(kHeroMove, {OX + 1.25f * W, OY + 500}),
                                               scaleTo(kHeroMove, 1));
        }
        Hero& hero = *heroes[slot];
        // The figure keeps the scale its body has now; 2, the full size of a figure in the middle,
        // is used when it has no body.
        const float scale = hero.getBody() ? hero.getBody()->getScale() : 2.0f;
        hero.runTwoActionHero(moveTo(kHeroMove, {OX + 0.5f * W, OY + 500}),
                              scaleTo(kHeroMove, scale));
    }

    logScreen("SkinMenu");

    ui.skinMenuOpen = true;
    if (MenuItem* skins = findItem(ui.mainMenu().mainMenu, "skins")) {
        // The button rests for as long as the slides last, so a second tap cannot be taken while
        // the menu is still coming in.
        skins->setEnabled(false);
        enableLater(skins, 0.5f, "enableSkins");
    }
}

void SkinMenu::close() {
    std::vector<std::shared_ptr<Hero>>& heroes = ui.getHeroes();
    // A second close must not run: the slides are relative and would carry everything further off
    // screen.
    if (!ui.skinMenuOpen) {
        return;
    }
    const Vec2 origin = ui.getVisibleOrigin();
    const float OX = origin.x, OY = origin.y, W = ui.getVisibleSize().width;
    const float s = W / 1536;

    if (MenuItem* money = findItem(ui.mainMenu().mainMenu, "moneyWithCount")) {
        slide(money, 0.25f, {3 * sizeOf(money).width, 0}, kSlideOutRate);
    }
    slide(fullBack, 0.25f, {-1.2f * sizeOf(fullBack).width, 0}, kSlideOutRate);
    slide(dice, 0.5f, {1.8f * sizeOf(dice).width, 0}, kSlideOutRate);
    const float drop = sizeOf(tabs[0]).height * s;
    for (MenuItem* tab : tabs) {
        slide(tab, kLineMove, {0, -drop}, kSlideOutRate);
    }

    if (MenuItem* skins = findItem(ui.mainMenu().mainMenu, "skins")) {
        // The badge on the skins button has done its work once the menu has been visited.
        if (Node* badge = skins->getChildByName(kBadgeName)) {
            badge->setOpacity(0);
        }
    }
    // The size check makes sure slot 10 exists before it is selected. The flag is set by a tile,
    // by the dice and by opening on a hero not owned.
    if (showCustomOnClose && heroes.size() > static_cast<size_t>(kCustomHeroSlot)) {
        ui.currentSkin = kCustomHeroSlot;
    }

    const int current = ui.currentSkin;
    if (current >= 0 && current < static_cast<int>(heroes.size())) {
        const auto slot = static_cast<size_t>(current);
        if (slot > 0) {
            // The neighbours return to the line-up's spacing, half a screen to each side of the
            // middle, which puts them on the left and right edges.
            heroes[slot - 1]->runTwoActionHero(moveTo(kHeroMove, {OX, OY + 500}),
                                               scaleTo(kHeroMove, 1));
        }
        if (slot + 1 < heroes.size()) {
            heroes[slot + 1]->runTwoActionHero(moveTo(kHeroMove, {OX + W, OY + 500}),
                                               scaleTo(kHeroMove, 1));
        }
        Hero& hero = *heroes[slot];
        const float scale = hero.getBody() ? hero.getBody()->getScale() : 2.0f;
        // The chosen hero comes down from 500 to 375, its height on the main menu, while the
        // neighbours stay at 500.
        hero.runTwoActionHero(moveTo(kHeroMove, {OX + 0.5f * W, OY + 375}),
                              scaleTo(kHeroMove, scale));
    }

    showCustomOnClose = false;
    ui.skinMenuOpen = false;
    if (fullBack) {
        // The arrow is disabled for the quarter second it takes to slide out, so it cannot be
        // tapped again on its way.
        fullBack->setEnabled(false);
        enableLater(fullBack, 0.25f, "enableFullBackSkin");
    }
}

void SkinMenu::skinFullBackCallBack(Node*) {
    if (!ui.acceptsTap(UIManager::Screen::SkinMenu)) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    // An open line is closed before the menu so that the tabs' moves cancel out. With tabs 200
    // high at scale 0.5, open raised them 100 and the line lowered them 200; closing the line
    // gives back 200 and close takes 100, which leaves them where build put them.
    if (openPartsLine >= 0 && openPartsLine < kSkinCategoryCount) {
        closePartsLine(openPartsLine);
    }
    close();
    ui.mainMenu().open(true);
}

// ===== parts lines =====

void SkinMenu::skinCallback(Node* sender) {
    // One line at a time: a tab tap while a line is open or the tabs are still moving would
    // build a second line and lower the tabs twice.
    if (!sender || !ui.acceptsTap(UIManager::Screen::SkinMenu) || openPartsLine != -1) {
        return;
    }
    const int tag = sender->getTag();
    if (tag < 0 || tag >= kSkinCategoryCount) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    if (partsLine) {
        // A line still sliding away goes at once.
        actionFinished();
    }
    const SkinCategory& category = skinCategory(tag);
    const Size tab = sizeOf(tabs[0]);
    MenuItem* back = backs[static_cast<size_t>(tag)];
    const Size backSize = sizeOf(back);

    partsLine = ScrollView::create();
    partsLine->setBounceEnabled(true);
    // Anchored at the middle of its left side, the line can take the back button's own height and
    // then rise in step with it.
    partsLine->setAnchorPoint({0, 0.5f});
    // The back button stands to the left of the line, and one tab's width is kept free for it.
    partsLine->setContentSize({ui.getVisibleSize().width - tab.width, tab.height});
    partsLine->setPosition(ui.getVisibleOrigin().x + backSize.width, back->getPositionY());
    ui.getHostLayer()->addChild(partsLine, kLineZ);

    for (MenuItem* each : tabs) {
        slide(each, kLineMove, {0, -tab.height});
    }
    const Vec2 rise{0, kLineRise * backSize.height};
    // Two steps: the tabs go down first, and after the same 0.15 seconds the button and the line
    // come up together in their place.
    back->runAction(sequence(delay(kLineMove), moveBy(kLineMove, rise)));
    partsLine->runAction(sequence(delay(kLineMove), moveBy(kLineMove, rise)));

    // Accessories need their own builder, because not every hero has one and the line ends with a
    // tile for wearing none.
    if (tag == kAccessoryCategory) {
        setAccessoriesParts(category.part, category.kind);
    } else {
        setBodyParts(category.part, category.kind);
    }
    logScreen(category.analyticsName);
    // Set before the tint is applied: markWornTile does nothing while no line counts as open.
    openPartsLine = tag;
    markWornTile();
}

namespace {

// A tile of the open line at its slot (counted from 1), with the tap handler.
Ptr<Button> makeTile(SkinMenu& menu, ScrollView& line, int slot) {
    auto tile = Button::create(kTileImage, kTileImage);
    tile->setAnchorPoint({0, 0});
    // Tiles are anchored at their lower left corner and stand edge to edge: slot 1 begins at 0,
    // and slot 3 of tiles 200 wide begins at 400.
    tile->setPosition(static_cast<float>(slot - 1) * tile->getContentSize().width, 0);
    // The handler refers to the menu itself, so the menu must live at least as long as the line
    // and its tiles.
    tile->setTouchHandler(
        [&menu](Button* sender, TouchPhase phase) { menu.touchEvent(sender, phase); });
    line.addChild(tile);
    return tile;
}

void addNewBadge(Button& tile) {
    auto badge = Sprite::createWithSpriteFrameNameOrEmpty(kNewBadge);
    const Size t = tile.getContentSize(), b = badge->getContentSize();
    // At 0.6 instead of half its size, the badge keeps a tenth of its width and height clear of
    // the tile's edges. It is added at z 1 so that it covers the icon at 0.
    badge->setPosition(t.width - 0.6f * b.width, t.height - 0.6f * b.height);
    tile.addChild(badge, 1, kBadgeName);
}

bool isNew(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void SkinMenu::setBodyParts(const std::string& part, const std::string& kind) {
    if (!partsLine) {
        return;
    }
    // Finds the list of new items through the table by the line's kind. A kind that no row has
    // leaves it null, and then no tile gets a badge.
    const std::vector<std::string>* newList = nullptr;
    for (const SkinCategory& category : kCategories) {
        if (kind == category.kind) {
            newList = &(this->*category.newList);
        }
    }
    const std::vector<int> line = bodyPartLine(walletOwnership());
    int slot = 0;
    Size tileSize;
    for (const int index : line) {
        const std::string name = rosterName(index);
        auto tile = makeTile(*this, *partsLine, ++slot);
        tile->setName(name);
        // The tag is the roster index. touchEvent stores it as the chosen part and markWornTile
        // compares it with the worn one.
        tile->setTag(index);
        tileSize = tile->getContentSize();
        const float cx = 0.5f * tileSize.width, cy = 0.5f * tileSize.height;
        // Hands come as two pictures with a gap of 10 points between them, the left one ending 5
        // before the centre and the right one starting 5 after it. Only the left one carries the
        // kind and the icon tag, since touchEvent needs a single icon to read them from.
        if (part == "Hand") {
            auto left = Sprite::createWithSpriteFrameNameOrEmpty(name + "Left" + part + ".png");
            left->setAnchorPoint({1, 0.5f});
            left->setPosition(cx - 5, cy);
            tile->addChild(left, 0, kind);
            left->setTag(kTileIconTag);
            auto right = Sprite::createWithSpriteFrameNameOrEmpty(name + "Right" + part + ".png");
            right->setAnchorPoint({0, 0.5f});
            right->setPosition(cx + 5, cy);
            tile->addChild(right);
        } else {
            auto icon = Sprite::createWithSpriteFrameNameOrEmpty(name + part + ".png");
            icon->setPosition(cx + 5, cy);
            tile->addChild(icon, 0, kind);
            icon->setTag(kTileIconTag);
        }
        if (newList && isNew(*newList, name)) {
            addNewBadge(*tile);
        }
    }
    // With no tile to measure, the size comes from the tile picture, so that the line's inner area
    // still has a height.
    if (tileSize.width == 0) {
        tileSize = Sprite::createOrEmpty(kTileImage)->getContentSize();
    }
    const float n = static_cast<float>(slot);
    // The inner area is a little longer than its tiles, which leaves room after the last one when
    // scrolled to the end: 3 tiles of 200 make 655.
    partsLine->setInnerContainerSize({(n + 0.275f) * tileSize.width, tileSize.height});
}

void SkinMenu::setAccessoriesParts(const std::string& part, const std::string& kind) {
    if (!partsLine) {
        return;
    }
    const std::vector<int> line = accessoryLine(walletOwnership());
    int slot = 0;
    for (const int index : line) {
        const std::string name = rosterName(index);
        auto tile = makeTile(*this, *partsLine, ++slot);
        tile->setName(name);
        tile->setTag(index);
        const Size t = tile->getContentSize();
        auto icon = Sprite::createWithSpriteFrameNameOrEmpty(name + part + ".png");
        // Accessory pictures differ much in size, so each has its own scale to fit the tile.
        icon->setScale(accessoryIconScale(index));
        icon->setPosition(0.5f * t.width + 5, 0.5f * t.height);
        tile->addChild(icon, 0, kind);
        icon->setTag(kTileIconTag);
        if (isNew(newAccessories, name)) {
            addNewBadge(*tile);
        }
    }

    // The tile for wearing no accessory comes last and is added even when the player owns none, so
    // this line is never empty.
    auto none = makeTile(*this, *partsLine, ++slot);
    none->setTag(kNoAccessoryTileTag);
    const Size t = none->getContentSize();
    auto icon = Sprite::createOrEmpty(kNoAccessoryImage);
    icon->setPosition(0.5f * t.width + 5, 0.5f * t.height);
    // This name is none of the kinds touchEvent knows, so the tile can never put a part on.
    none->addChild(icon, 0, "noAcsessrize");
    icon->setTag(kTileIconTag);

    // The count already includes the last tile, so taking one off and adding 1.275 gives the same
    // spare 0.275 of a tile as in setBodyParts.
    const float n = static_cast<float>(slot - 1);
    partsLine->setInnerContainerSize({(n + 1.275f) * t.width, t.height});
}

void SkinMenu::closePartsLine(int tag) {
    // Only the line that is open can be closed. A second tap on its back button finds another
    // value in openPartsLine and stops here, before the button or the tabs are moved twice.
    if (tag != openPartsLine || tag < 0 || tag >= kSkinCategoryCount) {
        return;
    }
    const SkinCategory& category = skinCategory(tag);
    MenuItem* back = backs[static_cast<size_t>(tag)];
    const float drop = kLineRise * sizeOf(back).height;
    slide(back, kLineMove, {0, -drop});
    // The badges count as seen once the line has been looked at: the tab's is hidden here and the
    // category's list of new items is emptied below.
    if (Node* badge = tabs[static_cast<size_t>(tag)]->getChildByName(kBadgeName)) {
        badge->setOpacity(0);
    }
    if (partsLine) {
        // The line stays in partsLine until its move ends and actionFinished takes it away.
        partsLine->runAction(
            sequence(moveBy(kLineMove, {0, -drop}), callFunc([this] { actionFinished(); })));
    }
    (this->*category.newList).clear();

    const float tabHeight = sizeOf(tabs[0]).height;
    for (MenuItem* tab : tabs) {
        // The opening in reverse: the tabs wait until the button and the line are down, then rise
        // by the unscaled height that skinCallback lowered them.
        tab->runAction(sequence(delay(kLineMove), moveBy(kLineMove, {0, tabHeight})));
    }
    // The category counts as closed at once, although its line is still sliding for 0.15 seconds.
    // skinCallback therefore looks at partsLine separately and removes what is left of it before
    // building a new line.
    openPartsLine = -1;
}

void SkinMenu::actionFinished() {
    // The line being closed stays in partsLine until it is off the layer; then the category
    // counts as closed.
    if (partsLine) {
        partsLine->removeFromParent(true);
        partsLine = nullptr;
    }
}

void SkinMenu::skinBackCallback(Node* sender) {
    if (!sender || !ui.acceptsTap(UIManager::Screen::SkinMenu)) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    closePartsLine(sender->getTag());
    if (auto* item = dynamic_cast<MenuItem*>(sender)) {
        item->setEnabled(false);
        // Each back button has its own timer key, so waking one does not cancel the wait of
        // another. The wait equals the time the button takes to drop.
        enableLater(item, kLineMove, "enableSkinBack" + std::to_string(sender->getTag()));
    }
}

// ===== the custom hero =====

namespace {

// Creates the custom hero when there is none yet. It starts from `base` (a hero the player
// owns) and the whole outfit is stored at once, so that a restart shows the same figure.
Hero& customHero(UIManager& ui, int base) {
    std::vector<std::shared_ptr<Hero>>& heroes = ui.getHeroes();
    // Runs its body once per player: after that the flag is set and the figure in slot 10 is
    // returned as it is.
    if (!freakIsUsed()) {
        Storage& storage = Storage::getInstance();
        storage.setFreakIsUsed();
        // The stored selection counts line-up slots: from slot 10 on it moves up with its hero.
        const int stored = storage.getLastScrollerPosition();
        // A stored slot of 12 becomes 13, while 9 stays, because the new figure goes in at slot 10
        // and moves only those from there on.
        if (stored >= kCustomHeroSlot) {
            storage.setLastScrollerPosition(stored + 1);
        }
        const auto custom = insertCustomHero(ui.getHostLayer(), heroes, rosterName(base));
        // The figure and the stored outfit are set from the same hero, so they agree from the
        // start.
        custom->setFullSkin(rosterName(base), base);
        storeOutfit(outfitOf(base));
    }
    return *heroes[static_cast<size_t>(kCustomHeroSlot)];
}

// Every figure steps to its place around slot 10, hidden; the custom hero stands in the middle
// at full size; the neighbours' moves are the caller's.
void hideLineUpAroundCustomHero(UIManager& ui) {
    std::vector<std::shared_ptr<Hero>>& heroes = ui.getHeroes();
    const Vec2 origin = ui.getVisibleOrigin();
    const Size visible = ui.getVisibleSize();
    for (size_t i = 0; i < heroes.size(); ++i) {
        Hero& hero = *heroes[i];
        // Half a screen for each slot, counted from slot 9 at the left edge: slot 10 falls in the
        // middle and slot 11 on the right edge. The callers start the neighbours' moves from
        // there.
        hero.setPositionXY(origin.x + 0.5f * visible.width * (static_cast<float>(i) - 9),
                           origin.y + 500);
        hero.setScaleHero(0);
        // The tags are renumbered because a newly inserted custom hero shifts every figure after
        // it.
        hero.setTag(static_cast<int>(i));
    }
    Hero& custom = *heroes[static_cast<size_t>(kCustomHeroSlot)];
    custom.setScaleHero(2);
    custom.setPositionXY(origin.x + 0.5f * visible.width, origin.y + 500);
    custom.setZorder(true);
}

}  // namespace

// ===== tiles and the dice =====

void SkinMenu::touchEvent(Button* tile, TouchPhase phase) {
    std::vector<std::shared_ptr<Hero>>& heroes = ui.getHeroes();
    // Only the end of a touch on a tile counts; its other phases change nothing.
    if (phase != TouchPhase::Ended || !tile || heroes.empty() ||
        !ui.acceptsTap(UIManager::Screen::SkinMenu)) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    const std::string itemId = itemIdFor(tile->getName());
    const OwnedTest owned = walletOwnership();
    const int slot = ui.currentSkin;
    // Read before customHero, which may set the flag and insert a figure. The slot and the roster
    // index below belong to the line-up as it was when the tile was tapped, and working them out
    // afterwards could name the hero next to it.
    const bool customExisted = freakIsUsed();
    const int a =
        rosterIndexOfSlot(std::clamp(slot, 0, static_cast<int>(heroes.size()) - 1), customExisted);

    // startingHero is worked out before customHero runs, so it too sees the old line-up. A custom
    // hero made here already wears that hero's outfit, so the copy below is only for one that
    // existed before.
    Hero& custom = customHero(ui, startingHero());
    // The outfit starts as a copy of the owned hero the menu was opened on; opened on a hero
    // not owned, the custom hero keeps its own outfit and takes only the tapped part.
    if (customExisted && slot != kCustomHeroSlot && owned(a)) {
        custom.setFullSkin(rosterName(a), a);
        storeOutfit(outfitOf(a));
    }

    hideLineUpAroundCustomHero(ui);
    showCustomOnClose = true;
    // From now on the menu is on the custom hero, so further taps change single parts and no
    // longer copy a whole outfit over them.
    ui.currentSkin = kCustomHeroSlot;
    const float W = ui.getVisibleSize().width;
    // The neighbours grow from nothing while moving outwards from the edges, to a quarter of the
    // screen beyond them, the same places open uses.
    heroes[kCustomHeroSlot - 1]->runTwoActionHero(moveBy(kHeroMove, {-0.25f * W, 0}),
                                                  scaleTo(kHeroMove, 1));
    if (heroes.size() > static_cast<size_t>(kCustomHeroSlot + 1)) {
        heroes[kCustomHeroSlot + 1]->runTwoActionHero(moveBy(kHeroMove, {0.25f * W, 0}),
                                                      scaleTo(kHeroMove, 1));
    }

    Storage& storage = Storage::getInstance();
    // A tile whose item is not in the wallet takes the accessory off. Whatever a tile does, the
    // figure and the stored outfit are changed together, or a restart would show another hero.
    if (Wallet::getInstance().getItemBalance(itemId) < 1) {
        custom.setAccessories(rosterName(kFirstFreeHero), kNoAccessory);
        storage.setFreakAccessory(kNoAccessory);
    } else {
        const int t = tile->getTag();
        const Node* icon = tile->getChildByTag(kTileIconTag);
        // The icon's name tells which part the tile stands for. A tile without a tagged icon gives
        // an empty kind, which matches no branch and changes nothing.
        const std::string kind = icon ? icon->getName() : std::string();
        const std::string name = rosterName(t);
        if (kind == "body") {
            custom.setBody(name);
            storage.setFreakBody(t);
        } else if (kind == "head") {
            custom.setHead(name);
            storage.setFreakHead(t);
        } else if (kind == "hand") {
            custom.setHands(name, t);
            storage.setFreakHands(t);
        } else if (kind == "pants") {
            // Pants are set together with the roster index of the body being worn; a body name
            // that is not in the roster counts as the basic hero.
            const int b = rosterIndexOf(custom.getBodyName());
            custom.setPants(name, t, b >= 0 ? b : kFirstFreeHero);
            storage.setFreakPants(t);
        } else if (kind == "acsessrize") {
            custom.setAccessories(name, t);
            storage.setFreakAccessory(t);
        }
    }
    // Comes last because the tint is read from the stored outfit, which must already hold the new
    // part.
    markWornTile();
}

void SkinMenu::skinDiceCallback(Node* sender) {
    std::vector<std::shared_ptr<Hero>>& heroes = ui.getHeroes();
    if ((sender && sender->getNumberOfRunningActions() > 0) || heroes.empty() ||
        !ui.acceptsTap(UIManager::Screen::SkinMenu)) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    // Unlike a tile, the dice copies no outfit onto an existing custom hero, since every part is
    // drawn anew below.
    Hero& custom = customHero(ui, startingHero());
    showCustomOnClose = true;
    hideLineUpAroundCustomHero(ui);
    ui.currentSkin = kCustomHeroSlot;

    const Vec2 origin = ui.getVisibleOrigin();
    const float OX = origin.x, OY = origin.y, W = ui.getVisibleSize().width;
    // The neighbours are put straight at their final places and only grow there, so repeated rolls
    // do not make them slide in each time.
    heroes[kCustomHeroSlot - 1]->setPositionXY(OX - 0.25f * W, OY + 500);
    // runTwoActionHero takes two actions; the empty delay fills the second place.
    heroes[kCustomHeroSlot - 1]->runTwoActionHero(scaleTo(kHeroMove, 1), delay(0));
    if (heroes.size() > static_cast<size_t>(kCustomHeroSlot + 1)) {
        heroes[kCustomHeroSlot + 1]->setPositionXY(OX + 1.25f * W, OY + 500);
        heroes[kCustomHeroSlot + 1]->runTwoActionHero(scaleTo(kHeroMove, 1), delay(0));
    }

    const OwnedTest owned = walletOwnership();
    std::vector<int> ownedHeroes = ownedRoster(owned);
    if (ownedHeroes.empty()) {
        // The free hero is given at every launch; a wallet that lost it still dresses as it.
        engine::log("skin menu: the wallet owns no hero; the dice dresses the basic hero");
        ownedHeroes.push_back(kFirstFreeHero);
    }
    Random& random = services::random();
    // Parts come from owned heroes and the accessory from the owned accessories. The random source
    // is passed in as two functions, so the drawing itself depends on no service.
    const Outfit outfit = drawDiceOutfit(
        ownedHeroes, accessoryLine(owned), [&random] { return random.next32(); },
        [&random](int lo, int hi) { return random.uniformInt(lo, hi); });
    // Dressed and stored from the same draw, so the figure and the saved outfit cannot differ.
    dressOutfit(custom, outfit);
    storeOutfit(outfit);
    markWornTile();
}

// ===== state helpers =====

bool SkinMenu::tabsMoving() const {
    // A tab counts as moving while it has any action, including the delay before it rises again
    // after a line is closed.
    return std::any_of(tabs.begin(), tabs.end(), [](const MenuItem* tab) {
        return tab && tab->getNumberOfRunningActions() > 0;
    });
}

bool SkinMenu::isAtRest() const {
    const auto anyOf = [](const auto& items) {
        return std::any_of(items.begin(), items.end(),
                           [](const MenuItem* item) { return anyMoving({item}); });
    };
    // The parts line is not asked itself: its back button moves with it, for the same time on
    // opening and on closing, and so speaks for both.
    return !anyOf(tabs) && !anyOf(backs) && !anyMoving({dice, fullBack});
}

void SkinMenu::enableLater(MenuItem* item, float delaySeconds, const std::string& key) {
    if (!item) {
        return;
    }
    // The timer belongs to the host layer and can outlast the item, so it holds only a weak
    // pointer and does nothing if the item has gone by then.
    const WeakPtr<Node> weak = item->weak_from_this();
    // A wait still running under this key is dropped first, so the item is enabled a full delay
    // after the latest call and not by an earlier timer.
    ui.getHostLayer()->unschedule(key);
    ui.getHostLayer()->scheduleOnce(
        [weak](float) {
            if (const NodePtr node = weak.lock()) {
                // The cast holds because the weak pointer was taken from a MenuItem.
                static_cast<MenuItem*>(node.get())->setEnabled(true);
            }
        },
        delaySeconds, key);
}

int SkinMenu::startingHero() const {
    const auto& heroes = ui.getHeroes();
    if (heroes.empty()) {
        return kFirstFreeHero;
    }
    const int slot = std::clamp(ui.currentSkin, 0, static_cast<int>(heroes.size()) - 1);
    const int index = rosterIndexOfSlot(slot, freakIsUsed());
    // A hero that is only being looked at cannot lend its outfit: anything the wallet does not own
    // is replaced by the basic hero.
    return walletOwnership()(index) ? index : kFirstFreeHero;
}

Outfit SkinMenu::wornOutfit() const {
    // Before there is a custom hero, the outfit is the one customHero would give it, so the tiles
    // are marked as the first tap will find them.
    if (!freakIsUsed()) {
        return outfitOf(startingHero());
    }
    SettingsStore& settings = services::settings();
    return {settings.getInt(storage_keys::kFreakBody, 0),
            settings.getInt(storage_keys::kFreakHead, 0),
            settings.getInt(storage_keys::kFreakHands, 0),
            settings.getInt(storage_keys::kFreakPants, 0),
            settings.getInt(storage_keys::kFreakAccessory, 0)};
}

void SkinMenu::markWornTile() {
    // Without an open line there is nothing to tint, so callers may call this at any time.
    if (!partsLine || openPartsLine < 0) {
        return;
    }
    const Outfit outfit = wornOutfit();
    const int worn = partOf(outfit, skinCategory(openPartsLine).kind);
    for (const NodePtr& tile : partsLine->getInnerContainer()->getChildren()) {
        if (auto* button = dynamic_cast<Button*>(tile.get())) {
            // Every tile is coloured, not just the worn one: white restores the picture's own
            // colours and so clears the mark from the tile worn before.
            const Color3B tint = button->getTag() == worn ? kWornTint : Color3B::white();
            // Both pictures get the tint, so the mark does not vanish while the tile is pressed.
            for (Node* picture : {button->getNormalPicture(), button->getPressedPicture()}) {
                if (picture) {
                    picture->setColor(tint);
                }
            }
        }
    }
}
