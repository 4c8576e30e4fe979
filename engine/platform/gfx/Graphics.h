#pragma once
// The renderer back-end: SDL's 2D renderer drawing the Director's running scene.
//
// Two back-ends behind one class: a window (accelerated with vsync, falling back to software)
// and headless (SDL's software renderer drawing into an in-memory surface; no display needed).
// A frame: clear, walk the scene into a DrawContext, submit each batch with one
// SDL_RenderGeometry call, draw the statistics overlay when the Director asks for it, write the
// captures the Director holds, present.
//
// Only engine/platform includes this header; SDL_Window is forward-declared.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/gfx/SoftwareDraw.h"
#include "engine/render/Backend.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {

class Texture;
namespace gfx {
struct DeviceTexture;
}

// Whether a GL driver of this name (its GL_RENDERER string) rasterises on the CPU: a window
// then draws with SDL's software renderer instead.
bool isSoftwareGlDriver(const std::string& driverName);

struct FrameStats {
    double fps = 0;            // frames per second, measured over the last half second or so
    double frameMs = 0;        // CPU time of the last renderFrame (walk, submit, present)
    int drawCalls = 0;         // batches of the last frame, one SDL_RenderGeometry call each on a
                               // GPU (overlay excluded)
    int rendererCalls = 0;     // the calls actually made: on the software renderer one copy per
                               // plain quad (see submitSoftware)
    int quads = 0;             // quads of the last frame (overlay excluded)
    int keptScaledCopies = 0;  // software renderer: quads drawn from their kept scaled pixels
    int orientedCopies = 0;    // software renderer: mirrored or quarter-turned quads drawn
                               // from what the triangles filled for them, kept
    size_t keptCopyBytes = 0;  // software renderer: the memory those kept pictures take
};

class Graphics : public TextureDevice {
public:
    // nullptr (and a log line) when SDL cannot make the surface or renderer.
    static std::unique_ptr<Graphics> createHeadless(int width, int height);
    static std::unique_ptr<Graphics> createForWindow(SDL_Window* window);
    // The one in use: the last one made that still exists, else nullptr.
    static Graphics* current();

    ~Graphics() override;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Size getOutputSize() const;  // pixels
    bool isHeadless() const { return surface_ != nullptr; }
    void setClearColor(Color4B color) { clear_ = color; }

    // Clears, walks the running scene of the Director, draws the statistics overlay when
    // Director::isDisplayStats(), fulfils Director::takeCaptureRequests(), presents.
    void renderFrame();
    // The last drawn frame as a PNG file; false (and a log line) when it cannot be written.
    bool writePng(const std::string& path);
    // The last drawn frame's pixels.
    bool readPixels(Image& out);
    FrameStats getLastFrameStats() const { return stats_; }

    // ----- pieces of a frame, for tests and benchmarks -----
    // Design points to output pixels, from the Director's resolution and visible origin.
    Affine designToPixels() const;
    // Walks the Director's running scene into the frame's draw context.
    const DrawContext& buildFrame();
    // Clears the target.
    void clear();
    // Submits a built context, one SDL_RenderGeometry call per batch (on the software renderer,
    // one copy call per plain quad); answers the calls made.
    int submit(const DrawContext& context);
    // Submits the same quads one SDL_RenderCopyEx call each (the unbatched way, for
    // comparison); answers the calls made.
    int submitEachQuadSeparately(const DrawContext& context);
    // The software renderer draws each plain quad with its copy call (faster there than its
    // triangle filler; see submitSoftware); off, it takes the batched triangles like a GPU.
    void setSoftwareCopies(bool on) { geometryOnly_ = !on; }
    // The software renderer lays copies drawn at their size onto its target itself, to SDL's
    // bytes (see blitCopy); off, SDL's copy call draws them. The kept copies start afresh.
    void setOwnBlits(bool on) {
        if (on != blitsOwnCopies_) {
            dropScaledCopies(true);
        }
        blitsOwnCopies_ = on;
    }
    bool isSoftware() const { return software_; }
    // Makes sure the texture is on this renderer; false when it cannot be.
    bool upload(const Texture& texture) override;
    int uploadRows(const Texture& texture, int rows) override;
    void present();

private:
    Graphics(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface);
    struct SdlTexture;
    void* deviceTextureFor(const Texture* texture);
    const DrawContext::Vertex* splitForSoftware(const DrawContext::Vertex* quads, int quadCount,
                                                const Texture* texture, int& outQuads);
    const DrawContext::Vertex* widenForSoftwareSampling(const DrawContext::Vertex* quads,
                                                        int quadCount, const Texture* texture,
                                                        struct SDL_Texture* device);
    // Rows [first, first + count) of the picture into its device texture (the pad column beside
    // them, and the pad row under the last).
    void writeRows(struct SDL_Texture* sdl, const Image& image, int first, int count, int pad);
    // The texture's device copy on this renderer, made (or kept, when the size is the same) for
    // its current pixels; nothing written yet. False (and a log line) when it cannot be made.
    bool prepareDeviceTexture(const Texture& texture);
    // After the last rows: the sampling, and the pixels let go.
    void finishUpload(const Texture& texture);
    void writeRect(struct SDL_Texture* sdl, int x, int y, int w, int h, const uint8_t* rgba,
                   int pitch);
    void writeOntoPage(struct SDL_Texture* sdl, const Texture& page, const Texture& picture);
    // The page's copy on this renderer, with every picture placed so far and at least
    // `rowsReached` rows.
    void* pageDeviceTexture(const Texture& page, int rowsReached);
    int pageRowsReached(const Texture& page, const DrawContext::Vertex* quads, int quadCount) const;
    // How many of a page's rows its device texture holds on this renderer: those its pictures
    // use and `rowsReached`.
    int pageRowsOnDevice(const Texture& page, int rowsReached) const;
    std::shared_ptr<gfx::DeviceTexture> makePageTexture(const Texture& page, int rows,
                                                        const gfx::DeviceTexture* from);
    int submitGeometry(const Texture* owner, struct SDL_Texture* texture,
                       const DrawContext::Vertex* quads, int quadCount);
    int submitSoftware(const DrawContext::Batch& batch, struct SDL_Texture* texture,
                       const DrawContext::Vertex* quads);
    int submitTriangles(const DrawContext::Batch& batch, struct SDL_Texture* texture,
                        const DrawContext::Vertex* quads, int quadCount);
    void addSurround(DrawContext& context) const;
    // ----- scaled copies kept at their size on screen (the software renderer) -----
    // SDL's software renderer scales a picture afresh for every copy call that draws it at
    // another size (into a scratch surface as large as the result), then blends it. A quad
    // drawn at the same size two frames running (a stretched sky, a label drawn smaller) gets
    // its scaled pixels kept, and is from then on drawn by a plain copy of them: without
    // blending where every one of them is opaque. A large quad drawn at its size keeps only
    // whether it is opaque, and is then copied without blending too.
    struct ScaledKey {
        const void* owner;  // the Texture whose device texture is drawn
        struct SDL_Texture* texture;
        uint64_t revision;
        int sx, sy, sw, sh, w, h;
        int orientation = 0;  // gfx::Orientation::code(): 0 upright
        auto tie() const {
            return std::tie(owner, texture, revision, sx, sy, sw, sh, w, h, orientation);
        }
        bool operator<(const ScaledKey& o) const { return tie() < o.tie(); }
        bool operator==(const ScaledKey& o) const { return tie() == o.tie(); }
    };
    struct ScaledCopy {
        struct SDL_Texture* texture = nullptr;  // none for a quad drawn at its size
        bool opaque = false;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
        std::vector<uint32_t> pixels;  // a mirrored quad's: what the triangles filled (ARGB);
                                       // a scaled one's, when laid on here (see blitCopy)
        gfx::AlphaRuns runs;           // where those (or the texture's) pixels are clear, opaque
        bool rowsOfOneColour = false;  // a scaled one's `pixels`: one a row, each row that colour
    };
    // The kept copy for this quad, made when it was also drawn so last frame; nullptr: draw it
    // the usual way.
    const ScaledCopy* scaledCopyFor(const ScaledKey& key, struct SDL_Texture* texture);
    // The picture SDL's triangles fill for a quad upright on screen whose texture is mirrored
    // or quarter-turned there (see SoftwareDraw.h), drawn unblended the first time it is needed
    // and kept like the scaled copies (`key.w`, `key.h`: the pixels it fills); nullptr: draw the
    // quad as triangles.
    const ScaledCopy* orientedCopyFor(const ScaledKey& key, struct SDL_Texture* texture,
                                      const Texture* owner, const DrawContext::Vertex* quad,
                                      int left, int top);
    // A copy of `src` drawn at its size, or of `kept`'s scaled pixels, onto `dst`, laid onto the
    // target here as SDL's blit would lay it; false: SDL's copy call is to draw it.
    bool blitCopy(const DrawContext::Batch& b, struct SDL_Texture* texture, const SDL_Rect& src,
                  const SDL_FRect& dst, const ScaledCopy* kept, const DrawContext::Vertex& colour);
    // The pixels the software renderer draws into, when a kept mirrored quad can be laid onto
    // them (32-bit, not scaled); nullptr otherwise.
    struct SDL_Surface* softwareTarget();
    void beginScaledFrame();
    void dropScaledCopies(bool all);
    void drawStatsOverlay();
    void fulfilCaptures();
    bool readPixelsNow(Image& out);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    uint64_t id_ = 0;
    bool software_ = false;
    bool geometryOnly_ = false;
    bool blitsOwnCopies_ = true;
    int batchesDrawn_ = 0;
    std::vector<DrawContext::Vertex> split_;    // large quads cut up for the software rasteriser
    std::vector<DrawContext::Vertex> widened_;  // their texture edges moved out for it
    std::map<ScaledKey, ScaledCopy> scaled_;
    std::map<ScaledKey, ScaledCopy> oriented_;  // what the triangles fill for mirrored quads
    // Scaled quads drawn this frame, and last frame's in order (grown once, then reused).
    std::vector<ScaledKey> scaledSeen_, scaledSeenLastFrame_;
    size_t scaledBytes_ = 0;
    uint64_t frameNumber_ = 0;
    int keptScaledDrawn_ = 0;
    int orientedDrawn_ = 0;
    Color4B clear_{0, 0, 0, 255};
    DrawContext frame_;
    DrawContext overlay_;
    std::shared_ptr<Texture> overlayFont_;
    FrameStats stats_;
    std::chrono::steady_clock::time_point fpsWindowStart_;
    int fpsFrames_ = 0;
    bool hasFrame_ = false;
};

}  // namespace engine
