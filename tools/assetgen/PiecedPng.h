#pragma once
// PNG files a decoder can read in parallel pieces.
//
// A large picture takes one core a long while to decode: PNG is one zlib stream, and each row is
// filtered against the row above. Written in pieces of rows, each piece compressed on its own
// (the stream is flushed in full between pieces, so no piece refers back into another) and each
// piece's first row filtered without the row above, the file stays an ordinary PNG any decoder
// reads, and a decoder that knows the private "ggPC" chunk (ahead of the pixels) can inflate and
// unfilter every piece at once:
//
//   "ggPC" data: the piece count (4 bytes, big-endian), then for each piece its first row and
//   the offset of its first deflate byte in the zlib stream (4 bytes each, big-endian). The
//   pixels are one IDAT chunk.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Pictures of at least this many pixels are written in pieces; smaller ones decode quickly.
constexpr int kPiecedFromPixels = 512 * 1024;

// Writes straight (not premultiplied) RGBA rows, `width` x `height`, as a PNG in pieces of about
// `piecePixels` pixels each. False when the file cannot be written.
bool writePiecedPng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                    int height, int piecePixels = 128 * 1024);

}  // namespace assetgen
