#pragma once
// The parts of the pack, each written by its own module; main runs them side by side.

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class Pack;

void writeHeroSheets(Pack& pack);  // Heroes.cpp
void writeGameplay(Pack& pack);    // Gameplay.cpp: rocks, bubbles, shots, powers, wave
void writeCity(Pack& pack);        // City.cpp: skylines, house animations, smoke, skies
// City.cpp: the intact houses, the four townsfolk and the grass strip, frames of the game
// objects' sheet.
std::vector<Picture> streetPictures();
void writeMenus(Pack& pack);      // Menus.cpp: every screen's pictures, digits, splash
void writeParticles(Pack& pack);  // Particles.cpp
void writeSounds(Pack& pack);     // Sound.cpp: the short effects
// Music.cpp: the two loops, at `kbps` (96 for the desktop; the page's pack takes less).
void writeMusic(Pack& pack, bool menu, int kbps);
void writeIcons(Pack& pack);  // Icons.cpp: the browser app's icons
// Review pictures: the contact sheet in the pack, composed heroes into reviewDir if given.
void writeReview(Pack& pack, const std::string& reviewDir);

}  // namespace assetgen
