// Placeholder until this screen is built.
#include "ui/RatePopUp.h"

#include "ui/UIManager.h"

void UIManager::initRatePopUp() {}
void UIManager::openRatePopUp() {}
void UIManager::rateCallback(engine::Node*, engine::TouchPhase) {}
