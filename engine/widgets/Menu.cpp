/*
 * Follows one touch at a time over its child items and activates an item when the touch ends where
 * it began. touchBegan records the finger and the item, touchMoved switches the selected look, and
 * touchEnded or release clears both records. The item is held weakly, so each step locks it again
 * and copes with its having been destroyed.
 */
#include "engine/widgets/Menu.h"

#include "engine/core/Director.h"
#include "engine/widgets/WidgetTouch.h"

namespace engine {

Ptr<Menu> Menu::create() {
    return std::make_shared<Menu>();
}

Ptr<Menu> Menu::create(const std::vector<Ptr<MenuItem>>& items) {
    auto menu = create();
    for (const auto& item : items) {
        menu->addItem(item);
    }
    return menu;
}

Menu::Menu() {
    setContentSize(Director::getInstance().getDesignResolution());
    // Opacity set on the menu carries over to its items.
    setCascadeOpacityEnabled(true);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A touch in progress is dropped, so its later events no longer match touchId_ and activate
    // nothing.
    if (!enabled) {
        release();
    }
}

void Menu::onEnter() {
    Node::onEnter();
    if (listening_) {
        return;
    }
    widgets::listenForTouches(*this, true, &Menu::touchBegan, &Menu::touchMoved, &Menu::touchEnded,
                              &Menu::touchCancelled);
    listening_ = true;
}

void Menu::cleanup() {
    Node::cleanup();  // drops the listener
    listening_ = false;
    release();
}

MenuItem* Menu::getItemAt(Vec2 worldPoint) const {
    // The front-most item decides: a disabled one hides an enabled one beneath it instead of
    // passing the point through.
    MenuItem* item = getAnyItemAt(worldPoint);
    return item && item->isEnabled() ? item : nullptr;
}

MenuItem* Menu::getAnyItemAt(Vec2 worldPoint) const {
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && widgets::isTouchable(*item, worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch& touch) {
    if (!enabled_ || touchId_ >= 0 || !widgets::isShownOnScreen(*this)) {
        return false;
    }
    MenuItem* item = getAnyItemAt(touch.location);
    if (!item) {
        return false;
    }
    touchId_ = touch.id;
    // For a disabled item pressed_ stays empty while touchId_ is set. The touch is thus claimed to
    // its end, and the later steps find nothing to act on.
    if (item->isEnabled()) {
        pressed_ = item->weak_from_this();
        item->selected();
    }
    return true;
}

void Menu::touchMoved(Touch& touch) {
    if (touch.id != touchId_) {
        return;
    }
    const auto pressed = std::dynamic_pointer_cast<MenuItem>(pressed_.lock());
    if (!pressed) {
        return;
    }
    // The item looks pressed only while the finger is on it.
    const bool onIt = getItemAt(touch.location) == pressed.get();
    if (onIt && !pressed->isSelected()) {
        pressed->selected();
    } else if (!onIt && pressed->isSelected()) {
        pressed->unselected();
    }
}

void Menu::touchEnded(Touch& touch) {
    if (touch.id != touchId_) {
        return;
    }
    const auto pressed = std::dynamic_pointer_cast<MenuItem>(pressed_.lock());
    // Cleared before the callback can run, so the menu is ready for a new touch by then.
    touchId_ = -1;
    pressed_.reset();
    if (!pressed) {
        return;
    }
    pressed->unselected();
    // The item may have been disabled, hidden or moved to another parent during the touch, so
    // everything is checked again here.
    const bool endedOnIt = enabled_ && widgets::isShownOnScreen(*this) &&
                           pressed->getParent() == this &&
                           getItemAt(touch.location) == pressed.get();
    if (endedOnIt) {
        pressed->activate();
    }
}

void Menu::touchCancelled(Touch& touch) {
    if (touch.id == touchId_) {
        release();
    }
}

void Menu::release() {
    if (const auto pressed = std::dynamic_pointer_cast<MenuItem>(pressed_.lock())) {
        pressed->unselected();
    }
    pressed_.reset();
    touchId_ = -1;
}

}  // namespace engine
