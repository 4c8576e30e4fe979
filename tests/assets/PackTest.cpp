// The resource pack: every file and frame the game asks for, under its exact name, and
// sheets that the engine's packer conventions can read. The names below are written from
// the game's own description, not taken from the generator.

#include <gtest/gtest.h>
#include <pugixml.hpp>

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

std::vector<std::string> numbered(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        names.push_back(name);
    }
    return names;
}

// Sheets that code loads by themselves, each with the numbered frames it must hold.
struct OwnSheet {
    std::string sheet;
    const char* pattern;
    int count;
};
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

std::map<std::string, Frame> mainFrames() {
    std::map<std::string, Frame> all;
    for (const std::string& sheet : kMainSheets) {
        for (const auto& [name, frame] : readSheet(sheet).frames) {
            all.emplace(name, frame);
        }
    }
    return all;
}

TEST(Pack, HoldsEveryFileTheGameLoadsByPath) {
    for (const std::string& f : kFiles) {
        EXPECT_TRUE(fs::is_regular_file(resource(f))) << f;
    }
}

TEST(Pack, HoldsEverySoundUnderItsName) {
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
        EXPECT_TRUE(frames.count(name)) << name;
    }
}

TEST(Pack, MainSheetsHoldEveryPartOfEveryHero) {
    const std::map<std::string, Frame> frames = mainFrames();
    for (const std::string& hero : kRoster) {
        for (const char* part :
             {"Body.png", "LeftHand.png", "RightHand.png", "Pants.png", "Head.png"}) {
            EXPECT_TRUE(frames.count(hero + part)) << hero + part;
        }
        EXPECT_TRUE(frames.count(hero + ".png")) << "silhouette of " << hero;
        EXPECT_EQ(frames.count(hero + "Accessories.png"), kWithAccessory.count(hero)) << hero;
    }
}

TEST(Pack, OwnSheetsHoldTheirNumberedFrames) {
    for (const OwnSheet& own : kOwnSheets) {
        const auto sheet = readSheet(own.sheet);
        for (const std::string& name : numbered(own.pattern, 1, own.count)) {
            EXPECT_TRUE(sheet.frames.count(name)) << own.sheet << ": " << name;
        }
    }
}

TEST(Pack, NoFrameNameIsInTwoSheets) {
    std::map<std::string, std::string> owner;
    std::vector<std::string> sheets = kMainSheets;
    for (const OwnSheet& own : kOwnSheets) {
        sheets.push_back(own.sheet);
    }
    for (const std::string& sheet : sheets) {
        for (const auto& [name, frame] : readSheet(sheet).frames) {
            const auto [it, fresh] = owner.emplace(name, sheet);
            EXPECT_TRUE(fresh) << name << " in " << sheet << " and " << it->second;
        }
    }
}

TEST(Pack, SheetsFitTheirTexturesWithoutOverlaps) {
    std::vector<std::string> sheets = kMainSheets;
    for (const OwnSheet& own : kOwnSheets) {
        sheets.push_back(own.sheet);
    }
    for (const std::string& base : sheets) {
        const auto sheet = readSheet(base);
        ASSERT_FALSE(sheet.textureFile.empty()) << base;
        const auto [tw, th] =
            pngSize((fs::path(resource(base)).parent_path() / sheet.textureFile).string());
        EXPECT_EQ(tw, sheet.width) << base;
        EXPECT_EQ(th, sheet.height) << base;
        EXPECT_LE(tw, 4096) << base;
        EXPECT_LE(th, 4096) << base;
        std::vector<Frame> list;
        for (const auto& [name, f] : sheet.frames) {
            EXPECT_GE(f.x, 0) << name;
            EXPECT_GE(f.y, 0) << name;
            EXPECT_LE(f.x + f.storedW(), tw) << name;
            EXPECT_LE(f.y + f.storedH(), th) << name;
            for (const Frame& other : list) {
                const bool apart = f.x + f.storedW() <= other.x ||
                                   other.x + other.storedW() <= f.x ||
                                   f.y + f.storedH() <= other.y || other.y + other.storedH() <= f.y;
                EXPECT_TRUE(apart) << base << ": " << name << " overlaps " << other.name;
            }
            list.push_back(f);
        }
    }
}

// Trimmed frames: the stored part lies inside the untrimmed picture at a whole-pixel place,
// and each sheet is a power of two on each side.
TEST(Pack, TrimmedFramesSitInsideTheirPicturesOnWholePixels) {
    std::vector<std::string> sheets = kMainSheets;
    for (const OwnSheet& own : kOwnSheets) {
        sheets.push_back(own.sheet);
    }
    const auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    for (const std::string& base : sheets) {
        const auto sheet = readSheet(base);
        EXPECT_TRUE(powerOfTwo(sheet.width) && powerOfTwo(sheet.height))
            << base << " is " << sheet.width << "x" << sheet.height;
        for (const auto& [name, f] : sheet.frames) {
            SCOPED_TRACE(base + ": " + name);
            ASSERT_GT(f.w, 0);
            ASSERT_GT(f.h, 0);
            EXPECT_LE(f.w, f.sourceW);
            EXPECT_LE(f.h, f.sourceH);
            // Left and bottom edge of the trimmed part inside the picture (y up).
            const double left = (f.sourceW - f.w) / 2.0 + f.offsetX;
            const double bottom = (f.sourceH - f.h) / 2.0 + f.offsetY;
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
        EXPECT_GE(w * 100, 1536) << shot;
        EXPECT_LE(w, 24) << shot << " must stay a narrow band";
    }
    // Skies are drawn x120 across and cover the full height.
    for (const char* sky : {"City/Background.png", "City/Background1.png", "City/Background2.png",
                            "City/Background3.png"}) {
        const auto [w, h] = pngSize(resource(sky));
        EXPECT_GE(w * 120, 1536) << sky;
        EXPECT_GE(h, 2048) << sky;
    }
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

TEST(Pack, CharacterMapHasTenDigitCells) {
    const auto [w, h] = pngSize(resource("MainMenu/score (2).png"));
    EXPECT_EQ(h, 352);
    EXPECT_EQ(w % 247, 0);
    EXPECT_GE(w / 247, 10);
}

TEST(Pack, ParticleFilesShareTheBatchTexture) {
    for (const char* file :
         {"Gameplay/particle_textureBA.plist", "Gameplay/particle_textureRA.plist",
          "Gameplay/particle_textureSA.plist"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(resource(file).c_str())) << file;
        std::map<std::string, std::string> values;
        for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key;
             key = key.next_sibling("key")) {
            values[key.text().get()] = key.next_sibling().text().get();
        }
        for (const char* required :
             {"maxParticles", "angle", "angleVariance", "duration", "blendFuncSource",
              "blendFuncDestination", "startColorRed", "startColorAlpha", "finishColorAlpha",
              "startParticleSize", "finishParticleSize", "gravityx", "gravityy", "speed",
              "particleLifespan", "sourcePositionVariancex", "emitterType", "textureFileName"}) {
            EXPECT_TRUE(values.count(required)) << file << ": " << required;
        }
        // All three go into one batch made from this texture.
        EXPECT_EQ(values["textureFileName"], "particle_texture.png") << file;
        EXPECT_EQ(values["duration"], "-1") << file << " must emit for ever";
        EXPECT_GT(std::atof(values["maxParticles"].c_str()), 0) << file;
        EXPECT_GT(std::atof(values["particleLifespan"].c_str()), 0) << file;
    }
}

TEST(Pack, LanguageFilesAreCopiedIntoThePack) {
    const fs::path source = fs::path(GG_SOURCE_DIR) / "resources/Languages";
    if (!fs::is_directory(source)) {
        GTEST_SKIP() << "no language files yet";
    }
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().extension() == ".json") {
            EXPECT_TRUE(
                fs::is_regular_file(resource("Languages/" + entry.path().filename().string())))
                << entry.path().filename();
        }
    }
}

}  // namespace
