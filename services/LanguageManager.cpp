/*
 * Loads flat JSON files of key and text, and answers lookups from them. The constructor reads the
 * English fallback first when the language has another file, then the language's own file; both
 * pass through readTexts, which drives a streaming reader. The order matters, because the log
 * lines about a bad language file look at whether the fallback holds texts. Lookups try texts_,
 * then fallback_, then give an empty string, and reported_ limits the logging to one line a key
 * until the next load.
 */
#include "services/LanguageManager.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

using Texts = std::unordered_map<std::string, std::optional<std::string>>;

// Reads the members of the top-level object in file order, keeping the first of a repeated
// name and marking values that are not strings; nested values are skipped over.
class FlatObjectReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit FlatObjectReader(Texts& out) : out_(out) {}

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& value) override {
        // A bare text as the whole document is refused; the false returned here stops the parse.
        if (depth_ == 0) {
            return notAnObject();
        }
        if (depth_ == 1) {
            // emplace leaves an existing entry alone, whatever it holds: {"a": 1, "a": "x"} keeps
            // `a` as a key without text.
            out_.emplace(key_, value);
        }
        return true;
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        // Without this check a top-level array would count as depth 1, and its strings would be
        // stored under an empty key.
        if (depth_ == 0) {
            return notAnObject();
        }
        return open();
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ == 1) {
            key_ = name;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        error_ = "byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

    const std::string& error() const { return error_; }

private:
    bool scalar() {
        if (depth_ == 0) {
            return notAnObject();
        }
        if (depth_ == 1) {
            out_.emplace(key_, std::nullopt);
        }
        return true;
    }
    bool open() {
        // Marked before the depth grows, while the key still belongs to the top-level object.
        if (depth_ == 1) {
            out_.emplace(key_, std::nullopt);
        }
        ++depth_;
        return true;
    }
    bool notAnObject() {
        error_ = "the document is not one object of texts";
        return false;
    }

    Texts& out_;
    // 0 outside the document's object, 1 directly inside it, more in nested values. In {"a": {"b":
    // "x"}, "c": "y"}, `a` is marked as no text at depth 1, `b` is passed over at depth 2, and `c`
    // is stored back at depth 1.
    int depth_ = 0;
    std::string key_;
    std::string error_;
};

}  // namespace

LanguageManager::LanguageManager() {
    const std::string file = fileForLanguage(engine::device::language());
    const std::string english = fileForLanguage("en");
    // Another language falls back to the English text of any key it lacks, so a broken or
    // missing translation never leaves the game wordless.
    if (file != english) {
        if (const auto text = engine::files::readResource(english)) {
            loadFallbackFromText(*text, english);
        } else {
            engine::log("language: %s cannot be read; no English fallback texts", english.c_str());
        }
    }
    if (const auto text = engine::files::readResource(file)) {
        loadFromText(*text, file);
    } else if (fallback_.empty()) {
        engine::log("language: %s cannot be read; every text will be empty", file.c_str());
    } else {
        engine::log("language: %s cannot be read; the English texts are used", file.c_str());
    }
}

namespace {
// Created on first use and kept for the whole process; only tests build it afresh.
std::optional<LanguageManager>& sharedLanguageManager() {
    static std::optional<LanguageManager> instance;
    return instance;
}
}  // namespace

LanguageManager& LanguageManager::getInstance() {
    auto& instance = sharedLanguageManager();
    if (!instance) {
        // The constructor is private and out of the optional's reach, so the object is made here
        // and moved in.
        instance.emplace(LanguageManager());
    }
    return *instance;
}

void LanguageManager::resetForTesting() {
    sharedLanguageManager().emplace(LanguageManager());
}

std::string LanguageManager::fileForLanguage(const std::string& code) {
    // Only the exact code matches: "ru-RU" gets the English file.
    return code == "ru" ? "Languages/ru.json" : "Languages/en.json";
}

namespace {
// All or nothing: `out` ends up with the whole document's texts, or empty with `error` set.
bool readTexts(const std::string& json, Texts& out, std::string& error) {
    out.clear();
    FlatObjectReader reader(out);
    if (!nlohmann::json::sax_parse(json, &reader) || !reader.error().empty()) {
        error = reader.error();
        out.clear();
        return false;
    }
    return true;
}
}  // namespace

bool LanguageManager::loadFromText(const std::string& json, const std::string& source) {
    // Keys already logged may be logged again, since the new texts can differ in what they lack.
    reported_.clear();
    std::string error;
    if (!readTexts(json, texts_, error)) {
        engine::log(
            fallback_.empty()
                ? "language: %s is not a valid language file (%s); every text will be empty"
                : "language: %s is not a valid language file (%s); the English texts are used",
            source.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool LanguageManager::loadFallbackFromText(const std::string& json, const std::string& source) {
    reported_.clear();
    std::string error;
    if (!readTexts(json, fallback_, error)) {
        engine::log("language: %s is not a valid language file (%s); no English fallback texts",
                    source.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string LanguageManager::getStringForKey(const std::string& key) {
    const auto it = texts_.find(key);
    // A key whose value is not a string goes on to the English text just like an absent one. A
    // text that is present but empty counts as usable and is returned without a log line.
    if (it != texts_.end() && it->second) {
        return *it->second;
    }
    const auto english = fallback_.find(key);
    if (english != fallback_.end() && english->second) {
        // insert answers true only the first time a key goes in, which keeps a text asked for in
        // each frame from flooding the log.
        if (reported_.insert(key).second) {
            engine::log("language: no usable text for \"%s\"; the English one is shown",
                        key.c_str());
        }
        return *english->second;
    }
    if (reported_.insert(key).second) {
        engine::log(it == texts_.end() ? "language: no text for \"%s\""
                                       : "language: the text of \"%s\" is not a string",
                    key.c_str());
    }
    return {};
}

bool LanguageManager::isEn() const {
    // Asks the device, not the loaded texts: for "de" the English file is used, yet this answers
    // false.
    return engine::device::language() == "en";
}
