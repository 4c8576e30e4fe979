/*
 * Turns a string into something a node can draw, either by rasterising it with a font into one
 * texture or by picking a fixed cell of a picture for each byte. The two factories fill in the
 * fields and load the font or picture, then call refresh(), which lays the label out according to
 * its kind. Setters store their value and call refresh() too, so the content size and texture are
 * up to date before the next draw(). A null font or texture is the mark of a label that can't show
 * text, and both layout and drawing test for it.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Backend.h"
#include "engine/render/DrawContext.h"

namespace engine {
namespace {

std::string resolveFontPath(const std::string& file) {
    if (!file.empty() && file.front() == '/') {
        return file;
    }
    return files::resourcePath(file);
}

}  // namespace

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, Size dimensions, TextHAlignment hAlignment,
                                TextVAlignment vAlignment) {
    auto label = std::make_shared<Label>();
    label->kind_ = Kind::TrueType;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlignment;
    label->vAlign_ = vAlignment;
    label->text_ = text;
    // The font is opened at a whole size, so 17.5 becomes 18, while getFontSize() still reports
    // the 17.5 asked for.
    label->font_ =
        backend::openFont(resolveFontPath(fontFile), static_cast<int>(std::lround(fontSize)));
    if (!label->font_) {
        log("Label: font \"%s\" at size %.1f cannot be used; the label shows nothing",
            fontFile.c_str(), fontSize);
    }
    // Has to come after the fields above are set: the layout reads the font, box and alignments.
    // It runs without a font too, to set the content size.
    label->refresh();
    return label;
}

Ptr<Label> Label::createWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight,
                                    int startChar) {
    auto label = std::make_shared<Label>();
    label->kind_ = Kind::CharMap;
    label->fontFile_ = imageFile;
    label->itemWidth_ = itemWidth;
    label->itemHeight_ = itemHeight;
    label->startChar_ = startChar;
    // draw() divides by both cell sizes, so a zero must not get past here with a texture set. With
    // texture_ left null, draw() returns before the division.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("Label: character map \"%s\" has cells of %dx%d; the label shows nothing",
            imageFile.c_str(), itemWidth, itemHeight);
    } else {
        label->texture_ = TextureCache::getInstance().addImage(imageFile);
        if (!label->texture_) {
            log("Label: character map \"%s\" cannot be loaded; the label shows nothing",
                imageFile.c_str());
        } else if (label->texture_->getContentSize().width < itemWidth ||
                   label->texture_->getContentSize().height < itemHeight) {
            log("Label: character map \"%s\" is smaller than one %dx%d cell", imageFile.c_str(),
                itemWidth, itemHeight);
            // Dropping the picture makes isUsable() false and gives the label an empty content
            // size.
            label->texture_.reset();
        }
    }
    label->refresh();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() = default;

bool Label::isUsable() const {
    return kind_ == Kind::TrueType ? font_ != nullptr : texture_ != nullptr;
}

void Label::setString(const std::string& text) {
    // Equal text stops here because refresh() would rasterise the whole label again.
    if (text == text_) {
        return;
    }
    text_ = text;
    refresh();
}

void Label::setTextColor(Color4B color) {
    if (color == textColor_) {
        return;
    }
    textColor_ = color;
    refresh();
}

void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0, width);
    // The outline width is fixed when a font is opened, so each call drops the old outline font
    // and opens another. Width 0 leaves none, which is how disableOutline() works.
    outlineFont_.reset();
    if (kind_ == Kind::TrueType && outlineWidth_ > 0) {
        outlineFont_ = backend::openFont(resolveFontPath(fontFile_),
                                         static_cast<int>(std::lround(fontSize_)), outlineWidth_);
    }
    refresh();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which the layout takes as "fit this side to the text".
    dimensions_ = {std::max(0.0f, width), std::max(0.0f, height)};
    refresh();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, vAlign_);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) {
        return;
    }
    hAlign_ = h;
    vAlign_ = v;
    refresh();
}

void Label::refresh() {
    if (kind_ == Kind::TrueType) {
        layoutTrueType();
    } else {
        layoutCharMap();
    }
}

// Splits at '\n' first, then wraps each piece by itself, so blank lines survive. Empty text gives
// one empty line, not none.
std::vector<std::string> Label::breakLines(const std::string& text) const {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // The outline takes room on both sides: a box 100 wide with an outline of 2 leaves 96 for the
    // glyphs.
    const int maxWidth = static_cast<int>(dimensions_.width) - 2 * outlineWidth_;
    if (dimensions_.width <= 0 || !font_) {
        return lines;
    }
    // Wrap at spaces; a single word wider than the box stays whole on its own line.
    std::vector<std::string> wrapped;
    for (const std::string& line : lines) {
        std::string current;
        size_t pos = 0;
        while (pos <= line.size()) {
            size_t space = line.find(' ', pos);
            if (space == std::string::npos) {
                space = line.size();
            }
            const std::string word = line.substr(pos, space - pos);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // With room for 96, if "one two" measures 80 and "one two six" 120, "one two" is
            // finished and "six" starts the next line. The space at the break is dropped.
            if (!current.empty() && font_->measureWidth(candidate) > maxWidth) {
                wrapped.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            pos = space + 1;
        }
        wrapped.push_back(current);
    }
    return wrapped;
}

void Label::layoutTrueType() {
    if (!font_) {
        lineCount_ = 0;
        texture_.reset();
        setContentSize(dimensions_);
        return;
    }
    const std::vector<std::string> lines = breakLines(text_);
    // breakLines() returns one line even for empty text, so that case is counted apart.
    lineCount_ = text_.empty() ? 0 : static_cast<int>(lines.size());
    const int ow = outlineFont_ ? outlineWidth_ : 0;
    std::vector<int> widths;
    widths.reserve(lines.size());
    int textW = 0;
    for (const std::string& line : lines) {
        widths.push_back(font_->measureWidth(line) + 2 * ow);
        textW = std::max(textW, widths.back());
    }
    const int skip = font_->lineSkip();
    // Lines are one skip apart and only the last adds its full height: three lines with skip 20,
    // height 24 and outline 2 need 40 + 24 + 4 = 68.
    const int textH =
        text_.empty() ? 0
                      : skip * (static_cast<int>(lines.size()) - 1) + font_->lineHeight() + 2 * ow;
    const int boxW = dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width)) : textW;
    const int boxH =
        dimensions_.height > 0 ? static_cast<int>(std::ceil(dimensions_.height)) : textH;
    setContentSize({static_cast<float>(boxW), static_cast<float>(boxH)});
    // The content size is already set, so an empty text in a fixed box can keep the box's size
    // while having no texture.
    if (boxW <= 0 || boxH <= 0 || textW <= 0) {
        texture_.reset();
        return;
    }
    Image image(boxW, boxH);
    int top = 0;
    if (vAlign_ == TextVAlignment::Center) {
        // Text taller than its box gives a negative top: 68 in a box of 40 starts at -14,
        // overhanging equally above and below.
        top = (boxH - textH) / 2;
    } else if (vAlign_ == TextVAlignment::Bottom) {
        top = boxH - textH;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        if (hAlign_ == TextHAlignment::Center) {
            x = (boxW - widths[i]) / 2;
        } else if (hAlign_ == TextHAlignment::Right) {
            x = boxW - widths[i];
        }
        const int y = top + static_cast<int>(i) * skip;
        // The outline goes down first so that the fill covers its inside. The fill is shifted by
        // the outline width on both axes to sit in the middle of it.
        if (outlineFont_) {
            outlineFont_->drawLine(lines[i], outlineColor_, image, x, y);
        }
        font_->drawLine(lines[i], textColor_, image, x + ow, y + ow);
    }
    if (texture_) {
        // Keeps the same Texture object, so a pointer taken from getTexture() still refers to this
        // label's picture after a change of text.
        texture_->setImage(std::move(image));
    } else {
        texture_ = Texture::create(std::move(image), "<label " + fontFile_ + ">");
    }
}

void Label::layoutCharMap() {
    lineCount_ = text_.empty() ? 0 : 1;
    if (!texture_) {
        setContentSize({});
        return;
    }
    // Width counts bytes, not letters: a two-byte UTF-8 character takes two cells, and '\n' takes
    // one instead of breaking the line.
    setContentSize({static_cast<float>(itemWidth_) * static_cast<float>(text_.size()),
                    static_cast<float>(itemHeight_)});
}

void Label::draw(DrawContext& context, const Affine& world, const Color4F& color) {
    if (!texture_) {
        return;
    }
    const Color4B tint = DrawContext::toColor4B(color);
    const Size size = getContentSize();
    if (kind_ == Kind::TrueType) {
        // Image rows run downwards while y runs upwards, so the low edge of the rectangle takes v
        // = 1. The text colour is already in the pixels; tint adds only the node's colour.
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        context.addRect(texture_.get(), BlendMode::Alpha, world, {0, 0, size.width, size.height},
                        uvs, tint);
        return;
    }
    // Cells are counted in points, which a picture of the half-scale pack has twice its pixels.
    const float texW = texture_->getContentSize().width;
    const float texH = texture_->getContentSize().height;
    // Only whole cells count: a picture 100 wide with cells of 12 has 8 columns, and the last 4
    // are ignored.
    const int columns = static_cast<int>(texW) / itemWidth_;
    const int cells = columns * (static_cast<int>(texH) / itemHeight_);
    for (size_t i = 0; i < text_.size(); ++i) {
        // Without the cast, bytes above 127 would be negative where char is signed. With
        // startChar_ 48, '7' (55) gives cell 7.
        const int cell = static_cast<unsigned char>(text_[i]) - startChar_;
        if (cell < 0 || cell >= cells) {
            continue;  // no picture for it: a gap of one cell
        }
        // With 8 columns, cell 19 is column 3 of row 2; at 12 wide in a picture of 96, u runs from
        // 0.375 to 0.5.
        const float u0 = static_cast<float>((cell % columns) * itemWidth_) / texW;
        const float v0 = static_cast<float>((cell / columns) * itemHeight_) / texH;
        const float u1 = u0 + static_cast<float>(itemWidth_) / texW;
        const float v1 = v0 + static_cast<float>(itemHeight_) / texH;
        const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        const Rect cellRect{static_cast<float>(i) * static_cast<float>(itemWidth_), 0,
                            static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)};
        context.addRect(texture_.get(), BlendMode::Alpha, world, cellRect, uvs, tint);
    }
}

}  // namespace engine
