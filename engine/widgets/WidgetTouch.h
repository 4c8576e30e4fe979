#pragma once
// What every touchable widget asks before it takes a touch: is it on screen at all, and is the
// point inside it (and inside every scroll view that clips it); and how it gets its touches.

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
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

// Sends the touches that reach `widget` to its four handlers (`cancelled` may be the same member
// as `ended`), through a listener the dispatcher keeps for the widget until its cleanup. The
// listener is returned so that its swallowing can be changed later.
template <class Widget>
Ptr<TouchListener> listenForTouches(Widget& widget, bool swallow, bool (Widget::*began)(Touch&),
                                    void (Widget::*moved)(Touch&), void (Widget::*ended)(Touch&),
                                    void (Widget::*cancelled)(Touch&)) {
    Widget* w = &widget;
    auto listener = std::make_shared<TouchListener>();
    listener->swallowTouches = swallow;
    listener->onTouchBegan = [w, began](Touch& t) { return (w->*began)(t); };
    listener->onTouchMoved = [w, moved](Touch& t) { (w->*moved)(t); };
    listener->onTouchEnded = [w, ended](Touch& t) { (w->*ended)(t); };
    listener->onTouchCancelled = [w, cancelled](Touch& t) { (w->*cancelled)(t); };
    Director::getInstance().getEventDispatcher().addListener(listener, w);
    return listener;
}

}  // namespace engine::widgets
