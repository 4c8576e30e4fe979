#pragma once
// The music and sound switches. Each is a pair of items in a container, "musicOn"/"musicOff"
// and "soundsOn"/"soundsOff"; the main menu's settings panel and the run's pause panel both
// hold the two pairs. The item for the current state shows at full size, the other is scaled
// to nothing. A container not built yet (null) is left alone.

namespace engine {
class Menu;
}

namespace audio_switches {

void showMusic(engine::Menu* menu, bool on);
void showSounds(engine::Menu* menu, bool on);
// Both pairs as the stored music and sound settings say.
void showStored(engine::Menu* menu);

}  // namespace audio_switches
