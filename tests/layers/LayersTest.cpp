// Includes point down the layers: the engine's lower libraries include nothing above them, and
// SDL is seen only by engine/platform (and app, for main). A file that breaks this fails here
// with its name and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* folder;
    std::vector<std::string> forbidden;  // include paths starting with one of these
};

const Rule kRules[] = {
    {"engine/core", {"engine/render/", "engine/widgets/", "engine/platform/", "SDL"}},
    {"engine/render", {"engine/widgets/", "engine/platform/", "SDL"}},
    {"engine/widgets", {"engine/platform/", "SDL"}},
    {"progress", {"SDL"}},
    {"services", {"SDL"}},
    {"hero", {"SDL"}},
    {"city", {"SDL"}},
    {"ui", {"SDL"}},
    {"game", {"SDL"}},
};

// "file:line: #include ..." for every include in `folder` that a rule forbids.
std::vector<std::string> forbiddenIncludes(const Rule& rule) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    const fs::path root = fs::path(GG_SOURCE_DIR) / rule.folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) {
                continue;
            }
            for (const std::string& prefix : rule.forbidden) {
                if (match[1].str().starts_with(prefix)) {
                    found.push_back(fs::relative(entry.path(), GG_SOURCE_DIR).string() + ":" +
                                    std::to_string(number) + ": " + line);
                }
            }
        }
    }
    return found;
}

TEST(Layers, NoFileIncludesALayerAboveItsOwnOrSdlOutsideThePlatform) {
    for (const Rule& rule : kRules) {
        SCOPED_TRACE(rule.folder);
        ASSERT_TRUE(fs::is_directory(fs::path(GG_SOURCE_DIR) / rule.folder));
        const std::vector<std::string> found = forbiddenIncludes(rule);
        std::string listed;
        for (const std::string& line : found) {
            listed += "\n  " + line;
        }
        EXPECT_TRUE(found.empty()) << "includes against the layers:" << listed;
    }
}

}  // namespace
