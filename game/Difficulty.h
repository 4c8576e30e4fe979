#pragma once
// How hard a run is at a given game time: the time between two rocks, the time a rock takes
// for its whole fall, and the size of a new rock. Pure functions of game time (and of the
// random numbers passed in), so they can be checked as tables.

#include "engine/core/Random.h"

namespace difficulty {

// A closed range [low, high] of seconds a value is drawn from uniformly; low == high for a
// fixed value.
struct Range {
    float low;
    float high;
    bool operator==(const Range&) const = default;
};

// Seconds from one rock to the next, by game time.
Range meteoritIntervalRange(float t);
// Seconds a rock takes for its whole fall (larger is slower), by game time.
Range fallTimeRange(float t);

// The draws: a fixed value draws nothing, a range draws one uniform number.
float nextMeteoritTime(float t, engine::Random& random);
float fallTime(float t, engine::Random& random);

enum class RockSize { Little, Medium, Big };

// The size of a new rock. Until `mixedSizes` (the tutorial has shown the rule of colours)
// every rock is little; so is every rock of the first 15 s. Draws one uniform number only
// when the size can vary.
RockSize rockSize(float t, bool mixedSizes, engine::Random& random);

}  // namespace difficulty
