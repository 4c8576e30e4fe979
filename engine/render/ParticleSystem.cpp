// Sections: loading | creation | emission | stepping | drawing | the batch node

#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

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

float spread() {
    return services::random().range(-1.0f, 1.0f);
}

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
// The four channels side by side, each clamp a min and a max: no compare and jump.
Color4B unitTintedBytes(const Color4F& c, const Color4F& tint) {
    const float v[4] = {c.r, c.g, c.b, c.a}, t[4] = {tint.r, tint.g, tint.b, tint.a};
    float scaled[4];
    for (int i = 0; i < 4; ++i) {
        // min(max(v, 0), 1) is std::clamp(v, 0, 1) to the bit, a NaN included.
        scaled[i] = std::min(std::max(v[i], 0.0f), 1.0f) * t[i] * 255.0f + 0.5f;
    }
    return {static_cast<uint8_t>(scaled[0]), static_cast<uint8_t>(scaled[1]),
            static_cast<uint8_t>(scaled[2]), static_cast<uint8_t>(scaled[3])};
}

bool isUnitColor(const Color4F& c) {
    const auto unit = [](float v) { return v >= 0 && v <= 1; };
    return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}

Color4F varied(const Color4F& base, const Color4F& var) {
    return clampColor({base.r + var.r * spread(), base.g + var.g * spread(),
                       base.b + var.b * spread(), base.a + var.a * spread()});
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
    particles_.resize(static_cast<size_t>(total_));
    count_ = std::min(count_, total_);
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
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * spread());
    p.startPos = emitterPosition(toWorld, toParent);
    p.pos = {posVar_.x * spread(), posVar_.y * spread()};
    const float life = std::max(p.timeToLive, 1e-6f);

    const Color4F start = varied(startColor_, startColorVar_);
    const Color4F end = varied(endColor_, endColorVar_);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * spread());
    p.size = startSize;
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * spread());
        p.deltaSize = (endSize - startSize) / life;
    }
    const float startSpin = startSpin_ + startSpinVar_ * spread();
    const float endSpin = endSpin_ + endSpinVar_ * spread();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (angle_ + angleVar_ * spread()) * kDegToRad;
    if (mode_ == EmitterMode::Gravity) {
        const float speed = speed_ + speedVar_ * spread();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * spread();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * spread();
        if (rotationIsDir_) {
            p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
        }
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * spread();
        const float endRadius = endRadius_ == kStartRadiusEqualToEndRadius
                                    ? startRadius
                                    : endRadius_ + endRadiusVar_ * spread();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * spread()) * kDegToRad;
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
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

    int i = 0;
    while (i < count_) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Dead: the last live particle takes its slot.
            p = particles_[static_cast<size_t>(count_ - 1)];
            --count_;
            continue;
        }
        if (mode_ == EmitterMode::Gravity) {
            const float len = p.pos.length();
            const Vec2 radial = len > 0 ? p.pos / len : Vec2{};
            const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + gravity_;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && count_ == 0 && autoRemove_ && getParent()) {
        removeFromParent(true);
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
    DrawContext::QuadRun run = context.beginQuads(texture, blend_.mode(), space, uvs);
    const bool unitTint = isUnitColor(color);
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const Vec2 offset = yFlipped_ ? Vec2{p.pos.x, -p.pos.y} : p.pos;
        const Vec2 centre = positionType_ == PositionType::Grouped ? offset : p.startPos + offset;
        if (!(std::abs(centre.x) < kFarthestDrawn && std::abs(centre.y) < kFarthestDrawn &&
              p.size < kFarthestDrawn)) {
            continue;  // also NaN
        }
        const float half = p.size * 0.5f;
        const Color4B bytes =
            unitTint ? unitTintedBytes(p.color, color) : tintedBytes(p.color, color);
        if (p.rotation == 0) {
            run.addSquare(centre, half, bytes);
            continue;
        }
        const float rad = -p.rotation * kDegToRad;  // clockwise degrees
        const float c = std::cos(rad) * half;
        const float s = std::sin(rad) * half;
        const Vec2 corners[4] = {centre + Vec2{-c + s, -s - c}, centre + Vec2{c + s, s - c},
                                 centre + Vec2{c - s, s + c}, centre + Vec2{-c - s, -s + c}};
        run.add(corners, bytes);
    }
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
