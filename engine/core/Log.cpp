/*
 * Formats a line and hands it to the sink if one is set, otherwise to standard error with repeats
 * held back. One mutex guards both the sink and the repeat counts, so lines from several threads
 * do not mix.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}

// Bounds the memory used for repeats. Once the map is full, a new line is printed every time it
// comes and is not counted.
constexpr size_t kMostRemembered = 4096;

std::map<std::string, int>& repeats() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It consumes its argument list, hence the copy for it and the
    // original for the second pass.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) {
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    va_end(args);

    // Held while the sink runs, so a sink must not call log or setLogSink: the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        sink()(line);
        return;
    }
    // A loader failing on every label says the same thing many times: the reader sees it once,
    // and how often it came at the end.
    auto& counts = repeats();
    if (const auto it = counts.find(line); it != counts.end()) {
        ++it->second;
        return;
    }
    if (counts.size() < kMostRemembered) {
        counts.emplace(line, 1);
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void flushRepeatedLines() {
    std::lock_guard lock(sinkMutex());
    for (const auto& [line, count] : repeats()) {
        if (count > 1) {
            std::fprintf(stderr, "%s (logged %d times in all)\n", line.c_str(), count);
        }
    }
    repeats().clear();
}

void setLogSink(std::function<void(const std::string&)> s) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

}  // namespace engine
