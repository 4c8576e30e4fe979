#pragma once
// Facts about the device the game runs on.

#include <string>

namespace engine::device {

// Two-letter language code: what setLanguage gave (the --lang option), otherwise taken from the
// environment (LC_ALL, LC_MESSAGES, LANG), otherwise "en".
std::string language();
void setLanguage(const std::string& code);

}  // namespace engine::device
