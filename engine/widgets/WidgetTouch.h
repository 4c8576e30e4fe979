#pragma once
// What every touchable widget asks before it takes a touch: is it on screen at all, and is the
// point inside it (and inside every scroll view that clips it).

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine::widgets {

// The node and all its ancestors are visible and none is scaled to 0 on either axis. Screens
// hide things by scale 0, and a node at scale 0 must not take touches.
bool isShownOnScreen(const Node& node);

// `worldPoint` (design points) lies inside the node's content box, whatever its transform.
bool containsWorldPoint(const Node& node, Vec2 worldPoint);

// Also inside the view of every scroll view above the node: a widget scrolled out of sight
// cannot be touched.
bool isTouchable(const Node& node, Vec2 worldPoint);

}  // namespace engine::widgets
