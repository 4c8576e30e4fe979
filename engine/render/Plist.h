#pragma once
// XML property lists (the Apple plist format sprite packers and particle editors write), read
// into a small value tree.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Real, Integer, Bool, Data };

    Type type = Type::None;
    std::string text;  // String, Data (base64 as written), and the number as written
    double number = 0;
    bool boolean = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    bool isDict() const { return type == Type::Dict; }
    // nullptr when absent or not a dict.
    const PlistValue* find(const std::string& key) const;
    const PlistValue* findDict(const std::string& key) const;

    // Typed reads of a dict entry; the fallback when absent or unreadable. Numbers written as
    // strings are read too, and booleans as 0/1. A number that is NaN or infinite (or, for
    // getFloat, beyond a float's range) is unreadable.
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    double getNumber(const std::string& key, double fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    // Rounded towards zero and clamped into [lo, hi].
    int getInt(const std::string& key, int fallback, int lo, int hi) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    // Keys of this dict whose value is written as a number (or a number in a string) that is
    // NaN or infinite: what a loader names in its log line.
    std::vector<std::string> nonFiniteKeys() const;
};

// The top-level value of a plist document; nothing (and `error` filled) when it is not one,
// or when it nests more than 64 deep or holds more than about a million values.
std::optional<PlistValue> parsePlist(const std::string& xml, std::string& error);

// "{x,y}" -> point, "{{x,y},{w,h}}" -> rect, "{w,h}" -> size. Nothing when malformed, or
// when a number is NaN, infinite or beyond a float's range.
std::optional<Vec2> parsePlistPoint(const std::string& s);
std::optional<Size> parsePlistSize(const std::string& s);
std::optional<Rect> parsePlistRect(const std::string& s);

// A file named inside a property list (its texture), as a path beside the list: `directory`
// is the list's own ("" or ending in '/'). Editors often write the artist's own path
// ("/Users/ann/fire.png", "C:\\art\\fire.png"); a name that is absolute, has a drive or a
// backslash, or climbs out with "..", is looked up by its last part beside the list. Empty
// when the name has no usable last part.
std::string fileBeside(const std::string& directory, const std::string& name);

// Standard base64 (whitespace ignored); nothing when a character is not base64.
std::optional<std::string> decodeBase64(const std::string& text);

}  // namespace engine
