#include "ui/UIManager.h"

#include "engine/core/Director.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "ui/AfterDeathMenu.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/RatePopUp.h"
#include "ui/SkinMenu.h"
#include "ui/VideoWindow.h"

UIManager::UIManager(engine::Node* host, std::vector<std::shared_ptr<Hero>>& heroList)
    : hostLayer(host), heroes(heroList) {
    visibleOrigin = engine::Director::getInstance().getVisibleOrigin();
    visibleSize = engine::Director::getInstance().getVisibleSize();
    hud = std::make_unique<Hud>(*this);
    mainMenuScreen = std::make_unique<MainMenu>(*this);
    pauseMenuScreen = std::make_unique<PauseMenu>(*this);
    afterDeathScreen = std::make_unique<AfterDeathMenu>(*this);
    videoWindow = std::make_unique<VideoWindow>(*this);
    ratePopUp = std::make_unique<RatePopUp>(*this);
    skinMenu = std::make_unique<SkinMenu>(*this);
}

UIManager::~UIManager() = default;

void UIManager::hideSprite(engine::Node* node) {
    if (node) {
        node->setPosition(visibleSize.width * 0.5f, visibleSize.height * 2);
    }
}

void UIManager::enableButton(engine::Node* node) {
    if (node && node->getName() == "skipMission") {
        if (auto* button = dynamic_cast<engine::Button*>(node)) {
            button->setEnabled(true);
        }
    } else if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        item->setEnabled(true);
    }
    menuInputEnabled = true;
}

void UIManager::actionFinished() {
    // The skin menu keeps the line it is closing in partsLine; once it is off the layer the
    // category counts as closed.
    if (partsLine) {
        partsLine->removeFromParent(true);
        partsLine = nullptr;
    }
}
