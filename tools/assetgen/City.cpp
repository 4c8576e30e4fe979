// The city: skylines for three, two and one life, the houses and their damage animations,
// the smoke columns, the skies (narrow gradients the game stretches x120), the townsfolk and
// the grass strip (the intact houses, the townsfolk and the grass are packed with the game
// objects).

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

constexpr int kDesignW = 1536, kDesignH = 2048;
constexpr int kSkylineH = 420;

// ---------------------------------------------------------------------------------------------
// Skyline
// ---------------------------------------------------------------------------------------------
// damage 0, 1, 2: the skyline for three, two and one life.
Picture skyline(const std::string& name, int damage) {
    Picture p(name, kDesignW, kSkylineH);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    Rng rng("skyline");  // the same buildings in all three pictures
    const Col back[3] = {hex(0x9db8e8), hex(0xc79a8a), hex(0x8a6070)};
    const Col front[3] = {hex(0x6f8fd0), hex(0xa0705e), hex(0x5a3a48)};
    for (int layer = 0; layer < 2; ++layer) {
        double x = -20;
        const Col base = layer == 0 ? back[damage] : front[damage];
        while (x < kDesignW) {
            const double bw = rng.range(90, 170);
            // Far and low: the towers stay shorter than the giant in front of them (about
            // 260 points in play).
            double bh = layer == 0 ? rng.range(130, 240) : rng.range(90, 180);
            const bool broken = damage > 0 && rng.uniform() < (damage == 1 ? 0.3 : 0.6);
            const double top = kSkylineH - bh;
            const Col c = mix(base, hex(rng.uniform() < 0.5 ? 0x8a7ad0 : 0x70b0d0), 0.15);
            shape(cr, c,
                  [&](cairo_t* k) {
                      if (broken) {
                          polygon(k, {x, kSkylineH + 10, x, top + 30, x + bw * 0.3, top + 10,
                                      x + bw * 0.45, top + 50, x + bw * 0.7, top + 20, x + bw,
                                      top + 60, x + bw, kSkylineH + 10});
                      } else {
                          roundRect(k, x, top, bw, bh + 20, 10);
                      }
                  },
                  {4, 3, false});
            // Windows: lit in the intact city, dark or burning in the damaged ones.
            for (double wy = top + (broken ? 70 : 26); wy < kSkylineH - 30; wy += 38) {
                for (double wx = x + 16; wx < x + bw - 24; wx += 30) {
                    Col wc = hex(0xfff3b0, layer == 0 ? 0.55 : 0.9);
                    if (damage > 0) {
                        const double r = rng.uniform();
                        wc = r < 0.25 * damage ? hex(0xff8a2a) : hex(0x3a2a3a, 0.7);
                    }
                    flat(cr, wc, [&](cairo_t* k) { roundRect(k, wx, wy, 14, 20, 3); });
                }
            }
            if (layer == 0 && !broken && rng.uniform() < 0.3) {
                line(cr, darker(c, 0.5), 4, [&](cairo_t* k) {
                    cairo_move_to(k, x + bw / 2, top);
                    cairo_line_to(k, x + bw / 2, top - 40);
                });
            }
            x += bw + (layer == 0 ? rng.range(-20, 10) : rng.range(10, 50));
        }
    }
    if (damage > 0) {  // fires on the roofs
        Rng fire("fires" + std::to_string(damage));
        for (int i = 0; i < damage * 5; ++i) {
            const double fx = fire.range(40, kDesignW - 40), fy = fire.range(300, 360);
            flat(cr, hex(0xff6a2a, 0.9), [&](cairo_t* k) { star(k, fx, fy, 26, 12, 6); });
            flat(cr, hex(0xffd23a), [&](cairo_t* k) { star(k, fx, fy + 4, 14, 6, 6); });
        }
    }
    // The street the buildings stand on.
    shape(cr, damage == 0 ? hex(0x6a7890) : hex(0x5a5060),
          [](cairo_t* k) { cairo_rectangle(k, -10, kSkylineH - 26, kDesignW + 20, 40); },
          {4, 2, false});
    return p;
}

// ---------------------------------------------------------------------------------------------
// Houses
// ---------------------------------------------------------------------------------------------
struct HouseStyle {
    Col wall, roof, trim;
    int floors;
    bool pointedRoof;
};
const HouseStyle kHouse1{hex(0xf6c85f), hex(0xd9483b), hex(0xffffff), 3, true};
const HouseStyle kHouse2{hex(0x7fd3c4), hex(0x3f6fb5), hex(0xffffff), 3, false};
const HouseStyle kHouse3{hex(0xf29ab2), hex(0x7a4fb5), hex(0xffffff), 4, true};

// A house of height h stands k h above the bottom of the screen in play (k = 1.4 for
// "House1.png" as house1, 1.5 for "House3.png", 0.65 for "House2.png"), and sinking it at the
// end of a run lowers it by a quarter of the visible height H. Its top leaves the screen when
// (k + 1) h <= H / 4; the sizes keep that down to H = 1920 (a 4:5 window; every narrower
// portrait window shows H = 2048).
// Each is drawn at its drawing size and scaled down to its picture size, so it keeps its look.
// The house itself fills the lower middle `shown` of its picture: a house of the city behind
// the giant, at most 120 points tall, so that the hero in play (about 260) stands at least
// twice as tall; the picture keeps its size, and with it where the house stands and sinks.
struct HouseSize {
    int w, h;
    int drawW, drawH;
    double shown;
};
constexpr HouseSize kHouse1Size{156, 200, 250, 320, 0.6};
constexpr HouseSize kHouse2Size{232, 290, 240, 300, 0.42};
constexpr HouseSize kHouse3Size{158, 192, 280, 340, 0.62};

// Maps a house's drawing space onto the lower middle of a picture `w` x `h`.
void placeHouse(cairo_t* cr, double w, double h, const HouseSize& size) {
    cairo_translate(cr, 0.5 * (1 - size.shown) * w, (1 - size.shown) * h);
    cairo_scale(cr, size.shown * w / size.drawW, size.shown * h / size.drawH);
}

// damage 0: intact; 1: cracked and a small fire; 2: broken roof and a big fire.
// phase (0..1) animates the flames.
void drawHouse(cairo_t* cr, double w, double h, const HouseStyle& s, int damage, double phase,
               const std::string& seed) {
    Rng rng(seed);
    const double roofH = h * 0.26;
    const double wallTop = roofH * 0.85;
    shape(cr, s.wall,
          [&](cairo_t* k) { roundRect(k, w * 0.08, wallTop, w * 0.84, h - wallTop - 3, 8); });
    if (s.pointedRoof) {
        shape(cr, s.roof, [&](cairo_t* k) {
            if (damage == 2) {
                polygon(k, {w * 0.02, wallTop + 10, w * 0.3, roofH * 0.4, w * 0.42, roofH * 0.7,
                            w * 0.55, roofH * 0.2, w * 0.7, roofH * 0.55, w * 0.98, wallTop + 10});
            } else {
                polygon(k, {w * 0.02, wallTop + 10, w * 0.5, 4, w * 0.98, wallTop + 10});
            }
        });
    } else {
        shape(cr, s.roof,
              [&](cairo_t* k) { roundRect(k, w * 0.03, wallTop - 16, w * 0.94, 30, 8); });
    }
    // Windows and a door.
    const double floorH = (h - wallTop - h * 0.2) / s.floors;
    for (int f = 0; f < s.floors; ++f) {
        for (int c = 0; c < 2; ++c) {
            const double wx = w * (0.22 + c * 0.38), wy = wallTop + 18 + f * floorH;
            const bool burning = damage > 0 && rng.uniform() < 0.35 * damage;
            shape(cr, burning ? hex(0xff8a2a) : (damage ? hex(0x4a4a5a) : hex(0xbfe8ff)),
                  [&](cairo_t* k) { roundRect(k, wx, wy, w * 0.2, floorH * 0.6, 5); },
                  {3.5, 1.5, !burning});
            line(cr, s.trim, 3, [&](cairo_t* k) {
                cairo_move_to(k, wx + w * 0.1, wy + 3);
                cairo_line_to(k, wx + w * 0.1, wy + floorH * 0.6 - 3);
            });
        }
    }
    shape(cr, hex(0x8a5a34),
          [&](cairo_t* k) { roundRect(k, w * 0.4, h - h * 0.17, w * 0.2, h * 0.17 - 3, 10); },
          {3.5, 1.5});
    if (damage > 0) {
        for (int i = 0; i < 2 + damage; ++i) {
            const double cx = rng.range(0.2, 0.8) * w, cy = rng.range(0.35, 0.8) * h;
            line(cr, hex(0x3a2a2a), 3.5, [&](cairo_t* k) {
                cairo_move_to(k, cx, cy);
                cairo_rel_line_to(k, rng.range(-14, 14), 12);
                cairo_rel_line_to(k, rng.range(-12, 12), 14);
            });
        }
        const int flames = damage == 1 ? 1 : 3;
        for (int i = 0; i < flames; ++i) {
            const double fx = w * (0.3 + 0.2 * i) + 6 * std::sin(phase * 2 * kPi + i);
            const double fy = wallTop - 4 + (i % 2) * 12;
            const double size =
                (damage == 1 ? 22 : 34) * (1 + 0.18 * std::sin(phase * 2 * kPi * 2 + i * 1.7));
            shape(cr, hex(0xff5a2a),
                  [&](cairo_t* k) {
                      cairo_move_to(k, fx - size * 0.6, fy + size * 0.4);
                      cairo_curve_to(k, fx - size * 0.7, fy - size * 0.3, fx - size * 0.1,
                                     fy - size * 0.5, fx + std::sin(phase * 2 * kPi) * 6,
                                     fy - size * 1.4);
                      cairo_curve_to(k, fx + size * 0.2, fy - size * 0.6, fx + size * 0.8,
                                     fy - size * 0.3, fx + size * 0.6, fy + size * 0.4);
                      cairo_close_path(k);
                  },
                  {3, 1, false});
            flat(cr, hex(0xffd23a),
                 [&](cairo_t* k) { ellipse(k, fx, fy, size * 0.3, size * 0.45); });
        }
    }
}

Picture house(const std::string& name, HouseSize size, const HouseStyle& s) {
    Picture p(name, size.w, size.h);
    auto holder = p.draw();
    placeHouse(holder.get(), size.w, size.h, size);
    drawHouse(holder.get(), size.drawW, size.drawH, s, 0, 0, name);
    return p;
}

// The damage animations are drawn at two thirds of the house size: the game shows them at
// scale 1.5, in the house's own box.
std::vector<Picture> houseAnimation(const char* pattern, int frames, HouseSize size,
                                    const HouseStyle& s, int damage) {
    std::vector<Picture> list;
    for (int i = 0; i < frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, pattern, i + 1);
        Picture p(name, size.w * 2 / 3, size.h * 2 / 3);
        auto holder = p.draw();
        cairo_t* cr = holder.get();
        const double shake = (damage == 2 ? 2.0 : 1.0) * std::sin(i * 2 * kPi / frames * 3);
        cairo_translate(cr, shake, 0);
        placeHouse(cr, 2.0 / 3 * size.w, 2.0 / 3 * size.h, size);
        drawHouse(cr, size.drawW, size.drawH, s, damage, static_cast<double>(i) / frames,
                  std::string(pattern) + "house");
        list.push_back(p);
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Smoke
// ---------------------------------------------------------------------------------------------
// The first frame is blank: a smoke stopped at the end of a run shows it, standing unseen in
// front of the skyline; the loop itself runs over the other frames.
std::vector<Picture> smokeAnimation(int column, int frames) {
    const int w = 200, h = 520;
    std::vector<Picture> list;
    list.emplace_back(frameName("Smoke" + std::to_string(column), 1), w, h);
    const int looped = frames - 1;
    Rng rng("smoke" + std::to_string(column));
    const int puffs = 11;
    double wobble[puffs], size[puffs];
    for (int k = 0; k < puffs; ++k) {
        wobble[k] = rng.range(-1, 1);
        size[k] = rng.range(0.8, 1.2);
    }
    const Col tone = column % 2 ? hex(0x6a6470) : hex(0x8a8490);
    const Col light = lighter(tone, 0.35);
    for (int i = 0; i < looped; ++i) {
        Picture p(frameName("Smoke" + std::to_string(column), i + 2), w, h);
        auto holder = p.draw();
        cairo_t* cr = holder.get();
        for (int k = 0; k < puffs; ++k) {
            // Each puff rises from the bottom to the top once per loop, so the loop is seamless.
            const double t =
                std::fmod(static_cast<double>(i) / looped + static_cast<double>(k) / puffs, 1.0);
            const double r = (26 + 60 * t) * size[k];
            const double y = h - 30 - t * (h - 120);
            const double x = w / 2 + wobble[k] * 26 * t + std::sin(t * kPi * 2 + k) * 8;
            const double a = t < 0.12 ? t / 0.12 : (1 - t) / 0.88;
            cairo_pattern_t* g =
                cairo_pattern_create_radial(x - r * 0.25, y - r * 0.25, r * 0.1, x, y, r);
            cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.85 * a);
            cairo_pattern_add_color_stop_rgba(g, 0.7, tone.r, tone.g, tone.b, 0.75 * a);
            cairo_pattern_add_color_stop_rgba(g, 1, tone.r, tone.g, tone.b, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        list.push_back(p);
    }
    return list;
}

// ---------------------------------------------------------------------------------------------
// Skies: 16 x 2048 vertical gradients, stretched x120 by the game
// ---------------------------------------------------------------------------------------------
Picture sky(const std::string& name, std::vector<std::pair<double, uint32_t>> stops, bool ground) {
    Picture p(name, 16, kDesignH);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kDesignH);
    for (auto [at, rgb] : stops) {
        const Col c = hex(rgb);
        cairo_pattern_add_color_stop_rgb(g, at, c.r, c.g, c.b);
    }
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    if (ground) {
        // The street level under the raised skyline (its foot stands about 440 up in play).
        const double horizon = kDesignH - 470;
        cairo_pattern_t* s = cairo_pattern_create_linear(0, horizon, 0, kDesignH);
        cairo_pattern_add_color_stop_rgb(s, 0, 0.42, 0.47, 0.56);
        cairo_pattern_add_color_stop_rgb(s, 1, 0.3, 0.34, 0.42);
        cairo_set_source(cr, s);
        cairo_rectangle(cr, 0, horizon, 16, kDesignH - horizon);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Townsfolk and grass
// ---------------------------------------------------------------------------------------------
Picture townsman(const std::string& name, Col shirt) {
    Picture p(name, 46, 66);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    line(cr, hex(0x2f3452), 7, [](cairo_t* k) {
        cairo_move_to(k, 17, 44);
        cairo_line_to(k, 14, 62);
        cairo_move_to(k, 29, 44);
        cairo_line_to(k, 32, 62);
    });
    line(cr, hex(0xf2c9a4), 6, [](cairo_t* k) {
        cairo_move_to(k, 12, 30);
        cairo_line_to(k, 4, 12);
        cairo_move_to(k, 34, 30);
        cairo_line_to(k, 42, 12);
    });
    shape(cr, shirt, [](cairo_t* k) { roundRect(k, 11, 24, 24, 24, 8); }, {3, 1.5, false});
    shape(cr, hex(0xf2c9a4), [](cairo_t* k) { ellipse(k, 23, 14, 11, 11); }, {3, 1.5, false});
    flat(cr, hex(0x1d1b26), [](cairo_t* k) { ellipse(k, 23, 17, 3, 4); });  // a cry of alarm
    return p;
}

Picture grass() {
    const int w = kDesignW, h = 200;
    Picture p("grass.png", w, h);
    auto holder = p.draw();
    cairo_t* cr = holder.get();
    const PathFn hill = [&](cairo_t* k) {
        cairo_move_to(k, -10, h + 10);
        cairo_line_to(k, -10, 60);
        for (int i = 0; i <= 48; ++i) {
            const double x = i * w / 48.0;
            cairo_line_to(k, x, 40 + 14 * std::sin(i * 0.7) + 8 * std::sin(i * 2.3));
        }
        cairo_line_to(k, w + 10, 60);
        cairo_line_to(k, w + 10, h + 10);
        cairo_close_path(k);
    };
    shape(cr, hex(0x6cc24a), hill, {5, 8, false});
    Rng rng("grass");
    for (int i = 0; i < 90; ++i) {
        const double x = rng.range(0, w), y = rng.range(70, h - 10);
        line(cr, hex(0x4e9a34), 4, [&](cairo_t* k) {
            cairo_move_to(k, x, y);
            cairo_rel_line_to(k, -5, -14);
            cairo_move_to(k, x, y);
            cairo_rel_line_to(k, 6, -12);
        });
    }
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(20, w - 20), y = rng.range(80, h - 20);
        flat(cr, i % 2 ? hex(0xfff07a) : hex(0xffffff),
             [&](cairo_t* k) { star(k, x, y, 8, 4, 5); });
    }
    return p;
}

}  // namespace

std::vector<Picture> streetPictures() {
    return {house("House1.png", kHouse1Size, kHouse1),
            house("House2.png", kHouse2Size, kHouse2),
            house("House3.png", kHouse3Size, kHouse3),
            townsman("little_man_in_blue.png", hex(0x3f8fe0)),
            townsman("little_man_in_green.png", hex(0x5ac24a)),
            townsman("little_man_in_red.png", hex(0xe8423a)),
            townsman("little_man_in_yellow.png", hex(0xf6c23a)),
            grass()};
}

void writeCity(Pack& pack) {
    // The skylines alone: the intact houses, the townsfolk and the grass are drawn in play
    // among the rocks, bubbles and hearts, so they live in the game objects' sheet
    // (streetPictures), and the skylines stay small enough to share a texture page.
    pack.writeSheet("City/GameObjects2",
                    {skyline("City.png", 0), skyline("City2.png", 1), skyline("City3.png", 2)});

    // Which house each animation plays on decides its look: "House1.x" loops on house3,
    // "House2.x" on house1 and house4, "House3.x" on house2.
    pack.writeSheet("Houses/Home1.1",
                    houseAnimation("Home110%02d.png", 16, kHouse3Size, kHouse3, 1));
    pack.writeSheet("Houses/Home1.2",
                    houseAnimation("Home120%02d.png", 16, kHouse3Size, kHouse3, 2));
    pack.writeSheet("Houses/Home2.1",
                    houseAnimation("Home210%02d.png", 16, kHouse1Size, kHouse1, 1));
    pack.writeSheet("Houses/Home2.2",
                    houseAnimation("Home220%02d.png", 16, kHouse1Size, kHouse1, 2));
    pack.writeSheet("Houses/Home3.1",
                    houseAnimation("Home310%02d.png", 14, kHouse2Size, kHouse2, 1));
    pack.writeSheet("Houses/Home3.2",
                    houseAnimation("Home320%02d.png", 14, kHouse2Size, kHouse2, 2));

    // The four smoke columns rise side by side: one page holds all their frames, so they are
    // drawn together. Each column keeps its own list. Soft puffs look the same drawn from the
    // half-scale page at full size (the largest channel difference on a run's screen is 11 of
    // 255, on 2 % of its pixels), so the pack keeps only that one: at full size it was the
    // largest picture of the game, 47 MB in memory.
    const int smokeFrames[4] = {22, 27, 59, 27};
    std::vector<Pack::SheetList> smoke;
    for (int k = 1; k <= 4; ++k) {
        smoke.push_back({"City/Smoke" + std::to_string(k), smokeAnimation(k, smokeFrames[k - 1])});
    }
    pack.writePageAtHalfScaleOnly("City/Smoke", smoke);

    pack.writeImage("City/Background.png",
                    sky("Background.png", {{0, 0x5fb6f5}, {0.6, 0xa9dcff}, {1, 0xe6f6ff}}, false));
    pack.writeImage("City/Background1.png",
                    sky("Background1.png", {{0, 0x4aa8f0}, {0.7, 0xb8e4ff}, {1, 0xe6f6ff}}, true));
    pack.writeImage("City/Background2.png",
                    sky("Background2.png", {{0, 0x6a5ab0}, {0.5, 0xf09a6a}, {1, 0xffd0a0}}, true));
    pack.writeImage("City/Background3.png",
                    sky("Background3.png", {{0, 0x2a1a3a}, {0.5, 0x8a2a3a}, {1, 0xe0603a}}, true));
}

}  // namespace assetgen
