/*
 * Turns what is on screen into queued, timed input. Each step advances a frame counter and sends
 * the events that have fallen due; only when the queue is empty and the current wait is over does
 * it take a new snapshot of the scene and let one screen handler choose what to do. Handlers
 * recognise things by node name and tag in that snapshot, then queue taps, drags or the back key
 * and usually set a wait. Pointers into the snapshot die with the next look, so memory between
 * decisions is kept as frame numbers, tags and one weak pointer.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Menu.h"
#include "game/ColourTags.h"
#include "game/Playfield.h"

using namespace engine;

namespace {

// About a fifth of a second: how long a player takes to see something new and act on it.
constexpr int kReaction = 12;
// A player looks again every tenth of a second.
constexpr int kLookEvery = 6;
// Fingers: taps use the first, the super power the next two.
constexpr int kTapFinger = 0;
constexpr int kLeftHold = 1;
constexpr int kRightHold = 2;

// Both ends count as figures, so the range covers 42 tags. The main menu also demands an empty
// name of the node.
constexpr int kFigureTagFirst = 100;
constexpr int kFigureTagLast = 141;

struct RockKind {
    const char* name;
    int hits;  // right-colour shots it takes
};
constexpr RockKind kRocks[] = {{"lbr", 1}, {"mbr", 2}, {"bbr", 3},
                               {"lrr", 1}, {"mrr", 2}, {"brr", 3}};
// Zero means "not a rock", which play() uses to pass over other nodes; "mbr" gives 2.
int hitsFor(const std::string& name) {
    for (const RockKind& rock : kRocks) {
        if (name == rock.name) {
            return rock.hits;
        }
    }
    return 0;
}

Vec2 centre(const Rect& box) {
    return {box.getMidX(), box.getMidY()};
}

}  // namespace

// ===== construction =====

Autoplay::Autoplay(uint64_t seed, bool takeVideos)
    : takeVideos_(takeVideos), state_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {
    // A xorshift state of zero stays zero for good. The multiplier is odd and the arithmetic wraps
    // at 64 bits, so exactly one seed lands here.
    if (state_ == 0) {
        state_ = 1;
    }
}

float Autoplay::uniform() {
    // xorshift64*: the player's own dice, so the game's random draws stay the game's.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to (2^24 - 1) / 2^24 and
    // never reaches 1.
    return static_cast<float>((state_ * 0x2545f4914f6cdd1dull) >> 40) / static_cast<float>(1 << 24);
}

// ===== one frame =====

void Autoplay::step(double) {
    ++frame_;
    // Sent before the early return below, so that a gesture already queued carries on while
    // decisions are on hold.
    sendDue();
    // A wait ends at the next multiple of kLookEvery: wait(8) set at frame 60 holds until 68, and
    // the next look comes at 72.
    if (frame_ < nextDecision_ || !events_.empty() || frame_ % kLookEvery != 0) {
        return;
    }
    look();
    if (seen_.empty()) {
        return;
    }
    // Pop-ups come before the screens because the nodes of the screen beneath may still be found
    // in the same snapshot.
    if (answerPopUps()) {
        return;
    }
    if (const Seen* lives = find("substrateLifes"); lives && onScreen(lives->box)) {
        // Clearing both timers makes the next menu or end-of-run screen start its delay afresh
        // instead of counting from an earlier visit.
        menuSince_ = deathSince_ = -1;
        play();
        return;
    }
    if (const Seen* next = find("next"); next && onScreen(next->box)) {
        menuSince_ = -1;
        afterDeath();
        return;
    }
    deathSince_ = -1;
    if (const Seen* dice = find("dice"); dice && onScreen(dice->box)) {
        menuSince_ = -1;
        skinMenu(*dice);
        return;
    }
    const Seen* tape = find("tape");
    const Seen* skins = find("skins");
    if (tape && skins && onScreen(tape->box) && onScreen(skins->box)) {
        mainMenu();
        return;
    }
    // No known screen is up, perhaps in the middle of a transition, so the menu must settle again
    // from its next sighting.
    menuSince_ = -1;
}

// ===== screens =====

bool Autoplay::answerPopUps() {
    if (const Seen* rate = find("rateWindow"); rate && inView(rate->box)) {
        if (const Seen* later = find("later")) {
            tap(centre(later->box));
            wait(60);
        }
        // True even when no button was found: the caller then leaves the screen underneath alone
        // for this look.
        return true;
    }
    if (const Seen* window = find("AdWindow"); window && inView(window->box)) {
        // Let it come to rest first: it drops in with a bounce.
        const Vec2 at = centre(window->box);
        const Vec2 middle{origin_.x + size_.width * 0.5f, origin_.y + size_.height * 0.5f};
        // Only the height is compared. With the middle of the view at 1024, a window centred at
        // 1030 is left for a later look and one at 1027 is answered.
        if (std::abs(at.y - middle.y) > 4) {
            return true;
        }
        if (const Seen* ok = find("okButton")) {
            tap(centre(ok->box));
            wait(90);
            return true;
        }
        // The offer's icons: play in the middle of the window, close to the right at the foot.
        const Seen* play = nullptr;
        const Seen* close = nullptr;
        for (const Seen& s : seen_) {
            // An icon counts only if its parent is a Menu sitting directly in this window, which
            // keeps out buttons of the screen behind.
            if (s.node->getParent() == nullptr ||
                dynamic_cast<Menu*>(s.node->getParent()) == nullptr ||
                s.node->getParent()->getParent() != window->node) {
                continue;
            }
            // Distance is the sum of the horizontal and vertical offsets; the icon with the
            // smallest sum is taken as play.
            const float toMiddle =
                std::abs(centre(s.box).y - at.y) + std::abs(centre(s.box).x - at.x);
            if (!play || toMiddle < std::abs(centre(play->box).y - at.y) +
                                        std::abs(centre(play->box).x - at.x)) {
                play = &s;
            }
            // y grows upwards, so this asks for an icon more than a point below the window's
            // centre, and the rightmost of those wins.
            if (centre(s.box).y < at.y - 1 && (!close || s.box.getMidX() > close->box.getMidX())) {
                close = &s;
            }
        }
        const Seen* choice = takeVideos_ ? play : close;
        if (choice) {
            tap(centre(choice->box));
            wait(120);
        }
        return true;
    }
    if (const Seen* quit = find("QuitPopUp"); quit && inView(quit->box)) {
        return true;  // it goes away by itself
    }
    if (const Seen* pause = find("substratePause"); pause && inView(pause->box)) {
        back();  // the back key resumes
        wait(60);
        return true;
    }
    return false;
}

bool Autoplay::releaseSuperPower() {
    const Seen* bar = find("barYellow");
    // Either sign is enough: the bar nearly opaque (above 200 of 255), or the tutorial arrow on
    // screen.
    const bool ready = bar && bar->node->getDisplayedOpacity() > 200;
    const Seen* arrow = find("TutorialCloud2");
    if (!ready && !(arrow && onScreen(arrow->box))) {
        return false;
    }
    const Vec2 left{origin_.x + size_.width * 0.25f, origin_.y + size_.height * 0.3f};
    const Vec2 right{origin_.x + size_.width * 0.75f, origin_.y + size_.height * 0.3f};
    // Both halves held, then one finger lifts; the other follows.
    events_.push_back({frame_ + 1, Event::Kind::Down, kLeftHold, left});
    // Events go in by rising frame because sendDue() looks only at the front of the queue. Both
    // fingers are down from frame +3 to +8.
    events_.push_back({frame_ + 3, Event::Kind::Down, kRightHold, right});
    events_.push_back({frame_ + 8, Event::Kind::Up, kRightHold, right});
    events_.push_back({frame_ + 14, Event::Kind::Up, kLeftHold, left});
    wait(60);
    return true;
}

bool Autoplay::underPrompt() {
    const Seen* cloud = find("TutorialCloud");
    // A cloud less than 2 points wide is treated as not there, so normal aiming goes on.
    if (!cloud || !onScreen(cloud->box) || cloud->box.size.width < 2) {
        return false;
    }
    // A prompt accepts one side only; try them in turn, the red side first.
    const bool red = promptSide_++ % 2 == 0;
    tap({origin_.x + size_.width * (red ? 0.75f : 0.25f), origin_.y + size_.height * 0.3f});
    wait(30);
    return true;
}

void Autoplay::play() {
    // The super power is tried first; a true from either means input is already queued, and aiming
    // as well would mix a second tap into it.
    if (releaseSuperPower() || underPrompt()) {
        return;
    }
    // Shots in flight carry the number of their firing as their name.
    int shots[3] = {0, 0, 0};
    for (const Seen& s : seen_) {
        if (isNumber(s.node->getName()) &&
            (s.node->getTag() == kRed || s.node->getTag() == kBlue)) {
            // The colour tags index this array directly, so kRed and kBlue have to stay within 0
            // to 2.
            ++shots[s.node->getTag()];
        }
    }
    const int total = shots[kRed] + shots[kBlue];
    // The tap's finger goes down at +1 and up at +3, so its result is judged from the fourth frame
    // on. Two shots before and still two after marks that side as refused for 90 frames.
    if (lastTapFrame_ >= 0 && frame_ - lastTapFrame_ >= 4) {
        // A tap that made no shot: that side is not accepted for now.
        if (total <= lastShotCount_) {
            sideRefusedUntil_[lastTapSide_] = frame_ + 90;
        }
        lastTapFrame_ = -1;
    }

    // The lowest threat: a rock (or a bubble lower than every rock) still falling.
    const Seen* target = nullptr;
    int needed = 0;
    for (const Seen& s : seen_) {
        const std::string& name = s.node->getName();
        const int tag = s.node->getTag();
        if (tag != kRed && tag != kBlue) {
            continue;
        }
        const int hits = hitsFor(name);
        const bool bubble = name == "coin" || name == "heart";
        // Shots share the colour tags, but their numeric names give no hits and are not bubbles,
        // so they drop out here.
        if ((hits == 0 && !bubble) || !onScreen(s.box)) {
            continue;
        }
        // The lower edge decides, and on a tie the node seen first is kept.
        if (!target || s.box.getMinY() < target->box.getMinY()) {
            target = &s;
            needed = bubble ? 1 : hits;
        }
    }
    if (!target) {
        target_.reset();
        return;
    }
    // A target that has been destroyed locks to null and so never matches; the reaction time then
    // starts over for the new one.
    if (target_.lock().get() != target->node) {
        target_ = target->node->weak_from_this();
        targetSince_ = frame_;
    }
    if (frame_ - targetSince_ < kReaction) {
        return;
    }
    const int colour = target->node->getTag();
    // Shots already in flight are counted against the need: a "bbr" takes 3, so with two of its
    // colour flying one more is fired, and with three none.
    if (shots[colour] >= needed || total >= Playfield::kMostShotsInFlight) {
        return;
    }
    int side = colour == kBlue ? 0 : 1;
    if (sideRefusedUntil_[side] > frame_) {
        side = 1 - side;  // the other colour is what is asked for
    }
    // The count before the tap is noted now, for the check at the top of a later call to compare
    // with.
    lastShotCount_ = total;
    lastTapFrame_ = frame_;
    lastTapSide_ = side;
    // The height varies between 0.2 and 0.4 of the view, while the side is fixed by the quarter of
    // the width.
    tap({origin_.x + size_.width * (side == 0 ? 0.25f : 0.75f),
         origin_.y + size_.height * (0.2f + 0.2f * uniform())});
    wait(8);
}

void Autoplay::skinMenu(const Seen& dice) {
    // A throw or two of the dice, then back to the menu.
    if (diceThrows_ < 2) {
        ++diceThrows_;
        tap(centre(dice.box));
        wait(45);
        return;
    }
    // Reset on leaving, so that the next visit gets its two throws again.
    diceThrows_ = 0;
    back();
    wait(120);
}

void Autoplay::afterDeath() {
    if (deathSince_ < 0) {
        deathSince_ = frame_;
    }
    // The delay runs from the first sight of the button. The timer is not cleared by the tap, so
    // if the screen is still up after the wait it is tapped again without a new delay.
    if (frame_ - deathSince_ < 60) {
        return;
    }
    if (const Seen* next = find("next")) {
        tap(centre(next->box));
        wait(90);
    }
}

void Autoplay::mainMenu() {
    if (menuSince_ < 0) {
        menuSince_ = frame_;
    }
    // The menu slides in and its mission panel may change: look once it has settled.
    if (frame_ - menuSince_ < 90) {
        return;
    }
    const Seen* counter = find("coins");
    // Without a readable counter the purse is taken as 0, so no hero or mission skip is
    // affordable.
    const int coins = labelNumber(counter ? counter->node : nullptr, 0);
    const float middleX = origin_.x + size_.width * 0.5f;
    std::vector<const Seen*> figures;
    for (const Seen& s : seen_) {
        const int tag = s.node->getTag();
        if (tag >= kFigureTagFirst && tag <= kFigureTagLast && s.node->getName().empty()) {
            figures.push_back(&s);
        }
    }
    if (figures.empty()) {
        return;
    }
    // With the figures in order from left to right, two equally far from the middle resolve to the
    // left one in the strict comparisons below.
    std::sort(figures.begin(), figures.end(),
              [&](const Seen* a, const Seen* b) { return a->box.getMidX() < b->box.getMidX(); });
    const Seen* middle =
        *std::min_element(figures.begin(), figures.end(), [&](const Seen* a, const Seen* b) {
            return std::abs(a->box.getMidX() - middleX) < std::abs(b->box.getMidX() - middleX);
        });
    // No badge gives 0, meaning owned; a badge without a readable number gives -1, which is
    // neither owned nor for sale.
    auto priceOf = [](const Seen* figure) {
        Node* badge = figure->node->getChildByName("price");
        return badge ? labelNumber(badge->getChildByName("priceText"), -1) : 0;
    };
    // A coin badge is bought with coins; a star badge only by its mission.
    const Ptr<SpriteFrame> coinBadge =
        SpriteFrameCache::getInstance().getSpriteFrameByName("Coins.png");
    auto forCoins = [&](const Seen* figure) {
        auto* badge = dynamic_cast<Sprite*>(figure->node->getChildByName("price"));
        return badge && coinBadge && badge->isFrameDisplayed(coinBadge.get());
    };

    if (buyingTag_ >= 0 && frame_ - buyTapFrame_ > 90) {
        for (const Seen* f : figures) {
            if (f->node->getTag() == buyingTag_ && priceOf(f) != 0) {
                cannotBuy_.insert(buyingTag_);  // locked by a mission, or dearer than it looked
            }
        }
        buyingTag_ = -1;
    }

    // The next hero the coins pay for, nearest the middle.
    const Seen* buy = nullptr;
    for (const Seen* f : figures) {
        const int price = priceOf(f);
        if (price > 0 && price <= coins && forCoins(f) &&
            cannotBuy_.count(f->node->getTag()) == 0 &&
            (!buy ||
             std::abs(f->box.getMidX() - middleX) < std::abs(buy->box.getMidX() - middleX))) {
            buy = f;
        }
    }
    const float y = middle->box.getMidY();
    const float slot = size_.width * 0.5f;
    auto swipeToward = [&](const Seen* figure) {
        // One slot a drag, slowly enough not to fling the line-up.
        const float direction = figure->box.getMidX() > middleX ? -1.0f : 1.0f;
        // For a figure on the right the finger moves left. In a view 1536 wide a slot is 768, so
        // the drag goes from 307 right of the middle to 461 left of it, one slot in all.
        drag({middleX - direction * slot * 0.4f, y}, {middleX + direction * slot * 0.6f, y}, 30);
        wait(150);
    };
    if (buy) {
        // Only the middle figure is tapped. One further away is brought a slot nearer, and the
        // choice is made afresh on a later look.
        if (buy == middle) {
            buyingTag_ = buy->node->getTag();
            buyTapFrame_ = frame_;
            tap(centre(buy->box));
            wait(60);
        } else {
            swipeToward(buy);
        }
        return;
    }

    // A mission skipped now and then, when the coins are plenty.
    if (const Seen* skip = find("skipMission")) {
        const int price = labelNumber(skip->node->getChildByName("price"), -1);
        // At least 50 coins must remain: a price of 30 needs 80. The draw comes last, so the dice
        // are used only when a skip is affordable, and then one time in five.
        if (price > 0 && coins >= price + 50 && uniform() < 0.2f) {
            tap(centre(skip->box));
            wait(150);
            return;
        }
    }

    // Now and then a visit to the skin menu, to dress the custom hero.
    if (const Seen* skins = find("skins");
        skins && runsPlayed_ > 0 && runsPlayed_ % 4 == 0 && !dressedAfterRun_.count(runsPlayed_)) {
        // The run count is the same on returning from the skin menu, so without this mark the
        // fourth run would lead back there endlessly.
        dressedAfterRun_.insert(runsPlayed_);
        tap(centre(skins->box));
        wait(120);
        return;
    }

    if (priceOf(middle) == 0) {
        ++runsPlayed_;
        tap(centre(middle->box));
        wait(120);
        return;
    }
    // The middle figure is not owned, so the line-up moves towards the nearest owned one; if there
    // is none, nothing is queued.
    const Seen* owned = nullptr;
    for (const Seen* f : figures) {
        if (priceOf(f) == 0 && (!owned || std::abs(f->box.getMidX() - middleX) <
                                              std::abs(owned->box.getMidX() - middleX))) {
            owned = f;
        }
    }
    if (owned) {
        swipeToward(owned);
    }
}

// ===== fingers =====

void Autoplay::tap(Vec2 at) {
    if (std::getenv("GG_AUTOPLAY_DEBUG")) {
        engine::log("autoplay: frame %ld tap (%.0f, %.0f)", frame_, at.x, at.y);
    }
    events_.push_back({frame_ + 1, Event::Kind::Down, kTapFinger, at});
    events_.push_back({frame_ + 3, Event::Kind::Up, kTapFinger, at});
}

void Autoplay::drag(Vec2 from, Vec2 to, int frames) {
    events_.push_back({frame_ + 1, Event::Kind::Down, kTapFinger, from});
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // With 30 frames the moves fall on +2 to +31, the last exactly at the end point, and the
        // finger lifts at +38.
        events_.push_back({frame_ + 1 + i, Event::Kind::Move, kTapFinger, from + (to - from) * t});
    }
    // Held still a moment before lifting, so the line-up snaps instead of gliding on.
    events_.push_back({frame_ + frames + 8, Event::Kind::Up, kTapFinger, to});
}

void Autoplay::back() {
    events_.push_back({frame_ + 1, Event::Kind::Back, 0, {}});
}

void Autoplay::sendDue() {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    while (!events_.empty() && events_.front().frame <= frame_) {
        // Copied, because popping the front ends the life of the element a reference would point
        // to.
        const Event e = events_.front();
        events_.pop_front();
        if (e.kind == Event::Kind::Back) {
            dispatcher.dispatchKey(KeyCode::Back, true);
            dispatcher.dispatchKey(KeyCode::Back, false);
            continue;
        }
        Touch touch;
        touch.id = e.finger;
        touch.location = e.at;
        const TouchPhase phase = e.kind == Event::Kind::Down   ? TouchPhase::Began
                                 : e.kind == Event::Kind::Move ? TouchPhase::Moved
                                                               : TouchPhase::Ended;
        dispatcher.dispatchTouches(phase, {touch});
    }
}

// ===== seeing =====

void Autoplay::look() {
    // This invalidates every pointer find() has handed out. With no running scene the list stays
    // empty and step() does nothing more.
    seen_.clear();
    Director& director = Director::getInstance();
    origin_ = director.getVisibleOrigin();
    size_ = director.getVisibleSize();
    Scene* scene = director.getRunningScene();
    if (!scene) {
        return;
    }
    // Depth first, keeping only what can be seen: shown, not see-through, not shrunk to nothing.
    std::vector<Node*> stack{scene};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) {
            continue;
        }
        // Children are queued before the opacity check, so a see-through parent is left out while
        // its children are still looked at; a hidden one takes its whole subtree with it.
        for (const NodePtr& child : node->getChildren()) {
            stack.push_back(child.get());
        }
        if (node == scene || node->getDisplayedOpacity() == 0) {
            continue;
        }
        const Size content = node->getContentSize();
        // All four corners are needed because a node may be turned: a square of 100 at 45 degrees
        // gets an upright box about 141 wide.
        const Vec2 corners[4] = {node->convertToWorldSpace({0, 0}),
                                 node->convertToWorldSpace({content.width, 0}),
                                 node->convertToWorldSpace({0, content.height}),
                                 node->convertToWorldSpace({content.width, content.height})};
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        // Nodes with no content width, such as plain containers, are kept. A width of 100 scaled
        // to 0.004 measures 0.4 and is dropped.
        if (content.width > 0 && (maxX - minX < 0.5f || maxY - minY < 0.5f)) {
            continue;  // scaled to nothing
        }
        seen_.push_back({node, Rect(minX, minY, maxX - minX, maxY - minY)});
    }
}

// When names repeat, the first in walk order wins: a parent before its children, and a later
// sibling before an earlier one.
const Autoplay::Seen* Autoplay::find(const std::string& name) const {
    for (const Seen& s : seen_) {
        if (s.node->getName() == name) {
            return &s;
        }
    }
    return nullptr;
}

bool Autoplay::onScreen(const Rect& box) const {
    // A sliver along an edge is not something a player would notice.
    constexpr float kSliver = 8;
    // In a view from 0 to 1536, a box must reach beyond 8 and begin before 1528; the same margin
    // applies vertically.
    return box.getMaxX() > origin_.x + kSliver &&
           box.getMinX() < origin_.x + size_.width - kSliver &&
           box.getMaxY() > origin_.y + kSliver &&
           box.getMinY() < origin_.y + size_.height - kSliver;
}

bool Autoplay::inView(const Rect& box) const {
    const Vec2 at = centre(box);
    return at.x > origin_.x && at.x < origin_.x + size_.width && at.y > origin_.y &&
           at.y < origin_.y + size_.height;
}

bool Autoplay::isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Autoplay::labelNumber(Node* node, int fallback) {
    // A null node fails the cast too, so callers can pass the result of a child lookup unchecked.
    auto* label = dynamic_cast<Label*>(node);
    if (!label || label->getString().empty()) {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(label->getString().c_str(), &end, 10);
    // Leading digits are enough: "25x" reads as 25, while text that does not start with a number
    // gives the fallback.
    return end == label->getString().c_str() ? fallback : static_cast<int>(value);
}
