#pragma once
// The main-menu hero line-up: the drag, the glide after the finger lifts, and the snaps.

#include <vector>

#include "engine/core/EventDispatcher.h"

class Game;

class Carousel {
public:
    explicit Carousel(Game& game);

    void drag(const std::vector<engine::Touch*>& touches);  // touches moved
    void glide();                                           // frame update
    void releaseSnap();
    void touchDownSnap();

private:
    Game& game;
};
