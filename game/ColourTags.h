#pragma once
// The colour a rock, a bubble or a shot carries as its node tag: a shot of a rock's or a
// bubble's own colour shrinks or collects it.

inline constexpr int kRed = 1;
inline constexpr int kBlue = 2;
// A rock that a hit has doomed, or a bubble already collected: shots no longer test it.
inline constexpr int kDoomed = -1;
