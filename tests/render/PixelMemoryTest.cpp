// The pictures' memory: while pictures load, freed large blocks are taken again (their pages
// already in place) by blocks of any size, whole or in part, with the bytes in them intact;
// loading's end gives the kept memory back (on a thread of its own); SDL's allocations go the
// same way.

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/mman.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace {

namespace pm = engine::pixelMemory;
constexpr size_t kMiB = size_t{1} << 20;

// Whether the pages of [at, at + bytes) are mapped at all.
bool mapped(const void* at, size_t bytes) {
    std::vector<unsigned char> pages((bytes + 4095) / 4096);
    return mincore(const_cast<void*>(at), bytes, pages.data()) == 0;
}

void fill(void* block, size_t bytes, uint8_t seed) {
    auto* b = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < bytes; i += 997) {
        b[i] = static_cast<uint8_t>(seed + i / 997);
    }
}

// Whether `bytes` at `block` hold what fill(.., seed) wrote from `offset` on in its block.
bool holds(const void* block, size_t bytes, uint8_t seed, size_t offset = 0) {
    const auto* b = static_cast<const uint8_t*>(block);
    for (size_t i = (offset + 996) / 997 * 997; i < offset + bytes; i += 997) {
        if (b[i - offset] != static_cast<uint8_t>(seed + i / 997)) {
            return false;
        }
    }
    return true;
}

class PixelMemory : public ::testing::Test {
protected:
    void SetUp() override { pm::setLoading(true); }
    void TearDown() override { pm::setLoading(false); }
};

TEST_F(PixelMemory, FreedBlocksAreTakenAgainWholeOrInPartTheirBytesKept) {
    void* first = pm::allocate(4 * kMiB);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(pm::isMapped(first));
    fill(first, 4 * kMiB, 7);
    pm::release(first, 4 * kMiB);

    // A smaller block is the front of the freed one; the rest stays kept.
    void* front = pm::allocate(3 * kMiB);
    EXPECT_EQ(front, first);
    EXPECT_TRUE(holds(front, 3 * kMiB, 7));
    // A larger one than what is left takes that rest (moved, its bytes with it) and grows.
    void* grown = pm::allocate(2 * kMiB);
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(holds(grown, kMiB, 7, 3 * kMiB));
    std::memset(grown, 1, 2 * kMiB);  // all of it writable
    EXPECT_TRUE(holds(front, 3 * kMiB, 7));

    // Zeroed memory is zero even when it was kept.
    pm::release(grown, 2 * kMiB);
    auto* zeroed = static_cast<uint8_t*>(pm::allocateZeroed(2 * kMiB));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(zeroed[0], 0);
    EXPECT_EQ(zeroed[2 * kMiB - 1], 0);
    EXPECT_EQ(std::memcmp(zeroed, zeroed + 1, 2 * kMiB - 1), 0);

    // Growing keeps the bytes, from a mapped block and from the heap alike.
    void* bigger = pm::reallocate(front, 6 * kMiB);
    ASSERT_NE(bigger, nullptr);
    EXPECT_TRUE(holds(bigger, 3 * kMiB, 7));
    void* small = pm::allocate(1000);
    EXPECT_FALSE(pm::isMapped(small));
    std::memset(small, 9, 1000);
    auto* moved = static_cast<uint8_t*>(pm::reallocate(small, 3 * kMiB));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved[999], 9);
    pm::release(moved, 3 * kMiB);
    pm::release(bigger, 6 * kMiB);
    pm::release(zeroed, 2 * kMiB);
}

TEST_F(PixelMemory, LoadingsEndGivesTheKeptMemoryBackAndLaterBlocksComeFromTheHeap) {
    void* block = pm::allocate(8 * kMiB);
    ASSERT_TRUE(pm::isMapped(block));
    pm::release(block, 8 * kMiB);
    EXPECT_TRUE(mapped(block, 8 * kMiB));  // kept
    pm::setLoading(false);
    // Given back on a thread of its own: soon.
    for (int i = 0; i < 500 && mapped(block, 8 * kMiB); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(mapped(block, 8 * kMiB));
    EXPECT_EQ(errno, ENOMEM);

    void* later = pm::allocate(8 * kMiB);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(pm::isMapped(later));
    EXPECT_FALSE(pm::release(later));  // not one of the mapped blocks: left to the heap
    pm::release(later, 8 * kMiB);
}

// A picture's buffer grows through the allocator like any vector; one made uninitialised has
// its size and takes every byte written.
TEST_F(PixelMemory, PicturesBuffersUseIt) {
    engine::Image image = engine::Image::uninitialised(1024, 1024);
    ASSERT_EQ(image.rgba.size(), 4 * kMiB);
    EXPECT_TRUE(pm::isMapped(image.rgba.data()));
    std::memset(image.rgba.data(), 200, image.rgba.size());
    engine::Image copy = image;
    EXPECT_EQ(copy.rgba, image.rgba);
    const engine::Image clear(1024, 1024);
    EXPECT_EQ(clear.rgba[0], 0);
    EXPECT_EQ(clear.rgba[4 * kMiB - 1], 0);
}

// Programs that draw hand SDL's allocations to it (the back-end installs it before main).
TEST_F(PixelMemory, SdlAllocatesThroughIt) {
    void* large = SDL_malloc(5 * kMiB);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(pm::isMapped(large));
    void* larger = SDL_realloc(large, 7 * kMiB);
    ASSERT_NE(larger, nullptr);
    SDL_free(larger);
    auto* zeroed = static_cast<uint8_t*>(SDL_calloc(3, kMiB));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(zeroed[3 * kMiB - 1], 0);
    SDL_free(zeroed);
    void* small = SDL_malloc(100);
    EXPECT_FALSE(pm::isMapped(small));
    SDL_free(small);
    SDL_free(nullptr);
}

}  // namespace
