#pragma once
// The parts of the pack, each written by its own module; main runs them side by side.

#include <string>

namespace assetgen {

class Pack;

void writeHeroSheets(Pack& pack);        // Heroes.cpp
void writeGameplay(Pack& pack);          // Gameplay.cpp: rocks, bubbles, shots, powers, wave
void writeCity(Pack& pack);              // City.cpp: skyline, houses, smoke, skies, townsfolk
void writeMenus(Pack& pack);             // Menus.cpp: every screen's pictures, digits, splash
void writeParticles(Pack& pack);         // Particles.cpp
void writeSounds(Pack& pack);            // Sound.cpp: the short effects
void writeMusic(Pack& pack, bool menu);  // Music.cpp: the two loops
// Review pictures: the contact sheet in the pack, composed heroes into reviewDir if given.
void writeReview(Pack& pack, const std::string& reviewDir);

}  // namespace assetgen
