/*
 * Checks the node tree: child order and lookup, bounding boxes, coordinate conversion, inherited
 * opacity and colour, and ownership. Most of it works on nodes outside the scene and reads results
 * straight after a setter, so derived values must be up to date without a frame having run. The
 * last two tests use the fixture's scene because they depend on nodes entering it, leaving it and
 * being updated by it.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Action.h"

using namespace engine;

using Nodes = CoreTest;

namespace {
// Lists the names in the order `getChildren` holds the children, which is the order under test.
std::vector<std::string> names(const Node& parent) {
    std::vector<std::string> out;
    for (const auto& c : parent.getChildren()) {
        out.push_back(c->getName());
    }
    return out;
}
}  // namespace

// Equal z values keep the order of adding, so b1 precedes b2 until its z is raised to 2. The new
// order must show at once.
TEST_F(Nodes, ChildrenAreOrderedByZThenArrival) {
    auto parent = Node::create();
    parent->addChild(Node::create(), 1, "b1");
    parent->addChild(Node::create(), -1, "a");
    parent->addChild(Node::create(), 1, "b2");
    parent->addChild(Node::create(), 0, "c");
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"a", "c", "b1", "b2"}));
    parent->getChildByName("b1")->setLocalZOrder(2);
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"a", "c", "b2", "b1"}));
}

TEST_F(Nodes, LookupByNameAndTag) {
    auto parent = Node::create();
    parent->addChild(Node::create(), 4, 104);
    parent->addChild(Node::create(), 0, "grass");
    EXPECT_NE(parent->getChildByTag(104), nullptr);
    EXPECT_EQ(parent->getChildByTag(105), nullptr);
    EXPECT_EQ(parent->getChildByName("grass")->getName(), "grass");
    parent->removeChildByName("grass");
    EXPECT_EQ(parent->getChildByName("grass"), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

// The anchor sits at the position: 800 - 0.5 * 100 = 750. Doubling the width gives 700 to 900. A
// negative y scale flips the box below the anchor, to 50 to 100, and minimum and maximum must
// still come out in order. A quarter turn swaps width and height.
TEST_F(Nodes, BoundingBoxFollowsPositionSizeScaleAnchorAndRotation) {
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0});
    n->setPosition(800, 100);
    EXPECT_EQ(n->getBoundingBox(), Rect(750, 100, 100, 50));
    n->setScale(2, -1);  // mirrored vertically
    const Rect mirrored = n->getBoundingBox();
    EXPECT_FLOAT_EQ(mirrored.getMinX(), 700);
    EXPECT_FLOAT_EQ(mirrored.getMaxX(), 900);
    EXPECT_FLOAT_EQ(mirrored.getMinY(), 50);
    EXPECT_FLOAT_EQ(mirrored.getMaxY(), 100);
    n->setScale(1);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setRotation(90);
    const Rect turned = n->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 50, 1e-3);
    EXPECT_NEAR(turned.size.height, 100, 1e-3);
    EXPECT_NEAR(turned.getMidX(), 800, 1e-3);
}

TEST_F(Nodes, WorldSpaceComposesParents) {
    auto body = Node::create();
    body->setContentSize({200, 300});
    body->setAnchorPoint({0.5f, 0});
    body->setPosition(768, 375);
    body->setScale(2);
    auto shadow = Node::create();
    shadow->setPosition(100, -30);
    body->addChild(shadow);
    // A child's position counts from its parent's lower left corner, not from the anchor. The
    // body's corner is at 768 - 2 * 100 = 568, so x = 100 inside it becomes 568 + 2 * 100 = 768.
    const Vec2 world = shadow->getParent()->convertToWorldSpace(shadow->getPosition());
    EXPECT_FLOAT_EQ(world.x, 768);  // centre of the body
    EXPECT_FLOAT_EQ(world.y, 315);  // 375 - 2 * 30
    EXPECT_EQ(body->convertToNodeSpace(world), Vec2(100, -30));
    // Moving the parent later moves the child's world position (no stale cache).
    body->setPositionX(0);
    EXPECT_FLOAT_EQ(shadow->getNodeToWorldTransform().apply({0, 0}).x, 0);
}

// Cascading is off by default, so the label stays at 255 until the parent turns it on.
TEST_F(Nodes, CascadingOpacityAndColour) {
    auto item = Node::create();
    auto label = Node::create();
    item->addChild(label);
    item->setOpacity(128);
    item->setColor({255, 0, 0});
    EXPECT_EQ(label->getDisplayedOpacity(), 255);
    item->setCascadeOpacityEnabled(true);
    item->setCascadeColorEnabled(true);
    EXPECT_EQ(label->getDisplayedOpacity(), 128);
    EXPECT_EQ(label->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(Nodes, ParentKeepsChildrenAliveAndCleanupStopsTheSubtree) {
    auto parent = Node::create();
    scene->addChild(parent);
    std::weak_ptr<Node> childWatch;
    {
        // The inner block lets go of the child, so afterwards only the parent keeps it alive. The
        // action and the timer last 5 s and no frame runs, so they can end only through clean-up.
        auto child = Node::create();
        childWatch = child;
        parent->addChild(child);
        child->runAction(moveBy(5, {1, 0}));
        child->scheduleOnce([](float) {}, 5, "later");
    }
    ASSERT_FALSE(childWatch.expired());
    // Takes ownership again so that the child can still be examined once its parent has been
    // removed.
    auto child = childWatch.lock();
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent(false);  // without clean-up: the subtree keeps its work
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    scene->addChild(parent);
    parent->removeFromParent(true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("later"));
}

TEST_F(Nodes, AddingAndRemovingInsideAnUpdateIsSafe) {
    struct Spawner : Node {
        int frames = 0;
        void update(float) override {
            ++frames;
            auto n = Node::create();
            n->runAction(moveBy(0.1f, {1, 0}));
            addChild(n);
            // From the fourth frame on, the count reaches 4 and the oldest child goes, leaving 3.
            // That child is three frames old and its move needs six, so it is removed with its
            // action still running, during the scene's own update.
            if (getChildrenCount() > 3) {
                removeChild(getChildren().front().get());
            }
        }
    };
    auto spawner = std::make_shared<Spawner>();
    scene->addChild(spawner);
    spawner->scheduleUpdate();
    frames(20);
    EXPECT_EQ(spawner->frames, 20);
    EXPECT_EQ(spawner->getChildrenCount(), 3u);
}
