#pragma once
// Every text the player reads, by key, from "Languages/en.json" or "Languages/ru.json" chosen
// by the device language at first use.
//
// A key that is absent or holds no string answers the English text of that key (for another
// language), else an empty text, with one log line per key; a missing or unreadable file is
// logged, and its texts then come from the English file, or are empty for English itself.

#include <optional>
#include <set>
#include <string>
#include <unordered_map>

class LanguageManager {
public:
    static LanguageManager& getInstance();
    // Loads the shared object afresh for the device language and resource root of now (tests).
    static void resetForTesting();

    // The text of the member named exactly `key`; the first one when the file repeats it.
    std::string getStringForKey(const std::string& key);
    // True when the device language code is exactly "en".
    bool isEn() const;
    int getMissionTextSize() const { return 50; }

    // "Languages/ru.json" for "ru", "Languages/en.json" for everything else.
    static std::string fileForLanguage(const std::string& code);
    // Replaces the texts with those of a JSON document (one object of key to text); answers
    // false, with a log line, and leaves no texts when it is not such an object.
    bool loadFromText(const std::string& json, const std::string& source);
    // Replaces the English texts shown for keys the language's own file lacks (same rules).
    bool loadFallbackFromText(const std::string& json, const std::string& source);

private:
    LanguageManager();

    // Absent optional: the key is there but its value is not a string.
    std::unordered_map<std::string, std::optional<std::string>> texts_;
    std::unordered_map<std::string, std::optional<std::string>> fallback_;
    std::set<std::string> reported_;
};
