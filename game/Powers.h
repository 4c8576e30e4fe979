#pragma once
// The two power glows beside the hero, the two halves of the super-power crown, and the super
// power itself: its release and the wave that sweeps up the screen.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class Game;

class Powers {
public:
    explicit Powers(Game& game);

    // Once at set-up: the four sprites, hidden.
    void setPowers();
    // At every run start: beside the hero just chosen.
    void setPowerPosition();
    // The touches-ended dispatch releases the super power.
    void release();
    // Every frame while the wave flies (from the collisions).
    void waveEffects();

private:
    engine::Vec2 bluePowerPosition() const;
    engine::Vec2 redPowerPosition() const;
    engine::Vec2 crownPosition(float side) const;

    Game& game;
    engine::Ptr<engine::Sprite> bluePower, redPower;
    engine::Ptr<engine::Sprite> superPowerL, superPowerR;
};
