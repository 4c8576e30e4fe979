#include "game/RunEnd.h"

#include "game/Game.h"

RunEnd::RunEnd(Game& owner) : game(owner) {}

void RunEnd::takeLive() {}
void RunEnd::declinedVideoStep() {}
void RunEnd::videoResultStep() {}
