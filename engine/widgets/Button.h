#pragma once
// A UI button: a normal, pressed and disabled picture (frames or files), an optional title, and
// a touch handler that sees every phase of a touch that began on it:
//   Began, then Moved as the finger moves, then Ended when the touch ends on the button or
//   Cancelled when it ends elsewhere (or is cancelled, or becomes a drag of a scroll view the
//   button sits in).
// A disabled, hidden or zero-scaled button takes no touches. With nine-slice scaling on, the
// pictures stretch to the button's content size with their corners kept; without it a set
// content size stretches the whole picture.

#include <functional>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

namespace engine {

class Label;
class ScrollView;

class Button : public Node {
public:
    enum class ImageSource { File, Frame };
    using TouchHandler = std::function<void(Button* sender, TouchPhase phase)>;

    static Ptr<Button> create();
    // Empty names: no picture for that state (the normal one shows instead).
    static Ptr<Button> create(const std::string& normal, const std::string& pressed = {},
                              const std::string& disabled = {},
                              ImageSource source = ImageSource::File);
    Button();

    // ----- pictures -----
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, ImageSource source = ImageSource::File);
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // The stretchable centre of the picture (see Scale9Sprite); empty = the middle third.
    void setCapInsets(const Rect& centre);
    void setContentSize(Size size) override;
    Node* getNormalPicture() const { return pictures_[0].get(); }
    Node* getPressedPicture() const { return pictures_[1].get(); }
    Node* getDisabledPicture() const { return pictures_[2].get(); }

    // ----- title -----
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    // Relative to the resource root, or absolute.
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const { return titleColor_; }
    // nullptr until there is a title.
    Label* getTitleLabel() const { return title_.get(); }

    // ----- touches -----
    void setTouchHandler(TouchHandler handler) { handler_ = std::move(handler); }
    void addTouchEventListener(TouchHandler handler) { setTouchHandler(std::move(handler)); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The finger is down on the button (the pressed picture shows).
    bool isHighlighted() const { return highlighted_; }
    // True by default: touches the button takes do not reach what lies behind it.
    void setSwallowTouches(bool on);

    void onEnter() override;
    void cleanup() override;

private:
    struct PictureName {
        std::string name;
        ImageSource source = ImageSource::File;
    };

    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);
    void touchCancelled(Touch& touch);
    void send(TouchPhase phase);
    void setHighlighted(bool on);
    void endTouch();
    ScrollView* enclosingScrollView() const;

    NodePtr makePicture(const PictureName& wanted) const;
    void rebuildPictures();
    void layoutPictures();
    void showPicture();
    void rebuildTitle();

    PictureName names_[3];  // normal, pressed, disabled
    NodePtr pictures_[3];
    bool scale9_ = false;
    Rect capInsets_;
    bool sizeSet_ = false;  // setContentSize was called: pictures follow the size

    std::string titleText_;
    std::string titleFont_ = "fonts/Comfortaa-Light.ttf";
    float titleSize_ = 30;
    Color3B titleColor_ = Color3B::white();
    Ptr<Label> title_;

    TouchHandler handler_;
    Ptr<TouchListener> listener_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool listening_ = false;
    int touchId_ = -1;
    bool takenByScroll_ = false;  // the touch became a drag of the enclosing scroll view
};

}  // namespace engine
