/*
 * Tests how missions are counted, finished, skipped and kept between launches. A Missions object
 * holds the current mission and its progress in memory, while Storage holds the lasting copy that
 * a new object reads when it is built. The add calls raise the progress in memory, and
 * isMissionDone() at the end of a run compares it with the table's count, then stores either the
 * next mission or the progress so far. checkMission() picks up a number that was changed in
 * Storage. Skipping also takes coins from the Wallet, so the tests compare wallet, storage, object
 * and the reported platform calls together.
 */
#include "progress/Missions.h"

#include <functional>

#include "progress/Storage.h"
#include "tests/progress/SaveFixture.h"

class MissionsTest : public SaveFixture {
protected:
    // Makes `mission` current with zero progress, as the game's own object sees it.
    Missions at(int mission) {
        // Storage has to be filled before the object is built, because the object takes its
        // mission and progress from there.
        Storage::getInstance().setMission(mission);
        Storage::getInstance().setCounters(0, 0);
        return Missions();
    }
};

TEST_F(MissionsTest, TheTableHoldsTheMissionsInOrder) {
    struct Case {
        int mission, type, duration, count;
    };
    // Rows from both ends and from between, so that a lost or swapped row shows up. Row 3 reads:
    // rocks of any colour (type 0), within one run (duration 1), 12 of them. Duration 0 lets
    // progress add up over runs.
    const Case cases[] = {
        {0, 3, 0, 1},     {3, 0, 1, 12},    {6, 5, 0, 10},    {99, 5, 0, 150},
        {124, 1, 1, 135}, {126, 2, 1, 135}, {199, 1, 0, 261}, {200, 0, 0, 540},
    };
    for (const Case& c : cases) {
        const Mission& m = kMissionTable[static_cast<size_t>(c.mission)];
        EXPECT_EQ(m.getType(), c.type) << c.mission;
        EXPECT_EQ(m.getDuration(), c.duration) << c.mission;
        EXPECT_EQ(m.getCount(), c.count) << c.mission;
    }
}

struct CountCase {
    const char* what;
    int mission;  // the current mission
    // Works on the test's own object by reference, so the counter read afterwards is the one these
    // calls raised.
    std::function<void(Missions&)> play;
    // A float, because seconds come in fractions such as 2.5.
    float counter;  // progress after playing
};

TEST_F(MissionsTest, EachCountingOperationCountsOnlyForItsTypes) {
    // 1: 30 rocks of any colour; 5: 9 red; 9: 9 blue; 0: a run; 2: 6 coins; 8: 3 hearts;
    // 6: 10 seconds.
    const CountCase cases[] = {
        {"any rocks take both colours", 1,
         [](Missions& m) { m.addBlueRock(), m.addRedRock(), m.addRedRock(); }, 3},
        {"red rocks ignore blue ones", 5, [](Missions& m) { m.addBlueRock(), m.addRedRock(); }, 1},
        {"blue rocks ignore red ones", 9, [](Missions& m) { m.addBlueRock(), m.addRedRock(); }, 1},
        {"runs", 0, [](Missions& m) { m.addPlays(), m.addMoney(), m.addRedRock(); }, 1},
        {"coins", 2, [](Missions& m) { m.addMoney(), m.addMoney(), m.addHeart(); }, 2},
        {"hearts", 8, [](Missions& m) { m.addHeart(), m.addMoney(); }, 1},
        {"seconds", 6, [](Missions& m) { m.addSeconds(2.5f), m.addPlays(), m.addRedRock(); }, 2.5f},
        {"seconds do not count for rocks", 1, [](Missions& m) { m.addSeconds(30); }, 0},
    };
    for (const CountCase& c : cases) {
        // A fresh object with zero progress for each case, so nothing counted in one case carries
        // over to the next.
        Missions missions = at(c.mission);
        c.play(missions);
        EXPECT_FLOAT_EQ(missions.getCounter(), c.counter) << c.what;
    }
}

TEST_F(MissionsTest, TheFirstRunCompletesTheFirstMission) {
    Missions missions = at(0);
    missions.checkMission();
    missions.addPlays();
    // The result is the finished mission's number counted from 1, here 0 + 1. The same value is
    // the table index of the mission that follows, which is what Storage now holds.
    EXPECT_EQ(missions.isMissionDone(), 1);
    EXPECT_EQ(Storage::getInstance().getMission(), 1);
    EXPECT_EQ(missions.getMission(), 1);
    EXPECT_EQ(missions.getCount(), 30);
    EXPECT_FLOAT_EQ(missions.getCounter(), 0);
    // The first mission is reported under the label MissionNumber, while later ones carry their
    // number in the label, such as Mission7.
    const std::vector<std::string> expected = {
        "gaSendEvent(Missions, MissionDone, MissionNumber, 1)",
        "gameAnalyticsLogEvent(MissionDone:Mission1)",
        "flurryLogEventWithParameters(MissionDone, {MissionNumber: 1})",
    };
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(MissionsTest, ASecondsMissionAddsUpOverRunsAndReportsItsLabel) {
    Missions missions = at(6);  // 10 seconds over any number of runs
    missions.addSeconds(6);
    // 6 of 10 seconds are not enough, so the answer is -1, but the call has stored the progress
    // for the next run.
    EXPECT_EQ(missions.isMissionDone(), -1);
    EXPECT_FLOAT_EQ(Storage::getInstance().getTimeCounter(), 6);
    Missions nextLaunch;  // progress survives a restart
    nextLaunch.addSeconds(6);
    // The new object began with the stored 6 seconds, and 6 + 6 = 12 passes 10. Mission 6 is
    // reported as number 7.
    EXPECT_EQ(nextLaunch.isMissionDone(), 7);
    const std::vector<std::string> expected = {
        "gaSendEvent(Missions, MissionDone, Mission7, 1)",
        "gameAnalyticsLogEvent(MissionDone:Mission7)",
        "flurryLogEventWithParameters(MissionDone, {Mission7: 1})",
    };
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(MissionsTest, AOneRunMissionStartsAgainFromZeroAfterAShortRun) {
    Missions missions = at(3);  // 12 rocks in one run
    for (int i = 0; i < 11; ++i) {
        missions.addRedRock();
    }
    EXPECT_EQ(missions.isMissionDone(), -1);
    // 11 of 12 rocks in one run count for nothing later: the progress is cleared both in the
    // object and in Storage.
    EXPECT_FLOAT_EQ(missions.getCounter(), 0);
    EXPECT_EQ(Storage::getInstance().getCounter(), 0);
    for (int i = 0; i < 12; ++i) {
        missions.addBlueRock();
    }
    EXPECT_EQ(missions.isMissionDone(), 4);
}

TEST_F(MissionsTest, AnOverRunsMissionKeepsItsProgressInTheSettings) {
    Missions missions = at(1);  // 30 rocks over runs
    for (int i = 0; i < 7; ++i) {
        missions.addBlueRock();
    }
    EXPECT_EQ(missions.isMissionDone(), -1);
    // Unlike a one-run mission, the 7 rocks stay, and an object built afterwards starts from them.
    EXPECT_EQ(Storage::getInstance().getCounter(), 7);
    EXPECT_FLOAT_EQ(Missions().getCounter(), 7);
}

TEST_F(MissionsTest, CheckMissionTakesAChangedNumberWithZeroProgress) {
    Missions missions = at(1);
    missions.addRedRock();
    missions.checkMission();  // nothing changed
    EXPECT_FLOAT_EQ(missions.getCounter(), 1);
    // Changes the number behind the object's back. Its one rock belonged to mission 1 and must not
    // count as a coin for mission 2.
    Storage::getInstance().setMission(2);
    missions.checkMission();
    EXPECT_FLOAT_EQ(missions.getCounter(), 0);
    missions.addMoney();
    EXPECT_FLOAT_EQ(missions.getCounter(), 1);  // mission 2 counts coins
}

TEST_F(MissionsTest, SkipPrices) {
    // The pairs sit on both sides of each step: the price is 10 * ((mission + 1) / 20 + 1) in
    // whole numbers, at most 100. Mission 18 gives 19 / 20 = 0 and costs 10, mission 19 gives 1
    // and costs 20. Mission 199 would reach 110 and is held at 100.
    const std::pair<int, int> cases[] = {{0, 10},   {18, 10},   {19, 20},   {38, 20},  {39, 30},
                                         {178, 90}, {179, 100}, {199, 100}, {200, 100}};
    for (const auto& [mission, price] : cases) {
        EXPECT_EQ(Missions::skipPrice(mission), price) << mission;
    }
}

TEST_F(MissionsTest, SkippingPaysStoresAndReports) {
    Wallet::getInstance().giveItem("currency_coin", 25);
    Missions missions;
    missions.addRedRock();
    // The object was built for mission 0 and has counted a rock. The skip goes by the stored
    // number and must bring the object along to mission 20 with no progress.
    Storage::getInstance().setMission(19);
    Storage::getInstance().setCounters(4, 0);
    EXPECT_TRUE(missions.skipMission(Storage::getInstance().getMission()));
    // 25 coins less the price of 20 for mission 19.
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 5);
    EXPECT_EQ(Storage::getInstance().getMission(), 20);
    EXPECT_EQ(Storage::getInstance().getCounter(), 0);
    EXPECT_EQ(missions.getMission(), 20);
    EXPECT_FLOAT_EQ(missions.getCounter(), 0);
    const std::vector<std::string> expected = {
        "gaSendEvent(Missions, MissionSkip, Mission20, 1)",
        "gameAnalyticsLogEvent(MissionSkip:Mission20)",
        "flurryLogEventWithParameters(MissionSkip, {Mission20: 1})",
    };
    EXPECT_EQ(platform.calls, expected);

    // A new launch starts the new mission from zero.
    EXPECT_FLOAT_EQ(Missions().getCounter(), 0);
}

TEST_F(MissionsTest, ASkipThatCannotBePaidChangesNothing) {
    // One coin short of the price. The wallet, the mission and the platform calls must all stay as
    // they were, with no part of the skip done.
    Wallet::getInstance().giveItem("currency_coin", 19);
    Storage::getInstance().setMission(19);  // costs 20
    EXPECT_FALSE(Missions().skipMission(Storage::getInstance().getMission()));
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 19);
    EXPECT_EQ(Storage::getInstance().getMission(), 19);
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(MissionsTest, ASkipIsPaidOnlyForTheMissionOnScreen) {
    // Mission 18 is done and stored as 19 while the tape still shows 18: the skip the player
    // tapped was for 18, priced 10; mission 19 costs 20 and was never shown.
    Wallet::getInstance().giveItem("currency_coin", 100);
    Storage::getInstance().setMission(19);
    // The argument is the mission the player saw. It differs from the stored 19, so nothing is
    // taken, although 100 coins would pay for either.
    EXPECT_FALSE(Missions().skipMission(18));
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 100);
    EXPECT_EQ(Storage::getInstance().getMission(), 19);
    EXPECT_TRUE(platform.calls.empty());
}

TEST_F(MissionsTest, ProgressCountedBeforeASkipNeverLandsOnTheNextMission) {
    Storage::getInstance().setMission(1);  // 30 rocks of any colour, over runs
    Storage::getInstance().setCounters(7, 0);
    Missions inRun;  // the game layer's object, counting a run
    inRun.addRedRock();
    Wallet::getInstance().giveItem("currency_coin", 100);
    ASSERT_TRUE(inRun.skipMission(1));
    // The run's end writes its progress: it belongs to the skipped mission and is dropped.
    EXPECT_EQ(inRun.isMissionDone(), -1);
    EXPECT_EQ(Storage::getInstance().getMission(), 2);
    EXPECT_EQ(Storage::getInstance().getCounter(), 0);
    EXPECT_FLOAT_EQ(inRun.getCounter(), 0);
}

TEST_F(MissionsTest, AfterTheLastMissionNothingCountsAndThePanelShowsItDone) {
    Missions missions = at(200);
    for (int i = 0; i < 540; ++i) {
        missions.addRedRock();
    }
    // The last index is 200, so finishing it stores 201, one past the table. That number marks all
    // missions as finished.
    EXPECT_EQ(missions.isMissionDone(), 201);
    EXPECT_EQ(Storage::getInstance().getMission(), 201);
    EXPECT_TRUE(missions.isFinished());
    platform.clear();

    Missions nextLaunch;
    nextLaunch.checkMission();
    nextLaunch.addRedRock();
    nextLaunch.addSeconds(100);
    EXPECT_EQ(nextLaunch.isMissionDone(), -1);
    // Reading the table at 201 would run past its end, so the object stays on row 200 and shows it
    // as full, 540 of 540.
    EXPECT_EQ(nextLaunch.getMission(), 200);  // never past the table
    EXPECT_EQ(nextLaunch.getCount(), 540);
    EXPECT_FLOAT_EQ(nextLaunch.getCounter(), 540);
    EXPECT_TRUE(platform.calls.empty());

    Wallet::getInstance().giveItem("currency_coin", 1000);
    // With 1000 coins in the wallet the price cannot be the reason for the refusal: there is no
    // mission left to skip.
    EXPECT_FALSE(nextLaunch.skipMission(Storage::getInstance().getMission()));
    EXPECT_EQ(Wallet::getInstance().getItemBalance("currency_coin"), 1000);
}

TEST_F(MissionsTest, AStoredNumberPastTheTableIsReadAsFinished) {
    // Writes the setting directly, past setMission(), as a damaged save would hold it. The value
    // is read as finished and the odd number is logged.
    settings->setInt("Mission", 5000);
    Missions missions;
    EXPECT_TRUE(missions.isFinished());
    EXPECT_EQ(missions.getMission(), 200);
    EXPECT_EQ(missions.isMissionDone(), -1);
    EXPECT_TRUE(logged("\"Mission\" holds 5000"));
}
