/*
 * Builds a hero figure out of sprites hung on one body sprite, swaps their pictures and runs the
 * figure's motions. init asks the wallet once and builds either the full set of parts or a locked
 * silhouette with a price; initHero later turns the second into the first. The part pointers stay
 * null while the figure is locked, so the dressing methods return early unless open is set. Each
 * part is placed relative to the body's size, so a new body picture must be followed by the place
 * methods. When a frame is missing the basic hero's is shown, and the name members record whose
 * picture it is.
 */
#include "hero/Hero.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "progress/HalvornStore.h"
#include "progress/Roster.h"
#include "progress/Wallet.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {

constexpr const char* kFallbackHero = "Basic";
constexpr const char* kNoAccessoryFrame = "AmazonAccessories.png";
// The two depths of a whole figure in the host layer, switched by setZorder; the z-orders of the
// parts count only among the body's children.
constexpr int kBodyZ = 4;
constexpr int kBackZ = 3;

// "Basic" and "Head" give "BasicHead.png", so a roster name doubles as the prefix of its frames.
std::string partFrame(const std::string& hero, const char* part) {
    return hero + part + ".png";
}

bool frameExists(const std::string& frame) {
    return SpriteFrameCache::getInstance().hasFrame(frame);
}

// The part of `hero`, or of the basic hero when that frame is missing (one log line).
// `usedHero` learns whose part it is. Never null: with no frame at all the sprite is empty.
Ptr<Sprite> makePart(const std::string& hero, const char* part, std::string* usedHero = nullptr) {
    std::string owner = hero;
    if (!frameExists(partFrame(hero, part))) {
        engine::log("hero: no frame %s, using the basic hero's", partFrame(hero, part).c_str());
        owner = kFallbackHero;
    }
    if (usedHero) {
        *usedHero = owner;
    }
    return Sprite::createWithSpriteFrameNameOrEmpty(partFrame(owner, part));
}

// Re-pictures an existing part sprite, with the same fallback; answers whose part it shows.
std::string repicture(Sprite* sprite, const std::string& hero, const char* part) {
    // With no sprite there is nothing to change, and the requested name is handed back as if it
    // were shown.
    if (!sprite) {
        return hero;
    }
    if (sprite->setSpriteFrame(partFrame(hero, part))) {
        return hero;
    }
    engine::log("hero: no frame %s, using the basic hero's", partFrame(hero, part).c_str());
    sprite->setSpriteFrame(partFrame(kFallbackHero, part));
    return kFallbackHero;
}

// Roster index of a part owner's name; the basic hero for a name outside the roster.
int layoutIndexOf(const std::string& hero) {
    // A negative index marks an unknown name. A figure may be built under a name that has no
    // roster row, and it then borrows the free hero's measurements.
    const int index = rosterIndexOf(hero);
    return index >= 0 ? index : kFirstFreeHero;
}

// Guards the table lookups by index: a stray one costs a log line and a wrong-looking part, not a
// read outside the roster.
int safeIndex(int index) {
    if (isRosterIndex(index)) {
        return index;
    }
    engine::log("hero: roster index %d is outside the roster, using the basic hero", index);
    return kFirstFreeHero;
}

}  // namespace

// ===== construction and dressing =====

Hero::Hero(Node* host, const std::string& heroName, int index) : hostLayer(host) {
    // hostLayer has to be set by now, because both build paths add the body to it.
    init(heroName, index);
}

Hero::~Hero() = default;

// The name picks the pictures while the index picks the layout row, price and badge; the two need
// not belong to the same hero. The part names start out as the requested name, and makePart
// overwrites them where it falls back.
void Hero::init(const std::string& heroName, int index) {
    index = safeIndex(index);
    visibleOrigin = Director::getInstance().getVisibleOrigin();
    visibleSize = Director::getInstance().getVisibleSize();
    type = index < kStarHeroCount;
    name = bodyName = handsName = pantsName = headName = heroName;
    // Ownership is read here and kept in open; a hero bought afterwards stays locked on screen
    // until initHero is called.
    open = Wallet::getInstance().getItemBalance(rosterItemId(index)) > 0;
    if (open) {
        buildOwned(index);
    } else {
        buildLocked(index);
    }
}

// The body is made and hung first, since createParts attaches the parts to it and reads its size.
void Hero::buildOwned(int index) {
    bodyRef = makePart(name, "Body", &bodyName);
    body = bodyRef.get();
    body->setAnchorPoint({0.5f, 0});
    body->setPosition(800, 0.45f * body->getContentSize().height);
    // The tag uses the same offset of 100 as setTag, so index 3 gives 103.
    hostLayer->addChild(bodyRef, kBodyZ, index + 100);
    createParts(index, false);
}

// Shows one picture of the whole figure and creates no hands, pants, head, accessory or shadow,
// which leaves those pointers null.
void Hero::buildLocked(int index) {
    bodyRef = Sprite::createWithSpriteFrameNameOrEmpty(name + ".png");
    body = bodyRef.get();
    const Size size = body->getContentSize();
    body->setAnchorPoint({0.5f, 0.25f});
    body->setPosition(800, 0.45f * size.height);
    hostLayer->addChild(bodyRef, kBodyZ, index + 100);

    auto badge = Sprite::createWithSpriteFrameNameOrEmpty(type ? "Stars.png" : "Coins.png");
    priceBadge = badge.get();
    badge->setScale(0.4f);
    badge->setPosition(0.5f * size.width, 0.5f * size.height);
    // The child names matter: initHero removes the badge by "price", and showMissions finds the
    // number by "priceText".
    body->addChild(badge, 0, "price");

    const int price = HalvornStore::getPrice(rosterItemId(index));
    auto label = Label::createWithTTF(std::to_string(price), "fonts/Comfortaa-Bold.ttf", 80);
    // If the label cannot be created the badge simply stays without a number.
    if (label) {
        const Size badgeSize = badge->getContentSize();
        label->setPosition(0.38f * badgeSize.width, 0.5f * badgeSize.height);
        badge->addChild(label, 0, "priceText");
    }
}

void Hero::createParts(int index, bool fadeInParts) {
    const Size size = body->getContentSize();
    const PartLayout& layout = partLayout(index);

    auto left = makePart(name, "LeftHand", &handsName);
    // The right hand asks for the hero the left hand ended up with, so a missing left frame turns
    // both hands into the basic hero's instead of a mixed pair.
    auto right = makePart(handsName, "RightHand");
    auto legs = makePart(name, "Pants", &pantsName);
    auto top = makePart(name, "Head", &headName);
    leftHand = left.get();
    rightHand = right.get();
    pants = legs.get();
    head = top.get();

    // The anchor comes from the hero whose hands are really shown, because it belongs to the
    // picture and not to the requested hero.
    left->setAnchorPoint(partLayout(layoutIndexOf(handsName)).handAnchor);
    right->setAnchorPoint(partLayout(layoutIndexOf(handsName)).handAnchor);
    body->addChild(left, -1);
    body->addChild(right, -1);
    body->addChild(legs, -1);
    head->setAnchorPoint({0.5f, 0.55f});
    body->addChild(top, 2);

    // An accessory sprite is made even for a hero without one, hidden by scale 0, so that
    // setAccessories later has a sprite to re-picture.
    Ptr<Sprite> extra;
    if (hasAccessory(layout) && frameExists(partFrame(name, "Accessories"))) {
        extra = Sprite::createWithSpriteFrameName(partFrame(name, "Accessories"));
    }
    if (!extra) {
        if (hasAccessory(layout)) {
            engine::log("hero: no frame %s, the accessory stays hidden",
                        partFrame(name, "Accessories").c_str());
        }
        extra = Sprite::createWithSpriteFrameNameOrEmpty(kNoAccessoryFrame);
        extra->setScale(0);
    }
    accessory = extra.get();
    accessory->setAnchorPoint({0.5f, 0.5f});
    // The offset counts from the middle of the body's bottom edge: on a body 200 wide an x offset
    // of 10 lands at 110.
    accessory->setPosition(0.5f * size.width + layout.accessoryOffset.x, layout.accessoryOffset.y);
    body->addChild(extra, layout.accessoryZ);

    // The shadow must be added before placePants runs, which finds it by name to position it and
    // would otherwise skip it.
    auto shadow = Sprite::createWithSpriteFrameNameOrEmpty("heroShadow.png");
    shadow->setScale(0.5f);
    body->addChild(shadow, -2, "heroShadow");

    placeHands();
    placePants(layoutIndexOf(pantsName), layoutIndexOf(bodyName));
    placeHead();

    // Only the unlocking path fades. The parts are made transparent first so they do not flash at
    // full strength; the body's own fade is started by initHero.
    if (fadeInParts) {
        for (Sprite* part : {leftHand, rightHand, pants, head}) {
            part->setOpacity(0);
            part->runAction(engine::fadeIn(0.5f));
        }
        if (hasAccessory(layout)) {
            accessory->setOpacity(0);
            accessory->runAction(engine::fadeIn(0.5f));
        }
    }
}

// Does nothing on a hero already open, so a repeated call cannot add a second set of parts. The
// index is worked out from the name, as the one given to init is not kept.
void Hero::initHero() {
    if (open) {
        return;
    }
    const int index = layoutIndexOf(name);
    bodyName = handsName = pantsName = headName = name;
    open = true;
    body->removeChildByName("price");
    // This pointer does not own the badge just removed, and showMissions relies on null to tell
    // that there is none.
    priceBadge = nullptr;
    // The silhouette's sprite becomes the body, so its tag and depth in the host layer carry over.
    // The picture must change before createParts, which measures it.
    repicture(body, name, "Body");
    body->setPosition(1, 1);
    body->setAnchorPoint({0.5f, 0});
    body->setOpacity(0);
    createParts(index, true);
    body->runAction(engine::fadeIn(0.5f));
}

// Dresses everything from one hero in a single pass, body first because the placements read its
// size. The member name is left alone, so getName still answers the hero the figure was built as.
void Hero::setFullSkin(const std::string& heroName, int index) {
    if (!open) {
        return;
    }
    index = safeIndex(index);
    const PartLayout& layout = partLayout(index);
    bodyName = repicture(body, heroName, "Body");
    handsName = repicture(leftHand, heroName, "LeftHand");
    repicture(rightHand, handsName, "RightHand");
    leftHand->setAnchorPoint(layout.handAnchor);
    rightHand->setAnchorPoint(layout.handAnchor);
    placeHands();
    pantsName = repicture(pants, heroName, "Pants");
    placePants(index, index);
    headName = repicture(head, heroName, "Head");
    placeHead();
    const Size size = body->getContentSize();
    // The picture is swapped only for a hero that has an accessory; without one, or without its
    // frame, the old picture is hidden by scale 0.
    if (hasAccessory(layout) && accessory->setSpriteFrame(partFrame(heroName, "Accessories"))) {
        accessory->setPosition(0.5f * size.width + layout.accessoryOffset.x,
                               layout.accessoryOffset.y);
        accessory->setLocalZOrder(layout.accessoryZ);
        accessory->setScale(1);
    } else {
        accessory->setScale(0);
    }
    placeShadow(index, index);
}

void Hero::setBody(const std::string& heroName) {
    if (!open) {
        return;
    }
    bodyName = repicture(body, heroName, "Body");
    body->setPosition(visibleOrigin.x + 0.5f * visibleSize.width, visibleOrigin.y + kSideHeroY);
    // The new body may differ in size, so hands, pants and head are placed again. The accessory is
    // not, and needs a setAccessories call after this.
    initPartsAgain();
}

// Takes no index because heads share one fixed anchor, set in createParts.
void Hero::setHead(const std::string& heroName) {
    if (!open) {
        return;
    }
    headName = repicture(head, heroName, "Head");
    placeHead();
}

void Hero::setHands(const std::string& heroName, int index) {
    if (!open) {
        return;
    }
    handsName = repicture(leftHand, heroName, "LeftHand");
    repicture(rightHand, handsName, "RightHand");
    // A fallback picture takes the fallback hero's anchors too.
    const int anchorIndex = handsName == heroName ? safeIndex(index) : layoutIndexOf(handsName);
    leftHand->setAnchorPoint(partLayout(anchorIndex).handAnchor);
    rightHand->setAnchorPoint(partLayout(anchorIndex).handAnchor);
    placeHands();
}

void Hero::setPants(const std::string& heroName, int pantsIndex, int bodyIndex) {
    if (!open) {
        return;
    }
    pantsName = repicture(pants, heroName, "Pants");
    // As with the hands, fallback pants bring their own row. The body's row is passed separately
    // because the tuck belongs to the body, so a caller changing both gives the new body's index.
    const int used = pantsName == heroName ? safeIndex(pantsIndex) : layoutIndexOf(pantsName);
    placePants(used, safeIndex(bodyIndex));
}

void Hero::setAccessories(const std::string& heroName, int index) {
    if (!open) {
        return;
    }
    // Must precede safeIndex, which would turn such an index into the basic hero's and show an
    // accessory.
    if (index > 999) {
        accessory->setScale(0);
        return;
    }
    index = safeIndex(index);
    // Unlike the other parts, a missing accessory frame is not replaced by the basic hero's; the
    // accessory is hidden.
    if (!accessory->setSpriteFrame(partFrame(heroName, "Accessories"))) {
        engine::log("hero: no frame %s, the accessory stays hidden",
                    partFrame(heroName, "Accessories").c_str());
        accessory->setScale(0);
        return;
    }
    const PartLayout& layout = partLayout(index);
    const Size size = body->getContentSize();
    accessory->setPosition(0.5f * size.width + layout.accessoryOffset.x, layout.accessoryOffset.y);
    accessory->setLocalZOrder(layout.accessoryZ);
    accessory->setScale(1);
}

void Hero::initPartsAgain() {
    if (!open) {
        return;
    }
    placeHands();
    placePants(layoutIndexOf(pantsName), layoutIndexOf(bodyName));
    placeHead();
}

// ===== placement =====

void Hero::placeHands() {
    // The hands sit 20 units outside the body's edges: on a body 200 by 300 they land at (-20,
    // 198) and (220, 198).
    const Size size = body->getContentSize();
    leftHand->setPosition(-20, 0.66f * size.height);
    rightHand->setPosition(size.width + 20, 0.66f * size.height);
}

void Hero::placePants(int pantsIndex, int bodyIndex) {
    const Size size = body->getContentSize();
    const Vec2 anchor = partLayout(pantsIndex).pantsAnchor;
    // A larger anchor y lowers the pants. With anchor 0.8, tuck 0.1 and pants 100 tall, the point
    // 90 above their bottom meets the body's bottom edge, so 10 units reach up behind the body
    // instead of 20.
    pants->setAnchorPoint({anchor.x, anchor.y + partLayout(bodyIndex).pantsTuck});
    pants->setPosition(0.5f * size.width, 0);
    placeShadow(pantsIndex, bodyIndex);
}

void Hero::placeHead() {
    const Size size = body->getContentSize();
    head->setPosition(0.5f * size.width, size.height);
}

void Hero::placeShadow(int pantsIndex, int bodyIndex) {
    Sprite* shadow = getShadow();
    if (!shadow) {
        return;
    }
    const float p = pants->getContentSize().height;
    // With p = 100, pants anchor 0.8 and tuck 0.1 this is -85 - 80 + 80 = -85. The pants then end
    // at -90, so the shadow's anchor point lies 5 percent of their height above that end.
    const float y = -0.85f * p - partLayout(pantsIndex).pantsAnchor.y * p +
                    (0.9f - partLayout(bodyIndex).pantsTuck) * p;
    shadow->setPosition(0.5f * body->getContentSize().width, y);
}

// ===== play and carousel =====

void Hero::start() {
    if (open) {
        for (Sprite* hand : {leftHand, rightHand}) {
            hand->resume();  // paused by the end of the previous run
            // A negative y scale mirrors the hands upside down for the run; finish sets it back to
            // 1.
            hand->setScale(hand->getScaleX(), -1);
        }
    }
    // Carousel motions still running would pull against the move to the play position. The
    // callback holds a bare this, so the figure has to outlive that half second.
    body->stopAllActions();
    body->runAction(
        sequence(spawn(scaleTo(0.5f, 0.6f), moveTo(0.5f, {body->getPositionX(), 112.5f})),
                 callFunc([this] { runPowers(); })));
}

// Answers null when the layer has no child of that name, which is why callers test the result.
Sprite* Hero::hostSprite(const char* spriteName) const {
    return hostLayer->getChildByName<Sprite>(spriteName);
}

void Hero::runPowers() {
    for (const char* power : {"bluePower", "redPower"}) {
        if (Sprite* glow = hostSprite(power)) {
            glow->setOpacity(255);
        }
    }
}

void Hero::finish() {
    if (open) {
        for (Sprite* hand : {leftHand, rightHand}) {
            hand->pause();
            hand->setScale(hand->getScaleX(), 1);
        }
    }
    for (const char* power : {"bluePower", "redPower"}) {
        if (Sprite* glow = hostSprite(power)) {
            glow->setOpacity(0);
        }
    }
}

// Differs from finish3 only in the target height, 500 here against 375 there.
void Hero::finish2() {
    body->runAction(spawn(scaleTo(0.5f, 2), moveTo(0.5f, {body->getPositionX(), kSideHeroY})));
}

void Hero::finish3() {
    body->runAction(spawn(scaleTo(0.5f, 2), moveTo(0.5f, {body->getPositionX(), kMiddleHeroY})));
}

void Hero::shootGesture(Sprite* hand) {
    if (!hand) {
        return;
    }
    // The y scale stays negative to keep the flip made by start: the hand shrinks from -1 to -0.9
    // and returns.
    hand->runAction(sequence(scaleTo(0.1f, 1, -0.9f), scaleTo(0.1f, 1, -1)));
}

void Hero::leftShoot() {
    shootGesture(leftHand);
}

void Hero::rightShoot() {
    shootGesture(rightHand);
}

void Hero::showSuperPower() {
    std::vector<std::string> frames;
    for (int i = 1; i <= 12; ++i) {
        char frame[32];
        // Gives "SuperPower0001.png" to "SuperPower0012.png", 18 characters each and well within
        // the buffer.
        std::snprintf(frame, sizeof frame, "SuperPower00%02d.png", i);
        frames.emplace_back(frame);
    }
    const auto animation = Animation::createWithFrameNames(frames, 0.025f, 1);
    SoundManager::getInstance().playSuperPower();
    for (const char* half : {"superPowerL", "superPowerR"}) {
        if (Sprite* crown = hostSprite(half)) {
            crown->setOpacity(255);
            // The fade of zero length hides the half as soon as its animation ends.
            crown->runAction(sequence(animate(animation), engine::fadeOut(0)));
        }
    }
}

void Hero::showMissions() {
    if (!priceBadge) {
        return;
    }
    // The badge ends at 0.4, the scale buildLocked gave it, so repeated calls leave its size
    // unchanged.
    priceBadge->runAction(sequence(scaleTo(0.25f, 0.6f), scaleTo(0.25f, 0.4f)));
    if (Node* label = priceBadge->getChildByName("priceText")) {
        label->runAction(sequence(tintTo(0.25f, Color3B::red()), tintTo(0.25f, Color3B::white())));
    }
}

void Hero::setPositionXY(float x, float y) {
    body->setPosition(x, y);
}

void Hero::addPositionX(float dx) {
    body->setPositionX(body->getPositionX() + dx);
}

void Hero::setScaleHero(float s) {
    body->setScale(std::min(s, 2.0f));
}

void Hero::setZorder(bool front) {
    body->setLocalZOrder(front ? kBodyZ : kBackZ);
}

void Hero::setTag(int tag) {
    body->setTag(tag + 100);
}

void Hero::runTwoActionHero(Ptr<FiniteTimeAction> a, Ptr<FiniteTimeAction> b) {
    // Stopping comes first, or it would cancel the new actions too; runThreeActionHero adds to
    // whatever is already running.
    body->stopAllActions();
    body->runAction(spawn(std::move(a), std::move(b)));
}

void Hero::runThreeActionHero(Ptr<FiniteTimeAction> a, Ptr<FiniteTimeAction> b,
                              Ptr<FiniteTimeAction> c) {
    body->runAction(spawn(std::move(a), std::move(b), std::move(c)));
}

bool Hero::haveActions() const {
    // Counts the body's own actions; a hand still in its shooting gesture does not show here.
    return body->getNumberOfRunningActions() > 0;
}

// ===== reads =====

float Hero::getPositionHeroX() const {
    return body->getPositionX();
}

float Hero::getPositionHeroY() const {
    return body->getPositionY();
}

float Hero::getWidth() const {
    return body->getContentSize().width;
}

float Hero::getHeight() const {
    return body->getContentSize().height;
}

Sprite* Hero::getShadow() const {
    return body->getChildByName<Sprite>("heroShadow");
}

int Hero::getShadowEnd() const {
    const Sprite* shadow = getShadow();
    if (!shadow) {
        return static_cast<int>(body->convertToWorldSpace({0, 0}).y);
    }
    // The shadow's position is in the body's coordinates, so the body converts it. A world y of 60
    // and a shadow 40 tall give 60 - 36 = 24; the cast drops any fraction.
    const Vec2 world = body->convertToWorldSpace(shadow->getPosition());
    return static_cast<int>(world.y - 0.9f * shadow->getContentSize().height);
}
