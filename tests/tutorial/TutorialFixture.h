#pragma once
// The real game booted for the tutorial's scenarios, in English: the first run start, the
// stored steps and the prompt cloud on the scene.
#include <string>

#include "GameHarness.h"
#include "engine/core/Device.h"
#include "game/Tutorial.h"
#include "services/LanguageManager.h"
#include "ui/UIManager.h"

class TutorialGame : public GameScenario {
protected:
    void SetUp() override {
        engine::device::setLanguage("en");
        GameScenario::SetUp();
    }
    void bootInMenu() {
        boot();
        frames(40);
        ASSERT_TRUE(game->getUIManager()->mainMenuShown);
    }
    void startRun() {
        tap(768, 700);
        frames(1);
        ASSERT_TRUE(game->getUIManager()->inGame) << "the tap on the middle hero started no run";
    }
    static bool paused() { return engine::Director::getInstance().isPaused(); }
    bool stepDone(int step) {
        return settings->getBool("TutorialStep" + std::to_string(step), false);
    }
    // The stage the stored steps stand at, as a new launch reads it.
    int storedStage() {
        TutorialStage stored;
        stored.load();
        return stored.stage();
    }
    engine::Node* cloud() { return game->getChildByName("TutorialCloud"); }
    engine::Node* arrow() { return game->getChildByName("TutorialCloud2"); }
    std::string text(const std::string& key) {
        return LanguageManager::getInstance().getStringForKey(key);
    }
};
