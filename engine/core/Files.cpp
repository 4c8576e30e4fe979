/*
 * Turns relative names into paths under two process-wide directories and reads whole files into
 * strings. The resource root has a starting value, while the writable directory is settled on
 * first use if nobody has set it. Neither directory is guarded by a lock, so they should be set
 * before other threads use them.
 */
#include "engine/core/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::files {
namespace {

std::string& rootDir() {
    static std::string dir = "resources";
    return dir;
}

std::string& dataDir() {
    static std::string dir;
    return dir;
}

std::string join(const std::string& dir, const std::string& relative) {
    // Absolute and empty names come back unchanged, so an empty name does not yield the directory
    // itself. "resources" and "a.png" give "resources/a.png".
    if (relative.empty() || relative.front() == '/') {
        return relative;
    }
    return (std::filesystem::path(dir) / relative).string();
}

}  // namespace

void setResourceRoot(const std::string& dir) {
    rootDir() = dir;
}
const std::string& resourceRoot() {
    return rootDir();
}
std::string resourcePath(const std::string& relative) {
    return join(rootDir(), relative);
}

void setWritableDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::log("files: cannot create the writable directory %s: %s", dir.c_str(),
                    ec.message().c_str());
    }
    // Kept even when creation failed, so the failure is logged here and later calls do not try
    // again.
    dataDir() = dir;
}

const std::string& writableDir() {
    if (dataDir().empty()) {
        setWritableDir(defaultWritableDir());
    }
    return dataDir();
}

std::string writablePath(const std::string& relative) {
    return join(writableDir(), relative);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log("files: cannot open %s", path.c_str());
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file sets the fail flag on content, not on in, and so gives an empty string instead
    // of nothing.
    content << in.rdbuf();
    if (in.bad()) {
        engine::log("files: cannot read %s", path.c_str());
        return std::nullopt;
    }
    return content.str();
}

std::optional<std::string> readResource(const std::string& name) {
    return readFile(resourcePath(name));
}

std::string defaultWritableDir() {
    // A variable that is set but empty counts as unset. With neither one usable, the result is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return join(xdg, "giant-guard");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return join(home, ".local/share/giant-guard");
    }
    return "giant-guard-data";
}

}  // namespace engine::files
