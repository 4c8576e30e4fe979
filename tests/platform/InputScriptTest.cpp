/*
 * Checks scripted input from its text form to its playback. parseInputScript turns text into a
 * list of timed commands and a total length, or gives nothing and fills an error string;
 * loadInputScript does the same for a path on disk and names that path in the error. A wait is no
 * command itself but moves the time of whatever follows it. InputScriptPlayer then takes over a
 * parsed script and, asked with a clock that only grows, hands out the commands that have come
 * due.
 */
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ReadsEveryCommandWithItsTime) {
    std::string error;
    const auto script = parseInputScript(
        "# opening the menu\n"
        "wait 0.5\n"
        "tap 768 1024   # the hero\n"
        "\n"
        "down 1 100 200\r\n"
        "wait 0.25\n"
        "move 1 150.5 -20\n"
        "up 1 160 -20\n"
        "down 2 5 5\n"
        "cancel 2 6 7\n"
        "back\n"
        "background\n"
        "wait 1\n"
        "foreground\n"
        "screenshot shots/after resume.png\n"
        "wait 2\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands;
    // Sixteen lines give ten commands: the comment, the blank line and the four waits add none.
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_DOUBLE_EQ(c[0].time, 0.5);
    // A tap names no finger and is given finger 0, which is why a tap clashes with a held "down 0"
    // in the table of bad lines.
    EXPECT_EQ(c[0].finger, 0);
    EXPECT_EQ(c[0].position, Vec2(768, 1024));
    // Lines count from 1, with comments and waits included, so an error or a command can be found
    // in the file as written.
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Down);
    EXPECT_EQ(c[1].finger, 1);
    EXPECT_DOUBLE_EQ(c[1].time, 0.5);
    EXPECT_EQ(c[2].kind, Kind::Move);
    EXPECT_DOUBLE_EQ(c[2].time, 0.75);
    EXPECT_EQ(c[2].position, Vec2(150.5f, -20));
    EXPECT_EQ(c[3].kind, Kind::Up);
    EXPECT_EQ(c[5].kind, Kind::Cancel);
    EXPECT_EQ(c[5].finger, 2);
    EXPECT_EQ(c[5].position, Vec2(6, 7));
    EXPECT_EQ(c[6].kind, Kind::Back);
    EXPECT_EQ(c[7].kind, Kind::Background);
    EXPECT_EQ(c[8].kind, Kind::Foreground);
    // Waits add up: 0.5 + 0.25 + 1 = 1.75.
    EXPECT_DOUBLE_EQ(c[8].time, 1.75);
    EXPECT_EQ(c[9].kind, Kind::Screenshot);
    // The name is the rest of the line, so a space inside it is kept.
    EXPECT_EQ(c[9].file, "shots/after resume.png");
    // The closing wait counts although no command follows it: 1.75 + 2 = 3.75.
    EXPECT_DOUBLE_EQ(script->length, 3.75);
}

TEST(InputScript, EmptyScriptIsFine) {
    std::string error;
    const auto script = parseInputScript("# nothing yet\n\n", error);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->commands.empty());
    EXPECT_EQ(script->length, 0);
}

// One script that must be refused. `says` is only a part of the expected message, so the wording
// around it may change.
struct BadLine {
    const char* text;
    int line;
    const char* says;
};

TEST(InputScript, BadLineIsReportedWithItsNumber) {
    // Where a case has several lines, the earlier ones are valid and the number must point at the
    // last. Four waits of 3600 s make exactly 4 hours and pass; the fifth line's single second
    // goes over. The last case expects unprintable bytes spelled out as \x codes in the message.
    const BadLine cases[] = {
        {"fly 3 4\n", 1, "unknown command 'fly'"},
        {"wait 1\n\n# ok so far\ntap 10\n", 4, "needs X and Y"},
        {"tap 1 2 3\n", 1, "nothing more"},
        {"tap one 2\n", 1, "must be numbers"},
        {"tap nan 2\n", 1, "must be numbers"},
        {"wait\n", 1, "takes one value"},
        {"wait -1\n", 1, "0 or more"},
        {"wait 2s\n", 1, "0 or more"},
        {"wait 7200\n", 1, "more than an hour"},
        {"down 1 5 5\nwait 1\ndown 1 6 6\n", 3, "finger 1 is already down"},
        {"move 2 1 1\n", 1, "finger 2 is not down"},
        {"down 3 1 1\nup 3 1 1\nup 3 1 1\n", 3, "finger 3 is not down"},
        {"down 3 1 1\ncancel 3 1 1\nup 3 1 1\n", 3, "finger 3 is not down"},
        {"cancel 4 1 1\n", 1, "finger 4 is not down"},
        {"down 0 1 1\ntap 5 5\n", 2, "already down"},
        {"down -1 0 0\n", 1, "finger id"},
        {"down 1.5 0 0\n", 1, "finger id"},
        {"down 1 0\n", 1, "finger id and X Y"},
        {"back now\n", 1, "takes no values"},
        {"screenshot   \n", 1, "needs a file name"},
        {"wait 3600\nwait 3600\nwait 3600\nwait 3600\nwait 1\n", 5, "more than 4 hours"},
        {"tap 1 2\n\x01\xff\x1b[2J 3\n", 2, "unknown command '\\x01\\xff\\x1b[2J'"},
    };
    for (const BadLine& c : cases) {
        std::string error;
        EXPECT_FALSE(parseInputScript(c.text, error)) << c.text;
        EXPECT_NE(error.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.text << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(InputScript, FileErrorsNameTheFileAndLine) {
    const auto path = std::filesystem::temp_directory_path() / "gg-bad-script.txt";
    {
        // The inner block closes the stream, so the text is on disk before it is loaded.
        std::ofstream out(path);
        out << "wait 1\ntap 1 2\nwiat 2\n";
    }
    std::string error;
    EXPECT_FALSE(loadInputScript(path.string(), error));
    EXPECT_EQ(error, path.string() + ":3: unknown command 'wiat'");
    // With the file gone, the same path now checks the unreadable case.
    std::filesystem::remove(path);

    EXPECT_FALSE(loadInputScript(path.string(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(InputScript, AFolderOrAnOversizedFileIsNoScript) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gg-script-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_FALSE(loadInputScript(dir.string(), error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;

    const auto big = dir / "big.txt";
    {
        std::ofstream out(big);
        const std::string line = "tap 1 2\n";
        // With <= the loop writes one more line once the limit is reached exactly, so the file
        // always ends up over it, by 8 bytes at most.
        for (size_t written = 0; written <= engine::kLargestScript; written += line.size()) {
            out << line;
        }
    }
    EXPECT_FALSE(loadInputScript(big.string(), error));
    EXPECT_NE(error.find("larger than 4 MiB"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(InputScriptPlayer, HandsOutCommandsAsTimePasses) {
    std::string error;
    auto script = parseInputScript("tap 1 1\nwait 1\ntap 2 2\nback\nwait 0.5\n", error);
    ASSERT_TRUE(script);
    InputScriptPlayer player(std::move(*script));

    EXPECT_EQ(player.takeDue(0).size(), 1u);
    EXPECT_TRUE(player.takeDue(0.5).empty());
    // Sixty frame steps of 1/60 s add up to a hair under 1; the command must not slip a frame.
    double t = 0;
    for (int i = 0; i < 60; ++i) {
        t += 1.0 / 60.0;
    }
    const auto due = player.takeDue(t);
    // Commands with the same time come out together, in script order.
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, Kind::Tap);
    EXPECT_EQ(due[1].kind, Kind::Back);
    EXPECT_FALSE(player.isFinished(t));  // the last wait has not passed
    EXPECT_TRUE(player.isFinished(1.5));
}

TEST(InputScriptPlayer, ScreenshotClosesTheBatch) {
    std::string error;
    auto script = parseInputScript("tap 1 1\nscreenshot a.png\ntap 2 2\nscreenshot b.png\n", error);
    ASSERT_TRUE(script);
    InputScriptPlayer player(std::move(*script));
    // Each screenshot sees exactly what came before it.
    auto first = player.takeDue(0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].file, "a.png");
    auto second = player.takeDue(0);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].file, "b.png");
    EXPECT_TRUE(player.takeDue(0).empty());
    EXPECT_TRUE(player.isFinished(0));
}

}  // namespace
}  // namespace engine
