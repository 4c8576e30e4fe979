// Placeholder until this screen is built.
#include "ui/PauseMenu.h"

#include "ui/UIManager.h"

void UIManager::initPauseMenu() {}
void UIManager::menuPauseCallback(engine::Node*) {}
void UIManager::pausePlayCallback(engine::Node*) {}
void UIManager::pauseMenuCallback(engine::Node*) {}
void UIManager::closePauseMenu() {}
void UIManager::initQuitPopUp() {}
