#include "game/Tutorial.h"

#include "engine/core/Services.h"
#include "game/Game.h"
#include "progress/Storage.h"

namespace {
constexpr int kSteps = 8;
}  // namespace

Tutorial::Tutorial(Game& owner) : game(owner) {}

bool Tutorial::isStepDone(int step) {
    return engine::services::settings().getBool(storage_keys::tutorialStep(step), false);
}

int Tutorial::stage() {
    for (int step = 1; step <= kSteps; ++step) {
        if (!isStepDone(step)) {
            return step;
        }
    }
    return kSteps + 1;
}

bool Tutorial::redShotRefused() {
    const int k = stage();
    return k == 3 || k == 5;
}

bool Tutorial::blueShotRefused() {
    const int k = stage();
    return k <= 2 || k == 6 || k == 7;
}

float Tutorial::speedOverride() {
    const int k = stage();
    if (k == 4) {
        return 16.0f;
    }
    if (k == 5) {
        return 5.0f;
    }
    return 0;
}

int Tutorial::rockColourOverride() { return 0; }

void Tutorial::onFirstRunStart() {}
void Tutorial::onRedShotFired() {}
void Tutorial::onBlueShotFired() {}
void Tutorial::onWrongColourHit() {}
void Tutorial::onSuperPowerReleased() {}
void Tutorial::scheduleTutorialPause(float) {}
void Tutorial::tutorialPause(float) {}
void Tutorial::heroGrantStep() {}
void Tutorial::relayoutStep() {}
