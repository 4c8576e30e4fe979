// Every button of every screen asks one gate before it acts. A button tapped while its screen
// is not the one at rest on top (a screen sliding, a mission change or a hero presentation in
// flight, a run starting, a pop-up over it, the back key in the same frame) changes nothing:
// the same moment played without the tap ends in the same coins, save, sounds, analytics and
// screens.
//
// Sections: fixture | the table of taps at each moment | reproductions | modal pop-ups |
//           the city behind the result | the parts line

#include <cmath>
#include <functional>
#include <sstream>

#include "city/City.h"
#include "game/Tutorial.h"
#include "tests/menus/MenusFixture.h"
#include "ui/AfterDeathMenu.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/RatePopUp.h"
#include "ui/SkinMenu.h"
#include "ui/VideoWindow.h"

using namespace engine;
using Screen = UIManager::Screen;

namespace {

// ===== fixture =====

class InputGate : public MenuScenario {
protected:
    // The same start again, as a new process on a new save: the second play of a moment
    // meets exactly what the first did.
    void relaunchFresh() {
        // The old game goes first, so that whatever it reports while closing is wiped with the
        // recordings. The process id in the save's name keeps tests running side by side in
        // separate processes from sharing a save.
        uninstall();
        platform.clear();
        audio.calls.clear();
        install(platform, "giant-guard-test-" + std::to_string(::getpid()) + "-gate", 1234);
        session = {};
    }

    // This is the common start for most tests here: the tutorial is skipped before the boot, the
    // heroes are given after it, and the helper returns once the menu answers taps.
    void bootOwningStarHeroes() {
        skipTutorial();
        boot();
        ownStarHeroes();
        waitUntilMenuTakesTaps();
    }

    // Waiting for the menu first matters, because a tap during its opening would be ignored and no
    // run would start. A failed ASSERT ends this helper but not its caller.
    void startRunByTap() {
        waitUntilMenuTakesTaps();
        tap(768, 700);
        frames(1);
        ASSERT_TRUE(ui().inGame) << "the tap on the middle hero started no run";
    }

    // The lives are taken straight from the run's end logic, so no rock has to fall and the run is
    // lost without game time passing.
    void loseAllLives() {
        for (int i = 0; i < 3; ++i) {
            game->getRunEnd().takeLive();
        }
    }

    // The counters are advanced until the manager itself says a video is due, so the tests need
    // not know how many runs that takes. Callers do this before starting the run whose end should
    // bring the offer.
    void offerVideoAtTheEnd() {
        AdsManager& ads = AdsManager::getInstance();
        while (!ads.isShowVideoAds()) {
            ads.incrementCounters();
        }
    }

    // The buttons a player can reach: on screen, with an area, in a container that takes taps
    // (a button parked far away, scaled to nothing or folded away in its clip cannot be tapped:
    // a tap there lands on the playfield and fires a shot).
    static bool reachable(const Node* n) {
        // A button whose screen does not have it at this moment counts as out of reach.
        if (!n) {
            return false;
        }
        // The direct parent alone is asked whether it takes taps; a disabled menu further up is
        // not noticed.
        if (const auto* menu = dynamic_cast<const Menu*>(n->getParent());
            menu && !menu->isEnabled()) {
            return false;
        }
        const Size s = n->getContentSize();
        // Two opposite corners are taken into world space, which brings in the position and scale
        // of the parents. A button scaled to nothing has both corners in one point and so no area.
        const Vec2 a = n->convertToWorldSpace({0, 0});
        const Vec2 b = n->convertToWorldSpace({s.width, s.height});
        const Vec2 c = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
        const bool hasArea = std::abs(b.x - a.x) > 1 && std::abs(b.y - a.y) > 1;
        // The middle of the button decides. One spanning x from -200 to 100 has its middle at -50
        // and is out of reach, although a part of it shows.
        return hasArea && c.x > 0 && c.x < 1536 && c.y > 0 && c.y < 2048;
    }
    // When the button is out of reach, no tap is sent and the two plays of a moment are the same.
    void tapIfReachable(const Node* n) {
        if (reachable(n)) {
            tapOn(*n);
        }
    }

    // A null parent gives a null child, so a lookup through a screen that is not there ends
    // quietly in reachable.
    Node* named(Node* parent, const char* name) const {
        return parent ? parent->getChildByName(name) : nullptr;
    }

    // What a tap must not change: the coins, the whole save, the sounds played and the
    // analytics sent, which screens are up and where every screen's nodes stand.
    std::string snapshot() {
        // The state is written out as text, one fact to a line, so a failed comparison shows which
        // line differs.
        std::ostringstream out;
        out << "coins " << coins() << "\n";
        // The rows are sorted by key, because two equal saves could otherwise list them in a
        // different order.
        auto rows = db->prepare("SELECT key, value FROM settings ORDER BY key");
        while (rows.next()) {
            out << rows.columnText(0) << "=" << rows.columnText(1) << "\n";
        }
        auto balances = db->prepare("SELECT item_id, balance FROM balances ORDER BY item_id");
        while (balances.next()) {
            out << balances.columnText(0) << "=" << balances.columnInt(1) << "\n";
        }
        // Sounds and calls are those recorded since the last clearing, so the caller chooses where
        // the comparison begins.
        for (const std::string& sound : audio.played()) {
            out << "sound " << sound << "\n";
        }
        for (const std::string& call : platform.actions()) {
            out << "call " << call << "\n";
        }
        out << "screens inGame " << ui().inGame << " menu " << ui().mainMenuShown << " pause "
            << ui().pauseOpen << " afterDeath " << ui().afterDeathOpen << " skins "
            << ui().skinMenuOpen << " ad " << ui().videoWindow().isAdWindowUp() << " rate "
            << ui().ratePopUp().isOpen() << " settings "
            << ui().mainMenu().settingsMenu->isEnabled() << "\n";
        // Positions are rounded to whole units to hide tiny float differences: 12.4 and 12.3 both
        // read 12. A node that does not exist adds no line, so one that appears in a single play
        // still makes the texts differ.
        const auto where = [&out](const char* name, const Node* n) {
            if (n) {
                const Vec2 p = n->convertToWorldSpace({0, 0});
                out << name << " " << std::lround(p.x) << "," << std::lround(p.y) << "\n";
            }
        };
        for (const char* name : {"tape", "title", "mainMenuBestscore", "substratePause",
                                 "rateWindow", "AdWindow", "backCity", "substrateSettings"}) {
            where(name, game->getChildByName(name));
        }
        for (const char* name : {"settings", "skins", "raitings", "moneyWithCount", "pause"}) {
            where(name, named(ui().mainMenu().mainMenu.get(), name));
        }
        for (const char* name : {"next", "share", "adraitings"}) {
            where(name, named(ui().afterDeathMenu().afterDeathMenu.get(), name));
        }
        const SkinMenu& skins = ui().skinMenu();
        where("tab", skins.tabs[0]);
        where("dice", skins.dice);
        where("fullBack", skins.fullBack);
        // The hero positions reveal a line-up that was moved or left out of place even when the
        // same hero stays selected.
        for (size_t slot = 0; slot < game->getHeroes().size(); ++slot) {
            const Hero& h = *game->getHeroes()[slot];
            out << "hero " << slot << " " << std::lround(h.getPositionHeroX()) << ","
                << std::lround(h.getPositionHeroY()) << "\n";
        }
        out << "selected " << game->getCurrentSkin() << "\n";
        return out.str();
    }
};

// ===== the table of taps at each moment =====

class TapAtAMoment;

// The function must bring a freshly installed game to the moment and return without letting it
// pass. An ASSERT inside it leaves the function alone, which is why the test checks for fatal
// failures afterwards.
struct Moment {
    const char* name;
    std::function<void(TapAtAMoment&)> reach;
};

// The button is looked up when the tap is due, not when the table is built, since no game exists
// yet at that time. The answer may be null.
struct Tap {
    const char* name;
    std::function<Node*(TapAtAMoment&)> button;
};

// The parameter holds two indices, one into the moments and one into the taps. The tables are
// public because the instantiation below reads them from outside the class. Their functions are
// written inside its members and may therefore use the protected helpers of the fixture.
class TapAtAMoment : public InputGate,
                     public ::testing::WithParamInterface<std::tuple<size_t, size_t>> {
public:
    static const std::vector<Moment>& moments();
    static const std::vector<Tap>& taps();

    // Boots, reaches the moment, taps the button (when asked and reachable), lets everything
    // settle and answers the snapshot.
    std::string play(const Moment& moment, const Tap* tap) {
        moment.reach(*this);
        // Sounds and calls are compared from the moment on (a second boot in one process
        // finds the player signed in already).
        platform.clear();
        audio.calls.clear();
        if (tap) {
            // The tap follows the moment with no frame in between, so it meets the state exactly
            // as reach left it.
            tapIfReachable(tap->button(*this));
        }
        // Both plays wait equally long. Four seconds give slides and mission changes time to end,
        // so that the snapshots show where things come to rest.
        seconds(4);
        return snapshot();
    }

    // The time is counted from the end of startRunByTap, which has already run one frame after the
    // tap.
    void menuClosing(float after) {
        bootOwningStarHeroes();
        startRunByTap();
        seconds(after);
    }
    // The back key pauses a run once the run itself takes input, so the gate is awaited first.
    void pausedRun() {
        bootOwningStarHeroes();
        startRunByTap();
        ASSERT_TRUE(waitForGate(Screen::Run));
        backKey();
        ASSERT_TRUE(ui().pauseOpen);
    }
};

const std::vector<Moment>& TapAtAMoment::moments() {
    // The list is built on the first call. That matters because the instantiation asks for its
    // size while tests are being registered, before any of them runs.
    static const std::vector<Moment> list = {
        {"MenuClosing005", [](TapAtAMoment& g) { g.menuClosing(0.05f); }},
        {"MenuClosing020", [](TapAtAMoment& g) { g.menuClosing(0.2f); }},
        {"MenuClosing035", [](TapAtAMoment& g) { g.menuClosing(0.35f); }},
        {"MissionChangeInFlight",
         [](TapAtAMoment& g) {
             auto& t = g;
             t.settings->setInt("Mission", 0);  // one run started: done at this run's end
             t.bootOwningStarHeroes();
             t.startRunByTap();
             t.loseAllLives();
             ASSERT_TRUE(t.waitForGate(Screen::AfterDeath));
             // Mission 0 is complete, so the change to mission 1 must be waiting; otherwise
             // leaving the result would set no change in flight.
             ASSERT_EQ(t.ui().pendingMission, 1);
             t.tap(768, 1400);  // the result's background
             t.seconds(0.4f);
         }},
        {"PresentationInFlight",
         [](TapAtAMoment& g) {
             auto& t = g;
             t.skipTutorial();
             t.settings->setInt("Mission", 1);  // the first star hero is won and not yet given
             t.boot();
             // The wait is limited to 300 frames, so a presentation that does not come fails the
             // assertion instead of hanging the test.
             for (int i = 0; i < 300 && !t.game->getTutorial().isPresenting(); ++i) {
                 t.frames(1);
             }
             ASSERT_TRUE(t.game->getTutorial().isPresenting());
             t.frames(6);
         }},
        {"PauseClosing",
         [](TapAtAMoment& g) {
             auto& t = g;
             t.pausedRun();
             t.tapOn(t.item(t.ui().pauseMenu().pauseMenu.get(), "play"));
             // Two frames after "play" the pause menu is on its way out but its buttons can still
             // be on screen.
             t.frames(2);
         }},
        {"VideoWindowOpening",
         [](TapAtAMoment& g) {
             auto& t = g;
             // The video has to be due before the run ends, since its end is where the window is
             // offered.
             t.offerVideoAtTheEnd();
             t.bootOwningStarHeroes();
             t.startRunByTap();
             t.loseAllLives();
             // The window is up by now but still moving into place, which is the state wanted
             // here.
             t.seconds(1.3f);
             ASSERT_TRUE(t.ui().videoWindow().isAdWindowUp());
         }},
        {"SameFrameAsTheBackKeyInPause",
         [](TapAtAMoment& g) {
             auto& t = g;
             t.pausedRun();
             // No frames are run after the key, so the tap that follows belongs to the same frame.
             t.backKey();
         }},
        {"SameFrameAsTheBackKeyInTheSkinMenu",
         [](TapAtAMoment& g) {
             auto& t = g;
             t.bootOwningStarHeroes();
             t.tapOn(t.item(t.ui().mainMenu().mainMenu.get(), "skins"));
             ASSERT_TRUE(t.waitForGate(Screen::SkinMenu));
             t.backKey();
         }},
    };
    return list;
}

const std::vector<Tap>& TapAtAMoment::taps() {
    // The entries cover the menu, its settings, the pause, the result, the video window, the
    // rating prompt and the skin menu. Many of these buttons are absent at a given moment; their
    // functions then answer null or a node that reachable turns down.
    static const std::vector<Tap> list = {
        {"MenuSettings",
         [](TapAtAMoment& g) { return g.named(g.ui().mainMenu().mainMenu.get(), "settings"); }},
        {"MenuSkins",
         [](TapAtAMoment& g) { return g.named(g.ui().mainMenu().mainMenu.get(), "skins"); }},
        {"MenuRatings",
         [](TapAtAMoment& g) { return g.named(g.ui().mainMenu().mainMenu.get(), "raitings"); }},
        {"MenuSkip", [](TapAtAMoment& g) -> Node* { return g.ui().mainMenu().skipButton.get(); }},
        {"SettingsMusic",
         [](TapAtAMoment& g) { return g.named(g.ui().mainMenu().settingsMenu.get(), "musicOn"); }},
        {"SettingsSounds",
         [](TapAtAMoment& g) { return g.named(g.ui().mainMenu().settingsMenu.get(), "soundsOn"); }},
        {"PauseMenu",
         [](TapAtAMoment& g) { return g.named(g.ui().pauseMenu().pauseMenu.get(), "menu"); }},
        {"PausePlay",
         [](TapAtAMoment& g) { return g.named(g.ui().pauseMenu().pauseMenu.get(), "play"); }},
        {"PauseMusic",
         [](TapAtAMoment& g) { return g.named(g.ui().pauseMenu().pauseMenu.get(), "musicOn"); }},
        {"AfterDeathNext",
         [](TapAtAMoment& g) {
             return g.named(g.ui().afterDeathMenu().afterDeathMenu.get(), "next");
         }},
        {"AfterDeathShare",
         [](TapAtAMoment& g) {
             return g.named(g.ui().afterDeathMenu().afterDeathMenu.get(), "share");
         }},
        {"AfterDeathRatings",
         [](TapAtAMoment& g) {
             return g.named(g.ui().afterDeathMenu().afterDeathMenu.get(), "adraitings");
         }},
        {"VideoClose",
         [](TapAtAMoment& g) {
             return g.named(g.ui().videoWindow().adWindowMenu.get(), "adClose");
         }},
        {"VideoPlay",
         [](TapAtAMoment& g) {
             return g.named(g.ui().videoWindow().adWindowMenu.get(), "adPlay");
         }},
        {"VideoOk",
         [](TapAtAMoment& g) { return g.named(g.game->getChildByName("AdWindow"), "okButton"); }},
        {"RateLater",
         [](TapAtAMoment& g) { return g.named(g.game->getChildByName("rateWindow"), "later"); }},
        {"SkinTab", [](TapAtAMoment& g) -> Node* { return g.ui().skinMenu().tabs[0]; }},
        {"SkinDice", [](TapAtAMoment& g) -> Node* { return g.ui().skinMenu().dice; }},
        {"SkinBack", [](TapAtAMoment& g) -> Node* { return g.ui().skinMenu().fullBack; }},
    };
    return list;
}

TEST_P(TapAtAMoment, ChangesNothing) {
    const Moment& moment = moments()[std::get<0>(GetParam())];
    const Tap& button = taps()[std::get<1>(GetParam())];
    // The play without a tap comes first and says what the moment leads to by itself. Nothing is
    // written down as an expected value, so a change in the game's flow needs no change here.
    const std::string control = play(moment, nullptr);
    // If the moment was not reached, the snapshot describes some other state and comparing it
    // would mean nothing.
    if (HasFatalFailure()) {
        return;
    }
    // The second play needs the same starting save, or coins and missions left by the first would
    // show up as differences.
    relaunchFresh();
    const std::string tapped = play(moment, &button);
    EXPECT_EQ(tapped, control) << button.name << " tapped at " << moment.name;
}

// Every moment is paired with every tap: 9 moments and 19 taps make 171 tests. A new entry in
// either table is combined with the whole of the other without further work.
INSTANTIATE_TEST_SUITE_P(
    EachButtonAtEachMoment, TapAtAMoment,
    ::testing::Combine(::testing::Range<size_t>(0, TapAtAMoment::moments().size()),
                       ::testing::Range<size_t>(0, TapAtAMoment::taps().size())),
    [](const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& cell) {
        // The two names are joined into one such as PauseClosing_VideoOk. GoogleTest accepts
        // letters, digits and underscores here and wants each name once, so new entries have to
        // keep to that.
        return std::string(TapAtAMoment::moments()[std::get<0>(cell.param)].name) + "_" +
               TapAtAMoment::taps()[std::get<1>(cell.param)].name;
    });

}  // namespace

namespace {

// ===== reproductions =====

int callsNaming(const RecordingPlatformServices& platform, const std::string& word) {
    // A call counts once however often the word occurs in it.
    int n = 0;
    for (const std::string& call : platform.actions()) {
        n += call.find(word) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST_F(InputGate, ASkipTappedJustAfterARunStartsChargesNothingAndShotsStillFire) {
    skipTutorial();
    settings->setInt("Mission", 1);  // 30 rocks of any colour, over runs
    settings->setInt("Counter", 7);
    boot();
    ownStarHeroes();
    // With 100 coins the skip could be paid, so an unchanged balance shows that the tap was
    // refused and not that the money was short.
    Wallet::getInstance().giveItem("currency_coin", 100);
    Wallet::getInstance().giveItem(rosterItemId(11), 1);
    startRunByTap();
    seconds(0.1f);
    tapOn(*ui().mainMenu().skipButton);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(callsNaming(platform, "MissionSkip"), 0);
    EXPECT_TRUE(ui().gameTouchEnabled) << "the touch lock stays off in a run";

    seconds(0.5f);
    // The count is compared with the one just before the tap, so shots already in flight do not
    // matter.
    const size_t shots = field().getShotCount();
    tap(kLeftX, kTapY);
    EXPECT_GT(field().getShotCount(), shots) << "a tap in the run fires a shot";

    loseAllLives();
    ASSERT_TRUE(waitForGate(Screen::AfterDeath));
    tap(768, 1400);  // the result's background
    EXPECT_FALSE(ui().afterDeathOpen) << "a tap on the background leaves the result";
    ASSERT_TRUE(waitForGate(Screen::MainMenu));
    // Neither the refused skip nor a run without hits may move the mission or its counter, so both
    // still hold the values set at the start.
    EXPECT_EQ(settings->getInt("Mission", -1), 1);
    EXPECT_EQ(settings->getInt("Counter", -1), 7);
}

TEST_F(InputGate, ASkipTappedWhileTheTapeChangesMissionWaitsForTheTapeAtRest) {
    skipTutorial();
    settings->setInt("Mission", 18);  // priced 10; the next one costs 20
    boot();
    ownStarHeroes();
    Wallet::getInstance().giveItem("currency_coin", 100);
    // Mission 18 done at this run's end: its count is met before the run starts.
    game->getMissions()->checkMission();
    const int count = game->getMissions()->getCount();
    // Each of the four counters is raised as often as the mission asks, so the mission is met
    // whichever of them it looks at.
    for (int i = 0; i < count; ++i) {
        game->getMissions()->addMoney();
        game->getMissions()->addHeart();
        game->getMissions()->addRedRock();
        game->getMissions()->addBlueRock();
    }
    startRunByTap();
    loseAllLives();
    ASSERT_TRUE(waitForGate(Screen::AfterDeath));
    ASSERT_EQ(ui().pendingMission, 19);
    tap(768, 1400);
    seconds(0.4f);
    ASSERT_EQ(text(&node("tape"), "missionCount").find("19/200") != std::string::npos, true)
        << "the tape still shows mission 18 (number 19 of 200)";
    // The setting already holds 19 while the tape still shows the mission before it. A skip
    // accepted now would charge for a mission the player has not yet seen.
    tapOn(*ui().mainMenu().skipButton);
    EXPECT_EQ(coins(), 100) << "nothing paid during the flight";
    EXPECT_EQ(settings->getInt("Mission", -1), 19);

    ASSERT_TRUE(waitForGate(Screen::MainMenu));
    EXPECT_EQ(text(ui().mainMenu().skipButton.get(), "price"), "20")
        << "the price of the mission on screen";
    tapOn(*ui().mainMenu().skipButton);
    // The new price of 20 is taken once, from 100 to 80, and the mission moves on by one.
    EXPECT_EQ(coins(), 80);
    EXPECT_EQ(settings->getInt("Mission", -1), 20);
}

TEST_F(InputGate, PauseMenuAndTheBackKeyOrPlayInOneFrameDoOneThing) {
    // Both steps are sent one after the other with no frame between them. The last field says
    // whether the run should be left: the first step wins, so "back" followed by "menu" goes on
    // with the run.
    struct Case {
        const char* first;
        const char* second;  // "" for none
        bool leaves;
    };
    // The first case is "menu" alone: the line-up it leaves behind is the one every other
    // way out of the run must leave too.
    const Case cases[] = {{"menu", "", true},
                          {"menu", "back", true},
                          {"menu", "play", true},
                          {"back", "menu", false}};
    // The first case fills this and the later ones compare with it, so that case has to stay at
    // the top and has to be one that leaves the run.
    std::vector<float> lineUp;
    for (const Case& c : cases) {
        // The first pass finds no game to take down; later ones start over on a new save.
        if (game) {
            relaunchFresh();
        }
        bootOwningStarHeroes();
        startRunByTap();
        ASSERT_TRUE(waitForGate(Screen::Run));
        backKey();
        ASSERT_TRUE(ui().pauseOpen);
        for (const std::string step : {c.first, c.second}) {
            if (step == "back") {
                backKey();
            } else if (!step.empty()) {
                tapOn(item(ui().pauseMenu().pauseMenu.get(), step));
            }
        }
        seconds(2);
        const std::string both = std::string(c.first) + "+" + c.second;
        // The request to leave must have been used up by now, or it could act on a later run.
        EXPECT_FALSE(ui().pauseToMenuRequested) << both;
        EXPECT_FALSE(ui().pauseOpen) << both;
        EXPECT_EQ(ui().inGame, !c.leaves) << both;
        EXPECT_EQ(ui().mainMenuShown, c.leaves) << both;
        if (lineUp.empty()) {
            for (const auto& figure : game->getHeroes()) {
                lineUp.push_back(figure->getPositionHeroX());
            }
        } else if (c.leaves) {
            for (size_t slot = 0; slot < lineUp.size(); ++slot) {
                EXPECT_NEAR(hero(slot).getPositionHeroX(), lineUp[slot], 1)
                    << both << ": hero " << slot << " is back in its place";
            }
        } else {
            // The run goes on, and its pause and "menu" work.
            backKey();
            tapOn(item(ui().pauseMenu().pauseMenu.get(), "menu"));
            frames(2);
            EXPECT_TRUE(ui().mainMenuShown) << both << ": menu left the run";
        }
    }
}

TEST_F(InputGate, SkinsTappedDuringAPresentationOrAMissionChangeOpenNothing) {
    skipTutorial();
    settings->setInt("Mission", 1);  // the first star hero is won and not yet given
    boot();
    for (int i = 0; i < 300 && !game->getTutorial().isPresenting(); ++i) {
        frames(1);
    }
    ASSERT_TRUE(game->getTutorial().isPresenting());
    tapOn(item(ui().mainMenu().mainMenu.get(), "skins"));
    EXPECT_FALSE(ui().skinMenuOpen) << "during the presentation";
    // The gate of the main menu stays shut during the presentation, so passing it means that the
    // hero has been handed over.
    ASSERT_TRUE(waitForGate(Screen::MainMenu));
    EXPECT_EQ(Wallet::getInstance().getItemBalance(rosterItemId(game->getCurrentSkin())), 1)
        << "the presented hero is selected and given";

    // The skin menu opens at rest, and a tap on its background closes it.
    tapOn(item(ui().mainMenu().mainMenu.get(), "skins"));
    // The menu is marked open at the tap, but its gate opens later, when it has come to rest. The
    // background tap has to wait for that.
    ASSERT_TRUE(ui().skinMenuOpen);
    ASSERT_TRUE(waitForGate(Screen::SkinMenu));
    tap(768, 1500);
    EXPECT_FALSE(ui().skinMenuOpen);
}

TEST_F(InputGate, SettingsTappedJustAfterARunStartsUnfoldNothing) {
    // The three times fall at different points of the menu's slide, and each gets a game of its
    // own.
    for (const float after : {0.05f, 0.2f, 0.3f}) {
        if (game) {
            relaunchFresh();
        }
        bootOwningStarHeroes();
        startRunByTap();
        seconds(after);
        tapOn(item(ui().mainMenu().mainMenu.get(), "settings"));
        seconds(1);
        EXPECT_FALSE(ui().mainMenu().settingsMenu->isEnabled()) << after << " s after the start";
        // The folded container and the gate are checked apart: the settings must be neither
        // unfolded nor ready to answer a tap.
        EXPECT_FALSE(ui().acceptsTap(Screen::Settings));
    }
}

// ===== modal pop-ups =====

class RatePromptUp : public InputGate {
protected:
    // The helper ends with the prompt on top of the result. The calls are cleared last, so
    // whatever a test finds afterwards was caused by its own taps and keys.
    void lostRunWithThePrompt() {
        skipTutorial();
        settings->setFloat("AllTime", 1300);  // the first prompt is due
        boot();
        ownStarHeroes();
        startRunByTap();
        loseAllLives();
        ASSERT_TRUE(waitForGate(Screen::RatePopUp));
        ASSERT_TRUE(ui().afterDeathOpen);
        platform.clear();
    }
};

TEST_F(RatePromptUp, TheBackKeyAnswersLaterAndReachesNothingBeneath) {
    lostRunWithThePrompt();
    // The quit notice appears by moving, so an unchanged position means that it was not shown.
    const Vec2 quitNotice = node("QuitPopUp").getPosition();
    backKey();
    EXPECT_FALSE(ui().ratePopUp().isOpen());
    EXPECT_EQ(callsNaming(platform, "RatePopUp:Later"), 1);
    // "Later" is not a refusal: the flag that would stop the prompt stays unset.
    EXPECT_FALSE(settings->getBool("NoRate", false));
    EXPECT_TRUE(ui().afterDeathOpen) << "the result beneath stays";
    EXPECT_EQ(node("QuitPopUp").getPosition(), quitNotice) << "no quit notice";
}

TEST_F(RatePromptUp, TapsBeneathItDoNothingAndNextWaitsForTheAnswer) {
    lostRunWithThePrompt();
    tapOn(item(ui().afterDeathMenu().afterDeathMenu.get(), "next"));
    tapOn(item(ui().afterDeathMenu().afterDeathMenu.get(), "share"));
    tap(768, 700);   // the hero
    tap(768, 1400);  // the result's background
    frames(2);
    EXPECT_TRUE(ui().afterDeathOpen);
    EXPECT_TRUE(ui().ratePopUp().isOpen());
    // Four taps on things beneath the prompt may send no call at all, neither a share nor an
    // analytics event.
    EXPECT_TRUE(platform.actions().empty());

    tapOn(*named(game->getChildByName("rateWindow"), "later"));
    EXPECT_FALSE(ui().ratePopUp().isOpen());
    // The result takes taps again after the prompt is answered, and the same "next" that did
    // nothing above now works.
    ASSERT_TRUE(waitForGate(Screen::AfterDeath));
    tapOn(item(ui().afterDeathMenu().afterDeathMenu.get(), "next"));
    EXPECT_FALSE(ui().afterDeathOpen) << "next works once the pop-up has its answer";
}

TEST_F(InputGate, TheBackKeyClosesTheLeaderboardBeforeAnythingElse) {
    bootOwningStarHeroes();
    const Vec2 hidden = node("QuitPopUp").getPosition();
    tapOn(item(ui().mainMenu().mainMenu.get(), "raitings"));
    // The recording platform keeps a flag for the leaderboard, and the back key is expected to
    // clear it before the game itself looks at the key.
    ASSERT_TRUE(platform.leaderboardUp);
    backKey();
    EXPECT_FALSE(platform.leaderboardUp);
    EXPECT_EQ(node("QuitPopUp").getPosition(), hidden) << "the key closed the leaderboard only";
    backKey();
    EXPECT_NE(node("QuitPopUp").getPosition(), hidden) << "the next key shows the quit notice";
    // One press on the bare menu shows the notice; it must not end the game by itself.
    EXPECT_FALSE(Director::getInstance().isEnding());
}

TEST_F(InputGate, TheBackKeyOnTheVideoWindowDeclinesItOnceAtRest) {
    offerVideoAtTheEnd();
    bootOwningStarHeroes();
    startRunByTap();
    loseAllLives();
    seconds(1.2f);
    ASSERT_TRUE(ui().videoWindow().isAdWindowUp());
    backKey();  // the window is still dropping in
    // The key was pressed too early and is dropped, not kept for later, so the offer is still open
    // when the window comes to rest.
    EXPECT_TRUE(ui().videoWindow().isAdOfferOpen());
    ASSERT_TRUE(waitForGate(Screen::VideoWindow));
    backKey();
    EXPECT_FALSE(ui().videoWindow().isAdWindowUp());
    frames(2);
    EXPECT_TRUE(ui().afterDeathOpen);
}

// ===== the city behind the result =====

class CityBehindTheResult : public InputGate {
protected:
    // The lifted city stands 0.5 + 2.2 = 2.7 of its own heights above the bottom of the visible
    // area. With a height of 400 and an origin of 0 that is 1080.
    float liftedY() {
        const Node& city = node("backCity");
        const float ch = city.getContentSize().height;
        return game->getVisibleOrigin().y + (0.5f + 2.2f) * ch;
    }
};

TEST_F(CityBehindTheResult, IsLiftedOnEveryPathAndLoweredOnClose) {
    // The result can be reached with no video offered, after turning the video down, or after a
    // video that paid coins. The city has to be lifted on each of these ways.
    enum class Path { Lost, Declined, CoinsPaid };
    for (const Path path : {Path::Lost, Path::Declined, Path::CoinsPaid}) {
        if (game) {
            relaunchFresh();
        }
        if (path != Path::Lost) {
            offerVideoAtTheEnd();
        }
        bootOwningStarHeroes();
        // The resting height is read anew in each pass, before the run starts, because each pass
        // has its own game.
        const float rest = node("backCity").getPositionY();
        startRunByTap();
        seconds(1);
        loseAllLives();
        if (path == Path::Lost) {
            ASSERT_TRUE(waitForGate(Screen::AfterDeath));
        } else {
            ASSERT_TRUE(waitForGate(Screen::VideoWindow));
            if (path == Path::Declined) {
                ui().videoWindow().adVideoCloseWindowCallback(nullptr);
            } else {
                AdsManager::getInstance().setType(4);
                ui().videoWindow().adVideoOkCallBack(nullptr);
                // The outcome of the video is reported by hand, since no real one plays. One frame
                // passes before the window is told to continue.
                AdsManager::getInstance().result(true);
                frames(1);
                ui().videoWindow().continueCallback(nullptr, TouchPhase::Ended);
            }
            ASSERT_TRUE(waitForGate(Screen::AfterDeath));
        }
        seconds(1);
        EXPECT_NEAR(node("backCity").getPositionY(), liftedY(), 1) << static_cast<int>(path);
        // A tap on the background leaves the result, and one second later the city must be back
        // where it stood before the run.
        tap(768, 1400);
        seconds(1);
        EXPECT_NEAR(node("backCity").getPositionY(), rest, 1) << static_cast<int>(path);
    }
}

// ===== the parts line =====

TEST_F(InputGate, ThePartsLinesBackButtonComesBackToItsPlaceAfterManyOpenings) {
    bootOwningStarHeroes();
    tapOn(item(ui().mainMenu().mainMenu.get(), "skins"));
    ASSERT_TRUE(waitForGate(Screen::SkinMenu));
    SkinMenu& skins = ui().skinMenu();
    // These places are noted before the first opening, so the check at the end measures the drift
    // of all the cycles together.
    const Vec2 back = skins.backs[0]->getPosition();
    const Vec2 tab = skins.tabs[0]->getPosition();
    // Forty openings add up small errors: a shift of 0.001 each time would make 0.04 and fail the
    // limit of 0.01 below, while a single opening would hide it.
    for (int cycle = 0; cycle < 40; ++cycle) {
        tapOn(*skins.tabs[0]);
        // The field holds the index of the open line, with -1 for none, so the two assertions
        // prove that each tap was accepted and the cycle really happened.
        ASSERT_EQ(ui().skinMenu().openPartsLine, 0) << cycle;
        ASSERT_TRUE(waitForGate(Screen::SkinMenu));
        tapOn(*skins.backs[0]);
        ASSERT_EQ(ui().skinMenu().openPartsLine, -1) << cycle;
        ASSERT_TRUE(waitForGate(Screen::SkinMenu));
        frames(20);  // the back button's own lock
    }
    EXPECT_NEAR(skins.backs[0]->getPositionY(), back.y, 0.01f);
    EXPECT_NEAR(skins.tabs[0]->getPositionY(), tab.y, 0.01f);
}

}  // namespace
