#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define GG_MAPPED_PIXELS 1
#endif

namespace engine::pixelMemory {
namespace {

#ifdef GG_MAPPED_PIXELS
constexpr size_t kMappedFrom = size_t{1} << 20;
constexpr size_t kPage = 4096;
// Freed memory kept while loading, at most.
constexpr size_t kKeptAtMost = size_t{64} << 20;

struct Pool {
    std::mutex mutex;
    std::unordered_map<const void*, size_t> mapped;  // start -> length, of blocks in use
    std::multimap<size_t, uintptr_t> kept;           // length -> start, of freed ranges
    size_t keptBytes = 0;
    bool loading = false;
};

// Never destroyed: SDL and the heap's users may free blocks after static destructors ran.
Pool& pool() {
    static Pool* const p = new Pool;
    return *p;
}

size_t roundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

void* mapFresh(size_t length) {
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// A mapped block of at least `bytes`, made of kept memory as far as there is some: the
// smallest kept range that holds it (what is left of it stays kept), or else the largest
// moved to a place where it can grow (its pages move, none is copied; the rest is new).
// `fresh` says whether the block's bytes are all the kernel's zeros. Null when not loading.
void* takeMapped(size_t bytes, bool& fresh) {
    Pool& p = pool();
    const size_t length = roundUp(bytes, kPage);
    uintptr_t from = 0;
    size_t keptLength = 0;
    {
        std::lock_guard lock(p.mutex);
        if (!p.loading) {
            return nullptr;
        }
        auto kept = p.kept.lower_bound(length);
        if (kept == p.kept.end() && !p.kept.empty()) {
            kept = std::prev(p.kept.end());
        }
        if (kept != p.kept.end()) {
            from = kept->second;
            keptLength = kept->first;
            p.keptBytes -= keptLength;
            p.kept.erase(kept);
            if (keptLength > length) {
                p.kept.emplace(keptLength - length, from + length);
                p.keptBytes += keptLength - length;
                keptLength = length;
            }
        }
    }
    void* block = nullptr;
    fresh = from == 0;
    if (from == 0) {
        block = mapFresh(length);
    } else if (keptLength == length) {
        block = reinterpret_cast<void*>(from);
    } else {
        block = mremap(reinterpret_cast<void*>(from), keptLength, length, MREMAP_MAYMOVE);
        if (block == MAP_FAILED) {
            munmap(reinterpret_cast<void*>(from), keptLength);
            block = mapFresh(length);
            fresh = true;
        }
    }
    if (block) {
        std::lock_guard lock(p.mutex);
        p.mapped.emplace(block, length);
    }
    return block;
}

size_t mappedLength(const void* block) {
    if (reinterpret_cast<uintptr_t>(block) % kPage != 0) {
        return 0;  // every mapped block starts on a page: not one, and no lock taken
    }
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    const auto found = p.mapped.find(block);
    return found == p.mapped.end() ? 0 : found->second;
}
#endif

}  // namespace

void* allocate(size_t bytes) {
#ifdef GG_MAPPED_PIXELS
    if (bytes >= kMappedFrom) {
        bool fresh = false;
        if (void* block = takeMapped(bytes, fresh)) {
            return block;
        }
    }
#endif
    return std::malloc(std::max<size_t>(bytes, 1));
}

void* allocateZeroed(size_t bytes) {
#ifdef GG_MAPPED_PIXELS
    if (bytes >= kMappedFrom) {
        bool fresh = false;
        if (void* block = takeMapped(bytes, fresh)) {
            if (!fresh) {
                std::memset(block, 0, bytes);
            }
            return block;
        }
    }
#endif
    return std::calloc(std::max<size_t>(bytes, 1), 1);
}

void* reallocate(void* block, size_t bytes) {
#ifdef GG_MAPPED_PIXELS
    if (const size_t length = block ? mappedLength(block) : 0; length > 0) {
        if (bytes <= length && bytes >= kMappedFrom) {
            return block;
        }
        void* moved = allocate(bytes);
        if (moved) {
            std::memcpy(moved, block, std::min(length, bytes));
            release(block);
        }
        return moved;
    }
#endif
    if (!block) {
        return allocate(bytes);
    }
    return std::realloc(block, std::max<size_t>(bytes, 1));
}

bool release(void* block) {
#ifdef GG_MAPPED_PIXELS
    if (!block || reinterpret_cast<uintptr_t>(block) % kPage != 0) {
        return false;
    }
    Pool& p = pool();
    size_t length = 0;
    {
        std::lock_guard lock(p.mutex);
        const auto found = p.mapped.find(block);
        if (found == p.mapped.end()) {
            return false;
        }
        length = found->second;
        p.mapped.erase(found);
        if (p.loading && p.keptBytes + length <= kKeptAtMost) {
            p.kept.emplace(length, reinterpret_cast<uintptr_t>(block));
            p.keptBytes += length;
            return true;
        }
    }
    munmap(block, length);
    return true;
#else
    (void)block;
    return false;
#endif
}

void release(void* block, size_t bytes) {
#ifdef GG_MAPPED_PIXELS
    if (bytes >= kMappedFrom && release(block)) {
        return;
    }
#else
    (void)bytes;
#endif
    std::free(block);
}

void setLoading(bool loading) {
#ifdef GG_MAPPED_PIXELS
    Pool& p = pool();
    std::multimap<size_t, uintptr_t> kept;
    {
        std::lock_guard lock(p.mutex);
        p.loading = loading;
        if (!loading) {
            kept.swap(p.kept);
            p.keptBytes = 0;
        }
    }
    // Giving pages back costs about as much as taking them (some 10 ms for the 64 MiB): not
    // on the caller's time, the main thread's at the end of a batch of pictures.
    const auto unmap = [](const std::multimap<size_t, uintptr_t>& ranges) {
        for (const auto& [length, block] : ranges) {
            munmap(reinterpret_cast<void*>(block), length);
        }
    };
    if (kept.empty()) {
        return;
    }
    try {
        std::thread([unmap, ranges = std::move(kept)] { unmap(ranges); }).detach();
    } catch (const std::system_error&) {
        unmap(kept);  // no thread to be had: here, then
    }
#else
    (void)loading;
#endif
}

bool isMapped(const void* block) {
#ifdef GG_MAPPED_PIXELS
    return mappedLength(block) > 0;
#else
    (void)block;
    return false;
#endif
}

}  // namespace engine::pixelMemory
