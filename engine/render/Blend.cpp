#include "engine/render/Blend.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The pairs the renderer draws as they are meant.
struct Exact {
    BlendFunc func;
    BlendMode mode;
};
constexpr Exact kExact[] = {
    {{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha}, BlendMode::Alpha},
    // Premultiplied source over: our pixels are not premultiplied, so it is plain source over.
    {{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha}, BlendMode::Alpha},
    {{BlendFunc::kSrcAlpha, BlendFunc::kOne}, BlendMode::Additive},
    {{BlendFunc::kOne, BlendFunc::kOne}, BlendMode::Additive},
    {{BlendFunc::kDstColor, BlendFunc::kZero}, BlendMode::Multiply},
    {{BlendFunc::kZero, BlendFunc::kSrcColor}, BlendMode::Multiply},
    {{BlendFunc::kOne, BlendFunc::kZero}, BlendMode::Opaque},
};

// Any other pair, by what it does to what is already drawn: keeps it whole and adds to it
// (additive, screen), scales it by the source's colour (multiply and its variants), throws it
// away (opaque), or mixes it with the source by some alpha (source over).
BlendMode closestMode(const BlendFunc& f) {
    if (f.dst == BlendFunc::kOne || f.dst == BlendFunc::kOneMinusSrcColor) {
        return BlendMode::Additive;
    }
    if (f.src == BlendFunc::kDstColor || f.dst == BlendFunc::kSrcColor ||
        (f.src == BlendFunc::kZero && f.dst == BlendFunc::kOneMinusSrcColor)) {
        return BlendMode::Multiply;
    }
    if (f.dst == BlendFunc::kZero) {
        return BlendMode::Opaque;
    }
    return BlendMode::Alpha;
}

const char* modeName(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return "additive";
        case BlendMode::Multiply:
            return "multiply";
        case BlendMode::Opaque:
            return "opaque";
        case BlendMode::Alpha:
        default:
            return "alpha blending";
    }
}

}  // namespace

BlendMode BlendFunc::mode() const {
    for (const Exact& e : kExact) {
        if (e.func == *this) {
            return e.mode;
        }
    }
    return closestMode(*this);
}

bool BlendFunc::isSupported() const {
    for (const Exact& e : kExact) {
        if (e.func == *this) {
            return true;
        }
    }
    return false;
}

const char* BlendFunc::modeName() const {
    return engine::modeName(mode());
}

bool BlendFunc::noteIfApproximated(const std::string& where) const {
    if (isSupported()) {
        return false;
    }
    static std::mutex mutex;
    static std::set<std::pair<uint32_t, uint32_t>> logged;
    std::lock_guard lock(mutex);
    if (logged.insert({src, dst}).second) {
        log("%s: blend function (%u, %u) is drawn as %s, the closest the renderer has",
            where.c_str(), src, dst, modeName());
    }
    return true;
}

}  // namespace engine
