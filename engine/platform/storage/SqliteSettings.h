#pragma once
// The persisted settings: typed values by key in the settings table of the save database.
// Nothing is cached; every write is committed before it returns. A stored value of the wrong
// kind or outside the range of the asked type answers the default, with one log line per key.

#include <functional>
#include <set>
#include <string>

#include "engine/core/Services.h"
#include "engine/platform/storage/Database.h"

namespace engine::storage {

class SqliteSettings final : public SettingsStore {
public:
    explicit SqliteSettings(Database& db) : db_(db) {}

    bool getBool(const std::string& key, bool fallback) override;
    int getInt(const std::string& key, int fallback) override;
    float getFloat(const std::string& key, float fallback) override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    bool has(const std::string& key) override;
    SaveState saveState() override;

private:
    void write(const std::string& key, const char* type,
               const std::function<void(Statement&)>& bindValue);
    void reportBadValue(const std::string& key, const char* why);

    Database& db_;
    std::set<std::string> reported_;
};

// The settings of the game's save (saveDatabase()), for installing with
// engine::services::setSettings at start-up.
SqliteSettings& saveSettings();

}  // namespace engine::storage
