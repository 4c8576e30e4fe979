#pragma once
// A menu: a node whose direct children are menu items. It takes a touch that begins on an
// item (and swallows it, so nothing behind the menu sees it); an enabled item is selected while
// the finger stays on it and is activated only when the touch ends on the same item. A touch
// on a disabled item is swallowed and does nothing: a button locked for its animation must not
// let the tap through to the game behind it. A touch that begins elsewhere is left to whatever
// is behind. A menu that is hidden, or at scale 0
// (itself or any ancestor), takes no touches, and neither do such items.

#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/widgets/MenuItem.h"

namespace engine {

class Menu : public Node {
public:
    static Ptr<Menu> create();
    static Ptr<Menu> create(const std::vector<Ptr<MenuItem>>& items);
    Menu();

    void addItem(Ptr<MenuItem> item) { addChild(std::move(item)); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The enabled item under a point (design points), front-most first; nullptr when none can
    // take it.
    MenuItem* getItemAt(Vec2 worldPoint) const;
    // The item under a point whether enabled or not (shown on screen); nullptr when none.
    MenuItem* getAnyItemAt(Vec2 worldPoint) const;

    void onEnter() override;
    void cleanup() override;

private:
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);
    void touchCancelled(Touch& touch);
    void release();

    bool enabled_ = true;
    bool listening_ = false;
    int touchId_ = -1;       // the touch the menu follows, -1 when none
    WeakPtr<Node> pressed_;  // the item that touch began on
};

}  // namespace engine
