// Placeholder until this screen is built.
#include "ui/VideoWindow.h"

#include "ui/UIManager.h"

void UIManager::initVideoAdWindow() {}
void UIManager::openAdWindow(int) {}
void UIManager::updateAdWindow(int, int) {}
void UIManager::closeAdWindow() {}
void UIManager::adVideoOkCallBack(engine::Node*) {}
void UIManager::adVideoCloseWindowCallback(engine::Node*) {}
void UIManager::continueCallback(engine::Node*, engine::TouchPhase) {}
bool UIManager::isAdOfferOpen() const { return false; }
