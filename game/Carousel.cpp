#include "game/Carousel.h"

#include "game/Game.h"

Carousel::Carousel(Game& owner) : game(owner) {}

void Carousel::drag(const std::vector<engine::Touch*>&) {}
void Carousel::glide() {}
void Carousel::releaseSnap() {}
void Carousel::touchDownSnap() {}
