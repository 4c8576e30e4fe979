/*
 * Keeps settings in one map from key to a bool, int or float, so they last as long as the object
 * does. A setter replaces whatever the key held, its type included, and the getters share one
 * template that converts to the type asked for.
 */
#pragma once
// Settings kept in memory only: the stand-in until the platform installs its store, and a
// fake for tests.

#include <map>
#include <string>
#include <variant>

#include "engine/core/Services.h"

namespace engine {

class MemorySettings final : public SettingsStore {
public:
    bool getBool(const std::string& key, bool fallback) override { return get(key, fallback); }
    int getInt(const std::string& key, int fallback) override { return get(key, fallback); }
    float getFloat(const std::string& key, float fallback) override { return get(key, fallback); }
    void setBool(const std::string& key, bool value) override { values[key] = value; }
    void setInt(const std::string& key, int value) override { values[key] = value; }
    void setFloat(const std::string& key, float value) override { values[key] = value; }
    bool has(const std::string& key) override { return values.count(key) != 0; }

    std::map<std::string, std::variant<bool, int, float>> values;

private:
    template <class T>
    T get(const std::string& key, T fallback) {
        const auto it = values.find(key);
        if (it == values.end()) {
            return fallback;
        }
        // A stored type other than the one asked for is converted: a float 2.7 read through getInt
        // gives 2.
        return std::visit([](auto v) { return static_cast<T>(v); }, it->second);
    }
};

}  // namespace engine
