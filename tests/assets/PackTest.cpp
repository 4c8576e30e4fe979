// The resource pack: every file and frame the game asks for, under its exact name, and
// sheets that the engine's packer conventions can read. The names below are written from
// the game's own description, not taken from the generator.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PackReading.h"

namespace {

namespace fs = std::filesystem;
using assets_test::Frame;
using assets_test::pngSize;
using assets_test::readSheet;
using assets_test::resource;

// Each name is a prefix: the tests append "Body.png", "Head.png" and so on to get frame names, so
// the spelling must match the pack letter for letter. An accessory is only looked for on heroes in
// this list, so a name added to kWithAccessory has to be here too.
const std::vector<std::string> kRoster = {
    "Samurai",    "Bane",     "Amazon",     "Terminator",   "Cyclop",      "Ktulhu",    "Eagle",
    "PaulBunyan", "Robo",     "Grapplor",   "Basic",        "Neanderthal", "Punk",      "Zeus",
    "Pharaoh",    "Mongol",   "KingKong",   "Frankenstein", "Cheerleader", "Minotaur",  "Vricul",
    "Zephyr",     "Amfibia",  "Blade",      "Dovahkiin",    "KhalDrogo",   "Shark",     "Gandalf",
    "Chewbacca",  "Claymore", "StoneGolem", "Hoplite",      "Groot",       "Sceleton",  "Knight",
    "Popeye",     "Hodor",    "Colossal",   "Witcher",      "Fairy",       "Glamrocker"};

// Heroes whose part-layout row has an accessory offset.
const std::set<std::string> kWithAccessory = {
    "Samurai",     "Amazon",   "Terminator", "Ktulhu",    "Eagle",    "PaulBunyan",
    "Neanderthal", "Pharaoh",  "Minotaur",   "Vricul",    "Amfibia",  "Blade",
    "KhalDrogo",   "Shark",    "Gandalf",    "Chewbacca", "Claymore", "Hoplite",
    "Groot",       "Sceleton", "Popeye",     "Witcher",   "Fairy",    "Glamrocker"};

// The ten sheets loaded before set-up.
const std::vector<std::string> kMainSheets = {
    "Parts/Parts1",       "Parts/Parts2",           "Parts/Parts3",      "Close/GrayClose1",
    "Close/GrayClose2",   "Close/YellowClose",      "City/GameObjects2", "MainMenu/MainMenu",
    "MarketWindow/PopUP", "GameObjects/GameObjects"};

// Paths relative to the pack's root. They go through resource(), so a file that is found only
// under "half/" also counts as present.
const std::vector<std::string> kFiles = {"City/Background.png",
                                         "City/Background1.png",
                                         "City/Background2.png",
                                         "City/Background3.png",
                                         "Gameplay/BlueAttack0001.png",
                                         "Gameplay/RedAttack0001.png",
                                         "Gameplay/Particle.png",
                                         "Gameplay/particle_texture.png",
                                         "Gameplay/particle_textureBA.plist",
                                         "Gameplay/particle_textureRA.plist",
                                         "Gameplay/particle_textureSA.plist",
                                         "MainMenu/CloudArrow.png",
                                         "MainMenu/SkinSelected.png",
                                         "MainMenu/SplashScreen.png",
                                         "MainMenu/score (2).png",
                                         "HeroMenu/Acsessrize.png",
                                         "HeroMenu/AcsessrizeBack.png",
                                         "HeroMenu/Hands.png",
                                         "HeroMenu/HandsBack.png",
                                         "HeroMenu/Head.png",
                                         "HeroMenu/HeadBack.png",
                                         "HeroMenu/Pants.png",
                                         "HeroMenu/PantsBack.png",
                                         "HeroMenu/T-shirts.png",
                                         "HeroMenu/T-shirtsBack.png",
                                         "HeroMenu/Dice2.png",
                                         "HeroMenu/Off.png",
                                         "HeroMenu/Square.png",
                                         "fonts/Comfortaa-Bold.ttf",
                                         "fonts/Comfortaa-Light.ttf",
                                         "contact-sheet.png"};

// Frames looked up by name in any of the ten main sheets.
const std::vector<std::string> kMainFrames = {"heroShadow.png",
                                              "AmazonAccessories.png",
                                              "Stars.png",
                                              "Coins.png",
                                              "LittleBlueRock.png",
                                              "MediumBlueRock.png",
                                              "BigBlueRock.png",
                                              "LittleRedRock.png",
                                              "MediumRedRock.png",
                                              "BigRedRock.png",
                                              "FlashMeteor.png",
                                              "Coin.png",
                                              "Heart.png",
                                              "BubbleRed.png",
                                              "BubbleBlue.png",
                                              "Cloud.png",
                                              "Cloud1.png",
                                              "Cloud2.png",
                                              "Cloud3.png",
                                              "Wave.png",
                                              "City.png",
                                              "City2.png",
                                              "City3.png",
                                              "House1.png",
                                              "House2.png",
                                              "House3.png",
                                              "little_man_in_blue.png",
                                              "little_man_in_green.png",
                                              "little_man_in_red.png",
                                              "little_man_in_yellow.png",
                                              "BigCloud.png",
                                              "SubstrateLifes.png",
                                              "BarYellow.png",
                                              "BarFull.png",
                                              "Lightning.png",
                                              "Tape.png",
                                              "MissionsProgressbar.png",
                                              "Star.png",
                                              "New.png",
                                              "Skip.png",
                                              "MyNameIs.png",
                                              "grass.png",
                                              "Skin.png",
                                              "Raitings.png",
                                              "Money.png",
                                              "Pause.png",
                                              "Settings.png",
                                              "NewEqip.png",
                                              "SubstrateSattings.png",
                                              "MusicOn.png",
                                              "MusicOff.png",
                                              "SoundOn.png",
                                              "SoundOff.png",
                                              "PauseSubstrate.png",
                                              "Menu.png",
                                              "PauseMusicOn.png",
                                              "PauseMusicOff.png",
                                              "PauseSoundOn.png",
                                              "PauseSoundOff.png",
                                              "Play.png",
                                              "WindowDown.png",
                                              "WindowUp.png",
                                              "Window.png",
                                              "Window2.png",
                                              "Window3.png",
                                              "OrangeTape.png",
                                              "Flash.png",
                                              "Next.png",
                                              "ShareButton2.png",
                                              "OkButton.png",
                                              "CloseButton.png",
                                              "PlayButton.png",
                                              "Rope.png",
                                              "Angel.png"};

// Fills the pattern with each number from first to last, both included: "Dot00%02d.png" with 1 and
// 15 gives "Dot0001.png" up to "Dot0015.png". The pattern must hold exactly one int conversion,
// because it is handed to snprintf with one int argument.
std::vector<std::string> numbered(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        // Room for 63 characters and the terminator. snprintf would cut a longer name short
        // without an error, and the test would then look for the wrong frame.
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        names.push_back(name);
    }
    return names;
}

// Sheets that code loads by themselves, each with the numbered frames it must hold.
struct OwnSheet {
    // Path below the pack's root without ".plist", which readSheet adds. A test may put "half/" in
    // front of it.
    std::string sheet;
    // A printf pattern with one int conversion. The digits before "%02d" belong to the fixed part
    // of the name, so "Home110%02d.png" starts at "Home11001.png".
    const char* pattern;
    // The last number as well as the count, since the numbering starts at 1.
    int count;
};
// The four smoke counts, 22, 27, 59 and 27, are repeated as a sum in SmokeColumnsShareOnePage, so
// a change to one of them has to be made there too.
const std::vector<OwnSheet> kOwnSheets = {
    {"Gameplay/BluePower", "BluePower00%02d.png", 11},
    {"Gameplay/RedPower", "RedPower00%02d.png", 11},
    {"SuperPower/SuperPower", "SuperPower00%02d.png", 12},
    {"Booster/Flash", "Flash00%02d.png", 8},
    {"MainMenu/Dots", "Dot00%02d.png", 15},
    {"Houses/Home1.1", "Home110%02d.png", 16},
    {"Houses/Home1.2", "Home120%02d.png", 16},
    {"Houses/Home2.1", "Home210%02d.png", 16},
    {"Houses/Home2.2", "Home220%02d.png", 16},
    {"Houses/Home3.1", "Home310%02d.png", 14},
    {"Houses/Home3.2", "Home320%02d.png", 14},
    {"City/Smoke1", "Smoke100%02d.png", 22},
    {"City/Smoke2", "Smoke200%02d.png", 27},
    {"City/Smoke3", "Smoke300%02d.png", 59},
    {"City/Smoke4", "Smoke400%02d.png", 27},
};

// Merges the main sheets into one map, so a test can ask for a frame without knowing which sheet
// holds it. A sheet that cannot be read adds nothing and shows up as missing frames in the tests
// that use the map.
std::map<std::string, Frame> mainFrames() {
    std::map<std::string, Frame> all;
    for (const std::string& sheet : kMainSheets) {
        // The loop binds to a member of the temporary Sheet, which keeps the whole Sheet alive
        // until the loop ends.
        for (const auto& [name, frame] : readSheet(sheet).frames) {
            // emplace keeps the frame of the first sheet when a name comes twice.
            // NoFrameNameIsInTwoSheets is the test that reports such a name.
            all.emplace(name, frame);
        }
    }
    return all;
}

TEST(Pack, HoldsEveryFileTheGameLoadsByPath) {
    for (const std::string& f : kFiles) {
        // EXPECT rather than ASSERT, so one run lists every missing file instead of stopping at
        // the first.
        EXPECT_TRUE(fs::is_regular_file(resource(f))) << f;
    }
}

TEST(Pack, HoldsEverySoundUnderItsName) {
    // The names are compared as they stand, with their single and double underscores, spaces and
    // odd spellings; tidying one here would make the test look for another file.
    const std::vector<std::string> sounds = {"Halvorn Menu.mp3",
                                             "Halvorn Main.mp3",
                                             "Halvorn__Click.mp3",
                                             "Halvorn__buy_hero.mp3",
                                             "Halvorn__Mission_accomplished.mp3",
                                             "Halvorn__menu_ui_choose1.mp3",
                                             "Halvorn__start.mp3",
                                             "Halvorns2_WAVE_8_3.mp3",
                                             "Halvorn__ui_pop_up_in.mp3",
                                             "Halvorn__ui_pop_up_out.mp3",
                                             "Halvorn_crystal_destroy.mp3",
                                             "Halvorn_exlpode_in_air.mp3",
                                             "Halvorn__Coin_pickup.mp3",
                                             "Halvorn__Heart_gain.mp3",
                                             "Halvorn__Fail_catch.mp3",
                                             "Halvorn_crystal_landing.mp3",
                                             "Halvorn__scoreback.mp3",
                                             "Halvorn__Angels.mp3",
                                             "Halvorn__Super_wave_attack.mp3",
                                             "Superpower_ready.mp3"};
    for (const std::string& s : sounds) {
        EXPECT_TRUE(fs::is_regular_file(resource("Sounds/" + s))) << s;
    }
}

TEST(Pack, MainSheetsHoldEveryNamedFrame) {
    const std::map<std::string, Frame> frames = mainFrames();
    for (const std::string& name : kMainFrames) {
        // count on a map is 0 or 1, so it serves as a yes or no without inserting the name, as
        // operator[] would.
        EXPECT_TRUE(frames.count(name)) << name;
    }
}

TEST(Pack, MainSheetsHoldEveryPartOfEveryHero) {
    const std::map<std::string, Frame> frames = mainFrames();
    for (const std::string& hero : kRoster) {
        for (const char* part :
             {"Body.png", "LeftHand.png", "RightHand.png", "Pants.png", "Head.png"}) {
            // The part names follow the hero's name directly, with no separator: "Zeus" and
            // "Body.png" make "ZeusBody.png".
            EXPECT_TRUE(frames.count(hero + part)) << hero + part;
        }
        EXPECT_TRUE(frames.count(hero + ".png")) << "silhouette of " << hero;
        // Checks both directions, since each count is 0 or 1. A hero in kWithAccessory must have
        // the frame (1 and 1), and a hero outside it, such as "Bane", must not (0 and 0), so a
        // stray accessory fails as well as a missing one.
        EXPECT_EQ(frames.count(hero + "Accessories.png"), kWithAccessory.count(hero)) << hero;
    }
}

TEST(Pack, OwnSheetsHoldTheirNumberedFrames) {
    for (const OwnSheet& own : kOwnSheets) {
        // An unreadable sheet comes back empty, so it fails below once for every name it should
        // hold.
        const auto sheet = readSheet(own.sheet);
        for (const std::string& name : numbered(own.pattern, 1, own.count)) {
            // Only asks that the expected names are there; a further frame in the sheet does not
            // fail this test.
            EXPECT_TRUE(sheet.frames.count(name)) << own.sheet << ": " << name;
        }
    }
}

TEST(Pack, NoFrameNameIsInTwoSheets) {
    // Maps each frame name to the first sheet it was seen in.
    std::map<std::string, std::string> owner;
    std::vector<std::string> sheets = kMainSheets;
    for (const OwnSheet& own : kOwnSheets) {
        sheets.push_back(own.sheet);
    }
    for (const std::string& sheet : sheets) {
        for (const auto& [name, frame] : readSheet(sheet).frames) {
            // When the name is already taken, emplace leaves the old entry alone and returns an
            // iterator to it, so it->second names the earlier sheet in the message. Repeats inside
            // one list are not seen here, because readSheet has already merged them into one map
            // entry.
            const auto [it, fresh] = owner.emplace(name, sheet);
            EXPECT_TRUE(fresh) << name << " in " << sheet << " and " << it->second;
        }
    }
}

// The main sheets followed by the own ones, as paths without a pack. Tests that cover both packs
// put each entry of kPacks in front.
std::vector<std::string> allSheets() {
    std::vector<std::string> sheets = kMainSheets;
    for (const OwnSheet& own : kOwnSheets) {
        sheets.push_back(own.sheet);
    }
    return sheets;
}

// The pictures of both packs: the full-size one and the half-scale one beside it.
const std::vector<std::string> kPacks = {"", "half/"};

// Every list names a texture beside it; the lists naming one texture (a page) fit it, and no
// two frames on a page overlap, whichever lists they belong to.
TEST(Pack, SheetsFitTheirPagesWithoutOverlaps) {
    for (const std::string& pack : kPacks) {
        // Made anew for each pack, so a full-size page is never compared with its half-scale twin.
        std::map<std::string, std::vector<Frame>> pages;
        for (const std::string& base : allSheets()) {
            const auto sheet = readSheet(pack + base);
            // An empty name is how an unreadable list shows itself. Without a name there is no
            // page path to build, so the test stops here.
            ASSERT_FALSE(sheet.textureFile.empty()) << pack + base;
            EXPECT_EQ(sheet.realTextureFile, sheet.textureFile) << pack + base;
            // The texture name is relative to the list's own folder: "half/City/Smoke1" with
            // "Smoke.png" gives "half/City/Smoke.png". Lists that share a texture therefore arrive
            // at the same key in pages.
            const std::string page =
                (fs::path(pack + base).parent_path() / sheet.textureFile).string();
            // pngSize answers (0, 0) for a missing file or one that is not a PNG, so a lost
            // texture fails the comparisons with the size given in the list.
            const auto [tw, th] = pngSize(resource(page));
            EXPECT_EQ(tw, sheet.width) << pack + base;
            EXPECT_EQ(th, sheet.height) << pack + base;
            for (const auto& [name, f] : sheet.frames) {
                EXPECT_GE(f.x, 0) << name;
                EXPECT_GE(f.y, 0) << name;
                // Uses the stored size, not the shown one: a rotated frame shown as 100 x 40 takes
                // up 40 x 100 pixels of the page.
                EXPECT_LE(f.x + f.storedW(), tw) << name;
                EXPECT_LE(f.y + f.storedH(), th) << name;
                pages[page].push_back(f);
            }
        }
        for (const auto& [page, frames] : pages) {
            for (size_t i = 0; i < frames.size(); ++i) {
                // Starting at i + 1 compares each pair once and never a frame with itself.
                for (size_t j = i + 1; j < frames.size(); ++j) {
                    const Frame& f = frames[i];
                    const Frame& g = frames[j];
                    // Two rectangles are apart when one ends at or before the other's start on
                    // either axis. Touching edges are allowed: a frame at x = 0 that is 10 wide
                    // and one at x = 10 pass, since 10 <= 10. The 2-pixel gap is not asked for
                    // here.
                    const bool apart = f.x + f.storedW() <= g.x || g.x + g.storedW() <= f.x ||
                                       f.y + f.storedH() <= g.y || g.y + g.storedH() <= f.y;
                    EXPECT_TRUE(apart) << page << ": " << f.name << " overlaps " << g.name;
                }
            }
        }
    }
}

// A page is packed tight, not rounded up: its sides are multiples of 4 up to 4096, it is
// little larger than its frames with their 2-pixel gaps (at most half as large again: the game
// objects' sheet, with its frames kept upright, two of them 1500 wide or more, leaves some room),
// and no side is more than twice the other unless one frame is that long.
TEST(Pack, PagesAreTight) {
    for (const std::string& pack : kPacks) {
        // The sums and maxima are kept per page, not per list, so the four smoke lists are weighed
        // together against the one picture they share.
        std::map<std::string, long> framed;
        std::map<std::string, int> longest;
        std::map<std::string, std::pair<int, int>> sizes;
        for (const std::string& base : allSheets()) {
            const auto sheet = readSheet(pack + base);
            const std::string page =
                (fs::path(pack + base).parent_path() / sheet.textureFile).string();
            // Lists of one page overwrite each other here. They agree as long as
            // SheetsFitTheirPagesWithoutOverlaps passes, because it holds each list's size to the
            // PNG's.
            sizes[page] = {sheet.width, sheet.height};
            for (const auto& [name, f] : sheet.frames) {
                // Counts the gap once per frame and direction: a 100 x 50 frame adds 102 * 52 =
                // 5304. The shown size will do for rotated frames too, since swapping the sides
                // changes neither this product nor the longest side below.
                framed[page] += static_cast<long>(f.w + 2) * (f.h + 2);
                longest[page] = std::max({longest[page], f.w, f.h});
            }
        }
        for (const auto& [page, size] : sizes) {
            const auto [w, h] = size;
            SCOPED_TRACE(page + " is " + std::to_string(w) + "x" + std::to_string(h));
            EXPECT_EQ(w % 4, 0);
            EXPECT_EQ(h % 4, 0);
            EXPECT_LE(w, 4096);
            EXPECT_LE(h, 4096);
            // Multiplied as double because the checks above do not stop the test, so even a page
            // far over 4096 gets here without overflowing an int.
            EXPECT_LE(static_cast<double>(w) * h, 1.5 * static_cast<double>(framed[page]));
            // The shape is only judged when the longest frame is at most half the page's longer
            // side. On a 2048 x 600 page, a 1500-pixel frame excuses the shape (3000 > 2048); with
            // none longer than 500 the check runs and fails, as 2048 > 2 * 600.
            if (longest[page] * 2 <= std::max(w, h)) {
                EXPECT_LE(std::max(w, h), 2 * std::min(w, h));
            }
        }
    }
}

// The four smoke columns rise side by side in play: their four lists, under their own names,
// share one picture, in both packs, and the old one-column pictures are gone from the lists.
TEST(Pack, SmokeColumnsShareOnePage) {
    for (const std::string& pack : kPacks) {
        const auto [w, h] = pngSize(resource(pack + "City/Smoke.png"));
        // A width of 0 means the picture is missing or not a PNG, and the size comparisons below
        // would mean nothing.
        ASSERT_GT(w, 0) << pack;
        std::set<std::string> names;
        for (int k = 1; k <= 4; ++k) {
            const auto sheet = readSheet(pack + "City/Smoke" + std::to_string(k));
            SCOPED_TRACE(pack + "City/Smoke" + std::to_string(k));
            EXPECT_EQ(sheet.textureFile, "Smoke.png");
            EXPECT_EQ(sheet.realTextureFile, "Smoke.png");
            EXPECT_EQ(sheet.width, w);
            EXPECT_EQ(sheet.height, h);
            const std::string prefix = "Smoke" + std::to_string(k);
            for (const auto& [name, f] : sheet.frames) {
                // rfind with position 0 can only match at the start, so this is a "starts with"
                // test that does not search the rest of the name.
                EXPECT_EQ(name.rfind(prefix, 0), 0u) << name << " is not a frame of this column";
                names.insert(name);
            }
        }
        // The set drops repeats, so a frame listed in two columns makes the total fall short of
        // 135. Together with the prefix check, this also catches a surplus frame.
        EXPECT_EQ(names.size(), 22u + 27 + 59 + 27);
    }
}

// What play draws one after the other comes from one sheet: the rocks, bubbles and clouds, the
// intact houses, the townsfolk and the grass in front of them; the skylines keep a sheet of
// their own.
TEST(Pack, FramesDrawnTogetherInPlayShareTheirSheet) {
    for (const std::string& pack : kPacks) {
        const auto objects = readSheet(pack + "GameObjects/GameObjects");
        for (const char* name :
             {"LittleBlueRock.png", "BigRedRock.png", "BubbleBlue.png", "Coin.png", "Heart.png",
              "Cloud1.png", "House1.png", "House2.png", "House3.png", "little_man_in_blue.png",
              "little_man_in_green.png", "little_man_in_red.png", "little_man_in_yellow.png",
              "grass.png"}) {
            // One-way check: the sheet may hold other frames as well.
            EXPECT_TRUE(objects.frames.count(name)) << pack << name;
        }
        const auto city = readSheet(pack + "City/GameObjects2");
        std::set<std::string> names;
        for (const auto& [name, f] : city.frames) {
            names.insert(name);
        }
        // Compares whole sets, so an extra frame in the skyline sheet fails just as a missing one
        // does.
        EXPECT_EQ(names, (std::set<std::string>{"City.png", "City2.png", "City3.png"})) << pack;
    }
}

// Trimmed frames: the stored part lies inside the untrimmed picture at a whole-pixel place.
TEST(Pack, TrimmedFramesSitInsideTheirPicturesOnWholePixels) {
    // Covers the full-size lists only; the names are used without the "half/" prefix.
    for (const std::string& base : allSheets()) {
        const auto sheet = readSheet(base);
        for (const auto& [name, f] : sheet.frames) {
            SCOPED_TRACE(base + ": " + name);
            // A frame whose rectangle could not be parsed keeps its zero size and is stopped here.
            ASSERT_GT(f.w, 0);
            ASSERT_GT(f.h, 0);
            EXPECT_LE(f.w, f.sourceW);
            EXPECT_LE(f.h, f.sourceH);
            // Left and bottom edge of the trimmed part inside the picture (y up).
            const double left = (f.sourceW - f.w) / 2.0 + f.offsetX;
            const double bottom = (f.sourceH - f.h) / 2.0 + f.offsetY;
            // An odd difference in size needs an offset ending in .5: a 41-wide part of a 100-wide
            // picture with offset 0.5 starts at 59 / 2 + 0.5 = 30. With offset 0 it would start at
            // 29.5 and fail. Halves are exact in a double, so plain equality is enough. A list
            // without spriteSourceSize gets the frame's own size from readSheet, and then only a
            // zero offset passes.
            EXPECT_EQ(left, static_cast<int>(left));
            EXPECT_EQ(bottom, static_cast<int>(bottom));
            EXPECT_GE(left, 0);
            EXPECT_GE(bottom, 0);
            EXPECT_LE(left + f.w, f.sourceW);
            EXPECT_LE(bottom + f.h, f.sourceH);
        }
    }
}

// Sizes that the layout formulas need.
TEST(Pack, PicturesSuitTheLayout) {
    const std::map<std::string, Frame> frames = mainFrames();
    // A shot widened x100 spans the design width.
    for (const char* shot : {"Gameplay/BlueAttack0001.png", "Gameplay/RedAttack0001.png"}) {
        const auto [w, h] = pngSize(resource(shot));
        // Means at least 16 pixels, as 15 * 100 falls short of 1536. With the limit below, the
        // allowed widths are 16 to 24.
        EXPECT_GE(w * 100, 1536) << shot;
        EXPECT_LE(w, 24) << shot << " must stay a narrow band";
    }
    // Skies are drawn x120 across and cover the full height.
    for (const char* sky : {"City/Background.png", "City/Background1.png", "City/Background2.png",
                            "City/Background3.png"}) {
        const auto [w, h] = pngSize(resource(sky));
        // Means at least 13 pixels, as 12 * 120 = 1440 is too narrow.
        EXPECT_GE(w * 120, 1536) << sky;
        EXPECT_GE(h, 2048) << sky;
    }
    // Measures the untrimmed width, so transparent margins cut off by the packer still count. at()
    // throws when the frame is missing, which fails the test at once.
    EXPECT_GE(frames.at("City.png").sourceW, 1536);
    EXPECT_GE(frames.at("grass.png").sourceW, 1536);
    EXPECT_GE(frames.at("BigCloud.png").sourceW, 1536);
    // The splash covers the design area.
    const auto [sw, sh] = pngSize(resource("MainMenu/SplashScreen.png"));
    EXPECT_GE(sw, 1536);
    EXPECT_GE(sh, 2048);
    // Bodies stand half a screen apart at scale 1 and twice as large in the middle.
    for (const std::string& hero : kRoster) {
        const Frame& body = frames.at(hero + "Body.png");
        EXPECT_GE(body.sourceW, 180) << hero;
        EXPECT_LE(body.sourceW, 280) << hero;
        EXPECT_GE(body.sourceH, 230) << hero;
        EXPECT_LE(body.sourceH, 340) << hero;
    }
}

// Ten 247 x 352 cells, five to a row, in points: the half pack's map has half the pixels.
TEST(Pack, CharacterMapHasTenDigitCellsFiveToARow) {
    const auto [w, h] = pngSize(resource("MainMenu/score (2).png"));
    // Exact sizes, 1235 x 704: the cells lie edge to edge, with no margin around the picture.
    EXPECT_EQ(w, 5 * 247);
    EXPECT_EQ(h, 2 * 352);
    const auto [hw, hh] = pngSize(resource("half/MainMenu/score (2).png"));
    // Whole-number division leaves room for rounding, because 1235 is odd and has no exact half. A
    // half-scale width of 618 gives 1236 / 247 = 5.
    EXPECT_EQ(2 * hw / 247, 5);
    EXPECT_EQ(2 * hh / 352, 2);
    // The height does halve exactly, so no remainder is allowed: with the line above, only 352
    // passes.
    EXPECT_EQ(2 * hh % 352, 0);
}

TEST(Pack, ParticleFilesShareTheBatchTexture) {
    for (const char* file :
         {"Gameplay/particle_textureBA.plist", "Gameplay/particle_textureRA.plist",
          "Gameplay/particle_textureSA.plist"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(resource(file).c_str())) << file;
        std::map<std::string, std::string> values;
        // Reads the flat list of settings: each key element is followed by its value, and
        // next_sibling("key") steps over that value to the next key.
        for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key;
             key = key.next_sibling("key")) {
            values[key.text().get()] = key.next_sibling().text().get();
        }
        for (const char* required :
             {"maxParticles", "angle", "angleVariance", "duration", "blendFuncSource",
              "blendFuncDestination", "startColorRed", "startColorAlpha", "finishColorAlpha",
              "startParticleSize", "finishParticleSize", "gravityx", "gravityy", "speed",
              "particleLifespan", "sourcePositionVariancex", "emitterType", "textureFileName"}) {
            // Asks only that the key is present; an empty value passes here.
            EXPECT_TRUE(values.count(required)) << file << ": " << required;
        }
        // All three go into one batch made from this texture.
        EXPECT_EQ(values["textureFileName"], "particle_texture.png") << file;
        // Compared as text, so the file has to spell it exactly "-1".
        EXPECT_EQ(values["duration"], "-1") << file << " must emit for ever";
        // atof gives 0 for text that is not a number, so the test for more than 0 rejects that as
        // well as a zero.
        EXPECT_GT(std::atof(values["maxParticles"].c_str()), 0) << file;
        EXPECT_GT(std::atof(values["particleLifespan"].c_str()), 0) << file;
    }
}

TEST(Pack, LanguageFilesAreCopiedIntoThePack) {
    const fs::path source = fs::path(GG_SOURCE_DIR) / "resources/Languages";
    // Without the folder there is nothing to compare, so the test is reported as skipped, not as
    // passed.
    if (!fs::is_directory(source)) {
        GTEST_SKIP() << "no language files yet";
    }
    for (const auto& entry : fs::directory_iterator(source)) {
        // Looks at the folder's own entries, not at subfolders, and passes over anything that does
        // not end in ".json".
        if (entry.path().extension() == ".json") {
            EXPECT_TRUE(
                fs::is_regular_file(resource("Languages/" + entry.path().filename().string())))
                << entry.path().filename();
        }
    }
}

}  // namespace
