#pragma once
// Menu items: what a Menu holds. An item is enabled or not, selected while a finger is on it,
// and activated (its callback called) when a touch that began on it ends on it.
// MenuItemImage shows a normal picture, and a selected and a disabled one when it has them.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    static Ptr<MenuItem> create(Callback callback = {});
    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // Called by the menu: the finger came onto the item, or left it.
    virtual void selected();
    virtual void unselected();
    // Calls the callback (when the item is enabled).
    virtual void activate();

protected:
    // The pictures follow the state.
    virtual void updateImages() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    // Pictures from nodes (usually sprites); selected and disabled may be null, then the normal
    // picture shows in that state. A null normal picture gives an empty item and a log line.
    static Ptr<MenuItemImage> create(NodePtr normal, NodePtr selected = nullptr,
                                     NodePtr disabled = nullptr, Callback callback = {});
    // Pictures from sprite-sheet frames; an empty name = no picture for that state.
    static Ptr<MenuItemImage> createWithFrames(const std::string& normalFrame,
                                               const std::string& selectedFrame = {},
                                               Callback callback = {});
    // Pictures from image files (relative to the resource root).
    static Ptr<MenuItemImage> createWithFiles(const std::string& normalFile,
                                              const std::string& selectedFile = {},
                                              Callback callback = {});

    MenuItemImage();

    // The content size follows the normal picture.
    void setNormalImage(NodePtr image);
    void setSelectedImage(NodePtr image);
    void setDisabledImage(NodePtr image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

protected:
    void updateImages() override;

private:
    void placeImage(NodePtr& slot, NodePtr image, int zOrder);

    NodePtr normal_;
    NodePtr selected_;
    NodePtr disabled_;
};

}  // namespace engine
