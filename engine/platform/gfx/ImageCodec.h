#pragma once
// PNG (and the other formats SDL2_image reads) to and from engine::Image. Safe to call from any
// thread: no renderer is involved.

#include <optional>
#include <string>

#include "engine/render/Backend.h"
#include "engine/render/Image.h"

namespace engine::gfx {

// The largest picture decoding accepts, each side in pixels: the renderer sets it to its largest
// texture; 8192 x 8192 until then (and for a renderer that names no limit). A picture whose
// header claims more is refused with a log line before any of its pixels are allocated.
void setLargestPicture(int width, int height);
int largestPictureWidth();
int largestPictureHeight();

// Width and height from the header of an encoded PNG, JPEG, TIFF, BMP or WebP picture, without
// decoding it; nothing when the bytes are none of these or the header is damaged.
using PictureSize = engine::PictureSize;
std::optional<PictureSize> readPictureSize(const std::string& bytes);

// A file by full path; nothing (and a log line naming the file) when it cannot be decoded.
std::optional<Image> decodeImageFile(const std::string& path);
// Bytes of an encoded picture; `name` is for the log line.
std::optional<Image> decodeImageBytes(const std::string& bytes, const std::string& name);
// Writes a PNG file; false (and a log line) when it cannot.
bool writePngFile(const Image& image, const std::string& path);

}  // namespace engine::gfx
