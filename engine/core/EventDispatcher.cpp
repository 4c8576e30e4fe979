/*
 * Delivers touches and keys to listeners attached to nodes of the running scene, front to back.
 * Each event builds a fresh sorted list of raw registration pointers and walks it while handlers
 * may add or remove listeners. Removal therefore only sets a flag during a dispatch, and prune
 * erases the entries once dispatching_ is back to 0. Touch state spans events: active_ remembers
 * where a touch began and was last, and claims_ ties it to the single-touch listeners that
 * accepted it on Began.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"

namespace engine {
namespace {

// Numbers every node of the tree in the order it is drawn: children with a negative z-order
// before their parent, the rest after it.
void numberInDrawOrder(const Node* node, size_t& next,
                       std::unordered_map<const Node*, size_t>& out) {
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z-order, since the loop stops at the first one that
    // is not negative. A parent with children at -1 and 0 is numbered 1, between their 0 and 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i].get(), next, out);
    }
    out[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i].get(), next, out);
    }
}

}  // namespace

void EventDispatcher::add(std::unique_ptr<Registration> registration) {
    // Registrations are held by pointer, so growing the vector in the middle of a dispatch leaves
    // the pointers being walked valid. A listener added then is first asked on the next event.
    registration->order = arrivals_++;
    registrations_.push_back(std::move(registration));
}

void EventDispatcher::addListener(Ptr<TouchListener> listener, Node* node) {
    auto r = std::make_unique<Registration>();
    r->node = node;
    // The weak reference tells when the node has died without keeping it alive. The node must not
    // be null and must already be owned by a shared pointer, or the registration counts as expired
    // from the start.
    r->alive = node->weak_from_this();
    r->single = std::move(listener);
    add(std::move(r));
}

void EventDispatcher::addListener(Ptr<MultiTouchListener> listener, Node* node) {
    auto r = std::make_unique<Registration>();
    r->node = node;
    r->alive = node->weak_from_this();
    r->multi = std::move(listener);
    add(std::move(r));
}

void EventDispatcher::addListener(Ptr<KeyListener> listener, Node* node) {
    auto r = std::make_unique<Registration>();
    r->node = node;
    r->alive = node->weak_from_this();
    r->key = std::move(listener);
    add(std::move(r));
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    for (const auto& r : registrations_) {
        if (r->node == node) {
            r->removed = true;
        }
    }
    // While a dispatch is running its list still points at these entries, so erasing waits for the
    // prune at its end.
    if (dispatching_ == 0) {
        prune();
    }
}

void EventDispatcher::clear() {
    for (const auto& r : registrations_) {
        r->removed = true;
    }
    claims_.clear();
    active_.clear();
    if (dispatching_ == 0) {
        prune();
    }
}

size_t EventDispatcher::getListenerCount() const {
    return static_cast<size_t>(std::count_if(
        registrations_.begin(), registrations_.end(),
        [](const std::unique_ptr<Registration>& r) { return !r->removed && !r->alive.expired(); }));
}

void EventDispatcher::prune() {
    std::erase_if(registrations_, [](const std::unique_ptr<Registration>& r) {
        return r->removed || r->alive.expired();
    });
    // A claim holds a strong reference to its listener; dropping claims with no registration left
    // lets go of listeners that were removed in the middle of a touch.
    std::erase_if(claims_, [&](const Claim& c) {
        return std::none_of(
            registrations_.begin(), registrations_.end(),
            [&](const std::unique_ptr<Registration>& r) { return r->single == c.listener; });
    });
}

std::vector<EventDispatcher::Registration*> EventDispatcher::listenersInPriority() {
    std::vector<Registration*> out;
    const Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return out;
    }
    std::unordered_map<const Node*, size_t> drawIndex;
    size_t next = 0;
    numberInDrawOrder(scene, next, drawIndex);
    for (const auto& r : registrations_) {
        // Checked before the lookup because the raw address of a dead node may since have been
        // reused by a new one in the scene.
        if (r->removed || r->alive.expired()) {
            continue;
        }
        const auto it = drawIndex.find(r->node);
        if (it == drawIndex.end()) {
            continue;  // not in the running scene
        }
        r->drawIndex = it->second;
        out.push_back(r.get());
    }
    // Front first; among listeners of one node, the first registered first.
    std::stable_sort(out.begin(), out.end(), [](const Registration* a, const Registration* b) {
        return a->drawIndex != b->drawIndex ? a->drawIndex > b->drawIndex : a->order < b->order;
    });
    return out;
}

void EventDispatcher::setObservers(
    std::function<void(TouchPhase, const std::vector<Touch>&)> touches,
    std::function<void(KeyCode, bool)> keys) {
    touchObserver_ = std::move(touches);
    keyObserver_ = std::move(keys);
}

void EventDispatcher::dispatchTouches(TouchPhase phase, std::vector<Touch> touches) {
    if (touchObserver_) {
        // The observer gets the touches as they arrived, before previous and start locations are
        // filled in below.
        touchObserver_(phase, touches);
    }
    // Fill in where each touch began and where it was last.
    for (Touch& t : touches) {
        auto known = std::find_if(active_.begin(), active_.end(),
                                  [&](const Touch& a) { return a.id == t.id; });
        // A touch that begins, or that is not known, starts from its present location. Began on an
        // id still in active_ starts that entry afresh, and an unknown Moved is taken up as if it
        // began here; an unknown Ended or Cancelled is not stored.
        if (phase == TouchPhase::Began || known == active_.end()) {
            t.previousLocation = t.location;
            t.startLocation = t.location;
            if (known != active_.end()) {
                *known = t;
            } else if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
                active_.push_back(t);
            }
        } else {
            // For a touch that began at x = 10, moved to 14 and now moves to 20, this gives
            // previous 14 and start 10.
            t.previousLocation = known->location;
            t.startLocation = known->startLocation;
            known->previousLocation = known->location;
            known->location = t.location;
        }
    }

    // A counter rather than a flag, so that a dispatch started from inside a handler does not
    // prune the list the outer one is still walking.
    ++dispatching_;
    const std::vector<Registration*> listeners = listenersInPriority();
    // These pointers refer to elements of touches, which must not be resized until the listeners
    // have run. A change a handler makes to a Touch is seen by the listeners behind it.
    std::vector<Touch*> remaining;
    for (Touch& t : touches) {
        remaining.push_back(&t);
    }

    for (Registration* r : listeners) {
        if (remaining.empty()) {
            break;
        }
        // An earlier handler of this same event may have removed this listener after the list was
        // made.
        if (r->removed) {
            continue;
        }
        if (r->single) {
            const Ptr<TouchListener> listener = r->single;
            // This also skips touches the listener claimed earlier: they pass on to the listeners
            // behind it, and the claim is dropped when the touch ends.
            if (!listener->enabled) {
                continue;
            }
            std::vector<Touch*> kept;
            for (Touch* t : remaining) {
                bool claimed = false;
                if (phase == TouchPhase::Began) {
                    // Without an onTouchBegan handler nothing can be claimed, and the listener
                    // then gets none of the later phases either.
                    if (listener->onTouchBegan && listener->onTouchBegan(*t)) {
                        claims_.push_back({t->id, listener});
                        claimed = true;
                    }
                } else {
                    const auto c =
                        std::find_if(claims_.begin(), claims_.end(), [&](const Claim& cl) {
                            return cl.touchId == t->id && cl.listener == listener;
                        });
                    if (c != claims_.end()) {
                        claimed = true;
                        // The claim is erased before the handler runs, because a handler that
                        // calls clear would invalidate the iterator c.
                        if (phase != TouchPhase::Moved) {
                            claims_.erase(c);
                        }
                        const auto& handler = phase == TouchPhase::Moved ? listener->onTouchMoved
                                              : phase == TouchPhase::Ended
                                                  ? listener->onTouchEnded
                                                  : listener->onTouchCancelled;
                        if (handler) {
                            handler(*t);
                        }
                    }
                }
                // Only a touch both claimed and swallowed is withheld. If two touches begin and a
                // swallowing listener claims one, the other still goes on; a claim without
                // swallowing lets several listeners follow one touch.
                if (!(claimed && listener->swallowTouches)) {
                    kept.push_back(t);
                }
            }
            remaining.swap(kept);
        } else if (r->multi) {
            const Ptr<MultiTouchListener> listener = r->multi;
            if (!listener->enabled) {
                continue;
            }
            const auto& handler = phase == TouchPhase::Began   ? listener->onTouchesBegan
                                  : phase == TouchPhase::Moved ? listener->onTouchesMoved
                                  : phase == TouchPhase::Ended ? listener->onTouchesEnded
                                                               : listener->onTouchesCancelled;
            if (handler) {
                // The list is passed on unchanged, so multi-touch listeners further back get the
                // same touches.
                handler(remaining);
            }
        }
    }

    // Ends the bookkeeping by id, including claims whose listeners were not reached because they
    // were disabled or a listener in front swallowed the touch.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const Touch& t : touches) {
            std::erase_if(active_, [&](const Touch& a) { return a.id == t.id; });
            std::erase_if(claims_, [&](const Claim& c) { return c.touchId == t.id; });
        }
    }
    --dispatching_;
    if (dispatching_ == 0) {
        prune();
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (keyObserver_) {
        keyObserver_(key, pressed);
    }
    ++dispatching_;
    for (Registration* r : listenersInPriority()) {
        // Keys have no claims: every enabled key listener in the running scene gets the event. The
        // flags are read just before each call, so an earlier handler can still remove or disable
        // a later listener.
        if (r->removed || !r->key || !r->key->enabled) {
            continue;
        }
        const Ptr<KeyListener> listener = r->key;
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) {
            handler(key);
        }
    }
    --dispatching_;
    if (dispatching_ == 0) {
        prune();
    }
}

}  // namespace engine
