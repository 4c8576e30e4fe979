#include "engine/platform/gfx/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine::gfx {
namespace {

std::optional<Image> toImage(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) {
        log("Image \"%s\" cannot be read: %s", name.c_str(), IMG_GetError());
        return std::nullopt;
    }
    // PNGs with alpha come out of the decoder as RGBA already: copy them once, not twice.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) {
            log("Image \"%s\" cannot be converted: %s", name.c_str(), SDL_GetError());
            return std::nullopt;
        }
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        SDL_FreeSurface(rgba);
        log("Image \"%s\" is empty", name.c_str());
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    if (static_cast<size_t>(rgba->pitch) == row) {
        image.rgba.assign(src, src + row * rgba->h);
    } else {
        image.rgba.reserve(row * rgba->h);
        for (int y = 0; y < rgba->h; ++y) {
            const uint8_t* line = src + static_cast<size_t>(y) * rgba->pitch;
            image.rgba.insert(image.rgba.end(), line, line + row);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// Particle files embed their picture gzip- or zlib-compressed; anything else passes through.
std::optional<std::string> inflateIfCompressed(const std::string& bytes, const std::string& name) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    const bool gzip = b0 == 0x1f && b1 == 0x8b;
    const bool zlib = b0 == 0x78 && (b0 * 256 + b1) % 31 == 0;
    if (!gzip && !zlib) {
        return bytes;
    }
    constexpr size_t kLimit = 64u << 20;  // no picture of ours is near this
    z_stream stream{};
    if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    std::string out;
    char chunk[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        if (out.size() > kLimit) {
            status = Z_MEM_ERROR;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        log("Image \"%s\": compressed data is damaged", name.c_str());
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<Image> decodeImageFile(const std::string& path) {
    return toImage(IMG_Load(path.c_str()), path);
}

std::optional<Image> decodeImageBytes(const std::string& bytes, const std::string& name) {
    if (bytes.empty()) {
        log("Image \"%s\" is empty", name.c_str());
        return std::nullopt;
    }
    const std::optional<std::string> plain = inflateIfCompressed(bytes, name);
    if (!plain || plain->empty()) {
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(plain->data(), static_cast<int>(plain->size()));
    return toImage(rw ? IMG_Load_RW(rw, 1) : nullptr, name);
}

bool writePngFile(const Image& image, const std::string& path) {
    if (image.empty()) {
        log("Cannot write \"%s\": the picture is empty", path.c_str());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("Cannot write \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    const int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        log("Cannot write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::gfx
