// The page's picture decoder, run in Web Workers beside the game so that a large picture never
// holds up the page's frames: the bytes of a WebP or PNG file in, its RGBA pixels out, decoded
// by the same libwebp and stb_image readers the game itself uses. scripts/web builds it into
// build-web/picture-decoder.js (one file, its wasm inside); the game's texture cache calls it
// (engine/render/Texture.cpp) and decodes on the page itself whatever it answers nothing for.

#include <emscripten.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <webp/decode.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

// The answer comes in bands of rows, so that the page takes in a large picture over several of
// its turns rather than in one: each band is width, height, its first row and whether it is the
// last, as four little-endian 32-bit numbers, then its rows, four bytes a pixel (straight
// alpha). The last band is the final response; no answer at all for bytes it cannot read.
enum { kBandBytes = 1 << 20, kHeader = 16 };

static void put(uint8_t* at, uint32_t value) {
    for (int b = 0; b < 4; ++b) {
        at[b] = (uint8_t)(value >> (8 * b));
    }
}

static void respondInBands(const uint8_t* rgba, int width, int height) {
    const size_t rowBytes = (size_t)width * 4;
    const int bandRows = rowBytes >= kBandBytes ? 1 : (int)(kBandBytes / rowBytes);
    uint8_t* band = malloc(kHeader + rowBytes * (size_t)(bandRows < height ? bandRows : height));
    if (!band) {
        emscripten_worker_respond(NULL, 0);
        return;
    }
    for (int first = 0; first < height; first += bandRows) {
        const int rows = height - first < bandRows ? height - first : bandRows;
        const int last = first + rows == height;
        put(band, (uint32_t)width);
        put(band + 4, (uint32_t)height);
        put(band + 8, (uint32_t)first);
        put(band + 12, (uint32_t)last);
        memcpy(band + kHeader, rgba + rowBytes * (size_t)first, rowBytes * (size_t)rows);
        const int size = (int)(kHeader + rowBytes * (size_t)rows);
        if (last) {
            emscripten_worker_respond((char*)band, size);
        } else {
            emscripten_worker_respond_provisionally((char*)band, size);
        }
    }
    free(band);
}

EMSCRIPTEN_KEEPALIVE void decode(char* data, int size) {
    const uint8_t* bytes = (const uint8_t*)data;
    int width = 0, height = 0;
    if (WebPGetInfo(bytes, (size_t)size, &width, &height) && width > 0 && height > 0) {
        const size_t pixels = (size_t)width * (size_t)height * 4;
        uint8_t* rgba = malloc(pixels);
        if (rgba && WebPDecodeRGBAInto(bytes, (size_t)size, rgba, pixels, width * 4)) {
            respondInBands(rgba, width, height);
        } else {
            emscripten_worker_respond(NULL, 0);
        }
        free(rgba);
        return;
    }
    stbi_uc* decoded = stbi_load_from_memory(bytes, size, &width, &height, NULL, 4);
    if (decoded && width > 0 && height > 0) {
        respondInBands(decoded, width, height);
    } else {
        emscripten_worker_respond(NULL, 0);
    }
    stbi_image_free(decoded);
}
