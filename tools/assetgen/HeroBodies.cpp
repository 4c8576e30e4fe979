// What a few heroes wear or show on the body beyond their kind of decoration, drawn over it
// inside the torso (the row in HeroLooks.cpp names the drawing), in roster order.

#include "tools/assetgen/HeroLooks.h"

namespace assetgen::heroart {

// The ape's grey chest.
void drawKingKongBodyDetail(cairo_t* cr, const Look& L, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.skin, [&](cairo_t* k) { ellipse(k, W / 2, H * 0.55, W * 0.32, H * 0.32); }, {4, 3});
    line(cr, darker(L.skin, 0.7), 4, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.3, H * 0.5);
        cairo_curve_to(k, W * 0.4, H * 0.58, W * 0.45, H * 0.55, W * 0.5, H * 0.48);
        cairo_curve_to(k, W * 0.55, H * 0.55, W * 0.6, H * 0.58, W * 0.7, H * 0.5);
    });
}

// The bull's hairy chest.
void drawMinotaurBodyDetail(cairo_t* cr, const Look& L, Rng& rng) {
    const double W = L.W, H = L.H;
    for (int i = 0; i < 12; ++i) {
        const double x = rng.range(0.3, 0.7) * W, y = rng.range(0.2, 0.5) * H;
        line(cr, L.accent, 3, [&](cairo_t* k) {
            cairo_move_to(k, x, y);
            cairo_rel_line_to(k, 5, 8);
        });
    }
}

// A fur mantle over blue-grey skin.
void drawVriculBodyDetail(cairo_t* cr, const Look& L, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.skin,
          [&](cairo_t* k) {
              polygon(k, {W * 0.25, H * 0.3, W * 0.75, H * 0.3, W * 0.7, H, W * 0.3, H});
          },
          {4, 2, false});
    shape(cr, L.accent, [&](cairo_t* k) {
        smoothClosed(k, {0, H * 0.05, W * 0.5, H * 0.15, W, H * 0.05, W * 0.95, H * 0.35, W * 0.5,
                         H * 0.42, W * 0.05, H * 0.35});
    });
}

// Wind curls on the sky-blue robe.
void drawZephyrBodyDetail(cairo_t* cr, const Look& L, Rng&) {
    const double W = L.W, H = L.H;
    for (int i = 0; i < 3; ++i) {
        line(cr, kWhite, 5, [&](cairo_t* k) {
            cairo_arc(k, W * (0.3 + i * 0.2), H * (0.78 - i * 0.05), 14, kPi, 2.6 * kPi);
        });
    }
}

// A bare chest, painted.
void drawKhalDrogoBodyDetail(cairo_t* cr, const Look& L, Rng&) {
    const double W = L.W, H = L.H;
    line(cr, darker(L.skin, 0.75), 4, [&](cairo_t* k) {
        cairo_move_to(k, W / 2, 0.45 * H);
        cairo_line_to(k, W / 2, 0.75 * H);
        cairo_move_to(k, W * 0.3, 0.42 * H);
        cairo_curve_to(k, W * 0.4, 0.5 * H, W * 0.6, 0.5 * H, W * 0.7, 0.42 * H);
    });
}

// The robe's folds.
void drawGandalfBodyDetail(cairo_t* cr, const Look& L, Rng&) {
    const double W = L.W, H = L.H;
    line(cr, darker(L.shirt, 0.8), 4, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.5, 0.2 * H);
        cairo_line_to(k, W * 0.5, H - 36);
    });
}

// A lighter patch of fur.
void drawChewbaccaBodyDetail(cairo_t* cr, const Look& L, Rng&) {
    const double W = L.W, H = L.H;
    flat(cr, withAlpha(lighter(L.shirt, 0.2), 0.6),
         [&](cairo_t* k) { ellipse(k, W / 2, H * 0.6, W * 0.28, H * 0.3); });
}

// A shirt with a tartan sash.
void drawClaymoreBodyDetail(cairo_t* cr, const Look& L, Rng&) {
    const double W = L.W, H = L.H;
    shape(cr, L.accent,
          [&](cairo_t* k) {
              polygon(k, {W * 0.15, 0, W * 0.4, 0, W * 0.95, H - 34, W * 0.7, H - 34});
          },
          {4, 2, false});
    line(cr, hex(0xd23b2f), 3, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.27, 0);
        cairo_line_to(k, W * 0.83, H - 34);
    });
}

// The fibres of a skinless giant.
void drawColossalBodyDetail(cairo_t* cr, const Look& L, Rng& rng) {
    const double W = L.W, H = L.H;
    for (int i = 0; i < 10; ++i) {
        const double x = rng.range(0.1, 0.9) * W;
        line(cr, lighter(L.skin, 0.25), 3, [&](cairo_t* k) {
            cairo_move_to(k, x, H * 0.1);
            cairo_curve_to(k, x + 10, H * 0.4, x - 10, H * 0.6, x, H * 0.95);
        });
    }
    line(cr, L.accent, 10, [&](cairo_t* k) {
        cairo_move_to(k, W * 0.15, H * 0.15);
        cairo_line_to(k, W * 0.4, H * 0.3);
        cairo_move_to(k, W * 0.85, H * 0.15);
        cairo_line_to(k, W * 0.6, H * 0.3);
    });
}

}  // namespace assetgen::heroart
