#pragma once
// Particle systems, read from particle property lists (the XML plist that particle editors
// export) or built in code, and the batch node that draws many systems of one texture together.
//
// Two emitter modes: gravity (particles leave at an angle and speed and feel gravity, radial
// and tangential acceleration) and radius (particles circle the source, their radius going from
// a start to an end value). Every quantity has a variance: the value used is
// value + variance x uniform(-1, 1), drawn from engine::services::random().
//
// Position types say what particles already emitted follow:
//   Free     – nothing: they stay where they were emitted in the scene (world space);
//   Relative – the emitter's parent: moving the emitter itself leaves them behind (trails),
//              moving the parent carries them along;
//   Grouped  – the emitter: they move, turn and scale with it.
//
// Particles live in one array sized to the total count when the system is made; nothing is
// allocated while it runs. A running system advances in its per-frame update.
//
// Sections: creation | emission | life, size, spin, colour | gravity mode | radius mode |
//           looks | control | the batch node

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Blend.h"
#include "engine/render/Texture.h"

namespace engine {

enum class EmitterMode { Gravity, Radius };
enum class PositionType { Free, Relative, Grouped };

class PlistValue;

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;
    // What a file may ask for.
    static constexpr int kMostParticles = 100000;
    static constexpr float kMostParticlesPerSecond = 1e9f;

    // ===== creation =====
    // nullptr and a log line naming the file when it is missing or not a particle plist.
    static Ptr<ParticleSystem> create(const std::string& plistFile);
    // From the text of a particle plist; `directory` is where textureFileName is looked up.
    static Ptr<ParticleSystem> createWithData(const std::string& plistText,
                                              const std::string& directory,
                                              const std::string& name);
    // An empty gravity-mode system with room for `count` particles and no emission.
    static Ptr<ParticleSystem> createWithTotalParticles(int count);
    // The flower preset: a slowly spinning, additive, colourful swirl that runs for ever
    // (250 particles, life 4 +- 1 s, speed 80 +- 10, radial accel -60, tangential accel 15,
    // angle 90 +- 360, size 30 +- 10, colour (0.5, 0.5, 0.5, 1) +- (0.5, 0.5, 0.5, 0.5) to
    // black, a soft round dot texture). Game code tweaks it with the setters.
    static Ptr<ParticleSystem> createFlower();

    explicit ParticleSystem(int totalParticles);

    // ===== emission =====
    void setTotalParticles(int count);
    int getTotalParticles() const { return total_; }
    // Seconds the emitter runs; kDurationInfinity (-1) for ever.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    // Particles per second. A file without one gets maxParticles / particleLifespan (a life
    // under a millisecond counting as one: the pool is topped up every frame).
    void setEmissionRate(float rate) {
        emissionRate_ = rate > 0 && rate <= kMostParticlesPerSecond ? rate
                        : rate > 0                                  ? kMostParticlesPerSecond
                                                                    : 0;
        emissionRateDerived_ = false;
    }
    float getEmissionRate() const { return emissionRate_; }
    // True when the rate came from the life because the file gave none.
    bool isEmissionRateDerived() const { return emissionRateDerived_; }
    // Where particles are born, relative to the node's origin, and the spread around it.
    void setSourcePosition(Vec2 p) { sourcePosition_ = p; }
    Vec2 getSourcePosition() const { return sourcePosition_; }
    void setPosVar(Vec2 v) { posVar_ = v; }
    Vec2 getPosVar() const { return posVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // Mirrors the particles' movement top to bottom around where they were born: files marked
    // yCoordFlipped -1 were written for a space whose y axis points down.
    void setYFlipped(bool on) { yFlipped_ = on; }
    bool isYFlipped() const { return yFlipped_; }

    // ===== life, size, spin, colour =====
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    // kStartSizeEqualToEndSize keeps the start size for the whole life.
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setStartColor(Color4F c) { startColor_ = c; }
    Color4F getStartColor() const { return startColor_; }
    void setStartColorVar(Color4F c) { startColorVar_ = c; }
    Color4F getStartColorVar() const { return startColorVar_; }
    void setEndColor(Color4F c) { endColor_ = c; }
    Color4F getEndColor() const { return endColor_; }
    void setEndColorVar(Color4F c) { endColorVar_ = c; }
    Color4F getEndColorVar() const { return endColorVar_; }

    // ===== gravity mode =====
    void setEmitterMode(EmitterMode mode) { mode_ = mode; }
    EmitterMode getEmitterMode() const { return mode_; }
    void setGravity(Vec2 g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float a) { radialAccelVar_ = a; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float a) { tangentialAccelVar_ = a; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    // Turn each particle to its direction of travel.
    void setRotationIsDir(bool on) { rotationIsDir_ = on; }
    bool getRotationIsDir() const { return rotationIsDir_; }

    // ===== radius mode =====
    void setStartRadius(float r) { startRadius_ = r; }
    float getStartRadius() const { return startRadius_; }
    void setStartRadiusVar(float r) { startRadiusVar_ = r; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setEndRadius(float r) { endRadius_ = r; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadiusVar(float r) { endRadiusVar_ = r; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

    // ===== looks =====
    void setTexture(Ptr<Texture> texture);
    // False (texture unchanged) when the file cannot be read.
    bool setTexture(const std::string& imageFile);
    const Ptr<Texture>& getTexture() const { return texture_; }
    // Where the texture came from, for people reading about the system: the image file, the
    // picture embedded in the particle file, or the built-in dot.
    const std::string& getTextureSource() const { return textureSource_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendAdditive(bool additive) {
        blend_ = additive ? BlendFunc::additive() : BlendFunc::alphaBlend();
    }
    bool isBlendAdditive() const { return blend_.mode() == BlendMode::Additive; }

    // ===== control =====
    // Stops emitting; the particles alive finish their lives.
    void stopSystem();
    // Removes every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return count_; }
    bool isFull() const { return count_ >= total_; }
    // Removes the node from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Seconds since the emitter (re)started.
    float getElapsed() const { return elapsed_; }

    // Advances emission and every particle by dt seconds (the per-frame update calls it).
    void advance(float dt);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(DrawContext& context, const Affine& world, const Color4F& color) override;

private:
    // The particles, a column of floats per quantity: particle i is entry i of every column,
    // so that stepping takes four particles side by side.
    enum Column {
        kPosX,  // in the space of the position type
        kPosY,
        kStartX,  // where the emitter was at birth (Free, Relative)
        kStartY,
        kRed,
        kGreen,
        kBlue,
        kAlpha,
        kDeltaRed,
        kDeltaGreen,
        kDeltaBlue,
        kDeltaAlpha,
        kSize,
        kDeltaSize,
        kRotation,
        kDeltaRotation,
        kTimeToLive,
        // gravity mode
        kDirX,
        kDirY,
        kRadialAccel,
        kTangentialAccel,
        // radius mode
        kAngle,
        kDegreesPerSecond,
        kRadius,
        kDeltaRadius,
        kColumns
    };
    float* column(Column c) { return columns_.data() + static_cast<size_t>(c) * stride_; }
    const float* column(Column c) const {
        return columns_.data() + static_cast<size_t>(c) * stride_;
    }
    friend bool loadParticleDictionary(ParticleSystem&, const PlistValue&, const std::string&,
                                       const std::string&);

    void emitOne(const Affine& toWorld, const Affine& toParent);
    void stepAll(float dt);  // every particle's life and motion, the dead ones too
    void dropDead();         // the last live particle takes each dead one's place
    Vec2 emitterPosition(const Affine& toWorld, const Affine& toParent) const;

    std::vector<float> columns_;  // kColumns columns of stride_ entries
    size_t stride_ = 0;           // the total rounded up to four
    int total_ = 0;
    int count_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;

    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    bool emissionRateDerived_ = false;
    bool yFlipped_ = false;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float angle_ = 0, angleVar_ = 0;
    PositionType positionType_ = PositionType::Free;

    float life_ = 1, lifeVar_ = 0;
    float startSize_ = 1, startSizeVar_ = 0;
    float endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
    Color4F endColor_{1, 1, 1, 1}, endColorVar_{0, 0, 0, 0};

    EmitterMode mode_ = EmitterMode::Gravity;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    bool rotationIsDir_ = false;

    float startRadius_ = 0, startRadiusVar_ = 0;
    float endRadius_ = kStartRadiusEqualToEndRadius, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    Ptr<Texture> texture_;
    std::string textureSource_;
    BlendFunc blend_;
};

// ===== the batch node =====
// Its children are particle systems; they are drawn with the batch's texture (each with its own
// blend function), so systems of one blend function together cost one draw call. `capacity` is the
// number of particles the batch expects (room is reserved for it; more still draw).
class ParticleBatchNode : public Node {
public:
    // nullptr and a log line when the texture cannot be read.
    static Ptr<ParticleBatchNode> create(const std::string& textureFile, int capacity = 500);
    static Ptr<ParticleBatchNode> createWithTexture(Ptr<Texture> texture, int capacity = 500);

    ParticleBatchNode(Ptr<Texture> texture, int capacity);

    const Ptr<Texture>& getTexture() const { return texture_; }
    void setTexture(Ptr<Texture> texture) { texture_ = std::move(texture); }
    int getCapacity() const { return capacity_; }
    // Particles alive in all child systems.
    int getParticleCount() const;

private:
    Ptr<Texture> texture_;
    int capacity_;
};

}  // namespace engine
