// The desktop runner: start-up (resources, writable directory, language, random seed, sound,
// the view factory), the application hooks, and the main loop.
//
// Sections: start-up | the session | script commands | events | the loop | runApplication

#include "engine/platform/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Device.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/SdlAudio.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In a page the loop gives the browser its turn each frame: it resumes on the next animation
// frame, or (with the tab hidden, where those stop) a tenth of a second later, so that the
// hidden and shown events still reach the game.
// The JavaScript below keeps its own layout.
// clang-format off
EM_ASYNC_JS(void, waitForBrowserFrame, (), {
    await new Promise(resolve => {
        if (document.hidden) {
            setTimeout(resolve, 100);
        } else {
            requestAnimationFrame(resolve);
        }
    });
});
// clang-format on
#endif

namespace engine {
namespace {

// A stall (a breakpoint, a dragged window) must not move the game a long way in one frame.
constexpr double kLongestFrame = 0.1;
// Headless frames wait for pictures still decoding on the loader thread, so that a load always
// completes on the frame after it was asked for, however fast or slow the machine is.
constexpr auto kLongestLoadWait = std::chrono::seconds(10);
constexpr const char* kFallbackTitle = "Giant Guard";

// ===== start-up =====

std::string resourceFolder() {
    if (const char* env = std::getenv("GG_RESOURCES"); env && *env) {
        return env;
    }
    std::string dir = "resources";
    if (char* base = SDL_GetBasePath()) {
        dir = (std::filesystem::path(base) / "resources").string();
        SDL_free(base);
    }
    return dir;
}

// False, with one line naming the folder, when there is no resource folder to play from.
bool setUpFiles(const RunOptions& options) {
    const std::string resources = resourceFolder();
    if (!std::filesystem::is_directory(resources)) {
        engine::log(
            "run: the resource folder %s is missing; build the pack or set GG_RESOURCES to "
            "the folder that holds it",
            resources.c_str());
        return false;
    }
    files::setResourceRoot(resources);
    files::setWritableDir(options.dataDir.empty() ? files::defaultWritableDir() : options.dataDir);
    return true;
}

// A hang-up (the terminal closed) ends the game as SIGTERM and SIGINT do, through SDL's quit
// event: the loop finishes its frame and the session closes cleanly.
volatile std::sig_atomic_t hangUp = 0;

void onHangUp(int) {
    hangUp = 1;
}

void catchHangUp() {
#ifndef __EMSCRIPTEN__
    struct sigaction action = {};
    action.sa_handler = onHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
#endif
}

// The pictures for the screen: the half-scale pack when the view shows the design area at
// half size or less (the no-border scale of the window), the full one above.
constexpr const char* kHalfPack = TextureCache::kHalfScalePack;
constexpr float kDesignWidth = 1536, kDesignHeight = 2048;

void choosePicturePack(const RunOptions& options) {
    const float scale =
        std::max(options.windowWidth / kDesignWidth, options.windowHeight / kDesignHeight);
    const bool half = options.pack == "half" || (options.pack == "auto" && scale <= 0.5f);
    const bool present = std::filesystem::is_directory(files::resourcePath(kHalfPack));
    if (half && !present) {
        engine::log("run: no half-scale pictures in %s; the full-size ones are used",
                    files::resourceRoot().c_str());
    }
    TextureCache::getInstance().setPicturePack(half && present ? kHalfPack : "", 2.0f);
    TextureCache::getInstance().setLowerPack(present ? kHalfPack : "", 2.0f);
    engine::log("run: %s pictures (view scale %.2f, --pack %s)",
                half && present ? "half-scale" : "full-size", scale, options.pack.c_str());
}

uint64_t chooseSeed(const RunOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    return static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// What the Director holds as its view; the runner owns the surface behind it.
struct ViewInfo {
    std::string title;
    Size frame;
};

class DisplayView final : public View {
public:
    explicit DisplayView(std::shared_ptr<ViewInfo> info) : info_(std::move(info)) {}
    Size getFrameSize() const override { return info_->frame; }
    std::string getTitle() const override { return info_->title; }

private:
    std::shared_ptr<ViewInfo> info_;
};

// ===== the session: one run of the application =====

class Session {
public:
    Session(Application& app, const RunOptions& options, const InputSourceFactory& autoplay)
        : app_(app), options_(options), autoplayFactory_(autoplay) {}

    int run(std::optional<InputScript> script);

private:
    bool launch();
    std::unique_ptr<View> makeView(const std::string& title);
    void updateFrameSize();

    void applyScript(double now);
    void apply(const ScriptCommand& command);
    void pollEvents();
    void handleWindowEvent(const SDL_Event& event);

    void enterBackground();
    void enterForeground();
    bool drawFrame(float dt);
    void waitForLoads();
    bool writeScreenshot(const std::string& path);
    bool isDone() const;
    bool startRecording();
    void stopRecording();
    // Headless runs, and recorded ones so that their replay is the same run, step a fixed dt.
    bool fixedStep() const { return options_.headless || recorder_.isOpen(); }

    Application& app_;
    const RunOptions& options_;
    const InputSourceFactory& autoplayFactory_;
    std::unique_ptr<InputSource> autoplay_;
    InputRecorder recorder_;
    SurfaceAttributes attributes_;
    std::unique_ptr<Display> display_;
    std::shared_ptr<ViewInfo> viewInfo_ = std::make_shared<ViewInfo>();
    InputRouter input_;
    std::optional<InputScriptPlayer> script_;
    std::vector<std::string> pendingShots_;
    bool background_ = false;
    bool quit_ = false;
    int failures_ = 0;
    long iterations_ = 0;
    double time_ = 0;
};

std::unique_ptr<View> Session::makeView(const std::string& title) {
    display_.reset();  // a second view replaces the first
    display_ =
        options_.headless
            ? Display::openHeadless(options_.windowWidth, options_.windowHeight)
            : Display::openWindow(title, options_.windowWidth, options_.windowHeight, attributes_);
    if (!display_) {
        return nullptr;
    }
    viewInfo_->title = title;
    viewInfo_->frame = display_->getFrameSize();
    const Vec2 scale = display_->getPixelScale();
    input_.setPixelScale(scale.x, scale.y);
    return std::make_unique<DisplayView>(viewInfo_);
}

void Session::updateFrameSize() {
    if (!display_) {
        return;
    }
    viewInfo_->frame = display_->getFrameSize();
    const Vec2 scale = display_->getPixelScale();
    input_.setPixelScale(scale.x, scale.y);
    Director::getInstance().setFrameSize(viewInfo_->frame);
}

bool Session::launch() {
    Director& director = Director::getInstance();
    director.setViewFactory([this](const std::string& title) { return makeView(title); });
    attributes_ = app_.surfaceAttributes();
    if (!app_.applicationDidFinishLaunching()) {
        engine::log("run: the application did not finish launching");
        return false;
    }
    if (!display_) {
        // No view asked for (or one left from an earlier run in this process): open one.
        director.createView(director.hasView() ? director.getView()->getTitle() : kFallbackTitle);
    }
    if (!display_) {
        engine::log("run: there is no surface to draw on");
        return false;
    }
    updateFrameSize();
    return true;
}

// What the texts first name: --controls, or for a window the mouse and keys unless the
// machine has a touch screen (headless input comes from scripts of fingers). The first event of
// the other kind switches.
void chooseControls(const RunOptions& options) {
    bool touch = options.controls == "touch";
    if (options.controls == "auto") {
        touch = options.headless || SDL_GetNumTouchDevices() > 0;
    }
    device::setControls(touch ? device::Controls::Touch : device::Controls::MouseAndKeys);
}

// ===== script commands =====

void Session::applyScript(double now) {
    if (!script_) {
        return;
    }
    for (const ScriptCommand& command : script_->takeDue(now)) {
        apply(command);
    }
}

void Session::apply(const ScriptCommand& command) {
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    Touch touch;
    touch.id = command.finger;
    touch.location = command.position;
    switch (command.kind) {
        case ScriptCommand::Kind::Tap:
            events.dispatchTouches(TouchPhase::Began, {touch});
            events.dispatchTouches(TouchPhase::Ended, {touch});
            break;
        case ScriptCommand::Kind::Down:
            events.dispatchTouches(TouchPhase::Began, {touch});
            break;
        case ScriptCommand::Kind::Move:
            events.dispatchTouches(TouchPhase::Moved, {touch});
            break;
        case ScriptCommand::Kind::Up:
            events.dispatchTouches(TouchPhase::Ended, {touch});
            break;
        case ScriptCommand::Kind::Cancel:
            events.dispatchTouches(TouchPhase::Cancelled, {touch});
            break;
        case ScriptCommand::Kind::Back:
            events.dispatchKey(KeyCode::Back, true);
            events.dispatchKey(KeyCode::Back, false);
            break;
        case ScriptCommand::Kind::Background:
            enterBackground();
            break;
        case ScriptCommand::Kind::Foreground:
            enterForeground();
            break;
        case ScriptCommand::Kind::Screenshot:
            pendingShots_.push_back(command.file);  // after this frame is drawn
            break;
    }
}

// ===== events =====

void Session::enterBackground() {
    if (!background_) {
        background_ = true;
        recorder_.background();
        app_.applicationDidEnterBackground();
    }
}

void Session::enterForeground() {
    if (background_) {
        background_ = false;
        recorder_.foreground();
        app_.applicationWillEnterForeground();
    }
}

void Session::handleWindowEvent(const SDL_Event& event) {
    if (!display_ || event.window.windowID != display_->getWindowId()) {
        return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
    }
}

void Session::pollEvents() {
    if (hangUp) {
        engine::log("run: hang-up signal; ending the game");
        hangUp = 0;
        quit_ = true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                enterBackground();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                enterForeground();
                break;
            case SDL_WINDOWEVENT:
                input_.handleEvent(event);  // a lost focus lets go of held touches
                handleWindowEvent(event);
                break;
            default:
                if (!options_.headless) {
                    input_.handleEvent(event);  // headless input comes from the script only
                }
                break;
        }
    }
}

// ===== the loop =====

bool Session::drawFrame(float dt) {
    Director& director = Director::getInstance();
    if (!director.isAnimating()) {
        return false;
    }
    if (options_.headless) {
        waitForLoads();
    }
    director.mainLoop(dt);
    display_->getGraphics().renderFrame();
    return true;
}

void Session::waitForLoads() {
    const auto giveUp = std::chrono::steady_clock::now() + kLongestLoadWait;
    TextureCache& cache = TextureCache::getInstance();
    while (cache.getPendingCount() > 0) {
        cache.uploadArrived();  // each picture goes to the renderer while the others decode
        if (std::chrono::steady_clock::now() > giveUp) {
            engine::log("run: pictures still loading after %lld s; going on without them",
                        static_cast<long long>(kLongestLoadWait.count()));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    cache.uploadArrived();
}

bool Session::writeScreenshot(const std::string& path) {
    if (!display_ || !display_->getGraphics().writePng(path)) {
        engine::log("run: cannot write the screenshot %s", path.c_str());
        ++failures_;
        return false;
    }
    engine::log("run: screenshot %s", path.c_str());
    return true;
}

bool Session::isDone() const {
    if (quit_ || Director::getInstance().isEnding()) {
        return true;
    }
    if (options_.frames) {
        return iterations_ >= *options_.frames;  // with a script too: --frames is the run's length
    }
    if (options_.headless) {
        return script_ ? script_->isFinished(time_) : iterations_ >= 1;
    }
    return false;
}

bool Session::startRecording() {
    if (options_.record.empty()) {
        return true;
    }
    if (!recorder_.open(options_.record)) {
        return false;
    }
    Director::getInstance().getEventDispatcher().setObservers(
        [this](TouchPhase phase, const std::vector<Touch>& touches) {
            recorder_.touches(phase, touches);
        },
        [this](KeyCode key, bool pressed) { recorder_.key(key, pressed); });
    return true;
}

void Session::stopRecording() {
    if (recorder_.isOpen()) {
        recorder_.setTime(time_);
        Director::getInstance().getEventDispatcher().setObservers({}, {});
        recorder_.close();
    }
}

int Session::run(std::optional<InputScript> script) {
    if (script) {
        script_.emplace(std::move(*script));
    }
    if (!startRecording()) {
        return 1;
    }
    if (!launch()) {
        stopRecording();
        return 1;
    }
    Director& director = Director::getInstance();
    if (!options_.stats) {
        director.setDisplayStats(false);
    }
    if (options_.autoplay && autoplayFactory_) {
        autoplay_ = autoplayFactory_();
    }
    using Clock = std::chrono::steady_clock;
    auto previous = Clock::now();
    bool wasAnimating = director.isAnimating();
    while (true) {
        const auto frameStart = Clock::now();
        const double interval = std::max(director.getAnimationInterval(), 1e-4);
        recorder_.setTime(time_);
        pollEvents();
        if (quit_) {
            break;
        }
        double dt = interval;
        if (!fixedStep()) {
            dt = std::chrono::duration<double>(frameStart - previous).count();
            // Coming back from the background is not one long frame.
            dt = wasAnimating ? std::min(dt, kLongestFrame) : interval;
        }
        previous = frameStart;
        wasAnimating = director.isAnimating();

        applyScript(time_);
        if (autoplay_ && director.isAnimating()) {
            autoplay_->step(time_);
        }
        drawFrame(static_cast<float>(dt));
        for (const std::string& shot : pendingShots_) {
            writeScreenshot(shot);
        }
        pendingShots_.clear();
        ++iterations_;
        if (isDone()) {
            break;
        }
        time_ += dt;

        if (!options_.headless) {
#ifdef __EMSCRIPTEN__
            waitForBrowserFrame();
            continue;
#endif
            if (!director.isAnimating()) {
                SDL_WaitEventTimeout(nullptr,
                                     100);  // in the background: idle until something happens
            } else {
                const auto next = frameStart + std::chrono::duration<double>(interval);
                std::this_thread::sleep_until(next);
            }
        }
    }
    autoplay_.reset();
    stopRecording();
    engine::log("run: ended after %ld frames, %.2f s", iterations_, time_);
    if (!options_.screenshot.empty()) {
        writeScreenshot(options_.screenshot);
    }
    return failures_ == 0 ? 0 : 1;
}

}  // namespace

// ===== runApplication =====

int runApplication(Application& app, const RunOptions& options,
                   const InputSourceFactory& autoplay) {
    std::optional<InputScript> script;
    if (!options.script.empty()) {
        std::string error;
        script = loadInputScript(options.script, error);
        if (!script) {
            engine::log("run: bad script %s", error.c_str());
            return 1;
        }
    }

    if (!setUpFiles(options)) {
        return 1;
    }
    choosePicturePack(options);
    if (!options.lang.empty()) {
        device::setLanguage(options.lang);
    }
    const uint64_t seed = chooseSeed(options);
    services::random().seed(seed);
    engine::log("run: resources %s, data %s, language %s, seed %llu", files::resourceRoot().c_str(),
                files::writableDir().c_str(), device::language().c_str(),
                static_cast<unsigned long long>(seed));

    if (options.headless) {
        // Nothing on screen and nothing out of the speakers; the code paths stay the real ones.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
#ifdef __EMSCRIPTEN__
    // Only the frame loop hands the page back to the browser; SDL itself never waits in it.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
    // The mouse is finger 0 and fingers are fingers: no made-up events either way.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log("run: cannot start SDL video: %s", SDL_GetError());
        return 1;
    }
    catchHangUp();
    // Game controllers in a window (headless input comes from the script only). Pads present at
    // start arrive as connections like the ones plugged in later; without them the game plays on.
    const bool pads = !options.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!options.headless && !pads) {
        engine::log("run: no game controllers: %s", SDL_GetError());
    }

    chooseControls(options);
    int code = 1;
    {
        SdlAudio audio;
        services::setAudio(&audio);
        {
            Session session(app, options, autoplay);
            code = session.run(std::move(script));
            // Everything that draws goes before the renderer does.
            Director::getInstance().reset();
            Director::getInstance().setViewFactory(nullptr);
            SpriteFrameCache::getInstance().removeAll();
            TextureCache::getInstance().removeAll();
        }
        services::setAudio(nullptr);
    }
    if (pads) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    engine::flushRepeatedLines();
    return code;
}

}  // namespace engine
