/*
 * Tells whether a widget may take a touch: isTouchable tests the node's own state and box first,
 * then walks up its parents and tests the box of each clipping scroll view.
 */
#include "engine/widgets/WidgetTouch.h"

#include "engine/widgets/ScrollView.h"

namespace engine::widgets {

bool isShownOnScreen(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) {
            return false;
        }
    }
    return true;
}

bool containsWorldPoint(const Node& node, Vec2 worldPoint) {
    const Size size = node.getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    // In the node's own space the box is upright, however the node is moved, scaled or rotated.
    const Vec2 local = node.convertToNodeSpace(worldPoint);
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool isTouchable(const Node& node, Vec2 worldPoint) {
    if (!node.isRunning() || !isShownOnScreen(node) || !containsWorldPoint(node, worldPoint)) {
        return false;
    }
    for (const Node* n = node.getParent(); n; n = n->getParent()) {
        // With clipping off, content outside the view still shows, so it can be touched.
        if (const auto* view = dynamic_cast<const ScrollView*>(n);
            view && view->isClippingEnabled() && !containsWorldPoint(*view, worldPoint)) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::widgets
