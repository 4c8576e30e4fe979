// Gameplay pictures: rocks, bubbles, coin and heart, clouds, the rock flash, the shots, the
// power glows, the super-power crown and its wave.
//
// Blue and red differ in shape as well as colour, so that they read without colour: blue
// things are round with soft facets and wavy lines, red things are angular with spikes and
// stripes.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

// Each picture function paints one named Picture through a cairo context that it holds for the
// length of the call, and returns it; writeGameplay gathers the results and hands them to the
// Pack. The usual path is to compute an outline, paint it through shape, flat or line, clip to it
// for inner patterns, then stroke it again on top. Irregular shapes take their numbers from an Rng
// seeded with the picture's name or a fixed word, so adding or reordering pictures leaves the
// others unchanged. Animations are built one frame per call from a frame index and the frame
// count.
const Col kBlue = hex(0x3f8fff);
const Col kRed = hex(0xf0413a);

// ---------------------------------------------------------------------------------------------
// Rocks
// ---------------------------------------------------------------------------------------------
Picture blueRock(const std::string& name, int size) {
    Picture p(name, size, size);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // The radius stays below half the side to leave room for the outline: at size 120 it is 52.8
    // of 60, with a stroke 4.8 wide.
    const double c = size / 2.0, r = size * 0.44;
    // Seeding with the name gives each size its own silhouette, and renaming a rock changes its
    // shape.
    Rng rng(name);
    std::vector<double> pts;
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * kPi / 7 + 0.3, rr = r * rng.range(0.88, 1.0);
        pts.push_back(c + std::cos(a) * rr);
        pts.push_back(c + std::sin(a) * rr);
    }
    // Captures the points by reference, so they must stay alive and unchanged while the outline is
    // used for the fill, the clip and the final stroke.
    const PathFn outline = [&](cairo_t* k) { smoothClosed(k, pts, 0.35); };
    shape(cr, kBlue, outline, {size * 0.04, size * 0.05, true, 0.5});
    cairo_save(cr);
    // cairo_save does not set the current path aside, so any leftover path would become part of
    // the clip without this.
    cairo_new_path(cr);
    outline(cr);
    cairo_clip(cr);
    // Rounded facets: soft lighter lobes.
    for (int i = 0; i < 3; ++i) {
        // The angles are -2.2, -1.3 and -0.4 radians. With y pointing down, that places the lobes
        // at the upper left, the top and the right, just above the middle.
        const double a = -2.2 + i * 0.9;
        flat(cr, withAlpha(lighter(kBlue, 0.45), 0.55), [&](cairo_t* k) {
            ellipse(k, c + std::cos(a) * r * 0.45, c + std::sin(a) * r * 0.45, r * 0.32, r * 0.24);
        });
    }
    // Wavy bands: the blue pattern.
    for (int band = -1; band <= 1; ++band) {
        line(cr, withAlpha(hex(0xd8f0ff), 0.85), size * 0.035, [&](cairo_t* k) {
            // The bands sit at -0.4, 0.1 and 0.6 of the radius from the centre, slightly low,
            // which leaves the top to the lobes.
            const double y0 = c + band * r * 0.5 + r * 0.1;
            cairo_move_to(k, c - r, y0);
            for (int s = 1; s <= 24; ++s) {
                const double x = c - r + s * (2 * r / 24);
                // One wave takes eight steps, so 24 steps make three whole waves, and the band
                // begins and ends at y0. The ends reach the full radius and rely on the clip to
                // trim them.
                cairo_line_to(k, x, y0 + std::sin(s * kPi / 4) * size * 0.035);
            }
        });
    }
    cairo_restore(cr);
    // The clip ran along the middle of the outline, so lobes and bands may have covered its inner
    // half. This stroke, made after the clip is lifted, restores it.
    line(cr, darker(kBlue, 0.4), size * 0.04, outline);
    return p;
}

Picture redRock(const std::string& name, int size) {
    Picture p(name, size, size);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double c = size / 2.0, r = size * 0.47;
    Rng rng(name);
    std::vector<double> pts;
    const int points = 9;
    for (int i = 0; i < points * 2; ++i) {
        // Eighteen corners, 20 degrees apart, start at the top: even ones are spike tips near the
        // full radius, odd ones the notches between them. The two random ranges do not overlap, so
        // a notch stays well inside its neighbouring tips.
        const double a = i * kPi / points - kPi / 2;
        const double rr = (i % 2 == 0) ? r * rng.range(0.92, 1.0) : r * rng.range(0.62, 0.72);
        pts.push_back(c + std::cos(a) * rr);
        pts.push_back(c + std::sin(a) * rr);
    }
    const PathFn outline = [&](cairo_t* k) { polygon(k, pts); };
    shape(cr, kRed, outline, {size * 0.04, size * 0.05, true, 0.4});
    cairo_save(cr);
    cairo_new_path(cr);
    outline(cr);
    cairo_clip(cr);
    // Sharp facets.
    for (int i = 0; i < points; i += 2) {
        flat(cr, withAlpha(lighter(kRed, 0.3), 0.5), [&](cairo_t* k) {
            // Each corner takes two numbers and each spike two corners, so spike i starts at pts[i
            // * 4]. The triangle joins the centre, that tip and the notch after it, lighting one
            // side of the spike. The last one, i = 8, reads up to index 35 of 36.
            polygon(k, {c, c, pts[i * 4], pts[i * 4 + 1], pts[i * 4 + 2], pts[i * 4 + 3]});
        });
    }
    // Diagonal stripes: the red pattern.
    for (int s = -4; s <= 4; ++s) {
        line(
            cr, withAlpha(darker(kRed, 0.55), 0.7), size * 0.05,
            [&](cairo_t* k) {
                // Neighbouring stripes are 0.16 of the size apart horizontally. They run at 45
                // degrees from beyond one side of the picture to beyond the other, so their ends
                // never show and the clip alone shapes them.
                const double off = s * size * 0.16;
                cairo_move_to(k, c + off - size, c - size);
                cairo_line_to(k, c + off + size, c + size);
            },
            false);
    }
    cairo_restore(cr);
    // Covers the stripe and facet edges cut off along the clip, as in blueRock.
    line(cr, darker(kRed, 0.4), size * 0.04, outline);
    return p;
}

Picture flashMeteor() {
    Picture p("FlashMeteor.png", 230, 230);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // The radius is half the picture's side and the last stop is fully transparent, so the glow
    // fades out at the edges and the corners stay empty instead of showing a square.
    paintGlow(cr, 115, 115, 115,
              {{0, {1, 1, 1, 0.95}}, {0.45, {1, 0.97, 0.75, 0.6}}, {1, {1, 0.95, 0.6, 0}}});
    flat(cr, withAlpha(white(), 0.9), [](cairo_t* k) { star(k, 115, 115, 110, 22, 8); });
    return p;
}

// ---------------------------------------------------------------------------------------------
// Coin, heart and their bubbles
// ---------------------------------------------------------------------------------------------
Picture coin() {
    Picture p("Coin.png", 100, 100);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    shape(cr, hex(0xf6c23a), [](cairo_t* k) { ellipse(k, 50, 50, 45, 45); }, {5, 5, true, 0.6});
    line(cr, hex(0xd18a16), 4, [](cairo_t* k) { ellipse(k, 50, 50, 32, 32); });
    shape(cr, hex(0xffe27a), [](cairo_t* k) { star(k, 50, 51, 22, 10, 5); }, {3, 1, false});
    return p;
}

Picture heart() {
    Picture p("Heart.png", 104, 94);
    auto holder = p.draw();
    shape(holder.get(), hex(0xf0415a), [](cairo_t* k) { heartPath(k, 52, 48, 94, 84); },
          {5, 5, true, 0.6});
    return p;
}

Picture bubbleBlue() {
    Picture p("BubbleBlue.png", 140, 140);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double c = 70;
    const PathFn wavy = [&](cairo_t* k) {
        // Drops any current point, so the first cairo_line_to starts the ring instead of joining
        // it to something already in the path.
        cairo_new_sub_path(k);
        for (int i = 0; i <= 96; ++i) {
            const double a = i * 2 * kPi / 96;
            // A whole number of waves, eight, makes the ring close without a jump. The radius
            // peaks at 65.5, and half of the 6 wide stroke brings it to 68.5, inside the 70
            // available.
            const double r = 62 + 3.5 * std::sin(a * 8);
            cairo_line_to(k, c + std::cos(a) * r, c + std::sin(a) * r);
        }
        cairo_close_path(k);
    };
    flat(cr, withAlpha(hex(0x9fd4ff), 0.28), wavy);
    line(cr, withAlpha(hex(0x2f7fe0), 0.95), 6, wavy);
    line(cr, withAlpha(hex(0xd8f0ff), 0.9), 3, [&](cairo_t* k) {
        for (int i = 0; i <= 48; ++i) {
            const double a = i * 2 * kPi / 48;
            // This ring reaches at most 54 with its stroke, while the outer stroke comes in no
            // further than 55.5, so the two never touch. The shift of 1 radian keeps their waves
            // out of step.
            const double r = 50 + 2.5 * std::sin(a * 8 + 1);
            cairo_line_to(k, c + std::cos(a) * r, c + std::sin(a) * r);
        }
        cairo_close_path(k);
    });
    flat(cr, withAlpha(white(), 0.8), [&](cairo_t* k) { ellipse(k, c - 30, c - 32, 14, 9); });
    return p;
}

Picture bubbleRed() {
    Picture p("BubbleRed.png", 140, 140);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double c = 70;
    const PathFn spiky = [&](cairo_t* k) { star(k, c, c, 67, 56, 12); };
    cairo_save(cr);
    cairo_new_path(cr);
    spiky(cr);
    cairo_clip(cr);
    flat(cr, withAlpha(hex(0xffa09a), 0.25),
         [&](cairo_t* k) { cairo_rectangle(k, 0, 0, 140, 140); });
    // Stripes 22 apart horizontally reach 132 to each side of the centre. A 45 degree line leaves
    // the star at about 95, so the whole bubble is covered.
    for (int s = -6; s <= 6; ++s) {
        line(
            cr, withAlpha(hex(0xd02a24), 0.45), 5,
            [&](cairo_t* k) {
                cairo_move_to(k, c + s * 22 - 140, c - 140);
                cairo_line_to(k, c + s * 22 + 140, c + 140);
            },
            false);
    }
    cairo_restore(cr);
    // Stroked after the clip is lifted; inside it, the outer half of the outline would be lost.
    line(cr, withAlpha(hex(0xc8201a), 0.95), 6, spiky);
    flat(cr, withAlpha(white(), 0.8), [&](cairo_t* k) {
        polygon(k, {c - 44, c - 26, c - 26, c - 44, c - 20, c - 38, c - 38, c - 20});
    });
    return p;
}

// ---------------------------------------------------------------------------------------------
// Clouds
// ---------------------------------------------------------------------------------------------
// A cloud's body: its outline (if it has one), a slightly darker fill, and the fill itself
// lifted a little up and to the left, which leaves a shaded rim below.
void paintCloud(cairo_t* cr, const PathFn& path, Col fill, double outline) {
    if (outline > 0) {
        // Twice the wanted width, because the fill painted next covers the inner half. It also
        // hides the strokes inside the cloud where the path's parts overlap, so the parts read as
        // one body.
        line(cr, darker(fill, 0.55), outline * 2, path);
    }
    // The path is made of overlapping pieces; under the even-odd rule the overlaps could turn into
    // holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    flat(cr, darker(fill, 0.9), path);
    cairo_save(cr);
    cairo_translate(cr, -3, -6);
    flat(cr, fill, path);
    cairo_restore(cr);
}

Picture cloud(const std::string& name, int w, int h, int puffs, Col fill, double outline) {
    Picture p(name, w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    Rng rng(name);
    // Space kept free around the body: the outline's width plus 4.
    const double m = outline + 4;
    std::vector<std::array<double, 3>> balls;
    // A large central ball fills the middle. Its radius is capped so that its lowest point, at
    // most 0.98 h - m, stays above the base: for Cloud1 it is 60.8, reaching down to 172.4 of 176.
    balls.push_back({w * 0.5, h * 0.62, std::min(w * 0.34, h * 0.36 - m)});
    for (int i = 0; i < puffs; ++i) {
        const double t = (i + 0.5) / puffs;
        // Puffs are largest in the middle and shrink towards the sides. For Cloud1, m is 4 and t
        // runs 0.1, 0.3, 0.5, 0.7, 0.9, giving size factors from 0.69 to 1 before the random cut.
        // The radius never exceeds h / 2 - m, so the spare height used for y cannot go negative.
        const double r = (h * 0.5 - m) * (0.55 + 0.45 * std::sin(t * kPi)) * rng.range(0.85, 1.0);
        // Runs from m + r to w - m - r, so a puff of any size stays within the side margins.
        const double x = m + r + t * (w - 2 * m - 2 * r);
        // Puffs rest on the base line and are raised by up to 55 % of their spare height towards
        // the middle, which arches the top.
        const double y = h - m - r - (h - 2 * m - 2 * r) * 0.55 * std::sin(t * kPi);
        balls.push_back({x, y, r});
    }
    const PathFn path = [&](cairo_t* k) {
        for (auto& b : balls) {
            ellipse(k, b[0], b[1], b[2], b[2]);
        }
        // A slab along the base closes the gaps under the puffs and gives the cloud a flat bottom.
        roundRect(k, m + h * 0.2, h * 0.5, w - 2 * m - h * 0.4, h * 0.5 - m, h * 0.2);
    };
    paintCloud(cr, path, fill, outline);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Shots: narrow pictures that the game widens x100 into a band across the screen
// ---------------------------------------------------------------------------------------------
Picture blueShot() {
    Picture p("BlueAttack0001.png", 18, 84);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // Soft round glow with a bright core: round ends and a smooth profile.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 84);
    // The stops mirror each other around 0.5, with a plateau from 0.42 to 0.58 as the core. Colour
    // varies only from top to bottom, so widening the picture does not distort the profile.
    cairo_pattern_add_color_stop_rgba(g, 0.0, 0.25, 0.55, 1.0, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.2, 0.25, 0.6, 1.0, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0.42, 0.75, 0.92, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0.58, 0.75, 0.92, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0.25, 0.6, 1.0, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0.25, 0.55, 1.0, 0.0);
    cairo_set_source(cr, g);
    roundRect(cr, 0, 0, 18, 84, 9);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the one from the
    // create call.
    cairo_pattern_destroy(g);
    return p;
}

Picture redShot() {
    Picture p("RedAttack0001.png", 18, 84);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    // Hard stripes and pointed ends.
    cairo_new_path(cr);
    polygon(cr, {9, 0, 18, 12, 18, 72, 9, 84, 0, 72, 0, 12});
    cairo_clip(cr);
    // Eight edges bound seven stripes. Widths and colours are symmetric about the pale core from
    // 38 to 46, and the two lists must stay one apart in length.
    const double stops[] = {0, 14, 26, 38, 46, 58, 70, 84};
    const Col cols[] = {hex(0xb81e1e), hex(0xff6a3a), hex(0xb81e1e), hex(0xffd0a0),
                        hex(0xb81e1e), hex(0xff6a3a), hex(0xb81e1e)};
    for (int i = 0; i < 7; ++i) {
        flat(cr, cols[i],
             [&](cairo_t* k) { cairo_rectangle(k, 0, stops[i], 18, stops[i + 1] - stops[i]); });
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Power glows, crown, wave
// ---------------------------------------------------------------------------------------------
Picture bluePower(int frame, int frames) {
    Picture p(frameName("BluePower", frame + 1), 150, 150);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double c = 75, phase = frame * 2 * kPi / frames;
    paintGlow(cr, c, c, 74,
              {{0, {0.85, 0.95, 1, 0.95}}, {0.45, {0.3, 0.6, 1, 0.7}}, {1, {0.2, 0.4, 1, 0}}});
    for (int ring = 0; ring < 2; ++ring) {
        line(cr, withAlpha(hex(0xe8f6ff), 0.9), 4, [&](cairo_t* k) {
            for (int i = 0; i <= 72; ++i) {
                const double a = i * 2 * kPi / 72;
                // The two five-lobed rings turn in opposite directions. Over a full loop the phase
                // gains 2 pi, which moves each ring by exactly one lobe, so the last frame leads
                // back into the first.
                const double r = 42 + ring * 14 + 5 * std::sin(a * 5 + phase * (ring ? -1 : 1));
                cairo_line_to(k, c + std::cos(a) * r, c + std::sin(a) * r);
            }
            cairo_close_path(k);
        });
    }
    return p;
}

Picture redPower(int frame, int frames) {
    Picture p(frameName("RedPower", frame + 1), 150, 150);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double c = 75, phase = frame * 2 * kPi / frames;
    paintGlow(cr, c, c, 74,
              {{0, {1, 0.95, 0.75, 0.95}}, {0.45, {1, 0.35, 0.2, 0.7}}, {1, {1, 0.2, 0.1, 0}}});
    flat(cr, withAlpha(hex(0xffb060), 0.9),
         [&](cairo_t* k) { star(k, c, c, 66 + 4 * std::sin(phase * 2), 36, 8, phase / 4); });
    flat(cr, withAlpha(hex(0xfff0c0), 0.95),
         [&](cairo_t* k) { star(k, c, c, 40, 20, 8, -phase / 4 + 0.2); });
    return p;
}

// The first frame is blank: it is the crown's resting picture, unseen until the super power
// is ready and the animation plays.
Picture superPower(int frame, int frames) {
    const int w = 260, h = 300;
    Picture p(frameName("SuperPower", frame + 1), w, h);
    if (frame == 0) {
        return p;
    }
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const double t = (frame + 1.0) / frames;
    // Growth is fast at first and eases out: with 12 frames, frame 1 is already at about 0.55 and
    // full size comes at frame 8, where t is 0.75. Fading starts at that same frame and ends at
    // 0.2, not at zero.
    const double grow = 1 - std::pow(1 - std::min(1.0, t * 1.4), 3);
    const double alpha = t < 0.7 ? 1.0 : 1.0 - (t - 0.7) / 0.3 * 0.8;
    // Half a crown of light; the game mirrors it for the other half. Its centre line is the
    // right edge.
    const double baseY = h - 20;
    paintGlow(cr, w, baseY, 250 * grow + 1,
              {{0, {1, 0.98, 0.7, 0.8 * alpha}}, {1, {1, 0.8, 0.2, 0}}});
    const double spikes[3][2] = {{0.1, 1.0}, {0.55, 0.8}, {1.05, 0.65}};
    for (auto& s : spikes) {
        // Straight up is -pi / 2, and subtracting leans the spike to the left. Each pair holds the
        // lean in radians and the share of the full length 270.
        const double a = -kPi / 2 - s[0];
        const double len = 270 * s[1] * grow;
        const double bx = w + std::cos(a) * 40, by = baseY + std::sin(a) * 40;
        const double tx = w + std::cos(a) * len, ty = baseY + std::sin(a) * len;
        // Half of the spike's base, at right angles to its direction, which makes the base 52
        // wide. The upright spike's base crosses the right edge and is cut there.
        const double nx = -std::sin(a) * 26, ny = std::cos(a) * 26;
        shape(cr, withAlpha(hex(0xffd23a), alpha),
              [&](cairo_t* k) {
                  polygon(k, {bx + nx, by + ny, tx, ty, bx - nx, by - ny});
              },
              {4, 2, true, 0.7});
        flat(cr, withAlpha(white(), alpha),
             [&](cairo_t* k) { star(k, tx, ty, 16 * grow + 2, 5, 4); });
    }
    shape(
        cr, withAlpha(hex(0xffc02a), alpha),
        [&](cairo_t* k) { roundRect(k, w - 190 * grow - 10, baseY - 14, 190 * grow + 20, 30, 12); },
        {4, 2});
    return p;
}

Picture wave() {
    const int w = 1640, h = 300;
    Picture p("Wave.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const PathFn crescent = [&](cairo_t* k) {
        cairo_move_to(k, 10, h - 20);
        // Both curves share their end points, so the crescent tapers to a tip at each side. In the
        // middle the upper one passes y = 77.5 and the lower one y = 160.
        cairo_curve_to(k, w * 0.3, 10, w * 0.7, 10, w - 10, h - 20);
        cairo_curve_to(k, w * 0.7, 120, w * 0.3, 120, 10, h - 20);
        cairo_close_path(k);
    };
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.85, 0.3, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.2, 0.6);
    cairo_new_path(cr);
    crescent(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    line(cr, withAlpha(hex(0xfff6c0), 0.95), 8, crescent);
    Rng rng("wave");
    for (int i = 0; i < 26; ++i) {
        const double x = rng.range(0.08, 0.92) * w;
        // Follows the crescent's upper edge approximately, with a sine in place of the curve: at
        // the middle it gives 280 - 270 * 0.75 = 77.5, the curve's own peak. The offset then
        // scatters the sparks from just above that edge to 30 below it.
        const double top = h - 20 - (h - 30) * std::sin((x - 10) / (w - 20) * kPi) * 0.75;
        flat(cr, withAlpha(white(), 0.9),
             [&](cairo_t* k) { star(k, x, top + rng.range(-10, 30), rng.range(8, 18), 4, 4); });
    }
    return p;
}

}  // namespace

std::vector<Picture> gameplayClouds() {
    return {cloud("Cloud1.png", 380, 180, 5, hex(0xffffff), 0),
            cloud("Cloud2.png", 300, 150, 4, hex(0xf4fbff), 0),
            cloud("Cloud3.png", 460, 200, 6, hex(0xffffff), 0)};
}

Picture tutorialCloud() {
    // A prompt: a broad body under a row of puffs, room for seven lines of text clear of the
    // outline, and narrow enough to stand whole in the left half of a tall phone's screen
    // (the visible width can be about 946 points, at 390 x 844).
    const int w = 460, h = 560;
    const double outline = 5, m = outline + 4, puff = 78;
    Picture p("Cloud.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const Col fill = hex(0xffffff);
    const PathFn path = [&](cairo_t* k) {
        // The body starts at the puffs' centre line, y = 87, and ends at the bottom margin, so the
        // puffs' lower halves merge into it.
        roundRect(k, m, m + puff, w - 2 * m, h - 2 * m - puff, 70);
        for (int i = 0; i < 4; ++i) {
            // Centres run from 99 to 361, about 87 apart. That is less than a puff's diameter of
            // 156, so they overlap into one edge; lowering the odd ones by 14 makes it uneven.
            const double x = m + puff + 12 + i * (w - 2 * m - 2 * puff - 24) / 3.0;
            ellipse(k, x, m + puff + (i % 2 == 1 ? 14 : 0), puff, puff);
        }
    };
    paintCloud(cr, path, fill, outline);
    return p;
}

void writeGameplay(Pack& pack) {
    std::vector<Picture> objects = {
        blueRock("LittleBlueRock.png", 120),
        blueRock("MediumBlueRock.png", 175),
        blueRock("BigBlueRock.png", 250),
        redRock("LittleRedRock.png", 120),
        redRock("MediumRedRock.png", 175),
        redRock("BigRedRock.png", 250),
        flashMeteor(),
        coin(),
        heart(),
        bubbleBlue(),
        bubbleRed(),
        wave(),
        tutorialCloud(),
    };
    for (Picture& c : gameplayClouds()) {
        // Copying a Picture shares its surface instead of duplicating the pixels.
        objects.push_back(c);
    }
    // The city's houses, townsfolk and grass are drawn between rocks, bubbles and the HUD's
    // hearts in play: on the same texture they join the same draw calls.
    for (Picture& p : streetPictures()) {
        objects.push_back(p);
    }
    pack.writeSheet("GameObjects/GameObjects", objects);

    std::vector<Picture> blue, red, crown;
    // The count passed to each call must match the loop's, since the phase is a fraction of it;
    // otherwise the animation would jump when it repeats.
    for (int i = 0; i < 11; ++i) {
        blue.push_back(bluePower(i, 11));
        red.push_back(redPower(i, 11));
    }
    for (int i = 0; i < 12; ++i) {
        crown.push_back(superPower(i, 12));
    }
    pack.writeSheet("Gameplay/BluePower", blue);
    pack.writeSheet("Gameplay/RedPower", red);
    pack.writeSheet("SuperPower/SuperPower", crown);
    pack.writeImage("Gameplay/BlueAttack0001.png", blueShot());
    pack.writeImage("Gameplay/RedAttack0001.png", redShot());
}

}  // namespace assetgen
