#pragma once
// Screen capture: the next frame drawn is written as a PNG file in the writable directory.

#include <functional>
#include <string>

namespace engine {

// `done` runs on the main thread after the frame is drawn, with true and the full path when
// the file was written, false and the path when it was not.
void captureScreen(std::function<void(bool succeeded, const std::string& path)> done,
                   const std::string& fileName);

}  // namespace engine
