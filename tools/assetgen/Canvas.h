#pragma once
// Drawing helpers shared by every picture of the pack: colours, owned cairo surfaces, the
// house style (flat fill, darker rim, one highlight, darker outline), text with the game's
// font, and a seeded random source so that every picture comes out the same on every build.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------
struct Col {
    double r = 0, g = 0, b = 0, a = 1;
};

Col hex(uint32_t rgb, double alpha = 1.0);
Col darker(Col c, double f = 0.6);    // towards black, f = how much of the colour stays
Col lighter(Col c, double f = 0.35);  // towards white, f = how far
Col mix(Col a, Col b, double t);
Col withAlpha(Col c, double a);
void setColor(cairo_t* cr, Col c);
inline Col white() {
    return {1, 1, 1, 1};
}

// ---------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------
// An ARGB picture with the frame or file name it is stored under.
class Picture {
public:
    Picture() = default;
    Picture(std::string name, int width, int height);
    Picture(std::string name, cairo_surface_t* adopted);

    const std::string& name() const { return name_; }
    int width() const;
    int height() const;
    cairo_surface_t* surface() const { return surface_.get(); }
    explicit operator bool() const { return surface_ != nullptr; }

    // A drawing context on the picture; cairo's y axis points down.
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> draw() const;

    Picture renamed(std::string name) const;
    Picture mirrored(std::string name) const;  // left-right
    Picture scaled(std::string name, double sx, double sy) const;
    // The same drawing at exactly half scale, anchored at the top-left; an odd side gets a
    // half-pixel transparent border, so that twice its pixels never cut the picture short.
    Picture halved() const;

    bool writePng(const std::string& path) const;

private:
    std::string name_;
    std::shared_ptr<cairo_surface_t> surface_;
};

using Context = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;

// ---------------------------------------------------------------------------------------------
// The house style
// ---------------------------------------------------------------------------------------------
using PathFn = std::function<void(cairo_t*)>;

struct Style {
    double outline = 5.0;  // outline width; 0 for none
    double rim = 0.0;      // depth of the darker lower-right rim; 0 = outline * 1.4
    bool shine = true;     // the light patch at the upper left
    double shineAlpha = 0.45;
};

// Fills the path in the house style: darker rim, flat colour, highlight, darker outline.
void shape(cairo_t* cr, Col fill, const PathFn& path, const Style& style = {});
// Flat fill only, no outline.
void flat(cairo_t* cr, Col fill, const PathFn& path);
// Stroke only.
void line(cairo_t* cr, Col c, double width, const PathFn& path, bool roundCaps = true);

// Path builders (they only add to the current path).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void polygon(cairo_t* cr, const std::vector<double>& xy);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation = 0);
// A closed outline through the points with smooth curves (Catmull-Rom).
void smoothClosed(cairo_t* cr, const std::vector<double>& xy, double tension = 0.5);
void heartPath(cairo_t* cr, double cx, double cy, double w, double h);

// One colour stop of a gradient: how far along (0 to 1) and the colour there.
struct Stop {
    double at;
    Col colour;
};
// Paints the whole picture with a round glow centred on (cx, cy): the stops run from the centre
// out to `radius`, and the last one's colour goes on beyond it.
void paintGlow(cairo_t* cr, double cx, double cy, double radius, const std::vector<Stop>& stops);

// The name of one frame of an animation: "<stem>00<number, two digits>.png".
std::string frameName(const std::string& stem, int number);

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------
void setFontDir(const std::string& dir);
// Bold or light Comfortaa, centred on (cx, cy) (the middle of the ink box).
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Col fill,
          Col outline = {0, 0, 0, 0}, double outlineWidth = 0, bool bold = true);
double textWidth(const std::string& s, double size, bool bold = true);

// ---------------------------------------------------------------------------------------------
// Randomness
// ---------------------------------------------------------------------------------------------
// A small fixed generator; seed it from the picture name so that pictures do not depend on
// the order in which they are drawn.
class Rng {
public:
    explicit Rng(uint64_t seed);
    explicit Rng(const std::string& seedText);
    uint32_t next();
    double uniform();  // [0, 1)
    double range(double a, double b);

private:
    uint64_t state_;
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace assetgen
