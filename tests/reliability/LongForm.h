#pragma once
// The reliability tests run short in CI and long from scripts/soak: their sizes come from the
// environment.

#include <cstdlib>

// The whole number above 0 in the environment variable `name`, or `fallback`.
inline long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}
