/*
 * Checks text lookup against the game's English and Russian files, against small JSON documents
 * passed in directly, and against temporary files written for the fallback cases. The language
 * decides the file when the manager is built, so launchIn sets it and then rebuilds the manager.
 * Log lines are collected in the fixture, which lets a test demand silence for good texts and a
 * message for bad ones. The mission texts are also held against kMissionTable, so their counts,
 * their one-run wording and the Russian plurals must follow its rows.
 */
#include "services/LanguageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Device.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "progress/MissionTable.h"

namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to replace it; otherwise a later log
        // line would be pushed into a destroyed vector.
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
        engine::files::setResourceRoot(GG_SOURCE_RESOURCES);
    }
    void TearDown() override {
        engine::device::setLanguage("");
        engine::setLogSink({});
    }
    // The order matters: the language must be in place before the old manager is dropped, because
    // the next getInstance() builds one for the language it finds. Tests take a fresh reference
    // from each launch.
    LanguageManager& launchIn(const std::string& code) {
        engine::device::setLanguage(code);
        LanguageManager::resetForTesting();
        return LanguageManager::getInstance();
    }
    std::vector<std::string> lines;
};

// Picks the Russian noun form for a count. A last digit of 1 takes the first form except after 11,
// and 2 to 4 take the second except after 12 to 14. So 261 gives one, 3 gives few, and 12 and 111
// give many.
std::string russianPlural(int n, const char* one, const char* few, const char* many) {
    if (n % 10 == 1 && n % 100 != 11) {
        return one;
    }
    if (n % 10 >= 2 && n % 10 <= 4 && !(n % 100 >= 12 && n % 100 <= 14)) {
        return few;
    }
    return many;
}

}  // namespace

TEST_F(LanguageTest, TheDeviceLanguageChoosesTheFile) {
    struct Case {
        const char* code;
        const char* skip;
        bool en;
    };
    const Case cases[] = {
        {"en", "Skip", true},
        {"ru", "Пропустить", false},
        {"de", "Skip", false},  // other languages read English but are not English
    };
    for (const Case& c : cases) {
        LanguageManager& text = launchIn(c.code);
        EXPECT_EQ(text.getStringForKey("Skip"), c.skip) << c.code;
        EXPECT_EQ(text.isEn(), c.en) << c.code;
        EXPECT_EQ(text.getMissionTextSize(), 50) << c.code;
    }
    // This covers the German launch as well: reading English for another language is normal and is
    // not logged.
    EXPECT_TRUE(lines.empty());
}

TEST_F(LanguageTest, KeysMatchExactly) {
    LanguageManager& text = launchIn("en");
    // Shows that the file is loaded, so the empty answers below come from the keys: a different
    // case, a trailing space, and a number beyond the missions.
    EXPECT_FALSE(text.getStringForKey("Missions").empty());
    EXPECT_EQ(text.getStringForKey("missions"), "");
    EXPECT_EQ(text.getStringForKey("Missions "), "");
    EXPECT_EQ(text.getStringForKey("Mission201"), "");
}

TEST_F(LanguageTest, AbsentAndNonStringValuesAnswerEmptyWithOneLogLinePerKey) {
    LanguageManager& text = launchIn("en");
    // One document holds all the cases: a repeated name, a number, an object whose inner "A" must
    // not be taken for the outer one, an array, and a plain text after them that must still be
    // found.
    ASSERT_TRUE(text.loadFromText(
        R"({"A": "first", "A": "second", "N": 5, "O": {"A": "inner"}, "L": ["x"], "B": "b"})",
        "test"));
    EXPECT_EQ(text.getStringForKey("A"), "first");  // the first of a repeated name
    EXPECT_EQ(text.getStringForKey("B"), "b");      // after nested values
    lines.clear();
    // Six lookups use four different keys, N, O, L and Z. The second N and the second Z add no
    // line, hence four lines.
    for (const char* key : {"N", "O", "L", "Z", "N", "Z"}) {
        EXPECT_EQ(text.getStringForKey(key), "") << key;
    }
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(LanguageTest, ABrokenOrMissingFileLeavesEmptyTextsAndALogLine) {
    LanguageManager& text = launchIn("en");
    // An object left open, an array, a bare string and an empty document are all refused, since
    // the top level must be a complete object.
    for (const char* doc : {"{\"Skip\": \"Skip\"", "[\"Skip\"]", "\"Skip\"", ""}) {
        lines.clear();
        EXPECT_FALSE(text.loadFromText(doc, "broken.json")) << doc;
        // The launch had already loaded a text for this key, so an empty answer shows that a
        // failed load does not keep the old texts.
        EXPECT_EQ(text.getStringForKey("Skip"), "") << doc;
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find("broken.json"), std::string::npos);
    }

    engine::files::setResourceRoot("/nonexistent-resource-root");
    lines.clear();
    LanguageManager& none = launchIn("ru");
    EXPECT_EQ(none.getStringForKey("Skip"), "");
    bool saidSo = false;
    for (const auto& line : lines) {
        // One matching line among all those logged is enough, since the English file is missing
        // under this root too and may be reported as well.
        saidSo |= line.find("Languages/ru.json") != std::string::npos;
    }
    EXPECT_TRUE(saidSo);
}

TEST_F(LanguageTest, RussianFallsBackToEnglishKeyByKey) {
    // A resource root of our own: English whole, Russian lacking a key, holding a number for
    // another, or broken or missing altogether.
    const auto root = std::filesystem::temp_directory_path() / "gg-language-fallback";
    std::filesystem::create_directories(root / "Languages");
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a launch reads it.
        std::ofstream(root / "Languages/en.json")
            << R"({"Skip": "Skip", "Rate": "Rate", "Later": "Later"})";
    }
    engine::files::setResourceRoot(root.string());
    struct Case {
        const char* ru;  // nullptr: no file
        const char* skip;
        const char* rate;
    };
    const Case cases[] = {
        {R"({"Skip": "Пропустить", "Rate": 3})", "Пропустить", "Rate"},
        {R"({"Skip": "Пропустить")", "Skip", "Rate"},
        {nullptr, "Skip", "Rate"},
    };
    // In the first case "Skip" is Russian, while "Rate" holds a number and "Later" is absent, so
    // both come from English. In the second the unclosed object spoils the whole file, and even
    // "Skip" is English.
    for (const Case& c : cases) {
        // Removed in each round so that the last case really has no file, and not the one written
        // a round earlier.
        std::filesystem::remove(root / "Languages/ru.json");
        if (c.ru) {
            std::ofstream(root / "Languages/ru.json") << c.ru;
        }
        lines.clear();
        LanguageManager& text = launchIn("ru");
        EXPECT_EQ(text.getStringForKey("Skip"), c.skip) << (c.ru ? c.ru : "no file");
        EXPECT_EQ(text.getStringForKey("Rate"), c.rate) << (c.ru ? c.ru : "no file");
        EXPECT_EQ(text.getStringForKey("Later"), "Later");
        EXPECT_EQ(text.getStringForKey("Absent"), "");
        EXPECT_FALSE(lines.empty());
    }
    std::filesystem::remove_all(root);
}

TEST_F(LanguageTest, BothFilesHoldEveryKeyAsText) {
    // Lookup is exact, so the keys must stay spelled as the files hold them, odd ones such as
    // "HewHighscore" included.
    std::vector<std::string> keys = {"Missions", "Skip", "BestScore", "Score", "HewHighscore",
                                     "Share", "PressToQuit", "RateUs", "Rate", "Later", "Never",
                                     "WatchAndGet", "AreYouGet", "Instead", "Loading", "NewSkin",
                                     // the desktop services' own screens
                                     "Leaderboard", "LeaderboardEmpty", "Advertisement"};
    for (int step = 1; step <= 9; ++step) {
        keys.push_back("TutorialStep" + std::to_string(step));
    }
    for (int m = 0; m < kMissionCount; ++m) {
        keys.push_back("Mission" + std::to_string(m));
    }
    for (const char* code : {"en", "ru"}) {
        LanguageManager& text = launchIn(code);
        for (const std::string& key : keys) {
            EXPECT_FALSE(text.getStringForKey(key).empty()) << code << " " << key;
        }
    }
    // A non-empty answer alone does not prove that the Russian file has the key, because a missing
    // one is answered in English. The empty log adds the demand that no load or lookup had
    // anything to report.
    EXPECT_TRUE(lines.empty());
}

TEST_F(LanguageTest, EnglishMissionTextsSayWhatEachMissionAsks) {
    LanguageManager& text = launchIn("en");
    const std::pair<int, const char*> cases[] = {
        {0, "Play 1 game"},         {3, "Destroy 12 rocks in one run"},
        {5, "Destroy 9 red rocks"}, {6, "Play for 10 seconds in total"},
        {8, "Collect 3 hearts"},    {10, "Destroy 5 blue rocks in one run"},
        {32, "Collect 2 coins"},    {124, "Destroy 135 red rocks in one run"},
        {200, "Destroy 540 rocks"},
    };
    for (const auto& [mission, expected] : cases) {
        EXPECT_EQ(text.getStringForKey("Mission" + std::to_string(mission)), expected);
    }
    // Every text names its count and says when it must be reached in one run.
    for (int m = 0; m < kMissionCount; ++m) {
        const Mission& row = kMissionTable[static_cast<size_t>(m)];
        const std::string t = text.getStringForKey("Mission" + std::to_string(m));
        // The spaces on both sides keep a count from matching inside a longer number: 5 must not
        // be found in 135.
        const std::string count = ' ' + std::to_string(row.getCount()) + ' ';
        EXPECT_NE(t.find(count), std::string::npos) << t;
        // Compared both ways: the phrase has to be there when the duration is 1 and must be absent
        // otherwise.
        EXPECT_EQ(t.find("in one run") != std::string::npos, row.getDuration() == 1) << t;
    }
}

TEST_F(LanguageTest, RussianMissionTextsUseTheRightPluralForms) {
    LanguageManager& text = launchIn("ru");
    // No mission asks for 11 or 21, so 81 and 261 (ending in 1) and 12-14 cover those forms.
    const std::pair<int, const char*> cases[] = {
        {0, "Сыграйте 1 игру"},
        {11, "Сыграйте 3 игры"},
        {90, "Сыграйте 7 игр"},
        {32, "Соберите 2 монеты"},
        {18, "Соберите 14 монет"},
        {8, "Соберите 3 сердца"},
        {194, "Соберите 13 сердец"},
        {7, "Уничтожьте 5 красных камней за одну игру"},
        {3, "Уничтожьте 12 камней за одну игру"},
        {58, "Уничтожьте 81 красный камень"},
        {195, "Уничтожьте 261 синий камень"},
        {6, "Играйте в сумме 10 секунд"},
    };
    for (const auto& [mission, expected] : cases) {
        EXPECT_EQ(text.getStringForKey("Mission" + std::to_string(mission)), expected);
    }
    for (int m = 0; m < kMissionCount; ++m) {
        const Mission& row = kMissionTable[static_cast<size_t>(m)];
        const int n = row.getCount();
        std::string noun;
        // The nouns stand in the accusative that the verbs require, hence "игру" and "монету" for
        // one. Type 0 is a rock of either colour, and the default branch takes hearts along with
        // any type not listed.
        switch (row.getType()) {
            case 0:
                noun = russianPlural(n, "камень", "камня", "камней");
                break;
            case 1:
                noun = russianPlural(n, "красный камень", "красных камня", "красных камней");
                break;
            case 2:
                noun = russianPlural(n, "синий камень", "синих камня", "синих камней");
                break;
            case 3:
                noun = russianPlural(n, "игру", "игры", "игр");
                break;
            case 4:
                noun = russianPlural(n, "монету", "монеты", "монет");
                break;
            case 5:
                noun = russianPlural(n, "секунду", "секунды", "секунд");
                break;
            default:
                noun = russianPlural(n, "сердце", "сердца", "сердец");
                break;
        }
        const std::string t = text.getStringForKey("Mission" + std::to_string(m));
        // For mission 58 the count is 81, which ends in 1 and not in 11, so the text must contain
        // "81 красный камень". For mission 194 the count 13 falls in the 12 to 14 exception and
        // needs "13 сердец".
        EXPECT_NE(t.find(std::to_string(n) + " " + noun), std::string::npos) << m << ": " << t;
        EXPECT_EQ(t.find("за одну игру") != std::string::npos, row.getDuration() == 1) << t;
    }
}
