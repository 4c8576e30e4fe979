// The preview program, run as a player of the project would run it: on the project's own pack
// files, on the hand-written fixtures and on files it cannot read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ArtFixture.h"
#include "engine/platform/gfx/ImageCodec.h"

namespace engine::testing {
namespace {

// The status starts at -1, which no exit status can be, so an outcome that was never filled in
// cannot pass for success.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A missing file reads as an empty string, so a program that wrote nothing simply fails the text
// checks.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Preview : public ArtFixture {
protected:
    // The program with `arguments`, at most 1.5 GB of address space: enough for the largest
    // picture it may draw, far from what a refused one would take.
    Outcome preview(const std::string& arguments) {
        // Both streams are captured in the scratch root, apart from each other, so tests can tell
        // a report from a complaint.
        const std::filesystem::path out = root_ / "stdout.txt", err = root_ / "stderr.txt";
        // The shell changes into the scratch root first, so relative names given to --out land
        // there. The memory limit, in kilobytes, binds this shell and its child but not the test
        // program. The arguments go in unquoted so they split into words, and a path with spaces
        // needs its own quotes.
        const std::string command = "cd \"" + root_.string() + "\" && ulimit -v 1500000 && \"" +
                                    GG_PREVIEW_BINARY + "\" " + arguments + " > \"" + out.string() +
                                    "\" 2> \"" + err.string() + "\"";
        const int status = std::system(command.c_str());
        // An end by signal becomes 128, which matches none of the statuses the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, slurp(out), slurp(err)};
    }

    // The quotes are part of the result, so it can be joined straight into an argument string even
    // if the resource path has spaces.
    static std::string pack(const std::string& relative) {
        return std::string("\"") + GG_RESOURCE_DIR + "/" + relative + "\"";
    }

    // Looks in the scratch root, where the program writes, and not in res/, where the input files
    // go. An absent or undecodable picture comes back empty, so callers assert on it first.
    std::optional<Image> picture(const std::string& name) const {
        return gfx::decodeImageFile((root_ / name).string());
    }
};

TEST_F(Preview, ParticleFileOfThePackIsSimulatedAndDrawn) {
    const Outcome run = preview(pack("Gameplay/particle_textureBA.plist") + " --out ba.png");
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the labels are matched where the value depends on the pack file, so retuning the effect
    // does not break the test.
    for (const char* line :
         {"kind: particle system", "mode: gravity", "emission rate: ", "life: ", "start colour: (",
          "end colour: (", "texture: particle_texture.png (", "after 2 s: ", "wrote: ba.png"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_TRUE(run.err.empty()) << run.err;
    const auto image = picture("ba.png");
    ASSERT_TRUE(image);
    // No --size was given, so this fixes the default canvas at 768 pixels a side.
    EXPECT_EQ(image->width, 768);
    EXPECT_EQ(image->height, 768);
    EXPECT_GT(litPixels(*image), 500);
}

TEST_F(Preview, SheetOfThePackIsAContactSheetOfEveryFrame) {
    const Outcome run =
        preview(pack("Gameplay/BluePower.plist") + " --out sheet.png --size 600x500");
    ASSERT_EQ(run.status, 0) << run.err;
    // Matched as one run of text, so the order of these lines is checked along with their content.
    EXPECT_NE(run.out.find("kind: sprite sheet\nformat: 3\ntexture: BluePower.png ("),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("frames: 11\n"), std::string::npos) << run.out;
    for (int i = 1; i <= 11; ++i) {
        char name[32];
        // Frame names count from 1 and are padded to four digits, so frame 7 is looked up as
        // BluePower0007.png. The colon ties the match to the line that describes the frame.
        std::snprintf(name, sizeof name, "  BluePower%04d.png: ", i);
        EXPECT_NE(run.out.find(name), std::string::npos) << name;
    }
    const auto image = picture("sheet.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 600);
    EXPECT_EQ(image->height, 500);
}

TEST_F(Preview, PictureIsDrawnAsItIs) {
    Image source(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            uint8_t* p = source.pixel(x, y);
            // The factors keep the values within a byte, at most 216 and 200, and give each pixel
            // its own colour, so a shifted or flipped picture cannot match.
            p[0] = static_cast<uint8_t>(x * 36);
            p[1] = static_cast<uint8_t>(y * 50);
            p[2] = 99;
            p[3] = 255;
        }
    }
    // The space in the name checks that a quoted path arrives as one argument.
    writePng("odd size.png", source);
    const Outcome run = preview("\"res/odd size.png\" --out drawn.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("kind: picture\nsize: 7x5 pixels"), std::string::npos) << run.out;
    const auto image = picture("drawn.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 5);
    // Byte for byte: a plain picture keeps its own 7x5 size and is neither scaled nor blended,
    // unlike the other kinds, which get a canvas.
    EXPECT_EQ(image->rgba, source.rgba);

    // The default output is named after the file, in the current directory.
    ASSERT_EQ(preview(pack("Gameplay/Particle.png")).status, 0);
    EXPECT_TRUE(picture("Particle-preview.png"));
}

TEST_F(Preview, HandWrittenFilesTellWhatTheLoadersRead) {
    // Written first because the report is expected to give the size of the loaded spark, 16x16.
    writeSpark();
    copyFixture("ring.plist");
    copyFixture("trail-y-down.plist");
    copyFixture("huge-embedded.plist");
    Outcome run = preview("res/ring.plist --seconds 1 --out ring.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: radius"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("emission rate: none in the file, and a life of 0: the pool is "
                           "topped up every frame"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("life: 0 +- 1.5 s"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("texture: spark.png (16x16)"), std::string::npos) << run.out;

    run = preview("res/trail-y-down.plist --out trail.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("y axis: written pointing down"), std::string::npos) << run.out;

    // Readable, with a picture that is refused: drawn with the plain dot, and said so.
    run = preview("res/huge-embedded.plist --out huge.png");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("texture: plain dot"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("note: Image \"huge-embedded.plist (embedded texture)\" is 30000x30000"),
              std::string::npos)
        << run.out;
}

TEST_F(Preview, FileItCannotReadGetsOneLineAndStatusOne) {
    writeText("garbage.plist", "{ this is not xml");
    writeText("empty.plist", "");
    writeText("nofames.plist", "<plist><dict><key>a</key><real>1</real></dict></plist>");
    writeText("noframes-array.plist", "<plist><dict><key>frames</key><array/></dict></plist>");
    // A small file with a huge claim: decoded to RGBA it would take 3.6 GB, more than preview's
    // memory limit allows, so it has to be refused from the header.
    writeText("huge.png", hugePng(30000, 30000));
    // The signature and header take 33 bytes, so a cut at 60 leaves the size readable while the
    // closing chunk is gone.
    writeText("cut.png", hugePng(300, 200).substr(0, 60));
    writeText("nosheet.plist", fixtureText("format2-sheet.plist"));  // its texture is absent
    std::string deep = "<plist>";
    // Far past the limit of 64, and properly closed, so the depth is the only thing wrong with it.
    for (int i = 0; i < 1000; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 1000; ++i) {
        deep += "</array>";
    }
    writeText("deep.plist", deep + "</plist>");
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage.plist", "neither a picture nor a property list"},
        {"empty.plist", "empty file"},
        {"nofames.plist", "neither \"frames\""},
        {"noframes-array.plist", "no \"frames\" dictionary"},
        {"huge.png", "30000x30000"},
        {"cut.png", "truncated or damaged PNG"},
        {"nosheet.plist", "cannot be loaded"},
        {"deep.plist", "nested more than 64 deep"},
        {"absent.plist", "no such file"},
        {"", "not a regular file"},  // the directory itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The empty name leaves "res/", which is how the last case passes the directory itself.
        const Outcome run = preview(std::string("\"res/") + c.file + "\" --out x.png");
        EXPECT_EQ(run.status, 1);
        // Exactly one line break, so a second message from a deeper layer fails the test as surely
        // as silence would.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("res/") + c.file), std::string::npos) << run.err;
        // All cases name the same output, so a single one that left a picture behind would show
        // here.
        EXPECT_FALSE(std::filesystem::exists(root_ / "x.png"));
    }
}

TEST_F(Preview, CommandLineMistakesGetTheUsageAndStatusTwo) {
    // a.plist is never created, yet status 2 and not 1 is expected: the command line has to be
    // judged before the file is opened.
    for (const char* arguments :
         {"", "a.plist --seconds 0", "a.plist --seconds 61", "a.plist --seconds x",
          "a.plist --size 10x10", "a.plist --size 5000x100", "a.plist --size 100", "a.plist --out",
          "a.plist b.plist", "a.plist --colour red"}) {
        SCOPED_TRACE(arguments);
        const Outcome run = preview(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: giant-guard-preview FILE"), std::string::npos) << run.err;
    }
    // Asking for help is not a mistake, so the text goes to standard output with status 0.
    const Outcome help = preview("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--seconds S"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
