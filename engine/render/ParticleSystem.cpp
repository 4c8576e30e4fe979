// Sections: loading | creation | emission | stepping | drawing | the batch node

#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/render/Backend.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Plist.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float spread(Random& random) {
    return random.range(-1.0f, 1.0f);
}

// Four floats worked on side by side, a particle each: with SSE2 where the processor has it,
// else one after another; either way each lane's result has the bits of the scalar operation.
struct Four {
#if defined(__SSE2__)
    __m128 v;
    static Four load(const float* p) {
        return {_mm_loadu_ps(p)};
    }
    static Four all(float x) {
        return {_mm_set1_ps(x)};
    }
    void store(float* p) const {
        _mm_storeu_ps(p, v);
    }
    friend Four operator+(Four a, Four b) {
        return {_mm_add_ps(a.v, b.v)};
    }
    friend Four operator-(Four a, Four b) {
        return {_mm_sub_ps(a.v, b.v)};
    }
    friend Four operator*(Four a, Four b) {
        return {_mm_mul_ps(a.v, b.v)};
    }
    friend Four operator/(Four a, Four b) {
        return {_mm_div_ps(a.v, b.v)};
    }
    Four operator-() const {
        return {_mm_xor_ps(v, _mm_set1_ps(-0.0f))};
    }
    friend Four sqrt(Four a) {
        return {_mm_sqrt_ps(a.v)};
    }
    // std::max(0.0f, a): a when a > 0, else 0 (a NaN too).
    friend Four atLeastZero(Four a) {
        return {_mm_max_ps(a.v, _mm_setzero_ps())};
    }
    // a where `test` > 0, else 0 (where `test` is a NaN too).
    friend Four whereAboveZero(Four test, Four a) {
        return {_mm_and_ps(_mm_cmpgt_ps(test.v, _mm_setzero_ps()), a.v)};
    }
    friend Four abs(Four a) {
        return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)};
    }
    // Bit i set where lane i of a < b (false for a NaN).
    friend unsigned below(Four a, Four b) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(a.v, b.v)));
    }
    // Bit i set where lane i is 0 (either zero).
    friend unsigned zeros(Four a) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(a.v, _mm_setzero_ps())));
    }
    // Bit i set where lane i <= 0 (not for a NaN).
    friend unsigned atMostZero(Four a) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_cmple_ps(a.v, _mm_setzero_ps())));
    }
#else
    float v[4];
    template <class F>
    static Four each(F f) {
        Four out;
        for (int i = 0; i < 4; ++i) {
            out.v[i] = f(i);
        }
        return out;
    }
    static Four load(const float* p) {
        return each([&](int i) { return p[i]; });
    }
    static Four all(float x) {
        return each([&](int) { return x; });
    }
    void store(float* p) const {
        std::copy(v, v + 4, p);
    }
    friend Four operator+(Four a, Four b) {
        return each([&](int i) { return a.v[i] + b.v[i]; });
    }
    friend Four operator-(Four a, Four b) {
        return each([&](int i) { return a.v[i] - b.v[i]; });
    }
    friend Four operator*(Four a, Four b) {
        return each([&](int i) { return a.v[i] * b.v[i]; });
    }
    friend Four operator/(Four a, Four b) {
        return each([&](int i) { return a.v[i] / b.v[i]; });
    }
    Four operator-() const {
        return each([&](int i) { return -v[i]; });
    }
    friend Four sqrt(Four a) {
        return each([&](int i) { return std::sqrt(a.v[i]); });
    }
    friend Four atLeastZero(Four a) {
        return each([&](int i) { return std::max(0.0f, a.v[i]); });
    }
    friend Four whereAboveZero(Four test, Four a) {
        return each([&](int i) { return test.v[i] > 0 ? a.v[i] : 0.0f; });
    }
    friend Four abs(Four a) {
        return each([&](int i) { return std::abs(a.v[i]); });
    }
    friend unsigned below(Four a, Four b) {
        unsigned bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= a.v[i] < b.v[i] ? 1u << i : 0u;
        }
        return bits;
    }
    friend unsigned zeros(Four a) {
        unsigned bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= a.v[i] == 0 ? 1u << i : 0u;
        }
        return bits;
    }
    friend unsigned atMostZero(Four a) {
        unsigned bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= a.v[i] <= 0 ? 1u << i : 0u;
        }
        return bits;
    }
#endif
};

Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// The bytes of a particle's colour, clamped to [0, 1], times the node's tint, rounded to nearest:
// one channel at a time in registers, without a library call, as drawing runs it once a particle.
Color4B tintedBytes(const Color4F& c, const Color4F& tint) {
    const auto channel = [](float v, float t) {
        return static_cast<uint8_t>(std::clamp(std::clamp(v, 0.0f, 1.0f) * t, 0.0f, 1.0f) * 255.0f +
                                    0.5f);
    };
    return {channel(c.r, tint.r), channel(c.g, tint.g), channel(c.b, tint.b), channel(c.a, tint.a)};
}

// The same for a tint whose channels are all in [0, 1] (every tint the walk of the scene passes
// down): a product of two numbers in [0, 1] stays in it, so the second clamp changes nothing.
// The four channels side by side, each clamp a min and a max: no compare and jump. Made once a
// system is drawn, used for each of its particles.
class UnitTint {
public:
    explicit UnitTint(const Color4F& tint) {
#if defined(__SSE2__)
        tint_ = _mm_loadu_ps(&tint.r);
#else
        tint_[0] = tint.r, tint_[1] = tint.g, tint_[2] = tint.b, tint_[3] = tint.a;
#endif
    }
    Color4B bytes(float r, float g, float b, float a) const {
#if defined(__SSE2__)
        // max(0, v) then min(1, v) in this operand order are std::max(v, 0) and std::min(v, 1)
        // to the bit, a NaN and a negative zero included; the products are taken in the scalar
        // order, and truncation and packing give the low byte of each channel as a cast would
        // (every value lies in [0.5, 255.5], or is a NaN whose truncation is 0x80000000: 0).
        const __m128 clamped =
            _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), _mm_setr_ps(r, g, b, a)));
        const __m128 scaled = _mm_add_ps(
            _mm_mul_ps(_mm_mul_ps(clamped, tint_), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
        const __m128i ints = _mm_cvttps_epi32(scaled);
        const __m128i shorts = _mm_packs_epi32(ints, ints);
        const auto word =
            static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts)));
        Color4B out;
        std::memcpy(static_cast<void*>(&out), &word, sizeof out);
        return out;
#else
        const float v[4] = {r, g, b, a};
        float scaled[4];
        for (int i = 0; i < 4; ++i) {
            // min(max(v, 0), 1) is std::clamp(v, 0, 1) to the bit, a NaN included.
            scaled[i] = std::min(std::max(v[i], 0.0f), 1.0f) * tint_[i] * 255.0f + 0.5f;
        }
        return {static_cast<uint8_t>(scaled[0]), static_cast<uint8_t>(scaled[1]),
                static_cast<uint8_t>(scaled[2]), static_cast<uint8_t>(scaled[3])};
#endif
    }

    // The same for four particles, a channel a Four: their bytes in `out`.
    void bytes(Four r, Four g, Four b, Four a, Color4B out[4]) const {
#if defined(__SSE2__)
        const auto scaled = [](Four v, __m128 t) {
            const __m128 clamped = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), v.v));
            return _mm_cvttps_epi32(_mm_add_ps(
                _mm_mul_ps(_mm_mul_ps(clamped, t), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
        };
        const __m128i red = scaled(r, _mm_shuffle_ps(tint_, tint_, 0x00));
        const __m128i green = scaled(g, _mm_shuffle_ps(tint_, tint_, 0x55));
        const __m128i blue = scaled(b, _mm_shuffle_ps(tint_, tint_, 0xaa));
        const __m128i alpha = scaled(a, _mm_shuffle_ps(tint_, tint_, 0xff));
        // r0..r3 b0..b3 g0..g3 a0..a3 as bytes, then interleaved to r0 g0 b0 a0 r1 ...
        const __m128i planes =
            _mm_packus_epi16(_mm_packs_epi32(red, blue), _mm_packs_epi32(green, alpha));
        const __m128i pairs = _mm_unpacklo_epi8(planes, _mm_srli_si128(planes, 8));
        const __m128i pixels = _mm_unpacklo_epi16(pairs, _mm_srli_si128(pairs, 8));
        static_assert(sizeof(Color4B) == 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(static_cast<void*>(out)), pixels);
#else
        for (int i = 0; i < 4; ++i) {
            out[i] = bytes(r.v[i], g.v[i], b.v[i], a.v[i]);
        }
#endif
    }

private:
#if defined(__SSE2__)
    __m128 tint_;
#else
    float tint_[4];
#endif
};

// Calls f with std::true_type or std::false_type, as `on` is: a loop written once, compiled for
// both.
template <class F>
void withFlag(bool on, F f) {
    if (on) {
        f(std::true_type{});
    } else {
        f(std::false_type{});
    }
}

bool isUnitColor(const Color4F& c) {
    const auto unit = [](float v) { return v >= 0 && v <= 1; };
    return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}

Color4F varied(const Color4F& base, const Color4F& var, Random& random) {
    // In this order: r, g, b, a.
    const float r = base.r + var.r * spread(random);
    const float g = base.g + var.g * spread(random);
    const float b = base.b + var.b * spread(random);
    const float a = base.a + var.a * spread(random);
    return clampColor({r, g, b, a});
}

// A soft white dot, the texture of systems that name none.
const Ptr<Texture>& defaultDot() {
    static const Ptr<Texture> dot = [] {
        constexpr int kSize = 32;
        Image image(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float fall = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(fall * fall * 255));
            }
        }
        return Texture::create(std::move(image), "<particle dot>");
    }();
    return dot;
}

constexpr const char* kPlainDot = "plain dot (built in)";

// Rates derived from the life treat shorter lives as this long: enough to fill any pool in a
// frame of a millisecond or more.
constexpr float kShortestDerivedLife = 0.001f;

// Particles this far from the origin are not drawn: the numbers of a runaway simulation.
constexpr float kFarthestDrawn = 1e6f;

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Color4F readColor(const PlistValue& d, const std::string& prefix, Color4F fallback) {
    return {d.getFloat(prefix + "Red", fallback.r), d.getFloat(prefix + "Green", fallback.g),
            d.getFloat(prefix + "Blue", fallback.b), d.getFloat(prefix + "Alpha", fallback.a)};
}

}  // namespace

// ===== loading =====

bool loadParticleDictionary(ParticleSystem& ps, const PlistValue& d, const std::string& directory,
                            const std::string& name) {
    if (const std::vector<std::string> bad = d.nonFiniteKeys(); !bad.empty()) {
        std::string keys;
        for (const std::string& key : bad) {
            keys += (keys.empty() ? "" : ", ") + key;
        }
        log("Particle file \"%s\": %s not a finite number; the default is used", name.c_str(),
            keys.c_str());
    }
    const int total = d.getInt("maxParticles", 0, 0, ParticleSystem::kMostParticles + 1);
    if (total <= 0 || total > ParticleSystem::kMostParticles) {
        log("Particle file \"%s\": maxParticles \"%s\" is not a count from 1 to %d", name.c_str(),
            d.getString("maxParticles").c_str(), ParticleSystem::kMostParticles);
        return false;
    }
    ps.setTotalParticles(total);
    ps.angle_ = d.getFloat("angle");
    ps.angleVar_ = d.getFloat("angleVariance");
    ps.duration_ = d.getFloat("duration", ParticleSystem::kDurationInfinity);
    constexpr int kLargestFactor = 0xFFFF;  // GL blend factors are small enums
    ps.blend_ = {
        static_cast<uint32_t>(d.getInt("blendFuncSource", BlendFunc::kSrcAlpha, 0, kLargestFactor)),
        static_cast<uint32_t>(
            d.getInt("blendFuncDestination", BlendFunc::kOneMinusSrcAlpha, 0, kLargestFactor))};
    ps.blend_.noteIfApproximated("Particle file \"" + name + "\"");
    ps.startColor_ = readColor(d, "startColor", {1, 1, 1, 1});
    ps.startColorVar_ = readColor(d, "startColorVariance", {0, 0, 0, 0});
    ps.endColor_ = readColor(d, "finishColor", {1, 1, 1, 1});
    ps.endColorVar_ = readColor(d, "finishColorVariance", {0, 0, 0, 0});
    ps.startSize_ = d.getFloat("startParticleSize", 1);
    ps.startSizeVar_ = d.getFloat("startParticleSizeVariance");
    ps.endSize_ = d.getFloat("finishParticleSize", ParticleSystem::kStartSizeEqualToEndSize);
    ps.endSizeVar_ = d.getFloat("finishParticleSizeVariance");
    // Editors store where the emitter sat on their canvas; it is the node's first position.
    ps.setPosition(d.getFloat("sourcePositionx"), d.getFloat("sourcePositiony"));
    ps.posVar_ = {d.getFloat("sourcePositionVariancex"), d.getFloat("sourcePositionVariancey")};
    ps.startSpin_ = d.getFloat("rotationStart");
    ps.startSpinVar_ = d.getFloat("rotationStartVariance");
    ps.endSpin_ = d.getFloat("rotationEnd");
    ps.endSpinVar_ = d.getFloat("rotationEndVariance");

    const int type = d.getInt("emitterType", 0, -1, 2);
    if (type != 0 && type != 1) {
        log("Particle file \"%s\": emitterType %d is unknown; gravity mode used", name.c_str(),
            type);
    }
    ps.mode_ = type == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    ps.gravity_ = {d.getFloat("gravityx"), d.getFloat("gravityy")};
    ps.speed_ = d.getFloat("speed");
    ps.speedVar_ = d.getFloat("speedVariance");
    ps.radialAccel_ = d.getFloat("radialAcceleration");
    ps.radialAccelVar_ = d.getFloat("radialAccelVariance");
    ps.tangentialAccel_ = d.getFloat("tangentialAcceleration");
    ps.tangentialAccelVar_ = d.getFloat("tangentialAccelVariance");
    ps.rotationIsDir_ = d.getBool("rotationIsDir");
    ps.startRadius_ = d.getFloat("maxRadius");
    ps.startRadiusVar_ = d.getFloat("maxRadiusVariance");
    ps.endRadius_ = d.getFloat("minRadius", ParticleSystem::kStartRadiusEqualToEndRadius);
    ps.endRadiusVar_ = d.getFloat("minRadiusVariance");
    ps.rotatePerSecond_ = d.getFloat("rotatePerSecond");
    ps.rotatePerSecondVar_ = d.getFloat("rotatePerSecondVariance");

    ps.life_ = d.getFloat("particleLifespan", 1);
    ps.lifeVar_ = d.getFloat("particleLifespanVariance");
    const float rate = d.getFloat("emissionRate", -1);
    ps.emissionRateDerived_ = rate < 0;
    if (ps.emissionRateDerived_) {
        // Editors leave the rate out when it is "the pool's worth per life": a particle leaves
        // as soon as one dies. A life of 0 (particles that live only by their variance) means
        // the pool is topped up every frame.
        ps.emissionRate_ = static_cast<float>(total) / std::max(ps.life_, kShortestDerivedLife);
    } else {
        ps.emissionRate_ = std::min(rate, ParticleSystem::kMostParticlesPerSecond);
    }
    // -1: the y values were written for a space whose y axis points down.
    ps.yFlipped_ = d.getInt("yCoordFlipped", 1, -1, 1) == -1;
    if (d.find("positionType")) {
        const int pt = d.getInt("positionType", 0, -1, 3);
        ps.positionType_ = pt == 1   ? PositionType::Relative
                           : pt == 2 ? PositionType::Grouped
                                     : PositionType::Free;
    }

    // The texture: the named file beside the plist, else the picture embedded in the plist.
    const std::string textureName = d.getString("textureFileName");
    if (const std::string beside = fileBeside(directory, textureName); !beside.empty()) {
        // Where the picture pack in use reads it from: a pack may keep only its own copy.
        const std::string full = TextureCache::getInstance().resolvePackPath(beside);
        std::error_code ec;
        if (std::filesystem::is_regular_file(full, ec)) {
            ps.texture_ = TextureCache::getInstance().addImage(beside);
            ps.textureSource_ = beside;
        }
    }
    if (!ps.texture_) {
        const std::string data = d.getString("textureImageData");
        if (!data.empty()) {
            const auto bytes = decodeBase64(data);
            if (!bytes) {
                log("Particle file \"%s\": textureImageData is not base64", name.c_str());
            } else if (auto image =
                           backend::decodeImageBytes(*bytes, name + " (embedded texture)")) {
                ps.textureSource_ = "embedded " + std::to_string(image->width) + "x" +
                                    std::to_string(image->height) + " picture";
                ps.texture_ = Texture::create(std::move(*image), name + "#texture");
            }
        }
    }
    if (!ps.texture_) {
        if (textureName.empty() && d.getString("textureImageData").empty()) {
            log("Particle file \"%s\" names no texture; a plain dot is drawn", name.c_str());
        } else {
            log("Particle file \"%s\": texture \"%s\" cannot be loaded; a plain dot is drawn",
                name.c_str(), textureName.c_str());
        }
        ps.texture_ = defaultDot();
        ps.textureSource_ = kPlainDot;
    }
    return true;
}

// ===== creation =====

Ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    const std::optional<std::string> text = files::readResource(plistFile);
    if (!text) {
        log("Particle file \"%s\" cannot be read", plistFile.c_str());
        return nullptr;
    }
    return createWithData(*text, directoryOf(plistFile), plistFile);
}

Ptr<ParticleSystem> ParticleSystem::createWithData(const std::string& plistText,
                                                   const std::string& directory,
                                                   const std::string& name) {
    std::string error;
    const std::optional<PlistValue> root = parsePlist(plistText, error);
    if (!root || !root->isDict()) {
        log("Particle file \"%s\" is not a property list: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    auto ps = std::make_shared<ParticleSystem>(0);
    if (!loadParticleDictionary(*ps, *root, directory, name)) {
        return nullptr;
    }
    return ps;
}

Ptr<ParticleSystem> ParticleSystem::createWithTotalParticles(int count) {
    auto ps = std::make_shared<ParticleSystem>(count);
    ps->texture_ = defaultDot();
    ps->textureSource_ = kPlainDot;
    return ps;
}

Ptr<ParticleSystem> ParticleSystem::createFlower() {
    auto ps = createWithTotalParticles(250);
    ps->duration_ = kDurationInfinity;
    ps->mode_ = EmitterMode::Gravity;
    ps->gravity_ = {0, 0};
    ps->speed_ = 80;
    ps->speedVar_ = 10;
    ps->radialAccel_ = -60;
    ps->radialAccelVar_ = 0;
    ps->tangentialAccel_ = 15;
    ps->tangentialAccelVar_ = 0;
    ps->angle_ = 90;
    ps->angleVar_ = 360;
    ps->posVar_ = {0, 0};
    ps->life_ = 4;
    ps->lifeVar_ = 1;
    ps->startSize_ = 30;
    ps->startSizeVar_ = 10;
    ps->endSize_ = kStartSizeEqualToEndSize;
    ps->emissionRate_ = static_cast<float>(ps->total_) / ps->life_;
    ps->startColor_ = {0.5f, 0.5f, 0.5f, 1.0f};
    ps->startColorVar_ = {0.5f, 0.5f, 0.5f, 0.5f};
    ps->endColor_ = {0, 0, 0, 1};
    ps->endColorVar_ = {0, 0, 0, 0};
    ps->blend_ = BlendFunc::additive();
    return ps;
}

ParticleSystem::ParticleSystem(int totalParticles) {
    setTotalParticles(totalParticles);
}

void ParticleSystem::setTotalParticles(int count) {
    total_ = std::max(0, count);
    count_ = std::min(count_, total_);
    // The live particles keep their places in the new columns.
    const size_t stride = (static_cast<size_t>(total_) + 3) / 4 * 4;
    std::vector<float> columns(kColumns * stride, 0.0f);
    for (int c = 0; c < kColumns; ++c) {
        const float* from = column(static_cast<Column>(c));
        std::copy(from, from + count_, columns.data() + static_cast<size_t>(c) * stride);
    }
    columns_.swap(columns);
    stride_ = stride;
}

void ParticleSystem::setTexture(Ptr<Texture> texture) {
    textureSource_ = texture ? texture->getKey() : std::string();
    texture_ = std::move(texture);
}

bool ParticleSystem::setTexture(const std::string& imageFile) {
    Ptr<Texture> texture = TextureCache::getInstance().addImage(imageFile);
    if (!texture) {
        log("Particle system: texture \"%s\" cannot be loaded", imageFile.c_str());
        return false;
    }
    texture_ = std::move(texture);
    textureSource_ = imageFile;
    return true;
}

// ===== emission =====

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

Vec2 ParticleSystem::emitterPosition(const Affine& toWorld, const Affine& toParent) const {
    switch (positionType_) {
        case PositionType::Free:
            return toWorld.apply(sourcePosition_);
        case PositionType::Relative:
            return toParent.apply(sourcePosition_);
        case PositionType::Grouped:
        default:
            return sourcePosition_;
    }
}

void ParticleSystem::emitOne(const Affine& toWorld, const Affine& toParent) {
    Random& random = services::random();
    const size_t i = static_cast<size_t>(count_++);
    const auto set = [&](Column c, float value) { column(c)[i] = value; };
    // The random numbers are drawn in this order, whatever the layout: it fixes the picture.
    const float timeToLive = std::max(0.0f, life_ + lifeVar_ * spread(random));
    set(kTimeToLive, timeToLive);
    const Vec2 start = emitterPosition(toWorld, toParent);
    set(kStartX, start.x);
    set(kStartY, start.y);
    const float posX = posVar_.x * spread(random);
    const float posY = posVar_.y * spread(random);
    set(kPosX, posX);
    set(kPosY, posY);
    const float life = std::max(timeToLive, 1e-6f);

    const Color4F startColor = varied(startColor_, startColorVar_, random);
    const Color4F endColor = varied(endColor_, endColorVar_, random);
    set(kRed, startColor.r);
    set(kGreen, startColor.g);
    set(kBlue, startColor.b);
    set(kAlpha, startColor.a);
    set(kDeltaRed, (endColor.r - startColor.r) / life);
    set(kDeltaGreen, (endColor.g - startColor.g) / life);
    set(kDeltaBlue, (endColor.b - startColor.b) / life);
    set(kDeltaAlpha, (endColor.a - startColor.a) / life);

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * spread(random));
    set(kSize, startSize);
    if (endSize_ == kStartSizeEqualToEndSize) {
        set(kDeltaSize, 0);
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * spread(random));
        set(kDeltaSize, (endSize - startSize) / life);
    }
    const float startSpin = startSpin_ + startSpinVar_ * spread(random);
    const float endSpin = endSpin_ + endSpinVar_ * spread(random);
    set(kRotation, startSpin);
    set(kDeltaRotation, (endSpin - startSpin) / life);

    const float angle = (angle_ + angleVar_ * spread(random)) * kDegToRad;
    if (mode_ == EmitterMode::Gravity) {
        const float speed = speed_ + speedVar_ * spread(random);
        const Vec2 dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        set(kDirX, dir.x);
        set(kDirY, dir.y);
        set(kRadialAccel, radialAccel_ + radialAccelVar_ * spread(random));
        set(kTangentialAccel, tangentialAccel_ + tangentialAccelVar_ * spread(random));
        if (rotationIsDir_) {
            set(kRotation, -std::atan2(dir.y, dir.x) / kDegToRad);
        }
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * spread(random);
        const float endRadius = endRadius_ == kStartRadiusEqualToEndRadius
                                    ? startRadius
                                    : endRadius_ + endRadiusVar_ * spread(random);
        set(kRadius, startRadius);
        set(kDeltaRadius, (endRadius - startRadius) / life);
        set(kAngle, angle);
        set(kDegreesPerSecond,
            (rotatePerSecond_ + rotatePerSecondVar_ * spread(random)) * kDegToRad);
        set(kPosX, -std::cos(angle) * startRadius);
        set(kPosY, -std::sin(angle) * startRadius);
    }
}

// ===== stepping =====

void ParticleSystem::update(float dt) {
    advance(dt);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::advance(float dt) {
    if (dt <= 0) {
        return;
    }
    if (active_ && emissionRate_ > 0) {
        const Affine toWorld = getNodeToWorldTransform();
        const Affine& toParent = getNodeToParentTransform();
        // Counted in particles; the slack keeps rates like 20/s at 1/60 s steps exact.
        if (count_ < total_) {
            emitCounter_ += dt * emissionRate_;
        }
        while (count_ < total_ && emitCounter_ >= 1.0f - 1e-4f) {
            emitOne(toWorld, toParent);
            emitCounter_ -= 1.0f;
        }
        if (count_ >= total_) {
            emitCounter_ = std::min(emitCounter_, 1.0f);
        }
        elapsed_ += dt;
        if (duration_ >= 0 && elapsed_ >= duration_) {
            stopSystem();
        }
    }

    stepAll(dt);
    dropDead();

    if (!active_ && count_ == 0 && autoRemove_ && getParent()) {
        removeFromParent(true);
    }
}

// Four at a time, in the columns rounded up to four: the entries past the last particle are
// stepped too, and never read. Each value is worked out in the order a particle at a time would:
// the same floats.
void ParticleSystem::stepAll(float dt) {
    const size_t n = (static_cast<size_t>(count_) + 3) / 4 * 4;
    const Four step = Four::all(dt);
    const auto advanceBy = [&](Column value, Column perSecond) {
        float* v = column(value);
        const float* d = column(perSecond);
        for (size_t i = 0; i < n; i += 4) {
            (Four::load(v + i) + Four::load(d + i) * step).store(v + i);
        }
    };
    float* timeToLive = column(kTimeToLive);
    for (size_t i = 0; i < n; i += 4) {
        (Four::load(timeToLive + i) - step).store(timeToLive + i);
    }
    float* posX = column(kPosX);
    float* posY = column(kPosY);
    if (mode_ == EmitterMode::Gravity) {
        float* dirX = column(kDirX);
        float* dirY = column(kDirY);
        const float* radialAccel = column(kRadialAccel);
        const float* tangentialAccel = column(kTangentialAccel);
        const Four gravityX = Four::all(gravity_.x), gravityY = Four::all(gravity_.y);
        for (size_t i = 0; i < n; i += 4) {
            const Four x = Four::load(posX + i), y = Four::load(posY + i);
            const Four length = sqrt(x * x + y * y);
            const Four radialX = whereAboveZero(length, x / length);
            const Four radialY = whereAboveZero(length, y / length);
            const Four radial = Four::load(radialAccel + i);
            const Four tangential = Four::load(tangentialAccel + i);
            const Four accelX = radialX * radial + -radialY * tangential + gravityX;
            const Four accelY = radialY * radial + radialX * tangential + gravityY;
            const Four dx = Four::load(dirX + i) + accelX * step;
            const Four dy = Four::load(dirY + i) + accelY * step;
            dx.store(dirX + i);
            dy.store(dirY + i);
            (x + dx * step).store(posX + i);
            (y + dy * step).store(posY + i);
        }
    } else {
        float* angle = column(kAngle);
        float* radius = column(kRadius);
        const float* degreesPerSecond = column(kDegreesPerSecond);
        const float* deltaRadius = column(kDeltaRadius);
        for (size_t i = 0; i < static_cast<size_t>(count_); ++i) {
            angle[i] += degreesPerSecond[i] * dt;
            radius[i] += deltaRadius[i] * dt;
            posX[i] = -std::cos(angle[i]) * radius[i];
            posY[i] = -std::sin(angle[i]) * radius[i];
        }
    }
    advanceBy(kRed, kDeltaRed);
    advanceBy(kGreen, kDeltaGreen);
    advanceBy(kBlue, kDeltaBlue);
    advanceBy(kAlpha, kDeltaAlpha);
    float* size = column(kSize);
    const float* deltaSize = column(kDeltaSize);
    for (size_t i = 0; i < n; i += 4) {
        atLeastZero(Four::load(size + i) + Four::load(deltaSize + i) * step).store(size + i);
    }
    advanceBy(kRotation, kDeltaRotation);
}

void ParticleSystem::dropDead() {
    const float* timeToLive = column(kTimeToLive);
    int i = 0;
    while (i < count_) {
        if (i + 4 <= count_ && atMostZero(Four::load(timeToLive + i)) == 0) {
            i += 4;  // four alive
            continue;
        }
        if (!(timeToLive[i] <= 0)) {  // alive (a NaN too)
            ++i;
            continue;
        }
        // The last particle (already stepped) is looked at again in its new place.
        const size_t last = static_cast<size_t>(count_ - 1);
        for (int c = 0; c < kColumns; ++c) {
            float* values = column(static_cast<Column>(c));
            values[i] = values[last];
        }
        --count_;
    }
}

// ===== drawing =====

void ParticleSystem::draw(DrawContext& context, const Affine& world, const Color4F& color) {
    if (count_ == 0) {
        return;
    }
    const Texture* texture = texture_.get();
    if (const auto* batch = dynamic_cast<const ParticleBatchNode*>(getParent())) {
        texture = batch->getTexture().get();
    }
    if (!texture) {
        return;
    }
    // The space particle positions are kept in, mapped to design points.
    Affine space = world;
    if (positionType_ == PositionType::Free) {
        space = Affine::identity();
    } else if (positionType_ == PositionType::Relative) {
        space = world * getNodeToParentTransform().inverse();
    }
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    DrawContext::QuadRun run = context.beginQuads(texture, blend_.mode(), space, uvs, count_);
    // One loop for each way of placing and colouring particles, so that a particle asks none
    // of these again: kept relative to the node or to where each was born, drawn upside down,
    // a tint within [0, 1].
    const auto drawAll = [&](auto grouped, auto flipped, auto unitTint) {
        const UnitTint unit(color);
        const float *posX = column(kPosX), *posY = column(kPosY);
        const float *startX = column(kStartX), *startY = column(kStartY);
        const float *red = column(kRed), *green = column(kGreen), *blue = column(kBlue),
                    *alpha = column(kAlpha);
        const float *size = column(kSize), *rotation = column(kRotation);
        const Four farthest = Four::all(kFarthestDrawn);
        // Four particles at a time (the columns hold a multiple of four), in their order.
        for (int first = 0; first < count_; first += 4) {
            Four x = Four::load(posX + first), y = Four::load(posY + first);
            if constexpr (flipped) {
                y = -y;
            }
            if constexpr (!grouped) {
                x = Four::load(startX + first) + x;
                y = Four::load(startY + first) + y;
            }
            const Four sizes = Four::load(size + first);
            const int left = count_ - first;
            const unsigned inColumns = left >= 4 ? 0xfu : (1u << left) - 1;
            // Those far out are the numbers of a runaway simulation (also NaN): not drawn.
            const unsigned drawn = inColumns & below(abs(x), farthest) & below(abs(y), farthest) &
                                   below(sizes, farthest);
            if (drawn == 0) {
                continue;
            }
            alignas(16) float xs[4], ys[4], halves[4];
            x.store(xs);
            y.store(ys);
            (sizes * Four::all(0.5f)).store(halves);
            Color4B bytes[4];
            if constexpr (unitTint) {
                unit.bytes(Four::load(red + first), Four::load(green + first),
                           Four::load(blue + first), Four::load(alpha + first), bytes);
            } else {
                for (int i = 0; i < 4; ++i) {
                    const int k = first + i;
                    bytes[i] = tintedBytes({red[k], green[k], blue[k], alpha[k]}, color);
                }
            }
            const unsigned still = zeros(Four::load(rotation + first));
            if ((drawn & ~still) == 0) {
                run.addSquares(xs, ys, halves, bytes, drawn);
                continue;
            }
            if ((drawn & still) == 0) {
                // All turned: a square of side 2 half turned clockwise by its rotation, its
                // corners centre + (-c + s, -s - c), (c + s, s - c), (c - s, s + c),
                // (-c - s, -s + c) for c = cos x half and s = sin x half.
                alignas(16) float cs[4] = {}, ss[4] = {};
                for (int i = 0; i < 4; ++i) {
                    if (drawn & (1u << i)) {
                        const float rad = -rotation[first + i] * kDegToRad;  // clockwise degrees
                        cs[i] = std::cos(rad) * halves[i];
                        ss[i] = std::sin(rad) * halves[i];
                    }
                }
                const Four c = Four::load(cs), s = Four::load(ss);
                alignas(16) float cornerX[4][4], cornerY[4][4];
                (x + (-c + s)).store(cornerX[0]);
                (y + (-s - c)).store(cornerY[0]);
                (x + (c + s)).store(cornerX[1]);
                (y + (s - c)).store(cornerY[1]);
                (x + (c - s)).store(cornerX[2]);
                (y + (s + c)).store(cornerY[2]);
                (x + (-c - s)).store(cornerX[3]);
                (y + (-s + c)).store(cornerY[3]);
                run.addQuads(cornerX, cornerY, bytes, drawn);
                continue;
            }
            for (int i = 0; i < 4; ++i) {
                if (!(drawn & (1u << i))) {
                    continue;
                }
                const Vec2 centre{xs[i], ys[i]};
                const float half = halves[i];
                if (still & (1u << i)) {
                    run.addSquare(centre, half, bytes[i]);
                    continue;
                }
                const float rad = -rotation[first + i] * kDegToRad;  // clockwise degrees
                const float c = std::cos(rad) * half;
                const float s = std::sin(rad) * half;
                const Vec2 corners[4] = {centre + Vec2{-c + s, -s - c}, centre + Vec2{c + s, s - c},
                                         centre + Vec2{c - s, s + c},
                                         centre + Vec2{-c - s, -s + c}};
                run.add(corners, bytes[i]);
            }
        }
    };
    withFlag(positionType_ == PositionType::Grouped, [&](auto grouped) {
        withFlag(yFlipped_, [&](auto flipped) {
            withFlag(isUnitColor(color),
                     [&](auto unitTint) { drawAll(grouped, flipped, unitTint); });
        });
    });
}

// ===== the batch node =====

Ptr<ParticleBatchNode> ParticleBatchNode::create(const std::string& textureFile, int capacity) {
    Ptr<Texture> texture = TextureCache::getInstance().addImage(textureFile);
    if (!texture) {
        log("ParticleBatchNode: texture \"%s\" cannot be loaded", textureFile.c_str());
        return nullptr;
    }
    return createWithTexture(std::move(texture), capacity);
}

Ptr<ParticleBatchNode> ParticleBatchNode::createWithTexture(Ptr<Texture> texture, int capacity) {
    if (!texture) {
        return nullptr;
    }
    return std::make_shared<ParticleBatchNode>(std::move(texture), capacity);
}

ParticleBatchNode::ParticleBatchNode(Ptr<Texture> texture, int capacity)
    : texture_(std::move(texture)), capacity_(std::max(1, capacity)) {}

int ParticleBatchNode::getParticleCount() const {
    int total = 0;
    for (const NodePtr& child : getChildren()) {
        if (const auto* ps = dynamic_cast<const ParticleSystem*>(child.get())) {
            total += ps->getParticleCount();
        }
    }
    return total;
}

}  // namespace engine
