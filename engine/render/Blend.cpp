#include "engine/render/Blend.h"

namespace engine {

BlendMode BlendFunc::mode() const {
    if (dst == kOne && (src == kSrcAlpha || src == kOne)) {
        return BlendMode::Additive;
    }
    if ((src == kDstColor && dst == kZero) || (src == kZero && dst == kSrcColor)) {
        return BlendMode::Multiply;
    }
    if (src == kOne && dst == kZero) {
        return BlendMode::Opaque;
    }
    return BlendMode::Alpha;
}

bool BlendFunc::isSupported() const {
    if (mode() != BlendMode::Alpha) {
        return true;
    }
    // Premultiplied source over is drawn as plain source over: our pixels are not premultiplied.
    return dst == kOneMinusSrcAlpha && (src == kSrcAlpha || src == kOne);
}

}  // namespace engine
