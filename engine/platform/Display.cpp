/*
 * Ties an SDL window to the Graphics that draws on it, or holds a Graphics alone for headless
 * runs. Opening a window goes in a fixed order: surface attributes, window, renderer, each needing
 * the one before. A failed step returns nullptr with no window left open. A null window marks a
 * headless display, and the id and scale queries branch on it.
 */
#include "engine/platform/Display.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/gfx/Graphics.h"

namespace engine {
namespace {

// SDL applies these attributes when it creates an OpenGL window, so this must run before
// SDL_CreateWindow.
void requestSurface(const SurfaceAttributes& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

}  // namespace

Display::Display(SDL_Window* window, std::unique_ptr<Graphics> graphics, std::string title)
    : window_(window), graphics_(std::move(graphics)), title_(std::move(title)) {}

Display::~Display() {
    graphics_.reset();  // the renderer goes before its window
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

std::unique_ptr<Display> Display::openWindow(const std::string& title, int width, int height,
                                             const SurfaceAttributes& attributes) {
    requestSurface(attributes);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, flags | SDL_WINDOW_OPENGL);
    if (!window) {
        // No OpenGL here: a plain window still takes the software or another renderer.
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    }
    if (!window) {
        engine::log("window: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    auto graphics = Graphics::createForWindow(window);
    if (!graphics) {
        // No Display owns the window yet, so its destructor cannot clean up.
        SDL_DestroyWindow(window);
        return nullptr;  // Graphics said why
    }
    // The constructor is private, out of reach for std::make_unique.
    return std::unique_ptr<Display>(new Display(window, std::move(graphics), title));
}

std::unique_ptr<Display> Display::openHeadless(int width, int height) {
    auto graphics = Graphics::createHeadless(width, height);
    if (!graphics) {
        return nullptr;
    }
    return std::unique_ptr<Display>(new Display(nullptr, std::move(graphics), "headless"));
}

uint32_t Display::getWindowId() const {
    // SDL gives no window the id 0, so a headless display matches no window event.
    return window_ ? SDL_GetWindowID(window_) : 0;
}

Size Display::getFrameSize() const {
    return graphics_->getOutputSize();
}

Vec2 Display::getPixelScale() const {
    if (!window_) {
        return {1, 1};
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Size pixels = getFrameSize();
    // Guards the divisions below.
    if (w <= 0 || h <= 0) {
        return {1, 1};
    }
    // A 768x1024 window with 1536x2048 drawable pixels gives {2, 2}.
    return {pixels.width / static_cast<float>(w), pixels.height / static_cast<float>(h)};
}

}  // namespace engine
