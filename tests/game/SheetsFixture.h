#pragma once
// The game's sprite sheets loaded synchronously onto a host layer in a running scene, for
// tests of single figures and of the city.

#include "GameHarness.h"
#include "engine/render/Texture.h"

class SheetsTest : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        for (const char* sheet :
             {"Parts/Parts1", "Parts/Parts2", "Parts/Parts3", "Close/GrayClose1",
              "Close/GrayClose2", "Close/YellowClose", "City/GameObjects2", "MainMenu/MainMenu",
              "MarketWindow/PopUP", "GameObjects/GameObjects"}) {
            const std::string name = sheet;
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
                name + ".plist", engine::TextureCache::getInstance().addImage(name + ".png"));
        }
        scene = engine::Scene::create();
        host = engine::Layer::create();
        scene->addChild(host);
        engine::Director::getInstance().runWithScene(scene);
    }

    engine::Ptr<engine::Layer> host;
};
