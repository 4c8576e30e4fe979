#pragma once
// Work handed to the main thread from any thread. The Director runs the queue at the start of
// every frame, in the order the work was posted.

#include <functional>

namespace engine {

void postToMainThread(std::function<void()> work);

// Runs everything posted so far; called by the Director on the main thread.
void drainMainThreadQueue();

}  // namespace engine
