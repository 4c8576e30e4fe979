#pragma once
// The main-menu hero line-up: the drag, the glide after the finger lifts, and the snaps.
//
// The hero in the middle of the screen stands twice as large and lower than the others; a hero
// half a visible width away has its normal size. The look of a hero follows its distance from
// the middle, and the formulas are pure functions below so that they can be checked by table.

#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Math.h"

class Game;

namespace carousel {

// Scale of a hero `d` points from the middle of a line-up `w` wide (no lower cap; the hero
// caps it at 2).
float heroScale(float d, float w);
// Height of a hero `d` points from the middle (not offset by the visible origin).
float heroHeight(float d, float w);
// The glide and the re-layout use the distance with its fraction dropped.
float truncatedDistance(float d);
// Distance of a hero at x from x = 0.5 w, with its fraction dropped (not offset by ox).
int selectionDistance(float x, float w);
// The glide speed of the next frame: one pixel per frame slower. 0 when the glide ends (the
// slowed speed would be 9 px or less).
int slowDown(int speed);
// The last finger step halves on release (toward zero).
constexpr int releasedSpeed(int step) {
    return step / 2;
}

// Within this many points of the middle a hero plays the choose sound: a drag passes slowly,
// a glide by up to 15 px a frame.
inline constexpr int kChooseDistanceDrag = 5;
inline constexpr int kChooseDistanceGlide = 50;

}  // namespace carousel

class Carousel {
public:
    explicit Carousel(Game& game);

    // ----- the touches, as the game layer passes them on (once the first step is done) -----
    // A finger lands: a glide under way stops and the line-up snaps; a new touch may choose
    // the hero it lands on again.
    void touchesBegan(const engine::Touch& first);
    // The line-up follows the finger; a move of more than 5 px from the landing is a drag.
    void touchesMoved(const std::vector<engine::Touch*>& touches);
    // The finger lifts: the glide starts at half the last step.
    void touchesEnded();

    void glide();  // frame update
    void releaseSnap();
    void touchDownSnap();

    // The touch now down (or the last one) dragged the line-up, rather than tapped it.
    bool isDragged() const { return dragged; }
    // The line-up's speed: the finger's last step during a drag, the next glide step after it.
    int getSwipeDifference() const { return swipeDifference; }
    // The glide step under way as the skins button sees it, 0 at rest; the main menu's
    // opening clears it.
    int getDifferenceSwipe() const { return differenceSwipe; }
    void clearDifferenceSwipe() { differenceSwipe = 0; }

private:
    void drag(const std::vector<engine::Touch*>& touches);
    // The line-up stands still: the speed and the skins button's reading of it both become 0,
    // so the skins button is never left blocked by a glide that is over.
    void stopGlide();
    // Every hero but the selected one shifts so that the selected one's x reaches the middle,
    // taking scale 1; the selected one goes to (ox + 0.5 w, selectedY) at scale 2.
    void snapTo(float selectedY);
    void lookAt(size_t slot, float x, float distance);

    Game& game;
    engine::Vec2 touchStart;
    engine::Vec2 touchCurrent;
    bool dragged = false;
    bool touchReleased = false;
    int swipeDifference = 0;
    int differenceSwipe = 0;
    // The hero that last played the choose sound in this touch (-1: none yet).
    int lastChosenHero = 0;
};
