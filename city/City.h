#pragma once
// The city behind the hero: a skyline, three sky pictures, four houses, four smoke columns and
// townsfolk. It shows the lives left: every life lost darkens the sky, changes the skyline,
// plays house damage and smoke, and brings people out into the street.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

class City {
public:
    explicit City(engine::Node* hostLayer);
    // The picture files of the animation sheets the city reads when it is built (each once:
    // sheets may share a picture).
    static std::vector<std::string> sheetTextures();
    // The pictures it reads by file name when it is built (the skies).
    static std::vector<std::string> pictureFiles();

    void startGame();
    void setHouses();
    // 0 to 3; other values change nothing.
    void changeHouses(int lives);
    void hideHouses();
    void endGame();
    // One townsman with his colour, place and endless movement; the caller adds him at z 3.
    engine::Ptr<engine::Sprite> addMen();

    int getShownLives() const { return shownLives; }

private:
    void registerAnimations();
    void showLivesThree();
    void showLivesTwo();
    void showLivesOne();
    void showIntactHouses(const std::array<int, 4>& order);
    void loopOnHouse(int house, const char* animation, float scale);
    void loopSmoke(int smoke, const char* animation, float x);
    void stopSmoke(int smoke);
    void showSky(int sky);
    void hideSky(int sky);
    void addPair(std::array<engine::Ptr<engine::Sprite>, 2>& pair);
    void removePair(std::array<engine::Ptr<engine::Sprite>, 2>& pair);
    engine::Vec2 skyCentre() const;
    engine::Vec2 skyBelow() const;

    engine::Vec2 visibleOrigin;
    engine::Size visibleSize;
    engine::Node* hostLayer;
    engine::Sprite* cityBackdrop = nullptr;
    std::array<engine::Sprite*, 4> houses{};
    std::array<engine::Sprite*, 4> smokes{};
    std::array<engine::Sprite*, 3> skies{};
    std::array<engine::Ptr<engine::Sprite>, 2> menPairA;
    std::array<engine::Ptr<engine::Sprite>, 2> menPairB;
    int shownLives = 3;
};
