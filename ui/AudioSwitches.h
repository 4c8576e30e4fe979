#pragma once
// The music and sound switches. Each is a pair of items in a container, "musicOn"/"musicOff"
// and "soundsOn"/"soundsOff"; the main menu's settings panel and the run's pause panel both
// hold the two pairs. The item for the current state shows at full size, the other is scaled
// to nothing. A container not built yet (null) is left alone.

#include <functional>

#include "ui/UIManager.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine

namespace audio_switches {

// The tap handler of a music (or sound) switch on `screen`: it asks that screen's gate first.
std::function<void(engine::Node*)> tapHandler(UIManager& ui, UIManager::Screen screen, bool music);

void showMusic(engine::Menu* menu, bool on);
void showSounds(engine::Menu* menu, bool on);
// Both pairs as the stored music and sound settings say.
void showStored(engine::Menu* menu);

}  // namespace audio_switches
