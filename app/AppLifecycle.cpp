#include "app/AppLifecycle.h"

#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "progress/Storage.h"
#include "services/PlatformServices.h"

using namespace engine;

namespace {
constexpr float kWidestView = 3.0f / 4.0f;
}

SurfaceAttributes AppLifecycle::surfaceAttributes() {
    SurfaceAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool AppLifecycle::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    if (!director.hasView()) {
        director.createView("My Game");
    }
    director.setDisplayStats(true);
    director.setAnimationInterval(1.0 / 60);
    director.setContentScaleFactor(1.0f);
    director.setDesignResolution({1536, 2048});
    // A portrait game in any window: at most 3:4 wide, the rest of a wider window is the
    // scene's surround. The screens are laid out once, so a resized window shows them in the
    // shape they were laid out for, whole, as large as the window allows.
    director.setLargestViewAspect(kWidestView);
    director.runWithScene(Game::createScene(session));
    director.keepViewAspect();
    return true;
}

void AppLifecycle::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
    Storage::getInstance().addSessionTime(session.sessionTime);
    PlatformServices& platform = PlatformServices::getInstance();
    platform.flurryLogEventWithParameters("GamesInSession", {{"Games", session.games}});
    platform.gaSendEvent("Game", "SessionParameters", "Games", session.games);
    services::audio().pauseAll();
}

void AppLifecycle::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
    session.sessionTime = 0;
    session.games = 0;
    services::audio().resumeAll();
}
