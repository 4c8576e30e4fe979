#pragma once
// PNG files written in pieces that decode side by side (the resource pack writes its large
// pictures so): an ordinary PNG whose zlib stream is flushed in full between pieces of rows,
// each piece's first row filtered without the row above, and a private "ggPC" chunk ahead of the
// pixels naming each piece's first row and where its data starts in the stream (the piece count,
// then a first row and an offset for each, all 4-byte big-endian). Every piece is inflated and
// unfiltered on a core of its own; the stream's checksum and the chunk's CRC are still checked,
// put together from the pieces'.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine::gfx {

// Whether the file's bytes carry the piece table (and are 8-bit RGBA, not interlaced, with their
// pixels in one IDAT chunk): only then does decodePiecedPng take them.
bool isPiecedPng(const unsigned char* bytes, size_t size);
// The picture, or nothing (and a log line naming `name`) when the pieces do not add up: a
// damaged file, which the caller then hands to an ordinary decoder to report.
std::optional<Image> decodePiecedPng(const unsigned char* bytes, size_t size,
                                     const std::string& name);

// An ordinary PNG of 8-bit RGBA (not interlaced, with no chunk that changes its colours)
// decoded on the calling thread by the same inflater and unfiltering: the pixels libpng reads.
// Nothing, and no log line, when the file is not one of those or does not decode: libpng then
// reads it and says what is wrong.
std::optional<Image> decodeRgbaPng(const unsigned char* bytes, size_t size);

}  // namespace engine::gfx
