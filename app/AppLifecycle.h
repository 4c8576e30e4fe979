#pragma once
// The application object: the surface, the frame loop and the one scene, and what happens when
// the system sends the game to the background and brings it back.

#include "engine/core/Application.h"

class AppLifecycle : public engine::Application {
public:
    engine::SurfaceAttributes surfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
