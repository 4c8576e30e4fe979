#pragma once
// The engine's log: one line per call, printf-style. Tests can capture the lines.

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (standard error by default); an empty function restores it.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
