#pragma once
// Texts drawn once. A label draws its text again at every change of its colour, outline or
// alignment; this one is made with no text, given those first and its text last, so that the
// text is rasterised one time instead of once for each setting (a text of a screen is a good
// part of the frame that builds it).

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Label.h"

struct TextLook {
    engine::Color4B colour{255, 255, 255, 255};
    int outlineWidth = 0;  // none
    engine::Color4B outlineColour{0, 0, 0, 255};
    engine::Size dimensions;  // 0 x 0: the text's own size; a width alone wraps at it
    engine::TextHAlignment alignment = engine::TextHAlignment::Left;

    TextLook& ink(engine::Color4B c) {
        colour = c;
        return *this;
    }
    TextLook& outline(engine::Color4B c, int width) {
        outlineColour = c;
        outlineWidth = width;
        return *this;
    }
    TextLook& box(engine::Size d) {
        dimensions = d;
        return *this;
    }
    TextLook& aligned(engine::TextHAlignment a) {
        alignment = a;
        return *this;
    }
};

inline engine::Ptr<engine::Label> drawnText(const std::string& text, const std::string& font,
                                            float size, const TextLook& look) {
    auto label = engine::Label::createWithTTF("", font, size, look.dimensions, look.alignment);
    label->setTextColor(look.colour);
    if (look.outlineWidth > 0) {
        label->enableOutline(look.outlineColour, look.outlineWidth);
    }
    label->setString(text);
    return label;
}
