// Placeholder until this screen is built.
#include "ui/MainMenu.h"

#include "ui/UIManager.h"

void UIManager::initMainMenu(int) { removeSplashScreen(); }
void UIManager::openMainMenu(bool) {}
void UIManager::closeMainMenu() {}
void UIManager::menuSettingsCallback(engine::Node*) {}
void UIManager::menuRaitingsCallback(engine::Node*) {}
void UIManager::menuMusicCallback(engine::Node*) {}
void UIManager::menuSoundsCallback(engine::Node*) {}
void UIManager::menuSkipCallback(engine::Node*) {}
void UIManager::checkMusicSounds() {}
void UIManager::setNew(const std::string&) {}
