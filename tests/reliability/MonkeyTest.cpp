// Random input on the real game, from four kinds of save, with what a player trusts checked
// after every frame: no balance below 0, owned heroes stay owned, the best score, the mission
// and the tutorial never go back, the stored settings stay in range, the scene stays bounded
// and every node the game finds by name is of the kind it expects. A quit by the back key
// starts the game again on the same save, as a player reopening it.
//
// GG_MONKEY_EVENTS (events per save, default 1000) and GG_MONKEY_SEED (default: one per save)
// set the length and the dice; a failure names both, so that it can be replayed.
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <typeindex>

#include "Monkey.h"
#include "SceneCensus.h"
#include "app/AppLifecycle.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "progress/MissionTable.h"
#include "progress/Roster.h"
#include "tests/game/GameHarness.h"
#include "tests/reliability/LongForm.h"
#include "ui/UIManager.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {

// One row of the table below. prepare() writes it into the settings and the wallet, the seed is
// the default for the dice, and the name ends up in the test's name and in its messages.
struct Save {
    const char* name;
    uint64_t seed;
    bool tutorialDone;
    int coins;
    int mission;
    bool customHero;
    bool allHeroes;
};

// The saves a monkey starts from: a first launch (the tutorial ahead), a rich player who can
// buy and skip, a player with a custom hero and the whole roster, the last mission of the table.
constexpr Save kSaves[] = {
    {"FirstLaunch", 11, false, 0, 0, false, false},
    {"RichPlayer", 22, true, 5000, 17, false, false},
    {"CustomHero", 33, true, 300, 60, true, true},
    {"LastMission", 44, true, 150, 200, false, false},
};

// GoogleTest finds this through the namespace of Save, so both must stay in the same one. Without
// it a failing parameter is printed as raw bytes.
void PrintTo(const Save& save, std::ostream* out) {
    *out << save.name;
}

// The wallet id of a roster hero. The index isn't checked and must lie between 0 and kRosterSize -
// 1. prepare() and the ownership checks both build the id here, so they can't drift apart.
std::string heroItem(int index) {
    return std::string(kRoster[static_cast<size_t>(index)].name) + "_id";
}

}  // namespace

// The fixture is the world the monkey plays in: deliver() passes its actions to the game, and
// broken() judges the result after each frame. The order is prepare(), boot(), remember(), then
// frames, because broken() compares with what remember() stored.
class Monkey : public GameScenario, public ::testing::WithParamInterface<Save> {
protected:
    // Called before boot(), so the game already finds this save when it first starts.
    void prepare(const Save& save) {
        if (save.tutorialDone) {
            skipTutorial();
        }
        settings->setInt("Mission", save.mission);
        if (save.customHero) {
            settings->setBool("freakIsUsed", true);
            settings->setInt("FreakBody", 3);
            settings->setInt("FreakHead", 12);
            settings->setInt("FreakHands", 20);
            settings->setInt("FreakPants", 40);
            settings->setInt("FreakAccessory", 1000);
        }
        if (save.allHeroes) {
            for (int i = 0; i < kRosterSize; ++i) {
                // One of each and no more, as broken() reports a hero balance above 1.
                Wallet::getInstance().giveItem(heroItem(i), 1);
            }
        }
        if (save.coins > 0) {
            Wallet::getInstance().giveItem("currency_coin", save.coins);
        }
    }

    // The application closed by a double back key: open it again on the same save.
    void reopen() {
        Director::getInstance().reset();
        game = nullptr;
        scene.reset();
        // The wallet is shared and outlives the scene, so listeners from the old run go before
        // boot() starts the next one.
        Wallet::getInstance().removeAllListeners();
        SoundManager::resetForTesting();
        AdsManager::resetForTesting();
        session = {};
        Director& director = Director::getInstance();
        // The test reads the visible area once, before its loop, and the monkey aims by it to the
        // end. The sizes set here therefore have to give that same area again.
        director.setDesignResolution({1536, 2048});
        director.setFrameSize({768, 1024});
        boot();
        ++reopened;
    }

    void deliver(const monkey::Action& action) {
        EventDispatcher& events = Director::getInstance().getEventDispatcher();
        using Kind = monkey::Action::Kind;
        switch (action.kind) {
            case Kind::Down:
                // Each action is a dispatch with a single touch, so fingers that go down in the
                // same frame reach the game one after another.
                events.dispatchTouches(TouchPhase::Began, {Touch(action.finger, action.at)});
                break;
            case Kind::Move:
                events.dispatchTouches(TouchPhase::Moved, {Touch(action.finger, action.at)});
                break;
            case Kind::Up:
                events.dispatchTouches(TouchPhase::Ended, {Touch(action.finger, action.at)});
                break;
            case Kind::Cancel:
                events.dispatchTouches(TouchPhase::Cancelled, {Touch(action.finger, action.at)});
                break;
            case Kind::Back:
                backKey();
                break;
            case Kind::Background:
                app.applicationDidEnterBackground();
                break;
            case Kind::Foreground:
                app.applicationWillEnterForeground();
                break;
            case Kind::VideoOutcome:
                if (action.finger % 2 == 0) {
                    onRewardedVideoViewedAdColony(action.flag);
                } else {
                    onRewardedVideoViewedVungle(action.flag);
                }
                break;
        }
    }

    // ===== what must hold after every frame =====

    struct Memory {
        int bestScore = 0;
        int mission = 0;
        float allTime = 0;
        // Indexed by the step's own number, 1 to 8, which is why there are nine places.
        bool steps[9] = {};
        bool owned[kRosterSize] = {};
        // Not cleared by remember(), so a node must keep its kind across a reopening too.
        std::map<std::string, std::type_index> kinds;  // by path of names
    };

    // Takes the stored values as the starting point for broken(). The fallbacks must match those
    // used there, or a key not yet stored would look like a change.
    void remember() {
        memory.bestScore = settings->getInt("bestScore", 0);
        memory.mission = settings->getInt("Mission", 0);
        memory.allTime = settings->getFloat("AllTime", 0);
        for (int step = 1; step <= 8; ++step) {
            memory.steps[step] = settings->getBool("TutorialStep" + std::to_string(step), false);
        }
        for (int i = 0; i < kRosterSize; ++i) {
            memory.owned[i] = Wallet::getInstance().getItemBalance(heroItem(i)) > 0;
        }
    }

    // Empty when all holds; otherwise what broke.
    std::string broken() {
        std::ostringstream why;
        Wallet& wallet = Wallet::getInstance();
        const int coins = wallet.getItemBalance("currency_coin");
        if (coins < 0) {
            why << "coins " << coins << " below 0; ";
        }
        const int points = wallet.getItemBalance("currency_point");
        if (points < 0) {
            why << "points " << points << " below 0; ";
        }
        for (int i = 0; i < kRosterSize; ++i) {
            const int balance = wallet.getItemBalance(heroItem(i));
            if (balance < 0 || balance > 1) {
                why << heroItem(i) << " balance " << balance << "; ";
            }
            if (memory.owned[i] && balance <= 0) {
                why << heroItem(i) << " owned before, lost now; ";
            }
            // Once true it stays true, so a hero that was bought during the run is guarded from
            // then on, not just those owned at the start.
            memory.owned[i] = memory.owned[i] || balance > 0;
        }
        const int best = settings->getInt("bestScore", 0);
        if (best < memory.bestScore) {
            why << "best score fell from " << memory.bestScore << " to " << best << "; ";
        }
        // The highest value is kept, so a score that falls from 50 to 40 is still reported when it
        // climbs back to 45.
        memory.bestScore = std::max(best, memory.bestScore);
        const int mission = settings->getInt("Mission", 0);
        if (mission < memory.mission) {
            why << "mission went back from " << memory.mission << " to " << mission << "; ";
        }
        memory.mission = std::max(mission, memory.mission);
        for (int step = 1; step <= 8; ++step) {
            const bool done = settings->getBool("TutorialStep" + std::to_string(step), false);
            if (memory.steps[step] && !done) {
                why << "tutorial step " << step << " undone; ";
            }
            memory.steps[step] = memory.steps[step] || done;
        }
        const float allTime = settings->getFloat("AllTime", 0);
        // Written as a negation so that NaN is caught: each comparison with NaN is false, and a
        // plain "less than" would let it pass.
        if (!(allTime >= memory.allTime)) {
            why << "play time went back from " << memory.allTime << " to " << allTime << "; ";
        }
        memory.allTime = allTime;
        // Valid positions run from 0 to the size less one: a line-up of 3 allows 0, 1 and 2. The
        // size is cast because comparing a negative int with an unsigned size would turn it into a
        // huge number.
        if (game && (game->getCurrentSkin() < 0 ||
                     game->getCurrentSkin() >= static_cast<int>(game->getHeroes().size()))) {
            why << "the selected hero " << game->getCurrentSkin() << " is off the line-up of "
                << game->getHeroes().size() << "; ";
        }
        why << settingsOutOfRange();
        why << sceneFaults();
        return why.str();
    }

    std::string settingsOutOfRange() {
        std::ostringstream why;
        // Both ends are allowed. A key that isn't stored reads as its fallback, so the fallback
        // has to lie inside the range as well.
        const auto inRange = [&](const char* key, int fallback, int lo, int hi) {
            const int v = settings->getInt(key, fallback);
            if (v < lo || v > hi) {
                why << key << " " << v << " outside [" << lo << ", " << hi << "]; ";
            }
        };
        inRange("Mission", 0, 0, kMissionCount);
        // 1 << 30 is 1073741824, about half of what an int holds. A count that runs away is caught
        // there, and one that wrapped to a negative number fails the lower end.
        inRange("Counter", 0, 0, 1 << 30);
        inRange("bestScore", 0, 0, 1 << 30);
        // Months count from 0, so 12 is already a fault. The limit on the year below likewise
        // rejects a full year such as 2024.
        inRange("Month", 0, 0, 11);
        inRange("Days", 0, 0, 31);
        inRange("Year", 0, 0, 1000);
        const bool custom = settings->getBool("freakIsUsed", false);
        // A custom hero adds one position at the end. With a roster of 50 the last valid position
        // is 49 without one and 50 with one.
        inRange("ScrollerPosition", 10, 0, kRosterSize - 1 + (custom ? 1 : 0));
        for (const char* key : {"FreakBody", "FreakHead", "FreakHands", "FreakPants"}) {
            inRange(key, 0, 0, kRosterSize - 1);
        }
        const int accessory = settings->getInt("FreakAccessory", 0);
        // The value for "no accessory" is exempt from the range; anything else must be a roster
        // position.
        if (accessory != kNoAccessory) {
            inRange("FreakAccessory", 0, 0, kRosterSize - 1);
        }
        for (const char* key : {"TimeCounter", "AllTime"}) {
            const float v = settings->getFloat(key, 0);
            // isfinite rejects infinity and NaN. The test for below 0 would miss both NaN and
            // positive infinity.
            if (!std::isfinite(v) || v < 0) {
                why << key << " " << v << " not a time; ";
            }
        }
        return why.str();
    }

    std::string sceneFaults() {
        std::ostringstream why;
        // One walk over the scene serves both the node count and the check of the names.
        const reliability::SceneCensus census = reliability::countScene(scene.get());
        mostNodes = std::max(mostNodes, census.nodes);
        if (census.nodes > kMostNodes) {
            why << census.nodes << " nodes on the scene (at most " << kMostNodes << "); ";
        }
        for (const auto& [path, node] : census.named) {
            // The dereference matters: typeid of the object gives its real class, typeid of the
            // pointer would give the same answer for each node.
            const std::type_index kind(typeid(*node));
            const std::string& name = node->getName();
            if (const char* expected = expectedKind(*node); expected && *expected) {
                why << "\"" << name << "\" is not a " << expected << "; ";
            }
            // emplace stores the kind only when the path is new, otherwise it returns the first
            // one seen. Nodes sharing a path must thus share an exact class, even within one
            // frame. type_index has no default value, so operator[] wouldn't compile here.
            const auto [seen, fresh] = memory.kinds.emplace(path, kind);
            if (!fresh && seen->second != kind) {
                why << "\"" << path << "\" changed kind; ";
            }
        }
        return why.str();
    }

    // The kinds the game relies on when it finds these nodes by name; "" when it holds or
    // nothing is expected of that name.
    static const char* expectedKind(const Node& node) {
        // The numbers choose the case in the switch below: 0 a sprite, 1 a particle system, 2 a
        // label. "coins" maps to 2, so a node of that name must be a Label. Names are matched
        // letter by letter, as spelled here.
        static const std::map<std::string, int> kExpected = {
            {"lbr", 0},  {"mbr", 0},       {"bbr", 0},           {"lrr", 0},
            {"mrr", 0},  {"brr", 0},       {"TutorialCloud", 0}, {"heroShadow", 0},
            {"tape", 0}, {"paritcles", 1}, {"missionText", 2},   {"missionCount", 2},
            {"coins", 2}};
        const auto it = kExpected.find(node.getName());
        if (it == kExpected.end()) {
            return "";
        }
        switch (it->second) {
            case 0:
                // dynamic_cast also accepts classes derived from the expected one, unlike the
                // comparison of exact kinds by path in sceneFaults().
                return dynamic_cast<const Sprite*>(&node) ? "" : "sprite";
            case 1:
                return dynamic_cast<const ParticleSystem*>(&node) ? "" : "particle system";
            default:
                return dynamic_cast<const Label*>(&node) ? "" : "label";
        }
    }

    // A scene of exactly 6000 nodes passes, 6001 fails.
    static constexpr size_t kMostNodes = 6000;
    AppLifecycle app;
    Memory memory;
    size_t mostNodes = 0;
    int reopened = 0;
};

TEST_P(Monkey, RandomInputBreaksNothingThePlayerTrusts) {
    const Save& save = GetParam();
    // envNumber() takes only numbers above 0, so a seed of 0 falls back to the save's own. A seed
    // that is set applies to all four saves.
    const uint64_t seed =
        static_cast<uint64_t>(envNumber("GG_MONKEY_SEED", static_cast<long>(save.seed)));
    const long events = envNumber("GG_MONKEY_EVENTS", 1000);
    prepare(save);
    boot();
    // After boot(), so whatever the start itself writes belongs to the starting point.
    remember();
    // The game draws from its own generator, apart from the monkey's. Both get the same seed,
    // since repeating the input alone wouldn't repeat the game's choices.
    engine::services::random().seed(seed);

    const Director& director = Director::getInstance();
    monkey::World world;
    world.deliver = [this](const monkey::Action& a) { deliver(a); };
    // The scene is looked up at each call because reopen() replaces it; a pointer taken once here
    // would dangle afterwards.
    world.targets = [this] { return reliability::tapTargets(scene.get()); };
    world.visible = {director.getVisibleOrigin(), director.getVisibleSize()};
    monkey::Monkey player(seed, world);

    long frame = 0;
    int runs = 0;
    long screens[7] = {};
    bool wasInGame = false;
    while (player.events() < events) {
        // Input goes in before the frame that reacts to it. The counter moves on before the
        // checks, so what frame 0 breaks is reported as frame 1.
        player.step(frame);
        frames(1);
        ++frame;
        if (Director::getInstance().isEnding()) {
            // Done while the old game still exists: after reopen() these lifts would reach a game
            // that never saw the fingers go down.
            player.liftAll(frame);
            reopen();
            remember();
        }
        // Fetched anew in each frame, since reopen() puts another game in place.
        const UIManager& ui = *game->getUIManager();
        const bool inGame = ui.inGame;
        // Counts only the change from outside to inside a run: off, on, on, off, on makes 2.
        runs += inGame && !wasInGame;
        // Which screens the monkey reached, in frames.
        screens[0] += ui.mainMenuShown;
        screens[1] += inGame;
        screens[2] += ui.pauseOpen;
        screens[3] += ui.skinMenuOpen;
        screens[4] += ui.afterDeathOpen;
        screens[5] += ui.videoWindow().isAdOfferOpen();
        screens[6] += game->getChildByName("TutorialCloud") != nullptr;
        wasInGame = inGame;
        const std::string why = broken();
        if (!why.empty()) {
            std::string recent;
            for (const monkey::Action& a : player.recent()) {
                recent += "  " + monkey::describe(a) + "\n";
            }
            // FAIL leaves the test at once, so the first bad frame is the one reported and the
            // summary below isn't printed.
            FAIL() << why << "\nsave " << save.name << ", seed " << seed << ", event "
                   << player.events() << ", frame " << frame
                   << "; replay with GG_MONKEY_SEED=" << seed
                   << " GG_MONKEY_EVENTS=" << player.events() << "\nlast input:\n"
                   << recent;
        }
    }
    player.liftAll(frame);
    // Gives the game time to act on the last input before the final check.
    frames(2);
    // Unlike FAIL this lets the test go on, so the summary is printed even when the last check
    // fails.
    EXPECT_EQ(broken(), "");
    std::printf(
        "monkey %s: %ld events, %ld frames, %d runs started, %d reopenings, at most %zu nodes; "
        "frames on "
        "menu %ld, run %ld, pause %ld, skin menu %ld, after death %ld, video offer %ld, tutorial "
        "or hero "
        "prompt %ld\n",
        save.name, player.events(), frame, runs, reopened, mostNodes, screens[0], screens[1],
        screens[2], screens[3], screens[4], screens[5], screens[6]);
}

INSTANTIATE_TEST_SUITE_P(Saves, Monkey, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<Save>& p) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, so new rows in kSaves need names of that
                             // sort. Without this function the tests would be numbered.
                             return std::string(p.param.name);
                         });
