// Particle definitions in the property-list format particle editors export, and the two
// particle textures: "Gameplay/particle_texture.png" (the batch texture all three trails
// use) and "Gameplay/Particle.png" (the rock trails built in code).

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

// Paints in white alone and varies just the alpha, so the texture carries no hue of its own. The
// glow goes down first and the optional star on top of it; swapping the two would lay the glow
// across the star.
Picture softDot(const std::string& name, int size, bool sparkle) {
    Picture p(name, size, size);
    // The drawing context belongs to holder and cr merely borrows it, so holder has to stay in
    // scope until the last drawing call.
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double c = size / 2.0;
    // Half the size serves as centre and reach alike: in a 64-pixel picture c is 32, so opacity
    // falls to 0.75 at 11.2 pixels from the centre (0.35 of 32) and to nothing at 32, leaving no
    // hard edge at the border.
    paintGlow(cr, c, c, c, {{0, {1, 1, 1, 1}}, {0.35, {1, 1, 1, 0.75}}, {1, {1, 1, 1, 0}}});
    if (sparkle) {
        // At 64 pixels the four-pointed star gets radii of 30.4 and 3.84, which gives thin rays
        // that stop just short of the border.
        flat(cr, withAlpha(white(), 0.9),
             [&](cairo_t* k) { star(k, c, c, c * 0.95, c * 0.12, 4); });
    }
    return p;
}

// The trails below fill this by position, not by name, and nearly every field is a double, so
// inserting or reordering one can shift later values while still compiling. A new field needs its
// place in all three initialisers and an entry in particlePlist, or it never reaches the files.
struct Emitter {
    double maxParticles, angle, angleVariance;
    // Each array runs red, green, blue, alpha, the order in which particlePlist indexes it.
    double start[4], startVariance[4], finish[4], finishVariance[4];
    double startSize, startSizeVariance, finishSize, finishSizeVariance;
    double gravityX, gravityY, speed, speedVariance;
    double lifespan, lifespanVariance;
    double sourceVarianceX, sourceVarianceY;
    // Kept as an int because it is written as an integer element, apart from the map of reals.
    int blendDestination;
    double rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance;
};

// Assembles the whole document in memory: the integer entries, then the reals out of a map, then
// the texture name. Values the emitter does not supply are literals here, so changing one changes
// all three trails.
std::string particlePlist(const Emitter& e) {
    // Each key may appear once; the map would silently keep a single entry of a repeated one.
    std::map<std::string, double> reals = {
        {"maxParticles", e.maxParticles},
        {"angle", e.angle},
        {"angleVariance", e.angleVariance},
        {"duration", -1},
        {"startColorRed", e.start[0]},
        {"startColorGreen", e.start[1]},
        {"startColorBlue", e.start[2]},
        {"startColorAlpha", e.start[3]},
        {"startColorVarianceRed", e.startVariance[0]},
        {"startColorVarianceGreen", e.startVariance[1]},
        {"startColorVarianceBlue", e.startVariance[2]},
        {"startColorVarianceAlpha", e.startVariance[3]},
        {"finishColorRed", e.finish[0]},
        {"finishColorGreen", e.finish[1]},
        {"finishColorBlue", e.finish[2]},
        {"finishColorAlpha", e.finish[3]},
        {"finishColorVarianceRed", e.finishVariance[0]},
        {"finishColorVarianceGreen", e.finishVariance[1]},
        {"finishColorVarianceBlue", e.finishVariance[2]},
        {"finishColorVarianceAlpha", e.finishVariance[3]},
        {"startParticleSize", e.startSize},
        {"startParticleSizeVariance", e.startSizeVariance},
        {"finishParticleSize", e.finishSize},
        {"finishParticleSizeVariance", e.finishSizeVariance},
        {"gravityx", e.gravityX},
        {"gravityy", e.gravityY},
        {"speed", e.speed},
        {"speedVariance", e.speedVariance},
        {"radialAcceleration", 0},
        {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0},
        {"tangentialAccelVariance", 0},
        {"particleLifespan", e.lifespan},
        {"particleLifespanVariance", e.lifespanVariance},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"sourcePositionVariancex", e.sourceVarianceX},
        {"sourcePositionVariancey", e.sourceVarianceY},
        {"maxRadius", 0},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
        {"rotationStart", e.rotationStart},
        {"rotationStartVariance", e.rotationStartVariance},
        {"rotationEnd", e.rotationEnd},
        {"rotationEndVariance", e.rotationEndVariance},
    };
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    o << "    <key>blendFuncDestination</key>\n    <integer>" << e.blendDestination
      << "</integer>\n";
    o << "    <key>blendFuncSource</key>\n    <integer>770</integer>\n";
    o << "    <key>emitterType</key>\n    <integer>0</integer>\n";
    for (const auto& [key, value] : reals) {  // sorted by key: a stable file
        char number[64];
        // "%g" keeps six significant digits and drops trailing zeros, so 0.45 is written as 0.45
        // and -250.0 as -250. The decimal point follows the C locale setting, so switching the
        // program to a locale with decimal commas would change the files.
        std::snprintf(number, sizeof number, "%g", value);
        o << "    <key>" << key << "</key>\n    <real>" << number << "</real>\n";
    }
    // Has to stay the same as the file name under which writeParticles stores the 64-pixel
    // texture.
    o << "    <key>textureFileName</key>\n    <string>particle_texture.png</string>\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

// The trails sparkle down from the band the shot has become (it spans the screen, so the
// emitter spreads its particles across the width).
const Emitter kBlueTrail{60,
                         270,
                         25,
                         {0.35, 0.65, 1.0, 0.9},
                         {0.1, 0.1, 0, 0.1},
                         {0.7, 0.9, 1.0, 0},
                         {0, 0, 0, 0},
                         38,
                         10,
                         8,
                         4,
                         0,
                         -250,
                         110,
                         40,
                         0.5,
                         0.15,
                         720,
                         12,
                         1,
                         0,
                         0,
                         0,
                         0};
// Narrower, faster and shorter-lived than the blue trail: angle variance 15 against 25, speed 140
// against 110, lifespan 0.45 against 0.5. The last four values add rotation, from 0 give or take
// 180 to 360 give or take 180, where blue has zeros. The finish alpha of 0 makes the particles
// fade out rather than vanish.
const Emitter kRedTrail{60,
                        270,
                        15,
                        {1.0, 0.35, 0.25, 0.9},
                        {0.1, 0.1, 0, 0.1},
                        {1.0, 0.8, 0.4, 0},
                        {0, 0, 0, 0},
                        34,
                        8,
                        6,
                        3,
                        0,
                        -300,
                        140,
                        40,
                        0.45,
                        0.12,
                        720,
                        12,
                        1,
                        0,
                        180,
                        360,
                        180};
// The densest and longest-lived of the three, with 160 particles against 60 and a lifespan between
// 0.55 and 1.05 (0.8 give or take 0.25). Start alpha is already 1.0, so its variance is 0; the
// blue channel varies most, from 0.25 to 0.65.
const Emitter kSuperTrail{160,
                          270,
                          40,
                          {1.0, 0.9, 0.45, 1.0},
                          {0, 0.1, 0.2, 0},
                          {1.0, 1.0, 1.0, 0},
                          {0, 0, 0, 0},
                          52,
                          16,
                          10,
                          6,
                          0,
                          -200,
                          180,
                          60,
                          0.8,
                          0.25,
                          768,
                          20,
                          1,
                          0,
                          180,
                          360,
                          180};

}  // namespace

void writeParticles(Pack& pack) {
    // The star goes into the trails' texture only; the smaller dot below is a plain glow.
    pack.writeImage("Gameplay/particle_texture.png", softDot("particle_texture.png", 64, true));
    pack.writeImage("Gameplay/Particle.png", softDot("Particle.png", 32, false));
    // The definitions go into the same folder as the texture, which they name without a path.
    pack.writeText("Gameplay/particle_textureBA.plist", particlePlist(kBlueTrail));
    pack.writeText("Gameplay/particle_textureRA.plist", particlePlist(kRedTrail));
    pack.writeText("Gameplay/particle_textureSA.plist", particlePlist(kSuperTrail));
}

}  // namespace assetgen
