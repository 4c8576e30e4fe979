#pragma once
// Shared by the fuzz targets: log lines go nowhere (a fuzzer runs millions of inputs) unless
// GG_FUZZ_LOG is set.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

inline void quietLog() {
    static const bool once = [] {
        if (!std::getenv("GG_FUZZ_LOG")) {
            engine::setLogSink([](const std::string&) {});
        }
        return true;
    }();
    (void)once;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
