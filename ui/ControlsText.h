#pragma once
// Texts that name the controls: fingers on a touch screen, the mouse and the keys on a desktop.

#include <string>

// The text of `key` for the controls in use: with a mouse and keys, for a text that says what to
// press, the text of `key` + "Keys"; otherwise the text of `key`.
std::string textForControls(const std::string& key);
