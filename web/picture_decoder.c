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

// The answer: width and height as two little-endian 32-bit numbers, then the rows, four bytes a
// pixel (straight alpha); no answer at all for bytes it cannot read.
EMSCRIPTEN_KEEPALIVE void decode(char* data, int size) {
    const uint8_t* bytes = (const uint8_t*)data;
    int width = 0, height = 0;
    uint8_t* answer = NULL;
    size_t pixels = 0;
    if (WebPGetInfo(bytes, (size_t)size, &width, &height)) {
        pixels = (size_t)width * (size_t)height * 4;
        answer = malloc(8 + pixels);
        if (answer && !WebPDecodeRGBAInto(bytes, (size_t)size, answer + 8, pixels, width * 4)) {
            free(answer);
            answer = NULL;
        }
    } else {
        stbi_uc* decoded = stbi_load_from_memory(bytes, size, &width, &height, NULL, 4);
        if (decoded) {
            pixels = (size_t)width * (size_t)height * 4;
            answer = malloc(8 + pixels);
            if (answer) {
                memcpy(answer + 8, decoded, pixels);
            }
            stbi_image_free(decoded);
        }
    }
    if (!answer) {
        emscripten_worker_respond(NULL, 0);
        return;
    }
    const uint32_t size2[2] = {(uint32_t)width, (uint32_t)height};
    for (int i = 0; i < 2; ++i) {
        for (int b = 0; b < 4; ++b) {
            answer[i * 4 + b] = (uint8_t)(size2[i] >> (8 * b));
        }
    }
    emscripten_worker_respond((char*)answer, (int)(8 + pixels));
    free(answer);
}
