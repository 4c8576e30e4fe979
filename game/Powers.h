#pragma once
// The two power glows beside the hero, the two halves of the super-power crown, the charge that
// readies the super power, and the super power itself: its release and the wave that sweeps up
// the screen.
//
// While the wave flies the layer has a child "boosterAttack" (the wave) and the particle batch
// a child "boosterParticles" (its trail).

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class Game;

class Powers {
public:
    explicit Powers(Game& game);

    // ----- the charge: rocks destroyed by shots since the super power was last released -----
    // The HUD's bar shows it; the super power is ready at the bar's full count.
    // A run starts empty.
    void resetCharge();
    // A rock destroyed by a shot (not by the wave).
    void addCharge();
    // The tutorial's super-power stage fills it at once.
    void fillCharge();
    bool isCharged() const;
    // The super power goes off: the charge is spent and the bar empties.
    void spendCharge();
    int getCharge() const { return charge; }

    // Once at set-up: the four sprites, hidden.
    void setPowers();
    // At every run start: beside the hero just chosen.
    void setPowerPosition();
    // The touches-ended dispatch releases the super power (its readiness is the dispatch's).
    void release();
    // Every frame while the wave flies (from the collisions): at most one rock, one heart and
    // one coin it meets. Nothing is collected once the run is over.
    void waveEffects();
    // End of the wave's flight: the wave and its trail go.
    void deleteBooster();
    // The field is cleared: a flying wave goes with it.
    void removeWave();
    bool isWaveFlying() const;
    // The super power went off under the fingers now down: their lift fires no shot.
    bool isSuperShotFired() const { return superShotFired; }
    void onTouchDown() { superShotFired = false; }

private:
    engine::Vec2 bluePowerPosition() const;
    engine::Vec2 redPowerPosition() const;
    engine::Vec2 crownPosition(float side) const;
    void launchWave(const engine::Node& figure);
    void launchWaveParticles(const engine::Node& figure);
    // The wave meets a bubble when its top is level with the bubble's bottom; bubbles low on
    // the screen, near the hero, are left alone.
    bool waveMeetsBubble(const engine::Node& wave, const engine::Sprite& bubble) const;
    void waveHitsRock(const engine::Node& wave);
    void waveCollectsHeart(const engine::Node& wave);
    void waveCollectsCoin(const engine::Node& wave);

    Game& game;
    engine::Ptr<engine::Sprite> bluePower, redPower;
    engine::Ptr<engine::Sprite> superPowerL, superPowerR;
    bool superShotFired = false;
    int charge = 0;
};
