#include "ui/ControlsText.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Device.h"
#include "services/LanguageManager.h"

namespace {
// The texts that tell the player what to press, each with a "Keys" form in the language files.
constexpr std::array<std::string_view, 4> kControlTexts = {"TutorialStep1", "TutorialStep2",
                                                           "TutorialStep3", "TutorialStep7"};
}  // namespace

std::string textForControls(const std::string& key) {
    LanguageManager& texts = LanguageManager::getInstance();
    const bool named =
        std::find(kControlTexts.begin(), kControlTexts.end(), key) != kControlTexts.end();
    if (named && engine::device::controls() == engine::device::Controls::MouseAndKeys) {
        return texts.getStringForKey(key + "Keys");
    }
    return texts.getStringForKey(key);
}
