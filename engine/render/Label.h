#pragma once
// Text nodes. A TrueType label draws UTF-8 text (Cyrillic included) with a font file and size,
// a text colour and an optional outline, on one or more lines ('\n' breaks a line; with a set
// width, long lines wrap at spaces), aligned inside its box. Without dimensions the box is the
// text's own size. A character-map label draws one fixed-size cell of a picture per character.
//
// The content size is right as soon as the label is made or its text changes: the text is laid
// out and rasterised there and then, not at the first draw. A font or map that cannot be read
// gives a log line naming the file and a label that shows nothing (size 0); it never fails.
// Default anchor (0.5, 0.5).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class FontFace;

class Label : public Node {
public:
    // `fontFile` relative to the resource root, or absolute. `dimensions` 0 x 0 = sized to the
    // text; a width alone wraps lines at it and sizes the height to the text.
    static Ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                    float fontSize, Size dimensions = {},
                                    TextHAlignment hAlignment = TextHAlignment::Left,
                                    TextVAlignment vAlignment = TextVAlignment::Top);
    // `imageFile` holds cells of itemWidth x itemHeight, row by row, the first for `startChar`.
    static Ptr<Label> createWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight,
                                        int startChar);

    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Colour of the glyphs (the node colour and opacity tint them further).
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    // An outline of `width` pixels around every glyph; width <= 0 removes it.
    void enableOutline(Color4B color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineWidth() const { return outlineWidth_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }
    int getLineCount() const { return lineCount_; }
    // False when the font or character map could not be read (the label shows nothing).
    bool isUsable() const;

    // The rasterised text (TrueType labels) or the character map.
    const Ptr<Texture>& getTexture() const { return texture_; }

    void draw(DrawContext& context, const Affine& world, const Color4F& color) override;

private:
    enum class Kind { TrueType, CharMap };
    void refresh();
    void layoutTrueType();
    void layoutCharMap();
    std::vector<std::string> breakLines(const std::string& text) const;

    Kind kind_ = Kind::TrueType;
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    std::shared_ptr<FontFace> font_;
    std::shared_ptr<FontFace> outlineFont_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    int lineCount_ = 0;
    Ptr<Texture> texture_;

    // Character maps.
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

}  // namespace engine
