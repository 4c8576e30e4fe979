// The frame's collisions: shots against rocks, coin and heart bubbles, rocks against the
// ground, then the super-power wave. A hit runs the rock's flash; the rock shrinks, is
// destroyed, grows or is blasted in the middle of it.
//
// Sections: the frame's five steps | rocks hit | bubbles
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "city/City.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/ColourTags.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/Powers.h"
#include "game/RockLooks.h"
#include "game/RunEnd.h"
#include "game/Tutorial.h"
#include "hero/Hero.h"
#include "progress/HalvornStore.h"
#include "progress/Missions.h"
#include "progress/Wallet.h"
#include "services/SoundManager.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

const std::string kPointItem{HalvornStore::kPoint};
const std::string kCoinItem{HalvornStore::kCoin};
// Each half of a rock's flash; the rock changes between the two.
constexpr float kFlashHalf = 0.05f;
// A collected bubble flies to the hero this long.
constexpr float kBubbleFlight = 0.25f;

// Indexes into kRockLooks.
enum { kLittle, kMedium, kBig };

// The size a rock's name says, or -1 for a name that is no rock's.
int sizeOf(std::string_view name) {
    for (int size = kLittle; size <= kBig; ++size) {
        const RockLook& look = kRockLooks[static_cast<size_t>(size)];
        if (name == look.blueName || name == look.redName) {
            return size;
        }
    }
    return -1;
}

bool isRedName(std::string_view name) {
    return std::any_of(kRockLooks.begin(), kRockLooks.end(),
                       [name](const RockLook& look) { return name == look.redName; });
}

Vec2 centreOf(const Node& node) {
    const Size size = node.getContentSize();
    return {0.5f * size.width, 0.5f * size.height};
}

void centreChild(Node& rock, std::string_view name) {
    if (Node* child = rock.getChildByName(name)) {
        child->setPosition(centreOf(rock));
    }
}

// The rock takes the look of another size: frame, name, trail; its trail and flash are
// centred on the new picture.
void resize(Sprite& rock, int size, bool blue) {
    const RockLook& look = kRockLooks[static_cast<size_t>(size)];
    rock.setSpriteFrame(std::string(blue ? look.blueFrame : look.redFrame));
    rock.setName(blue ? look.blueName : look.redName);
    if (auto* trail = dynamic_cast<ParticleSystem*>(rock.getChildByName("paritcles"))) {
        trail->setPosVar(look.trailSpread);
        trail->setEmissionRate(look.trailRate);
    }
    centreChild(rock, "paritcles");
    centreChild(rock, "flash");
}

}  // namespace

// ===== the frame's five steps =====

void Playfield::collisions() {
    shotsAgainstRocks();
    // Bubbles pay only during a run: not in the frame whose first step took the last life.
    if (game.getUIManager()->inGame) {
        shotsAgainstBubbles(coins, false);
        shotsAgainstBubbles(hearts, true);
    }
    rocksAgainstGround();
    game.getPowers().waveEffects();
}

void Playfield::shotsAgainstRocks() {
    const std::vector<NodePtr> flying = shots;
    // Each rock's box is measured once for all the shots, and again after a hit, which may
    // change the rocks.
    std::vector<std::optional<Rect>> boxes(meteorits.size());
    for (const NodePtr& shot : flying) {
        const Rect reach = shot->getBoundingBox();
        const float shotY = shot->getPositionY();
        size_t hit = 0;
        for (; hit < meteorits.size(); ++hit) {
            const Sprite& rock = *meteorits[hit];
            if (rock.getTag() < 0 || !(shotY < rock.getPositionY())) {
                continue;
            }
            std::optional<Rect>& box = boxes[hit];
            if (!box) {
                box = rock.getBoundingBox();
            }
            if (box->intersectsRect(reach)) {
                break;
            }
        }
        if (hit == meteorits.size()) {
            continue;
        }
        const Ptr<Sprite> rock = meteorits[hit];
        hitRock(*rock, *shot);
        removeShot(shot);
        boxes.assign(meteorits.size(), std::nullopt);
    }
}

void Playfield::shotsAgainstBubbles(std::vector<Ptr<Sprite>>& bubbles, bool areHearts) {
    const std::vector<Ptr<Sprite>> falling = bubbles;
    // Each shot's box is measured once for all the bubbles, and again after a shot is spent.
    std::vector<std::optional<Rect>> reaches(shots.size());
    for (const Ptr<Sprite>& bubble : falling) {
        // One already caught, flying to the hero, pays nothing more.
        if (bubble->getTag() <= 0) {
            continue;
        }
        const Rect box = bubble->getBoundingBox();
        size_t met = 0;
        for (; met < shots.size(); ++met) {
            std::optional<Rect>& reach = reaches[met];
            if (!reach) {
                reach = shots[met]->getBoundingBox();
            }
            if (reach->intersectsRect(box)) {
                break;
            }
        }
        if (met == shots.size()) {
            continue;
        }
        const NodePtr shot = shots[met];
        if (shot->getTag() == bubble->getTag()) {
            areHearts ? collectHeart(bubble) : collectCoin(bubble);
            removeShot(shot);
        } else {
            // The bubble bursts and what it held is lost.
            areHearts ? deleteHeart(bubble.get()) : deleteCoin(bubble.get());
            removeShot(shot);
            SoundManager::getInstance().playBonusRemove();
        }
        reaches.assign(shots.size(), std::nullopt);
    }
}

void Playfield::rocksAgainstGround() {
    const Node* grass = game.getChildByName("grass");
    const float ground = grass ? grass->getPositionY() : game.getVisibleOrigin().y;
    const std::vector<Ptr<Sprite>> falling = meteorits;
    for (const Ptr<Sprite>& rock : falling) {
        // A doomed rock still costs its life: it reached the city before its flash ended.
        if (rock->getPositionY() < ground) {
            removeMeteorit(rock);
            game.getRunEnd().takeLive();
            SoundManager::getInstance().playStoneFall();
        }
    }
}

// ===== rocks hit =====

void Playfield::hitRock(Sprite& rock, const Node& shot) {
    const int size = sizeOf(rock.getName());
    const bool rightColour = shot.getTag() == rock.getTag();
    if (rightColour && size == kLittle) {
        rock.setTag(kDoomed);
    } else if (!rightColour && size == kBig) {
        rock.setTag(kDoomed);
        game.getRunEnd().takeLive();
        SoundManager::getInstance().playStoneBlast();
    }
    Node* flash = rock.getChildByName("flash");
    if (!flash) {
        engine::log("playfield: rock \"%s\" has no flash; an empty one stands in for the hit",
                    rock.getName().c_str());
        auto stand = Sprite::create();
        rock.addChild(stand, 0, "flash");
        flash = stand.get();
    }
    flash->setPosition(centreOf(rock));
    auto change = rightColour ? callFunc([this](Node* self) { smallFlashRight(self); })
                              : callFunc([this](Node* self) { smallFlashWrong(self); });
    flash->runAction(sequence(scaleTo(kFlashHalf, 1), change, scaleTo(kFlashHalf, 0)));
}

void Playfield::smallFlashRight(Node* flash) {
    auto* rock = flash ? dynamic_cast<Sprite*>(flash->getParent()) : nullptr;
    if (!rock) {
        return;
    }
    const std::string& name = rock->getName();
    const int size = sizeOf(name);
    if (size == kMedium || size == kBig) {
        resize(*rock, size - 1, !isRedName(name));
        return;
    }
    Wallet& wallet = Wallet::getInstance();
    wallet.giveItem(kPointItem, 1);
    game.getPowers().addCharge();
    game.getUIManager()->hud().setScore(wallet.getItemBalance(kPointItem));
    if (name == "lrr") {
        game.getMissions()->addRedRock();
    } else {
        game.getMissions()->addBlueRock();
    }
    removeMeteorit(rock->shared_from_this());
    SoundManager::getInstance().playStoneDistracion();
}

void Playfield::smallFlashWrong(Node* flash) {
    auto* rock = flash ? dynamic_cast<Sprite*>(flash->getParent()) : nullptr;
    if (!rock) {
        return;
    }
    game.getTutorial().onWrongColourHit();
    // The tag decides the colour here: a doomed rock takes the red names' branch.
    const bool blue = rock->getTag() == kBlue;
    const std::string& name = rock->getName();
    const RockLook& little = kRockLooks[kLittle];
    const RockLook& medium = kRockLooks[kMedium];
    if (name == (blue ? little.blueName : little.redName)) {
        resize(*rock, kMedium, blue);
    } else if (name == (blue ? medium.blueName : medium.redName)) {
        resize(*rock, kBig, blue);
    } else {
        // A big rock whose blast was not paid at its hit (it was medium then, and another
        // wrong shot in the same flash made it big) costs its life now.
        if (rock->getTag() != kDoomed && sizeOf(name) == kBig) {
            game.getRunEnd().takeLive();
            SoundManager::getInstance().playStoneBlast();
        }
        removeMeteorit(rock->shared_from_this());
        return;
    }
    centreChild(*rock, "paritcles");
}

// ===== bubbles =====

void Playfield::collectCoin(const Ptr<Sprite>& coin) {
    const Hero& hero = game.currentHero();
    coin->runAction(
        sequence(moveTo(kBubbleFlight, {hero.getPositionHeroX(), hero.getPositionHeroY()}),
                 callFunc([this](Node* self) { deleteCoin(self); })));
    coin->setTag(kDoomed);
    Wallet& wallet = Wallet::getInstance();
    // The counter follows through the wallet's announcement of the new balance.
    wallet.giveItem(kCoinItem, 1);
    coinsCollected += 1;
    game.getMissions()->addMoney();
    SoundManager::getInstance().playCoinClollect();
}

void Playfield::collectHeart(const Ptr<Sprite>& heart) {
    const Hero& hero = game.currentHero();
    heart->runAction(
        sequence(moveTo(kBubbleFlight, {hero.getPositionHeroX(), hero.getPositionHeroY()}),
                 callFunc([this](Node* self) { deleteHeart(self); })));
    heart->setTag(kDoomed);
    game.getRunEnd().addLife();
    game.getCity()->changeHouses(game.getRunEnd().getLives());
    game.getMissions()->addHeart();
    SoundManager::getInstance().playHeartCollect();
}

void Playfield::deleteCoin(Node* node) {
    if (node) {
        removeCoin(node->shared_from_this());
    }
}

void Playfield::deleteHeart(Node* node) {
    if (node) {
        removeHeart(node->shared_from_this());
    }
}
