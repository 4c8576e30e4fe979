#pragma once
// The application object: the surface, the frame loop and the one scene, and what happens when
// the system sends the game to the background and brings it back.

#include "engine/core/Application.h"
#include "game/Game.h"

class AppLifecycle : public engine::Application {
public:
    // The session the game counts into: reported and restarted by the lifecycle.
    SessionCounters& getSession() { return session; }
    engine::SurfaceAttributes surfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    SessionCounters session;
};
