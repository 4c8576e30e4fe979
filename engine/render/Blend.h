#pragma once
// How a quad is combined with what is already drawn. The factors are the usual OpenGL numbers
// that sprite and particle files carry (GL_ONE = 1, GL_SRC_ALPHA = 770, ...); the renderer maps
// them to the modes it can draw.

#include <cstdint>
#include <string>

namespace engine {

enum class BlendMode : uint8_t {
    Alpha,     // source over, by the source alpha
    Additive,  // source added to the destination (glow, fire)
    Multiply,  // destination times source colour
    Opaque,    // source replaces the destination
};

struct BlendFunc {
    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSrcColor = 0x0300;
    static constexpr uint32_t kOneMinusSrcColor = 0x0301;
    static constexpr uint32_t kSrcAlpha = 0x0302;
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr uint32_t kDstAlpha = 0x0304;
    static constexpr uint32_t kOneMinusDstAlpha = 0x0305;
    static constexpr uint32_t kDstColor = 0x0306;
    static constexpr uint32_t kOneMinusDstColor = 0x0307;

    uint32_t src = kSrcAlpha;
    uint32_t dst = kOneMinusSrcAlpha;

    static constexpr BlendFunc alphaBlend() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    static constexpr BlendFunc opaque() { return {kOne, kZero}; }
    constexpr bool operator==(const BlendFunc&) const = default;

    // The mode the renderer draws the pair with: exact for the pairs of its table, the closest
    // one for any other (by what the pair does to what is already drawn).
    BlendMode mode() const;
    // True when the pair is one the renderer draws exactly.
    bool isSupported() const;
    // "alpha blending", "additive", "multiply" or "opaque": the mode, for log lines.
    const char* modeName() const;
    // For a pair the renderer only approximates, one log line naming `where` and the mode it
    // is drawn with, the first time the process meets the pair; true when approximated.
    bool noteIfApproximated(const std::string& where) const;
};

}  // namespace engine
