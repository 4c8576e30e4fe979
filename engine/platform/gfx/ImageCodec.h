#pragma once
// PNG (and the other formats SDL2_image reads) to and from engine::Image. Safe to call from any
// thread: no renderer is involved.

#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine::gfx {

// A file by full path; nothing (and a log line naming the file) when it cannot be decoded.
std::optional<Image> decodeImageFile(const std::string& path);
// Bytes of an encoded picture; `name` is for the log line.
std::optional<Image> decodeImageBytes(const std::string& bytes, const std::string& name);
// Writes a PNG file; false (and a log line) when it cannot.
bool writePngFile(const Image& image, const std::string& path);

}  // namespace engine::gfx
