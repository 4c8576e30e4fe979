/*
 * Answers questions about the device the program runs on: language, kind of controls and number of
 * cores. Language and controls can be set by the program and live in function-local statics,
 * created on first use; the core count is asked of the system on every call.
 */
#include "engine/core/Device.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine::device {
namespace {

std::string& chosen() {
    static std::string code;
    return code;
}

std::string twoLetters(const char* value) {
    if (!value || std::strlen(value) < 2) {
        return {};
    }
    // The cast matters because isalpha is undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(value[0])) ||
        !std::isalpha(static_cast<unsigned char>(value[1]))) {
        return {};  // "C", "POSIX" and the like name no language
    }
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(value[0]))),
            static_cast<char>(std::tolower(static_cast<unsigned char>(value[1])))};
}

}  // namespace

// An explicit choice wins, then the first variable that gives a code: LANG set to de_DE.UTF-8
// yields "de".
std::string language() {
    if (!chosen().empty()) {
        return chosen();
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string code = twoLetters(std::getenv(var)); !code.empty()) {
            return code;
        }
    }
    return "en";
}

void setLanguage(const std::string& code) {
    chosen() = twoLetters(code.c_str());
}

namespace {
Controls& controlsInUse() {
    static Controls in = Controls::Touch;
    return in;
}
}  // namespace

Controls controls() {
    return controlsInUse();
}

void setControls(Controls in) {
    controlsInUse() = in;
}

unsigned usableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The affinity mask can allow fewer cores than the machine has.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    // hardware_concurrency may return 0 when the count is unknown, so the result is at least 1.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace engine::device
