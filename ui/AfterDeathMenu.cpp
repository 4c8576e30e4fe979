// Placeholder until this screen is built.
#include "ui/AfterDeathMenu.h"

#include "ui/UIManager.h"

void UIManager::initAfterDeathMenu() {}
void UIManager::openAfterDeathMenu(int) {}
void UIManager::closeAfterDeathMenu() {}
void UIManager::afterDeathNextCallback(engine::Node*) {}
void UIManager::afterDeathShareCallback(engine::Node*) {}
void UIManager::capture() {}
void UIManager::afterCaptured(bool, const std::string&) {}
