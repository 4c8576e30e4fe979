#pragma once
// The small drawing language the hero art is written in. A drawing is a list of shapes, drawn
// in order; a shape is
//   - a path of steps (move, line, curve, arc, ellipse, rounded rectangle, polygon, star...)
//     painted one way: filled in the house style, flat, or stroked;
//   - a piece of the kit (eyes, brows, mouths, hair, beards, horns; blades, sticks, wings);
//   - a repeat of shapes, once per value of a counter, or shapes drawn clipped or turned.
// Every number is a formula (`Ex`) over the values the drawing is handed: the face box for a
// head (x, y, w, h, cx, eyeY, gap, er), the body's size for a body detail. A formula keeps the
// order it is written in and is worked out at draw time, so `x + w * 0.2` in a table is the very
// double a hand-written drawing would compute. Colours (`Tint`) are fixed or the hero's own
// (skin, shirt, accent), made darker, lighter or see-through.
// A shape whose step or kit piece is given the wrong number of values is logged and skipped.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen::heroart {

struct Look;

inline const Col kInk = hex(0x1d1b26);
inline const Col kWhite = hex(0xffffff);

// The values a formula reads: the face box, a counter or two, and values worked out once per
// turn of a repeat.
enum class Slot { X, Y, W, H, Cx, EyeY, Gap, Er, I, S, A, B, BodyW, BodyH };
inline constexpr size_t kSlotCount = static_cast<size_t>(Slot::BodyH) + 1;

struct Env {
    std::array<double, kSlotCount> value{};
    const Look* look = nullptr;
    Rng* rng = nullptr;  // for `random`; none: it gives its lower end

    double& operator[](Slot s) { return value[static_cast<size_t>(s)]; }
    double operator[](Slot s) const { return value[static_cast<size_t>(s)]; }
};

// A number: a constant, a slot, or a formula over them.
class Ex {
public:
    enum class Op {
        Value,
        Slot,
        Add,
        Sub,
        Mul,
        Div,
        Mod,
        Quotient,
        Cos,
        Sin,
        Abs,
        Min,
        Pick,
        Random
    };

    Ex(double value);  // NOLINT: a plain number is a formula
    static Ex slot(Slot s);
    static Ex make(Op op, Ex a, Ex b = 0.0, Ex c = 0.0);

    double operator()(Env& env) const;

private:
    struct Node;
    Ex() = default;  // no formula: a node's unused operand
    explicit Ex(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    std::shared_ptr<const Node> node_;
};

Ex operator+(const Ex& a, const Ex& b);
Ex operator-(const Ex& a, const Ex& b);
Ex operator-(const Ex& a);
Ex operator*(const Ex& a, const Ex& b);
Ex operator/(const Ex& a, const Ex& b);
Ex operator%(const Ex& a, const Ex& b);  // of whole numbers, as in C++

// A colour: fixed or one of the hero's, then changed in order.
struct Tint {
    enum class From { Given, Skin, Shirt, Accent };
    struct Change {
        enum class Kind { Darker, Lighter, Alpha } kind;
        double by;
    };
    From from = From::Given;
    Col given{};
    bool alternates = false;  // odd turns of a repeat take `odd`
    Col odd{};
    std::vector<Change> changes;

    Tint(Col c) : given(c) {}  // NOLINT: a colour is a tint
    explicit Tint(From f) : from(f) {}
    Col operator()(const Env& env) const;
};

// How a repeat counts: `count` turns, the counter taking first, first + step, ...; `lets` are
// worked out in order at the start of every turn.
struct Loop {
    struct Let {
        Slot slot;
        Ex value;
    };
    Slot counter = Slot::I;
    int first = 0, count = 0, step = 1;
    std::vector<Let> lets = {};
};

// One step of a path.
struct Step {
    enum class Kind {
        Move,
        Line,
        RelLine,
        Curve,
        Close,
        Arc,
        Ellipse,
        RoundRect,
        Rect,
        Polygon,
        Star,
        SmoothClosed,
        Repeat
    };
    Kind kind;
    std::vector<Ex> at;
    Loop loop = {};
    std::vector<Step> steps = {};  // a repeat's
};

enum class Kit {
    FaceBase,
    Eye,
    Eyes,
    DotEyes,
    GlowEyes,
    Brows,
    Smile,
    Grin,
    Frown,
    Nose,
    Cheeks,
    HairCap,
    Beard,
    Moustache,
    Horn,
    Blade,
    Stick,
    Wing
};

struct Shape {
    enum class Kind { Fill, Flat, Stroke, Kit, Repeat, Clip, Turn };
    Kind kind;
    Tint tint = Col{};
    Style style = {};                // Fill
    double width = 0;                // Stroke
    bool roundCaps = true;           // Stroke
    std::vector<Step> steps = {};    // Fill, Flat, Stroke
    Kit kit = Kit::FaceBase;         // Kit
    std::vector<Ex> at = {};         // Kit; Clip: the rectangle; Turn: x, y, angle
    std::vector<Tint> tints = {};    // Kit: the second colour, where it takes one
    Loop loop = {};                  // Repeat
    std::vector<Shape> shapes = {};  // Repeat, Clip, Turn
};

using Drawing = std::vector<Shape>;

// A row of the heroes' shape tables: a hero's name and its shapes.
struct HeroDrawing {
    const char* hero;
    Drawing shapes;
};

// The shapes of the row named `hero`; none when no row has that name.
const Drawing* findHeroDrawing(std::span<const HeroDrawing> table, const std::string& hero);

// Draws the shapes in order; returns how many were skipped as broken (each one logged with
// `what`, the drawing's name).
int drawShapes(cairo_t* cr, const Drawing& drawing, Env& env, const std::string& what);

// ---------------------------------------------------------------------------------------------
// Building a drawing, as the tables write it
// ---------------------------------------------------------------------------------------------
namespace shapes {

// Formulas beyond arithmetic.
Ex quotient(const Ex& a, const Ex& b);  // whole-number division, as `i / 2` with ints
Ex cos(const Ex& a);
Ex sin(const Ex& a);
Ex abs(const Ex& a);
Ex min(const Ex& a, const Ex& b);
Ex pick(const Ex& test, const Ex& ifNonZero, const Ex& ifZero);  // `test ? a : b`
Ex random(double lo, double hi);  // the drawing's next random number in [lo, hi)

inline const Tint skin{Tint::From::Skin};
inline const Tint shirt{Tint::From::Shirt};
inline const Tint accent{Tint::From::Accent};
Tint darker(Tint t, double f);
Tint lighter(Tint t, double f);
Tint withAlpha(Tint t, double a);
Tint alternate(Col even, Col odd);

// Repeats: `times(5)` counts i = 0..4; `counting(1, 4)` counts i = 1..4; `eachSide()` counts
// s = -1, then 1. A let is worked out at the start of every turn: `times(7, {{Slot::A, ...}})`.
Loop times(int count, std::vector<Loop::Let> lets = {});
Loop counting(int first, int count);
Loop eachSide();

// Paths.
Step moveTo(Ex x, Ex y);
Step lineTo(Ex x, Ex y);
Step relLineTo(Ex dx, Ex dy);
Step curveTo(Ex x1, Ex y1, Ex x2, Ex y2, Ex x3, Ex y3);
Step close();
Step arc(Ex cx, Ex cy, Ex r, Ex from, Ex to);
Step ellipse(Ex cx, Ex cy, Ex rx, Ex ry);
Step roundRect(Ex x, Ex y, Ex w, Ex h, Ex r);
Step rect(Ex x, Ex y, Ex w, Ex h);
Step polygon(std::vector<Ex> xy);
Step star(Ex cx, Ex cy, Ex outer, Ex inner, Ex points);
Step smoothClosed(std::vector<Ex> xy);
Step repeat(Loop loop, std::vector<Step> steps);

// Paints.
Shape fill(Tint t, std::vector<Step> path, Style style = {});
Shape flat(Tint t, std::vector<Step> path);
Shape stroke(Tint t, double width, std::vector<Step> path, bool roundCaps = true);

// Grouping.
Shape repeat(Loop loop, Drawing shapes);
Shape clipped(Ex x, Ex y, Ex w, Ex h, Drawing shapes);
Shape turned(Ex x, Ex y, Ex angle, Drawing shapes);  // moved to (x, y), turned by angle

// The face kit.
Shape faceBase(Ex x, Ex y, Ex w, Ex h, Tint t, Ex round = 0.45);
Shape eye(Ex x, Ex y, Ex r, Tint iris = kInk, Ex look = 0.15);
Shape eyes(Ex cx, Ex y, Ex gap, Ex r, Tint iris = kInk);
Shape dotEyes(Ex cx, Ex y, Ex gap, Ex r, Tint t = kInk);
Shape glowEyes(Ex cx, Ex y, Ex gap, Ex r, Tint t);
Shape brows(Ex cx, Ex y, Ex gap, Ex len, Ex slant, Tint t, Ex width = 7);
Shape smile(Ex cx, Ex y, Ex w, Ex depth, Ex width = 5);
Shape grin(Ex cx, Ex y, Ex w, Ex h);
Shape frown(Ex cx, Ex y, Ex w, Ex width = 5);
Shape nose(Ex cx, Ex y, Ex r, Tint skinTint);
Shape cheeks(Ex cx, Ex y, Ex gap, Ex r);
Shape hairCap(Ex x, Ex y, Ex w, Ex h, Tint t);
Shape beard(Ex cx, Ex y, Ex w, Ex h, Tint t);
Shape moustache(Ex cx, Ex y, Ex w, Tint t, Ex droop = 0);
Shape horn(Ex bx, Ex by, Ex tx, Ex ty, Ex thick, Tint t);

// The carried-things kit.
Shape blade(Ex x0, Ex y0, Ex x1, Ex y1, Ex width, Tint metal, Tint hilt);
Shape stick(Ex x0, Ex y0, Ex x1, Ex y1, Ex width, Tint t);
Shape batWing(Ex rootX, Ex rootY, Ex dir, Ex span, Ex height, Tint t);
Shape birdWing(Ex rootX, Ex rootY, Ex dir, Ex span, Ex height, Tint t);

// The names the tables write their formulas with.
namespace names {
// A repeat's counters and lets.
inline const Ex i = Ex::slot(Slot::I), s = Ex::slot(Slot::S), a = Ex::slot(Slot::A),
                b = Ex::slot(Slot::B);
// A head's face box: its corner, size and middle, and the usual height, distance from the middle
// and radius of the eyes.
inline const Ex x = Ex::slot(Slot::X), y = Ex::slot(Slot::Y), w = Ex::slot(Slot::W),
                h = Ex::slot(Slot::H), cx = Ex::slot(Slot::Cx), eyeY = Ex::slot(Slot::EyeY),
                gap = Ex::slot(Slot::Gap), er = Ex::slot(Slot::Er);
// A body detail's picture size.
inline const Ex W = Ex::slot(Slot::BodyW), H = Ex::slot(Slot::BodyH);
}  // namespace names

}  // namespace shapes

}  // namespace assetgen::heroart
