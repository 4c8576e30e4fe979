#pragma once
// The surface the game draws on: a desktop window with its renderer, or an off-screen surface
// for headless runs. Owned by the runner; the Director sees it through a View.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

class Graphics;

class Display {
public:
    // A resizable window of `width` x `height` pixels with the surface attributes asked for;
    // nullptr (and a log line) when there is no display or no renderer.
    static std::unique_ptr<Display> openWindow(const std::string& title, int width, int height,
                                               const SurfaceAttributes& attributes);
    // An off-screen surface; needs no display.
    static std::unique_ptr<Display> openHeadless(int width, int height);

    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Graphics& getGraphics() const { return *graphics_; }
    const std::string& getTitle() const { return title_; }
    bool isHeadless() const { return window_ == nullptr; }
    uint32_t getWindowId() const;
    // Drawable pixels.
    Size getFrameSize() const;
    // Drawable pixels per window coordinate (above 1 on high-density screens).
    Vec2 getPixelScale() const;

private:
    Display(SDL_Window* window, std::unique_ptr<Graphics> graphics, std::string title);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Graphics> graphics_;
    std::string title_;
};

}  // namespace engine
