/*
 * Sends a switch's tap through the screen's gate to the main menu's callbacks, and scales each
 * pair's items from a flag or the stored settings.
 */
#include "ui/AudioSwitches.h"
#include "ui/MainMenu.h"

#include "engine/widgets/Menu.h"
#include "progress/Storage.h"

using namespace engine;

namespace audio_switches {

std::function<void(Node*)> tapHandler(UIManager& ui, UIManager::Screen screen, bool music) {
    // The handler holds `ui` by reference, so `ui` must outlive it.
    return [&ui, screen, music](Node* sender) {
        if (!ui.acceptsTap(screen)) {
            return;
        }
        if (music) {
            ui.mainMenu().menuMusicCallback(sender);
        } else {
            ui.mainMenu().menuSoundsCallback(sender);
        }
    };
}

namespace {

void showPair(Menu* menu, const char* on, const char* off, bool isOn) {
    if (!menu) {
        return;
    }
    // Each name is looked up separately, so a missing item doesn't stop its partner being scaled.
    if (Node* item = menu->getChildByName(on)) {
        item->setScale(isOn ? 1 : 0);
    }
    if (Node* item = menu->getChildByName(off)) {
        item->setScale(isOn ? 0 : 1);
    }
}

}  // namespace

void showMusic(Menu* menu, bool on) {
    showPair(menu, "musicOn", "musicOff", on);
}

void showSounds(Menu* menu, bool on) {
    showPair(menu, "soundsOn", "soundsOff", on);
}

// With music stored on and sounds off, "musicOn" and "soundsOff" get scale 1, the other two 0.
void showStored(Menu* menu) {
    Storage& storage = Storage::getInstance();
    showMusic(menu, storage.getMusic());
    showSounds(menu, storage.getSounds());
}

}  // namespace audio_switches
