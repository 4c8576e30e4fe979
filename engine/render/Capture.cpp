/*
 * Resolves the file name to a writable path and hands the capture to the Director; an empty name
 * fails at once.
 */
#include "engine/render/Capture.h"

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

void captureScreen(std::function<void(bool, const std::string&)> done,
                   const std::string& fileName) {
    const std::string path = files::writablePath(fileName);
    if (fileName.empty()) {
        log("Screen capture: no file name given");
        if (done) {
            // Posted, not called directly, so done never runs inside captureScreen.
            postToMainThread([done, path] { done(false, path); });
        }
        return;
    }
    Director::getInstance().requestCapture({path, std::move(done)});
}

}  // namespace engine
