// The heroes' accessories, each drawn in a picture of the size its row in HeroLooks.cpp gives.
// Contents:
//   1. Kit         - blades, sticks and wings
//   2. Accessories - one per hero that carries one, in roster order

#include <cmath>

#include "tools/assetgen/HeroLooks.h"

namespace assetgen::heroart {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Kit
// ---------------------------------------------------------------------------------------------
void blade(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col metal,
           Col hilt) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(dy, dx));
    shape(cr, metal,
          [&](cairo_t* k) {
              polygon(k, {len * 0.28, -width / 2, len * 0.92, -width / 2, len, 0, len * 0.92,
                          width / 2, len * 0.28, width / 2});
          },
          {4, 2});
    shape(cr, hex(0xf2c230),
          [&](cairo_t* k) { roundRect(k, len * 0.24, -width * 1.2, 12, width * 2.4, 5); }, {3, 1});
    shape(cr, hilt, [&](cairo_t* k) { roundRect(k, 0, -width * 0.4, len * 0.25, width * 0.8, 5); },
          {3, 1, false});
    cairo_restore(cr);
}

void stick(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Col c) {
    line(cr, darker(c, 0.45), width + 8, [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    });
    line(cr, c, width, [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    });
}

void wing(cairo_t* cr, double rootX, double rootY, double dir, double span, double height, Col c,
          bool bat) {
    shape(cr, c, [&](cairo_t* k) {
        cairo_move_to(k, rootX, rootY);
        cairo_curve_to(k, rootX + dir * span * 0.4, rootY - height * 0.7, rootX + dir * span * 0.8,
                       rootY - height * 0.6, rootX + dir * span, rootY - height * 0.45);
        if (bat) {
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
    if (!bat) {
        for (int i = 0; i < 4; ++i) {
            line(cr, darker(c, 0.7), 4, [&](cairo_t* k) {
                cairo_move_to(k, rootX + dir * span * 0.1, rootY);
                cairo_line_to(k, rootX + dir * span * (0.5 + i * 0.12),
                              rootY - height * (0.3 - i * 0.15));
            });
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 2. Accessories
// ---------------------------------------------------------------------------------------------
// Samurai: two katanas crossed on the back
void drawSamuraiAccessory(cairo_t* cr) {
    blade(cr, 40, 30, 300, 330, 22, hex(0xdfe6ee), hex(0x2b2b3a));
    blade(cr, 320, 30, 60, 330, 22, hex(0xdfe6ee), hex(0xc8283a));
}

// Amazon: a big bow across the back, and a quiver
void drawAmazonAccessory(cairo_t* cr) {
    shape(cr, hex(0x8a5a2a), [](cairo_t* k) { roundRect(k, 250, 30, 56, 240, 20); });
    for (int i = 0; i < 4; ++i) {
        shape(cr, hex(0xf4efe6),
              [&](cairo_t* k) {
                  polygon(k, {256.0 + i * 14, 34, 266.0 + i * 14, 0, 276.0 + i * 14, 34});
              },
              {3, 1, false});
    }
    line(cr, hex(0xf4efe6), 3, [](cairo_t* k) {
        cairo_move_to(k, 30, 350);
        cairo_line_to(k, 350, 30);
    });
    line(cr, hex(0x5a341f), 16, [](cairo_t* k) {
        cairo_move_to(k, 30, 350);
        cairo_curve_to(k, 60, 120, 120, 60, 350, 30);
    });
    line(cr, hex(0xd8a53a), 9, [](cairo_t* k) {
        cairo_move_to(k, 30, 350);
        cairo_curve_to(k, 60, 120, 120, 60, 350, 30);
    });
}

// Terminator: a heavy gun slung on the back
void drawTerminatorAccessory(cairo_t* cr) {
    cairo_translate(cr, 200, 110);
    cairo_rotate(cr, -0.45);
    shape(cr, hex(0x3a3d44), [](cairo_t* k) { roundRect(k, -190, -26, 300, 52, 12); });
    shape(cr, hex(0x6a6e78), [](cairo_t* k) { roundRect(k, 100, -14, 90, 28, 6); });
    shape(cr, hex(0x6b4a2e), [](cairo_t* k) {
        polygon(k, {-190, -20, -130, -20, -120, 60, -180, 50});
    });
    for (int i = 0; i < 4; ++i) {
        flat(cr, hex(0xff4a2a), [&](cairo_t* k) { ellipse(k, -60 + i * 36, 0, 6, 6); });
    }
}

// Ktulhu: bat wings
void drawKtulhuAccessory(cairo_t* cr) {
    wing(cr, 175, 160, -1, 170, 240, hex(0x2f7458), true);
    wing(cr, 195, 160, 1, 170, 240, hex(0x2f7458), true);
}

// Eagle: eagle wings
void drawEagleAccessory(cairo_t* cr) {
    wing(cr, 175, 150, -1, 172, 260, hex(0x8a5a34), false);
    wing(cr, 195, 150, 1, 172, 260, hex(0x8a5a34), false);
}

// PaulBunyan: the lumberjack's axe, leaning on his leg
void drawPaulBunyanAccessory(cairo_t* cr) {
    stick(cr, 36, 172, 84, 28, 11, hex(0xc48a4a));
    shape(cr, hex(0xb9c1cc),
          [](cairo_t* k) {
              polygon(k, {62, 18, 112, 6, 120, 64, 86, 54});
          },
          {4, 2});
}

// Neanderthal: a club over the shoulder
void drawNeanderthalAccessory(cairo_t* cr) {
    line(cr, hex(0x5a3a1e), 30, [](cairo_t* k) {
        cairo_move_to(k, 30, 220);
        cairo_line_to(k, 150, 90);
    });
    shape(cr, hex(0x8a5a2e), [](cairo_t* k) { ellipse(k, 170, 70, 62, 48); });
    for (int i = 0; i < 4; ++i) {
        flat(cr, hex(0x5a3a1e),
             [&](cairo_t* k) { ellipse(k, 150 + (i % 2) * 40, 50 + (i / 2) * 40, 8, 6); });
    }
}

// Pharaoh: crook and flail
void drawPharaohAccessory(cairo_t* cr) {
    for (double s : {1.0, -1.0}) {
        const double x0 = s > 0 ? 60 : 320, x1 = s > 0 ? 300 : 80;
        line(cr, hex(0x2a64c8), 22, [&](cairo_t* k) {
            cairo_move_to(k, x0, 350);
            cairo_line_to(k, x1, 60);
        });
        line(cr, hex(0xf2c230), 10, [&](cairo_t* k) {
            for (int i = 0; i < 6; ++i) {
                const double t = i / 6.0;
                cairo_move_to(k, x0 + (x1 - x0) * t - 8, 350 - 290 * t);
                cairo_line_to(k, x0 + (x1 - x0) * t + 8, 350 - 290 * t);
            }
        });
    }
    line(cr, hex(0xf2c230), 16, [](cairo_t* k) { cairo_arc(k, 330, 60, 40, kPi, 2.2 * kPi); });
    for (int i = 0; i < 3; ++i) {
        line(cr, hex(0x2a64c8), 10, [&](cairo_t* k) {
            cairo_move_to(k, 80, 60);
            cairo_line_to(k, 30 + i * 20, 10 + i * 6);
        });
    }
}

// Minotaur: labrys
void drawMinotaurAccessory(cairo_t* cr) {
    stick(cr, 130, 250, 130, 20, 14, hex(0x6b4a2e));
    shape(cr, hex(0xb9c1cc),
          [](cairo_t* k) {
              cairo_move_to(k, 122, 60);
              cairo_curve_to(k, 60, 20, 20, 40, 10, 60);
              cairo_curve_to(k, 30, 90, 30, 130, 10, 160);
              cairo_curve_to(k, 40, 170, 80, 170, 122, 130);
              cairo_close_path(k);
              cairo_move_to(k, 138, 60);
              cairo_curve_to(k, 200, 20, 240, 40, 250, 60);
              cairo_curve_to(k, 230, 90, 230, 130, 250, 160);
              cairo_curve_to(k, 220, 170, 180, 170, 138, 130);
              cairo_close_path(k);
          },
          {4, 2});
}

// Vricul: a spear held beside the right fist
void drawVriculAccessory(cairo_t* cr) {
    stick(cr, 220, 296, 220, 70, 10, hex(0x8a6a46));
    shape(cr, hex(0xc9d4e0),
          [](cairo_t* k) {
              polygon(k, {220, 4, 236, 50, 220, 84, 204, 50});
          },
          {4, 2});
    shape(cr, hex(0xc9302c),
          [](cairo_t* k) {
              polygon(k, {213, 86, 227, 86, 234, 124, 206, 124});
          },
          {3, 1, false});
}

// Amfibia: trident
void drawAmfibiaAccessory(cairo_t* cr) {
    stick(cr, 60, 370, 220, 70, 12, hex(0xf2d36b));
    cairo_save(cr);
    cairo_translate(cr, 220, 70);
    cairo_rotate(cr, 0.49);
    shape(cr, hex(0xf2d36b),
          [](cairo_t* k) {
              polygon(k, {-40, 20, 40,  20, 40,  -20, 34,  -60, 26,  -20, 8,
                          -20, 0,  -80, -8, -20, -26, -20, -34, -60, -40, -20});
          },
          {4, 2});
    cairo_restore(cr);
}

// Blade: the coat's long tails
void drawBladeAccessory(cairo_t* cr) {
    shape(cr, hex(0x1f1f24), [](cairo_t* k) {
        polygon(k, {30, 0, 240, 0, 268, 216, 150, 200, 135, 120, 120, 200, 2, 216});
    });
    line(cr, hex(0x3a3a44), 4, [](cairo_t* k) {
        cairo_move_to(k, 135, 10);
        cairo_line_to(k, 135, 120);
    });
}

// KhalDrogo: arakh on the back, its blade over the right shoulder
void drawKhalDrogoAccessory(cairo_t* cr) {
    shape(cr, hex(0xc9d4e0),
          [](cairo_t* k) {
              cairo_move_to(k, 80, 330);
              cairo_curve_to(k, 130, 200, 220, 60, 330, 20);
              cairo_curve_to(k, 250, 90, 180, 220, 110, 350);
              cairo_close_path(k);
          },
          {4, 2});
    shape(cr, hex(0x6b4a2e), [](cairo_t* k) { roundRect(k, 20, 330, 100, 28, 8); }, {3, 1});
}

// Shark: dorsal fin
void drawSharkAccessory(cairo_t* cr) {
    shape(cr, hex(0x6a86a4), [](cairo_t* k) {
        cairo_move_to(k, 40, 290);
        cairo_curve_to(k, 120, 200, 200, 80, 290, 10);
        cairo_curve_to(k, 260, 120, 260, 220, 280, 290);
        cairo_close_path(k);
    });
}

// Gandalf: a staff standing beside the right hand
void drawGandalfAccessory(cairo_t* cr) {
    stick(cr, 280, 436, 280, 70, 14, hex(0x8a6a46));
    line(cr, hex(0x6b4a2e), 10,
         [](cairo_t* k) { cairo_arc(k, 280, 56, 30, 0.9 * kPi, 2.4 * kPi); });
    flat(cr, withAlpha(hex(0xbff0ff), 0.5), [](cairo_t* k) { ellipse(k, 280, 52, 34, 34); });
    shape(cr, hex(0xe8fbff), [](cairo_t* k) { star(k, 280, 52, 20, 8, 4); }, {3, 1});
}

// Chewbacca: bandolier across the chest
void drawChewbaccaAccessory(cairo_t* cr) {
    line(
        cr, hex(0x3a2a1a), 40,
        [](cairo_t* k) {
            cairo_move_to(k, 14, 14);
            cairo_line_to(k, 206, 236);
        },
        false);
    line(
        cr, hex(0x6b4a2e), 30,
        [](cairo_t* k) {
            cairo_move_to(k, 14, 14);
            cairo_line_to(k, 206, 236);
        },
        false);
    for (int i = 0; i < 6; ++i) {
        shape(cr, hex(0xb9c1cc),
              [&](cairo_t* k) { roundRect(k, 26 + i * 29, 20 + i * 34, 22, 30, 4); }, {3, 1});
    }
}

// Claymore: claymore on the back
void drawClaymoreAccessory(cairo_t* cr) {
    blade(cr, 40, 30, 350, 350, 34, hex(0xdfe6ee), hex(0x6b4a2e));
}

// Hoplite: hoplon
void drawHopliteAccessory(cairo_t* cr) {
    shape(cr, hex(0xd9a03a), [](cairo_t* k) { ellipse(k, 170, 170, 164, 164); });
    shape(cr, hex(0xc0282e), [](cairo_t* k) { ellipse(k, 170, 170, 130, 130); }, {4, 2});
    line(
        cr, hex(0xf2d38a), 22,
        [](cairo_t* k) {
            cairo_move_to(k, 100, 250);
            cairo_line_to(k, 170, 90);
            cairo_line_to(k, 240, 250);
        },
        false);
}

// Groot: a branch sprouting from the shoulder
void drawGrootAccessory(cairo_t* cr) {
    stick(cr, 40, 166, 90, 40, 12, hex(0x8a5e38));
    stick(cr, 70, 100, 130, 80, 7, hex(0x8a5e38));
    for (auto [lx, ly] : {std::pair{90.0, 30.0}, {130.0, 70.0}, {60.0, 60.0}, {110.0, 20.0}}) {
        shape(cr, hex(0x67b34a), [&](cairo_t* k) { ellipse(k, lx, ly, 18, 11); }, {3, 1});
    }
}

// Sceleton: scythe
void drawSceletonAccessory(cairo_t* cr) {
    stick(cr, 40, 250, 200, 30, 12, hex(0x4a3a30));
    shape(cr, hex(0xc9d4e0),
          [](cairo_t* k) {
              cairo_move_to(k, 190, 40);
              cairo_curve_to(k, 150, 0, 60, 0, 10, 40);
              cairo_curve_to(k, 70, 30, 140, 40, 200, 70);
              cairo_close_path(k);
          },
          {4, 2});
}

// Popeye: anchor over the shoulder
void drawPopeyeAccessory(cairo_t* cr) {
    const Col iron = hex(0x5a6270);
    line(cr, darker(iron, 0.5), 26, [](cairo_t* k) {
        cairo_move_to(k, 115, 40);
        cairo_line_to(k, 115, 210);
    });
    line(cr, iron, 18, [](cairo_t* k) {
        cairo_move_to(k, 115, 40);
        cairo_line_to(k, 115, 210);
    });
    line(cr, iron, 16, [](cairo_t* k) {
        cairo_move_to(k, 70, 70);
        cairo_line_to(k, 160, 70);
    });
    line(cr, iron, 18, [](cairo_t* k) { cairo_arc(k, 115, 150, 80, 0.15 * kPi, 0.85 * kPi); });
    line(cr, iron, 12, [](cairo_t* k) { cairo_arc(k, 115, 24, 18, 0, 2 * kPi); });
}

// Witcher: wolf medallion on a chain
void drawWitcherAccessory(cairo_t* cr) {
    line(cr, hex(0x9aa0aa), 4, [](cairo_t* k) {
        cairo_move_to(k, 20, 0);
        cairo_line_to(k, 60, 60);
        cairo_line_to(k, 100, 0);
    });
    shape(cr, hex(0xb9c1cc), [](cairo_t* k) { ellipse(k, 60, 100, 44, 44); });
    shape(cr, hex(0x7a8290),
          [](cairo_t* k) {
              polygon(k, {34, 80, 46, 70, 60, 84, 74, 70, 86, 80, 80, 112, 60, 130, 40, 112});
          },
          {3, 1, false});
    flat(cr, hex(0xff3a2a), [](cairo_t* k) {
        ellipse(k, 50, 96, 5, 4);
        ellipse(k, 70, 96, 5, 4);
    });
}

// Fairy: fairy wings
void drawFairyAccessory(cairo_t* cr) {
    for (int s : {-1, 1}) {
        const double rx = 135;
        shape(cr, withAlpha(hex(0xb7f0ff), 0.85),
              [&](cairo_t* k) { ellipse(k, rx + s * 62, 70, 62, 66); }, {4, 2});
        shape(cr, withAlpha(hex(0xffc4ec), 0.85),
              [&](cairo_t* k) { ellipse(k, rx + s * 50, 160, 44, 48); }, {4, 2});
    }
}

// Glamrocker: a star-shaped guitar on the back
void drawGlamrockerAccessory(cairo_t* cr) {
    cairo_translate(cr, 200, 200);
    cairo_rotate(cr, 0.7);
    shape(cr, hex(0x2a2a30), [](cairo_t* k) { roundRect(k, -14, -190, 28, 220, 6); });
    shape(cr, hex(0xe04fa0), [](cairo_t* k) { star(k, 0, 90, 100, 52, 5); });
    shape(cr, hex(0xf6d23a), [](cairo_t* k) { roundRect(k, -30, 80, 60, 14, 4); }, {2, 1});
    shape(cr, hex(0xf6d23a), [](cairo_t* k) { roundRect(k, -24, -196, 48, 36, 8); }, {3, 1});
}

}  // namespace assetgen::heroart
