/*
 * Runs parseCommandLine on argument lists as a shell would hand them over and checks what comes
 * back. A good list gives a filled RunOptions; a bad one gives no options and a message in the
 * error string. The tests go from the defaults through a full set of options to one mistake per
 * case, and end with the help text. They share the parse() helper, which turns literals into the
 * argc and argv form, and keep no state between them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/Runner.h"

namespace engine {
namespace {

// Builds an argv with the program name in front, as main() gets it, and answers the parsed options
// or nothing. On a mistake the message is in `error`.
std::optional<RunOptions> parse(std::initializer_list<const char*> args, std::string& error) {
    std::vector<std::string> storage{"giant-guard"};
    // All strings are in place before their addresses are taken below, because a growing vector
    // would move them and leave the pointers dangling.
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) {
        argv.push_back(s.data());
    }
    // No null pointer follows the last argument here, so the parser has to stop at argc. The
    // pointers are good only until this function returns.
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLine, DefaultsWithoutArguments) {
    std::string error;
    const auto options = parse({}, error);
    // Ends the test when parsing failed, since the lines below dereference the options; the
    // parser's message then says why.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->windowWidth, 768);
    EXPECT_EQ(options->windowHeight, 1024);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->frames);
    EXPECT_FALSE(options->videoAvailable);
    EXPECT_EQ(options->videoOutcome, "watched");
    EXPECT_TRUE(options->dataDir.empty());
    EXPECT_FALSE(options->help);
    EXPECT_FALSE(options->autoplay);
    EXPECT_TRUE(options->record.empty());
    EXPECT_TRUE(options->stats);
}

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // Mixes both spellings, `--name value` and `--name=value`, so that each way of finding a value
    // is covered.
    const auto options = parse({"--data-dir",
                                "/tmp/gg",
                                "--lang",
                                "ru",
                                "--seed",
                                "18446744073709551615",
                                "--window=600x800",
                                "--headless",
                                "--frames",
                                "120",
                                "--screenshot",
                                "out.png",
                                "--script=play.txt",
                                "--video-available",
                                "no",
                                "--video-outcome",
                                "closed",
                                "--autoplay",
                                "--record",
                                "me.txt",
                                "--stats",
                                "off"},
                               error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dataDir, "/tmp/gg");
    EXPECT_EQ(options->lang, "ru");
    // The seed is the largest 64-bit unsigned number, 2^64 - 1. It would not survive being read as
    // a signed number or through a double.
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    EXPECT_EQ(options->windowWidth, 600);
    EXPECT_EQ(options->windowHeight, 800);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 120);
    EXPECT_EQ(options->screenshot, "out.png");
    EXPECT_EQ(options->script, "play.txt");
    EXPECT_EQ(options->videoAvailable, false);
    EXPECT_EQ(options->videoOutcome, "closed");
    EXPECT_TRUE(options->autoplay);
    EXPECT_EQ(options->record, "me.txt");
    EXPECT_FALSE(options->stats);

    EXPECT_TRUE(parse({"--help"}, error)->help);
}

TEST(CommandLine, MistakesSayWhatIsWrong) {
    // Each case pairs the arguments with a piece of the expected message. Several cases share an
    // option to cover different mistakes: --seed with no value, with a negative number and with
    // letters after the digits.
    const struct {
        std::initializer_list<const char*> args;
        const char* says;
    } cases[] = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"play.txt"}, "unexpected argument 'play.txt'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-4"}, "--seed needs a whole number"},
        {{"--seed", "12abc"}, "--seed needs a whole number"},
        {{"--window", "800"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "800x-6"}, "--window needs WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames needs a whole number of 1 or more"},
        {{"--lang", "english"}, "--lang needs a two-letter"},
        {{"--video-available", "maybe"}, "--video-available needs yes or no"},
        {{"--video-outcome", "skipped"}, "--video-outcome needs watched or closed"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot="}, "--screenshot needs a file name"},
        {{"--record="}, "--record needs a file name"},
        {{"--stats", "maybe"}, "--stats needs on or off"},
        {{"--autoplay=1"}, "--autoplay takes no value"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left by an earlier case cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.says;
        // Looks for the piece anywhere in the message, so the parser may add words around it.
        // Changing the piece itself means changing the table.
        EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error;
    }
}

TEST(CommandLine, HelpListsEveryOptionAndScriptCommand) {
    const std::string help = commandLineHelp();
    // The list is kept by hand: a new option or script command is checked only once its name is
    // added here. It also holds the GG_RESOURCES environment variable.
    for (const char* word :
         {"--data-dir",   "--lang",       "--seed",     "--window",          "--headless",
          "--frames",     "--screenshot", "--script",   "--video-available", "--video-outcome",
          "--help",       "wait S",       "tap X Y",    "down ID X Y",       "move ID X Y",
          "up ID X Y",    "back",         "background", "foreground",        "screenshot FILE",
          "GG_RESOURCES", "--autoplay",   "--record",   "--stats",           "cancel ID X Y"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace engine
