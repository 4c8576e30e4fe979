/*
 * Keeps the enabled and selected state of a menu item, runs its callback, and shows the picture
 * that fits the state. Each state change ends in the virtual updateImages, which does nothing in
 * the base class and switches visibility in MenuItemImage. The factories turn names into nodes and
 * hand them to one create, which fills the picture slots and sets the callback.
 */
#include "engine/widgets/MenuItem.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// An item picture; a missing frame or file has already been named in the log by the sprite.
NodePtr pictureFromFrame(const std::string& frame) {
    return frame.empty() ? nullptr : Sprite::createWithSpriteFrameName(frame);
}

NodePtr pictureFromFile(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

// ===== MenuItem =====

Ptr<MenuItem> MenuItem::create(Callback callback) {
    auto item = std::make_shared<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        // Cleared so that an item disabled under a finger does not come back looking pressed when
        // enabled again.
        selected_ = false;
    }
    updateImages();
}

void MenuItem::selected() {
    selected_ = true;
    updateImages();
}

void MenuItem::unselected() {
    selected_ = false;
    updateImages();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) {
        return;
    }
    // The callback may remove the item, or replace the callback; keep both alive for the call.
    const NodePtr keepAlive = shared_from_this();
    // Calling the copy lets the callback set a new one on this item without destroying the
    // function that is running.
    const Callback callback = callback_;
    callback(this);
}

// ===== MenuItemImage =====

Ptr<MenuItemImage> MenuItemImage::create(NodePtr normal, NodePtr selected, NodePtr disabled,
                                         Callback callback) {
    auto item = std::make_shared<MenuItemImage>();
    if (!normal) {
        engine::log("menu item: no normal picture; the item shows nothing");
    }
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(callback));
    return item;
}

Ptr<MenuItemImage> MenuItemImage::createWithFrames(const std::string& normalFrame,
                                                   const std::string& selectedFrame,
                                                   Callback callback) {
    // No disabled picture is given, so such an item keeps its normal look when disabled unless
    // setDisabledImage is called later.
    return create(pictureFromFrame(normalFrame), pictureFromFrame(selectedFrame), nullptr,
                  std::move(callback));
}

Ptr<MenuItemImage> MenuItemImage::createWithFiles(const std::string& normalFile,
                                                  const std::string& selectedFile,
                                                  Callback callback) {
    return create(pictureFromFile(normalFile), pictureFromFile(selectedFile), nullptr,
                  std::move(callback));
}

MenuItemImage::MenuItemImage() = default;

// Swaps the node in one of the three slots; a null image just empties it. The slot has to be
// filled before updateImages runs, because that method reads the slots to choose what is visible,
// and a newly added picture must not show beside the current one.
void MenuItemImage::placeImage(NodePtr& slot, NodePtr image, int zOrder) {
    if (slot) {
        slot->removeFromParent();
    }
    slot = std::move(image);
    if (slot) {
        // Pictures fill the item's box from its bottom-left corner.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot, zOrder);
    }
    updateImages();
}

void MenuItemImage::setNormalImage(NodePtr image) {
    placeImage(normal_, std::move(image), 0);
    // Only the normal picture sets the size; a larger selected or disabled one does not widen the
    // item. Without a normal picture the size is zero.
    setContentSize(normal_ ? normal_->getContentSize() : Size{});
}

void MenuItemImage::setSelectedImage(NodePtr image) {
    placeImage(selected_, std::move(image), 0);
}

void MenuItemImage::setDisabledImage(NodePtr image) {
    placeImage(disabled_, std::move(image), 0);
}

// Shows one picture and hides the others. An enabled, selected item with no selected picture shows
// the normal one, as does a disabled item with no disabled picture.
void MenuItemImage::updateImages() {
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_) {
        shown = disabled_.get();
    } else if (isEnabled() && isSelected() && selected_) {
        shown = selected_.get();
    }
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

}  // namespace engine
