#pragma once
// Where files live: the read-only resource root (the generated pack) and the writable
// directory (save, analytics, screenshots). No SDL here.

#include <optional>
#include <string>

namespace engine::files {

void setResourceRoot(const std::string& dir);
const std::string& resourceRoot();
// The resource root joined with a relative name ("MainMenu/score (2).png").
std::string resourcePath(const std::string& relative);

// Set from --data-dir, or the XDG data directory of the game; created when missing.
void setWritableDir(const std::string& dir);
const std::string& writableDir();
std::string writablePath(const std::string& relative);

// The whole file, or nothing (and a log line) when it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// A relative name is looked up under the resource root; an absolute one as it stands.
std::optional<std::string> readResource(const std::string& name);

// $XDG_DATA_HOME/giant-guard, else ~/.local/share/giant-guard.
std::string defaultWritableDir();

}  // namespace engine::files
