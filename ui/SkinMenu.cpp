// Placeholder until this screen is built.
#include "ui/SkinMenu.h"

#include "ui/UIManager.h"

void UIManager::initSkinMenu() {}
void UIManager::menuSkinsCallback(engine::Node*) {}
void UIManager::openSkinMenu(bool) {}
void UIManager::closeSkinMenu() {}
void UIManager::closePartsLine(int) {}
