// The hero part pictures, drawn from each hero's row in the looks table (HeroLooks.h/.cpp).
// Contents:
//   1. Body        - torso shapes and their decorations
//   2. Arms        - the hand pictures (left drawn, right mirrored)
//   3. Pants       - hips, legs, feet, skirts and robes
//   4. Heads       - the head picture framed around the face; each hero's head in HeroHeads.cpp
//   5. Accessories - the picture; each hero's drawing in HeroAccessories.cpp
//   6. drawHero
//
// Pictures use cairo's coordinates (y down). A body is W x H; the head's point at 55 % of its
// height (from the bottom) sits on the body's top edge, the hands hang from the shoulders, the
// pants hang mostly below the body (see the part layout in Heroes.cpp).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "tools/assetgen/HeroLooks.h"
#include "tools/assetgen/Heroes.h"

namespace assetgen {

namespace {

using namespace heroart;

// ---------------------------------------------------------------------------------------------
// 1. Body
// ---------------------------------------------------------------------------------------------
void torsoPath(cairo_t* cr, double W, double H, Torso t) {
    // Inset from the picture's edge. The outline drawBody strokes along this path is 5 wide, so
    // about 2.5 pixels of it fall outside the path and still fit within these 4.
    const double m = 4;
    // Normal keeps both defaults: a waist of 82 % of the width, and sides that begin to drop at 30
    // % of the height. Slim, Round and Robe replace just the waist, so changing the shoulder
    // height here moves theirs too.
    double waist = W * 0.82, shoulderY = 0.3;
    switch (t) {
        case Torso::Bulky:
            waist = W * 0.7;
            shoulderY = 0.26;
            break;
        case Torso::Slim:
            waist = W * 0.72;
            break;
        case Torso::Round:
            waist = W * 0.9;
            break;
        case Torso::Robe:
            // Puts the lower corners at m and W - m, straight below the shoulders, so a robe's
            // sides don't taper. With W = 200 they land at 4 and 196, where Normal would have them
            // at 18 and 182.
            waist = W - 2 * m;
            break;
        case Torso::Normal:
            break;
    }
    // The outline runs from the left shoulder over the neck to the right one, down that side,
    // along the bottom and back up. It is only built here and not painted, so that drawBody can
    // use one path for the fill, the clip and the final outline.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, m, shoulderY * H);
    cairo_curve_to(cr, m, 0.08 * H, 0.16 * W, m, 0.5 * W, m);
    cairo_curve_to(cr, 0.84 * W, m, W - m, 0.08 * H, W - m, shoulderY * H);
    // The control points at 0 and W pull the sides outwards before they fall. The flat bottom edge
    // is 20 pixels shorter at either end than the waist, which lets the belly curve under instead
    // of ending in corners.
    if (t == Torso::Round) {
        cairo_curve_to(cr, W - m + 4, 0.65 * H, W / 2 + waist / 2, H - m, W / 2 + waist / 2 - 20,
                       H - m);
        cairo_line_to(cr, W / 2 - waist / 2 + 20, H - m);
        cairo_curve_to(cr, W / 2 - waist / 2, H - m, m - 4, 0.65 * H, m, shoulderY * H);
    } else {
        cairo_curve_to(cr, W - m, 0.55 * H, W / 2 + waist / 2, 0.75 * H, W / 2 + waist / 2, H - m);
        cairo_line_to(cr, W / 2 - waist / 2, H - m);
        cairo_curve_to(cr, W / 2 - waist / 2, 0.75 * H, m, 0.55 * H, m, shoulderY * H);
    }
    cairo_close_path(cr);
}

// Measured up from H: the strap covers H - 34 to H - 8 and the buckle stands 4 pixels taller at
// both edges. H is therefore the height the belt should hang from, not necessarily the body's
// height; decorateCollar passes a smaller one to raise the belt to the waist.
void belt(cairo_t* cr, double W, double H, Col c, Col buckle) {
    shape(cr, c, [&](cairo_t* k) { cairo_rectangle(k, 0, H - 34, W, 26); }, {4, 2, false});
    shape(cr, buckle, [&](cairo_t* k) { roundRect(k, W / 2 - 20, H - 38, 40, 34, 6); }, {4, 2});
}

// Each kind of decoration, drawn inside the torso (clipped to it), with the hero's own strokes
// drawn from one random source seeded by its name.
void decorateBelt(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    belt(cr, W, H, L.accent, hex(0xf2c230));
}

// Iron and fur.
void decorateArmor(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    // Fills the top 30 % with the accent colour, then a row of nine overlapping tufts centred at
    // 28 % breaks up its straight lower edge. The chest plate starts at 32 % and is painted
    // afterwards, so it covers the tufts that hang lower.
    shape(cr, L.accent, [&](cairo_t* k) { cairo_rectangle(k, 0, 0, W, H * 0.3); }, {0, 0, false});
    for (int i = 0; i < 9; ++i) {
        flat(cr, lighter(L.accent, 0.15),
             [&](cairo_t* k) { ellipse(k, W * (0.05 + i * 0.115), H * 0.28, 16, 14); });
    }
    shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, W * 0.2, H * 0.32, W * 0.6, H * 0.5, 20); });
    line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.5, H * 0.34);
        cairo_line_to(k, W * 0.5, H * 0.8);
    });
    belt(cr, W, H, hex(0x5a3a22), hex(0xb9bec6));
}

// Two straps run between opposite corners in a single stroke and cross at the middle, at about
// 47.5 % of the height. The stud at 47 % sits on that crossing, so moving either strap's ends
// means moving the stud as well.
void decorateStraps(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    line(
        cr, L.accent, 18,
        [&](cairo_t* k) {
            cairo_move_to(k, W * 0.1, H * 0.1);
            cairo_line_to(k, W * 0.9, H * 0.85);
            cairo_move_to(k, W * 0.9, H * 0.1);
            cairo_line_to(k, W * 0.1, H * 0.85);
        },
        false);
    flat(cr, hex(0xb9bec6), [&](cairo_t* k) { ellipse(k, W / 2, H * 0.47, 12, 12); });
    belt(cr, W, H, L.accent, hex(0xb9bec6));
}

// A light front panel that narrows downwards, with a lapel line on both sides. The right lapel
// mirrors the left around the centre line: 0.36, 0.28 and 0.4 of the width become 0.64, 0.72 and
// 0.6.
void decorateJacket(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, hex(0x55565e),
          [&](cairo_t* k) {
              polygon(k, {W * 0.36, 0, W * 0.64, 0, W * 0.6, H, W * 0.4, H});
          },
          {3, 2, false});
    line(cr, L.accent, 4, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.36, H * 0.05);
        cairo_line_to(k, W * 0.28, H * 0.3);
        cairo_line_to(k, W * 0.4, H * 0.4);
        cairo_move_to(k, W * 0.64, H * 0.05);
        cairo_line_to(k, W * 0.72, H * 0.3);
        cairo_line_to(k, W * 0.6, H * 0.4);
    });
    belt(cr, W, H, hex(0x141418), hex(0xb9bec6));
}

// Columns and rows are painted as separate translucent bands, so where two cross the accent builds
// up from 55 % to about 80 % cover and gives the woven look. Bands are 12 wide every 36 pixels.
// The last one may run past the edge, which drawBody's clip cuts off.
void decoratePlaid(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    for (double x = 0; x < W; x += 36) {
        flat(cr, withAlpha(L.accent, 0.55), [&](cairo_t* k) { cairo_rectangle(k, x, 0, 12, H); });
    }
    for (double y = 10; y < H; y += 36) {
        flat(cr, withAlpha(L.accent, 0.55), [&](cairo_t* k) { cairo_rectangle(k, 0, y, W, 12); });
    }
    // The button line and the buttons follow the bands, or the plaid would tint them.
    line(cr, hex(0x3b2a22), 4, [&](cairo_t* k) {
        cairo_move_to(k, W / 2, H * 0.1);
        cairo_line_to(k, W / 2, H);
    });
    for (int i = 0; i < 4; ++i) {
        flat(cr, hex(0xf2e3c0),
             [&](cairo_t* k) { ellipse(k, W / 2 + 10, H * (0.35 + i * 0.14), 5, 5); });
    }
}

// The stripes start at 55 % of the height to leave room for the lettering centred at 40 %. Letter
// size and stripe thickness are in pixels, so they don't grow with the body as the positions do.
void decorateStripes(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    for (int i = 0; i < 3; ++i) {
        flat(cr, L.accent,
             [&](cairo_t* k) { cairo_rectangle(k, 0, H * (0.55 + i * 0.12), W, 12); });
    }
    text(cr, "GO", W / 2, H * 0.4, 60, L.accent, darker(L.shirt, 0.6), 3);
}

// Serves both Chest and Muscle in the table, so a change here alters both. The optional belly
// patch goes first because the muscle lines run across it; it reaches below the body (0.72 + 0.4 =
// 1.12 of the height) and relies on the clip.
void decorateChestMuscle(cairo_t* cr, const Look& L, const BodyTrim& trim, Rng&) {
    const double W = L.W, H = L.H;
    const Col shade = darker(L.skin, 0.8);
    if (trim.belly) {
        flat(cr, L.accent, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.72, W * 0.34, H * 0.4); });
    }
    line(cr, shade, 4.5, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.22, H * 0.4);
        cairo_curve_to(k, W * 0.32, H * 0.5, W * 0.45, H * 0.5, W * 0.5, H * 0.42);
        cairo_curve_to(k, W * 0.55, H * 0.5, W * 0.68, H * 0.5, W * 0.78, H * 0.4);
        cairo_move_to(k, W * 0.5, H * 0.42);
        cairo_line_to(k, W * 0.5, H * 0.92);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(k, W * 0.38, H * (0.6 + i * 0.1));
            cairo_line_to(k, W * 0.62, H * (0.6 + i * 0.1));
        }
    });
}

// Sixty short tufts at random places. Each takes its x and then its y from the shared source,
// which a body detail drawn later goes on using, so changing the number of tufts also changes the
// random values that detail receives.
void decorateFur(cairo_t* cr, const Look& L, const BodyTrim&, Rng& rng) {
    const double W = L.W, H = L.H;
    const Col tuft = darker(L.shirt, 0.8);
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(0.05, 0.95) * W, y = rng.range(0.05, 0.95) * H;
        line(cr, tuft, 4, [&](cairo_t* k) {
            cairo_move_to(k, x, y);
            cairo_rel_curve_to(k, 3, 6, -2, 10, 2, 16);
        });
    }
}

void decorateRobot(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    // The panel spans 22 % to 78 % of the width and 30 % to 72 % of the height. The three lamps
    // (35, 50 and 65 % across) and the three grille bars below them are placed to fall inside it,
    // so resizing the panel means moving them too.
    shape(cr, darker(L.shirt, 0.85),
          [&](cairo_t* k) { roundRect(k, W * 0.22, H * 0.3, W * 0.56, H * 0.42, 14); },
          {4, 2, false});
    const Col lamps[3] = {hex(0x3fa9f5), hex(0xf6d23a), hex(0x5ad16a)};
    for (int i = 0; i < 3; ++i) {
        shape(cr, lamps[i],
              [&](cairo_t* k) { ellipse(k, W * (0.35 + i * 0.15), H * 0.42, 11, 11); }, {3, 1});
    }
    for (int i = 0; i < 3; ++i) {
        flat(cr, darker(L.shirt, 0.6),
             [&](cairo_t* k) { roundRect(k, W * 0.32, H * (0.53 + i * 0.055), W * 0.36, 7, 3); });
    }
    // One rivet near every corner, outside the panel.
    for (double x : {W * 0.1, W * 0.9}) {
        for (double y : {H * 0.2, H * 0.85}) {
            flat(cr, darker(L.shirt, 0.6), [&](cairo_t* k) { ellipse(k, x, y, 5, 5); });
        }
    }
}

// The spine goes first so the ribs join on top of it. One path per rib pair holds both halves,
// mirrored around the centre (0.3, 0.18 and 0.2 against 0.7, 0.82 and 0.8), and the tips drop 14
// pixels. The oval at the bottom comes last and covers the spine's lower end.
void decorateRibs(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, L.skin, [&](cairo_t* k) { roundRect(k, W / 2 - 9, H * 0.1, 18, H * 0.85, 8); });
    for (int i = 0; i < 5; ++i) {
        const double y = H * (0.22 + i * 0.12);
        line(cr, L.skin, 11, [&](cairo_t* k) {
            cairo_move_to(k, W / 2, y);
            cairo_curve_to(k, W * 0.3, y - 12, W * 0.18, y, W * 0.2, y + 14);
            cairo_move_to(k, W / 2, y);
            cairo_curve_to(k, W * 0.7, y - 12, W * 0.82, y, W * 0.8, y + 14);
        });
    }
    shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.93, W * 0.3, 16); }, {4, 2, false});
}

// Seven grain lines sway 12 pixels right and then left on their way down. The four leaves are
// scattered afterwards from the body's random source, and keep to the middle 60 % of the width so
// that they don't get cut by the torso's edge.
void decorateBark(cairo_t* cr, const Look& L, const BodyTrim&, Rng& rng) {
    const double W = L.W, H = L.H;
    for (int i = 0; i < 7; ++i) {
        const double x = W * (0.12 + i * 0.13);
        line(cr, darker(L.shirt, 0.7), 5, [&](cairo_t* k) {
            cairo_move_to(k, x, H * 0.05);
            cairo_curve_to(k, x + 12, H * 0.35, x - 12, H * 0.65, x + 4, H);
        });
    }
    for (int i = 0; i < 4; ++i) {
        const double x = rng.range(0.2, 0.8) * W, y = rng.range(0.3, 0.8) * H;
        shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, x, y, 12, 7); }, {3, 1});
    }
}

void decorateRock(cairo_t* cr, const Look& L, const BodyTrim&, Rng& rng) {
    const double W = L.W, H = L.H;
    for (int i = 0; i < 6; ++i) {
        const double x = rng.range(0.1, 0.9) * W, y = rng.range(0.15, 0.9) * H;
        line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
            cairo_move_to(k, x, y);
            cairo_rel_line_to(k, rng.range(-20, 20), rng.range(10, 25));
            cairo_rel_line_to(k, rng.range(-15, 15), rng.range(10, 20));
        });
    }
    // The translucent disc is laid under the star to act as its glow, and both come after the
    // cracks so that no crack crosses them.
    flat(cr, withAlpha(L.accent, 0.4), [&](cairo_t* k) { ellipse(k, W / 2, H * 0.5, 34, 34); });
    shape(cr, L.accent, [&](cairo_t* k) { star(k, W / 2, H * 0.5, 22, 10, 4); }, {3, 1});
}

// With y pointing down, the arc from 0.15 to 0.85 of pi is the lower part of a circle, so each
// scale is a shallow cup. Odd rows shift by half a column to interlock. Their last scale centres
// at 7.5 / 7 of the width, off the body, and fills the right edge through the clip.
void decorateScales(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 8; ++col) {
            const double x = W * (col + (row % 2) * 0.5) / 7.0, y = H * (0.08 + row * 0.11);
            line(cr, darker(L.shirt, 0.75), 3,
                 [&](cairo_t* k) { cairo_arc(k, x, y, 15, 0.15 * kPi, 0.85 * kPi); });
        }
    }
    // Laid over the scales at 70 %, so their lines still show faintly through the belly.
    flat(cr, withAlpha(L.accent, 0.7),
         [&](cairo_t* k) { ellipse(k, W / 2, H * 0.65, W * 0.22, H * 0.3); });
}

// The pale bib fills the top, and the feather rows begin at 42 % of the height, which is also
// where the bib ends (0.2 + 0.22). Odd rows move by 8 % of the width, about half of the 17 % step,
// so the feathers overlap like tiles.
void decorateFeathers(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.2, W * 0.45, H * 0.22); },
          {4, 2, false});
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 6; ++col) {
            const double x = W * (0.08 + col * 0.17 + (row % 2) * 0.08),
                         y = H * (0.42 + row * 0.11);
            line(cr, darker(L.shirt, 0.7), 3.5, [&](cairo_t* k) {
                cairo_move_to(k, x - 14, y);
                cairo_curve_to(k, x - 8, y + 14, x + 8, y + 14, x + 14, y);
            });
        }
    }
}

// Bares the right-hand shoulder with skin first, then lays the diagonal drape over it, so the
// drape's upper edge decides how much skin remains. The folds and the hem band follow on top.
void decorateToga(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, L.skin, [&](cairo_t* k) { polygon(k, {W * 0.55, 0, W, 0, W, H * 0.5}); });
    shape(cr, lighter(L.shirt, 0.2),
          [&](cairo_t* k) {
              polygon(
                  k, {0, H * 0.05, W * 0.45, 0, W * 0.95, H * 0.55, W * 0.95, H * 0.7, 0, H * 0.3});
          },
          {4, 2, false});
    for (int i = 0; i < 3; ++i) {
        line(cr, darker(L.shirt, 0.82), 3.5, [&](cairo_t* k) {
            cairo_move_to(k, W * (0.1 + i * 0.2), H * (0.12 + i * 0.06));
            cairo_line_to(k, W * (0.5 + i * 0.15), H * (0.6 + i * 0.12));
        });
    }
    shape(cr, L.accent, [&](cairo_t* k) { cairo_rectangle(k, 0, H - 30, W, 20); }, {3, 1, false});
}

void decorateEmblem(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.55, 42, 42); }, {4, 2});
    shape(cr, hex(0xf6c23a), [&](cairo_t* k) { star(k, W / 2, H * 0.555, 32, 14, 5); }, {3, 1});
}

// Paints skin down to 62 % of the height, hangs the collar on it, then covers everything below
// with the garment, so the order matters. The rings share a centre just above the body, and their
// radii grow by 16, equal to the stroke width, so the bands meet without gaps.
void decorateCollar(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, L.skin, [&](cairo_t* k) { cairo_rectangle(k, 0, 0, W, H * 0.62); });
    for (int i = 0; i < 3; ++i) {
        line(
            cr, i % 2 ? hex(0x2a64c8) : L.accent, 16,
            [&](cairo_t* k) {
                cairo_arc(k, W / 2, -H * 0.05, W * 0.34 + i * 16, 0.15 * kPi, 0.85 * kPi);
            },
            false);
    }
    // The rectangle is a full H tall from 62 % down and depends on the clip to end at the body's
    // bottom edge.
    shape(cr, L.shirt, [&](cairo_t* k) { cairo_rectangle(k, 0, H * 0.62, W, H); }, {4, 2, false});
    // Passing 72 % of the height makes the belt hang from there and puts it near the garment's
    // upper edge instead of at the hem.
    belt(cr, W, H * 0.72, L.accent, hex(0x2a64c8));
}

// The pale shirt wedge goes down first and the tie lies on it. The seam at the lower left spans 15
// to 35 % of the width, and its five cross stitches (17 to 33 %) stay inside those ends.
void decorateSuit(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, hex(0xe8e8ee), [&](cairo_t* k) {
        polygon(k, {W * 0.38, 0, W * 0.62, 0, W * 0.5, H * 0.55});
    });
    shape(cr, hex(0x2a2a30),
          [&](cairo_t* k) {
              polygon(k, {W * 0.46, H * 0.08, W * 0.54, H * 0.08, W * 0.56, H * 0.42, W * 0.5,
                          H * 0.5, W * 0.44, H * 0.42});
          },
          {3, 1, false});
    line(cr, hex(0x1d1d22), 3, [&](cairo_t* k) {  // stitches
        cairo_move_to(k, W * 0.15, H * 0.7);
        cairo_line_to(k, W * 0.35, H * 0.7);
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(k, W * (0.17 + i * 0.04), H * 0.66);
            cairo_line_to(k, W * (0.17 + i * 0.04), H * 0.74);
        }
    });
}

void decorateDress(cairo_t* cr, const Look& L, const BodyTrim&, Rng& rng) {
    const double W = L.W, H = L.H;
    shape(cr, lighter(L.shirt, 0.25),
          [&](cairo_t* k) { cairo_rectangle(k, 0, H * 0.55, W, H * 0.12); }, {0, 0, false});
    for (int i = 0; i < 6; ++i) {
        flat(cr, L.accent, [&](cairo_t* k) {
            star(k, rng.range(0.15, 0.85) * W, rng.range(0.2, 0.9) * H, 9, 4, 4);
        });
    }
}

// A front stripe with either a star or a letter on it, and a column of six small studs on both
// sides. The stripe colour comes from the hero's trim, with red when none is given.
void decorateStuds(cairo_t* cr, const Look& L, const BodyTrim& trim, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, trim.stripe.value_or(hex(0xe23b3b)), [&](cairo_t* k) {
        polygon(k, {W * 0.36, 0, W * 0.64, 0, W * 0.6, H, W * 0.4, H});
    });
    if (trim.star) {
        shape(cr, L.accent, [&](cairo_t* k) { star(k, W / 2, H * 0.5, 34, 15, 5); }, {3, 1});
    } else {
        text(cr, "A", W / 2, H * 0.5, 60, kInk, kWhite, 2);
    }
    for (int i = 0; i < 6; ++i) {
        for (double x : {W * 0.2, W * 0.8}) {
            shape(cr, L.accent, [&](cairo_t* k) { star(k, x, H * (0.15 + i * 0.13), 7, 3, 4); },
                  {1.5, 1, false});
        }
    }
    // Traces the stripe's two slanting sides, using the same 0.36 to 0.4 and 0.64 to 0.6 as the
    // polygon above. Change both together or the lines leave the stripe's edge.
    line(cr, darker(L.shirt, 0.5), 4, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.36, 0);
        cairo_line_to(k, W * 0.4, H);
        cairo_move_to(k, W * 0.64, 0);
        cairo_line_to(k, W * 0.6, H);
    });
}

// Works from the inside out: the dark shirt front, the lapels along it, the holster strap across
// both, and the belt last so that it covers the strap where they would meet.
void decorateCoat(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, hex(0x2e2e36), [&](cairo_t* k) {
        polygon(k, {W * 0.4, 0, W * 0.6, 0, W * 0.56, H, W * 0.44, H});
    });
    line(cr, L.accent, 5, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.4, 0);
        cairo_line_to(k, W * 0.3, H * 0.35);
        cairo_move_to(k, W * 0.6, 0);
        cairo_line_to(k, W * 0.7, H * 0.35);
    });
    line(
        cr, hex(0x6a6a76), 12,
        [&](cairo_t* k) {  // holster strap
            cairo_move_to(k, W * 0.12, H * 0.2);
            cairo_line_to(k, W * 0.85, H * 0.8);
        },
        false);
    belt(cr, W, H, hex(0x111114), hex(0x9aa0aa));
}

void decorateSinglet(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, L.skin, [&](cairo_t* k) {
        polygon(k, {0, 0, W * 0.3, 0, W * 0.36, H * 0.4, W * 0.64, H * 0.4, W * 0.7, 0, W, 0, W,
                    H * 0.5, 0, H * 0.5});
    });
    shape(cr, L.shirt,
          [&](cairo_t* k) {
              polygon(k, {W * 0.28, 0, W * 0.38, 0, W * 0.42, H * 0.36, W * 0.58, H * 0.36,
                          W * 0.62, 0, W * 0.72, 0, W * 0.9, H * 0.45, W * 0.1, H * 0.45});
          },
          {0, 0, false});
    // The belt is placed up from the bottom in pixels: H - 58 to H - 14, which makes H - 36 its
    // middle. The plate and the star share that height, so all three have to move together.
    shape(cr, L.accent, [&](cairo_t* k) { roundRect(k, W * 0.05, H - 58, W * 0.9, 44, 16); },
          {4, 2});
    shape(cr, hex(0xf7f2d0), [&](cairo_t* k) { ellipse(k, W / 2, H - 36, 32, 26); }, {4, 2});
    shape(cr, hex(0xe23b3b), [&](cairo_t* k) { star(k, W / 2, H - 36, 18, 8, 5); }, {2, 1});
}

// The white stripes start at 45 % of the height, below the collar's tip at 38 %. The knot hangs
// from 30 to 50 % and is painted last, so it covers both the tip and part of the first stripe.
void decorateSailor(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    for (int i = 0; i < 4; ++i) {
        flat(cr, kWhite, [&](cairo_t* k) { cairo_rectangle(k, 0, H * (0.45 + i * 0.13), W, 10); });
    }
    shape(cr, kWhite,
          [&](cairo_t* k) {
              polygon(k, {W * 0.1, 0, W * 0.9, 0, W * 0.5, H * 0.38});
          },
          {4, 2, false});
    shape(cr, L.accent,
          [&](cairo_t* k) {
              polygon(k, {W * 0.4, H * 0.3, W * 0.6, H * 0.3, W * 0.55, H * 0.5, W * 0.5, H * 0.42,
                          W * 0.45, H * 0.5});
          },
          {3, 1});
}

// Six rows of plates, 12 % of the height tall and 14 % apart, leave thin gaps where the shirt
// shows. Shades alternate so that the rows stay distinct. The lacing stays inside its row, from 4
// pixels below the top to 10 % of the height, so a taller body gets longer laces.
void decorateLamellar(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    for (int row = 0; row < 6; ++row) {
        const double y = H * (0.12 + row * 0.14);
        shape(cr, row % 2 ? L.shirt : darker(L.shirt, 0.85),
              [&](cairo_t* k) { cairo_rectangle(k, 0, y, W, H * 0.12); }, {0, 0, false});
        line(cr, hex(0xf2c230), 3, [&](cairo_t* k) {
            for (double x = 12; x < W; x += 24) {
                cairo_move_to(k, x, y + 4);
                cairo_line_to(k, x, y + H * 0.1);
            }
        });
    }
    shape(cr, L.accent,
          [&](cairo_t* k) {
              polygon(k, {W * 0.35, 0, W * 0.65, 0, W * 0.55, H * 0.35, W * 0.45, H * 0.35});
          },
          {3, 1, false});
}

// Layered from the breastplate up: shield, then the cross on it. The shield spans 38 to 62 % of
// the width and the cross 42 to 58 %, which keeps a margin of accent colour around it. The three
// creases start at 72 %, below the plate's edge at 65 %.
void decoratePlate(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, lighter(L.shirt, 0.2),
          [&](cairo_t* k) { roundRect(k, W * 0.18, H * 0.2, W * 0.64, H * 0.45, 30); });
    shape(cr, L.accent,
          [&](cairo_t* k) {
              polygon(k, {W * 0.5, H * 0.28, W * 0.62, H * 0.36, W * 0.58, H * 0.56, W * 0.5,
                          H * 0.62, W * 0.42, H * 0.56, W * 0.38, H * 0.36});
          },
          {3, 1});
    shape(cr, hex(0xf2c230),
          [&](cairo_t* k) {
              cairo_rectangle(k, W * 0.48, H * 0.32, W * 0.04, H * 0.24);
              cairo_rectangle(k, W * 0.42, H * 0.4, W * 0.16, H * 0.04);
          },
          {0, 0, false});
    for (int i = 0; i < 3; ++i) {
        line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
            cairo_move_to(k, W * 0.15, H * (0.72 + i * 0.08));
            cairo_line_to(k, W * 0.85, H * (0.72 + i * 0.08));
        });
    }
}

void decorateCuirass(cairo_t* cr, const Look& L, const BodyTrim& trim, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.shirt,
          [&](cairo_t* k) { roundRect(k, W * 0.08, H * 0.12, W * 0.84, H * 0.82, 40); }, {4, 2});
    line(cr, darker(L.shirt, 0.7), 4.5, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.24, H * 0.38);
        cairo_curve_to(k, W * 0.34, H * 0.48, W * 0.46, H * 0.46, W * 0.5, H * 0.4);
        cairo_curve_to(k, W * 0.54, H * 0.46, W * 0.66, H * 0.48, W * 0.76, H * 0.38);
        cairo_move_to(k, W * 0.5, H * 0.44);
        cairo_line_to(k, W * 0.5, H * 0.85);
    });
    // The clasp option puts a round fastener on both shoulders and takes the place of the star on
    // the belly; a hero gets one or the other.
    if (trim.clasp) {
        shape(cr, L.accent,
              [&](cairo_t* k) {
                  ellipse(k, W * 0.15, H * 0.15, 16, 16);
                  ellipse(k, W * 0.85, H * 0.15, 16, 16);
              },
              {3, 1});
    } else {
        shape(cr, L.accent, [&](cairo_t* k) { star(k, W / 2, H * 0.62, 20, 9, 8); }, {3, 1});
    }
}

// The slanting flap runs from the neck on the left down to the right-hand side, and the belt goes
// over it. The three fasteners continue downwards at 72 % of the width, near the flap's lower end.
void decorateDeel(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.accent,
          [&](cairo_t* k) {
              polygon(k, {W * 0.3, 0, W * 0.45, 0, W * 0.8, H * 0.45, W * 0.68, H * 0.5});
          },
          {3, 1, false});
    belt(cr, W, H, hex(0xe35a2e), hex(0xf2c04a));
    for (int i = 0; i < 3; ++i) {
        flat(cr, L.accent, [&](cairo_t* k) { ellipse(k, W * 0.72, H * (0.55 + i * 0.09), 6, 6); });
    }
}

// Leopard fur over one shoulder.
void decorateLeopard(cairo_t* cr, const Look& L, const BodyTrim&, Rng& rng) {
    const double W = L.W, H = L.H;
    flat(cr, L.skin, [&](cairo_t* k) { polygon(k, {W * 0.55, 0, W, 0, W, H * 0.45}); });
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(0.1, 0.9) * W, y = rng.range(0.3, 0.95) * H;
        flat(cr, L.accent, [&](cairo_t* k) { ellipse(k, x, y, 8, 6); });
    }
    // The seam runs parallel to the bared shoulder's edge, 5 % of the body's size away from it on
    // the fur's side, and follows the spots so that it stays unbroken.
    line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.5, 0);
        cairo_line_to(k, W, H * 0.5);
    });
}

// A rough jerkin with lacing.
void decorateJerkin(cairo_t* cr, const Look& L, const BodyTrim&, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.accent, [&](cairo_t* k) { roundRect(k, W * 0.3, H * 0.1, W * 0.4, H * 0.9, 20); },
          {3, 1, false});
    // The five crosses are drawn as one stroke; the move before every line keeps them from being
    // joined into a zigzag. They lie between 42 and 58 % of the width, inside the panel's 30 to 70
    // %.
    line(cr, hex(0x3a2c1e), 3, [&](cairo_t* k) {
        for (int i = 0; i < 5; ++i) {
            const double y = H * (0.25 + i * 0.13);
            cairo_move_to(k, W * 0.42, y);
            cairo_line_to(k, W * 0.58, y + 14);
            cairo_move_to(k, W * 0.58, y);
            cairo_line_to(k, W * 0.42, y + 14);
        }
    });
    belt(cr, W, H, hex(0x3a2c1e), hex(0x8a8f96));
}

using Decoration = void (*)(cairo_t*, const Look&, const BodyTrim&, Rng&);
// By Decor, in the order of its kinds.
const Decoration kDecorations[] = {
    nullptr,              // Plain
    decorateBelt,         // Belt
    decorateArmor,        // Armor
    decorateStraps,       // Straps
    decorateJacket,       // Jacket
    decoratePlaid,        // Plaid
    decorateStripes,      // Stripes
    decorateChestMuscle,  // Chest
    decorateFur,          // Fur
    decorateRobot,        // Robot
    decorateRibs,         // Ribs
    decorateBark,         // Bark
    decorateRock,         // Rock
    decorateScales,       // Scales
    decorateFeathers,     // Feathers
    decorateToga,         // Toga
    decorateEmblem,       // Emblem
    decorateCollar,       // Collar
    decorateSuit,         // Suit
    decorateDress,        // Dress
    decorateStuds,        // Studs
    decorateCoat,         // Coat
    decorateChestMuscle,  // Muscle
    decorateSinglet,      // Singlet
    decorateSailor,       // Sailor
    decorateLamellar,     // Lamellar
    decoratePlate,        // Plate
    decorateCuirass,      // Cuirass
    decorateDeel,         // Deel
    decorateLeopard,      // Leopard
    decorateJerkin,       // Jerkin
};
// Catches a missing or extra row at compile time, but not two rows in the wrong order. A kind
// added after Jerkin needs its own row at the end of the table, and this line must then name that
// kind as the last one.
static_assert(std::size(kDecorations) == static_cast<size_t>(Decor::Jerkin) + 1);

// Paints in three layers, later ones covering earlier ones: the shared decoration for the look's
// kind, the hero's own detail if it has one, then the belt from its trim. It counts on drawBody to
// have clipped the context to the torso, because many decorations run past the edge.
void decorate(cairo_t* cr, int index, const Look& L, const BodyTrim& trim) {
    // The seed is the hero's name plus a suffix for the part, and arms and pants use suffixes of
    // their own. Random strokes added to one part therefore don't shift those of another.
    Rng rng(heroName(index) + "body");
    // Plain has a null entry and gets no shared decoration; the detail and the belt below still
    // apply to it.
    if (const Decoration decoration = kDecorations[static_cast<size_t>(L.decor)]) {
        decoration(cr, L, trim, rng);
    }
    // The detail drawing gets the body's size through the two slots and continues the random
    // source where the decoration stopped. A hero without a detail is normal here and isn't
    // reported, unlike a missing head or accessory.
    if (const Drawing* detail = heroBodyDetail(heroName(index))) {
        Env env;
        env.look = &L;
        env.rng = &rng;
        env[Slot::BodyW] = L.W;
        env[Slot::BodyH] = L.H;
        drawShapes(cr, *detail, env, heroName(index) + "Body.png");
    }
    // This belt takes the same place as the one some decorations draw for themselves, so for those
    // heroes it replaces the colours by painting over them.
    if (trim.belt) {
        belt(cr, L.W, L.H, trim.belt->strap, trim.belt->buckle);
    }
}

// Fills the torso, decorates it inside a clip, then strokes its outline. All three steps use the
// same path function, so the decoration ends exactly where the shirt does and the outline follows
// that edge.
Picture drawBody(int index, const Look& L, const BodyTrim& trim) {
    Picture p(heroName(index) + "Body.png", static_cast<int>(L.W), static_cast<int>(L.H));
    auto cr = p.draw();
    const PathFn torso = [&](cairo_t* k) { torsoPath(k, L.W, L.H, L.torso); };
    shape(cr.get(), L.shirt, torso, {0, 7, true, 0.25});
    // A cairo clip can only be narrowed, so saving the state here and restoring it afterwards is
    // what lifts the torso clip again.
    cairo_save(cr.get());
    // The current path isn't part of the saved state. Clearing it makes sure that nothing left
    // from the fill joins the clip region.
    cairo_new_path(cr.get());
    torso(cr.get());
    cairo_clip(cr.get());
    decorate(cr.get(), index, L, trim);
    cairo_restore(cr.get());
    // Stroked after the restore: inside the clip the outer half of the line would be lost. Being
    // last, it also covers the cut ends of the decorations.
    line(cr.get(), darker(L.shirt, 0.42), 5, torso);
    return p;
}

// ---------------------------------------------------------------------------------------------
// 2. Arms
// ---------------------------------------------------------------------------------------------
// The left arm's measures in its picture: the shoulder's pivot, the fist's centre, the radii of
// the shoulder cap and the fist, and the arm's width.
struct ArmFrame {
    cairo_t* cr;
    double cx, pivotY, fistY, rs, rf, armW;
};

// The colours of an arm's parts, and where the sleeve colour stops.
struct ArmColours {
    Col upper, lower, fist, cap;
    // A height in the arm picture. When it equals the shoulder pivot there is no sleeve, and
    // drawArm skips that step.
    double sleeveEnd;
};

// Starts with everything in skin colour, and each kind of arm changes what differs; Bare, Bone and
// Pompom change nothing. A sleeve length is a fraction of the way from shoulder to fist: with the
// pivot at 30, the fist at 130 and the default 0.55, the sleeve ends at 85.
ArmColours armColours(const Look& L, const ArmTrim& trim, double pivotY, double fistY) {
    Col upper = L.skin, lower = L.skin, fist = L.skin, cap = L.skin;
    double sleeveEnd = pivotY;  // where the sleeve colour stops
    switch (L.arm) {
        case Arm::Sleeve:
            upper = cap = L.shirt;
            sleeveEnd = pivotY + (fistY - pivotY) * trim.sleeve.value_or(0.55);
            break;
        case Arm::Glove:
            fist = trim.fist.value_or(hex(0x6b4a2e));
            // A gloved arm is sleeveless unless the trim gives a length, whereas the Sleeve kind
            // falls back to 0.55.
            if (trim.sleeve) {
                upper = cap = L.shirt;
                sleeveEnd = pivotY + (fistY - pivotY) * *trim.sleeve;
            }
            break;
        case Arm::Metal:
            // The sleeve's end stays at the pivot here, so the shaft takes its colour from
            // `lower`. For kinds like this `upper` matters to the markings or to the stone blocks
            // rather than to a sleeve.
            upper = lower = fist = cap = L.shirt;
            break;
        case Arm::Fur:
            upper = lower = cap = trim.fur.value_or(L.shirt);
            fist = trim.fist.value_or(L.skin);
            break;
        case Arm::Bone:
            break;
        case Arm::Bark:
            upper = lower = fist = cap = L.shirt;
            break;
        case Arm::Stone:
            upper = lower = fist = cap = L.shirt;
            break;
        case Arm::Claw:
            upper = lower = fist = cap = L.skin;
            break;
        case Arm::Pompom:
            break;
        case Arm::Tentacle:
            upper = lower = fist = cap = L.skin;
            break;
        case Arm::Wing:
            upper = lower = cap = L.shirt;
            fist = L.boots;
            break;
        case Arm::Bare:
            break;
    }
    return {upper, lower, fist, cap, sleeveEnd};
}

// Strokes the bone twice, 22 wide in a dark shade and then 14 wide in skin colour, which leaves a
// dark rim of 4 pixels on both sides. The shoulder and elbow joints follow on top, then four
// finger bones spaced 0.5 of the fist's radius apart and 0.42 wide, so a thin gap separates them.
void drawBoneArm(const ArmFrame& arm, const Look& L) {
    cairo_t* cr = arm.cr;
    const double cx = arm.cx, pivotY = arm.pivotY, fistY = arm.fistY, rs = arm.rs, rf = arm.rf;
    line(cr, darker(L.skin, 0.5), 22, [&](cairo_t* k) {
        cairo_move_to(k, cx, pivotY);
        cairo_line_to(k, cx, fistY);
    });
    line(cr, L.skin, 14, [&](cairo_t* k) {
        cairo_move_to(k, cx, pivotY);
        cairo_line_to(k, cx, fistY);
    });
    shape(cr, L.skin,
          [&](cairo_t* k) {
              ellipse(k, cx, pivotY, rs * 0.8, rs * 0.7);
              ellipse(k, cx, (pivotY + fistY) / 2, 14, 11);
          },
          {4, 2});
    shape(cr, L.skin,
          [&](cairo_t* k) {
              for (int i = 0; i < 4; ++i) {
                  roundRect(k, cx - rf + i * rf * 0.5, fistY - 6, rf * 0.42, rf * 1.3, 5);
              }
          },
          {3, 1, false});
}

// Stacks four uneven blocks from shoulder to fist. Dividing by 3.0 puts the first exactly on the
// pivot and the fourth on the fist's centre, where the larger fist block then covers it. The first
// uses the shoulder's radius, the others one slightly over half the arm's width.
void drawStoneArm(const ArmFrame& arm, Col upper) {
    cairo_t* cr = arm.cr;
    const double cx = arm.cx, pivotY = arm.pivotY, fistY = arm.fistY, rs = arm.rs, rf = arm.rf,
                 armW = arm.armW;
    for (int i = 0; i < 4; ++i) {
        const double y = pivotY + (fistY - pivotY) * i / 3.0;
        const double r = i == 0 ? rs : armW * 0.55;
        shape(cr, i % 2 ? darker(upper, 0.92) : upper,
              [&](cairo_t* k) {
                  polygon(k, {cx - r, y - r * 0.2, cx - r * 0.4, y - r, cx + r * 0.6, y - r * 0.8,
                              cx + r, y + r * 0.1, cx + r * 0.3, y + r, cx - r * 0.8, y + r * 0.7});
              },
              {4, 3});
    }
    shape(cr, darker(upper, 0.9),
          [&](cairo_t* k) {
              polygon(k, {cx - rf, fistY - rf * 0.4, cx - rf * 0.3, fistY - rf, cx + rf,
                          fistY - rf * 0.5, cx + rf * 0.9, fistY + rf * 0.7, cx - rf * 0.2,
                          fistY + rf, cx - rf, fistY + rf * 0.4});
          },
          {4, 3});
}

// Bands, fur, bark, suckers, feathers or a fin along the arm.
void drawArmMarkings(const ArmFrame& arm, const Look& L, const ArmTrim& trim, Col upper, Rng& rng) {
    // Runs after the shaft, sleeve and shoulder cap are painted and before the wrist bands and the
    // fist, so markings near the wrist may be covered. Here smaller x is the outer side of the arm
    // and larger x the side towards the body.
    cairo_t* cr = arm.cr;
    const double cx = arm.cx, pivotY = arm.pivotY, fistY = arm.fistY, rs = arm.rs, armW = arm.armW;
    switch (L.arm) {
        case Arm::Metal:
            for (int i = 1; i < 4; ++i) {
                line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
                    // The bands sit at a quarter, a half and three quarters of the way down.
                    // Starting at 1 and stopping before 4 keeps them off the shoulder and the
                    // fist.
                    const double y = pivotY + (fistY - pivotY) * i / 4.0;
                    cairo_move_to(k, cx - armW / 2 + 2, y);
                    cairo_line_to(k, cx + armW / 2 - 2, y);
                });
            }
            if (trim.shoulderGem) {
                shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx, pivotY, rs * 0.5, rs * 0.5); },
                      {3, 1});
            }
            break;
        case Arm::Fur:
            for (int i = 0; i < 14; ++i) {
                const double y = rng.range(pivotY, fistY);
                // Signed half width, so the same two lines draw tufts pointing outwards on both
                // edges. With an arm 60 wide, the right-hand tufts begin 27 from the centre and
                // end at 37.5, 8 pixels lower; the left-hand ones mirror that.
                const double side = (i % 2 ? 1 : -1) * armW / 2;
                line(cr, darker(upper, 0.7), 4, [&](cairo_t* k) {
                    cairo_move_to(k, cx + side * 0.9, y);
                    cairo_rel_line_to(k, side * 0.35, 8);
                });
            }
            break;
        case Arm::Bark:
            line(cr, darker(upper, 0.65), 4, [&](cairo_t* k) {
                cairo_move_to(k, cx - 6, pivotY);
                cairo_curve_to(k, cx + 6, pivotY + 40, cx - 6, fistY - 40, cx + 4, fistY);
            });
            shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx + armW / 2, pivotY + 40, 13, 7); },
                  {3, 1});
            break;
        case Arm::Tentacle:
            for (int i = 0; i < 5; ++i) {
                shape(cr, L.accent,
                      [&](cairo_t* k) {
                          ellipse(k, cx + armW * 0.15, pivotY + 20 + i * (fistY - pivotY - 30) / 5,
                                  7, 6);
                      },
                      {2, 1, false});
            }
            break;
        case Arm::Wing:
            for (int i = 0; i < 5; ++i) {
                // Five feathers along the outer edge, painted from the shoulder down, so each one
                // laps over the one above it. The alternating shade keeps them apart.
                shape(cr, i % 2 ? lighter(upper, 0.15) : upper,
                      [&](cairo_t* k) {
                          const double y = pivotY + i * (fistY - pivotY) / 5;
                          ellipse(k, cx - armW * 0.45, y + 18, 14, 26);
                      },
                      {3, 1, false});
            }
            break;
        case Arm::Claw:
            shape(cr, L.accent,
                  [&](cairo_t* k) {
                      polygon(k, {cx - armW / 2, pivotY + 30, cx - armW / 2 - 20, pivotY + 50,
                                  cx - armW / 2, pivotY + 80});
                  },
                  {3, 1, false});
            break;
        // The remaining kinds that get this far have no markings. Bone and Stone return from
        // drawArm before this is called.
        default:
            break;
    }
}

// Both bands end close to the top of the fist and are 3 or 2 pixels wider than the arm on either
// side, so they seem to wrap around it. If a hero has both, the cuff is painted over the wrist
// band and hides most of it.
void drawWristBands(const ArmFrame& arm, const ArmTrim& trim) {
    cairo_t* cr = arm.cr;
    const double cx = arm.cx, fistY = arm.fistY, rf = arm.rf, armW = arm.armW;
    if (trim.wristBand) {
        shape(
            cr, *trim.wristBand,
            [&](cairo_t* k) { roundRect(k, cx - armW / 2 - 3, fistY - rf - 18, armW + 6, 18, 6); },
            {3, 1, false});
    }
    if (trim.cuff) {
        shape(
            cr, hex(0xf2f2f2),
            [&](cairo_t* k) { roundRect(k, cx - armW / 2 - 2, fistY - rf - 14, armW + 4, 16, 5); },
            {3, 1, false});
    }
}

// The hand goes first and the strands radiate from its centre over it. The count of 22 is even,
// which lets the two colours alternate all the way round; an odd count would put two strands of
// the same colour side by side where the circle closes.
void drawPompom(const ArmFrame& arm, const Look& L) {
    cairo_t* cr = arm.cr;
    const double cx = arm.cx, fistY = arm.fistY, rf = arm.rf;
    shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, cx, fistY, rf * 0.8, rf * 0.8); });
    for (int i = 0; i < 22; ++i) {
        const double a = i * 2 * kPi / 22;
        line(cr, i % 2 ? L.shirt : L.accent, 9, [&](cairo_t* k) {
            cairo_move_to(k, cx, fistY);
            cairo_line_to(k, cx + std::cos(a) * rf * 1.15, fistY + std::sin(a) * rf * 1.05);
        });
    }
}

// The fist with a thumb towards the body, claws or talons, and what is drawn on the arm.
void drawFist(const ArmFrame& arm, const ArmTrim& trim, Col fist) {
    cairo_t* cr = arm.cr;
    const double cx = arm.cx, pivotY = arm.pivotY, fistY = arm.fistY, rf = arm.rf, armW = arm.armW;
    // The thumb overlaps the palm on the side of larger x. Since the right hand is a mirrored
    // copy, this one offset makes both thumbs point to the body.
    shape(cr, fist, [&](cairo_t* k) { ellipse(k, cx, fistY, rf, rf * 0.95); });
    shape(cr, fist,
          [&](cairo_t* k) { ellipse(k, cx + rf * 0.7, fistY - rf * 0.3, rf * 0.38, rf * 0.5); },
          {4, 1, false});
    line(cr, darker(fist, 0.6), 3, [&](cairo_t* k) {
        cairo_move_to(k, cx - rf * 0.6, fistY - rf * 0.05);
        cairo_line_to(k, cx + rf * 0.2, fistY - rf * 0.05);
        cairo_move_to(k, cx - rf * 0.6, fistY + rf * 0.35);
        cairo_line_to(k, cx + rf * 0.2, fistY + rf * 0.35);
    });
    if (trim.talons) {
        for (int i = 0; i < 3; ++i) {
            shape(cr, *trim.talons,
                  [&](cairo_t* k) {
                      const double x = cx - rf * 0.6 + i * rf * 0.55;
                      polygon(k, {x - 6, fistY + rf * 0.7, x + 6, fistY + rf * 0.7, x,
                                  fistY + rf * 1.15});
                  },
                  {2, 1, false});
        }
    }
    if (trim.anchorTattoo) {  // on the forearm
        line(cr, hex(0x1f4a8c), 4, [&](cairo_t* k) {
            const double y = (pivotY + fistY) / 2 + 10;
            cairo_move_to(k, cx, y - 18);
            cairo_line_to(k, cx, y + 14);
            cairo_move_to(k, cx - 9, y - 8);
            cairo_line_to(k, cx + 9, y - 8);
            cairo_arc(k, cx, y + 4, 11, 0.1 * kPi, 0.9 * kPi);
        });
    }
    // A seam just above the fist, with four cross stitches 12 pixels tall centred on it: the seam
    // is 6 above the fist's top and the stitches run from 12 above down to it.
    if (trim.stitches) {
        line(cr, kInk, 3, [&](cairo_t* k) {
            cairo_move_to(k, cx - armW / 2, fistY - rf - 6);
            cairo_line_to(k, cx + armW / 2, fistY - rf - 6);
            for (int i = 0; i < 4; ++i) {
                cairo_move_to(k, cx - armW / 2 + 6 + i * armW / 4, fistY - rf - 12);
                cairo_line_to(k, cx - armW / 2 + 6 + i * armW / 4, fistY - rf);
            }
        });
    }
}

// The left hand (on the viewer's left, thumb towards the body); the right hand is its mirror.
Picture drawArm(int index, const Look& L, const ArmTrim& trim) {
    const std::string name = heroName(index);
    const PartLayout& row = heroLayout(index);
    // Rounded before anything is derived from them, so that the shapes are measured against the
    // same whole size the picture is created with.
    const double aw = std::round(L.W * 0.38), ah = std::round(L.H * 0.74);
    Picture p(name + "LeftHand.png", static_cast<int>(aw), static_cast<int>(ah));
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double cx = aw / 2;
    // The layout measures the anchor's height from the bottom and cairo from the top, hence the
    // flip: an anchor of 0.85 in a picture 200 tall gives a pivot at 30. The arm turns about that
    // point, so the shoulder cap is centred on it.
    const double pivotY = (1 - row.handAnchor.y) * ah;
    // The cap must not leave the picture at the top, so its radius is limited to the room above
    // the pivot less 3 pixels. With a pivot at 30 and a width of 100 the result is 27, not 44.
    const double rs = std::min(pivotY - 3, aw * 0.44);
    const double rf = aw * 0.42;
    // Leaves 4 pixels below the fist for its outline. The shaft's length is the distance from the
    // pivot to here, so the anchor has to stay well above this height.
    const double fistY = ah - rf - 4;
    const double armW = aw * 0.56;
    Rng rng(name + "arm");
    const ArmFrame frame{cr, cx, pivotY, fistY, rs, rf, armW};
    const ArmColours colours = armColours(L, trim, pivotY, fistY);
    // Bone and Stone draw the whole arm, hand included, and return. Wrist bands, talons, tattoos
    // and stitches set in the trim therefore have no effect on them.
    if (L.arm == Arm::Bone) {
        drawBoneArm(frame, L);
        return p;
    }
    if (L.arm == Arm::Stone) {
        drawStoneArm(frame, colours.upper);
        return p;
    }
    // Shaft, sleeve and shoulder cap.
    shape(cr, colours.lower,
          [&](cairo_t* k) { roundRect(k, cx - armW / 2, pivotY, armW, fistY - pivotY, armW / 2); });
    // The sleeve is 4 pixels wider than the arm on both sides so that it hangs over the shaft, and
    // its top is then hidden by the shoulder cap. Kinds without a sleeve still have its end at the
    // pivot and skip this.
    if (colours.sleeveEnd > pivotY) {
        shape(cr, colours.upper, [&](cairo_t* k) {
            roundRect(k, cx - armW / 2 - 4, pivotY, armW + 8, colours.sleeveEnd - pivotY,
                      armW / 2.5);
        });
    }
    shape(cr, colours.cap, [&](cairo_t* k) { ellipse(k, cx, pivotY, rs, rs * 0.95); });
    drawArmMarkings(frame, L, trim, colours.upper, rng);
    drawWristBands(frame, trim);
    // The pompom stands in for the fist, so the fist's own trims aren't drawn either. Markings and
    // wrist bands have been painted by now and do apply.
    if (L.arm == Arm::Pompom) {
        drawPompom(frame, L);
        return p;
    }
    drawFist(frame, trim, colours.fist);
    return p;
}

// ---------------------------------------------------------------------------------------------
// 3. Pants
// ---------------------------------------------------------------------------------------------
// The pants picture's measures: its size, the legs' centre line, width and places, the hips'
// and the feet's heights; and the pieces most legs are made of.
struct PantsFrame {
    cairo_t* cr;
    // legL and legR are the legs' centre lines, not their edges.
    double pw, ph, cx, legW, hipH, footH, legL, legR;

    // Starts halfway down the hips and ends 6 pixels below the nominal top of the foot, so hips
    // and boots have something to overlap. Painting them after the legs hides both ends; a gap
    // there would show when the part is drawn over the scene.
    void leg(double x, Col c) const {
        shape(cr, c, [&](cairo_t* k) {
            roundRect(k, x - legW / 2, hipH * 0.5, legW, ph - footH - hipH * 0.5 + 6, 14);
        });
    }
    // Just the sign of `dir` counts: above zero the toe points right, otherwise left. The boot is
    // 16 wider than the leg. A right boot sticks out 4 on the inner side and 12 on the outer; a
    // left one is flush inside and sticks out 16. Its top is 10 pixels above the leg's end, which
    // it covers.
    void boot(double x, double dir, Col c) const {
        shape(cr, c, [&](cairo_t* k) {
            roundRect(k, x - legW / 2 - 4 + (dir > 0 ? 0 : -12), ph - footH - 4, legW + 16, footH,
                      footH * 0.45);
        });
    }
    void hips(Col c, double width) const {
        shape(cr, c, [&](cairo_t* k) { roundRect(k, cx - width / 2, 3, width, hipH, 16); });
    }
};

// Trousers, Metal, Fur, Stone.
void drawTrousersLegs(const PantsFrame& pants, const Look& L, const LegTrim& trim, Rng& rng) {
    cairo_t* cr = pants.cr;
    const double ph = pants.ph, cx = pants.cx, legW = pants.legW, hipH = pants.hipH,
                 footH = pants.footH, legL = pants.legL, legR = pants.legR;
    const Col c = L.pants;
    // Legs, hips, markings and then boots: the hips cover the tops of the legs, and the boots
    // cover their ends and any markings that reach that far.
    pants.leg(legL, c);
    pants.leg(legR, c);
    pants.hips(c, L.W * 0.8);
    if (L.legs == Legs::Metal) {
        for (double x : {legL, legR}) {
            shape(cr, lighter(c, 0.2), [&](cairo_t* k) { ellipse(k, x, ph * 0.5, legW * 0.4, 12); },
                  {3, 1});
        }
    }
    if (L.legs == Legs::Fur) {
        for (int i = 0; i < 16; ++i) {
            // Alternates between the legs so that both get eight tufts, spread over the leg's full
            // width. The height stays between the hips and the feet, since tufts lower down would
            // vanish under the boots.
            const double x = (i % 2 ? legL : legR) + rng.range(-legW / 2, legW / 2);
            const double y = rng.range(hipH, ph - footH);
            line(cr, darker(c, 0.7), 4, [&](cairo_t* k) {
                cairo_move_to(k, x, y);
                cairo_rel_line_to(k, 3, 9);
            });
        }
    }
    if (L.legs == Legs::Stone) {
        line(cr, darker(c, 0.6), 4, [&](cairo_t* k) {
            cairo_move_to(k, legL - 10, ph * 0.4);
            cairo_rel_line_to(k, 14, 12);
            cairo_move_to(k, legR + 5, ph * 0.5);
            cairo_rel_line_to(k, -10, 14);
        });
    }
    if (trim.seam) {
        line(cr, lighter(c, 0.35), 3, [&](cairo_t* k) {
            cairo_move_to(k, cx, hipH * 0.6);
            cairo_line_to(k, cx, hipH);
        });
    }
    pants.boot(legL, -1, L.boots);
    pants.boot(legR, 1, L.boots);
    // The strip runs from 14 to 6 pixels above the picture's bottom. The boots end 4 above it, so
    // a thin line of boot stays visible underneath. The extra 14 pixels of length lie on the outer
    // side, where the toe is.
    if (trim.soles) {
        flat(cr, kWhite, [&](cairo_t* k) {
            cairo_rectangle(k, legL - legW / 2 - 14, ph - 14, legW + 14, 8);
            cairo_rectangle(k, legR - legW / 2, ph - 14, legW + 14, 8);
        });
    }
}

// Shorts.
void drawShortsLegs(const PantsFrame& pants, const Look& L) {
    cairo_t* cr = pants.cr;
    const double ph = pants.ph, cx = pants.cx, legL = pants.legL, legR = pants.legR;
    pants.leg(legL, L.skin);
    pants.leg(legR, L.skin);
    // One block does the work of hips and both trouser legs, down to 55 % of the height. The
    // centre line from 25 % to the hem is what makes it read as two legs, so the two 0.55 values
    // belong together.
    shape(cr, L.pants,
          [&](cairo_t* k) { roundRect(k, cx - L.W * 0.42, 3, L.W * 0.84, ph * 0.55, 16); });
    line(cr, darker(L.pants, 0.6), 4, [&](cairo_t* k) {
        cairo_move_to(k, cx, ph * 0.25);
        cairo_line_to(k, cx, ph * 0.55);
    });
    pants.boot(legL, -1, L.boots);
    pants.boot(legR, 1, L.boots);
}

// Skirt, Kilt, Loincloth, Dress.
void drawSkirtLegs(const PantsFrame& pants, const Look& L, const LegTrim& trim) {
    cairo_t* cr = pants.cr;
    const double ph = pants.ph, cx = pants.cx, legW = pants.legW, hipH = pants.hipH,
                 legL = pants.legL, legR = pants.legR;
    // Everything from here to the feet is layered from the inside out: bare legs, greaves, the
    // skirt that covers their tops, its decorations, and the feet last over the lower ends.
    pants.leg(legL, L.skin);
    pants.leg(legR, L.skin);
    // One trim value controls two things: its presence adds greaves in a fixed colour here, and
    // its colour is used for the leather strips over the skirt further down. The greaves span 50
    // to 80 % of the height, so skirt and boots hide both of their ends.
    if (trim.armour) {
        for (double x : {legL, legR}) {  // greaves
            shape(cr, hex(0xd9a03a),
                  [&](cairo_t* k) {
                      roundRect(k, x - legW / 2 - 2, ph * 0.5, legW + 4, ph * 0.3, 10);
                  },
                  {3, 1});
        }
    }
    const double skirtH = L.legs == Legs::Loincloth ? ph * 0.5 : ph * 0.62;
    const Col c = L.pants;
    shape(cr, c, [&](cairo_t* k) {
        // The loincloth's hem comes down to two points beside the centre and rises between them to
        // 1.2 times the hip height. The other kinds share a plain trapeze that widens from 80 % of
        // the body's width at the waist to all of it at the hem.
        if (L.legs == Legs::Loincloth) {
            polygon(k,
                    {cx - L.W * 0.42, 3, cx + L.W * 0.42, 3, cx + L.W * 0.38, hipH, cx + L.W * 0.15,
                     skirtH, cx, hipH * 1.2, cx - L.W * 0.15, skirtH, cx - L.W * 0.38, hipH});
        } else {
            polygon(k, {cx - L.W * 0.4, 3, cx + L.W * 0.4, 3, cx + L.W * 0.5, skirtH,
                        cx - L.W * 0.5, skirtH});
        }
    });
    if (L.legs == Legs::Kilt) {
        cairo_save(cr);
        for (double x = cx - L.W * 0.5; x < cx + L.W * 0.5; x += 24) {
            flat(cr, withAlpha(hex(0xd23b2f), 0.6),
                 [&](cairo_t* k) { cairo_rectangle(k, x, 3, 6, skirtH - 3); });
            flat(cr, withAlpha(hex(0x1d3b6a), 0.5),
                 [&](cairo_t* k) { cairo_rectangle(k, x + 12, 3, 4, skirtH - 3); });
        }
        for (double y = 14; y < skirtH; y += 24) {
            flat(cr, withAlpha(hex(0xd23b2f), 0.5),
                 [&](cairo_t* k) { cairo_rectangle(k, cx - L.W * 0.5, y, L.W, 5); });
        }
        cairo_restore(cr);
        // Follows the tartan so that its stripes don't run across the pouch.
        shape(cr, hex(0xf4f1e8), [&](cairo_t* k) { roundRect(k, cx - 18, hipH * 0.6, 36, 40, 10); },
              {3, 1});
    }
    if (trim.armour) {  // leather strips
        // The strips are 11 % of the body's width on a 14 % step, which lets the skirt show
        // between them. They begin half a hip height down and end a fifth of a hip height below
        // the hem.
        for (int i = 0; i < 7; ++i) {
            const double x = cx - L.W * 0.42 + i * L.W * 0.14;
            shape(cr, *trim.armour,
                  [&](cairo_t* k) {
                      roundRect(k, x, hipH * 0.5, L.W * 0.11, skirtH - hipH * 0.3, 5);
                  },
                  {3, 1, false});
        }
    }
    if (L.legs == Legs::Dress) {
        // Scallops centred on the hem line hide its straight edge. Their radius of 11 % on a 20 %
        // step makes neighbours overlap a little, so no hem shows between them.
        for (int i = 0; i < 5; ++i) {
            shape(cr, lighter(c, 0.25),
                  [&](cairo_t* k) {
                      ellipse(k, cx - L.W * 0.4 + i * L.W * 0.2, skirtH, L.W * 0.11, 12);
                  },
                  {3, 1, false});
        }
    }
    if (trim.band) {
        shape(cr, L.boots,
              [&](cairo_t* k) {
                  polygon(k, {cx - 20, hipH * 0.5, cx + 20, hipH * 0.5, cx + 14, skirtH, cx - 14,
                              skirtH});
              },
              {3, 1});
    }
    // Bare feet are the boot shape in skin colour, not a shape of their own.
    const Col feet = trim.bareFeet ? L.skin : L.boots;
    pants.boot(legL, -1, feet);
    pants.boot(legR, 1, feet);
}

// Robe, Hakama.
void drawRobeLegs(const PantsFrame& pants, const Look& L) {
    cairo_t* cr = pants.cr;
    const double pw = pants.pw, ph = pants.ph, cx = pants.cx, hipH = pants.hipH,
                 footH = pants.footH, legL = pants.legL, legR = pants.legR;
    const Col c = L.pants;
    // The boots come first here, unlike for the other legs, because the robe has to fall over
    // them. With a picture 100 tall the feet are 24, the boots cover about 72 to 96 and the hem is
    // at 83, so just the toes stick out.
    pants.boot(legL, -1, L.boots);
    pants.boot(legR, 1, L.boots);
    shape(cr, c, [&](cairo_t* k) {
        polygon(k, {cx - L.W * 0.42, 3, cx + L.W * 0.42, 3, cx + pw * 0.49, ph - footH * 0.7,
                    cx - pw * 0.49, ph - footH * 0.7});
    });
    // Five folds fan out from the centre: the spacing is 8 % of the body's width at the hips and
    // 13 % at the lower end, which stays just above the hem.
    line(cr, darker(c, 0.75), 4, [&](cairo_t* k) {
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(k, cx + i * L.W * 0.08, hipH);
            cairo_line_to(k, cx + i * L.W * 0.13, ph - footH * 0.8);
        }
    });
    if (L.legs == Legs::Hakama) {
        shape(cr, hex(0xc8283a),
              [&](cairo_t* k) { roundRect(k, cx - L.W * 0.42, 3, L.W * 0.84, hipH * 0.7, 8); },
              {3, 1, false});
    }
}

// Bones.
void drawBonesLegs(const PantsFrame& pants, const Look& L) {
    cairo_t* cr = pants.cr;
    const double ph = pants.ph, cx = pants.cx, hipH = pants.hipH, footH = pants.footH,
                 legL = pants.legL, legR = pants.legR;
    // The same double stroke as the bone arm, 20 wide under 12, gives a dark rim of 4 pixels. The
    // pelvis follows and covers the upper ends. Its two holes use the shirt colour, to match the
    // dark between the ribs.
    for (double x : {legL, legR}) {
        line(cr, darker(L.skin, 0.5), 20, [&](cairo_t* k) {
            cairo_move_to(k, x, hipH);
            cairo_line_to(k, x, ph - footH);
        });
        line(cr, L.skin, 12, [&](cairo_t* k) {
            cairo_move_to(k, x, hipH);
            cairo_line_to(k, x, ph - footH);
        });
        shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, x, ph * 0.55, 13, 10); }, {4, 2});
    }
    shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, cx, hipH * 0.8, L.W * 0.34, hipH * 0.7); });
    flat(cr, L.shirt, [&](cairo_t* k) {
        ellipse(k, cx - 22, hipH * 0.9, 12, 10);
        ellipse(k, cx + 22, hipH * 0.9, 12, 10);
    });
    pants.boot(legL, -1, L.skin);
    pants.boot(legR, 1, L.skin);
}

// Roots.
void drawRootsLegs(const PantsFrame& pants, const Look& L) {
    cairo_t* cr = pants.cr;
    const double ph = pants.ph, cx = pants.cx, hipH = pants.hipH, legL = pants.legL,
                 legR = pants.legR;
    // Three roots bend to the left and three to the right, ending 34 pixels beyond their start and
    // 8 above the bottom. Each is stroked dark at 16 and again at 10 for its rim, so both curves
    // must keep identical points. Legs and hips are painted afterwards to hide where the roots
    // begin; there are no boots.
    for (int i = 0; i < 6; ++i) {
        const double x = cx - L.W * 0.35 + i * L.W * 0.14;
        line(cr, darker(L.pants, 0.6), 16, [&](cairo_t* k) {
            cairo_move_to(k, x, hipH);
            cairo_curve_to(k, x + 10, ph * 0.6, x - 20 * (i < 3 ? 1 : -1), ph * 0.8,
                           x - 34 * (i < 3 ? 1 : -1), ph - 8);
        });
        line(cr, L.pants, 10, [&](cairo_t* k) {
            cairo_move_to(k, x, hipH);
            cairo_curve_to(k, x + 10, ph * 0.6, x - 20 * (i < 3 ? 1 : -1), ph * 0.8,
                           x - 34 * (i < 3 ? 1 : -1), ph - 8);
        });
    }
    pants.leg(legL, L.pants);
    pants.leg(legR, L.pants);
    pants.hips(L.pants, L.W * 0.8);
}

// Tail.
void drawTailLegs(const PantsFrame& pants, const Look& L) {
    cairo_t* cr = pants.cr;
    const double pw = pants.pw, ph = pants.ph, cx = pants.cx, hipH = pants.hipH, legL = pants.legL,
                 legR = pants.legR;
    // Painted before the legs and hips so that they cover its root. The fin's points are measured
    // from the picture's right edge, and the room for them comes from the wider picture drawPants
    // makes for this kind; at the usual width the tail would collide with the right leg.
    shape(cr, L.pants, [&](cairo_t* k) {  // the fish tail curling out to the right
        cairo_move_to(k, cx + L.W * 0.2, hipH);
        cairo_curve_to(k, cx + L.W * 0.5, ph * 0.9, pw - 60, ph * 0.8, pw - 40, ph * 0.35);
        cairo_line_to(k, pw - 6, ph * 0.1);
        cairo_line_to(k, pw - 20, ph * 0.5);
        cairo_line_to(k, pw - 4, ph * 0.75);
        cairo_curve_to(k, pw - 60, ph * 1.0, cx + L.W * 0.3, ph * 1.0, cx + L.W * 0.1, hipH * 1.4);
        cairo_close_path(k);
    });
    pants.leg(legL, L.pants);
    pants.leg(legR, L.pants);
    pants.hips(L.pants, L.W * 0.8);
    for (int i = 0; i < 3; ++i) {
        line(cr, darker(L.pants, 0.7), 3, [&](cairo_t* k) {
            cairo_arc(k, legL, ph * (0.4 + i * 0.12), 12, 0.1 * kPi, 0.9 * kPi);
        });
    }
    pants.boot(legL, -1, L.boots);
    pants.boot(legR, 1, L.boots);
    // Zigzag toes along the lower edge of both boots, 2 pixels from the picture's bottom. They
    // have to follow the boots, which would otherwise cover them.
    shape(cr, hex(0xf2d36b),
          [&](cairo_t* k) {
              for (double x : {legL, legR}) {
                  polygon(k, {x - 20, ph - 8, x - 10, ph - 2, x, ph - 8, x + 10, ph - 2, x + 20,
                              ph - 8});
              }
          },
          {2, 1, false});
}

// Hooves.
void drawHoovesLegs(const PantsFrame& pants, const Look& L) {
    cairo_t* cr = pants.cr;
    const double ph = pants.ph, legW = pants.legW, footH = pants.footH, legL = pants.legL,
                 legR = pants.legR;
    pants.leg(legL, L.pants);
    pants.leg(legR, L.pants);
    pants.hips(hex(0x3a2418), L.W * 0.82);
    // The hoof is wider at the ground than at the ankle, and the point at the middle rises from 4
    // to 14 pixels above the bottom, which makes the cleft. It stands in for boot() and likewise
    // goes over the leg's lower end.
    for (double x : {legL, legR}) {
        shape(cr, L.boots, [&](cairo_t* k) {
            polygon(k,
                    {x - legW / 2 - 4, ph - footH, x + legW / 2 + 4, ph - footH, x + legW / 2 + 8,
                     ph - 4, x + 3, ph - 4, x, ph - 14, x - 3, ph - 4, x - legW / 2 - 8, ph - 4});
        });
    }
}

// Works out the size and the shared measures, then hands them to the function for the look's kind
// of legs. That switch has no default, so a new kind of legs needs a case, or its picture comes
// out blank.
Picture drawPants(int index, const Look& L, const LegTrim& trim) {
    const std::string name = heroName(index);
    const PartLayout& row = heroLayout(index);
    double pw = std::round(L.W * 0.88), ph = std::round(L.H * 0.44);
    // Extra width for what reaches beyond the legs: the tail at one side, and the wide hem of
    // robes. Everything but the tail's fin and the robe's hem is scaled by the body's width, so
    // the legs keep their size in a wider picture.
    if (L.legs == Legs::Tail) {
        pw = std::round(L.W * 1.25);
    }
    if (L.legs == Legs::Robe || L.legs == Legs::Hakama) {
        pw = std::round(L.W * 0.98);
    }
    Picture p(name + "Pants.png", static_cast<int>(pw), static_cast<int>(ph));
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // The legs stand around the anchor's x (the body's centre line).
    const double cx = row.pantsAnchor.x * pw;
    const double legW = L.W * 0.32;
    const double hipH = ph * 0.32;
    const double footH = ph * 0.24;
    // Legs are 32 % of the body's width with centres 40 % apart, so 8 % stays free between them.
    // The left boot reaches 36 % plus 16 pixels from the centre; a centred anchor in the usual 88
    // % picture therefore needs a body about 200 wide to hold it.
    const double legL = cx - L.W * 0.2, legR = cx + L.W * 0.2;
    Rng rng(name + "pants");

    const PantsFrame pants{cr, pw, ph, cx, legW, hipH, footH, legL, legR};
    switch (L.legs) {
        case Legs::Trousers:
        case Legs::Metal:
        case Legs::Fur:
        case Legs::Stone:
            drawTrousersLegs(pants, L, trim, rng);
            break;
        case Legs::Shorts:
            drawShortsLegs(pants, L);
            break;
        case Legs::Skirt:
        case Legs::Kilt:
        case Legs::Loincloth:
        case Legs::Dress:
            drawSkirtLegs(pants, L, trim);
            break;
        case Legs::Robe:
        case Legs::Hakama:
            drawRobeLegs(pants, L);
            break;
        case Legs::Bones:
            drawBonesLegs(pants, L);
            break;
        case Legs::Roots:
            drawRootsLegs(pants, L);
            break;
        case Legs::Tail:
            drawTailLegs(pants, L);
            break;
        case Legs::Hooves:
            drawHoovesLegs(pants, L);
            break;
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// 4. Heads
// ---------------------------------------------------------------------------------------------
// A head picture: face box F (w x h) plus room above (top), below (bottom) and at the sides;
// padded so that the face's upper 45 % stays above the anchor line, whatever sticks out.
struct HeadBox {
    Picture pic;
    double fx, fy, fw, fh;  // face box in the picture
    double cx() const { return fx + fw / 2; }
};

HeadBox headBox(const std::string& name, double fw, double fh, double top, double bottom,
                double side) {
    // Room above and below is kept at 45 to 55, the same ratio as the anchor line divides the
    // picture, so the line crosses the face 45 % down whatever the padding. For a face 100 tall,
    // top 20 and bottom 110 give rooms of 90 and 110: of the 300 in all, 45 % is 135, which is 90
    // plus 45.
    const double T = std::max(top, bottom * 0.45 / 0.55);
    const double B = T * 0.55 / 0.45;
    const double extraBottom = std::max(B, bottom);
    // With the bottom room grown, keep the anchor point: top' = 0.818 * bottom'.
    const double topRoom = std::max(T, extraBottom * 0.45 / 0.55);
    const double bottomRoom = topRoom * 0.55 / 0.45;
    // Rounded up so that the asked-for room is never cut short, which may shift the anchor by less
    // than a pixel. The face box itself keeps its exact place: `side` from the left and `topRoom`
    // from the top.
    HeadBox box{Picture(name, static_cast<int>(std::ceil(fw + 2 * side)),
                        static_cast<int>(std::ceil(fh + topRoom + bottomRoom))),
                side, topRoom, fw, fh};
    return box;
}

Picture drawHead(int index, const HeroLook& hero) {
    const std::string name = heroName(index) + "Head.png";
    const Look& L = hero.look;
    // Both measures come from the body's width, so a taller body doesn't get a longer face.
    const double fw = std::round(L.W * 0.72), fh = std::round(L.W * 0.66);
    HeadBox hb = headBox(name, fw, fh, hero.room.top, hero.room.bottom, hero.room.side);
    auto holder = hb.pic.draw();
    const double y = hb.fy, w = hb.fw, h = hb.fh;
    Rng rng(name);
    Env env;
    // Head drawings are data and know the hero only through this environment: the look for
    // colours, the random source, and the face box with measures derived from it. They can use the
    // slots filled here, so a drawing that needs another measure needs another line in this list.
    env.look = &L;
    env.rng = &rng;
    env[Slot::X] = hb.fx;
    env[Slot::Y] = y;
    env[Slot::W] = w;
    env[Slot::H] = h;
    env[Slot::Cx] = hb.cx();
    // 45 % down the face, the height at which headBox puts the anchor line, so the eyes stay level
    // with the anchor for every hero.
    env[Slot::EyeY] = y + h * 0.45;
    env[Slot::Gap] = w * 0.2;
    env[Slot::Er] = w * 0.1;
    // A missing drawing is reported and the blank picture is still returned, with its proper name
    // and size, so the remaining parts and heroes can be made.
    if (const Drawing* head = heroHead(heroName(index))) {
        drawShapes(holder.get(), *head, env, name);
    } else {
        std::fprintf(stderr, "assetgen: %s: no head drawing for this hero, left empty\n",
                     name.c_str());
    }
    return hb.pic;
}

// ---------------------------------------------------------------------------------------------
// 5. Accessories
// ---------------------------------------------------------------------------------------------
Picture drawAccessory(int index, const Accessory& accessory) {
    // No size means no picture, and the default one is returned without a message. drawHero asks
    // the layout whether there is an accessory, while the size is in the look, so both must be set
    // for one to appear.
    if (accessory.width <= 0 || accessory.height <= 0) {
        return {};
    }
    Picture p(heroName(index) + "Accessories.png", accessory.width, accessory.height);
    if (const Drawing* shapes = heroAccessory(heroName(index))) {
        auto cr = p.draw();
        // Left without a look, a random source or body measures. Accessory shapes must therefore
        // bring their own colours and pixel positions, and can't refer to the hero's colours as a
        // head can.
        Env env;
        drawShapes(cr.get(), *shapes, env, p.name());
    } else {
        std::fprintf(stderr, "assetgen: %s: no accessory drawing for this hero, left empty\n",
                     p.name().c_str());
    }
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 6. drawHero
// ---------------------------------------------------------------------------------------------
HeroParts drawHero(int index) {
    // Gathers the hero's parts, each made from its own section of the look. The parts don't depend
    // on each other, except that the right hand needs the left one.
    const HeroLook& hero = heroLook(index);
    const Look& L = hero.look;
    HeroParts parts;
    parts.body = drawBody(index, L, hero.body);
    parts.leftHand = drawArm(index, L, hero.arms);
    // A mirror image, so the left hand has to be finished first. Whatever the trim adds to one
    // arm, such as a gem or a tattoo, appears on the other as well.
    parts.rightHand = parts.leftHand.mirrored(heroName(index) + "RightHand.png");
    parts.pants = drawPants(index, L, hero.legs);
    parts.head = drawHead(index, hero);
    // Without an accessory in the layout this part stays as HeroParts created it, and
    // drawAccessory isn't called, so a hero that carries nothing causes no message.
    if (hasAccessory(heroLayout(index))) {
        parts.accessory = drawAccessory(index, hero.accessory);
    }
    return parts;
}

}  // namespace assetgen
