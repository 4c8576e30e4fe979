// 2,000 sprites from one sheet, turning and scaling every frame, drawn headless.
//
//   BuildBatches           the walk of the scene into batched quads (CPU only, no drawing)
//   DrawBatched            walk + one SDL_RenderGeometry per batch
//   DrawOneCopyPerSprite   walk + one SDL_RenderCopyEx per sprite (the unbatched way)
//
// The argument is the sprites' size in percent: at 100 they are 16-32 pixels on screen and the
// software rasteriser's filling dominates; at 5 they are a pixel or two, which leaves what each
// submission costs.
//
// Counters: drawCalls and quads per frame. Run with SDL_VIDEODRIVER=dummy where there is no
// display (the software renderer itself needs none).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/Sprite.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

class SpriteScene {
public:
    explicit SpriteScene(float sizePercent) : size_(sizePercent / 100.0f) {
        Director& director = Director::getInstance();
        director.reset();
        director.setDesignResolution({1536, 2048});
        director.setFrameSize({768, 1024});
        graphics_ = Graphics::createHeadless(768, 1024);

        // A 256 x 256 sheet of sixteen 64 x 64 pictures, each its own colour with a border.
        Image sheet(256, 256);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                uint8_t* p = sheet.pixel(x, y);
                const int cell = (y / 64) * 4 + x / 64;
                const bool edge = x % 64 < 4 || y % 64 < 4 || x % 64 > 59 || y % 64 > 59;
                p[0] = static_cast<uint8_t>(edge ? 255 : cell * 16);
                p[1] = static_cast<uint8_t>(edge ? 255 : 255 - cell * 16);
                p[2] = static_cast<uint8_t>(edge ? 255 : (cell * 40) % 256);
                p[3] = 255;
            }
        }
        const Ptr<Texture> texture = Texture::create(std::move(sheet), "bench-sheet");
        std::vector<Ptr<SpriteFrame>> frames;
        for (int i = 0; i < 16; ++i) {
            frames.push_back(
                SpriteFrame::create(texture, Rect(64.0f * (i % 4), 64.0f * (i / 4), 64, 64)));
        }

        services::random().seed(7);
        scene_ = Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            auto sprite = Sprite::createWithSpriteFrame(frames[static_cast<size_t>(i % 16)]);
            sprite->setPosition(services::random().range(0, 1536),
                                services::random().range(0, 2048));
            sprite->setRotation(services::random().range(0, 360));
            scene_->addChild(sprite);
            sprites_.push_back(sprite.get());
        }
        director.runWithScene(scene_);
    }
    ~SpriteScene() { Director::getInstance().reset(); }

    // One frame of motion: every sprite turns and breathes.
    void animate() {
        ++tick_;
        for (size_t i = 0; i < sprites_.size(); ++i) {
            Sprite* s = sprites_[i];
            s->setRotation(s->getRotation() + 2.0f);
            s->setScale(size_ * (0.75f + 0.25f * std::sin(0.05f * static_cast<float>(tick_ + i))));
        }
    }

    Graphics& graphics() { return *graphics_; }

private:
    std::unique_ptr<Graphics> graphics_;
    Ptr<Scene> scene_;
    std::vector<Sprite*> sprites_;
    float size_;
    int tick_ = 0;
};

void report(benchmark::State& state, const DrawContext& frame, int calls) {
    state.counters["drawCalls"] = calls;
    state.counters["quads"] = frame.getQuadCount();
}

// Animates the scene outside the timing, then times `drawFrame` (which answers its draw calls)
// once a frame.
template <class DrawFrame>
void runFrames(benchmark::State& state, DrawFrame drawFrame) {
    SpriteScene scene(static_cast<float>(state.range(0)));
    int calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.animate();
        state.ResumeTiming();
        calls = drawFrame(scene.graphics());
    }
    report(state, scene.graphics().buildFrame(), calls);
}

void BuildBatches(benchmark::State& state) {
    runFrames(state, [](Graphics& graphics) {
        const int calls = graphics.buildFrame().getDrawCallCount();
        benchmark::DoNotOptimize(calls);
        return calls;
    });
}
BENCHMARK(BuildBatches)->Arg(100)->Arg(5)->Unit(benchmark::kMicrosecond);

void DrawBatched(benchmark::State& state) {
    runFrames(state, [](Graphics& graphics) {
        graphics.clear();
        const int calls = graphics.submit(graphics.buildFrame());
        graphics.present();
        return calls;
    });
}
BENCHMARK(DrawBatched)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond);

void DrawOneCopyPerSprite(benchmark::State& state) {
    runFrames(state, [](Graphics& graphics) {
        graphics.clear();
        const int calls = graphics.submitEachQuadSeparately(graphics.buildFrame());
        graphics.present();
        return calls;
    });
}
BENCHMARK(DrawOneCopyPerSprite)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
