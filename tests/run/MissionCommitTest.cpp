// A completed or skipped mission is stored in one commit: the new number, its zero counters
// and a skip's price are kept together or not at all, even when a write fails half-way.
#include "progress/Missions.h"
#include "progress/Storage.h"
#include "tests/progress/SaveFixture.h"

class MissionCommit : public SaveFixture {
protected:
    // The save refuses to write the setting `key` from now on, as a full disk would.
    void refuseSetting(const std::string& key) {
        const std::string guard =
            " WHEN NEW.key = '" + key + "' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END";
        ASSERT_TRUE(
            db->exec(("CREATE TRIGGER refuse_insert BEFORE INSERT ON settings" + guard).c_str()));
        ASSERT_TRUE(
            db->exec(("CREATE TRIGGER refuse_update BEFORE UPDATE ON settings" + guard).c_str()));
    }
    void allowSettings() {
        db->exec("DROP TRIGGER refuse_insert");
        db->exec("DROP TRIGGER refuse_update");
    }
    int coins() { return Wallet::getInstance().getItemBalance("currency_coin"); }
    Storage& storage = Storage::getInstance();
};

TEST_F(MissionCommit, ASkipCutShortKeepsTheCoinsTheMissionAndItsProgress) {
    // The skip's writes in order: the coins, the number, the counters. Each failing one leaves
    // the save exactly as it was, in this launch and the next.
    for (const char* failing : {"Mission", "Counter", "TimeCounter"}) {
        SCOPED_TRACE(failing);
        Wallet::getInstance().giveItem("currency_coin", 50 - coins());
        storage.setMission(5);
        storage.setCounters(3, 4.5f);  // both stored, so that a lost write of either shows
        Missions missions;
        platform.clear();
        refuseSetting(failing);

        EXPECT_FALSE(missions.skipMission(Storage::getInstance().getMission()));
        EXPECT_EQ(coins(), 50);
        EXPECT_EQ(storage.getMission(), 5);
        EXPECT_EQ(storage.getCounter(), 3);
        EXPECT_FLOAT_EQ(storage.getTimeCounter(), 4.5f);
        EXPECT_EQ(missions.getMission(), 5);
        EXPECT_TRUE(platform.calls.empty()) << "a skip that was not stored is not reported";
        openSave();
        EXPECT_EQ(coins(), 50);
        EXPECT_EQ(storage.getMission(), 5);
        EXPECT_EQ(storage.getCounter(), 3);
        EXPECT_FLOAT_EQ(storage.getTimeCounter(), 4.5f);

        allowSettings();
        ASSERT_TRUE(missions.skipMission(Storage::getInstance().getMission()));
        EXPECT_EQ(coins(), 40);
        openSave();
        EXPECT_EQ(coins(), 40);
        EXPECT_EQ(storage.getMission(), 6);
        EXPECT_EQ(storage.getCounter(), 0);
        EXPECT_FLOAT_EQ(storage.getTimeCounter(), 0);
    }
}

TEST_F(MissionCommit, ASkipAnnouncesThePaidCoinsOnlyOnceCommitted) {
    std::vector<int> heard;
    Wallet::getInstance().addCurrencyBalanceListener(
        [&](const std::string&, int balance, int) { heard.push_back(balance); });
    Wallet::getInstance().giveItem("currency_coin", 30);
    refuseSetting("Mission");
    Missions missions;
    EXPECT_FALSE(missions.skipMission(Storage::getInstance().getMission()));
    EXPECT_EQ(heard, std::vector<int>{30});
    allowSettings();
    EXPECT_TRUE(missions.skipMission(Storage::getInstance().getMission()));
    EXPECT_EQ(heard, (std::vector<int>{30, 20}));
}

TEST_F(MissionCommit, ACompletionCutShortKeepsTheProgressForTheNextRunsEnd) {
    storage.setMission(1);  // 30 rocks over any number of runs
    storage.setCounters(28, 0);
    Missions missions;
    missions.addRedRock();
    missions.addBlueRock();
    refuseSetting("Counter");

    EXPECT_EQ(missions.isMissionDone(), -1);
    EXPECT_TRUE(logged("could not be saved"));
    EXPECT_TRUE(platform.calls.empty()) << "a completion that was not stored is not reported";
    EXPECT_EQ(storage.getMission(), 1);
    EXPECT_EQ(storage.getCounter(), 28);
    EXPECT_FLOAT_EQ(missions.getCounter(), 30);

    allowSettings();
    EXPECT_EQ(missions.isMissionDone(), 2);
    openSave();
    EXPECT_EQ(storage.getMission(), 2);
    EXPECT_EQ(storage.getCounter(), 0);
    EXPECT_FLOAT_EQ(Missions().getCounter(), 0);
}

TEST_F(MissionCommit, ACompletedSecondsMissionClearsBothCountersWithItsNumber) {
    storage.setMission(6);  // 10 seconds
    storage.setCounters(0, 8);
    Missions missions;
    missions.addSeconds(3);
    refuseSetting("TimeCounter");
    EXPECT_EQ(missions.isMissionDone(), -1);
    EXPECT_EQ(storage.getMission(), 6);
    EXPECT_FLOAT_EQ(storage.getTimeCounter(), 8);
    allowSettings();
    EXPECT_EQ(missions.isMissionDone(), 7);
    EXPECT_EQ(storage.getMission(), 7);
    EXPECT_FLOAT_EQ(storage.getTimeCounter(), 0);
}
