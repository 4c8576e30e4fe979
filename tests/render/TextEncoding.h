#pragma once
// Encodings the artists' files use for embedded pictures, made here to build test files:
// gzip streams and base64 text.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::testing {

// `data` as one gzip stream.
inline std::string gzipped(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// `data` as base64 text with padding; `wrapLines` breaks it into lines of 76 characters, as
// editors do.
inline std::string base64(const std::string& data, bool wrapLines = false) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(data[i]) << 16;
        n |= i + 1 < data.size() ? static_cast<uint8_t>(data[i + 1]) << 8 : 0;
        n |= i + 2 < data.size() ? static_cast<uint8_t>(data[i + 2]) : 0;
        out += k[(n >> 18) & 63];
        out += k[(n >> 12) & 63];
        out += i + 1 < data.size() ? k[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? k[n & 63] : '=';
        if (wrapLines && out.size() % 77 == 76) {
            out += '\n';
        }
    }
    return out;
}

}  // namespace engine::testing
