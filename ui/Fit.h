#pragma once
// Fitting pictures and texts into the room a screen has: the same layout on a tablet and on a
// tall phone, shrunk where it would otherwise run off the screen or out of its plate.

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Label.h"
#include "engine/widgets/Button.h"

// The scale (at most 1) at which `content` fits into `room`.
inline float scaleToFit(engine::Size content, engine::Size room) {
    if (content.width <= 0 || content.height <= 0) {
        return 1;
    }
    return std::min({1.0f, room.width / content.width, room.height / content.height});
}

// Shrinks a text (or any node) so that it fits into `room`, in its parent's points; a text that
// fits keeps its size.
inline void shrinkToFit(engine::Node& node, engine::Size room) {
    node.setScale(scaleToFit(node.getContentSize(), room));
}

// Shrinks a button's title so that it stays inside the button with a margin on each side
// (`share` of the button's width and height).
inline void fitTitle(engine::Button& button, float share = 0.86f) {
    if (engine::Label* title = button.getTitleLabel()) {
        const engine::Size b = button.getContentSize();
        shrinkToFit(*title, {share * b.width, share * b.height});
    }
}
