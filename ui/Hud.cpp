// Placeholder until this screen is built.
#include "ui/Hud.h"

#include "ui/UIManager.h"

void UIManager::initGameMenu() {}
void UIManager::openGameMenu() {}
void UIManager::closeGameMenu() {}
void UIManager::setScore(int, bool) {}
void UIManager::takeLive(int) {}
void UIManager::setCoins(int) {}
void UIManager::setMission(int, float, int) {}
void UIManager::changeMission() {}
void UIManager::shakeMissions() {}
void UIManager::boosterFadeOut() {}
void UIManager::tutorialStep8() {}
void UIManager::flashAllScreen(float) {}
int UIManager::getBoosterCount() const { return 0; }
