// The hero art's drawing language (see HeroShapes.h). Contents:
//   1. Formulas and tints - worked out at draw time, in the order they were written
//   2. Face kit           - eyes, mouths, hair, beards and horns, shared by the heads
//   3. Carried kit        - blades, sticks and wings, shared by the accessories
//   4. Drawing            - one function per kind of step and of shape
//   5. Builders           - what the tables write

#include "tools/assetgen/HeroShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "tools/assetgen/HeroLooks.h"

namespace assetgen::heroart {

// ---------------------------------------------------------------------------------------------
// 1. Formulas and tints
// ---------------------------------------------------------------------------------------------
struct Ex::Node {
    // Decides which other fields count: Value reads value, Slot reads slot, and the other
    // operations read a, b and c as far as they need them.
    Op op;
    double value;
    Slot slot;
    // Operands the operation does not use stay default-built, and operator() does not evaluate
    // them. A new operation must keep to this and read only the operands its builder passes.
    Ex a, b, c;
};

// Turns a plain number into a leaf of the formula tree. Because the conversion is implicit, tables
// can mix numbers and formulas, as in slot * 30 + 5.
Ex::Ex(double value)
    : node_(std::make_shared<const Node>(Node{Op::Value, value, Slot::X, {}, {}, {}})) {}

// Stores which slot to read, not its value. The lookup happens at each evaluation, so one formula
// gives a new result on every turn of a loop.
Ex Ex::slot(Slot s) {
    return Ex(std::make_shared<const Node>(Node{Op::Slot, 0, s, {}, {}, {}}));
}

// Nodes are const once made, so a formula used inside two larger ones cannot be altered through
// either of them.
Ex Ex::make(Op op, Ex a, Ex b, Ex c) {
    return Ex(std::make_shared<const Node>(
        Node{op, 0, Slot::X, std::move(a), std::move(b), std::move(c)}));
}

// Walks the tree from the top down and evaluates operands by calling itself. Nothing is cached, so
// each call sees the slots as they are now and draws its random numbers afresh. The environment is
// not const because a draw advances its generator.
double Ex::operator()(Env& env) const {
    const Node& n = *node_;
    switch (n.op) {
        case Op::Value:
            return n.value;
        case Op::Slot:
            return env[n.slot];
        case Op::Add:
            return n.a(env) + n.b(env);
        case Op::Sub:
            return n.a(env) - n.b(env);
        case Op::Mul:
            return n.a(env) * n.b(env);
        case Op::Div:
            return n.a(env) / n.b(env);
        case Op::Mod:
            // Works on fractions and keeps the sign of the first operand: 7.5 % 2 gives 1.5 and -1
            // % 2 gives -1.
            return std::fmod(n.a(env), n.b(env));
        case Op::Quotient:
            // Cuts toward zero as integer division does: 7 by 2 gives 3, and -7 by 2 gives -3, not
            // -4.
            return std::trunc(n.a(env) / n.b(env));
        case Op::Cos:
            return std::cos(n.a(env));
        case Op::Sin:
            return std::sin(n.a(env));
        case Op::Abs:
            return std::abs(n.a(env));
        case Op::Min:
            return std::min(n.a(env), n.b(env));
        case Op::Pick:
            // Only the chosen branch is evaluated, so a random formula in the other one uses up no
            // number and leaves later draws as they were.
            return n.a(env) != 0 ? n.b(env) : n.c(env);
        case Op::Random: {
            // Without a generator the result is the lower bound, so random(2, 5) gives 2 and the
            // drawing still works, with no variation.
            const double lo = n.a(env), hi = n.b(env);
            return env.rng ? env.rng->range(lo, hi) : lo;
        }
    }
    // Each case above returns, so this is reached only by an operation that has no case.
    return 0;
}

Ex operator+(const Ex& a, const Ex& b) {
    return Ex::make(Ex::Op::Add, a, b);
}
Ex operator-(const Ex& a, const Ex& b) {
    return Ex::make(Ex::Op::Sub, a, b);
}
// There is no negate operation; -x is stored as 0 - x.
Ex operator-(const Ex& a) {
    return Ex::make(Ex::Op::Sub, 0.0, a);
}
Ex operator*(const Ex& a, const Ex& b) {
    return Ex::make(Ex::Op::Mul, a, b);
}
Ex operator/(const Ex& a, const Ex& b) {
    return Ex::make(Ex::Op::Div, a, b);
}
Ex operator%(const Ex& a, const Ex& b) {
    return Ex::make(Ex::Op::Mod, a, b);
}
// Settles the base colour first and then applies the changes to it. The colour is worked out at
// draw time because both the loop counter and the hero's palette may decide it.
Col Tint::operator()(const Env& env) const {
    Col c = given;
    // Compares with 0 rather than 1 because the remainder of a negative odd counter is -1. Turn 3
    // takes the odd colour, turn 4 the given one.
    if (alternates && static_cast<int>(env[Slot::I]) % 2 != 0) {
        c = odd;
    }
    // A palette colour replaces the given and the odd one, so alternation shows only for a tint
    // that names no palette colour. With no look in the environment such a tint falls back on its
    // given colour.
    if (env.look) {
        switch (from) {
            case From::Given:
                break;
            case From::Skin:
                c = env.look->skin;
                break;
            case From::Shirt:
                c = env.look->shirt;
                break;
            case From::Accent:
                c = env.look->accent;
                break;
        }
    }
    // Applied in the order they were added, each to the result of the one before, so swapping two
    // changes can alter the colour.
    for (const Change& change : changes) {
        switch (change.kind) {
            case Change::Kind::Darker:
                c = assetgen::darker(c, change.by);
                break;
            case Change::Kind::Lighter:
                c = assetgen::lighter(c, change.by);
                break;
            case Change::Kind::Alpha:
                c = assetgen::withAlpha(c, change.by);
                break;
        }
    }
    return c;
}

namespace {

// ---------------------------------------------------------------------------------------------
// 2. Face kit
// ---------------------------------------------------------------------------------------------
void drawEye(cairo_t* cr, double x, double y, double r, Col iris, double look) {
    // White first, then the iris, then the glint, each over the last. With r = 10 and look = 0.2
    // the iris sits 2 to the right and 1 down, with radii 5.5 and 6.2.
    shape(cr, kWhite, [&](cairo_t* c) { ellipse(c, x, y, r, r * 1.1); }, {2.5, 1.5, false});
    flat(cr, iris, [&](cairo_t* c) { ellipse(c, x + r * look, y + r * 0.1, r * 0.55, r * 0.62); });
    flat(cr, kWhite, [&](cairo_t* c) { ellipse(c, x + r * 0.05, y - r * 0.25, r * 0.2, r * 0.2); });
}

// The gap runs from the middle to each eye, so cx = 100 and gap = 30 put the eyes at 70 and 130.
// The opposite look values turn both irises toward the nose.
void drawEyes(cairo_t* cr, double cx, double y, double gap, double r, Col iris) {
    drawEye(cr, cx - gap, y, r, iris, 0.2);
    drawEye(cr, cx + gap, y, r, iris, -0.2);
}

void drawDotEyes(cairo_t* cr, double cx, double y, double gap, double r, Col c) {
    flat(cr, c, [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 1.15);
        ellipse(k, cx + gap, y, r, r * 1.15);
    });
    // Both glints are shifted to the right, not mirrored, so the light seems to come from one
    // side.
    flat(cr, kWhite, [&](cairo_t* k) {
        ellipse(k, cx - gap + r * 0.3, y - r * 0.35, r * 0.3, r * 0.3);
        ellipse(k, cx + gap + r * 0.3, y - r * 0.35, r * 0.3, r * 0.3);
    });
}

void drawGlowEyes(cairo_t* cr, double cx, double y, double gap, double r, Col c) {
    // The halo goes down first, so the bright core covers its middle and only a soft rim is left
    // round it.
    flat(cr, assetgen::withAlpha(c, 0.35), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r * 1.8, r * 1.6);
        ellipse(k, cx + gap, y, r * 1.8, r * 1.6);
    });
    flat(cr, assetgen::lighter(c, 0.5), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 0.8);
        ellipse(k, cx + gap, y, r, r * 0.8);
    });
}

void drawBrows(cairo_t* cr, double cx, double y, double gap, double len, double slant, Col c,
               double width) {
    // Each brow runs from its outer end to its inner end. A positive slant raises the outer ends
    // and lowers the inner ones for an angry look: slant 6 makes a difference of 12. A negative
    // slant gives a worried look.
    line(cr, c, width, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap - len / 2, y - slant);
        cairo_line_to(k, cx - gap + len / 2, y + slant);
        cairo_move_to(k, cx + gap + len / 2, y - slant);
        cairo_line_to(k, cx + gap - len / 2, y + slant);
    });
}

// Both control points lie at the full depth, but such a curve reaches only three quarters of it:
// depth 20 sinks the middle by 15.
void drawSmile(cairo_t* cr, double cx, double y, double w, double depth, double width) {
    line(cr, assetgen::darker(hex(0x8a3b2e), 0.8), width, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y);
        cairo_curve_to(k, cx - w / 4, y + depth, cx + w / 4, y + depth, cx + w / 2, y);
    });
}

void drawGrin(cairo_t* cr, double cx, double y, double w, double h) {
    shape(cr, hex(0x7a2530),
          [&](cairo_t* k) {
              cairo_move_to(k, cx - w / 2, y);
              // The factor 1.3 makes up for the curve's stopping at three quarters of its control
              // points: 0.75 * 1.3 brings the lip down to 0.975 of h.
              cairo_curve_to(k, cx - w / 3, y + h * 1.3, cx + w / 3, y + h * 1.3, cx + w / 2, y);
              cairo_close_path(k);
          },
          {3, 1, false});
    flat(cr, kWhite,
         [&](cairo_t* k) { roundRect(k, cx - w * 0.36, y + 1, w * 0.72, h * 0.35, 3); });
}

// The bend is fixed and does not grow with w: the ends lie 4 below y and the middle 2.75 above it.
void drawFrown(cairo_t* cr, double cx, double y, double w, double width) {
    line(cr, assetgen::darker(hex(0x8a3b2e), 0.7), width, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y + 4);
        cairo_curve_to(k, cx - w / 4, y - 5, cx + w / 4, y - 5, cx + w / 2, y + 4);
    });
}

// Takes the plain skin colour and darkens it here, so a caller should not darken it beforehand.
void drawNose(cairo_t* cr, double cx, double y, double r, Col skinColour) {
    flat(cr, assetgen::darker(skinColour, 0.85),
         [&](cairo_t* k) { ellipse(k, cx, y, r, r * 0.8); });
}

void drawCheeks(cairo_t* cr, double cx, double y, double gap, double r) {
    // The translucent pink lets the skin tint show through, which is why the piece needs no colour
    // of its own.
    flat(cr, assetgen::withAlpha(hex(0xff7a8a), 0.35), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 0.6);
        ellipse(k, cx + gap, y, r, r * 0.6);
    });
}

// The usual face: a soft rounded square of skin.
void drawFaceBase(cairo_t* cr, double x, double y, double w, double h, Col c, double round) {
    // The corner radius is a share of the shorter side: 120 by 100 with round = 0.4 gives corners
    // of 40, and 0.5 rounds the short sides fully.
    shape(cr, c, [&](cairo_t* k) { roundRect(k, x, y, w, h, std::min(w, h) * round); });
}

void drawHairCap(cairo_t* cr, double x, double y, double w, double h, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        // The control points above the box pull the crown up to about 0.08 of h below y. The next
        // curve comes back as an uneven hairline. With h = 100 the crown is at y + 8 and the sides
        // end at y + 62.
        cairo_move_to(k, x, y + h * 0.62);
        cairo_curve_to(k, x - 4, y - h * 0.1, x + w + 4, y - h * 0.1, x + w, y + h * 0.62);
        cairo_curve_to(k, x + w * 0.8, y + h * 0.3, x + w * 0.3, y + h * 0.42, x, y + h * 0.62);
        cairo_close_path(k);
    });
}

void drawBeard(cairo_t* cr, double cx, double y, double w, double h, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y);
        cairo_curve_to(k, cx - w / 2, y + h * 0.8, cx - w * 0.2, y + h, cx, y + h);
        cairo_curve_to(k, cx + w * 0.2, y + h, cx + w / 2, y + h * 0.8, cx + w / 2, y);
        // The upper edge sags by 0.15 of h in the middle, which leaves room for the mouth between
        // the sides of the beard.
        cairo_curve_to(k, cx + w * 0.25, y + h * 0.2, cx - w * 0.25, y + h * 0.2, cx - w / 2, y);
        cairo_close_path(k);
    });
}

void drawMoustache(cairo_t* cr, double cx, double y, double w, Col c, double droop) {
    shape(cr, c,
          [&](cairo_t* k) {
              // Each half reaches 0.55 of w from the middle, so w = 80 spans 88 in all. Droop
              // lowers only the two tips; the middle stays 8 thick.
              cairo_move_to(k, cx, y - 4);
              cairo_curve_to(k, cx - w * 0.25, y - 12, cx - w * 0.5, y - 2, cx - w * 0.55,
                             y + 6 + droop);
              cairo_curve_to(k, cx - w * 0.3, y + 4, cx - w * 0.1, y + 8, cx, y + 4);
              cairo_curve_to(k, cx + w * 0.1, y + 8, cx + w * 0.3, y + 4, cx + w * 0.55,
                             y + 6 + droop);
              cairo_curve_to(k, cx + w * 0.5, y - 2, cx + w * 0.25, y - 12, cx, y - 4);
              cairo_close_path(k);
          },
          {3, 1, false});
}

void drawHorn(cairo_t* cr, double bx, double by, double tx, double ty, double thick, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        // The base is a vertical cut of height thick and the tip a single point. The offsets use
        // tx - bx with its sign, so a tip to the left of the base gives the mirrored horn without
        // a separate direction.
        cairo_move_to(k, bx, by - thick / 2);
        cairo_curve_to(k, (bx + tx) / 2, by - thick, tx, (by + ty) / 2, tx, ty);
        cairo_curve_to(k, tx - (tx - bx) * 0.2, (by + ty) / 2 + thick * 0.3, (bx + tx) / 2,
                       by + thick * 0.2, bx, by + thick / 2);
        cairo_close_path(k);
    });
}

// ---------------------------------------------------------------------------------------------
// 3. Carried kit
// ---------------------------------------------------------------------------------------------
void drawBlade(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col metal,
               Col hilt) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    cairo_save(cr);
    // Moves the origin to the hilt's end and turns the x axis along the blade, so the parts below
    // are laid out as if it were level. The first point is therefore the grip and the second the
    // tip.
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(dy, dx));
    shape(cr, metal,
          [&](cairo_t* k) {
              polygon(k, {len * 0.28, -width / 2, len * 0.92, -width / 2, len, 0, len * 0.92,
                          width / 2, len * 0.28, width / 2});
          },
          {4, 2});
    // The guard hides the joint between metal and hilt. At a length of 200 it covers 48 to 60,
    // while the metal starts at 56 and the hilt, drawn last, ends at 50.
    shape(cr, hex(0xf2c230),
          [&](cairo_t* k) { roundRect(k, len * 0.24, -width * 1.2, 12, width * 2.4, 5); }, {3, 1});
    shape(cr, hilt, [&](cairo_t* k) { roundRect(k, 0, -width * 0.4, len * 0.25, width * 0.8, 5); },
          {3, 1, false});
    cairo_restore(cr);
}

void drawStick(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col c) {
    line(cr, assetgen::darker(c, 0.45), width + 8, [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    });
    line(cr, c, width, [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    });
}

void drawWing(cairo_t* cr, double rootX, double rootY, double dir, double span, double height,
              Col c, bool bat) {
    shape(cr, c, [&](cairo_t* k) {
        // Direction is 1 for a wing to the right and -1 for one to the left; it multiplies each x
        // offset, so one set of numbers serves both sides.
        cairo_move_to(k, rootX, rootY);
        cairo_curve_to(k, rootX + dir * span * 0.4, rootY - height * 0.7, rootX + dir * span * 0.8,
                       rootY - height * 0.6, rootX + dir * span, rootY - height * 0.45);
        if (bat) {
            // Each pass cuts one scallop of the lower edge and ends where the next begins: t is
            // 1.0, 0.72 and 0.44, and the scallops end at 0.72, 0.44 and 0.16 of the span.
            for (int i = 0; i < 3; ++i) {
                const double t = 1.0 - i * 0.28;
                cairo_curve_to(k, rootX + dir * span * (t - 0.05), rootY - height * 0.1,
                               rootX + dir * span * (t - 0.2), rootY + height * 0.05,
                               rootX + dir * span * (t - 0.28), rootY + height * 0.25);
            }
            cairo_line_to(k, rootX, rootY + height * 0.2);
        } else {
            cairo_curve_to(k, rootX + dir * span * 0.9, rootY, rootX + dir * span * 0.6,
                           rootY + height * 0.4, rootX + dir * span * 0.2, rootY + height * 0.3);
        }
        cairo_close_path(k);
    });
    // Feather lines go over the filled bird wing. They fan out from near the root to 0.5, 0.62,
    // 0.74 and 0.86 of the span, the first above the root's level and the last below it.
    if (!bat) {
        for (int i = 0; i < 4; ++i) {
            line(cr, assetgen::darker(c, 0.7), 4, [&](cairo_t* k) {
                cairo_move_to(k, rootX + dir * span * 0.1, rootY);
                cairo_line_to(k, rootX + dir * span * (0.5 + i * 0.12),
                              rootY - height * (0.3 - i * 0.15));
            });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 4. Drawing
// ---------------------------------------------------------------------------------------------
// A step or kit piece given the wrong number of values.
struct Broken {
    // Ends the line that drawShapes prints when it catches this and skips the shape.
    std::string why;
};

// Evaluates from front to back, so random values in a list are drawn in the order in which they
// are written.
std::vector<double> values(const std::vector<Ex>& at, Env& env) {
    std::vector<double> v;
    v.reserve(at.size());
    for (const Ex& e : at) {
        v.push_back(e(env));
    }
    return v;
}

// How many values a step takes; -1: any even number of at least 6 (a list of points).
int stepArity(Step::Kind kind) {
    switch (kind) {
        case Step::Kind::Move:
        case Step::Kind::Line:
        case Step::Kind::RelLine:
            return 2;
        case Step::Kind::Curve:
            return 6;
        case Step::Kind::Close:
        case Step::Kind::Repeat:
            // A Repeat keeps its work in its loop and nested steps, so values given to it directly
            // are an error.
            return 0;
        case Step::Kind::Arc:
        case Step::Kind::RoundRect:
        case Step::Kind::Star:
            return 5;
        case Step::Kind::Ellipse:
        case Step::Kind::Rect:
            return 4;
        case Step::Kind::Polygon:
        case Step::Kind::SmoothClosed:
            return -1;
    }
    return 0;
}

// Checks a path before anything of it is drawn, so a broken shape leaves no half path behind.
void checkSteps(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        const int want = stepArity(s.kind);
        const size_t n = s.at.size();
        // A fixed count must match exactly; a point list needs at least three x, y pairs. For a
        // polygon 8 values pass, while 4 and 7 are refused.
        if (want >= 0 ? n != static_cast<size_t>(want) : (n < 6 || n % 2 != 0)) {
            throw Broken{"a path step has " + std::to_string(n) + " values"};
        }
        // Goes into the steps of a Repeat as well, even one that would run no turns. Only counts
        // are looked at, so no formula is evaluated and no random number used up.
        checkSteps(s.steps);
    }
}

template <typename Body>
void turns(const Loop& loop, Env& env, const Body& body) {
    for (int k = 0; k < loop.count; ++k) {
        // Set from k on each turn, so a nested loop over the same slot cannot change how often
        // this one runs. The slots are not put back afterwards: what follows sees the last values,
        // including those of a nested loop.
        env[loop.counter] = loop.first + k * loop.step;
        // Evaluated in order after the counter, so a let may use the counter and the lets before
        // it. Its value holds for the whole turn, which is how several shapes can share one random
        // number.
        for (const Loop::Let& let : loop.lets) {
            env[let.slot] = let.value(env);
        }
        body();
    }
}

void addSteps(cairo_t* cr, const std::vector<Step>& steps, Env& env) {
    for (const Step& s : steps) {
        // The turns add to the same path, so the repeated pieces are painted together in one
        // colour. A Repeat shape instead paints its shapes anew on each turn.
        if (s.kind == Step::Kind::Repeat) {
            turns(s.loop, env, [&] { addSteps(cr, s.steps, env); });
            continue;
        }
        const std::vector<double> v = values(s.at, env);
        switch (s.kind) {
            case Step::Kind::Move:
                cairo_move_to(cr, v[0], v[1]);
                break;
            case Step::Kind::Line:
                cairo_line_to(cr, v[0], v[1]);
                break;
            case Step::Kind::RelLine:
                // Needs a current point, so some earlier step must have set one; cairo otherwise
                // puts the context into an error state, which stops later drawing too.
                cairo_rel_line_to(cr, v[0], v[1]);
                break;
            case Step::Kind::Curve:
                cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case Step::Kind::Close:
                cairo_close_path(cr);
                break;
            case Step::Kind::Arc:
                // Angles are in radians. If the path already has a current point, cairo joins it
                // to the start of the arc with a straight line.
                cairo_arc(cr, v[0], v[1], v[2], v[3], v[4]);
                break;
            case Step::Kind::Ellipse:
                ellipse(cr, v[0], v[1], v[2], v[3]);
                break;
            case Step::Kind::RoundRect:
                roundRect(cr, v[0], v[1], v[2], v[3], v[4]);
                break;
            case Step::Kind::Rect:
                cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
                break;
            case Step::Kind::Polygon:
                polygon(cr, v);
                break;
            case Step::Kind::Star:
                // The number of points may come from a formula; a fraction is cut off, so 5.9
                // draws five points.
                star(cr, v[0], v[1], v[2], v[3], static_cast<int>(v[4]));
                break;
            case Step::Kind::SmoothClosed:
                smoothClosed(cr, v);
                break;
            case Step::Kind::Repeat:
                break;
        }
    }
}

// How many values and second colours a kit piece takes.
struct KitArity {
    // Exact counts, not minimums. Tints counts only the colours beyond the main one that each
    // shape has.
    size_t values, tints;
};

// By kit piece, in the order of `Kit`.
constexpr KitArity kKitArity[] = {
    {5, 0},  // FaceBase: x, y, w, h, roundness
    {4, 0},  // Eye: x, y, r, look
    {4, 0},  // Eyes: cx, y, gap, r
    {4, 0},  // DotEyes
    {4, 0},  // GlowEyes
    {6, 0},  // Brows: cx, y, gap, len, slant, width
    {5, 0},  // Smile: cx, y, w, depth, width
    {4, 0},  // Grin: cx, y, w, h
    {4, 0},  // Frown: cx, y, w, width
    {3, 0},  // Nose: cx, y, r
    {4, 0},  // Cheeks: cx, y, gap, r
    {4, 0},  // HairCap: x, y, w, h
    {4, 0},  // Beard: cx, y, w, h
    {4, 0},  // Moustache: cx, y, w, droop
    {5, 0},  // Horn: base x, y, tip x, y, thickness
    {5, 1},  // Blade: from x, y, to x, y, width; the hilt's colour
    {5, 0},  // Stick: from x, y, to x, y, width
    {6, 0},  // Wing: root x, y, direction, span, height, bat (1) or bird (0)
};
// Catches a piece added without its row, but not rows in the wrong order. It relies on Wing being
// the last piece, so a piece added after it must take its place here.
static_assert(std::size(kKitArity) == static_cast<size_t>(Kit::Wing) + 1);

void drawKit(cairo_t* cr, const Shape& s, Env& env) {
    const KitArity want = kKitArity[static_cast<size_t>(s.kit)];
    // Checked before anything is evaluated, so the fixed indices into v and tints below are in
    // range and a refused piece draws no random numbers.
    if (s.at.size() != want.values || s.tints.size() != want.tints) {
        throw Broken{"a kit piece has " + std::to_string(s.at.size()) + " values"};
    }
    const std::vector<double> v = values(s.at, env);
    // Worked out for all pieces alike; Smile, Grin, Frown and Cheeks have fixed colours and ignore
    // it.
    const Col c = s.tint(env);
    switch (s.kit) {
        case Kit::FaceBase:
            drawFaceBase(cr, v[0], v[1], v[2], v[3], c, v[4]);
            break;
        case Kit::Eye:
            drawEye(cr, v[0], v[1], v[2], c, v[3]);
            break;
        case Kit::Eyes:
            drawEyes(cr, v[0], v[1], v[2], v[3], c);
            break;
        case Kit::DotEyes:
            drawDotEyes(cr, v[0], v[1], v[2], v[3], c);
            break;
        case Kit::GlowEyes:
            drawGlowEyes(cr, v[0], v[1], v[2], v[3], c);
            break;
        case Kit::Brows:
            drawBrows(cr, v[0], v[1], v[2], v[3], v[4], c, v[5]);
            break;
        case Kit::Smile:
            drawSmile(cr, v[0], v[1], v[2], v[3], v[4]);
            break;
        case Kit::Grin:
            drawGrin(cr, v[0], v[1], v[2], v[3]);
            break;
        case Kit::Frown:
            drawFrown(cr, v[0], v[1], v[2], v[3]);
            break;
        case Kit::Nose:
            drawNose(cr, v[0], v[1], v[2], c);
            break;
        case Kit::Cheeks:
            drawCheeks(cr, v[0], v[1], v[2], v[3]);
            break;
        case Kit::HairCap:
            drawHairCap(cr, v[0], v[1], v[2], v[3], c);
            break;
        case Kit::Beard:
            drawBeard(cr, v[0], v[1], v[2], v[3], c);
            break;
        case Kit::Moustache:
            drawMoustache(cr, v[0], v[1], v[2], c, v[3]);
            break;
        case Kit::Horn:
            drawHorn(cr, v[0], v[1], v[2], v[3], v[4], c);
            break;
        case Kit::Blade:
            drawBlade(cr, v[0], v[1], v[2], v[3], v[4], c, s.tints[0](env));
            break;
        case Kit::Stick:
            drawStick(cr, v[0], v[1], v[2], v[3], v[4], c);
            break;
        case Kit::Wing:
            drawWing(cr, v[0], v[1], v[2], v[3], v[4], c, v[5] != 0);
            break;
    }
}

// Declared ahead because groups contain shapes: drawAll and drawShape call each other.
void drawShape(cairo_t* cr, const Shape& s, Env& env);

void drawAll(cairo_t* cr, const Drawing& shapes, Env& env) {
    for (const Shape& s : shapes) {
        drawShape(cr, s, env);
    }
}

void drawShape(cairo_t* cr, const Shape& s, Env& env) {
    const PathFn path = [&](cairo_t* k) { addSteps(k, s.steps, env); };
    switch (s.kind) {
        case Shape::Kind::Fill:
            checkSteps(s.steps);
            shape(cr, s.tint(env), path, s.style);
            break;
        case Shape::Kind::Flat:
            checkSteps(s.steps);
            flat(cr, s.tint(env), path);
            break;
        case Shape::Kind::Stroke:
            checkSteps(s.steps);
            line(cr, s.tint(env), s.width, path, s.roundCaps);
            break;
        case Shape::Kind::Kit:
            drawKit(cr, s, env);
            break;
        case Shape::Kind::Repeat:
            // Tints are worked out again on each turn, so an alternating tint changes colour from
            // one turn to the next.
            turns(s.loop, env, [&] { drawAll(cr, s.shapes, env); });
            break;
        case Shape::Kind::Clip: {
            if (s.at.size() != 4) {
                throw Broken{"a clip has " + std::to_string(s.at.size()) + " values"};
            }
            const std::vector<double> v = values(s.at, env);
            // A cairo clip can only be narrowed, so the saved state is what brings the wider area
            // back after the group.
            cairo_save(cr);
            cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
            cairo_clip(cr);
            drawAll(cr, s.shapes, env);
            cairo_restore(cr);
            break;
        }
        case Shape::Kind::Turn: {
            if (s.at.size() != 3) {
                throw Broken{"a turn has " + std::to_string(s.at.size()) + " values"};
            }
            const std::vector<double> v = values(s.at, env);
            cairo_save(cr);
            // Moving before turning makes the given point the pivot. The shapes inside count their
            // coordinates from it, and the angle is in radians.
            cairo_translate(cr, v[0], v[1]);
            cairo_rotate(cr, v[2]);
            drawAll(cr, s.shapes, env);
            cairo_restore(cr);
            break;
        }
    }
}

}  // namespace

// Draws the shapes in table order, later ones over earlier ones, and returns how many were
// skipped, 0 when all were drawn. Each top-level shape is tried separately, so a broken one does
// not stop those after it; a group with a broken shape inside counts as one. The environment is
// shared, so slots and random draws carry on from shape to shape.
int drawShapes(cairo_t* cr, const Drawing& drawing, Env& env, const std::string& what) {
    int skipped = 0;
    for (size_t i = 0; i < drawing.size(); ++i) {
        try {
            drawShape(cr, drawing[i], env);
        } catch (const Broken& broken) {
            // Drops any path still pending, so that it cannot become part of the next shape.
            cairo_new_path(cr);
            std::fprintf(stderr, "assetgen: %s: shape %zu skipped: %s\n", what.c_str(), i + 1,
                         broken.why.c_str());
            ++skipped;
        }
    }
    return skipped;
}

// Compares whole names and returns the first match, so a second row of the same name is not
// reached. The pointer leads into the table and is valid only as long as the table is; a name
// without a row gives null.
const Drawing* findHeroDrawing(std::span<const HeroDrawing> table, const std::string& hero) {
    for (const HeroDrawing& row : table) {
        if (hero == row.hero) {
            return &row.shapes;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// 5. Builders
// ---------------------------------------------------------------------------------------------
namespace shapes {

namespace {

// Works on its own copy of the tint, so a tint used in several places can be varied in each. In
// nested calls the inner change is applied first.
Tint changed(Tint t, Tint::Change::Kind kind, double by) {
    t.changes.push_back({kind, by});
    return t;
}

Step step(Step::Kind kind, std::vector<Ex> at) {
    return Step{kind, std::move(at)};
}

// The default tint serves pieces with fixed colours, which ignore it.
Shape kit(Kit k, std::vector<Ex> at, Tint t = Col{}, std::vector<Tint> tints = {}) {
    Shape s{Shape::Kind::Kit, std::move(t)};
    s.kit = k;
    s.at = std::move(at);
    s.tints = std::move(tints);
    return s;
}

// Fills in what the three painted kinds share; fill and stroke add their style or width
// afterwards.
Shape painted(Shape::Kind kind, Tint t, std::vector<Step> path) {
    Shape s{kind, std::move(t)};
    s.steps = std::move(path);
    return s;
}

Shape group(Shape::Kind kind, std::vector<Ex> at, Drawing shapes) {
    Shape s{kind};
    s.at = std::move(at);
    s.shapes = std::move(shapes);
    return s;
}

}  // namespace

Ex quotient(const Ex& a, const Ex& b) {
    return Ex::make(Ex::Op::Quotient, a, b);
}
// Builds a formula and computes nothing yet, so the angle, in radians, may depend on a loop slot.
Ex cos(const Ex& a) {
    return Ex::make(Ex::Op::Cos, a);
}
Ex sin(const Ex& a) {
    return Ex::make(Ex::Op::Sin, a);
}
Ex abs(const Ex& a) {
    return Ex::make(Ex::Op::Abs, a);
}
Ex min(const Ex& a, const Ex& b) {
    return Ex::make(Ex::Op::Min, a, b);
}
Ex pick(const Ex& test, const Ex& ifNonZero, const Ex& ifZero) {
    return Ex::make(Ex::Op::Pick, test, ifNonZero, ifZero);
}
// Each evaluation draws a new number. To use one draw in several places, bind it to a slot with a
// loop's let.
Ex random(double lo, double hi) {
    return Ex::make(Ex::Op::Random, lo, hi);
}

Tint darker(Tint t, double f) {
    return changed(std::move(t), Tint::Change::Kind::Darker, f);
}
Tint lighter(Tint t, double f) {
    return changed(std::move(t), Tint::Change::Kind::Lighter, f);
}
Tint withAlpha(Tint t, double a) {
    return changed(std::move(t), Tint::Change::Kind::Alpha, a);
}
// Follows slot I, so it fits times and counting; eachSide moves slot S and leaves the colour
// alone.
Tint alternate(Col even, Col odd) {
    Tint t(even);
    t.alternates = true;
    t.odd = odd;
    return t;
}

Loop times(int count, std::vector<Loop::Let> lets) {
    return {Slot::I, 0, count, 1, std::move(lets)};
}
// The second argument is a count, not an end: counting(2, 3) gives 2, 3 and 4.
Loop counting(int first, int count) {
    return {Slot::I, first, count, 1};
}
// Sets S to -1 and then to 1, so an x written as cx + S * 30 is drawn on both sides of the middle.
Loop eachSide() {
    return {Slot::S, -1, 2, 2};
}

Step moveTo(Ex x, Ex y) {
    return step(Step::Kind::Move, {x, y});
}
Step lineTo(Ex x, Ex y) {
    return step(Step::Kind::Line, {x, y});
}
Step relLineTo(Ex dx, Ex dy) {
    return step(Step::Kind::RelLine, {dx, dy});
}
Step curveTo(Ex x1, Ex y1, Ex x2, Ex y2, Ex x3, Ex y3) {
    return step(Step::Kind::Curve, {x1, y1, x2, y2, x3, y3});
}
Step close() {
    return step(Step::Kind::Close, {});
}
Step arc(Ex cx, Ex cy, Ex r, Ex from, Ex to) {
    return step(Step::Kind::Arc, {cx, cy, r, from, to});
}
Step ellipse(Ex cx, Ex cy, Ex rx, Ex ry) {
    return step(Step::Kind::Ellipse, {cx, cy, rx, ry});
}
Step roundRect(Ex x, Ex y, Ex w, Ex h, Ex r) {
    return step(Step::Kind::RoundRect, {x, y, w, h, r});
}
Step rect(Ex x, Ex y, Ex w, Ex h) {
    return step(Step::Kind::Rect, {x, y, w, h});
}
// The list's length is checked when the shape is drawn, not here.
Step polygon(std::vector<Ex> xy) {
    return step(Step::Kind::Polygon, std::move(xy));
}
Step star(Ex cx, Ex cy, Ex outer, Ex inner, Ex points) {
    return step(Step::Kind::Star, {cx, cy, outer, inner, points});
}
Step smoothClosed(std::vector<Ex> xy) {
    return step(Step::Kind::SmoothClosed, std::move(xy));
}
Step repeat(Loop loop, std::vector<Step> steps) {
    Step s{Step::Kind::Repeat, {}, std::move(loop)};
    s.steps = std::move(steps);
    return s;
}

Shape fill(Tint t, std::vector<Step> path, Style style) {
    Shape s = painted(Shape::Kind::Fill, std::move(t), std::move(path));
    s.style = style;
    return s;
}
Shape flat(Tint t, std::vector<Step> path) {
    return painted(Shape::Kind::Flat, std::move(t), std::move(path));
}
Shape stroke(Tint t, double width, std::vector<Step> path, bool roundCaps) {
    Shape s = painted(Shape::Kind::Stroke, std::move(t), std::move(path));
    s.width = width;
    s.roundCaps = roundCaps;
    return s;
}

Shape repeat(Loop loop, Drawing shapes) {
    Shape s = group(Shape::Kind::Repeat, {}, std::move(shapes));
    s.loop = std::move(loop);
    return s;
}
Shape clipped(Ex x, Ex y, Ex w, Ex h, Drawing shapes) {
    return group(Shape::Kind::Clip, {x, y, w, h}, std::move(shapes));
}
Shape turned(Ex x, Ex y, Ex angle, Drawing shapes) {
    return group(Shape::Kind::Turn, {x, y, angle}, std::move(shapes));
}

// Here and in the builders below, the order of the values must match the row in kKitArity and the
// indices in drawKit. Only their number is checked, so two swapped values would pass unnoticed.
Shape faceBase(Ex x, Ex y, Ex w, Ex h, Tint t, Ex round) {
    return kit(Kit::FaceBase, {x, y, w, h, round}, std::move(t));
}
Shape eye(Ex x, Ex y, Ex r, Tint iris, Ex look) {
    return kit(Kit::Eye, {x, y, r, look}, std::move(iris));
}
Shape eyes(Ex cx, Ex y, Ex gap, Ex r, Tint iris) {
    return kit(Kit::Eyes, {cx, y, gap, r}, std::move(iris));
}
Shape dotEyes(Ex cx, Ex y, Ex gap, Ex r, Tint t) {
    return kit(Kit::DotEyes, {cx, y, gap, r}, std::move(t));
}
Shape glowEyes(Ex cx, Ex y, Ex gap, Ex r, Tint t) {
    return kit(Kit::GlowEyes, {cx, y, gap, r}, std::move(t));
}
// Width comes after the tint in the call but is stored as the sixth value, where drawKit reads it.
Shape brows(Ex cx, Ex y, Ex gap, Ex len, Ex slant, Tint t, Ex width) {
    return kit(Kit::Brows, {cx, y, gap, len, slant, width}, std::move(t));
}
Shape smile(Ex cx, Ex y, Ex w, Ex depth, Ex width) {
    return kit(Kit::Smile, {cx, y, w, depth, width});
}
Shape grin(Ex cx, Ex y, Ex w, Ex h) {
    return kit(Kit::Grin, {cx, y, w, h});
}
Shape frown(Ex cx, Ex y, Ex w, Ex width) {
    return kit(Kit::Frown, {cx, y, w, width});
}
Shape nose(Ex cx, Ex y, Ex r, Tint skinTint) {
    return kit(Kit::Nose, {cx, y, r}, std::move(skinTint));
}
Shape cheeks(Ex cx, Ex y, Ex gap, Ex r) {
    return kit(Kit::Cheeks, {cx, y, gap, r});
}
Shape hairCap(Ex x, Ex y, Ex w, Ex h, Tint t) {
    return kit(Kit::HairCap, {x, y, w, h}, std::move(t));
}
Shape beard(Ex cx, Ex y, Ex w, Ex h, Tint t) {
    return kit(Kit::Beard, {cx, y, w, h}, std::move(t));
}
Shape moustache(Ex cx, Ex y, Ex w, Tint t, Ex droop) {
    return kit(Kit::Moustache, {cx, y, w, droop}, std::move(t));
}
Shape horn(Ex bx, Ex by, Ex tx, Ex ty, Ex thick, Tint t) {
    return kit(Kit::Horn, {bx, by, tx, ty, thick}, std::move(t));
}
// The hilt's colour goes into the extra tints, and drawKit demands exactly one there.
Shape blade(Ex x0, Ex y0, Ex x1, Ex y1, Ex width, Tint metal, Tint hilt) {
    return kit(Kit::Blade, {x0, y0, x1, y1, width}, std::move(metal), {std::move(hilt)});
}
Shape stick(Ex x0, Ex y0, Ex x1, Ex y1, Ex width, Tint t) {
    return kit(Kit::Stick, {x0, y0, x1, y1, width}, std::move(t));
}
// Both wing builders make the same piece; the last value, 1 here and 0 for the bird, picks the
// lower edge and the feather lines.
Shape batWing(Ex rootX, Ex rootY, Ex dir, Ex span, Ex height, Tint t) {
    return kit(Kit::Wing, {rootX, rootY, dir, span, height, 1.0}, std::move(t));
}
Shape birdWing(Ex rootX, Ex rootY, Ex dir, Ex span, Ex height, Tint t) {
    return kit(Kit::Wing, {rootX, rootY, dir, span, height, 0.0}, std::move(t));
}

}  // namespace shapes

}  // namespace assetgen::heroart
