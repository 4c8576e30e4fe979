// The heroes' heads, one drawing each, around the face box that HeroArt.cpp frames in the
// head picture. Contents:
//   1. Face kit - eyes, mouths, hair, beards and horns, shared by the heads
//   2. Heads    - one per hero, in roster order

#include <algorithm>
#include <cmath>

#include "tools/assetgen/HeroLooks.h"

namespace assetgen::heroart {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Face kit
// ---------------------------------------------------------------------------------------------
void eye(cairo_t* cr, double x, double y, double r, Col iris = kInk, double look = 0.15) {
    // The white goes down first, then the iris, then the highlight, because each later ellipse
    // sits on the one before. `look` shifts the iris sideways as a fraction of r: its half width
    // is 0.55r, so it stays inside the white while `look` is between -0.45 and 0.45. At the
    // default 0.15 its right edge reaches 0.7r.
    shape(cr, kWhite, [&](cairo_t* c) { ellipse(c, x, y, r, r * 1.1); }, {2.5, 1.5, false});
    flat(cr, iris, [&](cairo_t* c) { ellipse(c, x + r * look, y + r * 0.1, r * 0.55, r * 0.62); });
    // The highlight ignores `look` and stays near the eye's centre, from -0.15r to 0.25r across.
    // An iris turned by 0.2 or -0.2 still reaches under it, so the glint keeps a coloured ground
    // either way.
    flat(cr, kWhite, [&](cairo_t* c) { ellipse(c, x + r * 0.05, y - r * 0.25, r * 0.2, r * 0.2); });
}

// `gap` is half the distance between the two eyes, so their centres lie 2 * gap apart. The
// opposite signs of the last argument turn both irises towards the nose: with r = 20, the left one
// moves 4 to the right and the right one 4 to the left. Heads that need another gaze call eye()
// themselves.
void eyes(cairo_t* cr, double cx, double y, double gap, double r, Col iris = kInk) {
    eye(cr, cx - gap, y, r, iris, 0.2);
    eye(cr, cx + gap, y, r, iris, -0.2);
}

// Simple eyes without a white: the given colour is the whole eye. Both highlights move the same
// way, 0.3r to the right, instead of mirroring each other, so that they look lit from one side.
void dotEyes(cairo_t* cr, double cx, double y, double gap, double r, Col c = kInk) {
    flat(cr, c, [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 1.15);
        ellipse(k, cx + gap, y, r, r * 1.15);
    });
    flat(cr, kWhite, [&](cairo_t* k) {
        ellipse(k, cx - gap + r * 0.3, y - r * 0.35, r * 0.3, r * 0.3);
        ellipse(k, cx + gap + r * 0.3, y - r * 0.35, r * 0.3, r * 0.3);
    });
}

// The translucent halo must come before the core, or it would tint the bright centre. It reaches
// 1.8r sideways, so the two halos begin to overlap once `gap` is below 1.8r; the cores do so below
// r.
void glowEyes(cairo_t* cr, double cx, double y, double gap, double r, Col c) {
    flat(cr, withAlpha(c, 0.35), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r * 1.8, r * 1.6);
        ellipse(k, cx + gap, y, r * 1.8, r * 1.6);
    });
    flat(cr, lighter(c, 0.5), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 0.8);
        ellipse(k, cx + gap, y, r, r * 0.8);
    });
}

// `slant` raises the outer ends and lowers the inner ends by the same amount. With y growing
// downwards, a positive value gives a scowl: slant 5 at y = 100 puts the outer ends at 95 and the
// inner ends at 105. A negative value lifts the inner ends instead. With `gap` and `slant` both 0
// the two strokes coincide and form one bar centred on cx.
void brows(cairo_t* cr, double cx, double y, double gap, double len, double slant, Col c,
           double width = 7) {
    line(cr, c, width, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap - len / 2, y - slant);
        cairo_line_to(k, cx - gap + len / 2, y + slant);
        cairo_move_to(k, cx + gap + len / 2, y - slant);
        cairo_line_to(k, cx + gap - len / 2, y + slant);
    });
}

void smile(cairo_t* cr, double cx, double y, double w, double depth, double width = 5) {
    line(cr, darker(hex(0x8a3b2e), 0.8), width, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y);
        cairo_curve_to(k, cx - w / 4, y + depth, cx + w / 4, y + depth, cx + w / 2, y);
    });
}

// The 1.3 makes up for the curve reaching just three quarters of the way to its control points:
// 0.75 * 1.3 is about 0.98, so the mouth comes out nearly h deep. The upper lip is the straight
// edge made by closing the path. Changing the curve also changes how much room the teeth have.
void grin(cairo_t* cr, double cx, double y, double w, double h) {
    shape(cr, hex(0x7a2530),
          [&](cairo_t* k) {
              cairo_move_to(k, cx - w / 2, y);
              cairo_curve_to(k, cx - w / 3, y + h * 1.3, cx + w / 3, y + h * 1.3, cx + w / 2, y);
              cairo_close_path(k);
          },
          {3, 1, false});
    // The teeth are painted over the finished mouth. The band is 0.72w wide so that its lower
    // corners stay inside the narrowing curve. For w = 100 and h = 20 it spans 72 across and runs
    // from 1 to 8 below the lip.
    flat(cr, kWhite,
         [&](cairo_t* k) { roundRect(k, cx - w * 0.36, y + 1, w * 0.72, h * 0.35, 3); });
}

// The bend is fixed and doesn't grow with w: the ends hang 4 below y and the middle rises to about
// 2.75 above it. A wide frown therefore looks flatter than a narrow one.
void frown(cairo_t* cr, double cx, double y, double w, double width = 5) {
    line(cr, darker(hex(0x8a3b2e), 0.7), width, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y + 4);
        cairo_curve_to(k, cx - w / 4, y - 5, cx + w / 4, y - 5, cx + w / 2, y + 4);
    });
}

// The colour is derived from the skin passed in, so the nose suits whatever tone the hero has.
// Heads with a beard or moustache that reaches this high have to draw the nose after it.
void nose(cairo_t* cr, double cx, double y, double r, Col skin) {
    flat(cr, darker(skin, 0.85), [&](cairo_t* k) { ellipse(k, cx, y, r, r * 0.8); });
}

// The blush is translucent and takes its tone from what is already painted, so it belongs after
// the face. As in eyes(), `gap` is half the spacing; the callers pass about 1.3 to 1.4 times the
// eye gap to set the cheeks outside the eyes.
void cheeks(cairo_t* cr, double cx, double y, double gap, double r) {
    flat(cr, withAlpha(hex(0xff7a8a), 0.35), [&](cairo_t* k) {
        ellipse(k, cx - gap, y, r, r * 0.6);
        ellipse(k, cx + gap, y, r, r * 0.6);
    });
}

// The usual face: a soft rounded square of skin.
void faceBase(cairo_t* cr, double x, double y, double w, double h, Col skin, double round = 0.45) {
    // The corner radius is a share of the shorter side, so it can't exceed half of that side while
    // `round` is at most 0.5. A face of 100 x 120 at 0.45 gets a radius of 45; at 0.5 its short
    // ends become full half circles.
    shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h, std::min(w, h) * round); });
}

// The path climbs from the right height of the left temple over the crown to the right temple,
// then comes back along the fringe. The crown peaks at about y + 0.08h, not at y, which is why
// callers start the cap a few units above the face. The middle of the fringe lies near y + 0.43h.
// In the Basic head, with a face 100 high, that puts the crown about 3 above the face and the
// fringe about 18 below its top.
void hairCap(cairo_t* cr, double x, double y, double w, double h, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, x, y + h * 0.62);
        cairo_curve_to(k, x - 4, y - h * 0.1, x + w + 4, y - h * 0.1, x + w, y + h * 0.62);
        cairo_curve_to(k, x + w * 0.8, y + h * 0.3, x + w * 0.3, y + h * 0.42, x, y + h * 0.62);
        cairo_close_path(k);
    });
}

// The upper edge sags by 0.15h in the middle, which leaves room for the face above it, and the tip
// lies exactly at y + h. Callers use that to fix the overhang: starting at 0.5 of the face with a
// height of 0.5 of the face plus 55 puts the tip 55 below the chin, whatever the face height. When
// moving the start, change the height's fraction too so that the two still add up to one.
void beard(cairo_t* cr, double cx, double y, double w, double h, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, cx - w / 2, y);
        cairo_curve_to(k, cx - w / 2, y + h * 0.8, cx - w * 0.2, y + h, cx, y + h);
        cairo_curve_to(k, cx + w * 0.2, y + h, cx + w / 2, y + h * 0.8, cx + w / 2, y);
        cairo_curve_to(k, cx + w * 0.25, y + h * 0.2, cx - w * 0.25, y + h * 0.2, cx - w / 2, y);
        cairo_close_path(k);
    });
}

// The outline runs from the top centre to the left tip, back under to the centre, out to the right
// tip and home along the top. The tips lie 0.55w from the centre, so the moustache is 1.1w wide in
// total. `droop` lowers just the tips, while the curve's control points stay put, which makes the
// ends hang more steeply.
void moustache(cairo_t* cr, double cx, double y, double w, Col c, double droop = 0) {
    shape(cr, c,
          [&](cairo_t* k) {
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

// (bx, by) is the middle of the base, which is a vertical edge `thick` high, and (tx, ty) is the
// tip. The offsets use the signed distance from base to tip, so swapping the side of the tip
// mirrors the horn without further changes. The base is left blunt, so a head has to cover it with
// a later shape.
void horn(cairo_t* cr, double bx, double by, double tx, double ty, double thick, Col c) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, bx, by - thick / 2);
        cairo_curve_to(k, (bx + tx) / 2, by - thick, tx, (by + ty) / 2, tx, ty);
        cairo_curve_to(k, tx - (tx - bx) * 0.2, (by + ty) / 2 + thick * 0.3, (bx + tx) / 2,
                       by + thick * 0.2, bx, by + thick / 2);
        cairo_close_path(k);
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 2. Heads
// ---------------------------------------------------------------------------------------------
// Samurai: kabuto with a golden crest
void drawSamuraiHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Look& L = f.look;
    // The face, eyes and moustache are painted before the helmet, whose lower edge then cuts
    // across the forehead. Drawing the helmet first would let the face cover it.
    faceBase(cr, x, y, w, h, skin);
    eyes(cr, cx, eyeY + 6, gap, er * 0.85);
    brows(cr, cx, eyeY - 14, gap, 30, 5, kInk);
    moustache(cr, cx, y + h * 0.72, w * 0.4, kInk, 6);
    // The dome peaks about 0.16h above the face. Its sides flare 26 beyond the face and end lower
    // than the brim, at 0.42h against 0.3h, which forms the side flaps. The brim's middle rises to
    // about 0.17h.
    shape(cr, L.shirt, [&](cairo_t* k) {
        cairo_move_to(k, x - 26, y + h * 0.42);
        cairo_curve_to(k, x - 10, y - h * 0.35, x + w + 10, y - h * 0.35, x + w + 26, y + h * 0.42);
        cairo_line_to(k, x + w + 10, y + h * 0.3);
        cairo_curve_to(k, x + w * 0.7, y + h * 0.12, x + w * 0.3, y + h * 0.12, x - 10,
                       y + h * 0.3);
        cairo_close_path(k);
    });
    // The crest is a crescent standing on the point (cx, y - 0.05h), with its two tips at 0.38w to
    // either side and 0.55h up. The hollow between them dips to about 0.36h above the face.
    shape(cr, hex(0xf2c230), [&](cairo_t* k) {
        cairo_move_to(k, cx, y - h * 0.05);
        cairo_curve_to(k, cx - w * 0.35, y - h * 0.2, cx - w * 0.45, y - h * 0.45, cx - w * 0.38,
                       y - h * 0.55);
        cairo_curve_to(k, cx - w * 0.25, y - h * 0.3, cx + w * 0.25, y - h * 0.3, cx + w * 0.38,
                       y - h * 0.55);
        cairo_curve_to(k, cx + w * 0.45, y - h * 0.45, cx + w * 0.35, y - h * 0.2, cx,
                       y - h * 0.05);
        cairo_close_path(k);
    });
    // The disc shares its centre with the crest's lowest point, so it hides the sharp corner where
    // the two sides meet. Move both together.
    shape(cr, hex(0xf2c230), [&](cairo_t* k) { ellipse(k, cx, y - h * 0.05, 12, 12); }, {3, 1});
}

// Bane: the breathing mask
void drawBaneHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    faceBase(cr, x, y, w, h, skin);
    eyes(cr, cx, eyeY - 4, gap, er * 0.8);
    brows(cr, cx, eyeY - 22, gap, 32, -6, darker(skin, 0.45), 8);
    // The mask is inset by 6 on both sides and ends at 0.98h, so a rim of skin remains around it.
    // The grille bars and straps that follow rely on these edges.
    shape(cr, hex(0x3a3f46),
          [&](cairo_t* k) { roundRect(k, x + 6, y + h * 0.52, w - 12, h * 0.46, 22); });
    // Five bars step by 0.13w. The first starts at 0.2w and the last at 0.2 + 4 * 0.13 = 0.72w,
    // ending at 0.79w, which keeps the row roughly centred. The bars span 0.58h to 0.92h, inside
    // the mask's 0.52h to 0.98h.
    for (int i = 0; i < 5; ++i) {
        shape(cr, hex(0x8a939c),
              [&](cairo_t* k) {
                  roundRect(k, x + w * 0.2 + i * w * 0.13, y + h * 0.58, w * 0.07, h * 0.34, 5);
              },
              {2, 1, false});
    }
    // The straps start on the mask's side edges, at x + 6 and x + w - 6, and run up to 6 outside
    // the face, so they seem to go round the head. A changed mask inset has to be repeated here.
    line(cr, hex(0x2a2d33), 8, [&](cairo_t* k) {
        cairo_move_to(k, x + 6, y + h * 0.6);
        cairo_line_to(k, x - 6, y + h * 0.35);
        cairo_move_to(k, x + w - 6, y + h * 0.6);
        cairo_line_to(k, x + w + 6, y + h * 0.35);
    });
}

// Amazon: long hair and a tiara
void drawAmazonHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0x3a2418);
    // The long hair is a slab behind the face, 24 wider on both sides and ending 50 below the
    // chin. The face then hides its middle, and hairCap() adds the same colour back in front as a
    // fringe.
    shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 24, y - 6, w + 48, h + 56, 50); });
    faceBase(cr, x, y, w, h, skin);
    hairCap(cr, x - 6, y - 10, w + 12, h * 0.6, hair);
    // The four points make an upward chevron: the arms start at 0.12h, the peak rises to 0.12h
    // above the face and the underside bends in at 0.04h. The red stone drawn next is centred at
    // 0.02h, close to that inner corner.
    shape(cr, hex(0xf2c230),
          [&](cairo_t* k) {
              polygon(k, {x + w * 0.2, y + h * 0.12, cx, y - h * 0.12, x + w * 0.8, y + h * 0.12,
                          cx, y + h * 0.04});
          },
          {3, 1});
    shape(cr, hex(0xe23b3b), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.02, 7, 7); }, {2, 1});
    eyes(cr, cx, eyeY + 8, gap, er);
    // The lashes start at gap + er from the centre, which is the outer edge of the eyes just
    // drawn, and flick 7 outwards and 6 up. They fit because eyes() got the unscaled er; scaling
    // the eyes would detach them.
    line(cr, kInk, 3, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap - er, eyeY - 2);
        cairo_line_to(k, cx - gap - er - 7, eyeY - 8);
        cairo_move_to(k, cx + gap + er, eyeY - 2);
        cairo_line_to(k, cx + gap + er + 7, eyeY - 8);
    });
    smile(cr, cx, y + h * 0.75, w * 0.22, 10);
    cheeks(cr, cx, y + h * 0.66, gap * 1.3, 12);
}

// Terminator: half a face of metal, a red eye
void drawTerminatorHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    faceBase(cr, x, y, w, h, skin, 0.35);
    // The metal half is made by clipping to the right of cx and painting the whole face outline
    // again. It must use the same box and the same 0.35 rounding as faceBase() above, or the two
    // halves would not meet along the edge. The clip rectangle is 10 taller at the top and bottom
    // so that it cuts just at the centre line.
    cairo_save(cr);
    cairo_rectangle(cr, cx, y - 10, w, h + 20);
    cairo_clip(cr);
    shape(cr, hex(0xb9c1cc), [&](cairo_t* k) { roundRect(k, x, y, w, h, std::min(w, h) * 0.35); },
          {0, 4, true});
    // Restoring the state removes the clip. Without it, the dark lens on the left would vanish,
    // and the scar, hair and mouth would lose their left halves.
    cairo_restore(cr);
    // The ragged line weaves around cx, from 8 to its right to 4 to its left, and breaks up the
    // straight seam left by the clip.
    line(cr, darker(skin, 0.6), 4, [&](cairo_t* k) {
        cairo_move_to(k, cx, y + h * 0.15);
        cairo_line_to(k, cx + 8, y + h * 0.4);
        cairo_line_to(k, cx - 4, y + h * 0.6);
        cairo_line_to(k, cx + 6, y + h * 0.95);
    });
    flat(cr, hex(0x16161a),
         [&](cairo_t* k) { roundRect(k, cx - gap - er * 1.6, eyeY - er, er * 3.2, er * 1.8, 6); });
    glowEyes(cr, cx + gap * 2, eyeY, 0, er * 0.8, hex(0xff2a2a));
    flat(cr, hex(0xff2a2a), [&](cairo_t* k) { ellipse(k, cx + gap, eyeY, er * 0.5, er * 0.5); });
    hairCap(cr, x - 3, y - 6, w + 6, h * 0.42, hex(0x2a2420));
    frown(cr, cx, y + h * 0.8, w * 0.3);
}

// Cyclop: one big eye and a horn
void drawCyclopHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, er = f.er;
    const Col skin = f.look.skin;
    // The horn goes first so that the face covers the lower part of its base, which spans y - 6 to
    // y + 18. The tip leans 10 to the right of the base and ends 38 above the face.
    horn(cr, cx - 10, y + 6, cx, y - 38, 24, hex(0xf4efe6));
    faceBase(cr, x, y, w, h, skin, 0.5);
    // A `look` of 0 keeps the iris in the middle, since there is no second eye for it to turn
    // towards. The white reaches 1.1 * 2.1 = 2.31 er upwards, and the brow is centred at 2.4 er,
    // so it rests on the top of the eye. Enlarging the eye means raising the brow.
    eye(cr, cx, eyeY, er * 2.1, hex(0xd04a2a), 0);
    // With no gap and no slant, the two brows fall on each other and read as a single bar 60 long.
    brows(cr, cx, eyeY - er * 2.4, 0, 60, 0, darker(skin, 0.5), 9);
    grin(cr, cx, y + h * 0.76, w * 0.5, 16);
    flat(cr, kWhite, [&](cairo_t* k) {
        polygon(k, {cx - 20, y + h * 0.77, cx - 12, y + h * 0.77, cx - 16, y + h * 0.9});
        polygon(k, {cx + 12, y + h * 0.77, cx + 20, y + h * 0.77, cx + 16, y + h * 0.9});
    });
}

// Ktulhu: octopus dome, face tentacles
void drawKtulhuHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Look& L = f.look;
    // The generator is made here from the hero's name, so the spots take nothing from a random
    // state shared with other heads. Numbers drawn earlier in this function would shift the spots
    // that follow.
    Rng rng(f.name);
    shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.3, w * 0.55, h * 0.75); });
    // Five tentacles are rooted from 0.15w to 0.15 + 4 * 0.175 = 0.85w. The term (i - 2) * 10 fans
    // them out from the middle one, and the odd and even ones curl to opposite sides by 12. They
    // end 60 below the chin, so the picture needs that much room under the face box.
    for (int i = 0; i < 5; ++i) {
        const double tx = x + w * (0.15 + i * 0.175);
        shape(cr, darker(L.skin, 0.9),
              [&](cairo_t* k) {
                  cairo_move_to(k, tx - 14, y + h * 0.6);
                  cairo_curve_to(k, tx - 12, y + h + 20, tx + (i - 2) * 10, y + h + 40,
                                 tx + (i % 2 ? 12 : -12), y + h + 60);
                  cairo_curve_to(k, tx + 2, y + h + 30, tx + 14, y + h + 10, tx + 14, y + h * 0.6);
                  cairo_close_path(k);
              },
              {4, 2, false});
    }
    glowEyes(cr, cx, eyeY, gap * 1.1, er * 0.9, hex(0xf6e23a));
    brows(cr, cx, eyeY - 18, gap * 1.1, 30, -5, darker(L.skin, 0.5), 7);
    // The spots stay between 0.3h above the face's top and 0.15h below it, on the upper part of
    // the dome, which itself reaches 0.45h above. That keeps them clear of the tentacles, which
    // start at 0.6h.
    for (int i = 0; i < 6; ++i) {
        flat(cr, L.accent, [&](cairo_t* k) {
            ellipse(k, x + rng.range(0.2, 0.8) * w, y + rng.range(-0.3, 0.15) * h, 7, 5);
        });
    }
}

// Eagle: white head, hooked beak
void drawEagleHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap, er = f.er;
    const Look& L = f.look;
    shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.5, w * 0.52, h * 0.56); });
    // Three feathers stand 18 apart, with their tips at cx - 6, cx + 12 and cx + 30. Their feet
    // lie just below y, where they overlap the head of the same colour, so the tuft looks grown
    // on.
    for (int i = 0; i < 3; ++i) {
        shape(cr, L.accent,
              [&](cairo_t* k) {
                  polygon(k, {cx - 20 + i * 18, y + 4, cx - 6 + i * 18, y - 24, cx + 4 + i * 18,
                              y + 6});
              },
              {3, 1, false});
    }
    // The head is seen partly from the side: the beak points right and its hooked tip, at 0.62w
    // from the centre, lies beyond the 0.52w radius of the head. It covers the place where a
    // second eye would be, so a single eye is drawn on the left, looking towards the beak.
    shape(cr, hex(0xf5c542), [&](cairo_t* k) {
        cairo_move_to(k, cx - 28, y + h * 0.52);
        cairo_curve_to(k, cx, y + h * 0.38, cx + w * 0.55, y + h * 0.42, cx + w * 0.62,
                       y + h * 0.78);
        cairo_curve_to(k, cx + w * 0.5, y + h * 0.68, cx + w * 0.35, y + h * 0.75, cx + 20,
                       y + h * 0.82);
        cairo_curve_to(k, cx - 10, y + h * 0.8, cx - 28, y + h * 0.7, cx - 28, y + h * 0.52);
        cairo_close_path(k);
    });
    eye(cr, cx - gap * 0.9, eyeY - 6, er * 0.9, hex(0xc77a1a), 0.25);
    brows(cr, cx - gap * 0.9, eyeY - 20, 0, 34, 6, kInk, 8);
}

// Paul Bunyan: beanie and a big beard
void drawPaulBunyanHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Look& L = f.look;
    const Col b = hex(0x3a2418);
    faceBase(cr, x, y, w, h, skin);
    // Layers build up from the back: beard, then a slightly darker moustache so that it stands out
    // from the beard, then the nose above both. Drawing the beard later would bury them.
    beard(cr, cx, y + h * 0.5, w * 1.05, h * 0.5 + 55, b);
    moustache(cr, cx, y + h * 0.62, w * 0.55, darker(b, 0.9));
    eyes(cr, cx, eyeY, gap, er * 0.85);
    cheeks(cr, cx, y + h * 0.56, gap * 1.4, 12);
    nose(cr, cx, y + h * 0.56, 12, skin);
    // The beanie's dome tops out at about 0.26h above the face and closes with a straight edge at
    // 0.3h. The cuff drawn next covers 0.16h to 0.36h and so hides that edge, and the pompom at
    // 0.28h above the face sits on the top.
    shape(cr, L.shirt, [&](cairo_t* k) {
        cairo_move_to(k, x - 6, y + h * 0.3);
        cairo_curve_to(k, x - 4, y - h * 0.45, x + w + 4, y - h * 0.45, x + w + 6, y + h * 0.3);
        cairo_close_path(k);
    });
    shape(cr, darker(L.shirt, 0.8),
          [&](cairo_t* k) { roundRect(k, x - 8, y + h * 0.16, w + 16, h * 0.2, 10); });
    shape(cr, hex(0xf2e3c0), [&](cairo_t* k) { ellipse(k, cx, y - h * 0.28, 16, 14); });
}

// Robo: a screen face and an antenna
void drawRoboHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Look& L = f.look;
    // The mast goes down before the case and ends at its top edge. The bulb comes after the mast
    // and is centred 4 above its upper end, with a radius of 10, so it swallows that end.
    line(cr, hex(0x56667a), 6, [&](cairo_t* k) {
        cairo_move_to(k, cx, y);
        cairo_line_to(k, cx, y - 40);
    });
    shape(cr, hex(0xf24a4a), [&](cairo_t* k) { ellipse(k, cx, y - 44, 10, 10); }, {3, 1});
    // The side pieces are 16 wide but stick out by 10; the other 6 are tucked under the case,
    // which is painted after them. This avoids a gap between the parts.
    shape(cr, L.skin,
          [&](cairo_t* k) {
              roundRect(k, x - 10, y + 4, 16, h * 0.5, 6);
              roundRect(k, x + w - 6, y + 4, 16, h * 0.5, 6);
          },
          {3, 1, false});
    shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x, y, w, h, 18); });
    shape(cr, hex(0x1d2636), [&](cairo_t* k) { roundRect(k, x + 14, y + 16, w - 28, h - 40, 12); },
          {3, 1, false});
    glowEyes(cr, cx, eyeY - 2, gap, er * 0.75, hex(0x3fe0f5));
    // The mouth is a zigzag of four steps of 11, from cx - 22 to cx + 22. Odd points are lifted by
    // 6, so the heights run 0, -6, 0, -6, 0 and both ends lie level. Keep the number of steps even
    // if you want that symmetry.
    line(cr, hex(0x3fe0f5), 5, [&](cairo_t* k) {
        cairo_move_to(k, cx - 22, y + h * 0.7);
        for (int i = 1; i <= 4; ++i) {
            cairo_line_to(k, cx - 22 + i * 11, y + h * 0.7 + (i % 2 ? -6 : 0));
        }
    });
}

// Grapplor: a wrestler's mask
void drawGrapplorHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Look& L = f.look;
    // The whole head is filled with the shirt's colour because it is a mask, not skin. Real skin
    // appears later, in the small opening around the mouth.
    faceBase(cr, x, y, w, h, L.shirt, 0.48);
    // The factor s, -1 or 1, mirrors one flame-shaped patch about cx. The two outlines start 6 off
    // the centre, which leaves a strip of 12 between them, and each is closed before the next one
    // starts so that they stay separate.
    shape(cr, L.accent,
          [&](cairo_t* k) {
              for (int s : {-1, 1}) {
                  cairo_move_to(k, cx + s * 6, eyeY + er * 1.6);
                  cairo_curve_to(k, cx + s * w * 0.45, eyeY + er, cx + s * w * 0.5, eyeY - er * 2,
                                 cx + s * w * 0.2, eyeY - er * 3.2);
                  cairo_curve_to(k, cx + s * w * 0.3, eyeY - er, cx + s * w * 0.15, eyeY,
                                 cx + s * 6, eyeY + er * 1.6);
                  cairo_close_path(k);
              }
          },
          {3, 1, false});
    eyes(cr, cx, eyeY, gap, er * 0.9);
    // This opening must come before the grin, which lies inside it: it is 0.4w wide and the grin
    // 0.26w. Without it the mouth would sit directly on the cloth.
    flat(cr, skin, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.8, w * 0.2, h * 0.13); });
    grin(cr, cx, y + h * 0.76, w * 0.26, 10);
    line(cr, hex(0xf2f2f2), 3, [&](cairo_t* k) {
        cairo_move_to(k, cx, y + 4);
        cairo_line_to(k, cx, eyeY - er * 1.4);
    });
}

// Basic: friendly face, brown hair
void drawBasicHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0x6b3f22);
    faceBase(cr, x, y, w, h, skin);
    hairCap(cr, x - 4, y - 8, w + 8, h * 0.62, hair);
    // The tuft has the hair's colour and its foot overlaps the cap, so just the leaning tip, 22
    // above the face, changes the outline.
    shape(cr, hair,
          [&](cairo_t* k) {
              polygon(k, {cx - 10, y - 2, cx + 16, y - 22, cx + 10, y + 6});
          },
          {3, 1, false});
    eyes(cr, cx, eyeY + 6, gap, er);
    smile(cr, cx, y + h * 0.74, w * 0.3, 14);
    cheeks(cr, cx, y + h * 0.66, gap * 1.35, 12);
}

// Neanderthal: wild hair, heavy brow
void drawNeanderthalHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0x5a3a1e);
    // Nine tufts from 0.05w to about 0.95w, every second one 8 lower, give an uneven hairline.
    // They are painted behind the face, which hides their lower parts.
    for (int i = 0; i < 9; ++i) {
        shape(cr, hair,
              [&](cairo_t* k) {
                  ellipse(k, x + w * (0.05 + i * 0.112), y + 6 + (i % 2) * 8, 22, 20);
              },
              {3, 1, false});
    }
    // The face starts 6 lower and is 6 shorter, so more of the hair shows while the chin stays at
    // y + h, where the lower features expect it.
    faceBase(cr, x, y + 6, w, h - 6, skin, 0.4);
    shape(cr, darker(skin, 0.85),
          [&](cairo_t* k) { roundRect(k, x + 8, eyeY - 22, w - 16, 18, 9); }, {3, 1, false});
    dotEyes(cr, cx, eyeY + 2, gap, er * 0.55);
    nose(cr, cx, y + h * 0.6, 16, skin);
    // The stubble comes before the mouth. It is translucent, and painted afterwards it would dull
    // the teeth.
    flat(cr, withAlpha(darker(skin, 0.6), 0.35),
         [&](cairo_t* k) { ellipse(k, cx, y + h * 0.82, w * 0.35, h * 0.14); });
    grin(cr, cx, y + h * 0.74, w * 0.34, 12);
    // A missing tooth: this rectangle repeats the mouth colour used inside grin() and paints over
    // the white band. The band ends 1 + 0.35 * 12 = 5.2 below the lip, so a height of 7 covers it.
    // If grin() changes its colour, or this call its height, adjust this line as well.
    flat(cr, hex(0x7a2530), [&](cairo_t* k) { cairo_rectangle(k, cx - 4, y + h * 0.74, 8, 7); });
}

// Punk: pink mohawk
void drawPunkHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    // The spikes fan out 14 apart at the tips, and the middle one is the tallest: the tips lie 42,
    // 54, 66, 54 and 42 above the face. Their feet are below the face's top edge, so the face
    // painted next cuts them off cleanly.
    for (int i = 0; i < 5; ++i) {
        shape(cr, hex(0xff4fb0),
              [&](cairo_t* k) {
                  polygon(k, {cx - 14, y + 10 + i * 4, cx + (i - 2) * 14,
                              y - 66 + std::abs(i - 2) * 12, cx + 14, y + 10 + i * 4});
              },
              {3, 1, false});
    }
    faceBase(cr, x, y, w, h, skin);
    // The thin grey veil suggests shaved hair. It lies on the skin but under the eyes and brows,
    // so they keep their full colours.
    flat(cr, withAlpha(hex(0x6a6a7a), 0.4),
         [&](cairo_t* k) { roundRect(k, x + 4, y + 2, w - 8, h * 0.3, 30); });
    eyes(cr, cx, eyeY + 4, gap, er * 0.9);
    brows(cr, cx, eyeY - 14, gap, 28, -5, kInk);
    grin(cr, cx, y + h * 0.74, w * 0.34, 12);
    line(cr, hex(0xd8d8e0), 3,
         [&](cairo_t* k) { cairo_arc(k, cx + 10, y + h * 0.62, 7, 0, 2 * kPi); });
}

// Zeus: white beard, laurel
void drawZeusHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col w1 = hex(0xf4f4f6);
    // The white mass behind the face forms the hair at the sides. The face is drawn 4 narrower on
    // both sides to let more of it show, and the beard of the same white then joins up with it.
    shape(cr, w1, [&](cairo_t* k) { roundRect(k, x - 20, y - 10, w + 40, h * 0.9, 40); });
    faceBase(cr, x + 4, y, w - 8, h, skin);
    beard(cr, cx, y + h * 0.52, w * 1.1, h * 0.48 + 60, w1);
    moustache(cr, cx, y + h * 0.64, w * 0.55, w1, 8);
    eyes(cr, cx, eyeY + 2, gap, er * 0.8, hex(0x2a64c8));
    brows(cr, cx, eyeY - 15, gap, 32, -3, w1, 9);
    // Seven leaves follow an arc from 1.05 pi to 1.95 pi. With y pointing down, that is the upper
    // half of the ellipse: the middle leaf, i = 3, is at 1.5 pi, directly above the centre at y -
    // 0.15h. They come last so that the wreath lies over the hair and face.
    for (int i = 0; i < 7; ++i) {
        const double a = kPi * (1.05 + i * 0.15);
        shape(cr, hex(0xf3c43b),
              [&](cairo_t* k) {
                  ellipse(k, cx + std::cos(a) * w * 0.55, y + h * 0.35 + std::sin(a) * h * 0.5, 12,
                          7);
              },
              {2, 1, false});
    }
}

// Pharaoh: nemes headdress
void drawPharaohHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    shape(cr, hex(0x2a64c8), [&](cairo_t* k) {
        cairo_move_to(k, x - 30, y + h + 40);
        cairo_line_to(k, x - 24, y + h * 0.2);
        cairo_curve_to(k, x - 10, y - h * 0.3, x + w + 10, y - h * 0.3, x + w + 24, y + h * 0.2);
        cairo_line_to(k, x + w + 30, y + h + 40);
        cairo_line_to(k, x + w - 10, y + h + 40);
        cairo_line_to(k, x + 10, y + h + 40);
        cairo_close_path(k);
    });
    cairo_save(cr);
    // The stripes run right across the cloth at a fixed spacing of 22, the last one 132 below the
    // first. The face is painted afterwards and hides their middle parts, so they remain on the
    // sides of the headdress. Drawing the face earlier would put stripes over it.
    for (int i = 0; i < 7; ++i) {
        line(
            cr, hex(0xf2c230), 8,
            [&](cairo_t* k) {
                cairo_move_to(k, x - 26, y + h * 0.1 + i * 22);
                cairo_line_to(k, x + w + 26, y + h * 0.1 + i * 22);
            },
            false);
    }
    cairo_restore(cr);
    faceBase(cr, x + 8, y + 10, w - 16, h - 6, skin);
    eyes(cr, cx, eyeY + 8, gap * 0.9, er * 0.85);
    // The painted lines begin at gap + er, a little outside the eyes, which here use 0.9 of the
    // gap and 0.85 of the radius. They run 14 outwards and drop by 4.
    line(cr, kInk, 4, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap - er, eyeY + 6);
        cairo_line_to(k, cx - gap - er - 14, eyeY + 10);
        cairo_move_to(k, cx + gap + er, eyeY + 6);
        cairo_line_to(k, cx + gap + er + 14, eyeY + 10);
    });
    shape(cr, hex(0xf2c230), [&](cairo_t* k) { roundRect(k, cx - 8, y + h * 0.82, 16, 40, 6); },
          {3, 1});
    smile(cr, cx, y + h * 0.74, w * 0.2, 6);
    shape(cr, hex(0xf2c230),
          [&](cairo_t* k) {
              polygon(k, {cx - 10, y + 6, cx, y - 30, cx + 10, y + 6});
              ellipse(k, cx, y - 28, 9, 9);
          },
          {3, 1});
}

// Mongol: fur hat, long moustache
void drawMongolHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap;
    const Col skin = f.look.skin;
    faceBase(cr, x, y, w, h, skin);
    // The narrow eyes are plain strokes, 24 wide, with the outer ends 2 lower than the inner ones.
    // The kit's round eyes are not used here, so the face's eye size plays no part.
    line(cr, kInk, 5, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap - 12, eyeY + 4);
        cairo_line_to(k, cx - gap + 12, eyeY + 2);
        cairo_move_to(k, cx + gap - 12, eyeY + 2);
        cairo_line_to(k, cx + gap + 12, eyeY + 4);
    });
    // Both halves of the moustache start at the same point under the nose, so they join without a
    // gap, and they hang 8 below the chin.
    line(cr, kInk, 6, [&](cairo_t* k) {
        cairo_move_to(k, cx, y + h * 0.66);
        cairo_curve_to(k, cx - 20, y + h * 0.64, cx - 30, y + h * 0.75, cx - 32, y + h + 8);
        cairo_move_to(k, cx, y + h * 0.66);
        cairo_curve_to(k, cx + 20, y + h * 0.64, cx + 30, y + h * 0.75, cx + 32, y + h + 8);
    });
    // The crown closes with a straight edge at 0.1h. The fur band drawn after it covers 0.02h to
    // 0.32h and hides that edge, so the order of the two matters.
    shape(cr, hex(0xc9302c), [&](cairo_t* k) {
        cairo_move_to(k, x + 6, y + h * 0.1);
        cairo_curve_to(k, x + 10, y - 50, x + w - 10, y - 50, x + w - 6, y + h * 0.1);
        cairo_close_path(k);
    });
    shape(cr, hex(0x8a6a46),
          [&](cairo_t* k) { roundRect(k, x - 18, y + h * 0.02, w + 36, h * 0.3, 24); });
    // Twelve hairs have eleven spaces between them, hence the division by 11: the first stands at
    // x - 10 and the last at x + w + 10, inside the band's overhang of 18. The relative line needs
    // the current point set by the move just before it.
    for (int i = 0; i < 12; ++i) {
        line(cr, darker(hex(0x8a6a46), 0.7), 3, [&](cairo_t* k) {
            cairo_move_to(k, x - 10 + i * (w + 20) / 11, y + h * 0.08);
            cairo_rel_line_to(k, 3, 16);
        });
    }
}

// King Kong: gorilla
void drawKingKongHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Look& L = f.look;
    shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x - 12, y - 6, w + 24, h + 12, 60); });
    // Two eye patches and the muzzle go into one path, so they are painted in one step and in one
    // colour as a single bare face. The brow bar comes afterwards, because it has to lie across
    // the tops of the patches.
    shape(cr, L.skin,
          [&](cairo_t* k) {
              ellipse(k, cx - w * 0.2, eyeY + 2, w * 0.22, h * 0.2);
              ellipse(k, cx + w * 0.2, eyeY + 2, w * 0.22, h * 0.2);
              ellipse(k, cx, y + h * 0.72, w * 0.36, h * 0.26);
          },
          {4, 2, false});
    shape(cr, darker(L.shirt, 0.8),
          [&](cairo_t* k) { roundRect(k, x + 6, eyeY - 24, w - 12, 16, 8); }, {3, 1, false});
    dotEyes(cr, cx, eyeY + 2, gap, er * 0.55, hex(0x6a3a1a));
    flat(cr, kInk, [&](cairo_t* k) {
        ellipse(k, cx - 10, y + h * 0.62, 7, 5);
        ellipse(k, cx + 10, y + h * 0.62, 7, 5);
    });
    frown(cr, cx, y + h * 0.82, w * 0.3, 6);
}

// Frankenstein: flat top, bolts, stitches
void drawFrankensteinHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    // The bolts are drawn before the head and reach 2 under its edges: the left one ends at x + 2
    // and the right one starts at x + w - 2. The head then covers the inner ends, and 28 of the 30
    // stay visible.
    for (int s : {-1, 1}) {
        shape(cr, hex(0x9aa0aa),
              [&](cairo_t* k) { roundRect(k, s < 0 ? x - 28 : x + w - 2, y + h * 0.6, 30, 18, 5); },
              {3, 1});
    }
    // A fixed radius of 18 replaces the usual face, whose corners grow with its size, to keep the
    // skull boxy.
    shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h, 18); });
    shape(cr, hex(0x1d1d22),
          [&](cairo_t* k) {
              polygon(k, {x - 4, y - 8, x + w + 4, y - 8, x + w + 4, y + h * 0.25, x + w * 0.8,
                          y + h * 0.18, x + w * 0.65, y + h * 0.28, x + w * 0.45, y + h * 0.18,
                          x + w * 0.25, y + h * 0.28, x - 4, y + h * 0.22});
          },
          {3, 1, false});
    // The scar comes after the hair because its upper stitches reach 0.27h, where the fringe hangs
    // to 0.28h. Each of the four stitches leans slightly, 0.01w over its height, and they step by
    // 0.08w along the cut.
    line(cr, kInk, 3, [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.55, y + h * 0.3);
        cairo_line_to(k, x + w * 0.85, y + h * 0.36);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(k, x + w * (0.58 + i * 0.08), y + h * 0.27);
            cairo_line_to(k, x + w * (0.57 + i * 0.08), y + h * 0.39);
        }
    });
    shape(cr, darker(skin, 0.85),
          [&](cairo_t* k) { roundRect(k, x + 10, eyeY - 18, w - 20, 14, 7); }, {3, 1, false});
    dotEyes(cr, cx, eyeY + 4, gap, er * 0.55);
    line(cr, kInk, 5, [&](cairo_t* k) {
        cairo_move_to(k, cx - 24, y + h * 0.78);
        cairo_line_to(k, cx + 24, y + h * 0.78);
    });
}

// Cheerleader: blonde ponytail, bow
void drawCheerleaderHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0xf4cf5a);
    // The ponytail is rooted 10 inside the right edge of the face and painted first, so the face
    // and the cap hide the root. It swings out to the right and needs room there in the picture.
    shape(cr, hair, [&](cairo_t* k) {
        cairo_move_to(k, x + w - 10, y + h * 0.2);
        cairo_curve_to(k, x + w + 50, y, x + w + 50, y + h * 0.8, x + w + 20, y + h * 1.0);
        cairo_curve_to(k, x + w + 24, y + h * 0.6, x + w + 10, y + h * 0.4, x + w - 10,
                       y + h * 0.4);
        cairo_close_path(k);
    });
    faceBase(cr, x, y, w, h, skin);
    hairCap(cr, x - 6, y - 8, w + 12, h * 0.6, hair);
    // Both loops of the bow start from the same point, x + w - 4 at 0.12h, which makes the knot.
    // It is drawn after the hair so that it sits over the root of the ponytail.
    shape(cr, hex(0xe8364f),
          [&](cairo_t* k) {
              polygon(k, {x + w - 4, y + h * 0.12, x + w + 24, y - 10, x + w + 24, y + 30});
              polygon(k, {x + w - 4, y + h * 0.12, x + w - 30, y - 16, x + w - 26, y + 26});
          },
          {3, 1});
    eyes(cr, cx, eyeY + 8, gap, er * 1.05, hex(0x2a9d55));
    smile(cr, cx, y + h * 0.76, w * 0.28, 14);
    cheeks(cr, cx, y + h * 0.68, gap * 1.35, 13);
}

// Minotaur: bull head, horns, nose ring
void drawMinotaurHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    // The horns are mirror images: the bases lie 10 inside the head and the tips 64 outside it.
    // They must precede the head, which covers the blunt bases.
    horn(cr, x + 10, y + h * 0.2, x - 64, y - 40, 30, hex(0xf2e6c8));
    horn(cr, x + w - 10, y + h * 0.2, x + w + 64, y - 40, 30, hex(0xf2e6c8));
    shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h, 50); });
    shape(cr, darker(skin, 0.75),
          [&](cairo_t* k) {
              polygon(k, {cx - 24, y, cx, y + 30, cx + 24, y});
          },
          {3, 1, false});
    shape(cr, hex(0xc99a7a), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.76, w * 0.36, h * 0.24); });
    flat(cr, kInk, [&](cairo_t* k) {
        ellipse(k, cx - 16, y + h * 0.74, 7, 9);
        ellipse(k, cx + 16, y + h * 0.74, 7, 9);
    });
    // An arc from 0 to pi is the lower half of a circle when y points down, so the ring hangs open
    // at the top. Its ends, 14 from the centre, come up just below the nostrils at 16. It follows
    // the muzzle, which would otherwise cover it.
    line(cr, hex(0xf2c230), 6, [&](cairo_t* k) { cairo_arc(k, cx, y + h * 0.86, 14, 0, kPi); });
    eyes(cr, cx, eyeY - 6, gap * 1.2, er * 0.8, hex(0xb02020));
    brows(cr, cx, eyeY - 20, gap * 1.2, 28, -5, kInk);
}

// Vricul: horned helmet, braided beard
void drawVriculHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col beardC = hex(0xd8dbe0);
    faceBase(cr, x, y, w, h, skin);
    beard(cr, cx, y + h * 0.55, w * 0.95, h * 0.45 + 50, beardC);
    // The bead is centred 36 below the chin, while the beard's tip hangs 50 below it, so the beard
    // shows on both sides of the bead like a tied braid.
    shape(cr, hex(0x8a6a46), [&](cairo_t* k) { ellipse(k, cx, y + h + 36, 10, 10); }, {3, 1});
    glowEyes(cr, cx, eyeY + 4, gap, er * 0.7, hex(0x9ff0ff));
    // Here the horns go over the face but under the helmet, which hides their bases. Drawn after
    // it, they would look stuck on the outside with blunt ends.
    horn(cr, x + 10, y + h * 0.12, x - 44, y - 46, 24, hex(0xf2e6c8));
    horn(cr, x + w - 10, y + h * 0.12, x + w + 44, y - 46, 24, hex(0xf2e6c8));
    shape(cr, hex(0x8a939c), [&](cairo_t* k) {
        cairo_move_to(k, x - 6, y + h * 0.3);
        cairo_curve_to(k, x - 4, y - h * 0.4, x + w + 4, y - h * 0.4, x + w + 6, y + h * 0.3);
        cairo_close_path(k);
    });
    // The nose guard starts at 0.2h, above the helmet's lower edge at 0.3h, so the two pieces
    // overlap and read as one.
    shape(cr, hex(0x8a939c),
          [&](cairo_t* k) { roundRect(k, cx - 7, y + h * 0.2, 14, h * 0.38, 5); }, {3, 1});
}

// Zephyr: cloud hair, puffed cheeks
void drawZephyrHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    // The seven puffs run from pi to 2 pi inclusive. The 6.0 matters: with whole numbers, i / 6
    // would be 0 for the first six, and they would pile up at the left end. As written, i = 3
    // gives 1.5 pi, the top of the head.
    for (int i = 0; i < 7; ++i) {
        const double a = kPi * (1.0 + i / 6.0);
        shape(cr, kWhite,
              [&](cairo_t* k) {
                  ellipse(k, cx + std::cos(a) * w * 0.55, y + h * 0.4 + std::sin(a) * h * 0.62, 26,
                          24);
              },
              {3, 2, false});
    }
    faceBase(cr, x, y, w, h, skin, 0.5);
    flat(cr, withAlpha(kWhite, 0.6), [&](cairo_t* k) {
        ellipse(k, cx - gap * 1.5, y + h * 0.68, 20, 16);
        ellipse(k, cx + gap * 1.5, y + h * 0.68, 20, 16);
    });
    dotEyes(cr, cx, eyeY, gap, er * 0.5, hex(0x1d4a7a));
    shape(cr, hex(0x4a7aa8), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.74, 9, 10); },
          {3, 1, false});
    // The breath starts at cx + 14, just right of the round mouth, whose edge is at cx + 9, and
    // trails off to cx + 70.
    line(cr, kWhite, 5, [&](cairo_t* k) {
        cairo_move_to(k, cx + 14, y + h * 0.74);
        cairo_curve_to(k, cx + 40, y + h * 0.7, cx + 50, y + h * 0.85, cx + 70, y + h * 0.75);
    });
}

// Amfibia: fish head, crest, side eyes
void drawAmfibiaHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, er = f.er;
    const Col skin = f.look.skin;
    const Look& L = f.look;
    shape(cr, L.accent,
          [&](cairo_t* k) {
              polygon(k, {cx - 40, y + 10, cx - 20, y - 40, cx, y - 10, cx + 20, y - 44, cx + 40,
                          y + 10});
          },
          {3, 1});
    shape(cr, skin, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.5, w * 0.52, h * 0.55); });
    // The eyes sit on the sides of the head and look outwards, the left one with -0.2 and the
    // right one with 0.2. eyes() would turn them inwards, so eye() is called for each side.
    eye(cr, x + 6, eyeY - 6, er * 1.3, kInk, -0.2);
    eye(cr, x + w - 6, eyeY - 6, er * 1.3, kInk, 0.2);
    line(cr, darker(skin, 0.55), 5, [&](cairo_t* k) {
        cairo_move_to(k, cx - w * 0.3, y + h * 0.72);
        cairo_curve_to(k, cx - w * 0.1, y + h * 0.84, cx + w * 0.1, y + h * 0.84, cx + w * 0.3,
                       y + h * 0.72);
    });
    // Three gill lines, 10 apart, appear near the right edge. The arc from 0.6 pi to pi is the
    // lower left part of its circle, so the lines bulge into the face.
    for (int i = 0; i < 3; ++i) {
        line(cr, darker(skin, 0.65), 3, [&](cairo_t* k) {
            cairo_arc(k, x + w - 4, y + h * 0.5 + i * 10, 12, 0.6 * kPi, 1.0 * kPi);
        });
    }
}

// Blade: flat top, dark glasses, goatee
void drawBladeHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    faceBase(cr, x, y, w, h, skin, 0.35);
    shape(cr, kInk, [&](cairo_t* k) { roundRect(k, x + 2, y - 10, w - 4, h * 0.28, 8); },
          {3, 1, false});
    // Both lenses and the bridge form one path and so get one colour and one finish. The bridge
    // runs from lens centre to lens centre, which keeps it joined to them when the gap changes. No
    // eyes are drawn on this head.
    shape(cr, hex(0x16161a),
          [&](cairo_t* k) {
              roundRect(k, cx - gap - er * 1.7, eyeY - er, er * 3.4, er * 1.7, 6);
              roundRect(k, cx + gap - er * 1.7, eyeY - er, er * 3.4, er * 1.7, 6);
              cairo_rectangle(k, cx - gap, eyeY - er * 0.6, gap * 2, 5);
          },
          {2, 1, true, 0.7});
    line(cr, kInk, 7, [&](cairo_t* k) {
        cairo_move_to(k, cx - 20, y + h * 0.72);
        cairo_line_to(k, cx + 20, y + h * 0.72);
        cairo_move_to(k, cx, y + h * 0.82);
        cairo_line_to(k, cx, y + h * 0.96);
    });
}

// Dovahkiin: iron helmet with curved horns
void drawDovahkiinHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    horn(cr, x + 12, y + h * 0.25, x - 42, y - 20, 26, hex(0xd8cdb0));
    horn(cr, x + w - 12, y + h * 0.25, x + w + 42, y - 20, 26, hex(0xd8cdb0));
    faceBase(cr, x, y, w, h, skin);
    beard(cr, cx, y + h * 0.6, w * 0.8, h * 0.4 + 34, hex(0x8a5a2e));
    eyes(cr, cx, eyeY + 8, gap, er * 0.8, hex(0x2a64c8));
    // The outline follows the dome from left to right, then turns back along the inside: up the
    // right cheek piece, across to the nose guard, down and round it, and over to the left cheek.
    // That leaves two openings between 0.3h and 0.5h, where the eyes painted earlier show through.
    // The guard is 16 wide and ends at 0.62h. Reordering the points would close the openings.
    shape(cr, hex(0x8a8f96), [&](cairo_t* k) {
        cairo_move_to(k, x - 8, y + h * 0.5);
        cairo_curve_to(k, x - 8, y - h * 0.35, x + w + 8, y - h * 0.35, x + w + 8, y + h * 0.5);
        cairo_line_to(k, x + w - 8, y + h * 0.5);
        cairo_line_to(k, x + w - 8, y + h * 0.3);
        cairo_line_to(k, cx + 8, y + h * 0.3);
        cairo_line_to(k, cx + 8, y + h * 0.62);
        cairo_line_to(k, cx - 8, y + h * 0.62);
        cairo_line_to(k, cx - 8, y + h * 0.3);
        cairo_line_to(k, x + 8, y + h * 0.3);
        cairo_line_to(k, x + 8, y + h * 0.5);
        cairo_close_path(k);
    });
}

// Khal Drogo: long hair, braid, beard
void drawKhalDrogoHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0x1d1a18);
    shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 22, y - 8, w + 44, h + 40, 40); });
    // The braid's four beads step by 14 but are 18 high, so they overlap into a chain. The last
    // one is centred 52 below the chin, and the gold ring drawn at the end, 60 below the chin with
    // a radius of 8, fits round its lower end.
    shape(cr, hair,
          [&](cairo_t* k) {
              for (int i = 0; i < 4; ++i) {
                  ellipse(k, x - 14, y + h + 10 + i * 14, 10, 9);
              }
          },
          {3, 1, false});
    faceBase(cr, x, y, w, h, skin);
    hairCap(cr, x - 6, y - 8, w + 12, h * 0.42, hair);
    beard(cr, cx, y + h * 0.62, w * 0.75, h * 0.38 + 20, hair);
    eyes(cr, cx, eyeY + 6, gap, er * 0.8);
    brows(cr, cx, eyeY - 10, gap, 30, -4, hair, 8);
    line(cr, hex(0xc9a04a), 4,
         [&](cairo_t* k) { cairo_arc(k, x - 14, y + h + 60, 8, 0, 2 * kPi); });
}

// Shark: pointed snout, toothy grin
void drawSharkHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Look& L = f.look;
    // Both curves meet at the snout, 48 above the face, and their last control points lie at the
    // same height as the tip. This rounds the snout off, while the 10 on either side of the centre
    // keeps it narrow.
    shape(cr, skin, [&](cairo_t* k) {
        cairo_move_to(k, x, y + h);
        cairo_curve_to(k, x - 10, y + h * 0.2, cx - 10, y - 48, cx, y - 48);
        cairo_curve_to(k, cx + 10, y - 48, x + w + 10, y + h * 0.2, x + w, y + h);
        cairo_close_path(k);
    });
    shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.86, w * 0.45, h * 0.26); },
          {4, 2, false});
    grin(cr, cx, y + h * 0.68, w * 0.62, 20);
    // Six teeth step by 0.104w, so they run from -0.26w to -0.26 + 5 * 0.104 = 0.26w around the
    // centre. That fits the mouth, which reaches 0.31w to either side. The points hang 14 down,
    // below the plain white band that grin() has already drawn.
    flat(cr, kWhite, [&](cairo_t* k) {
        for (int i = 0; i < 6; ++i) {
            const double tx = cx - w * 0.26 + i * w * 0.104;
            polygon(k, {tx - 7, y + h * 0.69, tx + 7, y + h * 0.69, tx, y + h * 0.69 + 14});
        }
    });
    dotEyes(cr, cx, eyeY - 4, gap * 1.3, er * 0.5);
    brows(cr, cx, eyeY - 18, gap * 1.3, 24, -5, darker(skin, 0.5), 6);
}

// Gandalf: pointed hat and a long beard
void drawGandalfHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Look& L = f.look;
    const Col grey = hex(0xdcdde0);
    faceBase(cr, x, y, w, h, skin);
    beard(cr, cx, y + h * 0.5, w * 1.05, h * 0.5 + 80, grey);
    moustache(cr, cx, y + h * 0.64, w * 0.6, grey, 10);
    eyes(cr, cx, eyeY + 10, gap, er * 0.75, hex(0x2a64c8));
    brows(cr, cx, eyeY - 6, gap, 38, -6, grey, 10);
    nose(cr, cx, y + h * 0.56, 12, skin);
    // The brim is a flat crescent 40 wider than the face on both sides. At its middle it spans
    // about 0.1h to 0.3h. It is drawn after the face, beard and brows, so it shades whatever
    // reaches up to it.
    shape(cr, L.shirt, [&](cairo_t* k) {
        cairo_move_to(k, x - 40, y + h * 0.22);
        cairo_curve_to(k, x - 10, y + h * 0.06, x + w + 10, y + h * 0.06, x + w + 40, y + h * 0.22);
        cairo_curve_to(k, x + w, y + h * 0.32, x, y + h * 0.32, x - 40, y + h * 0.22);
        cairo_close_path(k);
    });
    // The cone's straight foot lies at 0.18h, within the brim, so no gap opens between them. The
    // tip bends to the right, 0.5w from the centre and 118 above the face, which is the headroom
    // this hat needs.
    shape(cr, L.shirt, [&](cairo_t* k) {
        cairo_move_to(k, x + 8, y + h * 0.18);
        cairo_curve_to(k, x + w * 0.3, y - 40, cx + 10, y - 80, cx + w * 0.5, y - 118);
        cairo_curve_to(k, cx + 20, y - 70, x + w, y - 30, x + w - 8, y + h * 0.18);
        cairo_close_path(k);
    });
}

// Chewbacca: furry face
void drawChewbaccaHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Look& L = f.look;
    Rng rng(f.name);
    shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x - 14, y - 14, w + 28, h + 20, 50); });
    // The angle is drawn once per hair and kept, because both the starting point on the ellipse
    // and the outward direction depend on it. Angle 0 starts at cx + 0.5w and points right; the
    // fur reaches 14 beyond the box there, so the hair of 10 stays inside. At the bottom the fur
    // ends 6 below the face, and the hairs poke out.
    for (int i = 0; i < 30; ++i) {
        const double a = rng.range(0, 2 * kPi);
        line(cr, darker(L.shirt, 0.7), 4, [&](cairo_t* k) {
            cairo_move_to(k, cx + std::cos(a) * w * 0.5, y + h * 0.5 + std::sin(a) * h * 0.5);
            cairo_rel_line_to(k, std::cos(a) * 10, std::sin(a) * 10);
        });
    }
    // The muzzle follows the hairs and covers those that fall within it, so that the mouth and
    // nose get a smooth ground.
    shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.62, w * 0.3, h * 0.3); },
          {3, 2, false});
    eyes(cr, cx, eyeY, gap, er * 0.7, hex(0x2a64c8));
    flat(cr, kInk, [&](cairo_t* k) { ellipse(k, cx, y + h * 0.58, 12, 8); });
    grin(cr, cx, y + h * 0.72, w * 0.3, 12);
}

// Claymore: tam with a pompom, ginger beard
void drawClaymoreHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col ginger = hex(0xd86a24);
    faceBase(cr, x, y, w, h, skin);
    beard(cr, cx, y + h * 0.55, w * 1.0, h * 0.45 + 46, ginger);
    moustache(cr, cx, y + h * 0.64, w * 0.5, darker(ginger, 0.9));
    eyes(cr, cx, eyeY + 6, gap, er * 0.8, hex(0x2a64c8));
    brows(cr, cx, eyeY - 10, gap, 30, -3, ginger, 8);
    // The war paint is a translucent band painted after the eyes, so they show through it. It is 8
    // high and inset by 4 to stay within the face.
    flat(cr, withAlpha(hex(0x2a64c8), 0.6),
         [&](cairo_t* k) { cairo_rectangle(k, x + 4, eyeY - 4, w - 8, 8); });
    // The hat is a wide, low ellipse, 0.62w to either side, that overhangs the face. Its top lies
    // at 0.06 - 0.22 = -0.16h, and the pompom is centred at -0.2h so that it sits on it. The band
    // follows the hat because it crosses its lower part.
    shape(cr, hex(0x1d3b6a), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.06, w * 0.62, h * 0.22); });
    shape(cr, hex(0xd23b2f), [&](cairo_t* k) { roundRect(k, x - 6, y + h * 0.12, w + 12, 16, 8); },
          {3, 1, false});
    shape(cr, hex(0xd23b2f), [&](cairo_t* k) { ellipse(k, cx, y - h * 0.2, 16, 16); }, {3, 1});
}

// Stone golem: a boulder with glowing eyes
void drawStoneGolemHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Look& L = f.look;
    // The seven corners are uneven on purpose of outline: some lie 6 outside the face box and
    // others inside it. The crack, moss and brow that follow are placed against this outline, so
    // check them when moving a corner.
    shape(cr, L.shirt, [&](cairo_t* k) {
        polygon(k, {x + 10, y + h * 0.1, x + w * 0.4, y - 8, x + w * 0.85, y + 4, x + w + 6,
                    y + h * 0.45, x + w - 6, y + h, x + w * 0.3, y + h + 4, x - 6, y + h * 0.6});
    });
    line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.6, y);
        cairo_line_to(k, x + w * 0.5, y + h * 0.25);
        cairo_line_to(k, x + w * 0.62, y + h * 0.3);
    });
    flat(cr, hex(0x5a9a4a), [&](cairo_t* k) { ellipse(k, x + w * 0.3, y + 6, 22, 8); });
    shape(cr, darker(L.shirt, 0.8),
          [&](cairo_t* k) { roundRect(k, x + 12, eyeY - 20, w - 24, 16, 6); }, {3, 1, false});
    glowEyes(cr, cx, eyeY + 4, gap, er * 0.75, L.accent);
    line(cr, darker(L.shirt, 0.5), 6, [&](cairo_t* k) {
        cairo_move_to(k, cx - 22, y + h * 0.78);
        cairo_line_to(k, cx + 22, y + h * 0.76);
    });
}

// Hoplite: Corinthian helmet, red crest
void drawHopliteHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Look& L = f.look;
    shape(cr, hex(0xc0282e), [&](cairo_t* k) {
        cairo_move_to(k, x - 10, y + h * 0.2);
        cairo_curve_to(k, x, y - 90, x + w, y - 90, x + w + 20, y + h * 0.25);
        cairo_curve_to(k, x + w * 0.7, y - 30, x + w * 0.3, y - 30, x - 10, y + h * 0.2);
        cairo_close_path(k);
    });
    // Ten bristles fan out from 1.1 pi to 1.82 pi, from an inner to an outer ellipse: 0.3w by 40
    // and 0.55w by 72. They belong to the crest and must precede the face and helmet, which hide
    // their lower ends.
    for (int i = 0; i < 10; ++i) {
        line(cr, darker(hex(0xc0282e), 0.7), 3, [&](cairo_t* k) {
            const double a = kPi * (1.1 + i * 0.08);
            cairo_move_to(k, cx + std::cos(a) * w * 0.3, y + std::sin(a) * 40);
            cairo_line_to(k, cx + std::cos(a) * w * 0.55, y + std::sin(a) * 72);
        });
    }
    // The face is inset by 8 at the sides and the top, so the helmet covers its edges and skin
    // appears just in the opening.
    faceBase(cr, x + 8, y + 8, w - 16, h - 8, skin);
    eyes(cr, cx, eyeY + 4, gap, er * 0.8);
    // One outline draws both the helmet and its T-shaped opening. From the bottom right it climbs
    // the slot beside the mouth, steps out round the eyes, crosses over above them and returns in
    // mirror image. The eye slit is 2.6 er high and reaches gap + 1.8 er to either side, so it
    // follows the eyes; the slot narrows from 26 to 18 on each side of the centre.
    shape(cr, L.shirt, [&](cairo_t* k) {
        cairo_move_to(k, x - 4, y + h);
        cairo_line_to(k, x - 4, y + h * 0.3);
        cairo_curve_to(k, x, y - h * 0.2, x + w, y - h * 0.2, x + w + 4, y + h * 0.3);
        cairo_line_to(k, x + w + 4, y + h);
        cairo_line_to(k, cx + 26, y + h);
        cairo_line_to(k, cx + 18, y + h * 0.56);
        cairo_line_to(k, cx + gap + er * 1.8, eyeY + er * 1.2);
        cairo_line_to(k, cx + gap + er * 1.8, eyeY - er * 1.4);
        cairo_line_to(k, cx - gap - er * 1.8, eyeY - er * 1.4);
        cairo_line_to(k, cx - gap - er * 1.8, eyeY + er * 1.2);
        cairo_line_to(k, cx - 18, y + h * 0.56);
        cairo_line_to(k, cx - 26, y + h);
        cairo_close_path(k);
    });
}

// Groot: bark face with sprouts
void drawGrootHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Look& L = f.look;
    // Twigs and leaves are mirrored by s and drawn before the head, which covers the twigs' feet
    // at y + 6. The leaf comes after its twig and is centred slightly beyond the end, at 40
    // against 34.
    for (int s : {-1, 1}) {
        line(cr, L.shirt, 8, [&](cairo_t* k) {
            cairo_move_to(k, cx + s * 20, y + 6);
            cairo_line_to(k, cx + s * 34, y - 34);
        });
        shape(cr, L.accent, [&](cairo_t* k) { ellipse(k, cx + s * 40, y - 38, 16, 10); }, {3, 1});
    }
    shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x + 4, y, w - 8, h + 4, 36); });
    // The five grooves run from 0.15w to 0.83w and wave by 6 to either side. They end at 0.35h,
    // which leaves the lower face free for the mouth.
    for (int i = 0; i < 5; ++i) {
        line(cr, darker(L.shirt, 0.65), 4, [&](cairo_t* k) {
            const double lx = x + w * (0.15 + i * 0.17);
            cairo_move_to(k, lx, y + 4);
            cairo_curve_to(k, lx + 6, y + h * 0.2, lx - 6, y + h * 0.3, lx, y + h * 0.35);
        });
    }
    eyes(cr, cx, eyeY + 4, gap, er * 0.85, hex(0x5a3a1e));
    smile(cr, cx, y + h * 0.76, w * 0.24, 10);
}

// Skeleton: skull
void drawSceletonHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Look& L = f.look;
    shape(cr, L.skin, [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.2, y + h);
        cairo_line_to(k, x + w * 0.15, y + h * 0.75);
        cairo_curve_to(k, x - 10, y + h * 0.6, x - 6, y - 6, cx, y - 6);
        cairo_curve_to(k, x + w + 6, y - 6, x + w + 10, y + h * 0.6, x + w * 0.85, y + h * 0.75);
        cairo_line_to(k, x + w * 0.8, y + h);
        cairo_close_path(k);
    });
    // The sockets are wider than the kit's eyes, 1.4 er, and take the shirt's colour. The small
    // lights inside them are 2 lower and must be painted afterwards, or the sockets would cover
    // them.
    flat(cr, L.shirt, [&](cairo_t* k) {
        ellipse(k, cx - gap * 1.05, eyeY + 2, er * 1.4, er * 1.5);
        ellipse(k, cx + gap * 1.05, eyeY + 2, er * 1.4, er * 1.5);
    });
    flat(cr, hex(0x8affc0), [&](cairo_t* k) {
        ellipse(k, cx - gap * 1.05, eyeY + 4, er * 0.4, er * 0.4);
        ellipse(k, cx + gap * 1.05, eyeY + 4, er * 0.4, er * 0.4);
    });
    flat(cr, L.shirt, [&](cairo_t* k) {
        polygon(k, {cx - 8, y + h * 0.66, cx + 8, y + h * 0.66, cx, y + h * 0.56});
    });
    // One line across and six down suggest the teeth. The uprights run from 0.28w to 0.28 + 5 *
    // 0.09 = 0.73w, inside the jaw, which is 0.2w to 0.8w wide at the chin.
    line(cr, L.shirt, 3, [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.25, y + h * 0.84);
        cairo_line_to(k, x + w * 0.75, y + h * 0.84);
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(k, x + w * (0.28 + i * 0.09), y + h * 0.76);
            cairo_line_to(k, x + w * (0.28 + i * 0.09), y + h * 0.94);
        }
    });
}

// Knight: great helm with a visor and a blue plume
void drawKnightHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY;
    const Look& L = f.look;
    // The plume is planted 8 below the helm's top edge and drawn first, so the helm covers its
    // foot.
    shape(cr, L.accent, [&](cairo_t* k) {
        cairo_move_to(k, cx - 10, y + 8);
        cairo_curve_to(k, cx - 60, y - 40, cx - 10, y - 70, cx + 30, y - 66);
        cairo_curve_to(k, cx + 10, y - 40, cx + 30, y - 10, cx + 12, y + 8);
        cairo_close_path(k);
    });
    shape(cr, L.shirt, [&](cairo_t* k) { roundRect(k, x, y, w, h, 40); });
    flat(cr, hex(0x1d2230), [&](cairo_t* k) { roundRect(k, x + 14, eyeY - 8, w - 28, 14, 6); });
    line(cr, darker(L.shirt, 0.6), 4, [&](cairo_t* k) {
        cairo_move_to(k, cx, y + 6);
        cairo_line_to(k, cx, y + h - 6);
    });
    // Four holes in two columns and two rows: i % 2 picks the column and the whole-number division
    // i / 2 the row. For i = 3 that gives cx + 28 and 0.66 + 0.12 = 0.78h. All of them lie to the
    // right of the centre ridge.
    for (int i = 0; i < 4; ++i) {
        flat(cr, hex(0x1d2230), [&](cairo_t* k) {
            ellipse(k, cx + 14 + (i % 2) * 14, y + h * (0.66 + (i / 2) * 0.12), 4, 4);
        });
    }
}

// Popeye: sailor cap, squint, pipe
void drawPopeyeHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    faceBase(cr, x, y, w, h, skin);
    shape(cr, kWhite, [&](cairo_t* k) { roundRect(k, x + 4, y - 22, w - 8, h * 0.34, 14); });
    shape(cr, hex(0x1f4a8c), [&](cairo_t* k) { roundRect(k, x, y + h * 0.04, w, 14, 7); },
          {3, 1, false});
    // One eye is open and the other is a short stroke, so eye() is called for the left side alone.
    // The squint is centred on cx + gap, where the second eye would be.
    eye(cr, cx - gap, eyeY + 6, er * 0.85);
    line(cr, kInk, 5, [&](cairo_t* k) {
        cairo_move_to(k, cx + gap - 12, eyeY + 6);
        cairo_line_to(k, cx + gap + 12, eyeY + 4);
    });
    nose(cr, cx, y + h * 0.58, 13, skin);
    // The jutting chin is centred at 0.92h and reaches 1.06h, below the face box. It precedes the
    // mouth and the pipe so that they lie over it.
    shape(cr, darker(skin, 0.92),
          [&](cairo_t* k) { ellipse(k, cx + 6, y + h * 0.92, w * 0.3, h * 0.14); }, {3, 1, false});
    line(cr, hex(0x8a3b2e), 5, [&](cairo_t* k) {
        cairo_move_to(k, cx - 10, y + h * 0.76);
        cairo_line_to(k, cx + 22, y + h * 0.74);
    });
    // The stem starts at cx + 20, just short of the mouth's end at cx + 22, so the pipe seems held
    // by the lips. It ends 26 outside the face, within the width of the bowl, which spans 18 to
    // 42.
    line(cr, hex(0x6b3f22), 8, [&](cairo_t* k) {
        cairo_move_to(k, cx + 20, y + h * 0.75);
        cairo_line_to(k, x + w + 26, y + h * 0.7);
    });
    shape(cr, hex(0x6b3f22), [&](cairo_t* k) { roundRect(k, x + w + 18, y + h * 0.46, 24, 34, 6); },
          {3, 1});
}

// Hodor: shaggy hair and beard
void drawHodorHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0x6b4a2a);
    shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 26, y - 20, w + 52, h + 30, 50); });
    faceBase(cr, x, y + 10, w, h - 10, skin);
    beard(cr, cx, y + h * 0.55, w * 1.05, h * 0.45 + 44, hair);
    // These eight tufts come after the face, from 0.02w to about 0.98w, and hang over the forehead
    // as a fringe. The face itself starts 10 lower to leave room for the hair.
    for (int i = 0; i < 8; ++i) {
        shape(cr, hair, [&](cairo_t* k) { ellipse(k, x + w * (0.02 + i * 0.137), y + 6, 20, 22); },
              {3, 1, false});
    }
    eyes(cr, cx, eyeY + 10, gap, er * 0.8, hex(0x6a4a2a));
    // The open mouth must follow the beard, which covers this part of the face.
    flat(cr, hex(0x7a2530), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.76, 14, 10); });
}

// Colossal: skinless titan, bared teeth
void drawColossalHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    shape(cr, skin, [&](cairo_t* k) { roundRect(k, x, y, w, h + 4, 34); });
    for (int i = 0; i < 6; ++i) {
        line(cr, lighter(skin, 0.25), 3, [&](cairo_t* k) {
            const double lx = x + w * (0.12 + i * 0.15);
            cairo_move_to(k, lx, y + 8);
            cairo_curve_to(k, lx + 6, y + h * 0.3, lx - 6, y + h * 0.5, lx, y + h * 0.6);
        });
    }
    shape(cr, kWhite,
          [&](cairo_t* k) { roundRect(k, x + w * 0.12, y + h * 0.62, w * 0.76, h * 0.3, 10); },
          {3, 1, false});
    // The bite line at 0.77h halves the plate of teeth, which runs from 0.62h to 0.92h. The
    // uprights start at i = 1 and stop at 7 because the plate is 0.76w wide and 0.76 / 8 = 0.095:
    // steps 0 and 8 would fall on its edges. Changing the plate means recomputing both.
    line(cr, darker(skin, 0.6), 3, [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.12, y + h * 0.77);
        cairo_line_to(k, x + w * 0.88, y + h * 0.77);
        for (int i = 1; i < 8; ++i) {
            cairo_move_to(k, x + w * (0.12 + i * 0.095), y + h * 0.62);
            cairo_line_to(k, x + w * (0.12 + i * 0.095), y + h * 0.92);
        }
    });
    eyes(cr, cx, eyeY - 6, gap, er * 0.8, hex(0x2a2a2a));
    brows(cr, cx, eyeY - 22, gap, 32, -6, darker(skin, 0.5), 8);
    // Three translucent puffs of steam float above the head, the middle one 10 higher than the
    // others: their centres are 14, 24 and 14 above the face.
    for (int i = 0; i < 3; ++i) {
        flat(cr, withAlpha(kWhite, 0.7), [&](cairo_t* k) {
            ellipse(k, x + w * (0.2 + i * 0.3), y - 14 - (i % 2) * 10, 18, 12);
        });
    }
}

// Witcher: white hair, cat eyes, a scar
void drawWitcherHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0xeeeef2);
    shape(cr, hair, [&](cairo_t* k) { roundRect(k, x - 18, y - 8, w + 36, h + 30, 40); });
    faceBase(cr, x, y, w, h, skin);
    hairCap(cr, x - 6, y - 10, w + 12, h * 0.42, hair);
    // Calling eye() twice allows a turn of just 0.1, half of what eyes() uses, so the irises stay
    // closer to the middle, where the slit pupils are.
    eye(cr, cx - gap, eyeY + 6, er * 0.85, hex(0xf2b81a), 0.1);
    eye(cr, cx + gap, eyeY + 6, er * 0.85, hex(0xf2b81a), -0.1);
    // The slits are 16 high and centred at eyeY + 6, the same height as the eyes. They are placed
    // on the eye centres, not on the turned irises, so a larger turn would push the irises off
    // them.
    line(cr, kInk, 3, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap, eyeY - 2);
        cairo_line_to(k, cx - gap, eyeY + 14);
        cairo_move_to(k, cx + gap, eyeY - 2);
        cairo_line_to(k, cx + gap, eyeY + 14);
    });
    // The scar crosses the left eye from 20 above eyeY to 30 below it, so it has to follow the eye
    // and the slit.
    line(cr, hex(0xb05a50), 4, [&](cairo_t* k) {
        cairo_move_to(k, cx - gap - 10, eyeY - 20);
        cairo_line_to(k, cx - gap + 4, eyeY + 30);
    });
    flat(cr, withAlpha(hex(0x7a6a5a), 0.3),
         [&](cairo_t* k) { ellipse(k, cx, y + h * 0.84, w * 0.34, h * 0.14); });
    frown(cr, cx, y + h * 0.78, w * 0.22, 4);
}

// Fairy: pink bun with a flower, sparkly eyes
void drawFairyHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    const Col hair = hex(0xff8fd0);
    // The bun reaches from 44 above the face to 12 below its top edge. The face and the cap cover
    // the lower part and leave a knot on top of the head.
    shape(cr, hair, [&](cairo_t* k) { ellipse(k, cx, y - 16, 32, 28); });
    faceBase(cr, x, y, w, h, skin);
    hairCap(cr, x - 6, y - 8, w + 12, h * 0.56, hair);
    shape(cr, hex(0xfff07a), [&](cairo_t* k) { star(k, x + w * 0.8, y + 8, 16, 8, 5); }, {3, 1});
    eyes(cr, cx, eyeY + 8, gap, er * 1.1, hex(0x8a3fd6));
    smile(cr, cx, y + h * 0.76, w * 0.22, 10);
    cheeks(cr, cx, y + h * 0.68, gap * 1.35, 13);
}

// Glamrocker: big hair, a star round one eye
void drawGlamrockerHead(const Face& f) {
    cairo_t* cr = f.cr;
    const double x = f.x, y = f.y, w = f.w, h = f.h, cx = f.cx, eyeY = f.eyeY, gap = f.gap,
                 er = f.er;
    const Col skin = f.look.skin;
    // Nine puffs run from 0.9 pi to 2.1 pi, a bit more than the upper half, so the hair comes down
    // past the middle at both sides. The two colours alternate, and as the count is odd, both ends
    // have the same one. The face is drawn afterwards to clear the centre.
    for (int i = 0; i < 9; ++i) {
        const double a = kPi * (0.9 + i * 0.15);
        shape(cr, i % 2 ? hex(0xf6d23a) : hex(0xb13fd6),
              [&](cairo_t* k) {
                  ellipse(k, cx + std::cos(a) * w * 0.62, y + h * 0.45 + std::sin(a) * h * 0.75, 34,
                          30);
              },
              {3, 2, false});
    }
    faceBase(cr, x, y, w, h, skin);
    // The star shares its centre with the right eye and must be painted before eyes(), so that the
    // eye lies on it. If the eyes' height changes, change it here too.
    shape(cr, hex(0x3fa9f5),
          [&](cairo_t* k) { star(k, cx + gap, eyeY + 6, er * 2.6, er * 1.2, 5); }, {3, 1, false});
    eyes(cr, cx, eyeY + 6, gap, er * 0.85);
    shape(cr, hex(0xe8364f), [&](cairo_t* k) { ellipse(k, cx, y + h * 0.78, 18, 9); }, {3, 1});
}

}  // namespace assetgen::heroart
