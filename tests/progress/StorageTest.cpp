/*
 * Checks how Storage turns the raw settings rows into game progress and back. Some tests write
 * through its setters and read the raw keys after a reopening; others plant raw values, including
 * broken ones, and read them through its getters. The date and rating tests also move the
 * fixture's clock, since both depend on the distance between a stored date stamp and today.
 * Storage is a singleton, so what differs from test to test is the settings store that the fixture
 * installs.
 */
#include "progress/Storage.h"

#include "progress/Roster.h"
#include "tests/progress/SaveFixture.h"

class StorageTest : public SaveFixture {
protected:
    // Bound while the fixture is constructed, before SetUp installs a settings store, so
    // getInstance has to work without one.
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
    // Year 0 is how a save without a date stamp reads.
    EXPECT_EQ(storage.getYear(), 0);
    for (int step = 1; step <= 8; ++step) {
        EXPECT_FALSE(storage.isTutorialStepDone(step)) << step;
    }
    // No video offer is due here, so it is the missing play time that holds the prompt back.
    EXPECT_FALSE(storage.shouldOpenRatePopUp(false));
}

TEST_F(StorageTest, EveryKeyIsWrittenUnderItsOwnName) {
    storage.setMission(7);
    storage.setCounters(3, 4.5f);
    // Session times add up: 10 + 2.5 is read back below as 12.5 under AllTime.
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
    // Stamps the clock's current date into Year, Month and Days.
    storage.setData();

    openSave();  // a new launch reads the same values
    // Taken after openSave, which replaces the settings object; a reference from before it would
    // dangle.
    engine::SettingsStore& s = *settings;
    // Each fallback differs from the value expected, so a missing or renamed key fails instead of
    // passing by default. Key spelling counts, down to the lower-case first letter of bestScore
    // and freakIsUsed: a save written under the old name would read as if the value had never been
    // set.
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
    // Finishing step 3 must not mark its neighbour.
    EXPECT_FALSE(s.getBool("TutorialStep4", false));
    // The clock stands at 15 June 2024: years since 1900, month from 0.
    EXPECT_EQ(s.getInt("Year", -1), 124);
    EXPECT_EQ(s.getInt("Month", -1), 5);
    EXPECT_EQ(s.getInt("Days", -1), 15);
}

// One stored stamp, one current date and the whole days between them.
struct DateCase {
    const char* what;
    int stampYear, stampMonth, stampDay;
    int todayYear, todayMonth, todayDay;
    double days;
};

TEST_F(StorageTest, DaysSinceTheStampFollowTheCalendar) {
    // Years since 1900, months from 0.
    const DateCase cases[] = {
        {"31 Mar to 1 Apr of a leap year", 124, 2, 31, 124, 3, 1, 1},
        {"29 Feb to 1 Mar of a leap year", 124, 1, 29, 124, 2, 1, 1},
        {"28 Feb to 1 Mar of a leap year crosses the leap day", 124, 1, 28, 124, 2, 1, 2},
        {"28 Feb to 1 Mar of a common year", 123, 1, 28, 123, 2, 1, 1},
        {"28 Feb to 1 Apr of a leap year", 124, 1, 28, 124, 3, 1, 33},
        {"1900 is no leap year", 0, 1, 28, 0, 2, 1, 1},
        {"2000 is a leap year", 100, 1, 28, 100, 2, 1, 2},
        {"2100 is no leap year", 200, 1, 28, 200, 2, 1, 1},
        {"31 Jan to 1 Feb", 124, 0, 31, 124, 1, 1, 1},
        {"30 Apr to 1 May", 124, 3, 30, 124, 4, 1, 1},
        {"30 Jun to 1 Jul", 123, 5, 30, 123, 6, 1, 1},
        {"30 Nov to 1 Dec", 123, 10, 30, 123, 11, 1, 1},
        {"31 Dec to 1 Jan", 123, 11, 31, 124, 0, 1, 1},
        {"31 Dec 1999 to 1 Jan 2000", 99, 11, 31, 100, 0, 1, 1},
        {"yesterday, in July of a leap year", 124, 6, 9, 124, 6, 10, 1},
        {"two days, in July of a leap year", 124, 6, 9, 124, 6, 11, 2},
        {"the same day", 123, 6, 10, 123, 6, 10, 0},
        {"a leap year is 366 days", 124, 0, 1, 125, 0, 1, 366},
        {"a common year is 365 days", 123, 0, 1, 124, 0, 1, 365},
        {"no stamp yet", 0, 0, 0, 123, 0, 1, 44926},
    };
    // The stamp is written raw, so setData plays no part. From 28 Feb to 1 Apr 2024 is 1 day to
    // the 29th, 1 more to 1 March and 31 through March: 33. The unstamped save reads as day 0 of
    // January 1900, that is 31 Dec 1899; to 1 Jan 2023 that makes 1 + 123 * 365 + 30 leap days =
    // 44926, so a missing stamp counts as very long ago.
    for (const DateCase& c : cases) {
        settings->setInt("Year", c.stampYear);
        settings->setInt("Month", c.stampMonth);
        settings->setInt("Days", c.stampDay);
        clock.setLocalDate(c.todayYear, c.todayMonth, c.todayDay);
        EXPECT_DOUBLE_EQ(storage.daysSinceStamp(), c.days) << c.what;
    }
}

// The saved state and the current day that decide on the prompt, with the answer expected.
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

// The first prompt needs more than 1200 s of play. Once FirstRate is set, play time no longer
// matters and the stamp must be at least two days old. A due video offer holds back either prompt,
// and NoRate rules out both.
TEST_F(StorageTest, WhenToAskForARating) {
    const RateCase cases[] = {
        {"fresh player", false, 0, false, false, 0, false, false},
        {"exactly 1200 s is not enough", false, 1200, false, false, 0, false, false},
        {"just past 1200 s", false, 1200.5f, false, false, 0, false, true},
        {"first prompt waits for a due video offer", false, 1300, false, false, 0, true, false},
        {"first prompt only once", false, 1300, true, true, 0, false, false},
        {"a day later is too soon, in June of a leap year too", false, 1300, true, true, 1, false,
         false},
        {"repeat after two days", false, 1300, true, true, 2, false, true},
        {"repeat even below 1200 s", false, 10, true, true, 3, false, true},
        {"repeat waits for a due video offer", false, 1300, true, true, 5, true, false},
        {"never means never", true, 99999, false, true, 30, false, false},
        {"never means never, first prompt", true, 99999, false, false, 0, false, false},
    };
    for (const RateCase& c : cases) {
        openSave();
        // Session time accumulates, so without this the 1200 s row would start from the play time
        // of the rows before it.
        db->exec("DELETE FROM settings");
        if (c.noRate) {
            storage.setNoRate();
        }
        storage.addSessionTime(c.allTime);
        if (c.firstRate) {
            storage.setFirstRate();
        }
        // The previous row may have left the clock on a later day, and setData stamps whatever day
        // the clock shows.
        clock.setLocalDate(124, 5, 15);
        if (c.stamped) {
            storage.setData();
        }
        // Moved only after the stamp is written, so daysLater becomes the stamp's age: 15 + 2
        // gives 17 June, two days on.
        clock.setLocalDate(124, 5, 15 + c.daysLater);
        EXPECT_EQ(storage.shouldOpenRatePopUp(c.videoDue), c.opens) << c.what;
    }
}

struct RangeCase {
    const char* key;
    int stored;
    // A pointer to the getter lets one loop pair any raw key with the method that reads it.
    int (Storage::*read)();
    int expected;
};

// The bounds themselves are kept: 40 for a body part and 201 for a mission read unchanged. Beyond
// them most values move to the nearer bound, so body 57 reads as 40. Two fall back to a fixed
// value instead: accessory 500 reads as 1000, the value for none, and scroller position 41 or -1
// reads as the default 10.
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
        // The parentheses around s.*c.read are needed, because a call binds tighter than the .*
        // operator.
        EXPECT_EQ((s.*c.read)(), c.expected) << c.key << " = " << c.stored;
    }
    EXPECT_TRUE(logged("\"FreakBody\" holds 57"));
    EXPECT_TRUE(logged("\"Mission\" holds 999"));
    // The one FreakHands row holds 40, which is in range, so a valid reading must log nothing.
    EXPECT_FALSE(logged("\"FreakHands\""));
}

// Reading 41 as 10 must leave the stored 41 alone: the same value becomes valid as soon as
// setFreakIsUsed is called.
TEST_F(StorageTest, TheLineUpHasOneMorePlaceOnceTheCustomHeroExists) {
    storage.setLastScrollerPosition(41);
    EXPECT_EQ(storage.getLastScrollerPosition(), 10);
    storage.setFreakIsUsed();
    EXPECT_EQ(storage.getLastScrollerPosition(), 41);
}

TEST_F(StorageTest, BrokenSecondsReadAsZero) {
    settings->setFloat("AllTime", -50);
    EXPECT_FLOAT_EQ(storage.getAllTime(), 0);
    // The new time is added to the corrected reading, 0 + 5 = 5, and not to the stored -50, which
    // would give -45.
    storage.addSessionTime(5);
    EXPECT_FLOAT_EQ(storage.getAllTime(), 5);
}
