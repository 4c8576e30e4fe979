/*
 * Collects work from any thread under a mutex and runs it on the thread that drains the queue.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex queueMutex;
std::vector<std::function<void()>> queue;

}  // namespace

void postToMainThread(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
}

void drainMainThreadQueue() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(queueMutex);
        // Taking the whole batch lets work run without the lock; whatever it posts waits for the
        // next drain.
        ready.swap(queue);
    }
    for (auto& work : ready) {
        work();
    }
}

}  // namespace engine
