/*
 * Encodes an RGBA picture as a PNG whose rows are cut into pieces that several threads filter and
 * deflate. Workers claim piece numbers from a shared atomic counter, run filterRow over the
 * piece's rows and deflatePiece over the result, and store both in that piece's own slot. Once the
 * threads have joined, the calling thread strings the pieces together in order, noting offsets and
 * the checksum as it goes. The file is complete in memory before the output is opened.
 */
#include "tools/assetgen/PiecedPng.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace assetgen {
namespace {

constexpr int kChannels = 4;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(
                   crc32_z(0, out.data() + start, static_cast<z_size_t>(out.size() - start))));
}

// Picks the neighbour nearest to a + b - c. With a = 10, b = 20, c = 15 the estimate is 15, so c
// wins. Ties go to a, then b; a decoder repeats that order, so it must not change.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row filtered the five PNG ways; `above` is null for a row that must not look up (a
// piece's first), which then chooses between none and sub only. The choice is the filter
// whose bytes, read as signed, add up to the least: the usual heuristic.
void filterRow(const uint8_t* row, const uint8_t* above, size_t stride, std::vector<uint8_t>& out) {
    std::array<std::vector<uint8_t>, 5> tries;
    const int kinds = above ? 5 : 2;
    size_t best = 0;
    uint64_t bestCost = UINT64_MAX;
    for (int kind = 0; kind < kinds; ++kind) {
        std::vector<uint8_t>& f = tries[static_cast<size_t>(kind)];
        f.resize(stride);
        uint64_t cost = 0;
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= kChannels ? row[i - kChannels] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= kChannels ? above[i - kChannels] : 0;
            int predicted = 0;
            switch (kind) {
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    // The sum is taken in int, so 200 and 100 give 150 instead of wrapping at 256
                    // first.
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    break;
            }
            // Wraps modulo 256, which a decoder undoes by adding: a byte of 3 predicted as 250 is
            // stored as 9, and 250 + 9 wraps back to 3.
            f[i] = static_cast<uint8_t>(row[i] - predicted);
            cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(f[i])));
        }
        // Strictly less, so on a tie the lower-numbered filter stays.
        if (cost < bestCost) {
            bestCost = cost;
            best = static_cast<size_t>(kind);
        }
    }
    out.push_back(static_cast<uint8_t>(best));
    out.insert(out.end(), tries[best].begin(), tries[best].end());
}

// A piece's filtered rows as raw deflate data, ending on a full flush (a later piece starts
// afresh) or, for the last piece, the final block.
bool deflatePiece(const std::vector<uint8_t>& raw, bool last, std::vector<uint8_t>& out) {
    z_stream z{};
    // Negative window bits give bare deflate data with no zlib header or checksum; writePiecedPng
    // adds those once for the whole stream.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) {
        return false;
    }
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    const int flush = last ? Z_FINISH : Z_FULL_FLUSH;
    std::vector<uint8_t> buffer(deflateBound(&z, z.avail_in) + 64);
    int result = Z_OK;
    // Goes round again when the output buffer was filled, as more may be pending. If the flush had
    // ended exactly there, the extra call reports Z_BUF_ERROR, which counts as success for a piece
    // that is not the last.
    do {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        result = deflate(&z, flush);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    } while (result == Z_OK && (z.avail_out == 0 || z.avail_in > 0));
    deflateEnd(&z);
    return last ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
}

}  // namespace

bool writePiecedPng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                    int height, int piecePixels) {
    const size_t stride = static_cast<size_t>(width) * kChannels;
    if (width <= 0 || height <= 0 || rgba.size() != stride * static_cast<size_t>(height)) {
        return false;
    }
    // Divides by width, so it must follow the check above. A width of 1024 gives 128 rows a piece;
    // very wide pictures still get 16.
    const int rowsPerPiece = std::max(16, piecePixels / width);
    // Rounds up: 1000 rows at 128 each make 8 pieces, the last holding 104.
    const int pieceCount = (height + rowsPerPiece - 1) / rowsPerPiece;

    // The pieces are filtered and compressed side by side (none looks into another), then put
    // together in order: the same bytes as one after the other.
    struct Piece {
        std::vector<uint8_t> raw, deflated;
        bool ok = false;
    };
    // Sized before any thread starts and never resized, so each worker can fill its claimed slot
    // without a lock.
    std::vector<Piece> pieces(static_cast<size_t>(pieceCount));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int k = next++; k < pieceCount; k = next++) {
            Piece& piece = pieces[static_cast<size_t>(k)];
            const int first = k * rowsPerPiece, end = std::min(height, first + rowsPerPiece);
            piece.raw.reserve((stride + 1) * static_cast<size_t>(end - first));
            for (int y = first; y < end; ++y) {
                const uint8_t* row = rgba.data() + stride * static_cast<size_t>(y);
                filterRow(row, y > first ? row - stride : nullptr, stride, piece.raw);
            }
            piece.ok = deflatePiece(piece.raw, end == height, piece.deflated);
        }
    };
    // The calling thread works too, hence one less: 8 pieces on 4 cores start 3 helpers. An
    // unknown core count is reported as 0 and treated as 1, which starts none.
    const int helpers =
        std::min(pieceCount, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) -
        1;
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& t : threads) {
        t.join();
    }

    std::vector<uint8_t> stream = {0x78, 0x9C};  // zlib: deflate, 32 KiB window
    std::vector<uint8_t> table;
    uint32_t adler = adler32(0, nullptr, 0);
    for (int k = 0; k < pieceCount; ++k) {
        const Piece& piece = pieces[static_cast<size_t>(k)];
        if (!piece.ok) {
            return false;
        }
        put32(table, static_cast<uint32_t>(k * rowsPerPiece));
        // Read before the piece is appended, so it is the piece's own start; the first is 2, just
        // past the zlib header.
        put32(table, static_cast<uint32_t>(stream.size()));
        // Runs over the filtered bytes before compression, in piece order, as the zlib trailer
        // requires.
        adler = adler32_z(adler, piece.raw.data(), piece.raw.size());
        stream.insert(stream.end(), piece.deflated.begin(), piece.deflated.end());
    }
    put32(stream, adler);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    putChunk(file, "IHDR", header);
    std::vector<uint8_t> pieceChunk;
    put32(pieceChunk, static_cast<uint32_t>(pieceCount));
    pieceChunk.insert(pieceChunk.end(), table.begin(), table.end());
    putChunk(file, "ggPC", pieceChunk);
    putChunk(file, "IDAT", stream);
    putChunk(file, "IEND", {});

    const std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    return out && std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
}

}  // namespace assetgen
