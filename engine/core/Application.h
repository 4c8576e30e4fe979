#pragma once
// The application object: the platform runner calls these hooks on the main thread.

namespace engine {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24;
    int stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    // Before the surface exists.
    virtual SurfaceAttributes surfaceAttributes() { return {}; }
    // Once, when the surface is ready; answer false to stop.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
