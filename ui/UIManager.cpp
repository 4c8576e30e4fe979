#include "ui/UIManager.h"

#include "engine/core/Director.h"

UIManager::UIManager(engine::Node* host, std::vector<std::shared_ptr<Hero>>& heroList)
    : hostLayer(host), heroes(heroList) {
    visibleOrigin = engine::Director::getInstance().getVisibleOrigin();
    visibleSize = engine::Director::getInstance().getVisibleSize();
}
