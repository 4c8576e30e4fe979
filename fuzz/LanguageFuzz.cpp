// Language files a translator edits: any text, then the lookups the game makes.
#include "FuzzCommon.h"
#include "services/LanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    LanguageManager& texts = LanguageManager::getInstance();
    const std::string json = fuzz::text(data, size);
    // The same document as the language's own file and as the English fallback.
    texts.loadFallbackFromText(json, "fuzz-en.json");
    texts.loadFromText(json, "fuzz.json");
    for (const char* key :
         {"Play", "Missions", "Mission0", "Mission200", "TutorialStep2", "NewSkin", ""}) {
        (void)texts.getStringForKey(key);
    }
    return 0;
}
