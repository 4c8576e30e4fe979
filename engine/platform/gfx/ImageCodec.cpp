/*
 * Turns encoded pictures, from a file or from memory, into straight-alpha 8-bit RGBA images, and
 * writes such images out as PNG. A decode first reads the size from the header alone and refuses a
 * picture above a shared limit, so no decoder allocates for an oversized one. Bytes from memory
 * pass through an optional gzip or zlib inflate before joining the path files take. The header
 * probes share one SDL stream and put its position back, because the next probe or the decoder
 * starts reading from there. Failed decodes give an empty optional, and the stream handed in is
 * closed on success and failure alike.
 */
#include "engine/platform/gfx/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#ifdef GG_HAVE_LIBPNG
#include <png.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/gfx/PiecedPng.h"

namespace engine::gfx {
namespace {

// Limit per side until setLargestPicture gives another, and again whenever it is given zero or
// less. The two sides are atomics, so one thread may set them while another decodes.
constexpr int kLargestWithoutRenderer = 8192;
std::atomic<int> largestWidth{kLargestWithoutRenderer};
std::atomic<int> largestHeight{kLargestWithoutRenderer};

// ----- picture headers: the size a decode would allocate, read without decoding -----

struct Reader {
    // Borrowed: a Reader does not close the stream. Offsets given to seek count from `start`, the
    // position at which the picture begins, so a probe need not begin at the stream's first byte.
    SDL_RWops* rw;
    Sint64 start;

    bool seek(Sint64 at) { return SDL_RWseek(rw, start + at, RW_SEEK_SET) == start + at; }
    bool bytes(void* out, size_t n) { return SDL_RWread(rw, out, 1, n) == n; }
    // Reads `size` bytes, at most 4 because of the buffer, and moves the stream past them. The
    // bytes 01 02 give 258 big-endian and 513 little-endian. A short read gives nothing, not a
    // partly filled value.
    std::optional<uint32_t> number(int size, bool bigEndian) {
        uint8_t b[4];
        if (!bytes(b, static_cast<size_t>(size))) {
            return std::nullopt;
        }
        uint32_t v = 0;
        for (int i = 0; i < size; ++i) {
            v |= static_cast<uint32_t>(b[bigEndian ? i : size - 1 - i]) << (8 * (size - 1 - i));
        }
        return v;
    }
};

// The common gate for sizes found in headers. It takes 64 bits so that a 32-bit field such as
// 4294967295 is refused here and does not turn into a negative int; a zero side, which is also
// what a tag not found leaves, is refused too.
std::optional<PictureSize> sized(uint64_t w, uint64_t h) {
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> pngSize(Reader& r) {
    uint8_t chunk[4];
    // The 8-byte signature and the 4-byte length of the first chunk come before its type, hence
    // 12. IHDR has to be that first chunk, and its width and height follow the type directly.
    if (!r.seek(12) || !r.bytes(chunk, 4) || std::memcmp(chunk, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const auto w = r.number(4, true), h = r.number(4, true);
    return w && h ? sized(*w, *h) : std::nullopt;
}

// Walks the segments up to the first start-of-frame marker.
std::optional<PictureSize> jpegSize(Reader& r) {
    // Starts behind the two-byte start-of-image marker. Every turn either returns or moves `at`
    // forward, so damaged data ends in a failed read and not in an endless loop.
    Sint64 at = 2;
    for (;;) {
        uint8_t marker[2];
        if (!r.seek(at) || !r.bytes(marker, 2) || marker[0] != 0xFF) {
            return std::nullopt;
        }
        const uint8_t m = marker[1];
        if (m == 0xFF) {  // fill byte
            at += 1;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) {  // end of image, or scan data before any frame
            return std::nullopt;
        }
        const auto length = r.number(2, true);
        // The length counts its own two bytes, so anything below 2 is damage.
        if (!length || *length < 2) {
            return std::nullopt;
        }
        // C0 to CF are start-of-frame markers except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding tables), which are skipped like other segments.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            uint8_t precision;
            if (!r.bytes(&precision, 1)) {
                return std::nullopt;
            }
            // Height is stored before width. Declarators in one declaration are evaluated left to
            // right, so the order of these names is the order of the reads.
            const auto h = r.number(2, true), w = r.number(2, true);
            return w && h ? sized(*w, *h) : std::nullopt;
        }
        // The marker's two bytes are not part of the length: a segment at 2 with length 16 puts
        // the next marker at 20.
        at += 2 + static_cast<Sint64>(*length);
    }
}

// The first directory's width and length tags: what the decoder reads.
std::optional<PictureSize> tiffSize(Reader& r, bool bigEndian) {
    // Expects the stream at the directory's offset, 4 bytes into the picture; the caller seeks
    // there. That offset counts from the picture's start, as Reader::seek does.
    const auto first = r.number(4, bigEndian);
    if (!first || !r.seek(*first)) {
        return std::nullopt;
    }
    const auto count = r.number(2, bigEndian);
    if (!count) {
        return std::nullopt;
    }
    uint64_t w = 0, h = 0;
    // Each entry is 12 bytes: tag, type, count and a 4-byte value field. The loop stops once both
    // sides are known, and a tag that never turns up leaves 0, which sized refuses.
    for (uint32_t i = 0; i < *count && (w == 0 || h == 0); ++i) {
        const auto tag = r.number(2, bigEndian), type = r.number(2, bigEndian);
        const auto n = r.number(4, bigEndian);
        if (!tag || !type || !n) {
            return std::nullopt;
        }
        std::optional<uint32_t> value;
        if (*type == 3) {  // SHORT, left-justified in the value field
            value = r.number(2, bigEndian);
            // Skips the unused half of the value field; without it the next entry would be read
            // two bytes too early.
            r.number(2, bigEndian);
        } else {
            value = r.number(4, bigEndian);
        }
        if (!value) {
            return std::nullopt;
        }
        if (*tag == 256) {
            w = *value;
        } else if (*tag == 257) {
            h = *value;
        }
    }
    return sized(w, h);
}

std::optional<PictureSize> bmpSize(Reader& r) {
    const auto header = r.seek(14) ? r.number(4, false) : std::nullopt;
    if (!header) {
        return std::nullopt;
    }
    // The 12-byte header stores its sides as 16-bit numbers; the longer ones are read as signed
    // 32-bit numbers.
    if (*header == 12) {
        const auto w = r.number(2, false), h = r.number(2, false);
        return w && h ? sized(*w, *h) : std::nullopt;
    }
    const auto w = r.number(4, false), h = r.number(4, false);
    if (!w || !h) {
        return std::nullopt;
    }
    // Rows are stored top-down when the height is negative.
    const auto magnitude = [](uint32_t v) {
        // Widened to 64 bits before abs, because the magnitude of the smallest 32-bit number does
        // not fit in 32 bits. It comes out as 2147483648, which sized then refuses.
        return static_cast<uint64_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(v))));
    };
    return sized(magnitude(*w), magnitude(*h));
}

std::optional<PictureSize> webpSize(Reader& r) {
    uint8_t kind[4];
    // The first chunk's type is at 12 and its data at 20, after the chunk's length. The stream is
    // left at 20, and each test below reads on only when its type matches, so all three start from
    // there.
    if (!r.seek(12) || !r.bytes(kind, 4) || !r.seek(20)) {
        return std::nullopt;
    }
    uint8_t b[10];
    if (std::memcmp(kind, "VP8 ", 4) == 0 && r.bytes(b, 10) && b[3] == 0x9D && b[4] == 0x01 &&
        b[5] == 0x2A) {
        // The low 14 bits of each field are the size; the upper two are a scaling hint and are
        // masked off.
        return sized((b[6] | b[7] << 8) & 0x3FFF, (b[8] | b[9] << 8) & 0x3FFF);
    }
    if (std::memcmp(kind, "VP8L", 4) == 0 && r.bytes(b, 5) && b[0] == 0x2F) {
        const uint32_t bits = b[1] | b[2] << 8 | b[3] << 16 | static_cast<uint32_t>(b[4]) << 24;
        // Both sides are packed as 14-bit numbers, each stored less one: a width of 100 is stored
        // as 99.
        return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (std::memcmp(kind, "VP8X", 4) == 0 && r.bytes(b, 10)) {
        // The first four bytes are flags and reserved; then come the two sides as 24-bit
        // little-endian numbers, again stored less one.
        return sized((b[4] | b[5] << 8 | b[6] << 16) + 1, (b[7] | b[8] << 8 | b[9] << 16) + 1);
    }
    return std::nullopt;
}

// Whether every chunk of a PNG lies inside the data, up to IEND. The decoder does not stop at
// the end of a truncated file: it reads on, and a chunk length made of whatever it got there
// can keep it checksumming nothing for minutes.
bool pngChunksInside(Reader& r, Sint64 size) {
    // The first chunk follows the 8-byte signature. `size` counts from the picture's start, as
    // `at` does.
    Sint64 at = 8;
    for (;;) {
        if (!r.seek(at)) {
            return false;
        }
        const auto length = r.number(4, true);
        uint8_t type[4];
        if (!length || *length > 0x7FFFFFFFu || !r.bytes(type, 4)) {
            return false;
        }
        // Length, type and checksum take 12 bytes besides the data: a 13-byte IHDR at 8 puts the
        // next chunk at 33. A chunk may end exactly at `size`, but if it is not IEND the next read
        // fails and the answer is false. Bytes after IEND are not looked at.
        const Sint64 next = at + 12 + static_cast<Sint64>(*length);
        if (next > size) {
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at = next;
    }
}

// Nothing for bytes that are not one of the formats read here, or a damaged header. The read
// position is put back where it was.
std::optional<PictureSize> headerSize(SDL_RWops* rw) {
    Reader r{rw, SDL_RWtell(rw)};
    uint8_t magic[12] = {};
    std::optional<PictureSize> size;
    // All the signatures are tested on one 12-byte read, the length WebP needs, so data shorter
    // than that gives no size. A stream that cannot tell its position is turned away by the test
    // on `start`.
    if (r.start >= 0 && r.bytes(magic, sizeof magic)) {
        if (std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0) {
            size = pngSize(r);
        } else if (magic[0] == 0xFF && magic[1] == 0xD8) {
            size = jpegSize(r);
        } else if (std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0) {
            size = r.seek(4) ? tiffSize(r, magic[0] == 'M') : std::nullopt;
        } else if (magic[0] == 'B' && magic[1] == 'M') {
            size = bmpSize(r);
        } else if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WEBP", 4) == 0) {
            size = webpSize(r);
        }
    }
    r.seek(0);
    return size;
}

// Takes the surface over and frees it on every path. Null is allowed and means that the decoder
// failed, so its result can be passed straight in.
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
    // A surface may pad its rows while the image's rows are tight. With equal lengths one copy
    // does; otherwise the rows are copied one by one without the padding.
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
    // A zlib header's first two bytes, read as one big-endian number, divide by 31: 78 9C is
    // 30876, or 31 times 996. None of the picture signatures accepted here begins with 1F or 78,
    // so a plain picture is not mistaken for compressed data.
    const bool zlib = b0 == 0x78 && (b0 * 256 + b1) % 31 == 0;
    if (!gzip && !zlib) {
        return bytes;
    }
    constexpr size_t kLimit = 64u << 20;  // no picture of ours is near this
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip wrapper instead of its own.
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
        // Tested after each 16 KB piece, so a small input that expands enormously is stopped soon
        // after the limit. The error replaces even a finished status, so such a result is refused
        // below.
        if (out.size() > kLimit) {
            status = Z_MEM_ERROR;
        }
    }
    inflateEnd(&stream);
    // Data that breaks off early also ends here: with no input left, inflate stops reporting Z_OK
    // without having reached the stream's end.
    if (status != Z_STREAM_END) {
        log("Image \"%s\": compressed data is damaged", name.c_str());
        return std::nullopt;
    }
    return out;
}

bool isPng(SDL_RWops* rw) {
    Reader r{rw, SDL_RWtell(rw)};
    uint8_t magic[8] = {};
    const bool png = r.start >= 0 && r.bytes(magic, sizeof magic) &&
                     std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0;
    r.seek(0);
    return png;
}

bool isTiff(SDL_RWops* rw) {
    Reader r{rw, SDL_RWtell(rw)};
    uint8_t magic[4] = {};
    const bool tiff = r.start >= 0 && r.bytes(magic, sizeof magic) &&
                      (std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0);
    r.seek(0);
    return tiff;
}

// The TIFF decoder hands its pixels over with the colour multiplied by the alpha; everything
// else here is straight alpha (and drawn as such), so soft edges would come out dark.
void unpremultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        // Zero alpha would divide by zero and holds no colour to recover; at 255 the colour is
        // already right.
        if (a == 0 || a == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            // Half the alpha is added to round to nearest: colour 100 at alpha 128 becomes 25564 /
            // 128 = 199. A colour above its alpha would pass 255, so the result is capped before
            // it is narrowed to a byte.
            image.rgba[i + c] =
                static_cast<uint8_t>(std::min(255u, (image.rgba[i + c] * 255u + a / 2) / a));
        }
    }
}

#ifdef GG_HAVE_LIBPNG
// A PNG decoded by libpng straight into the image's own buffer: no decoder surface to copy
// from. The file's bytes are read whole first (the decoder then never waits on a read).
std::optional<Image> decodePng(SDL_RWops* rw, const std::string& name) {
    // Takes the stream over and closes it before any decoding. An unknown size comes back negative
    // and is refused with the empty file.
    const Sint64 size = SDL_RWsize(rw);
    if (size <= 0 || size > INT32_MAX) {
        SDL_RWclose(rw);
        log("Image \"%s\" cannot be read: %s", name.c_str(), SDL_GetError());
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    const bool read = SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(rw);
    if (!read) {
        log("Image \"%s\" cannot be read whole", name.c_str());
        return std::nullopt;
    }
    // The pack's large pictures decode in pieces side by side, the others of 8-bit RGBA by the
    // same faster inflater; a damaged one goes on to libpng, which says what is wrong with it.
    if (isPiecedPng(bytes.data(), bytes.size())) {
        if (std::optional<Image> image = decodePiecedPng(bytes.data(), bytes.size(), name)) {
            return image;
        }
    }
#ifdef GG_HAVE_LIBDEFLATE
    else if (std::optional<Image> image = decodeRgbaPng(bytes.data(), bytes.size())) {
        return image;
    }
#endif
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        log("Image \"%s\" cannot be read: %s", name.c_str(), png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it. Asking for
    // RGBA makes libpng convert grey, palette and 16-bit pictures as well.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, as Image holds them.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        log("Image \"%s\" is damaged: %s", name.c_str(), png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}
#endif

// Decodes only pictures whose header gives a size within the limit. Takes `rw` over.
std::optional<Image> decodeChecked(SDL_RWops* rw, const std::string& name) {
    if (!rw) {
        log("Image \"%s\" cannot be read: %s", name.c_str(), SDL_GetError());
        return std::nullopt;
    }
    const std::optional<PictureSize> size = headerSize(rw);
    if (!size) {
        SDL_RWclose(rw);
        log("Image \"%s\" is not a PNG, JPEG, TIFF, BMP or WebP picture with a readable size",
            name.c_str());
        return std::nullopt;
    }
    if (isPng(rw)) {
        Reader r{rw, SDL_RWtell(rw)};
        const Sint64 total = SDL_RWsize(rw);
        // The bytes left from the picture's start are what its chunks must fit in.
        const bool intact = r.start >= 0 && total > r.start && pngChunksInside(r, total - r.start);
        r.seek(0);
        if (!intact) {
            SDL_RWclose(rw);
            log("Image \"%s\" is a truncated or damaged PNG (a chunk runs past its end)",
                name.c_str());
            return std::nullopt;
        }
    }
    // Read once, so the checks before and after decoding use the same limits even if another
    // thread changes them meanwhile.
    const int maxW = largestPictureWidth(), maxH = largestPictureHeight();
    if (size->width > maxW || size->height > maxH) {
        SDL_RWclose(rw);
        log("Image \"%s\" is %dx%d, larger than the largest picture drawn (%dx%d); refused",
            name.c_str(), size->width, size->height, maxW, maxH);
        return std::nullopt;
    }
    // Has to be asked before decoding, which uses up and closes the stream.
    const bool tiff = isTiff(rw);
#ifdef GG_HAVE_LIBPNG
    std::optional<Image> image =
        isPng(rw) ? decodePng(rw, name) : toImage(IMG_Load_RW(rw, 1), name);
#else
    std::optional<Image> image = toImage(IMG_Load_RW(rw, 1), name);
#endif
    // A header that understated the size (the decoder read another) is caught here.
    if (image && (image->width > maxW || image->height > maxH)) {
        log("Image \"%s\" decoded to %dx%d, larger than the largest picture drawn; refused",
            name.c_str(), image->width, image->height);
        return std::nullopt;
    }
    if (image && tiff) {
        unpremultiply(*image);
    }
    return image;
}

}  // namespace

void setLargestPicture(int width, int height) {
    largestWidth = width > 0 ? width : kLargestWithoutRenderer;
    largestHeight = height > 0 ? height : kLargestWithoutRenderer;
}

int largestPictureWidth() {
    return largestWidth;
}

int largestPictureHeight() {
    return largestHeight;
}

// Gives the size without decoding, logging or applying the limit. The bytes are not inflated
// first, so a compressed picture gives nothing here although decodeImageBytes would open it.
std::optional<PictureSize> readPictureSize(const std::string& bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        return std::nullopt;
    }
    const std::optional<PictureSize> size = headerSize(rw);
    SDL_RWclose(rw);
    return size;
}

std::optional<Image> decodeImageFile(const std::string& path) {
    // A file that cannot be opened gives a null stream, which decodeChecked logs under the path.
    return decodeChecked(SDL_RWFromFile(path.c_str(), "rb"), path);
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
    if (plain->size() > static_cast<size_t>(INT32_MAX)) {
        log("Image \"%s\" is more than 2 GB of data; refused", name.c_str());
        return std::nullopt;
    }
    // The stream reads from `plain` without copying it, so `plain` has to outlive the decode;
    // decodeChecked closes the stream before it returns.
    SDL_RWops* rw = SDL_RWFromConstMem(plain->data(), static_cast<int>(plain->size()));
    return decodeChecked(rw, name);
}

bool writePngFile(const Image& image, const std::string& path) {
    if (image.empty()) {
        log("Cannot write \"%s\": the picture is empty", path.c_str());
        return false;
    }
    // The surface borrows the image's pixels, so freeing it leaves them alone. The const is cast
    // away only because SDL takes a mutable pointer; saving just reads them.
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
