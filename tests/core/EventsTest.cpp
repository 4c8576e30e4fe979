/*
 * Sends made-up touches and keys through the director's event dispatcher and checks which
 * listeners hear them, in what order and with what data. Listeners are tied to nodes of the
 * fixture's scene, and a node's place in the drawing order decides who is asked first. Handlers
 * write to a local log or counter that the test compares at the end. No frames are stepped: the
 * effects are expected as soon as the dispatch call returns.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace engine;

using Events = CoreTest;

namespace {
// Sends a batch of one touch. The id stands for the finger and must stay the same from its Began
// to its Ended.
void touch(TouchPhase phase, int id, Vec2 at) {
    Director::getInstance().getEventDispatcher().dispatchTouches(phase, {{id, at}});
}
}  // namespace

TEST_F(Events, FrontListenerSwallowsWhatItClaims) {
    // The game layer with a menu drawn above it (a child at z 10).
    auto layer = Layer::create();
    auto menu = Node::create();
    scene->addChild(layer);
    layer->addChild(menu, 10);
    std::vector<std::string> log;

    auto game = std::make_shared<MultiTouchListener>();
    game->onTouchesBegan = [&](const std::vector<Touch*>& t) {
        log.push_back("game began " + std::to_string(t.size()));
    };
    game->onTouchesEnded = [&](const std::vector<Touch*>& t) {
        log.push_back("game ended " + std::to_string(t.size()));
    };
    Director::getInstance().getEventDispatcher().addListener(game, layer.get());

    auto button = std::make_shared<TouchListener>();
    button->swallowTouches = true;
    // Returning true claims the touch. With swallowing on, the touch at x = 50 is then withheld
    // from the game layer in both its phases, while the one at x = 500 is refused here and passes
    // on to the layer.
    button->onTouchBegan = [&](Touch& t) { return t.location.x < 100; };  // the button's area
    button->onTouchEnded = [&](Touch&) { log.push_back("button tapped"); };
    Director::getInstance().getEventDispatcher().addListener(button, menu.get());

    touch(TouchPhase::Began, 0, {50, 50});
    touch(TouchPhase::Ended, 0, {50, 50});
    touch(TouchPhase::Began, 0, {500, 50});
    touch(TouchPhase::Ended, 0, {500, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button tapped", "game began 1", "game ended 1"}));
}

// The listener on the rear node is registered first, so the expected order can only come from the
// drawing order, not from registration. Both handlers return false so that neither claim can keep
// the touch from the other.
TEST_F(Events, NegativeZChildIsBehindItsParent) {
    auto parent = Node::create();
    auto behind = Node::create();
    scene->addChild(parent);
    parent->addChild(behind, -1);
    std::vector<std::string> order;
    for (auto [node, name] :
         {std::pair{behind.get(), "behind"}, std::pair{parent.get(), "parent"}}) {
        auto l = std::make_shared<TouchListener>();
        l->onTouchBegan = [&order, n = std::string(name)](Touch&) {
            order.push_back(n);
            return false;
        };
        Director::getInstance().getEventDispatcher().addListener(l, node);
    }
    touch(TouchPhase::Began, 0, {1, 1});
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "behind"}));
}

// Two fingers are down, and only the second moves. Its start stays at 1000 while the previous
// location follows the last event: 1000 for the first move, 1010 for the second. Mixing up the ids
// would bring in the first finger's 100.
TEST_F(Events, MultiTouchKeepsIdsAndStartLocations) {
    auto layer = Layer::create();
    scene->addChild(layer);
    std::vector<std::string> log;
    auto l = std::make_shared<MultiTouchListener>();
    l->onTouchesMoved = [&](const std::vector<Touch*>& ts) {
        for (Touch* t : ts) {
            log.push_back(std::to_string(t->id) + " from " +
                          std::to_string(int(t->startLocation.x)) + " prev " +
                          std::to_string(int(t->previousLocation.x)));
        }
    };
    Director::getInstance().getEventDispatcher().addListener(l, layer.get());
    touch(TouchPhase::Began, 0, {100, 0});
    touch(TouchPhase::Began, 1, {1000, 0});
    touch(TouchPhase::Moved, 1, {1010, 0});
    touch(TouchPhase::Moved, 1, {1020, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"1 from 1000 prev 1000", "1 from 1000 prev 1010"}));
}

// The test still holds the listener after the node is removed, so its silence must come from the
// removal and not from the listener's own destruction. Only the first of the two key releases
// counts.
TEST_F(Events, ListenersOfRemovedNodesAreGone) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    auto l = std::make_shared<KeyListener>();
    l->onKeyReleased = [&](KeyCode k) { calls += k == KeyCode::Back ? 1 : 0; };
    Director::getInstance().getEventDispatcher().addListener(l, node.get());
    Director::getInstance().getEventDispatcher().dispatchKey(KeyCode::Back, false);
    node->removeFromParent();
    Director::getInstance().getEventDispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(calls, 1);
}

// The handler gives up both the scene's and the test's ownership of the node while the dispatcher
// is still delivering to it. The dispatcher must not rely on the node or its list of listeners
// staying unchanged across the call. Removal comes before `reset`, which empties the pointer it is
// called through.
TEST_F(Events, ListenerMayRemoveItsOwnNodeWhileHandling) {
    auto node = Node::create();
    scene->addChild(node);
    auto l = std::make_shared<MultiTouchListener>();
    l->onTouchesEnded = [&](const std::vector<Touch*>&) {
        node->removeFromParent();
        node.reset();
    };
    Director::getInstance().getEventDispatcher().addListener(l, node.get());
    touch(TouchPhase::Began, 0, {1, 1});
    touch(TouchPhase::Ended, 0, {1, 1});
    EXPECT_EQ(node, nullptr);
}
