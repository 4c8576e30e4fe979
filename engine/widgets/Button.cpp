/*
 * Shows one of up to three pictures under an optional title and turns touches into phases for a
 * handler. New names or a new scaling mode rebuild the pictures, which then go through layout and
 * a visibility choice, in that order. The touch methods follow a single finger, held in touchId_,
 * and report it to the nearest enclosing scroll view, which can claim it as a drag. Entering the
 * scene registers the listener; cleanup resets the touch state so that the button can enter again.
 */
#include "engine/widgets/Button.h"

#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/WidgetTouch.h"

namespace engine {
namespace {
// Indexes into names_ and pictures_. The picture getters in the header use the same numbers, so
// both must change together.
constexpr int kNormal = 0;
constexpr int kPressed = 1;
constexpr int kDisabled = 2;
constexpr int kTitleZ = 1;
}  // namespace

Ptr<Button> Button::create() {
    return std::make_shared<Button>();
}

Ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled, ImageSource source) {
    auto button = create();
    button->loadTextures(normal, pressed, disabled, source);
    return button;
}

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// ===== pictures =====

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, ImageSource source) {
    names_[kNormal] = {normal, source};
    names_[kPressed] = {pressed, source};
    names_[kDisabled] = {disabled, source};
    if (normal.empty()) {
        engine::log("button: no normal picture; the button shows nothing");
    }
    rebuildPictures();
}

NodePtr Button::makePicture(const PictureName& wanted) const {
    if (wanted.name.empty()) {
        return nullptr;
    }
    // A missing frame or file is named in the log by the sprite; the button stays usable.
    const bool frame = wanted.source == ImageSource::Frame;
    // The two modes use different node types, which is why switching mode has to build new
    // pictures.
    if (scale9_) {
        auto picture = frame ? Scale9Sprite::createWithSpriteFrameName(wanted.name)
                             : Scale9Sprite::create(wanted.name);
        if (picture && !(capInsets_ == Rect())) {
            picture->setCapInsets(capInsets_);
        }
        return picture;
    }
    return frame ? NodePtr(Sprite::createWithSpriteFrameName(wanted.name))
                 : NodePtr(Sprite::create(wanted.name));
}

void Button::rebuildPictures() {
    for (NodePtr& picture : pictures_) {
        if (picture) {
            picture->removeFromParent();
            picture.reset();
        }
    }
    for (int i = 0; i < 3; ++i) {
        pictures_[i] = makePicture(names_[i]);
        if (pictures_[i]) {
            pictures_[i]->setAnchorPoint({0, 0});
            pictures_[i]->setPosition(0, 0);
            addChild(pictures_[i], 0);
        }
    }
    // The Node:: call bypasses this class's override, which would set sizeSet_. The size therefore
    // keeps following the normal picture on later loads until a caller sets one, and is zero
    // without a normal picture.
    if (!sizeSet_) {
        Node::setContentSize(pictures_[kNormal] ? pictures_[kNormal]->getContentSize() : Size{});
    }
    layoutPictures();
    showPicture();
}

// Fits the pictures to the button and centres the title. With a set size of 200 x 50, a plain 100
// x 100 picture gets scales 2 and 0.5, while a nine-slice one keeps scale 1 and takes 200 x 50 as
// its content size.
void Button::layoutPictures() {
    const Size size = getContentSize();
    for (const NodePtr& picture : pictures_) {
        if (!picture) {
            continue;
        }
        if (scale9_) {
            picture->setScale(1);
            if (sizeSet_) {
                picture->setContentSize(size);
            }
            continue;
        }
        const Size own = picture->getContentSize();
        // A picture with no width or height stays at scale 1, since its size is a divisor here.
        if (sizeSet_ && own.width > 0 && own.height > 0) {
            picture->setScale(size.width / own.width, size.height / own.height);
        } else {
            picture->setScale(1);
        }
    }
    if (title_) {
        title_->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

// The disabled state wins over the highlight, and a state without its own picture falls back to
// the normal one. Every change of enabled_ or highlighted_ must be followed by this call.
void Button::showPicture() {
    int shown = kNormal;
    if (!enabled_ && pictures_[kDisabled]) {
        shown = kDisabled;
    } else if (enabled_ && highlighted_ && pictures_[kPressed]) {
        shown = kPressed;
    }
    for (int i = 0; i < 3; ++i) {
        if (pictures_[i]) {
            pictures_[i]->setVisible(i == shown);
        }
    }
}

void Button::setScale9Enabled(bool on) {
    if (scale9_ == on) {
        return;
    }
    scale9_ = on;
    rebuildPictures();
}

void Button::setCapInsets(const Rect& centre) {
    capInsets_ = centre;
    // In plain mode the insets are just stored; makePicture applies them once nine-slice scaling
    // is turned on.
    if (scale9_) {
        rebuildPictures();
    }
}

void Button::setContentSize(Size size) {
    sizeSet_ = true;
    Node::setContentSize(size);
    layoutPictures();
}

// ===== title =====

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    // An existing label is reused, even for an empty text; a label is built here only when there
    // is none.
    if (title_) {
        title_->setString(text);
        return;
    }
    rebuildTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    rebuildTitle();
}

void Button::setTitleFontSize(float size) {
    // Zero or a negative size keeps the previous one.
    titleSize_ = size > 0 ? size : titleSize_;
    rebuildTitle();
}

void Button::setTitleColor(Color3B color) {
    titleColor_ = color;
    if (title_) {
        title_->setTextColor({color.r, color.g, color.b, 255});
    }
}

// Font and size are given to the label when it is made, so changing either means a new label.
// Colour and position are then applied again from the stored fields.
void Button::rebuildTitle() {
    if (title_) {
        title_->removeFromParent();
        title_.reset();
    }
    if (titleText_.empty()) {
        return;
    }
    title_ = Label::createWithTTF(titleText_, titleFont_, titleSize_);
    if (!title_) {
        return;
    }
    title_->setAnchorPoint({0.5f, 0.5f});
    title_->setTextColor({titleColor_.r, titleColor_.g, titleColor_.b, 255});
    addChild(title_, kTitleZ);
    layoutPictures();
}

// ===== touches =====

void Button::setEnabled(bool enabled) {
    // Disabling does not end a touch in progress: touchId_ stays, moves no longer highlight, and
    // lifting the finger sends Cancelled even on the button.
    enabled_ = enabled;
    if (!enabled) {
        highlighted_ = false;
    }
    showPicture();
}

void Button::setSwallowTouches(bool on) {
    swallow_ = on;
    // Before the button has entered there is no listener; onEnter passes the stored value on.
    if (listener_) {
        listener_->swallowTouches = on;
    }
}

void Button::onEnter() {
    Node::onEnter();
    // Entering again without a cleanup in between must not register a second listener.
    if (listening_) {
        return;
    }
    listener_ = widgets::listenForTouches(*this, swallow_, &Button::touchBegan, &Button::touchMoved,
                                          &Button::touchEnded, &Button::touchCancelled);
    listening_ = true;
}

void Button::cleanup() {
    Node::cleanup();  // drops the listener
    listening_ = false;
    listener_.reset();
    touchId_ = -1;
    takenByScroll_ = false;
    highlighted_ = false;
    showPicture();
}

ScrollView* Button::enclosingScrollView() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(n)) {
            return view;
        }
    }
    return nullptr;
}

void Button::send(TouchPhase phase) {
    if (handler_) {
        // The handler may remove the button; keep it alive through the call.
        const NodePtr keepAlive = shared_from_this();
        const TouchHandler handler = handler_;
        handler(this, phase);
    }
}

void Button::setHighlighted(bool on) {
    if (highlighted_ != on) {
        highlighted_ = on;
        showPicture();
    }
}

// Runs before the final phase is sent, so the handler finds the button released and ready for
// another touch.
void Button::endTouch() {
    touchId_ = -1;
    takenByScroll_ = false;
    setHighlighted(false);
}

bool Button::touchBegan(Touch& touch) {
    // A second finger is refused while the first is down.
    if (!enabled_ || touchId_ >= 0 || !widgets::isTouchable(*this, touch.location)) {
        return false;
    }
    touchId_ = touch.id;
    takenByScroll_ = false;
    setHighlighted(true);
    if (ScrollView* view = enclosingScrollView()) {
        view->interceptTouch(TouchPhase::Began, touch);
    }
    send(TouchPhase::Began);
    return true;
}

void Button::touchMoved(Touch& touch) {
    if (touch.id != touchId_) {
        return;
    }
    ScrollView* view = enclosingScrollView();
    // The handler has already had its Cancelled, but the view still needs the moves to go on
    // scrolling.
    if (takenByScroll_) {
        if (view) {
            view->interceptTouch(TouchPhase::Moved, touch);
        }
        return;
    }
    if (view && view->interceptTouch(TouchPhase::Moved, touch)) {
        // A drag of the view, not a tap: the button lets go.
        takenByScroll_ = true;
        setHighlighted(false);
        send(TouchPhase::Cancelled);
        return;
    }
    // Sliding off drops the highlight and sliding back restores it; the handler gets Moved in both
    // cases.
    setHighlighted(enabled_ && widgets::isTouchable(*this, touch.location));
    send(TouchPhase::Moved);
}

void Button::touchEnded(Touch& touch) {
    if (touch.id != touchId_) {
        return;
    }
    if (ScrollView* view = enclosingScrollView()) {
        view->interceptTouch(TouchPhase::Ended, touch);
    }
    // Saved first because endTouch clears the flag. A touch the view took was reported as
    // Cancelled at that moment, so nothing more is sent for it.
    const bool wasTaken = takenByScroll_;
    const bool onButton = enabled_ && widgets::isTouchable(*this, touch.location);
    endTouch();
    if (!wasTaken) {
        send(onButton ? TouchPhase::Ended : TouchPhase::Cancelled);
    }
}

void Button::touchCancelled(Touch& touch) {
    if (touch.id != touchId_) {
        return;
    }
    if (ScrollView* view = enclosingScrollView()) {
        view->interceptTouch(TouchPhase::Cancelled, touch);
    }
    const bool wasTaken = takenByScroll_;
    endTouch();
    if (!wasTaken) {
        send(TouchPhase::Cancelled);
    }
}

}  // namespace engine
