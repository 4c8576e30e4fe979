// Input scripts (--script FILE) as a tester writes them, played out to the end.
#include "FuzzCommon.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string error;
    auto script = engine::parseInputScript(fuzz::text(data, size), error);
    if (!script) {
        return 0;
    }
    engine::InputScriptPlayer player(std::move(*script));
    // Runs the clock past the end in steps, as the main loop does, at most a bounded number.
    double now = 0;
    for (int frame = 0; frame < 100000 && !player.isFinished(now); ++frame) {
        (void)player.takeDue(now);
        now += 1.0 / 60.0;
    }
    return 0;
}
