// The SDL renderer back-end.
//
// Sections: device textures | creation | a frame | submitting batches | pixels and captures |
//           statistics overlay

#include "engine/platform/gfx/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/gfx/Backend.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/platform/gfx/SoftwareDraw.h"
#include "engine/platform/gfx/SoftwareTriangles.h"
#include "engine/render/Texture.h"

namespace engine {

// ===== device textures =====

namespace gfx {
// An SDL texture that knows whether its renderer still exists: the renderer frees its
// textures when it is destroyed, so a texture that outlives it must not free itself again.
struct DeviceTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<SDL_Renderer*> renderer;
    int width = 0;
    int height = 0;
    ~DeviceTexture() {
        if (texture && !renderer.expired()) {
            SDL_DestroyTexture(texture);
        }
    }
};
}  // namespace gfx

namespace {

static_assert(sizeof(DrawContext::Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawContext::Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawContext::Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawContext::Vertex, u) == offsetof(SDL_Vertex, tex_coord));

Graphics* currentGraphics = nullptr;
// WebGL gives every new texture zero bytes (transparent black); desktop GL leaves them undefined.
#ifdef __EMSCRIPTEN__
constexpr bool kGpuTexturesStartTransparent = true;
#else
constexpr bool kGpuTexturesStartTransparent = false;
#endif
// The headless surface's layout, which the software renderer's textures share.
constexpr Uint32 kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;
uint64_t nextRendererId = 1;

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// RGBA bytes into the software renderer's ARGB8888 words: red and blue change places. SDL's
// general converter takes several times as long, and every picture of the pack passes here on
// the main thread while the game starts.
void toSoftwareLayout(int w, int h, const uint8_t* rgba, int pitch, uint8_t* out, int outPitch) {
    static_assert(kSoftwareFormat == SDL_PIXELFORMAT_ARGB8888);
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, kSoftwareFormat, out,
                          outPitch);
        return;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = rgba + static_cast<size_t>(y) * pitch;
        uint8_t* to = out + static_cast<size_t>(y) * outPitch;
        for (int x = 0; x < w; ++x) {
            uint32_t p;  // A B G R from the top byte down, as RGBA bytes read little-endian
            std::memcpy(&p, from + x * 4, 4);
            const uint32_t argb = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            std::memcpy(to + x * 4, &argb, 4);
        }
    }
}

// Renderer-alive tokens, one per Graphics, kept beside it (the header stays SDL-free of them).
std::shared_ptr<SDL_Renderer*>& aliveToken(uint64_t id) {
    static std::vector<std::pair<uint64_t, std::shared_ptr<SDL_Renderer*>>> tokens;
    for (auto& [key, token] : tokens) {
        if (key == id) {
            return token;
        }
    }
    tokens.emplace_back(id, nullptr);
    return tokens.back().second;
}

// Indices of `quads` quads: (0 1 2) (2 3 0) for each group of four vertices.
const std::vector<int>& quadIndices(int quads) {
    static std::vector<int> indices;
    const size_t needed = static_cast<size_t>(quads) * 6;
    if (indices.size() < needed) {
        size_t have = indices.size() / 6;
        indices.reserve(std::max(needed, indices.size() * 2));
        for (; have < static_cast<size_t>(quads); ++have) {
            const int v = static_cast<int>(have * 4);
            indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
        }
    }
    return indices;
}

}  // namespace

// ===== creation =====

std::unique_ptr<Graphics> Graphics::createHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Headless graphics: size %dx%d is not usable", width, height);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("Headless graphics: no %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("Headless graphics: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Graphics>(new Graphics(nullptr, renderer, surface));
}

namespace {

// The GL driver behind an OpenGL renderer, as it names itself ("llvmpipe (LLVM 15.0.6, 256
// bits)", "Mesa Intel(R) UHD Graphics 620"); empty for other renderers.
std::string glDriverName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

bool isSoftwareGlDriver(const std::string& driverName) {
    static constexpr const char* kRasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer",
                                                   "SWR", "lavapipe"};
    return std::any_of(std::begin(kRasterisers), std::end(kRasterisers),
                       [&](const char* r) { return driverName.find(r) != std::string::npos; });
}

std::unique_ptr<Graphics> Graphics::createForWindow(SDL_Window* window) {
    if (!window) {
        log("Window graphics: no window");
        return nullptr;
    }
    // The software renderer draws into the window's own pixels, not into a GL texture that is
    // copied to the screen again (on a machine without a GPU, by a GL driver on the CPU).
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && SDL_strcasecmp(asked, "software") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log("Window graphics: no accelerated renderer (%s); drawing in software", SDL_GetError());
    } else if (const std::string driver = glDriverName(renderer);
               isSoftwareGlDriver(driver) && !asked) {
        // A GL driver that rasterises on the CPU spends several cores' worth of threads on
        // what SDL's own software renderer draws on one, the same picture (the one headless
        // runs draw). Asking for a driver by SDL_RENDER_DRIVER keeps it.
        log("Window graphics: the GL driver draws on the CPU (%s); drawing in software",
            driver.c_str());
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("Window graphics: no renderer at all: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Graphics>(new Graphics(window, renderer, nullptr));
}

Graphics* Graphics::current() {
    return currentGraphics;
}

Graphics::Graphics(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    : window_(window), renderer_(renderer), surface_(surface), id_(nextRendererId++) {
    aliveToken(id_) = std::make_shared<SDL_Renderer*>(renderer);
    SDL_RendererInfo info;
    const bool haveInfo = SDL_GetRendererInfo(renderer, &info) == 0;
    software_ = surface != nullptr || (haveInfo && (info.flags & SDL_RENDERER_SOFTWARE));
    // Pictures larger than this renderer's largest texture are refused when decoded.
    gfx::setLargestPicture(haveInfo ? info.max_texture_width : 0,
                           haveInfo ? info.max_texture_height : 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    fpsWindowStart_ = std::chrono::steady_clock::now();
    currentGraphics = this;
    gfx::installBackend();  // whatever draws also decodes its pictures and fonts
}

Graphics::~Graphics() {
    if (currentGraphics == this) {
        currentGraphics = nullptr;
    }
    overlayFont_.reset();
    dropScaledCopies(true);
    aliveToken(id_).reset();  // textures made here no longer free themselves
    SDL_DestroyRenderer(renderer_);
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

Size Graphics::getOutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// ===== a frame =====

Affine Graphics::designToPixels() const {
    const Director& director = Director::getInstance();
    const Size out = getOutputSize();
    Size frame = director.getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) {
        frame = out;
    }
    const float rx = out.width / frame.width, ry = out.height / frame.height;
    const float s = director.getViewScale();
    const float kx = s * rx;
    const float ky = s * ry;
    const Vec2 o = director.getVisibleOrigin();
    const Rect view = director.getViewRect();
    return {kx, 0, 0, -ky, view.getMinX() * rx - o.x * kx, view.getMaxY() * ry + o.y * ky};
}

const DrawContext& Graphics::buildFrame() {
    const Director& director = Director::getInstance();
    frame_.begin(designToPixels(), getOutputSize());
    const Rect view = director.getViewRect();
    const Size frame = director.getFrameSize();
    const bool framed = view.size.width < frame.width || view.size.height < frame.height;
    if (framed) {
        addSurround(frame_);
        frame_.pushClip({director.getVisibleOrigin(), director.getVisibleSize()});
    }
    if (Scene* scene = director.getRunningScene()) {
        frame_.visit(*scene);
    }
    if (framed) {
        frame_.popClip();
    }
    return frame_;
}

// The frame around the view: bands of plain colour, one per pair of neighbouring stops, from
// the frame's bottom edge to its top (the end colours held beyond the first and last stop).
void Graphics::addSurround(DrawContext& context) const {
    const Director& director = Director::getInstance();
    const std::vector<Director::SurroundStop>& stops = director.getSurround();
    if (stops.empty()) {
        return;
    }
    const Size frame = director.getFrameSize();
    const Vec2 low = director.frameToDesign({0, frame.height});
    const Vec2 high = director.frameToDesign({frame.width, 0});
    std::vector<Director::SurroundStop> bands;
    bands.reserve(stops.size() + 2);
    bands.push_back({std::min(low.y, stops.front().y), stops.front().color});
    bands.insert(bands.end(), stops.begin(), stops.end());
    bands.push_back({std::max(high.y, stops.back().y), stops.back().color});
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
        const Director::SurroundStop& a = bands[i];
        const Director::SurroundStop& b = bands[i + 1];
        if (b.y <= a.y) {
            continue;
        }
        const Vec2 corners[4] = {{low.x, a.y}, {high.x, a.y}, {high.x, b.y}, {low.x, b.y}};
        const Color4B colors[4] = {a.color, a.color, b.color, b.color};
        context.addQuad(nullptr, BlendMode::Alpha, corners, uvs, colors);
    }
}

void Graphics::clear() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
}

void Graphics::present() {
    SDL_RenderPresent(renderer_);
}

void Graphics::renderFrame() {
    const auto start = std::chrono::steady_clock::now();
    clear();
    buildFrame();
    const int calls = submit(frame_);
    const int batches = batchesDrawn_;
    hasFrame_ = true;
    fulfilCaptures();  // the picture the game drew, without the statistics
    if (Director::getInstance().isDisplayStats()) {
        drawStatsOverlay();
    }
    present();
    const auto end = std::chrono::steady_clock::now();

    stats_.drawCalls = batches;
    stats_.rendererCalls = calls;
    stats_.quads = frame_.getQuadCount();
    stats_.keptScaledCopies = keptScaledDrawn_;
    stats_.orientedCopies = orientedDrawn_;
    stats_.keptCopyBytes = scaledBytes_;
    stats_.frameMs = std::chrono::duration<double, std::milli>(end - start).count();
    ++fpsFrames_;
    const double window = std::chrono::duration<double>(end - fpsWindowStart_).count();
    if (window >= 0.5) {
        stats_.fps = fpsFrames_ / window;
        fpsFrames_ = 0;
        fpsWindowStart_ = end;
    }
}

// ===== submitting batches =====

bool Graphics::upload(const Texture& texture) {
    return deviceTextureFor(&texture) != nullptr;
}

int Graphics::uploadRows(const Texture& texture, int rows) {
    if (texture.isPage() || texture.getPage()) {
        return upload(texture) ? 0 : -1;  // pages are written picture by picture
    }
    Texture::DeviceSlot& slot = texture.deviceSlot();
    const Image& image = texture.getImage();
    const bool begun =
        slot.texture && slot.rendererId == id_ && slot.revision == texture.getRevision();
    if (begun && slot.rowsWritten >= image.height) {
        return 0;
    }
    if (!begun) {
        if (!texture.hasPixels()) {
            return upload(texture) ? 0 : -1;  // read again from its file: all at once
        }
        if (!prepareDeviceTexture(texture)) {
            return -1;
        }
    }
    const int first = slot.rowsWritten;
    const int count = std::clamp(rows, 1, image.height - first);
    writeRows(slot.texture->texture, image, first, count, software_ ? 1 : 0);
    slot.rowsWritten = first + count;
    if (slot.rowsWritten < image.height) {
        return image.height - slot.rowsWritten;
    }
    finishUpload(texture);
    return 0;
}

// RGBA as it is for GPU renderers; for the software renderer converted straight into its
// surface, with the transparent column beside the rows (and the row under the last one).
void Graphics::writeRows(SDL_Texture* sdl, const Image& image, int first, int count, int pad) {
    if (count <= 0) {
        return;
    }
    const uint8_t* from = image.rgba.data() + static_cast<size_t>(first) * image.width * 4;
    if (!software_) {
        const SDL_Rect band{0, first, image.width, count};
        SDL_UpdateTexture(sdl, &band, from, image.width * 4);
        return;
    }
    const bool last = first + count == image.height;
    const SDL_Rect band{0, first, image.width + pad, count + (last ? pad : 0)};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdl, &band, &pixels, &pitch) != 0) {
        log("A texture cannot be written: %s", SDL_GetError());
        return;
    }
    auto* rows = static_cast<uint8_t*>(pixels);
    toSoftwareLayout(image.width, count, from, image.width * 4, rows, pitch);
    if (pad) {
        for (int y = 0; y < count; ++y) {
            std::memset(rows + static_cast<size_t>(y) * pitch + image.width * 4, 0,
                        static_cast<size_t>(pad) * 4);
        }
        for (int y = count; y < band.h; ++y) {
            std::memset(rows + static_cast<size_t>(y) * pitch, 0,
                        static_cast<size_t>(image.width + pad) * 4);
        }
    }
    SDL_UnlockTexture(sdl);
}

// A rectangle of RGBA pixels into the device texture at (x, y), converted to the software
// renderer's layout there.
void Graphics::writeRect(SDL_Texture* sdl, int x, int y, int w, int h, const uint8_t* rgba,
                         int pitch) {
    if (w <= 0 || h <= 0) {
        return;
    }
    const SDL_Rect rect{x, y, w, h};
    if (!software_) {
        SDL_UpdateTexture(sdl, &rect, rgba, pitch);
        return;
    }
    void* pixels = nullptr;
    int targetPitch = 0;
    if (SDL_LockTexture(sdl, &rect, &pixels, &targetPitch) != 0) {
        log("A texture cannot be written: %s", SDL_GetError());
        return;
    }
    toSoftwareLayout(w, h, rgba, pitch, static_cast<uint8_t*>(pixels), targetPitch);
    SDL_UnlockTexture(sdl);
}

// A picture onto its page: the picture itself, then its border if it has one (its edge pixels
// repeated, cut where the page ends), so that filtering at its edge sees what clamping would
// show on a texture of its own.
void Graphics::writeOntoPage(SDL_Texture* sdl, const Texture& page, const Texture& picture) {
    const Image& image = picture.getImage();
    const int x = picture.getPageX();
    const int y = picture.getPageY();
    writeRect(sdl, x, y, image.width, image.height, image.rgba.data(), image.width * 4);
    const PageBorder b = picture.getPageBorder();
    const int pageW = page.getPixelsWide();
    const int pageH = page.getPixelsHigh();
    std::vector<uint8_t> strip;
    const auto border = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, pageW);
        y1 = std::min(y1, pageH);
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        const int w = x1 - x0;
        strip.resize(static_cast<size_t>(w) * (y1 - y0) * 4);
        for (int row = y0; row < y1; ++row) {
            const int sy = std::clamp(row - y, 0, image.height - 1);
            uint8_t* out = &strip[static_cast<size_t>(row - y0) * w * 4];
            for (int col = x0; col < x1; ++col) {
                const int sx = std::clamp(col - x, 0, image.width - 1);
                std::memcpy(out + static_cast<size_t>(col - x0) * 4, image.pixel(sx, sy), 4);
            }
        }
        writeRect(sdl, x0, y0, w, y1 - y0, strip.data(), w * 4);
    };
    const int right = x + image.width;
    const int bottom = y + image.height;
    border(x - b.left, y - b.top, right + b.right, y);               // above, corners included
    border(x - b.left, bottom, right + b.right, bottom + b.bottom);  // below
    border(x - b.left, y, x, bottom);                                // left
    border(right, y, right + b.right, bottom);                       // right
}

// The rows of a page that quads drawn from it reach down to: its pictures' rows, unless the
// page itself (or a part of it below its pictures) is drawn, which the shorter copy would not
// hold. Only looked at while the copy is shorter than the page.
int Graphics::pageRowsReached(const Texture& page, const DrawContext::Vertex* quads,
                              int quadCount) const {
    const Texture::DeviceSlot& slot = page.deviceSlot();
    if (!software_ || !slot.texture || slot.rendererId != id_ ||
        slot.texture->height >= page.getPixelsHigh()) {
        return 0;
    }
    float lowest = 0;
    for (int i = 0; i < quadCount * 4; ++i) {
        lowest = std::max(lowest, quads[i].v);
    }
    // A hundredth of a row for the rounding of coordinates worked out in floats.
    const double rows = std::ceil(static_cast<double>(lowest) * page.getPixelsHigh() - 0.01);
    return static_cast<int>(std::clamp(rows, 0.0, static_cast<double>(page.getPixelsHigh())));
}

int Graphics::pageRowsOnDevice(const Texture& page, int rowsReached) const {
    const int side = page.getPixelsHigh();
    if (!software_) {
        return side;
    }
    return std::min(side, std::max({page.getPageRowsUsed(), rowsReached, 1}));
}

// The page's device texture with `rows` rows (and the software renderer's transparent column
// and row beside them), transparent but for the rows of `from`, an earlier shorter copy on this
// renderer, which are carried over; nullptr (and a log line) when it cannot be made.
std::shared_ptr<gfx::DeviceTexture> Graphics::makePageTexture(const Texture& page, int rows,
                                                              const gfx::DeviceTexture* from) {
    const int pad = software_ ? 1 : 0;
    const int w = page.getPixelsWide() + pad;
    const int h = rows + pad;
    const Uint32 format = software_ ? kSoftwareFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* sdl =
        SDL_CreateTexture(renderer_, format,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdl) {
        log("Texture \"%s\" (%dx%d) cannot be made: %s", page.getKey().c_str(), w, h,
            SDL_GetError());
        return nullptr;
    }
    // Transparent to begin with (zero bytes in either layout): the software renderer's
    // surface at once, a GPU texture a band of rows at a time. A page's WebGL makes every
    // texture transparent itself (writing the 64 MB of a full-size page held its frame for
    // some 20 ms).
    void* pixels = nullptr;
    int pitch = 0;
    if (software_ && SDL_LockTexture(sdl, nullptr, &pixels, &pitch) == 0) {
        auto* to = static_cast<uint8_t*>(pixels);
        int kept = 0;
        void* old = nullptr;
        int oldPitch = 0;
        // Only the pictures' rows: the old copy's transparent row under them is cleared below.
        if (from && SDL_LockTexture(from->texture, nullptr, &old, &oldPitch) == 0) {
            kept = std::min(from->height, rows);
            const size_t rowBytes =
                std::min(static_cast<size_t>(pitch), static_cast<size_t>(oldPitch));
            for (int y = 0; y < kept; ++y) {
                std::memcpy(to + static_cast<size_t>(y) * pitch,
                            static_cast<const uint8_t*>(old) + static_cast<size_t>(y) * oldPitch,
                            rowBytes);
            }
            SDL_UnlockTexture(from->texture);
        }
        std::memset(to + static_cast<size_t>(kept) * pitch, 0,
                    static_cast<size_t>(pitch) * (h - kept));
        SDL_UnlockTexture(sdl);
    } else if (!kGpuTexturesStartTransparent) {
        constexpr int kBand = 64;
        const std::vector<uint8_t> clear(static_cast<size_t>(w) * kBand * 4, 0);
        for (int row = 0; row < h; row += kBand) {
            writeRect(sdl, 0, row, w, std::min(kBand, h - row), clear.data(), w * 4);
        }
    }
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
    auto device = std::make_shared<gfx::DeviceTexture>();
    device->texture = sdl;
    device->renderer = aliveToken(id_);
    device->width = page.getPixelsWide();
    device->height = rows;
    return device;
}

// A shared page on this renderer: one device texture, cleared once; each picture is written
// into its place the first time the page is used after it was placed. A renderer made later
// gets a copy of its own with every picture written again, each decoded once more from its file
// where its pixels were let go. The software renderer's copy (in memory, like the rest of the
// game) is first only as tall as the rows the page's pictures use (their rooms are kept before
// the first is written, so that is all of a batch's), and is made taller, its rows copied over,
// when a picture is placed further down;
// texture coordinates stay those of the whole page (see widenForSoftwareSampling).
void* Graphics::pageDeviceTexture(const Texture& page, int rowsReached) {
    Texture::DeviceSlot& slot = page.deviceSlot();
    const bool here = slot.rendererId == id_;
    const int rows = pageRowsOnDevice(page, rowsReached);
    if (slot.texture && here && slot.revision == page.getRevision() &&
        slot.texture->height >= rows) {
        return slot.texture->texture;
    }
    if (!slot.texture && here && slot.revision == page.getRevision()) {
        return nullptr;  // failed on this renderer already
    }
    if (!slot.texture || !here || slot.texture->height < rows) {
        // Growing, it takes at least a quarter of the page more at a time: pictures placed one
        // by one after a batch do not have it made again and again (each time with both copies
        // alive); a batch that needs more takes only what it needs.
        const bool growing = slot.texture && here;
        const int grown =
            growing ? std::max(rows, std::min(page.getPixelsHigh(),
                                              slot.texture->height + page.getPixelsHigh() / 4))
                    : rows;
        auto device = makePageTexture(page, grown, growing ? slot.texture.get() : nullptr);
        if (!device) {
            slot.texture.reset();
            slot.rendererId = id_;
            slot.revision = page.getRevision();
            slot.picturesWritten = 0;
            return nullptr;
        }
        if (!here || !slot.texture) {
            slot.picturesWritten = 0;
        }
        slot.texture = std::move(device);
        slot.rendererId = id_;
        slot.revision = page.getRevision();
    }
    const size_t count = page.getPagePictureCount();
    for (size_t i = slot.picturesWritten; i < count; ++i) {
        const Ptr<Texture> picture = page.getPagePicture(i);
        if (!picture) {
            continue;  // gone, or drawn on its own now
        }
        if (!picture->hasPixels() && !picture->restorePixels()) {
            log("Texture \"%s\" has no pixels left to write onto %s", picture->getKey().c_str(),
                page.getKey().c_str());
            continue;
        }
        writeOntoPage(slot.texture->texture, page, *picture);
        if (!isHeadless() || picture->canRestorePixels()) {
            picture->releasePixels();
        }
    }
    slot.picturesWritten = count;
    slot.revision = page.getRevision();
    return slot.texture->texture;
}

void* Graphics::deviceTextureFor(const Texture* texture) {
    if (texture->isPage()) {
        return pageDeviceTexture(*texture, 0);
    }
    if (const Texture* page = texture->getPage()) {
        return pageDeviceTexture(*page, 0);
    }
    Texture::DeviceSlot& slot = texture->deviceSlot();
    if (slot.texture && slot.rendererId == id_ && slot.revision == texture->getRevision()) {
        if (slot.rowsWritten < slot.texture->height) {
            uploadRows(*texture, slot.texture->height);  // half uploaded: the rest first
        }
        return slot.texture->texture;
    }
    if (slot.texture && slot.rendererId == id_ && !texture->hasPixels()) {
        // Uploaded here and let go since: only the sampling can have changed.
        SDL_SetTextureScaleMode(slot.texture->texture, texture->isAntiAliased()
                                                           ? SDL_ScaleModeLinear
                                                           : SDL_ScaleModeNearest);
        slot.revision = texture->getRevision();
        return slot.texture->texture;
    }
    const Image& image = texture->getImage();
    const bool failedHere =
        !slot.texture && slot.rendererId == id_ && slot.revision == texture->getRevision();
    if (!image.empty() && !texture->hasPixels() && !failedHere) {
        texture->restorePixels();  // a picture from a file: read it again for this renderer
    }
    if (image.empty() || !texture->hasPixels()) {
        if (slot.rendererId != id_ || slot.revision != texture->getRevision()) {
            log("Texture \"%s\" has no pixels left to upload to this renderer",
                texture->getKey().c_str());
            slot.texture.reset();
            slot.rendererId = id_;
            slot.revision = texture->getRevision();
        }
        return nullptr;
    }
    if (!prepareDeviceTexture(*texture)) {
        return nullptr;
    }
    writeRows(slot.texture->texture, image, 0, image.height, software_ ? 1 : 0);
    slot.rowsWritten = image.height;
    finishUpload(*texture);
    return slot.texture->texture;
}

bool Graphics::prepareDeviceTexture(const Texture& texture) {
    Texture::DeviceSlot& slot = texture.deviceSlot();
    const Image& image = texture.getImage();
    // Same renderer and size: new pixels go into the texture we have (labels changing text).
    const bool reuse = slot.texture && slot.rendererId == id_ &&
                       slot.texture->width == image.width && slot.texture->height == image.height;
    if (!reuse) {
        // The software renderer blends by blitting, fastest between surfaces of the target's
        // own layout: its textures take that layout, converted once as they are written. They
        // have a transparent column and row more (see widenForSoftwareSampling).
        const int pad = software_ ? 1 : 0;
        const Uint32 format =
            software_ ? kSoftwareFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* sdl = SDL_CreateTexture(
            renderer_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
            image.width + pad, image.height + pad);
        if (!sdl) {
            if (slot.rendererId != id_ || slot.revision != texture.getRevision()) {
                log("Texture \"%s\" (%dx%d) cannot be uploaded: %s", texture.getKey().c_str(),
                    image.width, image.height, SDL_GetError());
            }
            slot.texture.reset();
            slot.rendererId = id_;
            slot.revision = texture.getRevision();
            return false;
        }
        auto device = std::make_shared<gfx::DeviceTexture>();
        device->texture = sdl;
        device->renderer = aliveToken(id_);
        device->width = image.width;
        device->height = image.height;
        slot.texture = std::move(device);
    }
    slot.rendererId = id_;
    slot.revision = texture.getRevision();
    slot.rowsWritten = 0;
    return true;
}

void Graphics::finishUpload(const Texture& texture) {
    Texture::DeviceSlot& slot = texture.deviceSlot();
    SDL_SetTextureScaleMode(slot.texture->texture,
                            texture.isAntiAliased() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Headless keeps what it could not get back: pixels made in code, which tests read.
    if (!isHeadless() || texture.canRestorePixels()) {
        texture.releasePixels();
    }
}

int Graphics::submit(const DrawContext& context) {
    const DrawContext::Vertices& vertices = context.getVertices();
    const std::vector<DrawContext::Batch>& batches = context.getBatches();
    int largest = 0;
    for (const DrawContext::Batch& b : batches) {
        largest = std::max(largest, b.quadCount);
    }
    quadIndices(largest);  // grown once for the frame
    beginScaledFrame();
    DrawContext::ClipRect clip;  // none
    SDL_RenderSetClipRect(renderer_, nullptr);
    int calls = 0;
    batchesDrawn_ = 0;
    for (const DrawContext::Batch& b : batches) {
        if (!(b.clip == clip)) {
            clip = b.clip;
            if (clip.none()) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
                SDL_RenderSetClipRect(renderer_, &r);
            }
        }
        SDL_Texture* texture = nullptr;
        const DrawContext::Vertex* quads = vertices.data() + b.firstVertex;
        if (b.texture && b.texture->isPage()) {
            texture = static_cast<SDL_Texture*>(
                pageDeviceTexture(*b.texture, pageRowsReached(*b.texture, quads, b.quadCount)));
            if (!texture) {
                continue;
            }
            SDL_SetTextureBlendMode(texture, toSdl(b.blend));
        } else if (b.texture) {
            texture = static_cast<SDL_Texture*>(deviceTextureFor(b.texture));
            if (!texture) {
                continue;
            }
            SDL_SetTextureBlendMode(texture, toSdl(b.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, toSdl(b.blend));
        }
        ++batchesDrawn_;
        if (software_ && !geometryOnly_) {
            calls += submitSoftware(b, texture, quads);
        } else {
            calls += submitGeometry(b.texture, texture, quads, b.quadCount);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return calls;
}

int Graphics::submitGeometry(const Texture* owner, SDL_Texture* texture,
                             const DrawContext::Vertex* quads, int quadCount) {
    if (software_ && texture) {
        quads = splitForSoftware(quads, quadCount, owner, quadCount);
        quads = widenForSoftwareSampling(quads, quadCount, owner, texture);
    }
    if (quadCount == 0) {
        return 0;
    }
    const std::vector<int>& all = quadIndices(quadCount);
    SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(quads),
                       quadCount * 4, all.data(), quadCount * 6);
    return 1;
}

// The software renderer's triangles, filled by our own filler straight into the target where
// it can be reached (see SoftwareTriangles.h); the quads SDL would draw as rectangles, and any
// the filler leaves, go to SDL as ever, in their turn.
int Graphics::submitTriangles(const DrawContext::Batch& b, SDL_Texture* texture,
                              const DrawContext::Vertex* quads, int quadCount) {
    SDL_Surface* onto = texture ? softwareTarget() : nullptr;
    Uint32 format = 0;
    int texW = 0, texH = 0;
    void* texels = nullptr;
    int texelPitch = 0;
    if (!onto || SDL_QueryTexture(texture, &format, nullptr, &texW, &texH) != 0 ||
        format != kSoftwareFormat || SDL_LockTexture(texture, nullptr, &texels, &texelPitch) != 0) {
        return submitGeometry(b.texture, texture, quads, quadCount);
    }
    SDL_UnlockTexture(texture);  // a streaming surface's pixels, read only
    quads = splitForSoftware(quads, quadCount, b.texture, quadCount);
    quads = widenForSoftwareSampling(quads, quadCount, b.texture, texture);
    gfx::TriangleBlend blend = gfx::TriangleBlend::Blend;
    switch (toSdl(b.blend)) {
        case SDL_BLENDMODE_NONE:
            blend = gfx::TriangleBlend::None;
            break;
        case SDL_BLENDMODE_ADD:
            blend = gfx::TriangleBlend::Add;
            break;
        case SDL_BLENDMODE_MOD:
            blend = gfx::TriangleBlend::Mod;
            break;
        default:
            break;
    }
    const gfx::TexelBuffer from{static_cast<const uint32_t*>(texels), texelPitch / 4, texW, texH};
    const gfx::PixelBuffer target{static_cast<uint32_t*>(onto->pixels), onto->pitch / 4, onto->w,
                                  onto->h};
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    gfx::PixelRect clip{0, 0, viewport.w, viewport.h};
    if (!b.clip.none()) {
        clip = {b.clip.x, b.clip.y, b.clip.w, b.clip.h};
    }
    int calls = 0;
    bool queued = true;  // what SDL holds must land before pixels are written here
    for (int q = 0; q < quadCount; ++q) {
        const DrawContext::Vertex* v = quads + q * 4;
        if (!gfx::sdlDrawsAsRectangle(v)) {
            if (queued) {
                SDL_RenderFlush(renderer_);
                queued = false;
            }
            if (gfx::fillQuadTriangles(v, from, blend, target, clip)) {
                continue;
            }
        }
        SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(v), 4,
                           quadIndices(1).data(), 6);
        queued = true;
        ++calls;
    }
    return calls + 1;
}

namespace {

// One quad as SDL's copy call takes it: a whole-texel source rectangle, a destination rectangle
// turned about its centre and maybe mirrored, one colour.
struct Copy {
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    bool mirrored = false;
    bool turned = false;
    // Upright on screen but mirrored or quarter-turned in the texture: drawn from the picture
    // the triangles fill (see SoftwareDraw.h), not turned.
    gfx::Orientation orientation;
};

bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// Whether the quad is a rectangle on screen showing an axis-aligned, whole-texel rectangle of
// the texture in one colour: then the copy call draws it as the triangles would. `texW`, `texH`
// 0: an untextured quad, which must also stand upright.
bool asCopy(const DrawContext::Vertex* v, float texW, float texH, Copy& out) {
    for (int i = 1; i < 4; ++i) {
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) {
            return false;
        }
    }
    // A parallelogram with square corners.
    const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y;
    const float fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;
    if (!near(v[0].x + v[2].x, v[1].x + v[3].x, 0.01f) ||
        !near(v[0].y + v[2].y, v[1].y + v[3].y, 0.01f)) {
        return false;
    }
    const float lengths = (ex * ex + ey * ey) * (fx * fx + fy * fy);
    const float dot = ex * fx + ey * fy;
    if (lengths <= 0 || dot * dot > 1e-6f * lengths) {
        return false;
    }
    if (texW == 0) {
        if (!near(ey, 0, 1e-3f) || !near(fx, 0, 1e-3f)) {
            return false;
        }
        const float x0 = std::min(v[0].x, v[2].x), y0 = std::min(v[0].y, v[2].y);
        out.dst = {x0, y0, std::fabs(ex), std::fabs(fy)};
        return true;
    }
    // The corners holding the texture's top-left, top-right and bottom-left.
    const float u0 = std::min({v[0].u, v[1].u, v[2].u, v[3].u});
    const float u1 = std::max({v[0].u, v[1].u, v[2].u, v[3].u});
    const float w0 = std::min({v[0].v, v[1].v, v[2].v, v[3].v});
    const float w1 = std::max({v[0].v, v[1].v, v[2].v, v[3].v});
    const DrawContext::Vertex *a = nullptr, *b = nullptr, *c = nullptr;
    for (int i = 0; i < 4; ++i) {
        const bool left = v[i].u == u0, right = v[i].u == u1;
        const bool top = v[i].v == w0, bottom = v[i].v == w1;
        if (!(left || right) || !(top || bottom)) {
            return false;
        }
        if (left && top) {
            a = &v[i];
        } else if (right && top) {
            b = &v[i];
        } else if (left && bottom) {
            c = &v[i];
        }
    }
    if (!a || !b || !c || u1 <= u0 || w1 <= w0) {
        return false;
    }
    const float sx = u0 * texW, sy = w0 * texH;
    const float sw = (u1 - u0) * texW, sh = (w1 - w0) * texH;
    if (!near(sx, std::round(sx), 0.01f) || !near(sy, std::round(sy), 0.01f) ||
        !near(sw, std::round(sw), 0.01f) || !near(sh, std::round(sh), 0.01f)) {
        return false;
    }
    out.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
               static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    // The texture's x axis and y axis on screen (pixels are y down).
    const float xx = b->x - a->x, xy = b->y - a->y;
    const float yx = c->x - a->x, yy = c->y - a->y;
    const float width = std::sqrt(xx * xx + xy * xy);
    const float height = std::sqrt(yx * yx + yy * yy);
    out.mirrored = xx * yy - xy * yx < 0;
    // SDL mirrors first (the x axis then points left) and turns clockwise after.
    const double angle = out.mirrored ? std::atan2(-xy, -xx) : std::atan2(xy, xx);
    out.angle = angle * 180.0 / M_PI;
    if (std::fabs(out.angle) < 1e-3) {
        out.angle = 0;
    }
    out.turned = out.angle != 0 || out.mirrored;
    // A picture standing on screen's axes but turned or mirrored in its texture (a sheet's
    // turned frames, flipped sprites) would go through SDL's rotation, whose blending is a level
    // off on opaque pixels: it is drawn from what the triangles fill for it instead.
    const bool onAxes = (near(ex, 0, 1e-3f) || near(ey, 0, 1e-3f));
    if (out.turned && onAxes) {
        out.orientation = gfx::orientationOf(xx, xy, yx, yy);
        out.turned = out.mirrored = false;
        out.angle = 0;
        return true;
    }
    const float cx = (b->x + c->x) * 0.5f, cy = (b->y + c->y) * 0.5f;
    out.dst = {cx - width * 0.5f, cy - height * 0.5f, width, height};
    return true;
}

// What of `at` lies on the target and inside the clip (empty when nothing does).
gfx::PixelRect visiblePart(gfx::PixelRect at, const DrawContext::ClipRect& clip,
                           const SDL_Surface* onto) {
    const int left = std::max({at.x, 0, clip.none() ? 0 : clip.x});
    const int top = std::max({at.y, 0, clip.none() ? 0 : clip.y});
    int right = std::min(at.x + at.w, onto->w);
    int bottom = std::min(at.y + at.h, onto->h);
    if (!clip.none()) {
        right = std::min(right, clip.x + clip.w);
        bottom = std::min(bottom, clip.y + clip.h);
    }
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

// SDL's software renderer fills triangles pixel by pixel with a perspective-correct walk, while
// its copy call blits whole rows (and turns a picture only when asked to): for the sprites of a
// 2D game, one copy per quad costs a quarter of the triangles. Quads the copy call cannot draw
// the same (a colour per corner, a skewed or fractional-texel quad) go as triangles, in runs.
int Graphics::submitSoftware(const DrawContext::Batch& b, SDL_Texture* texture,
                             const DrawContext::Vertex* quads) {
    const float texW = texture ? static_cast<float>(b.texture->getPixelsWide()) : 0;
    const float texH = texture ? static_cast<float>(b.texture->getPixelsHigh()) : 0;
    int calls = 0;
    int runStart = 0;  // first quad of the run of triangles not yet drawn
    Color4B mod{255, 255, 255, 255};
    const auto flushRun = [&](int end) {
        if (end > runStart) {
            if (texture) {
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                mod = {255, 255, 255, 255};
            }
            calls += submitTriangles(b, texture, quads + runStart * 4, end - runStart);
        }
    };
    // The kept copies' key of a quad showing `src`, filling w x h pixels.
    const Texture* owner = !texture               ? nullptr
                           : b.texture->getPage() ? b.texture->getPage()
                                                  : b.texture;
    const auto keyFor = [&](const SDL_Rect& src, int w, int h, int orientation) {
        return ScaledKey{owner, texture, owner->getRevision(), src.x, src.y, src.w, src.h,
                         w,     h,       orientation};
    };
    for (int q = 0; q < b.quadCount; ++q) {
        const DrawContext::Vertex* v = quads + q * 4;
        Copy copy;
        if (!asCopy(v, texW, texH, copy)) {
            continue;  // joins the run of triangles
        }
        if (texture && !copy.orientation.upright()) {
            const gfx::PixelRect at = gfx::filledPixels(v);
            const ScaledKey key = keyFor(copy.src, at.w, at.h, copy.orientation.code());
            const bool blended = b.blend == BlendMode::Alpha || b.blend == BlendMode::Additive;
            SDL_Surface* onto = blended && !gfx::sdlCopiesQuad(v) ? softwareTarget() : nullptr;
            const ScaledCopy* kept =
                onto ? orientedCopyFor(key, texture, b.texture, v, at.x, at.y) : nullptr;
            if (!kept) {
                continue;  // joins the run of triangles
            }
            flushRun(q);
            runStart = q + 1;
            // What is queued lands first; then the kept pixels, inside the batch's clip.
            SDL_RenderFlush(renderer_);
            const gfx::PixelRect part = visiblePart(at, b.clip, onto);
            if (part.w > 0 && part.h > 0 && SDL_LockSurface(onto) == 0) {
                gfx::blendOnto(kept->pixels.data(), at.w, at, part,
                               {v[0].r, v[0].g, v[0].b, v[0].a}, b.blend == BlendMode::Additive,
                               kept->runs, static_cast<uint32_t*>(onto->pixels), onto->pitch / 4);
                SDL_UnlockSurface(onto);
            }
            ++orientedDrawn_;
            ++calls;
            continue;
        }
        flushRun(q);
        runStart = q + 1;
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, v[0].r, v[0].g, v[0].b, v[0].a);
            SDL_RenderFillRectF(renderer_, &copy.dst);
            ++calls;
            continue;
        }
        if (mod.r != v[0].r || mod.g != v[0].g || mod.b != v[0].b) {
            SDL_SetTextureColorMod(texture, v[0].r, v[0].g, v[0].b);
        }
        if (mod.a != v[0].a) {
            SDL_SetTextureAlphaMod(texture, v[0].a);
        }
        mod = {v[0].r, v[0].g, v[0].b, v[0].a};
        const ScaledKey key =
            keyFor(copy.src, static_cast<int>(copy.dst.w), static_cast<int>(copy.dst.h), 0);
        const ScaledCopy* kept = copy.turned ? nullptr : scaledCopyFor(key, texture);
        if (copy.turned) {
            SDL_RenderCopyExF(renderer_, texture, &copy.src, &copy.dst, copy.angle, nullptr,
                              copy.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        } else if (blitsOwnCopies_ && blitCopy(b, texture, copy.src, copy.dst, kept, v[0])) {
            keptScaledDrawn_ += kept && !kept->pixels.empty() ? 1 : 0;
        } else if (kept) {
            // An opaque picture covers what is under it: copied, not blended.
            const bool plain = kept->opaque && v[0].a == 255 && b.blend == BlendMode::Alpha;
            const SDL_BlendMode blend = plain ? SDL_BLENDMODE_NONE : toSdl(b.blend);
            if (kept->texture) {
                SDL_SetTextureColorMod(kept->texture, v[0].r, v[0].g, v[0].b);
                SDL_SetTextureAlphaMod(kept->texture, v[0].a);
                SDL_SetTextureBlendMode(kept->texture, blend);
                SDL_RenderCopyF(renderer_, kept->texture, nullptr, &copy.dst);
                ++keptScaledDrawn_;
            } else {
                SDL_SetTextureBlendMode(texture, blend);
                SDL_RenderCopyF(renderer_, texture, &copy.src, &copy.dst);
                SDL_SetTextureBlendMode(texture, toSdl(b.blend));
            }
        } else {
            SDL_RenderCopyF(renderer_, texture, &copy.src, &copy.dst);
        }
        ++calls;
    }
    flushRun(b.quadCount);
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    return calls;
}

// A copy drawn at its size (a picture of its texture, or the kept pixels of a scaled one) is laid
// onto the target here as SDL's blit would lay it, skipping the runs of clear pixels and copying
// the opaque ones; false: SDL draws it.
bool Graphics::blitCopy(const DrawContext::Batch& b, SDL_Texture* texture, const SDL_Rect& src,
                        const SDL_FRect& dst, const ScaledCopy* kept,
                        const DrawContext::Vertex& colour) {
    if (b.blend != BlendMode::Alpha && b.blend != BlendMode::Additive) {
        return false;
    }
    // Where SDL puts the copy: its rectangle cut to whole pixels.
    const gfx::PixelRect at{static_cast<int>(dst.x), static_cast<int>(dst.y),
                            static_cast<int>(dst.w), static_cast<int>(dst.h)};
    const bool keptPixels = kept && !kept->pixels.empty();
    if (!keptPixels && (at.w != src.w || at.h != src.h)) {
        return false;  // SDL scales it
    }
    SDL_Surface* onto = softwareTarget();
    if (!onto) {
        return false;
    }
    const uint32_t* picture = nullptr;
    int pitch = 0;
    if (keptPixels) {
        picture = kept->pixels.data();
        pitch = at.w;
    } else {
        void* pixels = nullptr;
        if (SDL_LockTexture(texture, &src, &pixels, &pitch) != 0) {
            return false;
        }
        SDL_UnlockTexture(texture);  // the software renderer's lock hands over the surface
        picture = static_cast<const uint32_t*>(pixels);
        pitch /= 4;
    }
    SDL_RenderFlush(renderer_);  // what is queued lands first
    const gfx::PixelRect part = visiblePart(at, b.clip, onto);
    if (part.w <= 0 || part.h <= 0 || SDL_LockSurface(onto) != 0) {
        return true;
    }
    const Color4B tint{colour.r, colour.g, colour.b, colour.a};
    const bool additive = b.blend == BlendMode::Additive;
    auto* const target = static_cast<uint32_t*>(onto->pixels);
    if (keptPixels && kept->rowsOfOneColour) {
        gfx::blitRowsOnto(picture, at, part, tint, additive, target, onto->pitch / 4);
    } else {
        static const gfx::AlphaRuns kNoRuns;
        gfx::blitOnto(picture, pitch, at, part, tint, additive, kept ? kept->runs : kNoRuns, target,
                      onto->pitch / 4);
    }
    SDL_UnlockSurface(onto);
    return true;
}

// ----- scaled copies kept at their size on screen -----

namespace {
constexpr int kLeastScaledArea = 64 * 64;      // smaller copies scale in less time than a lookup
constexpr uint64_t kScaledFramesUnused = 120;  // a kept copy not drawn for two seconds goes
constexpr int kLeastOrientedArea = 16 * 16;    // smaller mirrored quads stay triangles

// Whether every pixel of `rect` has full alpha. The software renderer's textures are surfaces
// its lock hands over as they are.
bool isOpaque(SDL_Texture* texture, const SDL_Rect& rect) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &rect, &pixels, &pitch) != 0) {
        return false;
    }
    bool opaque = true;
    for (int y = 0; y < rect.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                            static_cast<size_t>(y) * pitch);
        for (int x = 0; x < rect.w; ++x) {
            if ((row[x] >> 24) != 0xFF) {  // ARGB8888: alpha in the top byte
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockTexture(texture);
    return opaque;
}

// Drawing into a kept picture: the renderer's target and clip, and the drawn texture's blending
// and modulation, are set aside (the texture drawn unblended and unmodulated) until the end of
// the scope, when what was drawn has landed.
class DrawingInto {
public:
    DrawingInto(SDL_Renderer* renderer, SDL_Texture* into, SDL_Texture* texture)
        : renderer_(renderer), texture_(texture), target_(SDL_GetRenderTarget(renderer)) {
        SDL_RenderGetClipRect(renderer_, &clip_);
        clipped_ = SDL_RenderIsClipEnabled(renderer_);
        SDL_GetTextureBlendMode(texture_, &blend_);
        SDL_GetTextureColorMod(texture_, &r_, &g_, &b_);
        SDL_GetTextureAlphaMod(texture_, &a_);
        SDL_SetRenderTarget(renderer_, into);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture_, 255);
    }
    ~DrawingInto() {
        SDL_RenderFlush(renderer_);
        SDL_SetTextureBlendMode(texture_, blend_);
        SDL_SetTextureColorMod(texture_, r_, g_, b_);
        SDL_SetTextureAlphaMod(texture_, a_);
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
    }
    DrawingInto(const DrawingInto&) = delete;
    DrawingInto& operator=(const DrawingInto&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    SDL_Texture* target_;
    SDL_Rect clip_{};
    bool clipped_ = false;
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
    Uint8 r_ = 255, g_ = 255, b_ = 255, a_ = 255;
};

// The renderer's target (w x h) read back: one pixel a row when each row is of one colour (read
// row by row, so a stretched strip never needs the whole picture in memory), else all of it.
bool readBack(SDL_Renderer* renderer, int w, int h, std::vector<uint32_t>& pixels,
              bool& oneColourRows) {
    std::vector<uint32_t> row(static_cast<size_t>(w));
    pixels.clear();
    oneColourRows = true;
    for (int y = 0; y < h && oneColourRows; ++y) {
        const SDL_Rect line{0, y, w, 1};
        if (SDL_RenderReadPixels(renderer, &line, kSoftwareFormat, row.data(), w * 4) != 0) {
            return false;
        }
        oneColourRows = gfx::rowsOfOneColour(row.data(), w, 1);
        pixels.push_back(row[0]);
    }
    if (oneColourRows) {
        return true;
    }
    pixels.resize(static_cast<size_t>(w) * h);
    return SDL_RenderReadPixels(renderer, nullptr, kSoftwareFormat, pixels.data(), w * 4) == 0;
}

// At most a few screens' worth of kept pixels.
size_t keptBudget(Size out) {
    return static_cast<size_t>(out.width * out.height * 4 * 4);
}

}  // namespace

void Graphics::beginScaledFrame() {
    ++frameNumber_;
    keptScaledDrawn_ = 0;
    orientedDrawn_ = 0;
    scaledSeenLastFrame_.swap(scaledSeen_);
    std::sort(scaledSeenLastFrame_.begin(), scaledSeenLastFrame_.end());
    scaledSeen_.clear();
    dropScaledCopies(false);
}

void Graphics::dropScaledCopies(bool all) {
    for (std::map<ScaledKey, ScaledCopy>* kept : {&scaled_, &oriented_}) {
        for (auto it = kept->begin(); it != kept->end();) {
            if (all || it->second.lastUsed + kScaledFramesUnused < frameNumber_) {
                if (it->second.texture) {
                    SDL_DestroyTexture(it->second.texture);
                }
                scaledBytes_ -= it->second.bytes;
                it = kept->erase(it);
            } else {
                ++it;
            }
        }
    }
}

const Graphics::ScaledCopy* Graphics::orientedCopyFor(const ScaledKey& key, SDL_Texture* texture,
                                                      const Texture* owner,
                                                      const DrawContext::Vertex* quad, int left,
                                                      int top) {
    if (auto it = oriented_.find(key); it != oriented_.end()) {
        it->second.lastUsed = frameNumber_;
        return &it->second;
    }
    const size_t bytes = static_cast<size_t>(key.w) * key.h * 4;
    if (key.w <= 0 || key.h <= 0 || key.w * key.h < kLeastOrientedArea ||
        scaledBytes_ + bytes > keptBudget(getOutputSize())) {
        return nullptr;
    }
    // The quad moved by whole pixels onto the kept picture's origin, its corners already cut
    // as the filler cuts them: the filler then puts the same texels on the same pixels. A quad
    // the filler would have to cut into pieces (see splitForSoftware), or that SDL would copy
    // instead once its corners are whole, stays triangles.
    DrawContext::Vertex moved[4];
    for (int i = 0; i < 4; ++i) {
        moved[i] = quad[i];
        moved[i].r = moved[i].g = moved[i].b = moved[i].a = 255;  // the tint is laid on after
        moved[i].x = static_cast<float>(static_cast<int>(quad[i].x) - left);
        moved[i].y = static_cast<float>(static_cast<int>(quad[i].y) - top);
    }
    int pieces = 1;
    if (gfx::sdlCopiesQuad(moved) || splitForSoftware(moved, 1, owner, pieces) != moved) {
        return nullptr;
    }
    SDL_Texture* kept =
        SDL_CreateTexture(renderer_, kSoftwareFormat, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!kept) {
        return nullptr;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(key.w) * key.h);
    bool read = false;
    {
        const DrawingInto into(renderer_, kept, texture);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        const DrawContext::Vertex* widened = widenForSoftwareSampling(moved, 1, owner, texture);
        // What was filled, read back: it is laid onto the target from memory.
        read = SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(widened),
                                  4, quadIndices(1).data(), 6) == 0 &&
               SDL_RenderReadPixels(renderer_, nullptr, kSoftwareFormat, pixels.data(),
                                    key.w * 4) == 0;
    }
    SDL_DestroyTexture(kept);
    if (!read) {
        return nullptr;
    }
    ScaledCopy copy{nullptr, false, frameNumber_, bytes, std::move(pixels), {}};
    copy.runs = gfx::findRuns(copy.pixels.data(), key.w, key.h, key.w);
    copy.bytes += copy.runs.bytes();
    scaledBytes_ += copy.bytes;
    return &(oriented_[key] = std::move(copy));
}

SDL_Surface* Graphics::softwareTarget() {
    SDL_Surface* onto = surface_;
    if (!onto && software_ && window_) {
        onto = SDL_GetWindowSurface(window_);
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    if (!onto || SDL_GetRenderTarget(renderer_) || sx != 1 || sy != 1 || viewport.x != 0 ||
        viewport.y != 0 || onto->format->format != kSoftwareFormat) {
        return nullptr;
    }
    return onto;
}

const Graphics::ScaledCopy* Graphics::scaledCopyFor(const ScaledKey& key, SDL_Texture* texture) {
    if (key.w <= 0 || key.h <= 0 || key.w * key.h < kLeastScaledArea) {
        return nullptr;
    }
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frameNumber_;
        return &it->second;
    }
    const SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
    if (key.w == key.sw && key.h == key.sh) {
        // Drawn at its size: nothing to keep but whether it is opaque, and where it is clear.
        ScaledCopy copy{nullptr, isOpaque(texture, src), frameNumber_, 0, {}, {}};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, &src, &pixels, &pitch) == 0) {
            copy.runs =
                gfx::findRuns(static_cast<const uint32_t*>(pixels), src.w, src.h, pitch / 4);
            SDL_UnlockTexture(texture);
        }
        copy.bytes = copy.runs.bytes();
        scaledBytes_ += copy.bytes;
        return &(scaled_[key] = std::move(copy));
    }
    scaledSeen_.push_back(key);
    // A quad that changes size every frame (a zoom) is never kept, since it is not drawn at one
    // size twice.
    const size_t bytes = static_cast<size_t>(key.w) * key.h * 4;
    if (!std::binary_search(scaledSeenLastFrame_.begin(), scaledSeenLastFrame_.end(), key) ||
        scaledBytes_ + bytes > keptBudget(getOutputSize())) {
        return nullptr;
    }
    SDL_Texture* kept =
        SDL_CreateTexture(renderer_, kSoftwareFormat, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!kept) {
        return nullptr;
    }
    // Scaled as the copy call scales: unblended and unmodulated into a surface of the size on
    // screen (the call itself does the same into its scratch surface, then blends that). Where
    // the copies are laid onto the target here, what was scaled is read back and kept in memory.
    bool drawn = false;
    std::vector<uint32_t> pixels;
    const bool inMemory = blitsOwnCopies_ && softwareTarget();
    bool oneColourRows = false;
    {
        const DrawingInto into(renderer_, kept, texture);
        drawn = SDL_RenderCopy(renderer_, texture, &src, nullptr) == 0;
        if (drawn && inMemory) {
            SDL_RenderFlush(renderer_);
            drawn = readBack(renderer_, key.w, key.h, pixels, oneColourRows);
        }
    }
    const bool opaque = drawn && isOpaque(texture, src);
    if (!drawn) {
        SDL_DestroyTexture(kept);
        return nullptr;
    }
    ScaledCopy copy{kept, opaque, frameNumber_, bytes, std::move(pixels), {}};
    if (inMemory) {
        SDL_DestroyTexture(kept);
        copy.texture = nullptr;
        copy.rowsOfOneColour = oneColourRows;
        if (oneColourRows) {
            copy.bytes = copy.pixels.size() * 4;
        } else {
            copy.runs = gfx::findRuns(copy.pixels.data(), key.w, key.h, key.w);
            copy.bytes += copy.runs.bytes();
        }
    }
    scaledBytes_ += copy.bytes;
    return &(scaled_[key] = std::move(copy));
}

// SDL's software rasteriser works out textured triangles in 32-bit integers: a triangle whose
// pixel area times the texture's size passes about 2^29 overflows and reads outside the texture
// (a full-screen picture from a big sheet is enough). Such quads are cut into a grid of smaller
// ones, and the pieces wholly off screen are dropped. Batches with no such quad pass unchanged.
const DrawContext::Vertex* Graphics::splitForSoftware(const DrawContext::Vertex* quads,
                                                      int quadCount, const Texture* texture,
                                                      int& outQuads) {
    constexpr double kSafe = static_cast<double>(1 << 28);
    const double texSize = std::max(texture->getPixelsWide(), texture->getPixelsHigh());
    const auto piecesFor = [&](const DrawContext::Vertex* v) {
        const auto [minX, minY, maxX, maxY] = DrawContext::boundsOf(v);
        const double load = static_cast<double>(maxX - minX) * (maxY - minY) * texSize;
        // Worked out in floating point first: a huge (or NaN) load must not meet an int cast.
        return load < kSafe ? 1
                            : static_cast<int>(std::min(64.0, std::ceil(std::sqrt(load / kSafe))));
    };
    bool any = false;
    for (int q = 0; q < quadCount && !any; ++q) {
        any = piecesFor(quads + q * 4) > 1;
    }
    if (!any) {
        outQuads = quadCount;
        return quads;
    }
    const Size out = getOutputSize();
    split_.clear();
    for (int q = 0; q < quadCount; ++q) {
        const DrawContext::Vertex* v = quads + q * 4;
        const int n = piecesFor(v);
        if (n == 1) {
            split_.insert(split_.end(), v, v + 4);
            continue;
        }
        // Bilinear in the quad: s along bottom-left -> bottom-right, t along bottom -> top.
        const auto at = [&](float s, float t) {
            const auto mix = [&](float a0, float a1, float a2, float a3) {
                return (a0 * (1 - s) + a1 * s) * (1 - t) + (a3 * (1 - s) + a2 * s) * t;
            };
            DrawContext::Vertex r = v[0];
            r.x = mix(v[0].x, v[1].x, v[2].x, v[3].x);
            r.y = mix(v[0].y, v[1].y, v[2].y, v[3].y);
            r.u = mix(v[0].u, v[1].u, v[2].u, v[3].u);
            r.v = mix(v[0].v, v[1].v, v[2].v, v[3].v);
            const auto channel = [&](uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
                return static_cast<uint8_t>(std::lround(mix(c0, c1, c2, c3)));
            };
            r.r = channel(v[0].r, v[1].r, v[2].r, v[3].r);
            r.g = channel(v[0].g, v[1].g, v[2].g, v[3].g);
            r.b = channel(v[0].b, v[1].b, v[2].b, v[3].b);
            r.a = channel(v[0].a, v[1].a, v[2].a, v[3].a);
            return r;
        };
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const float s0 = static_cast<float>(i) / n, s1 = static_cast<float>(i + 1) / n;
                const float t0 = static_cast<float>(j) / n, t1 = static_cast<float>(j + 1) / n;
                const DrawContext::Vertex piece[4] = {at(s0, t0), at(s1, t0), at(s1, t1),
                                                      at(s0, t1)};
                float minX = piece[0].x, maxX = piece[0].x, minY = piece[0].y, maxY = piece[0].y;
                for (const DrawContext::Vertex& p : piece) {
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y);
                    maxY = std::max(maxY, p.y);
                }
                if (maxX <= 0 || maxY <= 0 || minX >= out.width || minY >= out.height) {
                    continue;
                }
                split_.insert(split_.end(), piece, piece + 4);
            }
        }
    }
    outQuads = static_cast<int>(split_.size() / 4);
    return split_.data();
}

// SDL's software rasteriser reads a quad's texture coordinates as whole texels, cut towards
// zero, and spreads the quad over them as if the far edges (largest u, largest v) named the last
// texel rather than the edge after it: a 6 x 4 frame drawn at scale 1 samples 5 x 3 texels, one
// column and one row twice, and a sheet's frames come out stretched by a pixel. It also refuses
// coordinates beyond 1. So the software renderer's textures carry one transparent column and
// row more than the picture (see deviceTextureFor), and each quad's coordinates are moved onto
// that texture: near edges to the middle of their texel (rounding, not cutting), far edges one
// texel further out. Every pixel then lands on its own texel, and none is read beyond the
// picture.
const DrawContext::Vertex* Graphics::widenForSoftwareSampling(const DrawContext::Vertex* quads,
                                                              int quadCount, const Texture* texture,
                                                              SDL_Texture* device) {
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    // The device texture's own size: the picture's and its transparent column and row, or for
    // a shared page only as many rows as its pictures use.
    int deviceW = texture->getPixelsWide() + 1;
    int deviceH = texture->getPixelsHigh() + 1;
    SDL_QueryTexture(device, nullptr, nullptr, &deviceW, &deviceH);
    const float spanU = static_cast<float>(deviceW);
    const float spanV = static_cast<float>(deviceH);
    widened_.assign(quads, quads + static_cast<size_t>(quadCount) * 4);
    for (size_t q = 0; q < widened_.size(); q += 4) {
        DrawContext::Vertex* v = &widened_[q];
        const float maxU = std::max({v[0].u, v[1].u, v[2].u, v[3].u});
        const float maxV = std::max({v[0].v, v[1].v, v[2].v, v[3].v});
        for (int i = 0; i < 4; ++i) {
            const float farU = v[i].u == maxU ? 1.0f : 0.0f;
            const float farV = v[i].v == maxV ? 1.0f : 0.0f;
            v[i].u = std::clamp((v[i].u * w + 0.5f + farU) / spanU, 0.0f, 1.0f);
            v[i].v = std::clamp((v[i].v * h + 0.5f + farV) / spanV, 0.0f, 1.0f);
        }
    }
    return widened_.data();
}

int Graphics::submitEachQuadSeparately(const DrawContext& context) {
    const DrawContext::Vertices& vertices = context.getVertices();
    int calls = 0;
    for (const DrawContext::Batch& b : context.getBatches()) {
        SDL_Texture* texture =
            b.texture ? static_cast<SDL_Texture*>(deviceTextureFor(b.texture)) : nullptr;
        if (!texture) {
            continue;
        }
        SDL_SetTextureBlendMode(texture, toSdl(b.blend));
        const float texW = static_cast<float>(b.texture->getPixelsWide());
        const float texH = static_cast<float>(b.texture->getPixelsHigh());
        for (int q = 0; q < b.quadCount; ++q) {
            const DrawContext::Vertex* v = &vertices[static_cast<size_t>(b.firstVertex + q * 4)];
            // Corners bottom-left, bottom-right, top-right, top-left; pixels are y down.
            const float ux = v[1].x - v[0].x, uy = v[1].y - v[0].y;
            const float wx = v[3].x - v[0].x, wy = v[3].y - v[0].y;
            const float width = std::sqrt(ux * ux + uy * uy);
            const float height = std::sqrt(wx * wx + wy * wy);
            const float cx = (v[0].x + v[2].x) * 0.5f;
            const float cy = (v[0].y + v[2].y) * 0.5f;
            const double angle = std::atan2(uy, ux) * 180.0 / M_PI;
            // Upright pictures have "up" (bottom-left to top-left) pointing to negative y.
            const bool mirrored = ux * wy - uy * wx > 0;
            const float u0 = std::min({v[0].u, v[1].u, v[2].u, v[3].u});
            const float u1 = std::max({v[0].u, v[1].u, v[2].u, v[3].u});
            const float v0 = std::min({v[0].v, v[1].v, v[2].v, v[3].v});
            const float v1 = std::max({v[0].v, v[1].v, v[2].v, v[3].v});
            const SDL_Rect src{static_cast<int>(u0 * texW), static_cast<int>(v0 * texH),
                               static_cast<int>((u1 - u0) * texW + 0.5f),
                               static_cast<int>((v1 - v0) * texH + 0.5f)};
            const SDL_FRect dst{cx - width * 0.5f, cy - height * 0.5f, width, height};
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, v[0].a);
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                              mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            ++calls;
        }
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    return calls;
}

// ===== pixels and captures =====

bool Graphics::readPixelsNow(Image& out) {
    const Size size = getOutputSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) {
        return false;
    }
    if (out.width != w || out.height != h) {
        out = Image(w, h);
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) !=
        0) {
        log("The frame cannot be read back: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool Graphics::readPixels(Image& out) {
    if (!hasFrame_) {
        log("No frame has been drawn yet");
        return false;
    }
    if (!isHeadless()) {
        // A window's back buffer is undefined after presenting: draw the last frame again.
        clear();
        submit(frame_);
        if (Director::getInstance().isDisplayStats()) {
            submit(overlay_);
        }
    }
    return readPixelsNow(out);
}

bool Graphics::writePng(const std::string& path) {
    Image image;
    if (!readPixels(image)) {
        log("Screenshot \"%s\" not written", path.c_str());
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    return gfx::writePngFile(image, path);
}

void Graphics::fulfilCaptures() {
    std::vector<CaptureRequest> requests = Director::getInstance().takeCaptureRequests();
    if (requests.empty()) {
        return;
    }
    Image image;
    const bool haveFrame = readPixelsNow(image);
    for (CaptureRequest& request : requests) {
        bool ok = false;
        if (haveFrame && !request.path.empty()) {
            std::error_code ec;
            const std::filesystem::path parent = std::filesystem::path(request.path).parent_path();
            if (!parent.empty()) {
                std::filesystem::create_directories(parent, ec);
            }
            ok = gfx::writePngFile(image, request.path);
        }
        if (!ok) {
            log("Screen capture to \"%s\" failed", request.path.c_str());
        }
        if (request.done) {
            request.done(ok, request.path);
        }
    }
}

// ===== statistics overlay =====

namespace {

// A 5 x 7 pixel font for the overlay's few characters; each row is 5 bits, high bit left.
struct Glyph {
    char c;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
};
constexpr int kGlyphCount = static_cast<int>(sizeof(kGlyphs) / sizeof(kGlyphs[0]));
constexpr int kCellW = 6;
constexpr int kCellH = 8;

int glyphIndex(char c) {
    for (int i = 0; i < kGlyphCount; ++i) {
        if (kGlyphs[i].c == c) {
            return i;
        }
    }
    return 11;  // blank
}

}  // namespace

void Graphics::drawStatsOverlay() {
    if (!overlayFont_) {
        Image atlas(kGlyphCount * kCellW, kCellH);
        for (int g = 0; g < kGlyphCount; ++g) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (kGlyphs[g].rows[row] & (0x10 >> col)) {
                        uint8_t* p = atlas.pixel(g * kCellW + col, row);
                        p[0] = p[1] = p[2] = p[3] = 255;
                    }
                }
            }
        }
        overlayFont_ = Texture::create(std::move(atlas), "<statistics font>");
        overlayFont_->setAntiAliased(false);
    }
    const Size out = getOutputSize();
    const int scale = std::max(2, static_cast<int>(out.height) / 320);
    char lines[4][32];
    std::snprintf(lines[0], sizeof lines[0], "FPS %.1f", stats_.fps);
    std::snprintf(lines[1], sizeof lines[1], "MS %.2f", stats_.frameMs);
    std::snprintf(lines[2], sizeof lines[2], "DRAWS %d", stats_.drawCalls);
    std::snprintf(lines[3], sizeof lines[3], "QUADS %d", stats_.quads);

    overlay_.begin(Affine::identity(), out);
    const float glyphH = static_cast<float>(kCellH * scale);
    const float lineH = static_cast<float>((kCellH + 2) * scale);
    const float top = out.height - 4 * lineH - 2.0f * scale;
    const Vec2 none[4] = {};
    overlay_.addPixelRect(nullptr,
                          {0, top - scale, 18.0f * kCellW * scale, out.height - top + scale}, none,
                          Color4B{0, 0, 0, 160});
    const float atlasW = static_cast<float>(kGlyphCount * kCellW);
    for (int l = 0; l < 4; ++l) {
        float x = static_cast<float>(scale);
        const float y = top + l * lineH;
        for (const char* c = lines[l]; *c; ++c) {
            const float u0 = glyphIndex(*c) * kCellW / atlasW;
            const float u1 = (glyphIndex(*c) * kCellW + kCellW) / atlasW;
            const Vec2 uvs[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
            overlay_.addPixelRect(overlayFont_.get(),
                                  {x, y, static_cast<float>(kCellW * scale), glyphH}, uvs,
                                  Color4B{255, 255, 255, 255});
            x += kCellW * scale;
        }
    }
    submit(overlay_);
}

}  // namespace engine
