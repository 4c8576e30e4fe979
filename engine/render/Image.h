#pragma once
// Pixels in memory: 8-bit RGBA, rows top to bottom, not premultiplied.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

// Memory for pictures. While pictures load, a block of a megabyte or more is mapped apart, and
// a freed one is kept for the next large blocks to take, its pages already in place (a fresh
// page costs a fault and the kernel's clearing: a third of the start-up's time); the kept ones
// are given back when loading ends. Smaller blocks, and all outside loading, come from the
// heap. SDL's own memory comes from here too (engine/platform/gfx/Backend.cpp): its textures'
// surfaces are the largest blocks made while pictures load. Safe to call from any thread.
namespace pixelMemory {
// Null when there is no memory.
void* allocate(size_t bytes);
void* allocateZeroed(size_t bytes);
// As realloc: the bytes moved to a block of `bytes` (the block itself when it is large enough).
void* reallocate(void* block, size_t bytes);
// Whether `block` came from allocate's mapped blocks (then it is given back or kept): false
// leaves it alone, for the heap to free.
bool release(void* block);
// Same, for a block known to come from allocate (of that many bytes).
void release(void* block, size_t bytes);
// Loading begins (the texture cache's workers start) or ends (its batch is in); at the end the
// kept memory is given back.
void setLoading(bool loading);
// Whether `block` is one of the mapped blocks (tests).
bool isMapped(const void* block);
}  // namespace pixelMemory

// A vector's allocator on pixelMemory whose elements start uninitialised unless given a value:
// `resize` leaves the new bytes as they are, for a writer that fills every one.
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}

    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        if (void* block = pixelMemory::allocate(n * sizeof(T))) {
            return static_cast<T*>(block);
        }
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t n) { pixelMemory::release(p, n * sizeof(T)); }

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;  // left as it is
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

using PixelBytes = std::vector<uint8_t, PixelAllocator<uint8_t>>;

struct Image {
    int width = 0;
    int height = 0;
    PixelBytes rgba;  // width * height * 4 bytes

    Image() = default;
    // Transparent black.
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    // The bytes left as they are: for a writer that fills every one of them.
    static Image uninitialised(int w, int h) {
        Image image;
        image.width = w;
        image.height = h;
        image.rgba.resize(static_cast<size_t>(w) * h * 4);
        return image;
    }

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

}  // namespace engine
