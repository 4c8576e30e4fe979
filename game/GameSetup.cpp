// The scene, the layer's initialisation, the loading of the sprite sheets and the set-up that
// runs once the last sheet is in memory.
#include <array>
#include <chrono>

#include "city/City.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Button.h"
#include "game/Carousel.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/Powers.h"
#include "game/RunEnd.h"
#include "game/Tutorial.h"
#include "hero/CustomHero.h"
#include "hero/Hero.h"
#include "progress/HalvornStore.h"
#include "progress/Missions.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"
#include "services/PlatformServices.h"
#include "services/SoundManager.h"
#include "ui/AfterDeathMenu.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/RatePopUp.h"
#include "ui/SkinMenu.h"
#include "ui/SplashScreen.h"
#include "ui/UIManager.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {

struct Sheet {
    const char* texture;
    const char* plist;
};
// Loaded in this order; the set-up runs when the last one arrives.
constexpr std::array<Sheet, 10> kSheets = {{
    {"Parts/Parts1.png", "Parts/Parts1.plist"},
    {"Parts/Parts2.png", "Parts/Parts2.plist"},
    {"Parts/Parts3.png", "Parts/Parts3.plist"},
    {"Close/GrayClose1.png", "Close/GrayClose1.plist"},
    {"Close/GrayClose2.png", "Close/GrayClose2.plist"},
    {"Close/YellowClose.png", "Close/YellowClose.plist"},
    {"City/GameObjects2.png", "City/GameObjects2.plist"},
    {"MainMenu/MainMenu.png", "MainMenu/MainMenu.plist"},
    {"MarketWindow/PopUP.png", "MarketWindow/PopUP.plist"},
    {"GameObjects/GameObjects.png", "GameObjects/GameObjects.plist"},
}};
constexpr const char* kLastSheet = "GameObjects/GameObjects.plist";
// Close enough to the start of the process to measure how long the start-up takes.
const auto processStart = std::chrono::steady_clock::now();
constexpr const char* kPowerTextures[] = {"Gameplay/BluePower.png", "Gameplay/RedPower.png",
                                          "SuperPower/SuperPower.png"};
constexpr const char* kParticleTexture = "Gameplay/particle_texture.png";
constexpr int kCloudCount = 7;
constexpr int kHeroTagBase = 100;

}  // namespace

// ===== scene =====

Ptr<Scene> Game::createScene(SessionCounters& session) {
    auto scene = Scene::create();
    auto layer = std::make_shared<Game>(session);
    if (layer->init()) {
        scene->addChild(layer);
    } else {
        engine::log("game: the game layer could not be initialised");
    }
    return scene;
}

Game::Game(SessionCounters& counters) : session(counters) {}

Game::~Game() {
    for (int id : walletListeners) {
        Wallet::getInstance().removeListener(id);
    }
}

bool Game::init() {
    if (!Layer::init()) {
        return false;
    }
    uiManager = std::make_unique<UIManager>(this, heroes, currentSkin);
    uiManager->rescheduleWaitPlay = [this](float delay) { rescheduleWaitPlay(delay); };
    // What of the game layer the menus' input gate reads: input closed until waitPlay, the
    // touch lock, and a hero presentation (its glides, then input closed until it re-opens).
    uiManager->gameInFlight = [this] {
        return !inputEnabled || !uiManager->gameTouchEnabled || tutorial->isCarouselRelayout() ||
               tutorial->isPresenting();
    };
    // The skins button waits for the line-up's glide, which the carousel holds.
    uiManager->readDifferenceSwipe = [this] { return carousel->getDifferenceSwipe(); };
    uiManager->clearDifferenceSwipe = [this] { carousel->clearDifferenceSwipe(); };
    playfield = std::make_unique<Playfield>(*this);
    powers = std::make_unique<Powers>(*this);
    runEnd = std::make_unique<RunEnd>(*this);
    carousel = std::make_unique<Carousel>(*this);
    tutorial = std::make_unique<Tutorial>(*this);
    // The pictures start decoding on the workers before the splash is made, so that they decode
    // while the main thread prepares the splash and draws it.
    loadResources();
    uiManager->splashScreen().build();
    return true;
}

// ===== loading =====

void Game::loadResources() {
    Wallet& wallet = Wallet::getInstance();
    walletListeners.push_back(
        wallet.addGoodBalanceListener([this](const std::string& item, int balance, int added) {
            onGoodBalanceChanged(item, balance, added);
        }));
    walletListeners.push_back(
        wallet.addCurrencyBalanceListener([this](const std::string& item, int balance, int added) {
            onCurrencyBalanceChanged(item, balance, added);
        }));

    visibleSize = Director::getInstance().getVisibleSize();
    visibleOrigin = Director::getInstance().getVisibleOrigin();

    // The city's animation sheets and the power sheets are read synchronously by the set-up.
    // Requested before the ten sheets, they are decoded beside them and are all in the texture
    // cache when the tenth arrives, which takes that wait off the set-up.
    std::vector<std::string> warm = City::sheetTextures();
    warm.insert(warm.end(), std::begin(kPowerTextures), std::end(kPowerTextures));
    // The pictures the set-up, the menus, the playfield and the tutorial read by file name
    // when they are built or first show something: decoded with the sheets, so no frame has to
    // decode them, and all small ones go onto the shared page in one batch, tallest first
    // (one placed on its own later can only go below the rest, which makes the page's copy
    // taller).
    for (const std::vector<std::string>& files :
         {City::pictureFiles(), MainMenu::pictureFiles(), Hud::pictureFiles(),
          Playfield::pictureFiles(), SkinMenu::pictureFiles()}) {
        warm.insert(warm.end(), files.begin(), files.end());
    }
    warm.emplace_back(kParticleTexture);
    warm.emplace_back(Tutorial::kArrowPicture);
    for (const std::string& texture : warm) {
        TextureCache::getInstance().addImageAsync(texture, nullptr);
    }

    // The layer lives as long as the application; the weak reference only matters when a
    // scene is torn down with loads still in flight.
    const WeakPtr<Node> self = weak_from_this();
    for (const Sheet& sheet : kSheets) {
        const std::string plist = sheet.plist;
        TextureCache::getInstance().addImageAsync(
            sheet.texture, [self, plist](Ptr<Texture> texture) {
                if (const NodePtr layer = self.lock()) {
                    static_cast<Game*>(layer.get())->loaded(texture, plist);
                }
            });
    }
}

void Game::loaded(Ptr<Texture> texture, const std::string& sheet) {
    if (texture) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet, texture);
    } else {
        engine::log("game: the texture of %s did not load; its frames are missing", sheet.c_str());
    }
    if (sheet != kLastSheet || setUp) {
        return;
    }
    runSetUp();
}

void Game::runSetUp() {
    setUp = true;
    // No frame is drawn while the set-up runs and none shows the splash after it: its picture
    // (a screen's worth of pixels) leaves memory before the menus take theirs.
    uiManager->splashScreen().remove();

    // The city and the missions.
    city = std::make_unique<City>(this);
    inputEnabled = true;
    missions = std::make_unique<Missions>();
    uiManager->missions = missions.get();
    attackEnabled = true;
    quitArmed = false;

    // Every shot's and the super power's particle trail go into one batch.
    particleBatch = ParticleBatchNode::create(kParticleTexture, 500);
    if (particleBatch) {
        addChild(particleBatch, 0);
    }

    // The line-up, in roster order, from the stored position (always inside the line-up).
    currentSkin = Storage::getInstance().getLastScrollerPosition();
    runEnd->startRun();
    for (int i = 0; i < kRosterSize; ++i) {
        heroes.push_back(std::make_shared<Hero>(this, rosterName(i), i));
    }

    // The basic hero is always owned.
    Wallet& wallet = Wallet::getInstance();
    if (wallet.getItemBalance(rosterItemId(kFirstFreeHero)) == 0) {
        wallet.giveItem(rosterItemId(kFirstFreeHero), 1);
    }

    // The menus.
    buildMenus();

    // The custom hero, when the player has one.
    if (services::settings().getBool(storage_keys::kFreakIsUsed, false)) {
        insertCustomHero();
    }

    // The carousel, the powers, the clouds, the games service, input and the frame update.
    layOutCarousel();
    powers->setPowers();
    createClouds();

    PlatformServices& platform = PlatformServices::getInstance();
    if (!platform.playGamesIsSignedIn()) {
        platform.playGamesSignIn();
    }

    auto touches = std::make_shared<MultiTouchListener>();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t) { onTouchesBegan(t); };
    touches->onTouchesMoved = [this](const std::vector<Touch*>& t) { onTouchesMoved(t); };
    touches->onTouchesEnded = [this](const std::vector<Touch*>& t) { onTouchesEnded(t); };
    // A cancelled finger (the window lost focus) is no longer down on its half.
    touches->onTouchesCancelled = [this](const std::vector<Touch*>& t) { clearEndedTouches(t); };
    Director::getInstance().getEventDispatcher().addListener(touches, this);
    auto keys = std::make_shared<KeyListener>();
    keys->onKeyReleased = [this](KeyCode key) { onKeyReleased(key); };
    Director::getInstance().getEventDispatcher().addListener(keys, this);
    scheduleUpdate();
    tutorial->onSetUpDone();
    const std::chrono::duration<double, std::milli> sinceStart =
        std::chrono::steady_clock::now() - processStart;
    engine::log("game: set up %.0f ms after start, frame %llu", sinceStart.count(),
                static_cast<unsigned long long>(Director::getInstance().getFrameCount()));
}

void Game::buildMenus() {
    uiManager->mainMenu().build(missions->getMission());
    uiManager->hud().build();
    // The other screens follow in the frames after the menu's first (Game::update).
    uiManager->deferScreens();
    menuFrame = Director::getInstance().getFrameCount();
    uiManager->hud().setMission(missions->isMissionDone(), missions->getCounter(),
                                missions->getCount());
    uiManager->hud().setCoins(
        Wallet::getInstance().getItemBalance(std::string(HalvornStore::kCoin)));
    uiManager->mainMenu().checkMusicSounds();
}

void Game::insertCustomHero() {
    // Slot 10 holds the custom hero; the roster heroes from 10 on move up one slot.
    const auto custom = ::insertCustomHero(this, heroes, rosterName(kFirstFreeHero));
    for (const auto& hero : heroes) {
        hero->setScaleHero(1);
    }
    // Parts of heroes outside the roster or not owned are worn as the basic hero's.
    dressOutfit(*custom, storedOutfit(walletOwnership()));
}

void Game::layOutCarousel() {
    const float ox = visibleOrigin.x, oy = visibleOrigin.y, w = visibleSize.width;
    for (size_t slot = 0; slot < heroes.size(); ++slot) {
        const float x =
            ox + w * 0.5f * (static_cast<float>(slot) - static_cast<float>(currentSkin) + 1);
        heroes[slot]->setPositionXY(x, oy + kSideHeroY);
        heroes[slot]->setZorder(false);
    }
    Hero& current = *heroes[static_cast<size_t>(currentSkin)];
    current.setScaleHero(2);
    current.setPositionXY(ox + w * 0.5f, oy + kMiddleHeroY);
    current.setZorder(true);
}

void Game::createClouds() {
    Random& random = services::random();
    const float w = visibleSize.width, h = visibleSize.height;
    for (int i = 0; i < kCloudCount; ++i) {
        const uint32_t pick = random.next32() % 3;
        const char* frame = pick == 1 ? "Cloud2.png" : pick == 2 ? "Cloud3.png" : "Cloud1.png";
        auto cloud = Sprite::createWithSpriteFrameNameOrEmpty(frame);
        const bool right = random.bit();
        const int speed =
            right ? static_cast<int>(random.bit()) + 1 : ~static_cast<int>(random.bit());
        const float r = random.uniform01();
        cloud->setTag(speed);
        cloud->setPositionX(speed > 0 ? r * 2 * w - w : r * 2 * w + w);
        cloud->setPositionY(h * (0.3f + 0.6f * random.uniform01()));
        addChild(cloud, -1);
        clouds.push_back(cloud);
    }
}

// ===== re-opening input =====

void Game::waitPlay(float) {
    if (uiManager->mainMenu().skipButton) {
        uiManager->mainMenu().skipButton->setEnabled(true);
    }
    uiManager->menuInputEnabled = true;
    uiManager->gameTouchEnabled = true;
    inputEnabled = true;
    // The quit notice keeps its own timer (hideQuitNotice), so a waitPlay pending from another
    // transition neither cuts it short nor is cut short by it.
}

void Game::rescheduleWaitPlay(float delay) {
    unschedule("waitPlay");
    scheduleWaitPlay(delay);
}

void Game::scheduleWaitPlay(float delay) {
    scheduleOnce([this](float dt) { waitPlay(dt); }, delay, "waitPlay");
}

Hero& Game::currentHero() const {
    return *heroes[static_cast<size_t>(currentSkin)];
}

Node* Game::currentFigure() const {
    return getChildByTag(currentSkin + kHeroTagBase);
}

int Game::rosterIndexOfSlot(int slot) {
    if (slot > kFirstFreeHero && Storage::getInstance().getFreakIsUsed()) {
        return slot - 1;
    }
    return slot;
}

// ===== wallet notifications =====

void Game::onGoodBalanceChanged(const std::string& itemId, int balance, int) {
    const int index = rosterIndexOfItem(itemId);
    if (index < 0 || balance <= 0 || heroes.empty()) {
        return;
    }
    // The figure of the hero that was just given: normally the selected one.
    const std::string heroName = rosterName(index);
    Hero* figure = nullptr;
    if (currentSkin >= 0 && currentSkin < static_cast<int>(heroes.size()) &&
        heroes[static_cast<size_t>(currentSkin)]->getName() == heroName) {
        figure = heroes[static_cast<size_t>(currentSkin)].get();
    }
    for (size_t slot = 0; !figure && slot < heroes.size(); ++slot) {
        if (heroes[slot]->getName() == heroName && !heroes[slot]->getOpen()) {
            figure = heroes[slot].get();
        }
    }
    if (figure && !figure->getOpen()) {
        figure->initHero();
        figure->setPositionXY(visibleOrigin.x + 0.5f * visibleSize.width,
                              visibleOrigin.y + kMiddleHeroY);
    }
    inputEnabled = false;
    scheduleWaitPlay(0.5f);
    if (currentSkin != kFirstFreeHero) {
        SoundManager::getInstance().playBuyHero();
    }
    // The new hero's parts are new in the skin menu (the basic hero's are there from the start).
    if (index != kFirstFreeHero) {
        uiManager->mainMenu().setNew(heroName);
    }
}

void Game::onCurrencyBalanceChanged(const std::string& itemId, int balance, int) {
    if (itemId == HalvornStore::kCoin && setUp) {
        uiManager->hud().setCoins(balance);
    }
}
