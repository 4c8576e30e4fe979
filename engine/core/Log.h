#pragma once
// The engine's log: one line per call, printf-style. Tests can capture the lines (every one).

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// On standard error a line said before is not printed again; this prints each such line once
// more with the number of times it came, and starts counting afresh (at the end of a run).
void flushRepeatedLines();

// Replaces where log lines go (standard error by default); an empty function restores it.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
