// Whole headless runs through runApplication: a small painting application of our own, driven
// by a script, checked through the pictures it leaves.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Runner.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Makes a plain rectangle from a 4 x 4 white picture. White tinted with a colour gives exactly
// that colour, and the scale is the wanted size over 4: a width of 768 needs 192, a height of 2048
// needs 512.
Ptr<Sprite> block(Color3B color, Size size) {
    Image white(4, 4);
    for (size_t i = 0; i < white.rgba.size(); ++i) {
        // Fills all four channels, so the picture is opaque as well as white.
        white.rgba[i] = 255;
    }
    auto sprite = Sprite::createWithTexture(Texture::create(std::move(white), "test-white"));
    sprite->setColor(color);
    sprite->setScale(size.width / 4, size.height / 4);
    return sprite;
}

// Left half red, right half blue; every touch that begins paints a green square where it is,
// in a shade drawn from the engine's random source.
class PaintApp : public Application {
public:
    // Builds the scene, hooks up touch and key input and starts the scene. The counters are public
    // and stay readable after the run, which is how the tests see what happened.
    bool applicationDidFinishLaunching() override {
        ++launches;
        Director& director = Director::getInstance();
        // A view that is already there is kept; only without one does the application make its
        // own.
        if (!director.hasView()) {
            director.createView("Paint");
        }
        // The tests work out their frame counts from this step of 1/60 s.
        director.setAnimationInterval(1.0 / 60.0);
        director.setDesignResolution({1536, 2048});
        // Taken during launch, so a test can tell that --data-dir was already in force by then.
        writableDirAtLaunch = files::writableDir();

        auto scene = Scene::create();
        // The layer counts into this object's `updates`, so the application must outlive the
        // scene.
        auto layer = std::make_shared<Counter>(updates);
        scene->addChild(layer);
        auto left = block({255, 0, 0}, {768, 2048});
        // With the anchor in the corner, a position names the corner of a block and not its
        // centre. The left half then covers x from 0 to 768 and the right half starts at 768.
        left->setAnchorPoint({0, 0});
        layer->addChild(left);
        auto right = block({0, 0, 255}, {768, 2048});
        right->setAnchorPoint({0, 0});
        right->setPosition(768, 0);
        layer->addChild(right);

        auto touches = std::make_shared<MultiTouchListener>();
        // A plain pointer, so that the listener does not own the layer it is registered for.
        Layer* host = layer.get();
        touches->onTouchesBegan = [host](const std::vector<Touch*>& ts) {
            for (const Touch* t : ts) {
                // One draw from the random source for each touch, so the shades depend on the seed
                // and on the order of the touches. From 128 up, the square is bright enough for
                // isGreen().
                const auto shade = static_cast<uint8_t>(services::random().uniformInt(128, 255));
                auto square = block({0, shade, 0}, {200, 200});
                square->setPosition(t->location);
                // Order 1 puts the square above the two halves, which are added without an order.
                host->addChild(square, 1);
            }
        };
        director.getEventDispatcher().addListener(touches, layer.get());
        auto keys = std::make_shared<KeyListener>();
        // Counts presses only, so a press and its release make one.
        keys->onKeyPressed = [this](KeyCode k) { backs += k == KeyCode::Back ? 1 : 0; };
        director.getEventDispatcher().addListener(keys, layer.get());

        director.runWithScene(scene);
        layer->scheduleUpdate();
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        // Stops the frames as well as counting. The counter of updates stands still until
        // applicationWillEnterForeground() starts them again.
        Director::getInstance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        Director::getInstance().startAnimation();
    }

    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    int backs = 0;
    int updates = 0;
    std::string writableDirAtLaunch;

private:
    // Adds one to the referenced number on each update, so `updates` is the number of frames the
    // scene has lived through.
    class Counter : public Layer {
    public:
        explicit Counter(int& count) : count_(count) {}
        void update(float) override { ++count_; }

    private:
        int& count_;
    };
};

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("gg-run-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The directory name is the same on each run of a test, so what an earlier run left behind
        // has to go first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "resources");
        // An empty folder is enough for the runner to start. Setting it for each test also undoes
        // the change made by the test of a missing folder.
        setenv("GG_RESOURCES", (dir_ / "resources").c_str(), 1);
        setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and must not outlive it.
        setLogSink({});
        std::filesystem::remove_all(dir_);
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary and closes at the end of the statement, so the script is complete
    // before the run reads it.
    void writeScript(const std::string& text) const { std::ofstream(file("play.txt")) << text; }

    // Goes through parseCommandLine like a real start and answers the exit code of the run, or -1
    // when the arguments do not parse. The 96 x 128 window keeps the pictures small and gives
    // whole pixels for the checked design points.
    int run(PaintApp& app, std::initializer_list<std::string> extra,
            const InputSourceFactory& autoplay = {}) {
        std::vector<std::string> args{"giant-guard", "--headless", "--window",
                                      "96x128",      "--data-dir", file("data")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        std::string error;
        const auto options = parseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_TRUE(options) << error;
        return options ? runApplication(app, *options, autoplay) : -1;
    }

    // The colour of one pixel of a PNG, as 0xRRGGBB.
    static uint32_t pixel(const std::string& png, int x, int y) {
        const auto image = gfx::decodeImageFile(png);
        // Covers a picture that is missing and a point outside it. The colour answered then
        // matches none of the expected ones, and isGreen() refuses it because its red is 0xde =
        // 222.
        if (!image || x >= image->width || y >= image->height) {
            ADD_FAILURE() << "no picture " << png;
            return 0xdeadbe;
        }
        const uint8_t* p = image->pixel(x, y);
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    // The painted shades run from 128 to 255 with no red or blue. The limits leave some room for
    // rounding, while the plain red and blue halves still fail.
    static bool isGreen(uint32_t rgb) {
        return (rgb >> 16) < 40 && ((rgb >> 8) & 0xff) >= 110 && (rgb & 0xff) < 40;
    }
    bool logSays(const std::string& text) const {
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path dir_;
    std::vector<std::string> log_;
};

// 96 x 128 pixels show the 1536 x 2048 design area at 1/16: design (384, 1024) is pixel (24, 64).
TEST_F(HeadlessRun, ScriptedTapsShowInTheScreenshots) {
    // The first picture is taken before the second tap, so it has one square. The last wait gives
    // the second square time to be drawn before the run ends and the final picture is written.
    writeScript(
        "wait 0.1\n"
        "tap 384 1024\n"
        "wait 0.1\n"
        "screenshot " +
        file("middle.png") +
        "\n"
        "tap 1152 1024\n"
        "wait 0.2\n");
    PaintApp app;
    ASSERT_EQ(
        run(app, {"--seed", "7", "--script", file("play.txt"), "--screenshot", file("end.png")}),
        0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(app.writableDirAtLaunch, file("data"));

    // After the first tap: a square on the left, the right half still plain blue.
    EXPECT_TRUE(isGreen(pixel(file("middle.png"), 24, 64)));
    // The second tap is at design x 1152, which is pixel 1152 / 16 = 72. A square is 200 / 16 =
    // 12.5 pixels wide, so the one around pixel 24 does not reach this point.
    EXPECT_EQ(pixel(file("middle.png"), 72, 64), 0x0000ffu);
    EXPECT_EQ(pixel(file("middle.png"), 4, 4), 0xff0000u);
    // After the last frame: both squares, the corners untouched.
    EXPECT_TRUE(isGreen(pixel(file("end.png"), 24, 64)));
    EXPECT_TRUE(isGreen(pixel(file("end.png"), 72, 64)));
    EXPECT_EQ(pixel(file("end.png"), 4, 124), 0xff0000u);
    EXPECT_EQ(pixel(file("end.png"), 92, 4), 0x0000ffu);
}

TEST_F(HeadlessRun, BadScriptLineStopsTheRunBeforeItStarts) {
    writeScript("wait 0.5\ntap 100\n");
    PaintApp app;
    EXPECT_NE(run(app, {"--script", file("play.txt"), "--screenshot", file("end.png")}), 0);
    // The whole script is checked before the application launches: even the good first line has no
    // effect and no picture is written.
    EXPECT_EQ(app.launches, 0);
    EXPECT_FALSE(std::filesystem::exists(file("end.png")));
    EXPECT_TRUE(logSays(file("play.txt") + ":2: 'tap' needs X and Y")) << log_.front();
}

TEST_F(HeadlessRun, SameSeedAndScriptGiveTheSameRun) {
    // Three touches begin, so three shades are drawn. Finger 2 stays down across a wait, which
    // covers a touch that lasts several frames.
    writeScript(
        "tap 300 300\nwait 0.05\ntap 800 900\ndown 2 1200 1500\nwait 0.05\nup 2 1200 1500\n");
    // Does a full run with a new application and answers the bytes of its PNG, or an empty string
    // when the file cannot be read.
    const auto shotWith = [&](const std::string& seed, const std::string& name) {
        PaintApp app;
        EXPECT_EQ(
            run(app, {"--seed", seed, "--script", file("play.txt"), "--screenshot", file(name)}),
            0);
        return files::readFile(file(name)).value_or("");
    };
    const std::string first = shotWith("42", "a.png");
    const std::string again = shotWith("42", "b.png");
    const std::string other = shotWith("43", "c.png");
    // Two unreadable files would both be empty and compare as equal, so this must hold before the
    // comparison means anything.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);  // the shades come from the seeded source
}

// A player inside the program: a finger that goes down on frame 3 on the left, moves, and
// lifts on frame 9; a second finger taps the right half on frame 5; the back key on frame 7.
class Fingers final : public InputSource {
public:
    // Is called once per frame and counts the frames from 1. Both touches are built anew on each
    // call, so the finger that lifts on frame 9 does so at its first place and not where it moved
    // to on frame 4.
    void step(double) override {
        EventDispatcher& events = Director::getInstance().getEventDispatcher();
        Touch a;
        a.id = 1001;  // a key's finger: above what a script can name
        // These fractions are exact in binary, so a recording that rounds them would show up in
        // the replay.
        a.location = {300.25f, 401.125f};
        Touch b;
        b.id = 7;
        b.location = {1234.5f, 999.75f};
        switch (++frame_) {
            case 3:
                events.dispatchTouches(TouchPhase::Began, {a});
                break;
            case 4:
                a.location = {310.5f, 420.0f};
                events.dispatchTouches(TouchPhase::Moved, {a});
                break;
            case 5:
                // Down and up in the same frame: the recording must keep both, and in this order.
                events.dispatchTouches(TouchPhase::Began, {b});
                events.dispatchTouches(TouchPhase::Ended, {b});
                break;
            case 7:
                events.dispatchKey(KeyCode::Back, true);
                events.dispatchKey(KeyCode::Back, false);
                break;
            case 9:
                events.dispatchTouches(TouchPhase::Ended, {a});
                break;
            default:
                break;
        }
    }

private:
    int frame_ = 0;
};

TEST_F(HeadlessRun, ARecordedRunReplaysAsTheSameRun) {
    // Plays twenty frames with the built-in player while recording, checks the recorded commands,
    // then feeds the recording to a second run and compares the two.
    PaintApp played;
    ASSERT_EQ(run(played,
                  {"--seed", "5", "--frames", "20", "--autoplay", "--record", file("recorded.txt"),
                   "--screenshot", file("played.png")},
                  [] { return std::make_unique<Fingers>(); }),
              0);
    EXPECT_EQ(played.backs, 1);

    std::string error;
    const auto script = loadInputScript(file("recorded.txt"), error);
    // The commands are read through the same loader that scripts use, so a recording has to be a
    // valid script.
    ASSERT_TRUE(script) << error;
    std::vector<ScriptCommand::Kind> kinds;
    for (const ScriptCommand& c : script->commands) {
        kinds.push_back(c.kind);
    }
    using Kind = ScriptCommand::Kind;
    // In frame order: down on 3, move on 4, down and up on 5, back on 7, up on 9. The press and
    // the release of the back key make one command.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Down, Kind::Move, Kind::Down, Kind::Up, Kind::Back,
                                        Kind::Up}));
    // The finger had id 1001 in the program and is recorded as 0, a number a script can name.
    EXPECT_EQ(script->commands[0].finger, 0);
    EXPECT_EQ(script->commands[2].finger, 1);  // the lowest finger free at the time
    EXPECT_EQ(script->commands[1].position.x, 310.5f);
    // Frame 1 is at time 0, so frame 3 is at 2/60 s and frame 9 at 8/60 s.
    EXPECT_NEAR(script->commands[0].time, 2.0 / 60, 1e-6);
    EXPECT_NEAR(script->commands[5].time, 8.0 / 60, 1e-6);

    PaintApp replayed;
    // The seed must be the same, or the shades would differ. --frames gives both runs one length,
    // however long the recorded script is.
    ASSERT_EQ(run(replayed, {"--seed", "5", "--frames", "20", "--script", file("recorded.txt"),
                             "--screenshot", file("replayed.png")}),
              0);
    EXPECT_EQ(replayed.backs, 1);
    // The same number of updates and the same picture bytes: the replay matches in length as well
    // as in what it shows.
    EXPECT_EQ(replayed.updates, played.updates);
    const std::string a = files::readFile(file("played.png")).value_or("");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, files::readFile(file("replayed.png")).value_or(""));
}

TEST_F(HeadlessRun, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    PaintApp app;
    // The folder does not exist, so the file cannot be opened. That is found out before launch and
    // not after a whole run has been played.
    EXPECT_NE(run(app, {"--record", file("no-such-dir/recorded.txt")}), 0);
    EXPECT_EQ(app.launches, 0);
    EXPECT_TRUE(logSays("record: cannot write"));
}

TEST_F(HeadlessRun, FramesSetTheLengthOfAScriptedRun) {
    writeScript("wait 0.5\n");  // frames at 0, 1/60, ... 0.5 s: 31
    {
        PaintApp app;
        ASSERT_EQ(run(app, {"--script", file("play.txt")}), 0);
        // With no --frames the script alone sets the length. The next two runs show that --frames
        // overrules it both ways, cutting it to 10 and stretching it to 45.
        EXPECT_EQ(app.updates, 31);
    }
    {
        PaintApp app;  // a cap: a script of hours ends with --frames
        ASSERT_EQ(run(app, {"--frames", "10", "--script", file("play.txt")}), 0);
        EXPECT_EQ(app.updates, 10);
    }
    {
        PaintApp app;
        ASSERT_EQ(run(app, {"--frames", "45", "--script", file("play.txt")}), 0);
        EXPECT_EQ(app.updates, 45);
    }
}

TEST_F(HeadlessRun, AMissingResourceFolderStopsTheStartWithOneLineNamingIt) {
    // Replaces the folder that SetUp made, so it has to come after SetUp and before run() starts
    // the application.
    setenv("GG_RESOURCES", file("no-such-folder").c_str(), 1);
    PaintApp app;
    EXPECT_EQ(run(app, {"--frames", "3"}), 1);
    EXPECT_EQ(app.launches, 0);
    // The message must name both the folder that was looked for and the variable that chose it.
    EXPECT_TRUE(logSays("no-such-folder is missing"));
    EXPECT_TRUE(logSays("GG_RESOURCES"));
}

TEST_F(HeadlessRun, BackgroundStopsFramesUntilForeground) {
    // The second `background` comes while the application is already there, and the back key is
    // pressed while it is still in the foreground.
    writeScript("wait 0.1\nback\nbackground\nbackground\nwait 0.5\nforeground\nwait 0.1\n");
    PaintApp app;
    ASSERT_EQ(run(app, {"--script", file("play.txt")}), 0);
    EXPECT_EQ(app.backgrounds, 1);  // already in the background: no second call
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(app.backs, 1);
    // 43 frame steps from 0 to 0.7 s; the 30 from 0.1 s up to 0.6 s are in the background.
    EXPECT_EQ(app.updates, 13);
}

// What the desktop sends when the window is minimised, restored and closed.
TEST_F(HeadlessRun, WindowEventsDriveTheLifecycleAndClosingEndsCleanly) {
    // Puts window events into SDL's own queue from inside the run, so they reach the runner the
    // way real ones would.
    class EventApp : public PaintApp {
    public:
        bool applicationDidFinishLaunching() override {
            // The base class must launch first: it starts the scene that the two timers below are
            // attached to.
            PaintApp::applicationDidFinishLaunching();
            Director::getInstance().getRunningScene()->scheduleOnce(
                [](float) {
                    // Minimised twice, to check that the application is told once. The restore is
                    // pushed in the same callback because frames stop in the background, and a
                    // later timer of this scene would then have no updates to run on.
                    for (Uint8 what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                                       SDL_WINDOWEVENT_RESTORED}) {
                        // The braces zero the event, so the fields not set here hold no stray
                        // values.
                        SDL_Event e{};
                        e.type = SDL_WINDOWEVENT;
                        e.window.event = what;
                        SDL_PushEvent(&e);
                    }
                },
                0.05f, "minimise");
            Director::getInstance().getRunningScene()->scheduleOnce(
                [](float) {
                    SDL_Event e{};
                    e.type = SDL_QUIT;
                    SDL_PushEvent(&e);
                },
                0.2f, "close");
            return true;
        }
    };
    EventApp app;
    // The 600 frames are only an upper limit, so the run ends even if the closing event is missed.
    ASSERT_EQ(run(app, {"--frames", "600", "--screenshot", file("end.png")}), 0);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    // The quit is pushed at about 0.2 s, which is some 12 frames of 1/60 s, well below 30.
    EXPECT_LT(app.updates, 30);                             // closed long before the 600 frames
    EXPECT_TRUE(std::filesystem::exists(file("end.png")));  // the last frame is still written
}

// Loading is done on a worker thread; headless frames are far quicker than a decode, so
// without waiting for it the frame a picture arrives on would depend on the machine.
TEST_F(HeadlessRun, PicturesAskedForArriveOnTheNextFrame) {
    // 1500 x 1500 pixels of four bytes make 9,000,000 bytes to fill. The remainder by 251 is at
    // most 250, so each value fits a byte.
    Image big(1500, 1500);
    for (size_t i = 0; i < big.rgba.size(); ++i) {
        big.rgba[i] = static_cast<uint8_t>((i * 7919) % 251);  // noisy: slow to decode
    }
    // Goes into the folder that GG_RESOURCES names, which is why the application can ask for it by
    // its bare name.
    ASSERT_TRUE(gfx::writePngFile(big, file("resources/big.png")));

    class LoadingApp : public PaintApp {
    public:
        bool applicationDidFinishLaunching() override {
            PaintApp::applicationDidFinishLaunching();
            // The callback keeps a pointer to the application, which lives in the test until the
            // run is over. It may be handed a null texture, so `loaded` records whether a picture
            // really came.
            TextureCache::getInstance().addImageAsync("big.png", [this](Ptr<Texture> t) {
                loadedOnFrame = static_cast<int>(Director::getInstance().getFrameCount());
                loaded = t != nullptr;
            });
            return true;
        }
        // Stays -1 if the callback never runs, which tells that case from a load that failed.
        int loadedOnFrame = -1;
        bool loaded = false;
    };
    LoadingApp app;
    // 200 frames leave room for a late arrival, so a wrong frame would show up as a number and not
    // just as a missing picture.
    ASSERT_EQ(run(app, {"--frames", "200"}), 0);
    EXPECT_TRUE(app.loaded);
    // The picture is asked for during launch, before the first frame, so the next frame is number
    // 1.
    EXPECT_EQ(app.loadedOnFrame, 1);
}

TEST_F(HeadlessRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // A plain file where the path needs a folder makes the write fail for any user, which file
    // permissions would not do for root.
    std::ofstream(file("blocker")) << "a file where a folder would have to be";
    PaintApp app;
    EXPECT_NE(run(app, {"--frames", "2", "--screenshot", file("blocker/x.png")}), 0);
    // Unlike a bad script or recording, this comes to light only after the application has run, so
    // it did launch and the failure shows in the exit code.
    EXPECT_EQ(app.launches, 1);
    EXPECT_TRUE(logSays("cannot write the screenshot"));
}

}  // namespace
}  // namespace engine
