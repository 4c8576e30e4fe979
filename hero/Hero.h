#pragma once
// One hero figure, assembled from part sprites: body, two hands, pants, head, accessory and a
// ground shadow. A locked hero shows a whole-figure silhouette with a price badge instead.
// The pictures are children of the host layer (the body) and of the body (everything else);
// Hero only addresses them.
//
// Sections: construction and dressing | play and carousel | reads | internals

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

// The line-up's two heights above the visible bottom: the hero in the middle stands lower (and
// twice as large) than the others.
inline constexpr float kMiddleHeroY = 375;
inline constexpr float kSideHeroY = 500;

class Hero {
public:
    // ===== construction and dressing (names are roster names, indices roster indices) =====
    Hero(engine::Node* hostLayer, const std::string& name, int index);
    ~Hero();
    Hero(const Hero&) = delete;
    Hero& operator=(const Hero&) = delete;

    void init(const std::string& name, int index);
    // Locked -> owned, fading the parts in over half a second.
    void initHero();
    void setFullSkin(const std::string& name, int index);
    void setBody(const std::string& name);
    void setHead(const std::string& name);
    void setHands(const std::string& name, int index);
    void setPants(const std::string& name, int pantsIndex, int bodyIndex);
    // An index above 999 hides the accessory and changes nothing else.
    void setAccessories(const std::string& name, int index);
    void initPartsAgain();

    // ===== play and carousel =====
    void start();
    void runPowers();
    void finish();
    void finish2();
    void finish3();
    void leftShoot();
    void rightShoot();
    void showSuperPower();
    void showMissions();
    void setLock() {}
    void hideLock() {}
    void setPositionXY(float x, float y);
    void addPositionX(float dx);
    void setScaleHero(float s);  // capped at 2
    void setZorder(bool front);
    void setTag(int tag);  // tags the body tag + 100
    void runTwoActionHero(engine::Ptr<engine::FiniteTimeAction> a,
                          engine::Ptr<engine::FiniteTimeAction> b);
    void runThreeActionHero(engine::Ptr<engine::FiniteTimeAction> a,
                            engine::Ptr<engine::FiniteTimeAction> b,
                            engine::Ptr<engine::FiniteTimeAction> c);
    bool haveActions() const;

    // ===== reads =====
    float getPositionHeroX() const;
    float getPositionHeroY() const;
    float getWidth() const;
    float getHeight() const;
    const std::string& getName() const { return name; }
    const std::string& getBodyName() const { return bodyName; }
    bool getOpen() const { return open; }
    bool getType() const { return type; }
    // Screen height of the figure's feet: the shadow in world space, less 0.9 of its height.
    int getShadowEnd() const;

    // The part sprites, for the game and for tests (null where the figure has none).
    engine::Sprite* getBody() const { return body; }
    engine::Sprite* getLeftHand() const { return leftHand; }
    engine::Sprite* getRightHand() const { return rightHand; }
    engine::Sprite* getPants() const { return pants; }
    engine::Sprite* getHead() const { return head; }
    engine::Sprite* getAccessory() const { return accessory; }
    engine::Sprite* getShadow() const;

private:
    void buildOwned(int index);
    void buildLocked(int index);
    void createParts(int index, bool fadeInParts);
    void placeHands();
    void placePants(int pantsIndex, int bodyIndex);
    void placeHead();
    void placeShadow(int pantsIndex, int bodyIndex);
    void shootGesture(engine::Sprite* hand);
    engine::Sprite* hostSprite(const char* name) const;

    engine::Node* hostLayer;
    engine::Sprite* leftHand = nullptr;
    engine::Sprite* rightHand = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* pants = nullptr;
    engine::Sprite* head = nullptr;
    engine::Sprite* accessory = nullptr;
    engine::Vec2 visibleOrigin;
    engine::Size visibleSize;
    engine::Sprite* priceBadge = nullptr;
    bool type = false;
    bool open = false;
    std::string name;
    std::string bodyName, handsName, pantsName, headName;
    // Keeps the body alive while the figure exists, even if the layer drops it.
    engine::Ptr<engine::Sprite> bodyRef;
};
