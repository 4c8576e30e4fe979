#pragma once
// Facts about the device the game runs on.

#include <string>

namespace engine::device {

// Two-letter language code: what setLanguage gave (the --lang option), otherwise taken from the
// environment (LC_ALL, LC_MESSAGES, LANG), otherwise "en".
std::string language();
void setLanguage(const std::string& code);

// What the player plays with: fingers on a touch screen, or a mouse and the keys. The input
// router sets it from the last event; the desktop starts from whether there is a touch screen.
enum class Controls { Touch, MouseAndKeys };
Controls controls();
void setControls(Controls in);

// The cores this process may run on (its affinity: taskset, a container's share), at least 1;
// not the machine's count.
unsigned usableCores();

}  // namespace engine::device
