#include "game/Playfield.h"

#include "game/Game.h"

Playfield::Playfield(Game& owner) : game(owner) {}

void Playfield::resetForRun() {
    blueStreak = redStreak = shotCounter = 0;
}
void Playfield::launchStep() {}
void Playfield::spawnStep() {}
void Playfield::cleanUpShots() {}
void Playfield::clearFieldStep() {}
void Playfield::fireShot(const std::vector<engine::Touch*>&) {}
void Playfield::createMeteorit(float) {}
