// Every screen's pictures: main menu and HUD, pause menu and pop-up windows, after-death
// menu, skin-menu files, the splash screen with its dots, and the score digits.
//
// Pictures carry no words the player has to read (the game puts its translated labels on
// them), except the title logo and the "NEW" ribbon.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

// Draws the menu, window, splash and score pictures from cairo paths and hands them to a Pack. The
// icon functions take a centre and a size, so the button and tab builders can place the same icon
// at different scales. Plates and panels supply backgrounds, and some builders open a finished
// Picture again to draw on top of it. Later drawing covers earlier drawing, so the order of calls
// inside a builder is the layering. writeMenus calls the builders and does the writing, while
// drawPriceBadge returns its picture to the caller.
const Col kInkM = hex(0x1d1b26);
const Col kGold = hex(0xf6c23a);
// The default border of panel(). The blue buttons and the front of the skin tabs repeat this value
// as a literal, so a change here does not reach them.
const Col kPanel = hex(0x4a7bd8);
// The fill of the light windows. The skin tile Square.png repeats the value as a literal and has
// to be changed separately.
const Col kPanelLight = hex(0xeaf3ff);
const Col kOff = hex(0x8a96a8);  // a switched-off toggle

// ---------------------------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------------------------
using Icon = std::function<void(cairo_t*, double cx, double cy, double s)>;

// Positions and sizes are fractions of s, while the corner radius and the style numbers are pixels
// and do not scale. On a 150 button s is 93, so a bar is 18.6 wide and 65.1 tall.
void iconPause(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, white(),
          [&](cairo_t* k) {
              roundRect(k, cx - s * 0.3, cy - s * 0.35, s * 0.2, s * 0.7, 6);
              roundRect(k, cx + s * 0.1, cy - s * 0.35, s * 0.2, s * 0.7, 6);
          },
          {4, 2, false});
}
// The tip reaches 0.38 to the right and the flat side 0.22 to the left, which puts the triangle's
// centre of area at -0.02 s. With equal reach on both sides it would look pushed to the left.
void iconPlay(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, white(),
          [&](cairo_t* k) {
              polygon(k, {cx - s * 0.22, cy - s * 0.36, cx + s * 0.38, cy, cx - s * 0.22,
                          cy + s * 0.36});
          },
          {5, 2, false});
}
// The hub is painted over the star in grey, not cut out of it, so the button colour does not show
// through the middle.
void iconGear(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, white(), [&](cairo_t* k) { star(k, cx, cy, s * 0.42, s * 0.3, 8); }, {4, 2, false});
    shape(cr, hex(0x7a8aa0), [&](cairo_t* k) { ellipse(k, cx, cy, s * 0.13, s * 0.13); },
          {3, 1, false});
}
// Bars 0.14 s tall stand 0.22 s apart, which leaves gaps of 0.08 s. Taking off 0.07 s, half a bar,
// puts the middle one exactly on cy.
void iconMenu(cairo_t* cr, double cx, double cy, double s) {
    for (int i = -1; i <= 1; ++i) {
        shape(cr, white(),
              [&](cairo_t* k) {
                  roundRect(k, cx - s * 0.32, cy + i * s * 0.22 - s * 0.07, s * 0.64, s * 0.14, 5);
              },
              {4, 2, false});
    }
}
// The polygon is both stems and the slanted beam in one outline, and its stem ends lie within the
// two note heads. Moving a head therefore means moving the stem end that belongs to it.
void iconNote(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, white(),
          [&](cairo_t* k) {
              ellipse(k, cx - s * 0.16, cy + s * 0.24, s * 0.13, s * 0.1);
              ellipse(k, cx + s * 0.2, cy + s * 0.16, s * 0.13, s * 0.1);
              polygon(k, {cx - s * 0.06, cy + s * 0.22, cx - s * 0.06, cy - s * 0.3, cx + s * 0.32,
                          cy - s * 0.38, cx + s * 0.32, cy + s * 0.14, cx + s * 0.26, cy + s * 0.14,
                          cx + s * 0.26, cy - s * 0.18, cx, cy - s * 0.12, cx, cy + s * 0.22});
          },
          {4, 2, false});
}
// The cone fills the left and middle, and the two sound waves are arcs about one shared centre
// with radii 0.18 s and 0.32 s, opening 54 degrees above and below the horizontal.
void iconSpeaker(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, white(),
          [&](cairo_t* k) {
              polygon(k, {cx - s * 0.34, cy - s * 0.12, cx - s * 0.16, cy - s * 0.12, cx + s * 0.06,
                          cy - s * 0.32, cx + s * 0.06, cy + s * 0.32, cx - s * 0.16, cy + s * 0.12,
                          cx - s * 0.34, cy + s * 0.12});
          },
          {4, 2, false});
    line(cr, white(), s * 0.06,
         [&](cairo_t* k) { cairo_arc(k, cx + s * 0.08, cy, s * 0.18, -0.3 * kPi, 0.3 * kPi); });
    line(cr, white(), s * 0.06, [&](cairo_t* k) {
        // cairo_arc joins an existing current point to the start of the arc with a straight line.
        // The new sub-path makes sure there is no such point.
        cairo_new_sub_path(k);
        cairo_arc(k, cx + s * 0.08, cy, s * 0.32, -0.3 * kPi, 0.3 * kPi);
    });
}
// Must be called after the icon it crosses out, or the icon would cover it. It runs from upper
// left to lower right, 0.72 s in both directions.
void slash(cairo_t* cr, double cx, double cy, double s) {
    line(cr, hex(0xe8364f), s * 0.12, [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.36, cy - s * 0.36);
        cairo_line_to(k, cx + s * 0.36, cy + s * 0.36);
    });
}
// Built on the switched-on icon, so a change to the note's shape reaches both states of the
// toggle. iconSpeakerOff works the same way.
void iconNoteOff(cairo_t* cr, double cx, double cy, double s) {
    iconNote(cr, cx, cy, s);
    slash(cr, cx, cy, s);
}
void iconSpeakerOff(cairo_t* cr, double cx, double cy, double s) {
    iconSpeaker(cr, cx, cy, s);
    slash(cr, cx, cy, s);
}
void iconTrophy(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, kGold,
          [&](cairo_t* k) {
              // The outline runs from the left end of the rim clockwise through stem and foot. The
              // second curve repeats the first one's control points mirrored and in reverse order,
              // so one side cannot be reshaped without the other.
              cairo_move_to(k, cx - s * 0.3, cy - s * 0.34);
              cairo_line_to(k, cx + s * 0.3, cy - s * 0.34);
              cairo_curve_to(k, cx + s * 0.3, cy + s * 0.05, cx + s * 0.1, cy + s * 0.12,
                             cx + s * 0.06, cy + s * 0.14);
              cairo_line_to(k, cx + s * 0.06, cy + s * 0.24);
              cairo_line_to(k, cx + s * 0.2, cy + s * 0.3);
              cairo_line_to(k, cx - s * 0.2, cy + s * 0.3);
              cairo_line_to(k, cx - s * 0.06, cy + s * 0.24);
              cairo_line_to(k, cx - s * 0.06, cy + s * 0.14);
              cairo_curve_to(k, cx - s * 0.1, cy + s * 0.12, cx - s * 0.3, cy + s * 0.05,
                             cx - s * 0.3, cy - s * 0.34);
              cairo_close_path(k);
          },
          {4, 2});
    // With y pointing down, angles from 0.5 pi to 1.5 pi give the left half of a circle, and -0.5
    // pi to 0.5 pi below gives the right half. Both are centred on the cup's sides, so the handles
    // bulge outwards.
    line(cr, kGold, s * 0.06, [&](cairo_t* k) {
        cairo_arc(k, cx - s * 0.3, cy - s * 0.16, s * 0.12, 0.5 * kPi, 1.5 * kPi);
    });
    line(cr, kGold, s * 0.06, [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, cx + s * 0.3, cy - s * 0.16, s * 0.12, -0.5 * kPi, 0.5 * kPi);
    });
    flat(cr, white(), [&](cairo_t* k) { star(k, cx, cy - s * 0.12, s * 0.1, s * 0.045, 5); });
}
// The points run from the left collar down the left sleeve and side, along the hem and up the
// right side, and end at the dip of the neckline. The x values mirror about cx, so a moved point
// needs its partner moved too.
void iconShirt(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, white(),
          [&](cairo_t* k) {
              polygon(k, {cx - s * 0.12,
                          cy - s * 0.34,
                          cx - s * 0.4,
                          cy - s * 0.2,
                          cx - s * 0.3,
                          cy,
                          cx - s * 0.2,
                          cy - s * 0.06,
                          cx - s * 0.2,
                          cy + s * 0.34,
                          cx + s * 0.2,
                          cy + s * 0.34,
                          cx + s * 0.2,
                          cy - s * 0.06,
                          cx + s * 0.3,
                          cy,
                          cx + s * 0.4,
                          cy - s * 0.2,
                          cx + s * 0.12,
                          cy - s * 0.34,
                          cx,
                          cy - s * 0.24});
          },
          {4, 2, false});
}
// The shaft is 0.24 s thick and the head 0.6 s tall. The points at x + 0.02 s occur twice on each
// side because the outline steps there from shaft to head.
void iconArrow(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, white(),
          [&](cairo_t* k) {
              polygon(k, {cx - s * 0.34, cy - s * 0.12, cx + s * 0.02, cy - s * 0.12, cx + s * 0.02,
                          cy - s * 0.3, cx + s * 0.38, cy, cx + s * 0.02, cy + s * 0.3,
                          cx + s * 0.02, cy + s * 0.12, cx - s * 0.34, cy + s * 0.12});
          },
          {5, 2, false});
}
// The same path is stroked twice, wide and dark first, then narrower and white. The dark colour
// stays visible as an edge of (0.2 - 0.13) / 2 = 0.035 s, about 4 pixels on a 200 button.
void iconCheck(cairo_t* cr, double cx, double cy, double s) {
    line(cr, darker(hex(0x3aa84a), 0.6), s * 0.2, [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.28, cy);
        cairo_line_to(k, cx - s * 0.06, cy + s * 0.22);
        cairo_line_to(k, cx + s * 0.3, cy - s * 0.24);
    });
    line(cr, white(), s * 0.13, [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.28, cy);
        cairo_line_to(k, cx - s * 0.06, cy + s * 0.22);
        cairo_line_to(k, cx + s * 0.3, cy - s * 0.24);
    });
}
// Both diagonals go into one stroke per colour. Drawn one diagonal at a time, the dark edge of the
// second would cut across the white of the first where they meet.
void iconCross(cairo_t* cr, double cx, double cy, double s) {
    line(cr, darker(hex(0xe8364f), 0.6), s * 0.2, [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.24, cy - s * 0.24);
        cairo_line_to(k, cx + s * 0.24, cy + s * 0.24);
        cairo_move_to(k, cx + s * 0.24, cy - s * 0.24);
        cairo_line_to(k, cx - s * 0.24, cy + s * 0.24);
    });
    line(cr, white(), s * 0.13, [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.24, cy - s * 0.24);
        cairo_line_to(k, cx + s * 0.24, cy + s * 0.24);
        cairo_move_to(k, cx + s * 0.24, cy - s * 0.24);
        cairo_line_to(k, cx - s * 0.24, cy + s * 0.24);
    });
}

// A round button with an icon.
Picture roundButton(const std::string& name, int size, Col base, const Icon& icon,
                    bool pressed = false) {
    Picture p(name, size, size);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // The disc's path stays 6 pixels away from the picture's edges: size 200 gives centre 100 and
    // radius 94.
    const double c = size / 2.0, r = size / 2.0 - 6;
    shape(cr, pressed ? darker(base, 0.8) : base, [&](cairo_t* k) { ellipse(k, c, c, r, r); },
          {6, 8, true, 0.5});
    // The icon sits 3 pixels up and left on a raised button and exactly in the centre on a pressed
    // one, so it appears to sink with the darker face. A 200 button passes an icon size of 124.
    icon(cr, c - (pressed ? 0 : 3), c - (pressed ? 0 : 3), size * 0.62);
    return p;
}

// A picture that is one rounded plate in the house style, `mx` and `my` in from its edges.
Picture plate(const std::string& name, int w, int h, Col fill, int mx, int my, double radius,
              const Style& style) {
    Picture p(name, w, h);
    auto holder = p.draw();
    // The margins come off both sides: a 420 x 120 plate with margins 6 and 10 becomes 408 x 100,
    // and a radius of 50 then makes its ends half circles.
    shape(
        holder.get(), fill,
        [&](cairo_t* k) { roundRect(k, mx, my, w - 2 * mx, h - 2 * my, radius); }, style);
    return p;
}

// Radius and icon size follow the shorter side. Next.png at 220 x 200 gets radius 50 and an icon
// of size 124 centred at 107, 97.
Picture squareButton(const std::string& name, int w, int h, Col base, const Icon& icon) {
    Picture p = plate(name, w, h, base, 6, 6, std::min(w, h) * 0.25, {6, 8, true, 0.5});
    // Calling an empty std::function throws, so a button without an icon stays a bare plate. The
    // icon needs a second draw() because plate() has already finished its own drawing.
    if (icon) {
        auto holder = p.draw();
        icon(holder.get(), w / 2.0 - 3, h / 2.0 - 3, std::min(w, h) * 0.62);
    }
    return p;
}

// A rounded panel; flatTop/flatBottom leave that edge straight and without outline, for the
// window halves that join other pieces.
Picture panel(const std::string& name, int w, int h, Col fill, double radius, bool flatTop = false,
              bool flatBottom = false, Col border = kPanel) {
    Picture p(name, w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double m = 7;
    // Kept as one function because the border fill and the outline drawn at the end must follow
    // exactly the same edge.
    const PathFn path = [&](cairo_t* k) {
        const double top = flatTop ? -20 : m, bottom = flatBottom ? h + 20 : h - m;
        roundRect(k, m, top, w - 2 * m, bottom - top, radius);
    };
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // Fills the whole shape with the border colour. The smaller rectangle filled over it below
    // leaves a band of it visible, 14 pixels wide.
    flat(cr, border, path);
    cairo_save(cr);
    cairo_new_path(cr);
    const double inset = 14;
    const double top = flatTop ? -20 : m + inset, bottom = flatBottom ? h + 20 : h - m - inset;
    // Reducing the radius by the inset keeps the inner and outer corners concentric, so the band
    // is equally wide round the bends: radius 60 outside gives 46 inside. The radius passed in has
    // to be larger than 14.
    roundRect(cr, m + inset, top, w - 2 * (m + inset), bottom - top, radius - inset);
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    // Stroked last, so the fills do not cover its inner half. Centred on a path 7 pixels in and 6
    // wide, the outline ends 4 pixels before the picture's edge.
    line(cr, darker(border, 0.5), 6, path);
    cairo_restore(cr);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Main menu and HUD
// ---------------------------------------------------------------------------------------------
// The folded ends behind a ribbon the picture's width across: each runs from `top` to 10 above
// the bottom, from `edge` to `depth` in from its side, with its notch `notch` in.
void ribbonEnds(cairo_t* cr, Col fill, int w, int h, double top, double edge, double depth,
                double notch) {
    for (int s : {-1, 1}) {
        // o is the side's edge and d the direction inwards, so one polygon serves both ends. For
        // the 1400 wide tape the left end spans x 4 to 150 with its notch at 64, and the right end
        // 1396 to 1250 with its notch at 1336.
        const double o = s < 0 ? 0 : w, d = s < 0 ? 1 : -1;
        shape(cr, fill,
              [&](cairo_t* k) {
                  polygon(k, {o + d * edge, top, o + d * depth, top, o + d * depth, h - 10.0,
                              o + d * edge, h - 10.0, o + d * notch, (top + h - 10) / 2.0});
              },
              {5, 3, false});
    }
}

Picture tape() {
    const int w = 1400, h = 230;
    Picture p("Tape.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const Col red = hex(0xe8474f);
    // Drawn before the body, which starts 110 in from each side and so hides the inner 40 pixels
    // of the ends. The ends have to reach further in than the body starts, or a gap opens between
    // them.
    ribbonEnds(cr, darker(red, 0.8), w, h, 50, 4, 150, 64);
    shape(cr, red, [&](cairo_t* k) { roundRect(k, 110, 20, w - 220, h - 50, 24); },
          {6, 8, true, 0.35});
    // The slot the progress bar fills: centred, 900 x 34, its middle 1.75 bar heights up.
    const double barY = h - 1.75 * 34;
    // The slot is 4 pixels larger than the 900 x 34 bar on all sides, and barY = 230 - 59.5 =
    // 170.5 is its middle. The bar's size is written out separately in progressBar(), so both
    // places have to change together.
    shape(cr, hex(0x8a2a32),
          [&](cairo_t* k) { roundRect(k, w / 2.0 - 454, barY - 21, 908, 42, 21); }, {4, 2, false});
    return p;
}

Picture progressBar() {
    Picture p("MissionsProgressbar.png", 900, 34);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // A radius of 15 is half the 30 pixel height, which rounds the ends completely.
    shape(cr, hex(0x7ee05a), [](cairo_t* k) { roundRect(k, 2, 2, 896, 30, 15); },
          {3, 2, true, 0.6});
    // The stripes stand 32 apart and lean 18 to the right over the bar's height. The last starts
    // at 29 * 32 = 928, past the right edge, so the pattern covers the full 900.
    for (int i = 0; i < 30; ++i) {
        line(
            cr, withAlpha(white(), 0.35), 8,
            [&](cairo_t* k) {
                cairo_move_to(k, i * 32.0, 32);
                cairo_line_to(k, i * 32.0 + 18, 2);
            },
            false);
    }
    return p;
}

// The menu stands the title 2.7 of its heights above the middle of the visible area: at 240
// points tall it stays whole on screens as wide as they are tall and still clears the mission
// count on the tape below it on phones; its side decorations keep clear of the settings button
// and the coin counter in the top corners.
Picture title() {
    const int w = 800, h = 240;
    Picture p("MyNameIs.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double size = 102;
    // Measured from the wider of the two words, so the decorations move with the lettering. The
    // star's radius of 54 is just under the 55 added here, which keeps its path off the text;
    // raising one means raising the other.
    const double side = std::max(textWidth("GIANT", size), textWidth("GUARD", size)) / 2 + 55;
    shape(cr, hex(0xffd23a), [&](cairo_t* k) { star(k, w / 2.0 - side, 105, 54, 25, 5, -0.2); },
          {5, 4});
    shape(cr, hex(0x3f8fff), [&](cairo_t* k) { ellipse(k, w / 2.0 + side, 115, 42, 46); }, {5, 4});
    // Shares its centre with the blue disc, and its radius of 29 stays well inside the disc's 42,
    // so a blue rim remains all round.
    shape(cr, hex(0xf0413a), [&](cairo_t* k) { star(k, w / 2.0 + side, 115, 29, 16, 6); },
          {3, 2, false});
    text(cr, "GIANT", w / 2.0, 73, size, hex(0xffd23a), hex(0x3a2a60), 9);
    text(cr, "GUARD", w / 2.0, 175, size, white(), hex(0x3a2a60), 9);
    return p;
}

Picture newRibbon() {
    Picture p("New.png", 150, 80);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    shape(cr, hex(0xffd23a),
          [](cairo_t* k) {
              // Both ends are notched 18 pixels deep at half height, the right one from 146 to 128
              // and the left one from 4 to 22, so the ribbon is symmetrical about the text's
              // centre at 75, 40.
              polygon(k, {4, 8, 146, 8, 128, 40, 146, 72, 4, 72, 22, 40});
          },
          {4, 3});
    text(cr, "NEW", 75, 40, 38, hex(0xe8364f), white(), 2);
    return p;
}

Picture newBadge() {
    Picture p("NewEqip.png", 64, 64);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    shape(cr, hex(0xff5a3a), [](cairo_t* k) { star(k, 32, 32, 30, 24, 12); }, {3, 2});
    // This stroke and the dot below it form an exclamation mark. The dot's top at 41.5 leaves 5.5
    // pixels after the end of the stroke's path.
    line(cr, white(), 7, [](cairo_t* k) {
        cairo_move_to(k, 32, 17);
        cairo_line_to(k, 32, 36);
    });
    flat(cr, white(), [](cairo_t* k) { ellipse(k, 32, 46, 4.5, 4.5); });
    return p;
}

// The centre lies 3 pixels below the middle and the radius is 0.46 of the size. At 90 that is
// centre 48 and radius 41.4, so the path still ends at 89.4, just inside the picture.
Picture starPicture(const std::string& name, int size) {
    Picture p(name, size, size);
    auto holder = p.draw();
    shape(holder.get(), kGold,
          [&](cairo_t* k) { star(k, size / 2.0, size / 2.0 + 3, size * 0.46, size * 0.22, 5); },
          {4, 4, true, 0.6});
    return p;
}

Picture bigCloud() {
    const int w = 1536, h = 280;
    Picture p("BigCloud.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // A band across the top with twelve puffs along its lower edge, about 140 apart. The sine
    // varies their radii between 45 and 95 without randomness, so the cloud is the same on each
    // run. The band overshoots the sides by 10, which keeps its upright edges out of the picture.
    const PathFn path = [&](cairo_t* k) {
        cairo_rectangle(k, -10, -10, w + 20, h * 0.5);
        for (int i = 0; i < 12; ++i) {
            const double x = i * w / 11.0, r = 70 + 25 * std::sin(i * 1.7);
            ellipse(k, x, h * 0.5, r, r * 0.8);
        }
    };
    // Puffs and band overlap within one path. The winding rule fills the overlaps, where the
    // even-odd rule would leave holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    flat(cr, hex(0xd8ecff), path);
    cairo_save(cr);
    // The white copy lies 10 pixels higher than the blue one, so a strip of blue remains under the
    // puffs as shade.
    cairo_translate(cr, 0, -10);
    flat(cr, white(), path);
    cairo_restore(cr);
    return p;
}

// The radius is half the plate's height after its margins, so the ends are half circles at any
// size: 280 x 56 gives a 274 x 50 plate with radius 25.
Picture bar(const std::string& name, int w, int h, Col c) {
    return plate(name, w, h, c, 3, 3, (h - 6) / 2.0, {4, 4, true, 0.6});
}

Picture lightning() {
    Picture p("Lightning.png", 80, 104);
    auto holder = p.draw();
    shape(holder.get(), white(),
          [](cairo_t* k) {
              polygon(k, {48, 4, 10, 58, 36, 58, 26, 100, 70, 40, 44, 40, 60, 4});
          },
          {5, 3});
    return p;
}

std::vector<Picture> boosterFlash() {
    std::vector<Picture> frames;
    for (int i = 0; i < 8; ++i) {
        Picture p(frameName("Flash", i + 1), 434, 120);
        auto holder = p.draw();
        cairo_t* cr = holder.get();
        // Moves the gleam from -60 to 494 in seven steps of about 79. In the first and last frame
        // it lies wholly outside the 434 wide picture, so both are blank and the animation starts
        // and ends without a jump.
        const double x = -60 + i * (434 + 120) / 7.0;
        // The gradient is 120 wide and fully transparent at both ends. Cairo extends the end
        // colours outwards, so filling the whole rounded rectangle below colours just this moving
        // band.
        cairo_pattern_t* g = cairo_pattern_create_linear(x - 60, 0, x + 60, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.85, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        // Limits the gleam to the rounded shape. The sparkle drawn afterwards is not limited by
        // it.
        roundRect(cr, 4, 8, 426, 104, 44);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        flat(cr, withAlpha(white(), 0.9), [&](cairo_t* k) { star(k, x, 60, 26, 5, 4); });
        frames.push_back(p);
    }
    return frames;
}

// ---------------------------------------------------------------------------------------------
// Windows (pause, quit, rate, video)
// ---------------------------------------------------------------------------------------------
// The rate window and its bottom edge are narrower than the narrowest visible area (1152 points
// on a 9:16 screen), so that the answers at its sides stay on screen.
constexpr int kRateWindowWidth = 1100;

Picture window2() {
    Picture p = panel("Window2.png", kRateWindowWidth, 420, kPanelLight, 40);
    auto holder = p.draw();
    for (int i = 0; i < 5; ++i) {
        // i - 2 runs from -2 to 2, which centres the row: the stars stand at x 270, 410, 550, 690
        // and 830. With radius 60 and spacing 140 their tips keep at least 20 apart.
        shape(holder.get(), kGold,
              [&](cairo_t* k) { star(k, kRateWindowWidth / 2.0 + (i - 2) * 140, 190, 60, 28, 5); },
              {5, 4});
    }
    return p;
}

Picture window3() {
    // Narrow enough that the ropes (0.6 of its width from its middle) still hang on screen on
    // a 9:16 screen; wide enough for the Russian offer's title. Tall enough that the title
    // (its middle at 0.95 of the height) stands clear below the top edge.
    constexpr int w = 940;
    Picture p = panel("Window3.png", w, 1000, kPanelLight, 50);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // Film strips down both sides: this window offers a video. The top is left to the title,
    // the bottom to the icons.
    for (const double x : {44.0, w - 74.0}) {
        // The strips cover x 44 to 74 and 866 to 896, so both keep 44 from their side of the 940
        // wide window. They also clear the border, which ends 21 in.
        shape(cr, hex(0x2a3a6a), [&](cairo_t* k) { roundRect(k, x, 190, 30, 560, 10); },
              {3, 2, false});
        // Ten holes at a spacing of 54 run from y 206 to 718, inside the strip's 190 to 750. A new
        // strip height needs a new count or spacing.
        for (int i = 0; i < 10; ++i) {
            flat(cr, white(), [&](cairo_t* k) { roundRect(k, x + 8, 206 + i * 54.0, 14, 26, 3); });
        }
    }
    return p;
}

Picture rope() {
    Picture p("Rope.png", 34, 420);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    shape(cr, hex(0xc9a06a), [](cairo_t* k) { roundRect(k, 4, 0, 26, 420, 12); }, {4, 2, false});
    // Twenty marks, the last at y 418. Its lower end at 432 falls outside the picture and is cut
    // off, so the twist runs right to the rope's end.
    for (int y = 0; y < 420; y += 22) {
        line(cr, hex(0x8a6a3a), 4, [&](cairo_t* k) {
            cairo_move_to(k, 6, y);
            cairo_line_to(k, 28, y + 14.0);
        });
    }
    return p;
}

Picture angel() {
    Picture p("Angel.png", 260, 240);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // The wings come first because the dress and head drawn later cover their roots at the middle.
    // s mirrors them about x = 130, which puts the tips at 6 and 254 of the 260 wide picture.
    for (int s : {-1, 1}) {
        shape(cr, white(),
              [&](cairo_t* k) {
                  cairo_move_to(k, 130, 110);
                  cairo_curve_to(k, 130 + s * 60, 20, 130 + s * 130, 40, 130 + s * 124, 90);
                  cairo_curve_to(k, 130 + s * 110, 120, 130 + s * 70, 140, 130, 130);
                  cairo_close_path(k);
              },
              {5, 3});
    }
    shape(cr, hex(0xbfe4ff),
          [](cairo_t* k) {
              polygon(k, {100, 120, 160, 120, 180, 230, 80, 230});
          },
          {5, 3});
    shape(cr, hex(0xf6d0b5), [](cairo_t* k) { ellipse(k, 130, 90, 36, 36); }, {5, 3});
    // The hair goes over the top of the head, so it has to follow the head and come before the
    // face. Its top at y 50 leaves a small gap below the halo, whose path ends at 45.
    shape(cr, hex(0xf4cf5a), [](cairo_t* k) { ellipse(k, 130, 66, 34, 16); }, {4, 2, false});
    line(cr, kGold, 6, [](cairo_t* k) { ellipse(k, 130, 36, 30, 9); });
    flat(cr, kInkM, [](cairo_t* k) {
        ellipse(k, 118, 94, 4, 5);
        ellipse(k, 142, 94, 4, 5);
    });
    // Angles between 0 and pi lie below the centre because y points down, so this arc is a smile.
    // Negative angles would turn it into a frown.
    line(cr, hex(0x8a3b2e), 4,
         [](cairo_t* k) { cairo_arc(k, 130, 104, 10, 0.2 * kPi, 0.8 * kPi); });
    return p;
}

Picture flashPicture() {
    Picture p("Flash.png", 400, 520);
    auto holder = p.draw();
    cairo_set_source_rgba(holder.get(), 1, 1, 1, 0.9);
    // cairo_paint needs no path and covers the whole picture, so the flash has no margin or
    // rounded corners.
    cairo_paint(holder.get());
    return p;
}

// The result ribbon stands 2.8 of its heights above the middle of the screen: at 230 points
// tall it stays clear of the coin counter in the top corner on phones and 3:4 tablets and whole
// on square screens; its body reaches nearly to its lower edge, so the best-score line under
// the score stays on the ribbon.
Picture orangeTape() {
    const int w = 1300, h = 230;
    Picture p("OrangeTape.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const Col o = hex(0xf59a2a);
    // The ends reach 140 in and the body starts at 100, so 40 pixels are hidden behind it and the
    // pieces look joined.
    ribbonEnds(cr, darker(o, 0.8), w, h, 50, 0, 140, 60);
    shape(cr, o, [&](cairo_t* k) { roundRect(k, 100, 8, w - 200, h - 12, 30); },
          {6, 8, true, 0.35});
    // Centred at 1100, 105 with radius 70, the star ends 30 pixels before the body's right edge at
    // 1200. A result text on the ribbon has to stay left of about 1030 to miss it.
    shape(cr, kGold, [&](cairo_t* k) { star(k, w - 200, h / 2.0 - 10, 70, 32, 5); }, {5, 4});
    return p;
}

// ---------------------------------------------------------------------------------------------
// Files loaded by path
// ---------------------------------------------------------------------------------------------
Picture cloudArrow() {
    const int w = 640, h = 340;
    Picture p("CloudArrow.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // A bubble in the lower part with a pointer up and to the left, towards the power bar.
    const PathFn path = [&](cairo_t* k) {
        roundRect(k, 20, 110, w - 40, h - 130, 70);
        // The pointer's tip is at 60, 10. Its two other corners lie below the bubble's top edge at
        // 110 and right of the rounded corner, so the two shapes overlap and leave no gap.
        polygon(k, {150, 130, 60, 10, 260, 120});
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Stroked before the fill on purpose: the white covers the inner half of the line and the
    // stretches where pointer and bubble cross. What remains is one joined outline, 6 pixels wide.
    line(cr, hex(0x3a5a9a), 12, path);
    flat(cr, white(), path);
    return p;
}

Picture splash() {
    const int w = 1536, h = 2048;
    Picture p("SplashScreen.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.3, 0.62, 0.96);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.92, 1.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // Cairo keeps its own reference to the source pattern, so the one from the create call has to
    // be released here or the pattern leaks.
    cairo_pattern_destroy(g);
    Rng rng("splash");
    for (int i = 0; i < 9; ++i) {
        // The declarations are evaluated from left to right, so the three numbers are drawn in a
        // fixed order. Written as arguments of one call, the order would be up to the compiler. An
        // extra draw here would shift all the clouds after it.
        const double x = rng.range(0, w), y = rng.range(200, 1300), r = rng.range(60, 120);
        // Both ellipses belong to one fill, so their overlap stays at 0.8 opacity. Two fills would
        // show a brighter patch where they cross.
        flat(cr, withAlpha(white(), 0.8), [&](cairo_t* k) {
            ellipse(k, x, y, r * 1.8, r);
            ellipse(k, x + r, y - r * 0.4, r, r * 0.8);
        });
    }
    // Falling rocks of both kinds and a big hero silhouette guarding the skyline.
    shape(cr, hex(0x3f8fff),
          [](cairo_t* k) {
              smoothClosed(k, {300, 520, 380, 470, 440, 540, 400, 620, 310, 610}, 0.4);
          },
          {8, 8});
    shape(cr, hex(0xf0413a), [](cairo_t* k) { star(k, 1180, 620, 110, 70, 9); }, {8, 8});
    flat(cr, hex(0x5a6aa8), [&](cairo_t* k) {
        for (int i = 0; i < 14; ++i) {
            // Fourteen buildings of 110 make 1540, just enough for the 1536 wide picture. The sine
            // gives heights between 220 and 380 in a fixed pattern, and drawing 8 less than the
            // pitch leaves gaps between them.
            const double bw = 110, bh = 220 + 160 * std::abs(std::sin(i * 1.3));
            roundRect(k, i * bw, h - 500 - bh, bw - 8, bh + 40, 10);
        }
    });
    // The figure is mirrored about the middle and drawn in one colour, so head, torso and legs
    // merge where they overlap: the head reaches 70 into the torso, and the legs start 30 above
    // its lower end. The arms keep 10 pixels away from the torso, which keeps them readable.
    flat(cr, hex(0x2a3a6a), [&](cairo_t* k) {
        roundRect(k, w / 2.0 - 200, h - 1050, 400, 480, 120);
        ellipse(k, w / 2.0, h - 1120, 150, 140);
        roundRect(k, w / 2.0 - 330, h - 1000, 120, 300, 60);
        roundRect(k, w / 2.0 + 210, h - 1000, 120, 300, 60);
        roundRect(k, w / 2.0 - 170, h - 600, 140, 220, 40);
        roundRect(k, w / 2.0 + 30, h - 600, 140, 220, 40);
    });
    // Drawn after the figure so that the grass hides the last 40 pixels of its legs and it appears
    // to stand in it.
    flat(cr, hex(0x6cc24a), [&](cairo_t* k) { cairo_rectangle(k, 0, h - 420, w, 420); });
    // The logo.
    text(cr, "GIANT", w / 2.0, 260, 200, hex(0xffd23a), hex(0x3a2a60), 14);
    text(cr, "GUARD", w / 2.0, 470, 200, white(), hex(0x3a2a60), 14);
    return p;
}

std::vector<Picture> dots() {
    std::vector<Picture> frames;
    for (int i = 0; i < 15; ++i) {
        Picture p(frameName("Dot", i + 1), 320, 80);
        auto holder = p.draw();
        cairo_t* cr = holder.get();
        for (int d = 0; d < 5; ++d) {
            // One frame advances the wave by 24 degrees, and fifteen make a full turn, so the last
            // frame leads back into the first. Each dot lags its left neighbour by 0.9 radians, so
            // the bounce travels to the right.
            const double phase = (i / 15.0) * 2 * kPi - d * 0.9;
            // Cutting off the negative half of the sine lets a dot rest for about half the cycle.
            // A dot rises by up to 18 while its radius grows from 16 to 22, so its path stays
            // between y 10 and 66 of the 80 pixel frame.
            const double lift = std::max(0.0, std::sin(phase)) * 18;
            const double r = 16 + std::max(0.0, std::sin(phase)) * 6;
            // The dots stand 60 apart, more than two of the largest radii together (44), so their
            // paths do not touch.
            shape(cr, d % 2 ? hex(0xf0413a) : hex(0x3f8fff),
                  [&](cairo_t* k) { ellipse(k, 40 + d * 60, 50 - lift, r, r); }, {4, 3});
        }
        frames.push_back(p);
    }
    return frames;
}

// The score digits: '0' to '9' in 247 x 352 cells, five to a row, row by row ('0' to '4' on
// top), so the map is small enough to share a texture page with the other small pictures.
constexpr int kScoreCellW = 247, kScoreCellH = 352, kScoreColumns = 5;

Picture scoreDigits() {
    const int cw = kScoreCellW, ch = kScoreCellH;
    const std::string chars = "0123456789";
    // Rounds up, so a partly filled last row would still get its space: (10 + 4) / 5 gives 2 rows
    // and a picture of 1235 x 704.
    const int rows = (static_cast<int>(chars.size()) + kScoreColumns - 1) / kScoreColumns;
    Picture p("score (2).png", cw * kScoreColumns, ch * rows);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    for (size_t i = 0; i < chars.size(); ++i) {
        // The remainder gives the column and the quotient the row. Digit 7 lands in column 2 of
        // row 1, so its cell starts at 494, 352.
        const double x0 = cw * static_cast<double>(i % kScoreColumns);
        const double y0 = ch * static_cast<double>(i / kScoreColumns);
        const double cx = x0 + cw * 0.5, cy = y0 + ch * 0.52;
        const std::string s(1, chars[i]);
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, cw, ch);
        cairo_clip(cr);  // a digit stays in its own cell
        // The shadow: the same digit in the dark colour, shifted 8 right and 10 down, with a
        // heavier outline than the digit drawn over it.
        text(cr, s, cx + 8, cy + 10, 300, hex(0x3a2a60), hex(0x3a2a60), 16);
        text(cr, s, cx, cy, 300, hex(0xffd23a), hex(0x3a2a60), 12);
        // A second clip narrows the first, so what follows reaches just the top 42 % of the cell,
        // about 148 pixels. The paler digit drawn there, without a visible outline, gives the
        // upper part its shine.
        cairo_rectangle(cr, x0, y0, cw, ch * 0.42);
        cairo_clip(cr);
        text(cr, s, cx, cy, 300, hex(0xfff2a0), {0, 0, 0, 0}, 0);
        // Clips only ever shrink until the state is restored. Without this the next cell would be
        // intersected with this one and the remaining digits would vanish.
        cairo_restore(cr);
    }
    return p;
}

// Skin-menu pictures: tabs across the bottom, back buttons, the tile, the dice, "none".
// The tabs are as tall as the tiles of the parts line that takes their place. A tile shows a
// hero part at its own size, so it is as large as the parts: only the tallest (a wizard's hat)
// stand out a little.
constexpr int kSkinTileSize = 340;

// The plate starts 6 below the top but runs to the very bottom of the picture, so the tab sits on
// the edge it is placed against.
Picture skinTab(const std::string& name, bool back, const Icon& icon) {
    const int w = 307, h = kSkinTileSize;
    Picture p(name, w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    shape(cr, back ? hex(0xf59a2a) : hex(0x4a7bd8),
          [&](cairo_t* k) { roundRect(k, 6, 6, w - 12, h - 6, 40); }, {6, 8, true, 0.4});
    // The back version moves the icon 30 to the right to make room for the arrow at x 30 to 90.
    // The widest icon, the shirt, then starts at 183.5 - 60 = 123.5.
    icon(cr, w / 2.0 + (back ? 30 : 0), h / 2.0, 150);
    if (back) {
        shape(cr, white(),
              [&](cairo_t* k) {
                  polygon(k, {30, h / 2.0, 90, h / 2.0 - 50, 90, h / 2.0 + 50});
              },
              {5, 2, false});
    }
    return p;
}

void iconHand(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, hex(0xf3c9a4),
          [&](cairo_t* k) {
              roundRect(k, cx - s * 0.3, cy - s * 0.1, s * 0.6, s * 0.45, s * 0.15);
              for (int i = 0; i < 4; ++i) {
                  // Fingers 0.13 s wide at a pitch of 0.155 s leave narrow gaps and end almost
                  // flush with the palm's right side. They reach 0.08 s into the palm, which joins
                  // them to it.
                  roundRect(k, cx - s * 0.3 + i * s * 0.155, cy - s * 0.42, s * 0.13, s * 0.4,
                            s * 0.06);
              }
              roundRect(k, cx + s * 0.26, cy - s * 0.05, s * 0.14, s * 0.3, s * 0.07);
          },
          {4, 2, false});
}
// Eyes and mouth scale with s, but the mouth's line stays 4 pixels thick, so at a much smaller
// size it would look heavy.
void iconHead(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, hex(0xf3c9a4), [&](cairo_t* k) { ellipse(k, cx, cy, s * 0.34, s * 0.36); }, {4, 2});
    flat(cr, kInkM, [&](cairo_t* k) {
        ellipse(k, cx - s * 0.12, cy - s * 0.04, s * 0.04, s * 0.05);
        ellipse(k, cx + s * 0.12, cy - s * 0.04, s * 0.04, s * 0.05);
    });
    line(cr, hex(0x8a3b2e), 4,
         [&](cairo_t* k) { cairo_arc(k, cx, cy + s * 0.05, s * 0.14, 0.2 * kPi, 0.8 * kPi); });
}
// The legs part at a point just above the centre, and the notch widens to 0.12 s at the hem. The
// outline is symmetrical about cx.
void iconPants(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, hex(0x37476e),
          [&](cairo_t* k) {
              polygon(k, {cx - s * 0.3, cy - s * 0.36, cx + s * 0.3, cy - s * 0.36, cx + s * 0.34,
                          cy + s * 0.38, cx + s * 0.06, cy + s * 0.38, cx, cy - s * 0.05,
                          cx - s * 0.06, cy + s * 0.38, cx - s * 0.34, cy + s * 0.38});
          },
          {4, 2});
}
// Draws a crown: three peaks, the middle one highest at -0.34 s, with the valleys between them at
// the height of cy.
void iconHat(cairo_t* cr, double cx, double cy, double s) {
    shape(cr, kGold,
          [&](cairo_t* k) {
              polygon(k, {cx - s * 0.36, cy + s * 0.2, cx - s * 0.36, cy - s * 0.2, cx - s * 0.18,
                          cy, cx, cy - s * 0.34, cx + s * 0.18, cy, cx + s * 0.36, cy - s * 0.2,
                          cx + s * 0.36, cy + s * 0.2});
          },
          {4, 2});
}

Picture dice() {
    Picture p("Dice2.png", 200, 200);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    shape(cr, white(), [](cairo_t* k) { roundRect(k, 14, 14, 172, 172, 36); }, {6, 8, true, 0.3});
    const double pips[5][2] = {{60, 60}, {140, 60}, {100, 100}, {60, 140}, {140, 140}};
    for (auto& pp : pips) {
        // The pips are moved 3 pixels up and left, as icons are on a raised button.
        flat(cr, hex(0xe8364f), [&](cairo_t* k) { ellipse(k, pp[0] - 3, pp[1] - 3, 15, 15); });
    }
    return p;
}

Picture noAccessory() {
    Picture p("Off.png", 200, 200);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    line(cr, hex(0xe8364f), 20, [](cairo_t* k) { ellipse(k, 100, 100, 70, 70); });
    // The slash reaches about 68 from the centre in both directions, just short of the ring's
    // radius of 70, so the thick strokes merge at its ends.
    line(cr, hex(0xe8364f), 20, [](cairo_t* k) {
        cairo_move_to(k, 52, 52);
        cairo_line_to(k, 148, 148);
    });
    return p;
}

}  // namespace

// Defined outside the unnamed namespace so that other sources can link to it.
Picture drawPriceBadge(const std::string& name, bool starBadge) {
    Picture p = plate(name, 400, 180, hex(0x2a3a6a, 0.92), 8, 8, 80, {7, 6, true, 0.2});
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // Both symbols are centred at x 315. The larger, the star, begins at 253, which leaves the
    // plate to the left of that free.
    if (starBadge) {
        shape(cr, kGold, [](cairo_t* k) { star(k, 315, 92, 62, 28, 5); }, {6, 5});
    } else {
        shape(cr, kGold, [](cairo_t* k) { ellipse(k, 315, 90, 56, 56); }, {6, 6, true, 0.6});
        line(cr, hex(0xd18a16), 6, [](cairo_t* k) { ellipse(k, 315, 90, 40, 40); });
        shape(cr, hex(0xffe27a), [](cairo_t* k) { star(k, 315, 91, 28, 13, 5); }, {3, 1, false});
    }
    return p;
}

// The arguments are drawn in full before a sheet is written, so a failure while drawing one
// picture means that its sheet is not written, though earlier ones already are.
void writeMenus(Pack& pack) {
    const Col green = hex(0x5ac24a), blue = hex(0x4a7bd8), orange = hex(0xf59a2a);
    pack.writeSheet(
        "MainMenu/MainMenu",
        {
            tape(),
            progressBar(),
            starPicture("Star.png", 90),
            newRibbon(),
            // Wide enough that the text, the price (up to 100) and the coin stand apart in
            // both languages ("Пропустить" is the longest).
            plate("Skip.png", 880, 130, hex(0x5ac24a), 6, 6, 40, {6, 8, true, 0.4}),
            title(),
            roundButton("Skin.png", 200, hex(0xb45ee0), iconShirt),
            roundButton("Raitings.png", 200, orange, iconTrophy),
            // The count stands in the middle and the coin near the right end: wide enough for
            // five digits to keep clear of the coin.
            plate("Money.png", 420, 120, hex(0x2a3a6a, 0.85), 6, 10, 50, {5, 5, true, 0.2}),
            roundButton("Pause.png", 150, blue, iconPause),
            roundButton("Settings.png", 150, blue, iconGear),
            newBadge(),
            plate("SubstrateSattings.png", 400, 140, hex(0x2a3a6a, 0.9), 6, 6, 60,
                  {5, 5, true, 0.2}),
            roundButton("MusicOn.png", 110, green, iconNote),
            roundButton("MusicOff.png", 110, kOff, iconNoteOff),
            roundButton("SoundOn.png", 110, green, iconSpeaker),
            roundButton("SoundOff.png", 110, kOff, iconSpeakerOff),
            bigCloud(),
            plate("SubstrateLifes.png", 310, 120, hex(0x2a3a6a, 0.85), 5, 5, 44, {5, 5, true, 0.2}),
            bar("BarFull.png", 280, 56, hex(0x3fc8ff)),
            bar("BarYellow.png", 290, 66, hex(0xffe03a)),
            lightning(),
        });
    pack.writeSheet(
        "Close/YellowClose",
        {
            // As wide as the widest visible area, so that the panel's close (a slide of its
            // width to the right, then a jump of twice that to the left) leaves it out of sight.
            panel("PauseSubstrate.png", 1536, 280, kPanelLight, 60),
            roundButton("Menu.png", 200, orange, iconMenu),
            roundButton("Play.png", 200, green, iconPlay),
            roundButton("PauseMusicOn.png", 180, green, iconNote),
            roundButton("PauseMusicOff.png", 180, kOff, iconNoteOff),
            roundButton("PauseSoundOn.png", 180, green, iconSpeaker),
            roundButton("PauseSoundOff.png", 180, kOff, iconSpeakerOff),
            panel("WindowDown.png", kRateWindowWidth, 240, kPanelLight, 60, true, false),
            panel("WindowUp.png", 1000, 160, hex(0xffd23a), 60, false, false, hex(0xf59a2a)),
            window2(),
            window3(),
            panel("Window.png", 1000, 1000, kPanelLight, 60),
            rope(),
            angel(),
            roundButton("OkButton.png", 200, green, iconCheck),
            roundButton("CloseButton.png", 200, hex(0xe8364f), iconCross),
            roundButton("PlayButton.png", 300, hex(0xf59a2a), iconPlay),
        });
    pack.writeSheet("MarketWindow/PopUP", {
                                              orangeTape(),
                                              flashPicture(),
                                              squareButton("Next.png", 220, 200, green, iconArrow),
                                              plate("ShareButton2.png", 560, 170, hex(0xf6d23a), 6,
                                                    6, 60, {6, 8, true, 0.5}),
                                          });
    // The animations get sheets of their own. Their frames are numbered from 1 by frameName, in
    // the order the vectors hold them.
    pack.writeSheet("Booster/Flash", boosterFlash());
    pack.writeSheet("MainMenu/Dots", dots());

    // The pressed twin of Skin.png. Size, colour and icon have to stay the same in both calls so
    // that one can replace the other in place.
    pack.writeImage("MainMenu/SkinSelected.png",
                    roundButton("SkinSelected.png", 200, hex(0xb45ee0), iconShirt, true));
    pack.writeImage("MainMenu/CloudArrow.png", cloudArrow());
    pack.writeImage("MainMenu/SplashScreen.png", splash());
    pack.writeImage("MainMenu/score (2).png", scoreDigits());

    // The strings go into the file names exactly as spelled here, so correcting a spelling would
    // rename the written pictures.
    const std::pair<const char*, Icon> tabs[] = {{"Acsessrize", iconHat},
                                                 {"Hands", iconHand},
                                                 {"Head", iconHead},
                                                 {"Pants", iconPants},
                                                 {"T-shirts", iconShirt}};
    // Two pictures per tab, ten in all: "Hands" gives Hands.png in blue and HandsBack.png in
    // orange with the arrow.
    for (const auto& [tab, icon] : tabs) {
        for (bool back : {false, true}) {
            // The first operand has to be a std::string, because two character pointers cannot be
            // added.
            const std::string file = std::string(tab) + (back ? "Back" : "") + ".png";
            pack.writeImage("HeroMenu/" + file, skinTab(file, back, icon));
        }
    }
    pack.writeImage("HeroMenu/Dice2.png", dice());
    pack.writeImage("HeroMenu/Off.png", noAccessory());
    // Takes both sides from kSkinTileSize, which is also the height of the tabs, so changing that
    // constant keeps the two in step.
    pack.writeImage("HeroMenu/Square.png", plate("Square.png", kSkinTileSize, kSkinTileSize,
                                                 hex(0xeaf3ff), 8, 8, 40, {6, 6, true, 0.3}));
}

}  // namespace assetgen
