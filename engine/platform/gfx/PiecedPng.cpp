#include "engine/platform/gfx/PiecedPng.h"

#include <zlib.h>  // the checksums put together from the pieces' (and without libdeflate, inflate)

#ifdef GG_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Log.h"

namespace engine::gfx {
namespace {

constexpr int kChannels = 4;

uint32_t be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Pieces {
    int width = 0, height = 0;
    std::vector<uint32_t> firstRow, offset;  // per piece
    const unsigned char* idat = nullptr;     // the zlib stream (the IDAT chunk's data)
    size_t idatSize = 0;
    uint32_t idatCrc = 0;  // as stored
};

uint32_t crcOf(uint32_t crc, const uint8_t* bytes, size_t size);

// Whether a chunk changes what libpng's reader makes of the pixels (colour space, gamma,
// significant bits, a transparent colour): such a file is left to libpng.
bool changesColours(const unsigned char* type) {
    for (const char* kind : {"gAMA", "cHRM", "iCCP", "sBIT", "sRGB", "tRNS"}) {
        if (std::memcmp(type, kind, 4) == 0) {
            return true;
        }
    }
    return false;
}

// Walks the chunks; nothing unless the file is one this decoder takes. With `joined` (where
// the pixels of several IDAT chunks are put together), the file is taken as one piece whatever
// its table says, each IDAT chunk's CRC is checked here, and no chunk may change its colours.
std::optional<Pieces> readPieces(const unsigned char* bytes, size_t size,
                                 std::vector<unsigned char>* joined = nullptr) {
    const bool whole = joined != nullptr;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) {
        return std::nullopt;
    }
    Pieces p;
    bool header = false, table = false, pixelsEnded = false;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = be32(bytes + at);
        if (length > size - at - 12) {
            return std::nullopt;
        }
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 ||
                data[12] != 0) {
                return std::nullopt;
            }
            const uint32_t w = be32(data), h = be32(data + 4);
            if (w == 0 || h == 0 || w > INT32_MAX / kChannels || h > INT32_MAX) {
                return std::nullopt;
            }
            p.width = static_cast<int>(w);
            p.height = static_cast<int>(h);
            header = true;
        } else if (std::memcmp(type, "ggPC", 4) == 0) {
            const uint32_t count = length >= 4 ? be32(data) : 0;
            if (count == 0 || length != 4 + 8ull * count) {
                return std::nullopt;
            }
            for (uint32_t i = 0; i < count; ++i) {
                p.firstRow.push_back(be32(data + 4 + 8 * i));
                p.offset.push_back(be32(data + 8 + 8 * i));
            }
            table = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (pixelsEnded) {
                return std::nullopt;  // IDAT chunks apart
            }
            if (whole) {
                if (crcOf(0, type, length + 4) != be32(data + length)) {
                    return std::nullopt;
                }
                if (p.idat && joined->empty()) {
                    joined->assign(p.idat, p.idat + p.idatSize);
                }
                if (p.idat) {
                    joined->insert(joined->end(), data, data + length);
                }
            } else if (p.idat) {
                return std::nullopt;  // pixels in several chunks: not written by us
            }
            if (!p.idat) {
                p.idat = data;
                p.idatCrc = be32(data + length);
            }
            p.idatSize = whole && !joined->empty() ? joined->size() : length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if ((type[0] & 0x20) == 0 || (whole && changesColours(type))) {
            return std::nullopt;  // a critical chunk this decoder does not know (a palette)
        } else if (p.idat) {
            pixelsEnded = true;
        }
        at += 12 + length;
    }
    if (whole) {
        if (!joined->empty()) {
            p.idat = joined->data();
        }
        p.firstRow = {0};
        p.offset = {2};
        table = true;
    }
    if (!header || !table || !p.idat || p.idatSize < 2 + 4) {
        return std::nullopt;
    }
    // Pieces in order, tiling the rows and the stream between its header and its checksum.
    const size_t n = p.firstRow.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t nextRow = i + 1 < n ? p.firstRow[i + 1] : static_cast<uint32_t>(p.height);
        const size_t nextOffset = i + 1 < n ? p.offset[i + 1] : p.idatSize - 4;
        if ((i == 0 && (p.firstRow[0] != 0 || p.offset[0] != 2)) || p.firstRow[i] >= nextRow ||
            p.offset[i] >= nextOffset) {
            return std::nullopt;
        }
    }
    const unsigned header0 = p.idat[0], header1 = p.idat[1];
    if ((header0 & 0x0F) != 8 || (header0 >> 4) > 7 || (header1 & 0x20) != 0 ||
        (header0 * 256 + header1) % 31 != 0) {
        return std::nullopt;  // not deflate, or a preset dictionary
    }
    return p;
}

// A pixel's four bytes plus the left one's, each byte on its own (no carry between them).
uint32_t addBytes(uint32_t x, uint32_t y) {
    return ((x & 0x7F7F7F7Fu) + (y & 0x7F7F7F7Fu)) ^ ((x ^ y) & 0x80808080u);
}

// The sub filter: each pixel adds the one left of it, a pixel (4 bytes) at a time.
void unfilterSub(const uint8_t* in, uint8_t* out, size_t stride) {
    uint32_t left = 0;
    for (size_t i = 0; i < stride; i += kChannels) {
        uint32_t x;
        std::memcpy(&x, in + i, 4);
        left = addBytes(x, left);
        std::memcpy(out + i, &left, 4);
    }
}

// The Paeth filter with a row above: the four channels of a pixel side by side.
void unfilterPaeth(const uint8_t* in, const uint8_t* above, uint8_t* out, size_t stride) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xFF);
    const auto widen = [&](const uint8_t* p) {
        int v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
    };
    const auto magnitude = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    __m128i a = zero, c = zero;  // the pixel to the left, and the one above that
    for (size_t i = 0; i < stride; i += kChannels) {
        const __m128i b = widen(above + i);
        const __m128i pa = magnitude(_mm_sub_epi16(b, c));  // |p - a| with p = a + b - c
        const __m128i pb = magnitude(_mm_sub_epi16(a, c));
        const __m128i pc = magnitude(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i useC = _mm_cmpgt_epi16(pb, pc);
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(useC, c), _mm_andnot_si128(useC, b));
        const __m128i guess = _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
        a = _mm_and_si128(_mm_add_epi16(widen(in + i), guess), low);
        c = b;
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
        std::memcpy(out + i, &bytes, 4);
    }
#else
    for (size_t i = 0; i < stride; ++i) {
        const int a = i >= kChannels ? out[i - kChannels] : 0;
        const int b = above[i];
        const int c = i >= kChannels ? above[i - kChannels] : 0;
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        out[i] = static_cast<uint8_t>(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
    }
#endif
}

// Undoes one row's filter into `out`; `above` is the row above, null for a row with none
// (where it counts as zeros: up is none, Paeth is sub).
bool unfilter(uint8_t kind, const uint8_t* in, const uint8_t* above, uint8_t* out, size_t stride) {
    switch (kind) {
        case 0:
            std::memcpy(out, in, stride);
            return true;
        case 1:
            unfilterSub(in, out, stride);
            return true;
        case 2:
            if (!above) {
                std::memcpy(out, in, stride);
                return true;
            }
            for (size_t i = 0; i < stride; ++i) {
                out[i] = static_cast<uint8_t>(in[i] + above[i]);
            }
            return true;
        case 3:
            for (size_t i = 0; i < stride; ++i) {
                const int left = i >= kChannels ? out[i - kChannels] : 0;
                const int up = above ? above[i] : 0;
                out[i] = static_cast<uint8_t>(in[i] + (left + up) / 2);
            }
            return true;
        case 4:
            if (!above) {
                unfilterSub(in, out, stride);
            } else {
                unfilterPaeth(in, above, out, stride);
            }
            return true;
        default:
            return false;
    }
}

struct PieceResult {
    bool ok = false;
    uint32_t crc = 0;    // of the piece's compressed bytes
    uint32_t adler = 0;  // of its filtered rows
    size_t compressed = 0, raw = 0;
};

uint32_t crcOf(uint32_t crc, const uint8_t* bytes, size_t size) {
#ifdef GG_HAVE_LIBDEFLATE
    return libdeflate_crc32(crc, bytes, size);
#else
    return static_cast<uint32_t>(crc32_z(crc, bytes, size));
#endif
}

uint32_t adlerOf(uint32_t adler, const uint8_t* bytes, size_t size) {
#ifdef GG_HAVE_LIBDEFLATE
    return libdeflate_adler32(adler, bytes, size);
#else
    return static_cast<uint32_t>(adler32_z(adler, bytes, size));
#endif
}

// Inflates a piece's deflate data whole, one inflater a thread. A piece but the last ends on a
// flush (an empty stored block) with the stream going on in the next piece; the last ends on
// the stream's final block.
class PieceInflater {
public:
    PieceInflater(const PieceInflater&) = delete;
    PieceInflater& operator=(const PieceInflater&) = delete;
#ifdef GG_HAVE_LIBDEFLATE
    PieceInflater() : inflater_(libdeflate_alloc_decompressor()) {}
    ~PieceInflater() {
        libdeflate_free_decompressor(inflater_);
    }
#else
    PieceInflater() = default;
#endif

    // Whether `data` gives exactly `size` bytes into `out`, all of it used, and ends as a piece
    // in its place must: a piece that ends early, gives more, ends the stream before its place
    // (or not at it) or is damaged is refused.
    bool inflate(const uint8_t* data, size_t dataSize, bool last, uint8_t* out, size_t size);

private:
#ifdef GG_HAVE_LIBDEFLATE
    libdeflate_decompressor* inflater_;
    std::vector<uint8_t> copy_;  // a piece with an empty final block after it
#endif
};

#ifdef GG_HAVE_LIBDEFLATE
// This inflater stops only at a final block: a piece that ends on a flush is inflated from a
// copy with an empty final block (fixed codes, the end-of-block code alone) after it, which
// must be where it stops.
bool PieceInflater::inflate(const uint8_t* data, size_t dataSize, bool last, uint8_t* out,
                            size_t size) {
    if (!inflater_) {
        return false;
    }
    const uint8_t* in = data;
    size_t inSize = dataSize;
    if (!last) {
        static constexpr uint8_t kEmptyFinalBlock[2] = {0x03, 0x00};
        copy_.assign(data, data + dataSize);
        copy_.insert(copy_.end(), kEmptyFinalBlock, kEmptyFinalBlock + 2);
        in = copy_.data();
        inSize = copy_.size();
    }
    size_t used = 0, gave = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(inflater_, in, inSize, out, size, &used, &gave);
    return result == LIBDEFLATE_SUCCESS && used == inSize && gave == size;
}
#else
bool PieceInflater::inflate(const uint8_t* data, size_t dataSize, bool last, uint8_t* out,
                            size_t size) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        return false;
    }
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(dataSize);
    int status = Z_OK;
    bool ok = true;
    for (size_t at = 0; at < size && ok;) {
        const size_t step = std::min<size_t>(size - at, 1u << 30);
        z.next_out = out + at;
        z.avail_out = static_cast<uInt>(step);
        while (z.avail_out > 0 && status == Z_OK) {
            status = ::inflate(&z, Z_SYNC_FLUSH);
        }
        ok = z.avail_out == 0;  // else the data ended (or broke) before the rows did
        at += step;
    }
    if (ok && status != Z_STREAM_END) {
        // What is left of the data (the flush's empty block, or the final one) must give no
        // more bytes.
        uint8_t spare = 0;
        z.next_out = &spare;
        z.avail_out = 1;
        status = ::inflate(&z, Z_SYNC_FLUSH);
        ok = z.avail_out == 1 &&
             (last ? status == Z_STREAM_END : status == Z_OK || status == Z_BUF_ERROR);
    } else if (ok) {
        ok = last;
    }
    ok = ok && z.avail_in == 0;
    inflateEnd(&z);
    return ok;
}
#endif

// Inflates piece `i` whole into `rows` (the thread's own), then unfilters it into its rows of
// `image`.
PieceResult decodePiece(const Pieces& p, size_t i, Image& image, PieceInflater& inflater,
                        std::vector<uint8_t>& rows) {
    PieceResult result;
    const size_t stride = static_cast<size_t>(p.width) * kChannels;
    const int first = static_cast<int>(p.firstRow[i]);
    const int end = i + 1 < p.firstRow.size() ? static_cast<int>(p.firstRow[i + 1]) : p.height;
    const size_t from = p.offset[i];
    const size_t to = i + 1 < p.offset.size() ? p.offset[i + 1] : p.idatSize - 4;
    const bool last = i + 1 == p.offset.size();
    result.compressed = to - from;
    result.raw = (stride + 1) * static_cast<size_t>(end - first);
    if (rows.size() < result.raw) {
        rows.resize(result.raw);
    }
    if (!inflater.inflate(p.idat + from, to - from, last, rows.data(), result.raw)) {
        return result;
    }
    for (int row = first; row < end; ++row) {
        const uint8_t* in = rows.data() + (stride + 1) * static_cast<size_t>(row - first);
        uint8_t* out = image.rgba.data() + stride * static_cast<size_t>(row);
        // A piece's first row has no row above: at the top of the picture that is the rule,
        // further down the writer filtered it so (one that looks up is refused).
        const bool looksUp = in[0] >= 2 && in[0] <= 4;
        if ((looksUp && row == first && first > 0) ||
            !unfilter(in[0], in + 1, row == first ? nullptr : out - stride, out, stride)) {
            return result;
        }
    }
    result.crc = crcOf(0, p.idat + from, to - from);
    result.adler = adlerOf(1, rows.data(), result.raw);
    result.ok = true;
    return result;
}

unsigned coresToUse() {
#if defined(__EMSCRIPTEN__)
    return 1;  // a page decodes on its one thread
#else
    return device::usableCores();
#endif
}

// One picture's pieces, taken one at a time by its own thread and the helpers.
struct PictureJob {
    const Pieces& pieces;
    Image& image;
    std::vector<PieceResult>& results;
    size_t next = 0, done = 0;  // pieces taken, finished (under the helpers' lock)
};

// Threads that help decode pieces, one fewer than the cores the process may use, started with
// the first picture and kept for the program's life. They take the pieces of the oldest
// picture first, so pictures decoded at once come out one after another (each uploaded as soon
// as it is in, its memory free for the next) instead of all together at the end.
class Helpers {
public:
    static Helpers& get() {
        static Helpers* const helpers = new Helpers;  // never destroyed: they run to the end
        return *helpers;
    }

    // Decodes every piece of the job, with help; returns once all are done.
    void decode(PictureJob& job) {
        const bool shared = threads_ > 0 && job.results.size() > 1;
        if (shared) {
            std::lock_guard lock(mutex_);
            jobs_.push_back(&job);
            work_.notify_all();
        }
        PieceInflater inflater;
        std::vector<uint8_t> rows;
        for (;;) {
            size_t i = 0;
            {
                std::lock_guard lock(mutex_);
                if (job.next == job.results.size()) {
                    break;
                }
                i = job.next++;
            }
            finishPiece(job, i, inflater, rows);
        }
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return job.done == job.results.size(); });
        if (shared) {
            jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), &job), jobs_.end());
        }
    }

private:
    Helpers() : threads_(coresToUse() - 1) {
        for (unsigned t = 0; t < threads_; ++t) {
            std::thread([this] { help(); }).detach();
        }
    }

    // A job is alive while one of its pieces is taken and not done: its thread waits for it.
    void finishPiece(PictureJob& job, size_t i, PieceInflater& inflater,
                     std::vector<uint8_t>& rows) {
        job.results[i] = decodePiece(job.pieces, i, job.image, inflater, rows);
        std::lock_guard lock(mutex_);
        if (++job.done == job.results.size()) {
            finished_.notify_all();
        }
    }

    // Waits for pieces; the scratch memory of a run of them is let go once none is left.
    void help() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [&] { return firstOpenJob() != nullptr; });
            }
            PieceInflater inflater;
            std::vector<uint8_t> rows;
            for (;;) {
                PictureJob* job = nullptr;
                size_t i = 0;
                {
                    std::lock_guard lock(mutex_);
                    job = firstOpenJob();
                    if (!job) {
                        break;
                    }
                    i = job->next++;
                }
                finishPiece(*job, i, inflater, rows);
            }
        }
    }

    // Called with the lock held: the oldest job with a piece not taken, dropping those without.
    PictureJob* firstOpenJob() {
        while (!jobs_.empty() && jobs_.front()->next == jobs_.front()->results.size()) {
            jobs_.pop_front();
        }
        return jobs_.empty() ? nullptr : jobs_.front();
    }

    const unsigned threads_;
    std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<PictureJob*> jobs_;  // oldest first
};

}  // namespace

std::optional<Image> decodeRgbaPng(const unsigned char* bytes, size_t size) {
    std::vector<unsigned char> joined;
    const std::optional<Pieces> pieces = readPieces(bytes, size, &joined);
    if (!pieces) {
        return std::nullopt;
    }
    const Pieces& p = *pieces;
    Image image = Image::uninitialised(p.width, p.height);  // every row written
    PieceInflater inflater;
    std::vector<uint8_t> rows;
    const PieceResult result = decodePiece(p, 0, image, inflater, rows);
    if (!result.ok || result.adler != be32(p.idat + p.idatSize - 4)) {
        return std::nullopt;
    }
    return image;
}

bool isPiecedPng(const unsigned char* bytes, size_t size) {
    return readPieces(bytes, size).has_value();
}

std::optional<Image> decodePiecedPng(const unsigned char* bytes, size_t size,
                                     const std::string& name) {
    const std::optional<Pieces> pieces = readPieces(bytes, size);
    if (!pieces) {
        return std::nullopt;
    }
    const Pieces& p = *pieces;
    Image image = Image::uninitialised(p.width, p.height);  // every row written by its piece
    std::vector<PieceResult> results(p.offset.size());
    PictureJob job{p, image, results};
    Helpers::get().decode(job);

    // The chunk's CRC and the stream's checksum, put together from the pieces'.
    const uint8_t* stream = p.idat;
    uLong crc = crcOf(0, reinterpret_cast<const uint8_t*>("IDAT"), 4);
    crc = crcOf(static_cast<uint32_t>(crc), stream, 2);
    uLong adler = adler32_z(0, nullptr, 0);
    for (const PieceResult& r : results) {
        if (!r.ok) {
            log("Image \"%s\": a piece of its pixels is damaged", name.c_str());
            return std::nullopt;
        }
        crc = crc32_combine(crc, r.crc, static_cast<z_off_t>(r.compressed));
        adler = adler32_combine(adler, r.adler, static_cast<z_off_t>(r.raw));
    }
    crc = crcOf(static_cast<uint32_t>(crc), stream + p.idatSize - 4, 4);
    if (crc != p.idatCrc || adler != be32(stream + p.idatSize - 4)) {
        log("Image \"%s\": its pixels fail their checksum", name.c_str());
        return std::nullopt;
    }
    return image;
}

}  // namespace engine::gfx
