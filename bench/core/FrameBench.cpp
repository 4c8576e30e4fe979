// One frame of the director with 2,000 nodes, each running a sequence of actions.
#include <benchmark/benchmark.h>

#include "engine/core/Action.h"
#include "engine/core/Director.h"

using namespace engine;

static void BM_FrameWith2000ActionNodes(benchmark::State& state) {
    Director& director = Director::getInstance();
    // The director is one shared instance, so it is reset before the scene is built and again
    // after timing.
    director.reset();
    auto scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < 2000; ++i) {
        auto node = Node::create();
        node->setPosition(static_cast<float>(i % 1536), static_cast<float>(i));
        scene->addChild(node, i % 5);
        // Opposite moves, turns and scales cancel out, so nodes do not drift however long it runs.
        // One cycle lasts 2.05 s, about 123 frames.
        node->runAction(repeatForever(sequence(
            moveBy(0.5f, {30, 35}), rotateBy(0.025f, 15), scaleTo(0.25f, 1.5f), fadeTo(0.25f, 128),
            moveBy(0.5f, {-30, -35}), rotateBy(0.025f, -15), scaleTo(0.25f, 1.0f), fadeIn(0.25f))));
    }
    for (auto _ : state) {
        director.mainLoop(1.0f / 60.0f);
    }
    // An item is one node in one frame.
    state.SetItemsProcessed(state.iterations() * 2000);
    director.reset();
}
BENCHMARK(BM_FrameWith2000ActionNodes)->Unit(benchmark::kMicrosecond);
