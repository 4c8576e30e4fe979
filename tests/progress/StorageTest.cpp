#include "progress/Storage.h"

#include "progress/Roster.h"
#include "tests/progress/SaveFixture.h"

class StorageTest : public SaveFixture {
protected:
    Storage& storage = Storage::getInstance();
};

TEST_F(StorageTest, FirstLaunchDefaults) {
    EXPECT_TRUE(storage.getMusic());
    EXPECT_TRUE(storage.getSounds());
    EXPECT_EQ(storage.getLastScrollerPosition(), 10);
    EXPECT_EQ(storage.getMission(), 0);
    EXPECT_EQ(storage.getCounter(), 0);
    EXPECT_FLOAT_EQ(storage.getTimeCounter(), 0);
    EXPECT_FLOAT_EQ(storage.getAllTime(), 0);
    EXPECT_EQ(storage.getBestScore(), 0);
    EXPECT_FALSE(storage.getFreakIsUsed());
    EXPECT_FALSE(storage.getNoRate());
    EXPECT_FALSE(storage.firstRateShowed());
    EXPECT_EQ(storage.getYear(), 0);
    for (int step = 1; step <= 8; ++step) {
        EXPECT_FALSE(storage.isTutorialStepDone(step)) << step;
    }
    EXPECT_FALSE(storage.shouldOpenRatePopUp(false));
}

TEST_F(StorageTest, EveryKeyIsWrittenUnderItsOwnName) {
    storage.setMission(7);
    storage.setCounters(3, 4.5f);
    storage.addSessionTime(10);
    storage.addSessionTime(2.5f);
    storage.setNoRate();
    storage.setFirstRate();
    storage.setMusic(false);
    storage.setSounds(false);
    storage.setFreakBody(1);
    storage.setFreakPants(2);
    storage.setFreakHands(3);
    storage.setFreakHead(4);
    storage.setFreakAccessory(kNoAccessory);
    storage.setLastScrollerPosition(12);
    storage.setBestScore(99);
    storage.setFreakIsUsed();
    storage.setTutorialStepDone(3);
    storage.setData();

    openSave();  // a new launch reads the same values
    engine::SettingsStore& s = *settings;
    EXPECT_EQ(s.getInt("Mission", -1), 7);
    EXPECT_EQ(s.getInt("Counter", -1), 3);
    EXPECT_FLOAT_EQ(s.getFloat("TimeCounter", -1), 4.5f);
    EXPECT_FLOAT_EQ(s.getFloat("AllTime", -1), 12.5f);
    EXPECT_TRUE(s.getBool("NoRate", false));
    EXPECT_TRUE(s.getBool("FirstRate", false));
    EXPECT_FALSE(s.getBool("Music", true));
    EXPECT_FALSE(s.getBool("Sounds", true));
    EXPECT_EQ(s.getInt("FreakBody", -1), 1);
    EXPECT_EQ(s.getInt("FreakPants", -1), 2);
    EXPECT_EQ(s.getInt("FreakHands", -1), 3);
    EXPECT_EQ(s.getInt("FreakHead", -1), 4);
    EXPECT_EQ(s.getInt("FreakAccessory", -1), 1000);
    EXPECT_EQ(s.getInt("ScrollerPosition", -1), 12);
    EXPECT_EQ(s.getInt("bestScore", -1), 99);
    EXPECT_TRUE(s.getBool("freakIsUsed", false));
    EXPECT_TRUE(s.getBool("TutorialStep3", false));
    EXPECT_FALSE(s.getBool("TutorialStep4", false));
    // The clock stands at 15 June 2024: years since 1900, month from 0.
    EXPECT_EQ(s.getInt("Year", -1), 124);
    EXPECT_EQ(s.getInt("Month", -1), 5);
    EXPECT_EQ(s.getInt("Days", -1), 15);
}

struct DateCase {
    const char* what;
    int stampYear, stampMonth, stampDay;
    int todayYear, todayMonth, todayDay;
    double days;
};

TEST_F(StorageTest, DaysSinceTheStamp) {
    const DateCase cases[] = {
        {"28 Feb to 1 Apr of a leap year", 124, 1, 28, 124, 3, 1, 33},
        {"28 Feb to 1 Mar of a leap year: March gets no correction", 124, 1, 28, 124, 2, 1, 1},
        {"yesterday, from April on in a leap year, is one day", 124, 6, 9, 124, 6, 10, 1},
        {"two days, from April on in a leap year", 124, 6, 9, 124, 6, 11, 2},
        {"a stamp in April of a leap year, a day later in May", 124, 3, 30, 124, 4, 1, 1},
        {"yesterday in a common year", 123, 6, 9, 123, 6, 10, 1},
        {"the same day", 123, 6, 10, 123, 6, 10, 0},
        {"31 Dec to 1 Jan", 123, 11, 31, 124, 0, 1, 1.25},
        {"no stamp yet", 0, 0, 0, 123, 0, 1, 123 * 365.25 + 1},
    };
    for (const DateCase& c : cases) {
        settings->setInt("Year", c.stampYear);
        settings->setInt("Month", c.stampMonth);
        settings->setInt("Days", c.stampDay);
        clock.setLocalDate(c.todayYear, c.todayMonth, c.todayDay);
        EXPECT_DOUBLE_EQ(storage.daysSinceStamp(), c.days) << c.what;
    }
}

struct RateCase {
    const char* what;
    bool noRate;
    float allTime;
    bool firstRate;
    bool stamped;   // stamped 15 June 2024
    int daysLater;  // today = the stamp date + this many days (same month)
    bool videoDue;
    bool opens;
};

TEST_F(StorageTest, WhenToAskForARating) {
    const RateCase cases[] = {
        {"fresh player", false, 0, false, false, 0, false, false},
        {"exactly 1200 s is not enough", false, 1200, false, false, 0, false, false},
        {"just past 1200 s", false, 1200.5f, false, false, 0, false, true},
        {"first prompt waits for a due video offer", false, 1300, false, false, 0, true, false},
        {"first prompt only once", false, 1300, true, true, 0, false, false},
        {"a day later is too soon, in June of a leap year too", false, 1300, true, true, 1, false, false},
        {"repeat after two days", false, 1300, true, true, 2, false, true},
        {"repeat even below 1200 s", false, 10, true, true, 3, false, true},
        {"repeat waits for a due video offer", false, 1300, true, true, 5, true, false},
        {"never means never", true, 99999, false, true, 30, false, false},
        {"never means never, first prompt", true, 99999, false, false, 0, false, false},
    };
    for (const RateCase& c : cases) {
        openSave();
        db->exec("DELETE FROM settings");
        if (c.noRate) {
            storage.setNoRate();
        }
        storage.addSessionTime(c.allTime);
        if (c.firstRate) {
            storage.setFirstRate();
        }
        clock.setLocalDate(124, 5, 15);
        if (c.stamped) {
            storage.setData();
        }
        clock.setLocalDate(124, 5, 15 + c.daysLater);
        EXPECT_EQ(storage.shouldOpenRatePopUp(c.videoDue), c.opens) << c.what;
    }
}

struct RangeCase {
    const char* key;
    int stored;
    int (Storage::*read)();
    int expected;
};

TEST_F(StorageTest, OutOfRangeValuesReadAsTheNearestSafeValueWithALogLine) {
    const RangeCase cases[] = {
        {"FreakBody", 57, &Storage::getFreakBody, 40},
        {"FreakHead", -3, &Storage::getFreakHead, 0},
        {"FreakPants", 41, &Storage::getFreakPants, 40},
        {"FreakHands", 40, &Storage::getFreakHands, 40},
        {"FreakAccessory", 1000, &Storage::getFreakAccessory, 1000},
        {"FreakAccessory", 500, &Storage::getFreakAccessory, 1000},
        {"FreakAccessory", 28, &Storage::getFreakAccessory, 28},
        {"Mission", 999, &Storage::getMission, 201},
        {"Mission", -1, &Storage::getMission, 0},
        {"Mission", 201, &Storage::getMission, 201},
        {"ScrollerPosition", 41, &Storage::getLastScrollerPosition, 10},  // the free hero
        {"ScrollerPosition", -1, &Storage::getLastScrollerPosition, 10},
        {"Month", 14, &Storage::getMonth, 11},
        {"bestScore", -5, &Storage::getBestScore, 0},
        {"Counter", -2, &Storage::getCounter, 0},
    };
    Storage& s = Storage::getInstance();
    for (const RangeCase& c : cases) {
        settings->setInt(c.key, c.stored);
        EXPECT_EQ((s.*c.read)(), c.expected) << c.key << " = " << c.stored;
    }
    EXPECT_TRUE(logged("\"FreakBody\" holds 57"));
    EXPECT_TRUE(logged("\"Mission\" holds 999"));
    EXPECT_FALSE(logged("\"FreakHands\""));
}

TEST_F(StorageTest, TheLineUpHasOneMorePlaceOnceTheCustomHeroExists) {
    storage.setLastScrollerPosition(41);
    EXPECT_EQ(storage.getLastScrollerPosition(), 10);
    storage.setFreakIsUsed();
    EXPECT_EQ(storage.getLastScrollerPosition(), 41);
}

TEST_F(StorageTest, BrokenSecondsReadAsZero) {
    settings->setFloat("AllTime", -50);
    EXPECT_FLOAT_EQ(storage.getAllTime(), 0);
    storage.addSessionTime(5);
    EXPECT_FLOAT_EQ(storage.getAllTime(), 5);
}
