/*
 * Turns an XML property list into a tree of PlistValue nodes and offers forgiving typed reads on
 * it, plus helpers for the strings such lists carry. parsePlist loads the XML with pugixml and
 * hands the top element to readValue, which recurses through arrays itself and through dicts by
 * way of readDict. One Budget and one error string are passed by reference down the whole
 * recursion, and the first failure unwinds it, so a half-built tree is never returned. After
 * parsing, the getters look entries up with find and give back the caller's fallback instead of
 * failing.
 */
#include "engine/render/Plist.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace engine {
namespace {

// Error texts are joined here, out of line: inlined string concatenation trips a false
// -Wrestrict warning in GCC 12.
[[gnu::noinline]] std::string joined(std::initializer_list<std::string_view> parts) {
    // The total is summed first so that the appends below fit in one allocation.
    size_t size = 0;
    for (const std::string_view p : parts) {
        size += p.size();
    }
    std::string out;
    out.reserve(size);
    for (const std::string_view p : parts) {
        out.append(p.data(), p.size());
    }
    return out;
}

// Far more than any sheet or particle file holds (a sheet of 5000 frames has some 60000), and
// few enough that the tree stays a few hundred megabytes at worst.
constexpr size_t kMostValues = 1u << 20;
// The top value is at depth 0 and each dict or array adds one. readValue and readDict call each
// other once per level, so this also bounds how much call stack a document can use.
constexpr int kDeepest = 64;

// Running count for one parsePlist call. It is shared by every level, so the limit applies to the
// whole document and not to each container. Keys are not counted, only values.
struct Budget {
    size_t values = 0;
};

bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth,
               Budget& budget);

bool readDict(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth,
              Budget& budget) {
    out.type = PlistValue::Type::Dict;
    std::string key;
    // Kept apart from the key text because an empty <key> is legal here and gives "", which would
    // otherwise look the same as having no key.
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Comments and stray text between entries are passed over; only elements take part in the
        // key and value pairing.
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::string_view(child.name()) == "key") {
            if (haveKey) {
                error = joined({"key \"", key, "\" has no value"});
                return false;
            }
            key = child.child_value();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = joined({"<", child.name(), "> without a key in a dict"});
            return false;
        }
        PlistValue value;
        if (!readValue(child, value, error, depth + 1, budget)) {
            return false;
        }
        // When a key appears twice the later value replaces the earlier one.
        out.dict[key] = std::move(value);
        haveKey = false;
    }
    // The loop can end on a <key> with nothing after it, which the check inside the loop does not
    // see.
    if (haveKey) {
        error = joined({"key \"", key, "\" has no value"});
        return false;
    }
    return true;
}

bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth,
               Budget& budget) {
    if (depth > kDeepest) {
        error = "nested more than " + std::to_string(kDeepest) + " deep";
        return false;
    }
    // Counted before the element is read, so containers cost one value as well as their contents.
    // The 1048577th value is the one refused.
    if (++budget.values > kMostValues) {
        error = "more than " + std::to_string(kMostValues) + " values";
        return false;
    }
    const std::string_view name = node.name();
    if (name == "dict") {
        return readDict(node, out, error, depth, budget);
    }
    if (name == "array") {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            PlistValue value;
            if (!readValue(child, value, error, depth + 1, budget)) {
                return false;
            }
            out.array.push_back(std::move(value));
        }
        return true;
    }
    if (name == "string" || name == "date") {
        out.type = PlistValue::Type::String;
        // Dates stay as the text written; nothing here interprets them.
        out.text = node.child_value();
        return true;
    }
    if (name == "data") {
        out.type = PlistValue::Type::Data;
        out.text = node.child_value();
        return true;
    }
    if (name == "real" || name == "integer") {
        out.type = name == "real" ? PlistValue::Type::Real : PlistValue::Type::Integer;
        // The text is kept beside the parsed number so that getString returns the digits as
        // written, even where a double cannot hold them exactly. strtod also accepts "nan" and
        // "inf", so the number may be non-finite here; the getters filter that out.
        out.text = node.child_value();
        char* end = nullptr;
        out.number = std::strtod(out.text.c_str(), &end);
        if (end == out.text.c_str()) {
            error = joined({"<", name, "> is not a number: \"", out.text, "\""});
            return false;
        }
        return true;
    }
    if (name == "true" || name == "false") {
        out.type = PlistValue::Type::Bool;
        out.boolean = name == "true";
        // Mirrors the flag into number, which lets getNumber return it directly.
        out.number = out.boolean ? 1 : 0;
        return true;
    }
    error = joined({"unknown element <", name, ">"});
    return false;
}

// Numbers of a "{a,b}" or "{{a,b},{c,d}}" string, in order.
bool parseNumbers(const std::string& s, float* out, int count) {
    // Braces, commas and whitespace all count as separators, so "{{1,2},{3,4}}" yields 1, 2, 3, 4
    // and "10, 20" reads like "{10,20}". Succeeds only when exactly count numbers are found; on
    // failure out may be partly written.
    int found = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '{' || c == '}' || c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // Another number starts although out is full. Without this check the store below would run
        // past the caller's array.
        if (found == count) {
            return false;
        }
        char* end = nullptr;
        const double v = std::strtod(s.c_str() + i, &end);
        // The range is tested while the value is still a double, because converting one beyond a
        // float's range is undefined.
        if (end == s.c_str() + i || !std::isfinite(v) || std::abs(v) > FLT_MAX) {
            return false;
        }
        out[found++] = static_cast<float>(v);
        // Resume where strtod stopped, which is at least one character on, so the loop always
        // advances.
        i = static_cast<size_t>(end - s.c_str());
    }
    return found == count;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict) {
        return nullptr;
    }
    // The pointer returned refers into this tree, so it lasts only as long as the tree and that
    // entry do.
    const auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

const PlistValue* PlistValue::findDict(const std::string& key) const {
    const PlistValue* v = find(key);
    return v && v->type == Type::Dict ? v : nullptr;
}

std::string PlistValue::getString(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    if (!v) {
        return fallback;
    }
    switch (v->type) {
        case Type::String:
        case Type::Data:
        case Type::Real:
        case Type::Integer:
            // Numbers come back as written: "0.50" stays "0.50".
            return v->text;
        case Type::Bool:
            return v->boolean ? "true" : "false";
        default:
            return fallback;
    }
}

double PlistValue::getNumber(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    if (!v) {
        return fallback;
    }
    switch (v->type) {
        case Type::Real:
        case Type::Integer:
            return std::isfinite(v->number) ? v->number : fallback;
        case Type::Bool:
            return v->number;
        case Type::String: {
            char* end = nullptr;
            // Reads a leading number and ignores what follows, so "12px" gives 12, while "px"
            // gives the fallback.
            const double d = std::strtod(v->text.c_str(), &end);
            return end == v->text.c_str() || !std::isfinite(d) ? fallback : d;
        }
        default:
            return fallback;
    }
}

float PlistValue::getFloat(const std::string& key, float fallback) const {
    const double d = getNumber(key, fallback);
    // The comparison is also false for NaN. A value such as 1e300 yields the fallback and never
    // reaches the narrowing cast.
    return std::abs(d) <= FLT_MAX ? static_cast<float>(d) : fallback;
}

int PlistValue::getInt(const std::string& key, int fallback, int lo, int hi) const {
    const double d = getNumber(key, fallback);
    // Clamped as a double before the cast, since casting an out-of-range double to int is
    // undefined. With lo 0 and hi 100, 7.9 gives 7 and 250 gives 100. The fallback is clamped too,
    // and lo must not exceed hi.
    return static_cast<int>(
        std::clamp(std::trunc(d), static_cast<double>(lo), static_cast<double>(hi)));
}

std::vector<std::string> PlistValue::nonFiniteKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, v] : dict) {
        if (v.type == Type::Real || v.type == Type::Integer || v.type == Type::String) {
            char* end = nullptr;
            // Parsed again from the text because a String entry never fills number. An overflowing
            // "1e999" becomes infinite and is listed; text that is no number at all is not. Nested
            // dicts are not searched.
            const double d = std::strtod(v.text.c_str(), &end);
            if (end != v.text.c_str() && !std::isfinite(d)) {
                keys.push_back(key);
            }
        }
    }
    return keys;
}

bool PlistValue::getBool(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    if (!v) {
        return fallback;
    }
    if (v->type == Type::Bool) {
        return v->boolean;
    }
    if (v->type == Type::Real || v->type == Type::Integer) {
        return v->number != 0;
    }
    if (v->type == Type::String) {
        // The match is exact, and any other string reads as false, not as the fallback.
        return v->text == "true" || v->text == "YES" || v->text == "1";
    }
    return fallback;
}

std::optional<PlistValue> parsePlist(const std::string& xml, std::string& error) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. It runs before the XML parser so that the message can say what to do.
    if (xml.rfind("bplist", 0) == 0) {
        error = "a binary property list; only the XML form is read (save it as XML)";
        return std::nullopt;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error = std::string("not XML: ") + result.description() + " at byte " +
                std::to_string(result.offset);
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("plist");
    if (!root) {
        error = "no <plist> element";
        return std::nullopt;
    }
    // The first element child is the top value; any siblings after it are not read.
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) {
        top = top.next_sibling();
    }
    if (!top) {
        error = "empty <plist>";
        return std::nullopt;
    }
    PlistValue value;
    Budget budget;
    if (!readValue(top, value, error, 0, budget)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Vec2> parsePlistPoint(const std::string& s) {
    // Left unset on purpose: the values are used only once parseNumbers has filled every slot.
    float v[2];
    if (!parseNumbers(s, v, 2)) {
        return std::nullopt;
    }
    return Vec2{v[0], v[1]};
}

std::optional<Size> parsePlistSize(const std::string& s) {
    float v[2];
    if (!parseNumbers(s, v, 2)) {
        return std::nullopt;
    }
    return Size{v[0], v[1]};
}

std::optional<Rect> parsePlistRect(const std::string& s) {
    float v[4];
    if (!parseNumbers(s, v, 4)) {
        return std::nullopt;
    }
    return Rect{v[0], v[1], v[2], v[3]};
}

std::string fileBeside(const std::string& directory, const std::string& name) {
    // ".." counts only as a whole path part, so "fire..png" is left alone. With directory
    // "sheets/", "art/fire.png" becomes "sheets/art/fire.png", while "../art/fire.png" becomes
    // "sheets/fire.png".
    const bool foreign = name.empty() || name.front() == '/' ||
                         name.find('\\') != std::string::npos ||
                         name.find(':') != std::string::npos || name == ".." ||
                         name.rfind("../", 0) == 0 || name.find("/../") != std::string::npos ||
                         (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0);
    if (!foreign) {
        return directory + name;
    }
    const size_t cut = name.find_last_of("/\\:");
    // No separator is found when the name is empty or just "..", and both then end as an empty
    // result.
    const std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    return last.empty() || last == ".." || last == "." ? std::string() : directory + last;
}

std::optional<std::string> decodeBase64(const std::string& text) {
    std::string out;
    // Four characters carry three bytes; whitespace and padding only make this an overestimate.
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+') {
            value = 62;
        } else if (c == '/') {
            value = 63;
        } else if (c == '=') {
            break;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            continue;
        } else {
            return std::nullopt;
        }
        // Each character adds six bits, and a byte leaves once eight are waiting. For "TWFu", T is
        // 19 and W is 22, giving 1238 with 12 bits; shifting right by 4 gives 77, "M", and 4 bits
        // wait for the next character. Bits already written drift off the top of the unsigned
        // buffer and are masked out.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Fewer than eight bits may still be waiting here; they do not form a byte and are dropped.
    return out;
}

}  // namespace engine
