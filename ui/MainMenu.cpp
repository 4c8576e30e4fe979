// The main menu.
//
// Sections: tables | building | open and close | settings panel and audio switches |
//           ratings | mission skip | "New" badges | best score
#include "ui/MainMenu.h"
#include "ui/Hud.h"
#include "ui/PauseMenu.h"
#include "ui/SkinMenu.h"
#include "ui/SplashScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "hero/Hero.h"
#include "progress/Missions.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"
#include "services/LanguageManager.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/AudioSwitches.h"
#include "ui/ControlsText.h"
#include "ui/Fit.h"
#include "ui/SaveNotice.h"
#include "ui/Texts.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// ===== tables =====

constexpr const char* kBold = "fonts/Comfortaa-Bold.ttf";
constexpr const char* kLight = "fonts/Comfortaa-Light.ttf";
// The pictures the menu reads by file name.
constexpr const char* kBackgroundImage = "City/Background.png";
constexpr const char* kScoreDigitsImage = "MainMenu/score (2).png";
constexpr const char* kSkinSelectedImage = "MainMenu/SkinSelected.png";

// z-orders on the host layer.
constexpr int kBackgroundZ = -4;
// In front of the drifting clouds (-1), behind the rocks and the menus.
constexpr int kScoreDigitsZ = 0;
constexpr int kTapeZ = 0;
constexpr int kTitleZ = 0;
constexpr int kMaskZ = 0;
constexpr int kGrassZ = 2;
constexpr int kBestScoreZ = 3;
// Above the title, tape and settings mask, so the settings button is drawn over the panel that
// slides out beside it.
constexpr int kItemsZ = 10;
constexpr int kTutorialCloudZ = 11;
// The first prompt's cloud between a 3:4 view and a 9:19.5 one (visible width over height).
constexpr float kWideView = 0.75f, kTallView = 0.46f;
constexpr float kTallCloudScale = 0.8f, kCloudY = 0.3f;
constexpr float kCloudTextShare = 0.72f;  // of the cloud, the most its text takes

constexpr float kBackgroundStretch = 120;

// The tape and its labels.
constexpr float kTapeHeightAboveMiddle = 1.55f;  // times the tape's height
constexpr float kTitleHeightAboveMiddle = 2.7f;  // times the title's height
constexpr Color4B kProgressColor = {95, 56, 84, 255};
constexpr Color4B kMissionCountColor = {15, 99, 109, 255};
constexpr Color4B kBestScoreOutline = {29, 27, 38, 255};
constexpr int kLastMissionShown = 200;
constexpr float kProgressSize = 60;
constexpr float kMissionCountSize = 80;

// The skip button: where its text, price and coin stand, in button widths, by language.
struct SkipLayout {
    float text, price, coin;
};
constexpr SkipLayout kSkipEn = {0.4f, 0.55f, 0.7f};
constexpr SkipLayout kSkipOther = {0.38f, 0.675f, 0.8f};
constexpr float kSkipTextSize = 60;

// The four audio switches of the settings panel, in panel widths.
struct Switch {
    const char* name;
    const char* frame;
    float x;
    // Passed to audio_switches::tapHandler when the panel is built: true for both music pictures,
    // false for both sound pictures.
    bool music;
};
// The on and off pictures of a pair stand almost on the same spot (0.4 and 0.429, 0.8 and 0.786),
// so a pair reads as one switch whose picture changes.
constexpr Switch kSwitches[] = {
    {"musicOn", "MusicOn.png", 0.4f, true},
    {"soundsOn", "SoundOn.png", 0.8f, false},
    {"musicOff", "MusicOff.png", 0.429f, true},
    {"soundsOff", "SoundOff.png", 0.786f, false},
};

// The slides: moves of 0.5 s, eased out; three own widths sideways, the whole design height up.
constexpr float kSlideTime = 0.5f;
// Hud.cpp holds the same two rates the other way round: a closing menu and an opening HUD both use
// 0.1, and the way back uses 0.65 for both. Change them together to keep the two movements
// matched.
constexpr float kOpenRate = 0.65f;
constexpr float kCloseRate = 0.1f;
constexpr float kSideways = 3;
// The least space between the unfolded settings panel and the coin counter (of the screen's width).
constexpr float kPanelGap = 0.01f;
constexpr float kBestScoreRise = 0.1f;  // times the visible height
constexpr float kGrassTime = 0.3f;
constexpr float kPanelTime = 0.25f;
// Longer than kPanelTime, so a tapped settings button stays locked until the panel has finished
// its 0.25 s move.
constexpr float kButtonLock = 0.5f;
constexpr float kElasticPeriod = 0.65f;

// The move is relative: a slide and its opposite cancel out only when they run in pairs. The
// `shown` flag in open and close keeps them paired.
Ptr<FiniteTimeAction> slide(Vec2 delta, float rate) {
    return easeOut(moveBy(kSlideTime, delta), rate);
}

std::string text(const std::string& key) {
    return LanguageManager::getInstance().getStringForKey(key);
}

// The number follows a space, so a text "Best" with 120 gives "Best 120". The buffer has room for
// the space, the sign and the digits of any int.
std::string withNumber(const std::string& key, int number) {
    char digits[32];
    std::snprintf(digits, sizeof digits, " %d", number);
    return text(key) + digits;
}

Ptr<Label> label(const std::string& content, const char* font, float size) {
    return Label::createWithTTF(content, font, size);
}

// Badges are built with opacity 0 under the child name "bage", so showing one means raising its
// opacity. A null parent or a parent without such a child is passed over, which lets callers hand
// in a tab that may not exist.
void showBadge(Node* parent) {
    if (Node* badge = parent ? parent->getChildByName("bage") : nullptr) {
        badge->setOpacity(255);
    }
}

}  // namespace

// ===== building =====

// Heights are measured from the middle of the visible area: on a screen wider than 3:4 the
// visible area is shorter than the design area, and the title, tape and best score must stay
// in it. Where the whole design height shows (phones and 3:4 tablets) this is the same place.
std::vector<std::string> MainMenu::pictureFiles() {
    return {kBackgroundImage, kScoreDigitsImage, kSkinSelectedImage};
}

// The order of the steps matters. The tape must exist before the skip button, which is its child,
// and buildItems must run before the coin counter and the settings panel, which read `money` and
// `settings`.
void MainMenu::build(int mission) {
    Node* host = ui.getHostLayer();
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    const float H = host->getContentSize().height;

    auto background = Sprite::createOrEmpty(kBackgroundImage);
    background->setScaleX(kBackgroundStretch);
    background->setPosition(o.x + 0.5f * v.width, o.y + 0.5f * H);
    host->addChild(background, kBackgroundZ, "backgroundMM");

    buildTape(mission);

    auto titleSprite = Sprite::createWithSpriteFrameNameOrEmpty("MyNameIs.png");
    titleSprite->setPosition(
        o.x + 0.5f * v.width,
        o.y + 0.5f * v.height + kTitleHeightAboveMiddle * titleSprite->getContentSize().height);
    host->addChild(titleSprite, kTitleZ, "title");
    title = titleSprite.get();

    auto grassSprite = Sprite::createWithSpriteFrameNameOrEmpty("grass.png");
    // Anchored at its bottom edge, the grass flattens towards the ground when Hud::open scales its
    // height to 0.5, and grows back up from there when the menu opens.
    grassSprite->setAnchorPoint({0.5f, 0});
    grassSprite->setPosition(o.x + 0.5f * v.width, o.y);
    host->addChild(grassSprite, kGrassZ, "grass");
    grass = grassSprite.get();

    if (!Storage::getInstance().isTutorialStepDone(1)) {
        auto cloud = Sprite::createWithSpriteFrameNameOrEmpty("Cloud.png");
        // Beside the hero's hand, clear of its face and of the skip button above; smaller on a
        // tall phone, where there is less room beside the hero.
        cloud->setPosition(o.x + 0.25f * v.width, o.y + kCloudY * v.height);
        // 0 at 3:4 or wider, 1 at kTallView or narrower, and linear between. A view of ratio 0.605
        // gives 0.145 / 0.29 = 0.5, so the cloud's scale becomes 1 - 0.5 * 0.2 = 0.9.
        const float narrow =
            std::clamp((kWideView - v.width / v.height) / (kWideView - kTallView), 0.0f, 1.0f);
        cloud->setScale(1 - narrow * (1 - kTallCloudScale));
        // The unscaled size: the prompt is a child of the cloud, so its place and its limits are
        // in the cloud's own points and the cloud's scale applies on top of them.
        const Size c = cloud->getContentSize();
        // One size in both languages, shrunk where a longer text would leave the cloud.
        auto prompt = drawnText(textForControls("TutorialStep1"), kBold, 70.0f,
                                TextLook().ink({0, 0, 0, 255}).aligned(TextHAlignment::Center));
        prompt->setPosition(0.45f * c.width, 0.5f * c.height);
        shrinkToFit(*prompt, {kCloudTextShare * c.width, kCloudTextShare * c.height});
        cloud->addChild(prompt);
        host->addChild(cloud, kTutorialCloudZ, "TutorialCloud");
    }

    buildItems();
    buildSkipButton(mission);
    if (skins) {
        auto badge = Sprite::createWithSpriteFrameNameOrEmpty("NewEqip.png");
        const Size s = skins->getContentSize();
        badge->setPosition(0.9f * s.width, 0.9f * s.height);
        // Hidden until setNew reports a hero, which raises the opacity through showBadge.
        badge->setOpacity(0);
        skins->addChild(badge, 0, "bage");
    }
    buildCoinCounter();
    buildSettingsPanel();

    // Light text over the pale grass: a dark edge keeps it legible.
    auto best = drawnText("best score:00000", kLight, 75, TextLook().outline(kBestScoreOutline, 3));
    best->setPosition(o.x + 0.5f * v.width, o.y + best->getContentSize().height);
    host->addChild(best, kBestScoreZ, "mainMenuBestscore");
    bestScore = best.get();
    // Replaces the placeholder text, whose height has just served to place the label.
    showBestScore();
    SaveNotice::addTo(ui, 2.4f * best->getContentSize().height);

    ui.menuInputEnabled = true;
    ui.inGame = false;
    ui.mainMenuShown = true;
    // The nodes were placed at their open positions, so the menu counts as shown from the start. A
    // first open() then slides nothing in, and the first close() moves everything out by the right
    // distance.
    shown = true;

    // Each glyph is a cell of 247 by 352, counted from '0', so '3' takes the cell at index 3. The
    // sheet suits digits alone; Hud::setScore turns a negative score into 0 before it gets here,
    // so no minus sign is asked for.
    scoreAtlas = Label::createWithCharMap(kScoreDigitsImage, 247, 352, '0');
    scoreAtlas->setString("123467890");
    scoreAtlas->setPosition(o.x + 0.5f * v.width, o.y + 0.75f * v.height);
    // Scale 0 keeps the digits out of sight in the menu. Hud::open grows them to full size and
    // sets the text to "0"; Hud::close shrinks them again.
    scoreAtlas->setScale(0);
    host->addChild(scoreAtlas, kScoreDigitsZ, "scoreText");

    // The same argument Hud::close passes when a run ends; Hud::open passes false.
    SoundManager::getInstance().playMusic(true);
}

void MainMenu::buildTape(int mission) {
    // Must name the mission whose text and price are on the tape, because menuSkipCallback pays
    // for this number. Hud::changeMission updates it together with the labels.
    tapeMission = mission;
    Node* host = ui.getHostLayer();
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();

    auto tapeSprite = Sprite::createWithSpriteFrameNameOrEmpty("Tape.png");
    const Size t = tapeSprite->getContentSize();
    tapeSprite->setPosition(o.x + 0.5f * v.width,
                            o.y + 0.5f * v.height + kTapeHeightAboveMiddle * t.height);
    host->addChild(tapeSprite, kTapeZ, "tape");
    tape = tapeSprite.get();

    auto bar = Sprite::createWithSpriteFrameNameOrEmpty("MissionsProgressbar.png");
    const Size b = bar->getContentSize();
    // With the anchor on the left edge, the horizontal scale set by Hud::setMission fills the bar
    // from the left: 5 of 20 gives 0.25. The position subtracts half the bar's width to keep the
    // full bar centred on the tape.
    bar->setAnchorPoint({0, 0.5f});
    bar->setScaleX(1);
    bar->setPosition(0.5f * t.width - 0.5f * b.width, 1.75f * b.height);
    tape->addChild(bar, 0, "progressBar");

    auto missionText =
        label(text("Mission" + std::to_string(mission)), kBold,
              static_cast<float>(LanguageManager::getInstance().getMissionTextSize()));
    missionText->setPosition(0.5f * t.width, 0.6f * t.height);
    tape->addChild(missionText, 0, "missionText");

    auto progress = drawnText("0/1", kLight, kProgressSize,
                              TextLook().ink(kProgressColor).outline({255, 255, 255, 255}, 2));
    progress->setPosition(0.5f * t.width,
                          bar->getPositionY() - 0.2f * progress->getContentSize().height);
    // One step above the bar, so the figures stay readable where the two overlap. Hud finds this
    // label, the mission text and the count by their names, so a renamed child would no longer be
    // updated.
    tape->addChild(progress, 1, "missionProgress");

    auto star = Sprite::createWithSpriteFrameNameOrEmpty("Star.png");
    const float starWidth = star->getContentSize().width;
    char count[16];
    std::snprintf(count, sizeof count, "/%d", kLastMissionShown);
    // Missions are numbered from 0 in the code and from 1 on the tape: mission 4 uses the text key
    // "Mission4" but is counted as 5/200.
    auto missionCount = drawnText(withNumber("Missions", mission + 1) + count, kBold,
                                  kMissionCountSize, TextLook().ink(kMissionCountColor));
    missionCount->setPosition(0.5f * t.width + 0.5f * starWidth, t.height);
    // Leaves a quarter of the star's width between star and text. On a tape 1000 wide, with a text
    // of 400 and a star of 80, the text runs from 340 to 740, the star's centre is at 280 and its
    // right edge at 320.
    star->setPosition(
        0.5f * t.width - 0.5f * missionCount->getContentSize().width - 0.25f * starWidth, t.height);
    tape->addChild(star, 0);
    tape->addChild(missionCount, 0, "missionCount");

    auto badge = Sprite::createWithSpriteFrameNameOrEmpty("New.png");
    badge->setPosition(0.75f * badge->getContentSize().width,
                       tape->getPositionY() + 0.25f * t.height);
    badge->setOpacity(0);
    tape->addChild(badge, 0, "bage");
}

void MainMenu::buildItems() {
    Node* host = ui.getHostLayer();
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();

    auto skinsItem = MenuItemImage::create(Sprite::createWithSpriteFrameName("Skin.png"),
                                           Sprite::create(kSkinSelectedImage));
    // The skins button waits while the line-up glides either way.
    skinsItem->setCallback([this](Node* sender) {
        if (ui.differenceSwipe() == 0) {
            ui.skinMenu().menuSkinsCallback(sender);
        }
    });
    const Size sk = skinsItem->getContentSize();
    skinsItem->setPosition(o.x + 0.65f * sk.width, o.y + 0.75f * sk.height);
    skinsItem->setName("skins");

    auto raitingsItem = MenuItemImage::createWithFrames("Raitings.png", {}, [this](Node* sender) {
        // The check stands here because menuRaitingsCallback makes none itself, unlike the
        // settings and skip callbacks, which test acceptsTap on entry.
        if (ui.acceptsTap(UIManager::Screen::MainMenu)) {
            menuRaitingsCallback(sender);
        }
    });
    const Size r = raitingsItem->getContentSize();
    raitingsItem->setPosition(o.x + v.width - 0.65f * r.width,
                              o.y + 0.5f * v.height - 0.25f * r.height);
    raitingsItem->setName("raitings");

    // Made without a callback: it is the plate for the coin count, and it sits in the menu so that
    // it can be placed and slid like the buttons.
    auto moneyItem = MenuItemImage::createWithFrames("Money.png");
    const Size m = moneyItem->getContentSize();
    moneyItem->setPosition(o.x + v.width - m.width / 1.5f, o.y + v.height - m.height);
    moneyItem->setName("moneyWithCount");

    auto pauseItem = MenuItemImage::createWithFrames(
        "Pause.png", {}, [this](Node* sender) { ui.pauseMenu().menuPauseCallback(sender); });
    const Size p = pauseItem->getContentSize();
    // Waits above the visible area, its centre 0.65 of its height over the top edge. Hud::open
    // lowers it by 1.45 heights, which leaves the centre 0.8 of a height below the edge, so a
    // change to one figure needs a look at the other.
    pauseItem->setPosition(o.x + v.width - 1.25f * p.width, o.y + v.height + 0.65f * p.height);
    // Hud::findPauseButton looks up this name among the children of `mainMenu`; without a match
    // the HUD opens with no pause button.
    pauseItem->setName("pause");

    auto settingsItem = MenuItemImage::createWithFrames(
        "Settings.png", {}, [this](Node* sender) { menuSettingsCallback(sender); });
    settingsItem->setPosition(o.x + 1.25f * settingsItem->getContentSize().width,
                              moneyItem->getPositionY());
    settingsItem->setName("settings");

    mainMenu = Menu::create();
    // At the origin, so that the items' positions, worked out in the host layer's points, hold
    // unchanged inside the menu.
    mainMenu->setPosition(0, 0);
    for (const Ptr<MenuItemImage>& item :
         {settingsItem, raitingsItem, skinsItem, moneyItem, pauseItem}) {
        mainMenu->addItem(item);
    }
    host->addChild(mainMenu, kItemsZ);

    // Plain pointers: the menu that has just received the items keeps them alive.
    settings = settingsItem.get();
    skins = skinsItem.get();
    raitings = raitingsItem.get();
    money = moneyItem.get();
}

void MainMenu::buildSkipButton(int mission) {
    const Size t = tape->getContentSize();
    skipButton = Button::create("Skip.png", "Skip.png", {}, Button::ImageSource::Frame);
    skipButton->setName("skipMission");
    // Below the tape's lower edge, but still its child, so the button travels with every slide and
    // flight of the tape.
    skipButton->setPosition(0.5f * t.width, -0.33f * t.height);
    skipButton->setTouchHandler([this](Button* sender, TouchPhase phase) {
        // Acts when the touch ends on the button; the other phases are ignored, so one tap asks
        // for one skip.
        if (phase == TouchPhase::Ended) {
            menuSkipCallback(sender);
        }
    });
    tape->addChild(skipButton, 0);

    const Size s = skipButton->getContentSize();
    const SkipLayout& at = LanguageManager::getInstance().isEn() ? kSkipEn : kSkipOther;
    auto skipText = label(text("Skip"), kLight, kSkipTextSize);
    skipText->setPosition(at.text * s.width, 0.5f * s.height);
    skipButton->addChild(skipText);
    auto price = label(std::to_string(Missions::skipPrice(mission)), kLight, kSkipTextSize);
    price->setPosition(at.price * s.width, 0.5f * s.height);
    // Hud::changeMission rewrites the price through this name whenever the tape moves to another
    // mission.
    skipButton->addChild(price, 0, "price");
    auto coin = Sprite::createWithSpriteFrameNameOrEmpty("Coin.png");
    coin->setAnchorPoint({0.5f, 0.5f});
    coin->setPosition(at.coin * s.width, 0.5f * s.height);
    skipButton->addChild(coin);
}

void MainMenu::buildCoinCounter() {
    const Size m = money->getContentSize();
    // A placeholder until Hud::setCoins writes the balance. As a child of the money plate, the
    // label shrinks with it in fitCoinCounter.
    coinsLabel = label("10000", kLight, 60);
    coinsLabel->setPosition(0.5f * m.width, 0.4f * m.height);
    money->addChild(coinsLabel, 0, "coins");
    auto coin = Sprite::createWithSpriteFrameNameOrEmpty("Coin.png");
    coin->setScale(0.75f);
    coin->setPosition(m.width - coin->getContentSize().width / 1.5f, 0.5f * m.height);
    money->addChild(coin);
}

void MainMenu::buildSettingsPanel() {
    Node* host = ui.getHostLayer();
    auto substrate = Sprite::createWithSpriteFrameNameOrEmpty("SubstrateSattings.png");
    const Size p = substrate->getContentSize();
    // Folded, the panel lies one full width to the left of the clip's shape and is therefore cut
    // away entirely. Unfolded it stands at 0,0, exactly on that shape.
    substrate->setPosition(-p.width, 0);

    auto stencil = Sprite::createWithSpriteFrameNameOrEmpty("SubstrateSattings.png");
    stencil->setPosition(0, 0);
    auto mask = ClippingNode::create(stencil);
    // Puts the panel's left edge a tenth of its width inside the button's left edge. With a panel
    // of 500 and a button of 120 centred at 150, the mask's centre is 390 and the panel spans 140
    // to 640, while the button starts at 90.
    mask->setPosition(
        settings->getPositionX() + 0.6f * p.width - 0.5f * settings->getContentSize().width,
        settings->getPositionY());
    mask->addChild(substrate, 0, "substrateSettings");
    host->addChild(mask, kMaskZ, "mask");
    panel = substrate.get();

    settingsMenu = Menu::create();
    settingsMenu->setPosition(0, 0);
    for (const Switch& spec : kSwitches) {
        auto item = MenuItemImage::createWithFrames(spec.frame);
        item->setCallback(audio_switches::tapHandler(ui, UIManager::Screen::Settings, spec.music));
        item->setName(spec.name);
        item->setPosition(spec.x * p.width, 0.5f * p.height);
        settingsMenu->addItem(item);
    }
    // The clip hides the folded panel but does not stop taps: the switches take none until it
    // unfolds.
    settingsMenu->setEnabled(false);
    substrate->addChild(settingsMenu);
    fitCoinCounter(mask->getPositionX() + 0.5f * p.width);
}

// On a narrow screen the coin counter shrinks towards the right edge, so that the unfolded
// settings panel (ending at `panelRight`) stops short of it.
void MainMenu::fitCoinCounter(float panelRight) {
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    const Size m = money->getContentSize();
    const float right = money->getPositionX() + 0.5f * m.width;
    // Example: a plate 300 wide ending at 950, a panel ending at 700 and a screen 1000 wide leave
    // 950 - 700 - 10 = 240, so the scale is 0.8.
    const float room = right - panelRight - kPanelGap * v.width;
    // The plate's own height is given as the room's height, so that ratio is 1 and the width alone
    // decides the scale.
    const float scale = scaleToFit(m, {room, m.height});
    money->setScale(scale);
    // Keeps the right edge where it was, or at the screen's edge if that is nearer. In the example
    // above the centre moves to 830 and the plate spans 710 to 950, ten points clear of the panel.
    money->setPositionX(std::min(right, o.x + v.width) - 0.5f * scale * m.width);
}

// ===== open and close =====

void MainMenu::open(bool enableInput) {
    const float H = ui.getHostLayer()->getContentSize().height;
    const Size v = ui.getVisibleSize();
    // Opening a menu that is already open must not repeat the relative moves, or its nodes would
    // leave their places. The score, the grass and the mission on the tape are still brought up to
    // date.
    const bool move = !shown;
    shown = true;
    if (move) {
        title->runAction(slide({0, -H}, kOpenRate));
        for (Node* item : {settings, skins}) {
            item->runAction(slide({kSideways * item->getContentSize().width, 0}, kOpenRate));
        }
        for (Node* item : {money, raitings}) {
            item->runAction(slide({-kSideways * item->getContentSize().width, 0}, kOpenRate));
        }
        bestScore->runAction(slide({0, kBestScoreRise * v.height}, kOpenRate));
    }
    showBestScore();
    grass->runAction(scaleTo(kGrassTime, 1, 1));

    // The tape's slide runs in either case, since it may also have to change its mission; a menu
    // already in view gives it a drop of zero.
    const Vec2 drop = move ? Vec2{0, -H} : Vec2{0, 0};
    // Hud::setMission leaves its result in pendingMission. Below 1 the tape just comes down and
    // the menu counts as settled at once; otherwise Hud::changeMission sets mainMenuSettled in the
    // middle of the flight and puts pendingMission back to -1.
    if (ui.pendingMission < 1) {
        tape->runAction(slide(drop, kOpenRate));
        ui.mainMenuSettled = true;
    } else {
        flyTapeThroughMissionChange(drop);
        // Read before the flight reaches its callback, where changeMission calls checkMission.
        // This is therefore the mission the tape arrives with, not the one it changes to.
        const int current = ui.missions ? ui.missions->getMission() : -1;
        if (std::find(heroUnlockMissions.begin(), heroUnlockMissions.end(), current) !=
            heroUnlockMissions.end()) {
            ui.gameTouchEnabled = false;
        }
        SoundManager::getInstance().playMissionComplete();
    }

    ui.menuInputEnabled = enableInput;
    ui.mainMenuShown = true;
    // The callback may be unset, and calling an empty one would fail.
    if (ui.clearDifferenceSwipe) {
        ui.clearDifferenceSwipe();
    }

    PlatformServices& platform = PlatformServices::getInstance();
    platform.gaSetScreenName("MainMenu");
    platform.flurryLogEvent("MainMenu");
    platform.gameAnalyticsLogEvent("Screen:MainMenu");
}

void MainMenu::flyTapeThroughMissionChange(Vec2 drop) {
    const float w = ui.getVisibleSize().width;
    // The tape comes down, leaves to the right, changes its mission out of sight, jumps two widths
    // left and enters from the left. The sideways moves must add up to zero: with a width of 1080
    // the offset goes 1080, -1080, 0. The callback has to stay between the exit and the jump, or
    // the player would see the text change.
    tape->runAction(sequence(slide(drop, kOpenRate),
                             easeElasticIn(moveBy(kSlideTime, {w, 0}), kElasticPeriod),
                             callFunc([this] { ui.hud().changeMission(); }), moveBy(0, {-2 * w, 0}),
                             easeElasticOut(moveBy(kSlideTime, {w, 0}), kElasticPeriod)));
}

void MainMenu::close() {
    const float H = ui.getHostLayer()->getContentSize().height;
    const Size v = ui.getVisibleSize();
    if (shown) {
        shown = false;
        // The tape leaves together with the title, but open() brings it back separately, through
        // `drop`.
        for (Node* node : {title, tape}) {
            node->runAction(slide({0, H}, kCloseRate));
        }
        for (Node* item : {settings, skins}) {
            item->runAction(slide({-kSideways * item->getContentSize().width, 0}, kCloseRate));
        }
        for (Node* item : {money, raitings}) {
            item->runAction(slide({kSideways * item->getContentSize().width, 0}, kCloseRate));
        }
        bestScore->runAction(slide({0, -kBestScoreRise * v.height}, kCloseRate));
    }
    // The mask with the panel is not among the nodes that slide away, so an unfolded panel would
    // stay on screen after the menu has gone.
    if (settingsUnfolded) {
        foldSettings();
    }
    if (Node* badge = tape->getChildByName("bage")) {
        // Hud::changeMission shows this badge for a new mission; it counts as seen once the menu
        // closes.
        badge->setOpacity(0);
    }
    ui.menuInputEnabled = false;
    ui.mainMenuShown = false;
}

bool MainMenu::isAtRest() const {
    // The settings button is not in the list, although it slides with the others. It also runs the
    // delay that unlocks it after a tap.
    return !anyMoving({title, tape, skins, raitings, money, bestScore});
}

bool MainMenu::isSettingsAtRest() const {
    // False for a folded panel even when nothing moves: the settings are at rest only once the
    // panel stands fully open.
    return settingsUnfolded && !anyMoving({panel});
}

// ===== settings panel and audio switches =====

void MainMenu::menuSettingsCallback(Node* sender) {
    if (!ui.acceptsTap(UIManager::Screen::MainMenu)) {
        return;
    }
    SoundManager::getInstance().playButtonClick();
    if (!settingsUnfolded) {
        settingsUnfolded = true;
        // A fold still under way would pull against the new move. The target is absolute, so the
        // panel can be stopped anywhere and still ends in the right place.
        panel->stopAllActions();
        panel->runAction(moveTo(kPanelTime, {0, 0}));
        settingsMenu->setEnabled(true);
    } else {
        foldSettings();
    }
    // A null sender stands for the settings button itself, so the button is locked in that case
    // too.
    auto* item = dynamic_cast<MenuItem*>(sender ? sender : settings);
    if (item) {
        item->setEnabled(false);
        item->runAction(
            sequence(delay(kButtonLock), callFunc([this, item] { ui.enableButton(item); })));
    }
}

void MainMenu::foldSettings() {
    settingsUnfolded = false;
    panel->stopAllActions();
    panel->runAction(moveTo(kPanelTime, {-panel->getContentSize().width, 0}));
    // Cut off at the start of the fold, not at its end, since the clip would let taps through to
    // the hidden switches.
    settingsMenu->setEnabled(false);
}

void MainMenu::menuMusicCallback(Node*) {
    SoundManager& sound = SoundManager::getInstance();
    sound.playButtonClick();
    // The state returned by the toggle goes to both panels and to the storage, so that the three
    // agree.
    const bool on = sound.musicOnOff(ui.inGame);
    audio_switches::showMusic(settingsMenu.get(), on);
    audio_switches::showMusic(ui.pauseMenu().pauseMenu.get(), on);
    Storage::getInstance().setMusic(on);
}

void MainMenu::menuSoundsCallback(Node*) {
    SoundManager& sound = SoundManager::getInstance();
    // Asked for before the toggle, so switching the sounds off is still requested with a click
    // while they are on.
    sound.playButtonClick();
    const bool on = sound.soundsOnOff();
    audio_switches::showSounds(settingsMenu.get(), on);
    audio_switches::showSounds(ui.pauseMenu().pauseMenu.get(), on);
    Storage::getInstance().setSounds(on);
}

void MainMenu::checkMusicSounds() {
    audio_switches::showStored(settingsMenu.get());
    // The pause panel as it stands: one not built yet shows the stored switches when it is.
    const UIManager& asBuilt = ui;
    // Calling through a const reference selects the const form of pauseMenu(), so this refresh
    // does not build the panel. The writable `ui` used in the two callbacks above has no such
    // limit.
    audio_switches::showStored(asBuilt.pauseMenu().pauseMenu.get());
}

// ===== ratings =====

void MainMenu::menuRaitingsCallback(Node*) {
    SoundManager::getInstance().playButtonClick();
    PlatformServices::getInstance().playGamesShowLeaderboard(kLeaderboardId);
}

// ===== mission skip =====

void MainMenu::menuSkipCallback(Node*) {
    if (!ui.acceptsTap(UIManager::Screen::MainMenu)) {
        return;
    }
    // Priced and paid for the mission the tape shows; the gate has made sure it is at rest.
    if (!ui.missions || !ui.missions->skipMission(tapeMission)) {
        return;  // too few coins, no mission left, or another on screen: nothing changes
    }
    // Set only after the skip has been paid for, so a refused skip leaves the menu usable. From
    // here on the input is off, and a second tap cannot buy another skip while the tape is flying.
    ui.menuInputEnabled = false;
    ui.gameTouchEnabled = false;
    const float w = ui.getVisibleSize().width;
    // The same flight as in flyTapeThroughMissionChange without the drop, because the tape is
    // already in place. Its moves must also add up to zero.
    tape->runAction(sequence(easeElasticIn(moveBy(kSlideTime, {w, 0}), kElasticPeriod),
                             callFunc([this] { ui.hud().changeMission(); }), moveBy(0, {-2 * w, 0}),
                             easeElasticOut(moveBy(kSlideTime, {w, 0}), kElasticPeriod)));
    if (skipButton) {
        skipButton->setEnabled(false);
    }
    SoundManager::getInstance().playMissionComplete();
}

// ===== "New" badges =====

void MainMenu::setNew(const std::string& heroName) {
    // Raised before the name is looked up, so an unknown name still marks the skins button, though
    // no tab or list changes.
    showBadge(skins);
    const int index = rosterIndexOf(heroName);
    if (!isRosterIndex(index)) {
        engine::log("main menu: \"%s\" is not a hero of the roster; no part is marked new",
                    heroName.c_str());
        return;
    }
    Menu* tabs = ui.skinMenu().skinMenuTabs.get();
    // Not every hero's layout has an accessory, so this tab is handled apart from the four parts
    // below, which are marked for any hero of the roster.
    if (hasAccessory(partLayout(index))) {
        showBadge(tabs ? tabs->getChildByName("acsessrize") : nullptr);
        ui.skinMenu().newAccessories.push_back(heroName);
    }
    const struct {
        const char* tab;
        std::vector<std::string>* list;
    } parts[] = {
        {"hands", &ui.skinMenu().newHands},
        {"heads", &ui.skinMenu().newHeads},
        {"pants", &ui.skinMenu().newPants},
        {"tshirts", &ui.skinMenu().newTshirts},
    };
    for (const auto& part : parts) {
        showBadge(tabs ? tabs->getChildByName(part.tab) : nullptr);
        // The name is recorded even when the tabs do not exist yet; in that case just the badge is
        // skipped.
        part.list->push_back(heroName);
    }
}

// ===== best score =====

int readBestScore(bool& logged) {
    // Read as stored, so that a value out of range is named once here, not at every open.
    const int stored = engine::services::settings().getInt(storage_keys::kBestScore, 0);
    // A stored -5 is shown as 0, and a value over the limit as kMaxBestScore. The stored value
    // itself is not rewritten.
    const int safe = std::clamp(stored, 0, kMaxBestScore);
    if (safe != stored && !logged) {
        engine::log("menus: the stored best score %d is out of range; showing %d", stored, safe);
        // The flag belongs to the caller and outlives the call, so each owner of a flag reports a
        // bad value once, however often it reads the score.
        logged = true;
    }
    return safe;
}

void MainMenu::showBestScore() {
    bestScore->setString(withNumber("BestScore", readBestScore(bestScoreLogged)));
}
