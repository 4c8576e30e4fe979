// Large pictures of the pack are written in pieces that decode side by side: the file is still
// an ordinary PNG (libpng reads it, and reads it to the same pixels), and a damaged one is never
// taken for a picture.

#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/platform/gfx/PiecedPng.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/PiecedPng.h"

namespace {

namespace fs = std::filesystem;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void putBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

struct Chunk {
    size_t at;  // of its length field
    uint32_t length;
    std::string type;
};

std::vector<Chunk> chunksOf(const std::vector<uint8_t>& file) {
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = be32(&file[at]);
        chunks.push_back({at, length, std::string(file.begin() + at + 4, file.begin() + at + 8)});
        at += 12 + length;
    }
    return chunks;
}

const Chunk* find(const std::vector<Chunk>& chunks, const std::string& type) {
    for (const Chunk& c : chunks) {
        if (c.type == type) {
            return &c;
        }
    }
    return nullptr;
}

void fixCrc(std::vector<uint8_t>& file, const Chunk& c) {
    putBe32(&file[c.at + 8 + c.length], uint32_t(crc32(0, &file[c.at + 4], uInt(c.length + 4))));
}

class PiecedPng : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("gg-pieced-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        // Large enough to be written in pieces: soft gradients, hard edges, see-through parts
        // and noise, so every filter gets chosen somewhere.
        picture_ = assetgen::Picture("big", 1100, 700);
        auto cr = picture_.draw();
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 1100, 700);
        cairo_pattern_add_color_stop_rgba(sky, 0, 0.1, 0.4, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(sky, 1, 0.9, 0.6, 0.1, 0.3);
        cairo_set_source(cr.get(), sky);
        cairo_rectangle(cr.get(), 0, 0, 1100, 500);
        cairo_fill(cr.get());
        cairo_pattern_destroy(sky);
        uint32_t state = 99;
        for (int i = 0; i < 400; ++i) {
            state = state * 1664525u + 1013904223u;
            cairo_set_source_rgba(cr.get(), (state >> 8 & 255) / 255.0, (state >> 16 & 255) / 255.0,
                                  (state >> 24) / 255.0, (state & 255) / 255.0);
            cairo_arc(cr.get(), state % 1100, (state >> 11) % 700, 3 + state % 40, 0, 2 * M_PI);
            cairo_fill(cr.get());
        }
        path_ = (root_ / "big.png").string();
        ASSERT_TRUE(picture_.writePng(path_));
        file_ = read(path_);
    }
    void TearDown() override {
        engine::setLogSink({});
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static std::vector<uint8_t> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = (root_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // The same file without its piece table: what libpng alone decodes.
    std::vector<uint8_t> withoutTable() const {
        std::vector<uint8_t> plain = file_;
        const Chunk* table = find(chunksOf(plain), "ggPC");
        plain.erase(plain.begin() + std::ptrdiff_t(table->at),
                    plain.begin() + std::ptrdiff_t(table->at + 12 + table->length));
        return plain;
    }

    fs::path root_;
    std::vector<std::string> logs_;
    assetgen::Picture picture_;
    std::string path_;
    std::vector<uint8_t> file_;
};

TEST_F(PiecedPng, DecodesInPiecesToTheSamePixelsLibpngReads) {
    ASSERT_TRUE(engine::gfx::isPiecedPng(file_.data(), file_.size()));
    const Chunk* table = find(chunksOf(file_), "ggPC");
    ASSERT_NE(table, nullptr);
    EXPECT_GT(be32(&file_[table->at + 8]), 4u);  // pieces

    const std::optional<engine::Image> pieced =
        engine::gfx::decodePiecedPng(file_.data(), file_.size(), "big.png");
    const std::vector<uint8_t> plain = withoutTable();
    ASSERT_FALSE(engine::gfx::isPiecedPng(plain.data(), plain.size()));
    const std::optional<engine::Image> byLibpng =
        engine::gfx::decodeImageFile(write("plain.png", plain));
    ASSERT_TRUE(pieced && byLibpng);
    EXPECT_EQ(pieced->width, 1100);
    EXPECT_EQ(pieced->height, 700);
    EXPECT_EQ(pieced->rgba, byLibpng->rgba);
    // Cairo's own reader takes the file as it is.
    cairo_surface_t* back = cairo_image_surface_create_from_png(path_.c_str());
    EXPECT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 1100);
    cairo_surface_destroy(back);
    // And the game's decoder takes the pieced path for it.
    const std::optional<engine::Image> loaded = engine::gfx::decodeImageFile(path_);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rgba, byLibpng->rgba);
}

TEST_F(PiecedPng, SmallPicturesAreWrittenAsUsual) {
    assetgen::Picture small("small", 200, 100);
    const std::string path = (root_ / "small.png").string();
    ASSERT_TRUE(small.writePng(path));
    const std::vector<uint8_t> bytes = read(path);
    EXPECT_FALSE(engine::gfx::isPiecedPng(bytes.data(), bytes.size()));
    EXPECT_EQ(find(chunksOf(bytes), "ggPC"), nullptr);
}

// A flipped bit in the pixels fails the checksums put together from the pieces; a piece table
// that does not fit the stream sends the file to libpng, which reads it whole.
TEST_F(PiecedPng, DamageIsCaughtAndAWrongTableFallsBackToLibpng) {
    const std::vector<Chunk> chunks = chunksOf(file_);
    const Chunk* idat = find(chunks, "IDAT");
    ASSERT_NE(idat, nullptr);
    std::vector<uint8_t> flipped = file_;
    flipped[idat->at + 8 + idat->length / 2] ^= 0x10;
    EXPECT_FALSE(engine::gfx::decodePiecedPng(flipped.data(), flipped.size(), "flipped.png"));
    EXPECT_FALSE(engine::gfx::decodeImageFile(write("flipped.png", flipped)));

    // The same damage with the chunk's CRC made to fit: the stream's own checksum still fails.
    fixCrc(flipped, *idat);
    EXPECT_FALSE(engine::gfx::decodePiecedPng(flipped.data(), flipped.size(), "crc.png"));

    std::vector<uint8_t> shifted = file_;
    const Chunk* table = find(chunks, "ggPC");
    uint8_t* secondOffset = &shifted[table->at + 8 + 4 + 8 + 4];
    putBe32(secondOffset, be32(secondOffset) + 1);
    fixCrc(shifted, *table);
    EXPECT_FALSE(engine::gfx::decodePiecedPng(shifted.data(), shifted.size(), "shifted.png"));
    const std::optional<engine::Image> whole =
        engine::gfx::decodeImageFile(write("shifted.png", shifted));
    const std::vector<uint8_t> plain = withoutTable();
    const std::optional<engine::Image> byLibpng =
        engine::gfx::decodeImageFile(write("plain.png", plain));
    ASSERT_TRUE(whole && byLibpng);
    EXPECT_EQ(whole->rgba, byLibpng->rgba);
    EXPECT_FALSE(logs_.empty());
}

// A small pieced file put together by hand, each piece's end chosen: how the pieces are cut
// from the stream is what the piece decoder must check, whichever inflater it uses.
enum class PieceEnd { FullFlush, SyncFlush, PartialFlush, FinalBlock };

struct HandMade {
    std::vector<uint8_t> file;
    engine::PixelBytes rgba;  // what it shows
};

void putChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    uint8_t length[4];
    putBe32(length, uint32_t(data.size()));
    file.insert(file.end(), length, length + 4);
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    uint8_t crc[4];
    putBe32(crc, uint32_t(crc32(0, &file[start], uInt(file.size() - start))));
    file.insert(file.end(), crc, crc + 4);
}

// Three pieces of 16 rows of a 64-pixel picture whose rows repeat every third row (so a piece
// that may look back into the one before does); rows filtered none, sub or up, a piece's first
// row never up. `ends` says how the first two pieces end (the last ends the stream);
// `rowShift` moves the second piece's first row in the table (not in the data).
HandMade handMade(PieceEnd end0, PieceEnd end1, int rowShift = 0) {
    constexpr int kW = 64, kH = 48, kRows = 16;
    constexpr size_t kStride = kW * 4;
    HandMade made;
    made.rgba.resize(kStride * kH);
    for (int y = 0; y < kH; ++y) {
        for (size_t i = 0; i < kStride; ++i) {
            made.rgba[y * kStride + i] = uint8_t((y % 3) * 70 + i * 7 + (i % 4 == 3 ? 200 : 0));
        }
    }
    std::vector<uint8_t> stream = {0x78, 0x01};
    std::vector<uint32_t> firstRows, offsets;
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    uLong adler = adler32(0, nullptr, 0);
    const PieceEnd ends[3] = {end0, end1, PieceEnd::FinalBlock};
    for (int piece = 0; piece < 3; ++piece) {
        firstRows.push_back(uint32_t(piece * kRows + (piece == 1 ? rowShift : 0)));
        offsets.push_back(uint32_t(stream.size()));
        std::vector<uint8_t> raw;
        for (int y = piece * kRows; y < (piece + 1) * kRows; ++y) {
            const uint8_t kind = y == piece * kRows ? uint8_t(y % 2) : uint8_t(y % 3);
            raw.push_back(kind);
            const uint8_t* row = &made.rgba[y * kStride];
            for (size_t i = 0; i < kStride; ++i) {
                const uint8_t left = i >= 4 ? row[i - 4] : 0;
                raw.push_back(uint8_t(row[i] - (kind == 1   ? left
                                                : kind == 2 ? row[i - kStride]
                                                            : 0)));
            }
        }
        adler = adler32(adler, raw.data(), uInt(raw.size()));
        const int flush = ends[piece] == PieceEnd::FullFlush      ? Z_FULL_FLUSH
                          : ends[piece] == PieceEnd::SyncFlush    ? Z_SYNC_FLUSH
                          : ends[piece] == PieceEnd::PartialFlush ? Z_PARTIAL_FLUSH
                                                                  : Z_FINISH;
        uint8_t out[1 << 16];
        z.next_in = raw.data();
        z.avail_in = uInt(raw.size());
        z.next_out = out;
        z.avail_out = sizeof out;
        deflate(&z, flush);
        stream.insert(stream.end(), out, out + (sizeof out - z.avail_out));
        if (flush == Z_FINISH) {
            deflateReset(&z);  // a final block before the last piece: the rest is a stream more
        }
    }
    deflateEnd(&z);
    stream.resize(stream.size() + 4);
    putBe32(&stream[stream.size() - 4], uint32_t(adler));

    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    made.file.assign(signature, signature + 8);
    std::vector<uint8_t> header(13, 0);
    putBe32(&header[0], kW);
    putBe32(&header[4], kH);
    header[8] = 8;  // bits
    header[9] = 6;  // RGBA
    putChunk(made.file, "IHDR", header);
    std::vector<uint8_t> table(4 + 8 * 3);
    putBe32(&table[0], 3);
    for (size_t i = 0; i < 3; ++i) {
        putBe32(&table[4 + 8 * i], firstRows[i]);
        putBe32(&table[8 + 8 * i], offsets[i]);
    }
    putChunk(made.file, "ggPC", table);
    putChunk(made.file, "IDAT", stream);
    putChunk(made.file, "IEND", {});
    return made;
}

// Each broken cut is refused with the one log line, and the whole file still reads through the
// ordinary decoder when the stream itself is sound.
TEST_F(PiecedPng, APieceCutWrongIsRefusedAndTheFileReadWhole) {
    const HandMade sound = handMade(PieceEnd::FullFlush, PieceEnd::FullFlush);
    ASSERT_TRUE(engine::gfx::isPiecedPng(sound.file.data(), sound.file.size()));
    const std::optional<engine::Image> good =
        engine::gfx::decodePiecedPng(sound.file.data(), sound.file.size(), "sound.png");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->rgba, sound.rgba);
    EXPECT_TRUE(logs_.empty());

    struct Case {
        const char* what;
        HandMade made;
        bool streamSound;  // one zlib stream libpng reads to the picture
    };
    const Case cases[] = {
        {"a flush that keeps the window (the next piece looks back)",
         handMade(PieceEnd::SyncFlush, PieceEnd::FullFlush), true},
        {"a flush that leaves the cut inside a byte",
         handMade(PieceEnd::FullFlush, PieceEnd::PartialFlush), true},
        {"a final block before the last piece", handMade(PieceEnd::FinalBlock, PieceEnd::FullFlush),
         false},
        {"a piece's data holds a row more than its rows",
         handMade(PieceEnd::FullFlush, PieceEnd::FullFlush, 1), true},
        {"a piece's data holds a row less than its rows",
         handMade(PieceEnd::FullFlush, PieceEnd::FullFlush, -1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs_.clear();
        const std::vector<uint8_t>& file = c.made.file;
        ASSERT_TRUE(engine::gfx::isPiecedPng(file.data(), file.size()));
        EXPECT_FALSE(engine::gfx::decodePiecedPng(file.data(), file.size(), "cut.png"));
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find("\"cut.png\": a piece of its pixels is damaged"), std::string::npos)
            << logs_[0];

        logs_.clear();
        const std::optional<engine::Image> whole =
            engine::gfx::decodeImageFile(write("cut.png", file));
        if (c.streamSound) {
            ASSERT_TRUE(whole);
            EXPECT_EQ(whole->rgba, c.made.rgba);
        } else {
            EXPECT_FALSE(whole);
        }
        EXPECT_FALSE(logs_.empty());
    }
}

}  // namespace

namespace {

// The file's chunks as they are, but its pixels cut into `parts` IDAT chunks and `extra` (a
// whole chunk's bytes) put ahead of them.
std::vector<uint8_t> rechunked(const std::vector<uint8_t>& file, int parts,
                               const std::vector<uint8_t>& extra = {}) {
    std::vector<uint8_t> out(file.begin(), file.begin() + 8);
    for (const Chunk& c : chunksOf(file)) {
        const auto data = file.begin() + std::ptrdiff_t(c.at + 8);
        if (c.type != "IDAT") {
            if (c.type == "IEND") {
                putChunk(out, "IEND", {});
            } else {
                out.insert(out.end(), file.begin() + std::ptrdiff_t(c.at),
                           data + std::ptrdiff_t(c.length + 4));
            }
            continue;
        }
        out.insert(out.end(), extra.begin(), extra.end());
        const size_t step = c.length / size_t(parts) + 1;
        for (size_t from = 0; from < c.length; from += step) {
            putChunk(out, "IDAT",
                     std::vector<uint8_t>(
                         data + std::ptrdiff_t(from),
                         data + std::ptrdiff_t(std::min<size_t>(c.length, from + step))));
        }
    }
    return out;
}

// Ordinary RGBA pictures (all the pack's small ones) go through the same inflater as the
// pieces: the same pixels as libpng, whatever the IDAT chunks; a file whose colours libpng
// would change, or a damaged one, is left to libpng.
TEST_F(PiecedPng, OrdinaryRgbaPicturesDecodeToLibpngsPixels) {
    const std::vector<uint8_t> plain = withoutTable();
    std::vector<uint8_t> gamma;
    putChunk(gamma, "gAMA", {0, 0, 0x86, 0xA0});
    std::vector<uint8_t> flipped = rechunked(plain, 1);
    const Chunk* idat = find(chunksOf(flipped), "IDAT");
    flipped[idat->at + 8 + idat->length / 2] ^= 0x10;
    fixCrc(flipped, *idat);  // the stream's own checksum still fails

    const std::optional<engine::Image> byLibpng =
        engine::gfx::decodeImageFile(write("plain.png", plain));
    ASSERT_TRUE(byLibpng);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool taken;
    };
    const Case cases[] = {
        {"one IDAT chunk", rechunked(plain, 1), true},
        {"seven IDAT chunks", rechunked(plain, 7), true},
        {"a gamma chunk", rechunked(plain, 1, gamma), false},
        {"a damaged stream", flipped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<engine::Image> fast =
            engine::gfx::decodeRgbaPng(c.file.data(), c.file.size());
        EXPECT_EQ(fast.has_value(), c.taken);
        if (fast) {
            EXPECT_EQ(fast->rgba, byLibpng->rgba);
        }
    }
    const std::optional<engine::Image> damaged =
        engine::gfx::decodeImageFile(write("d.png", flipped));
    EXPECT_FALSE(damaged);
    EXPECT_FALSE(logs_.empty());
}

}  // namespace
