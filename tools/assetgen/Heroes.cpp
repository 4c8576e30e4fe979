/*
 * Draws the heroes' parts, assembles them into whole figures, and writes the parts and dark
 * silhouettes to sheets. A figure is first laid out as a sorted list of placements in a y-up space
 * whose origin is the body's bottom centre, then measured and painted on a canvas sized to fit. A
 * silhouette uses that composed figure as a mask. The parts sit in one cache, filled on first use
 * and only read by the sheet writer.
 */
#include "tools/assetgen/Heroes.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "tools/assetgen/Sheet.h"

namespace assetgen {

// ---------------------------------------------------------------------------------------------
// Composition
// ---------------------------------------------------------------------------------------------
namespace {
// One picture's place in a figure. The picture is borrowed, so the parts and the shadow must
// outlive the list.
struct Placed {
    const Picture* picture;
    double anchorX, anchorY;  // fractions, y up
    double worldX, worldY;    // where the anchor lands, body bottom-centre = (0, 0), y up
    double scaleX, scaleY;
    int z, order;
};

// Grows the box passed in, which the caller must start inverted. All four corners go through min
// and max because a negative scale swaps top and bottom.
void bounds(const Placed& p, double& x0, double& y0, double& x1, double& y1) {
    const double w = p.picture->width(), h = p.picture->height();
    for (double u : {0.0, w}) {
        for (double v : {0.0, h}) {
            const double x = p.worldX + (u - p.anchorX * w) * p.scaleX;
            const double y = p.worldY + (v - p.anchorY * h) * p.scaleY;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
}

std::vector<Placed> layout(const HeroParts& parts, int index, bool playPose, bool withShadow,
                           const Picture& shadow) {
    const PartLayout& row = heroLayout(index);
    const double W = parts.body.width(), H = parts.body.height();
    const double P = parts.pants.height();
    // A scale of -1 mirrors a hand top to bottom about its anchor, so the anchor stays at the same
    // point on the figure in both poses.
    const double handSy = playPose ? -1.0 : 1.0;
    std::vector<Placed> list;
    int order = 0;
    list.push_back({&parts.body, 0.5, 0, 0, 0, 1, 1, 0, order++});
    list.push_back({&parts.leftHand, row.handAnchor.x, row.handAnchor.y, -20 - W / 2, 0.66 * H, 1,
                    handSy, -1, order++});
    list.push_back({&parts.rightHand, row.handAnchor.x, row.handAnchor.y, W / 2 + 20, 0.66 * H, 1,
                    handSy, -1, order++});
    // Raising the anchor fraction lowers the picture: the bottom edge of the pants lands at
    // -(pantsAnchor.y + pantsTuck) * P.
    list.push_back({&parts.pants, row.pantsAnchor.x, row.pantsAnchor.y + row.pantsTuck, 0, 0, 1, 1,
                    -1, order++});
    list.push_back({&parts.head, 0.5, 0.55, 0, H, 1, 1, 2, order++});
    if (hasAccessory(row) && parts.accessory) {
        list.push_back({&parts.accessory, 0.5, 0.5, row.accessoryOffset.x, row.accessoryOffset.y, 1,
                        1, row.accessoryZ, order++});
    }
    if (withShadow && shadow) {
        // This reduces to (0.05 - pantsAnchor.y - pantsTuck) * P, which is 5% of the pants' height
        // above their bottom edge. With P = 100, anchor 0.9 and tuck 0.1, the pants end at -100
        // and the shadow's centre is at -95.
        const double y = -0.85 * P - row.pantsAnchor.y * P + (0.9 - row.pantsTuck) * P;
        list.push_back({&shadow, 0.5, 0.5, 0, y, 0.5, 0.5, -2, order++});
    }
    // Lowest z is painted first. Hands and pants share -1, so insertion order decides there and
    // the pants cover the hands.
    std::stable_sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) {
        return a.z != b.z ? a.z < b.z : a.order < b.order;
    });
    return list;
}
}  // namespace

Composed composeHero(const HeroParts& parts, int index, bool playPose, bool withShadow,
                     const Picture& shadow) {
    const std::vector<Placed> list = layout(parts, index, playPose, withShadow, shadow);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Placed& p : list) {
        bounds(p, x0, y0, x1, y1);
    }
    const double margin = 4;
    Composed out;
    // The origin is where the body's bottom centre falls in the picture, in pixels from the top
    // left. If the parts span x from -120 to 130, originX is 124 and the width 258.
    out.originX = -x0 + margin;
    out.originY = y1 + margin;
    out.picture = Picture("figure", static_cast<int>(std::ceil(x1 - x0 + 2 * margin)),
                          static_cast<int>(std::ceil(y1 - y0 + 2 * margin)));
    auto cr = out.picture.draw();
    for (const Placed& p : list) {
        cairo_save(cr.get());
        // World y points up and cairo's y down, hence the subtraction here and the 1 - anchorY
        // below. Scaling happens between the two moves so that it pivots on the anchor.
        cairo_translate(cr.get(), out.originX + p.worldX, out.originY - p.worldY);
        cairo_scale(cr.get(), p.scaleX, p.scaleY);
        cairo_translate(cr.get(), -p.anchorX * p.picture->width(),
                        -(1 - p.anchorY) * p.picture->height());
        cairo_set_source_surface(cr.get(), p.picture->surface(), 0, 0);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    return out;
}

Picture silhouette(const HeroParts& parts, int index) {
    const Composed figure = composeHero(parts, index, false, false, Picture());
    const double w = figure.picture.width(), h = figure.picture.height();
    // Centre the body horizontally and put its bottom at a quarter of the height.
    const double half = std::max(figure.originX, w - figure.originX);
    // The height must hold `below` in its bottom quarter and `above` in the other three. With 50
    // below and 240 above, the larger of 200 and 320 wins, leaving 240 over the origin and 80
    // under it.
    const double below = h - figure.originY, above = figure.originY;
    const double total = std::max(below * 4, above * 4 / 3);
    const int outW = static_cast<int>(std::ceil(half * 2)),
              outH = static_cast<int>(std::ceil(total));
    Picture out(heroName(index) + ".png", outW, outH);
    auto cr = out.draw();
    const double dx = half - figure.originX;
    const double dy = (total * 0.75) - figure.originY;
    // The figure's shape filled dark, with a faint lighter rim so that it reads on the sky.
    cairo_set_source_rgba(cr.get(), 0.45, 0.5, 0.65, 0.9);
    // Eight copies, each shifted 3 pixels, form the rim; they fit in the 4-pixel margin
    // composeHero leaves. The dark fill must come last to cover their middle.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_mask_surface(cr.get(), figure.picture.surface(), dx + 3 * std::cos(a),
                           dy + 3 * std::sin(a));
    }
    cairo_set_source_rgba(cr.get(), 0.11, 0.12, 0.2, 1);
    cairo_mask_surface(cr.get(), figure.picture.surface(), dx, dy);
    return out;
}

Picture drawHeroShadow() {
    Picture p("heroShadow.png", 460, 110);
    auto cr = p.draw();
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.08, 0.12, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.05, 0.08, 0.12, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.08, 0.12, 0);
    cairo_translate(cr.get(), 230, 55);
    // The scale turns the unit circle and its gradient into one ellipse. It has to precede
    // cairo_set_source, which fixes the pattern to the coordinates in force at that call.
    cairo_scale(cr.get(), 226, 52);
    cairo_set_source(cr.get(), g);
    cairo_arc(cr.get(), 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr.get());
    cairo_pattern_destroy(g);
    return p;
}

const std::vector<HeroParts>& allHeroParts() {
    static std::vector<HeroParts> parts;
    static std::once_flag once;
    std::call_once(once, [] {
        // Sized before the threads start, so no element moves while workers write to it.
        parts.resize(kHeroCount);
        std::vector<std::thread> workers;
        const int threads = 4;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t] {
                // Worker 1 takes heroes 1, 5, 9 and so on, so no two workers write the same
                // element. drawHero runs on several threads at once and must not change unguarded
                // shared state.
                for (int i = t; i < kHeroCount; i += threads) {
                    parts[i] = drawHero(i);
                }
            });
        }
        for (std::thread& w : workers) {
            w.join();
        }
    });
    return parts;
}

// ---------------------------------------------------------------------------------------------
// Sheets
// ---------------------------------------------------------------------------------------------
Picture drawPriceBadge(const std::string& name, bool starBadge);

void writeHeroSheets(Pack& pack) {
    const std::vector<HeroParts>& parts = allHeroParts();
    // Both ends are included. Empty pictures, such as a missing accessory, get no frame.
    auto partFrames = [&](int first, int last) {
        std::vector<Picture> frames;
        for (int i = first; i <= last; ++i) {
            const HeroParts& p = parts[i];
            for (const Picture* pic :
                 {&p.body, &p.leftHand, &p.rightHand, &p.pants, &p.head, &p.accessory}) {
                if (*pic) {
                    frames.push_back(*pic);
                }
            }
        }
        return frames;
    };
    std::vector<Picture> sheet1 = partFrames(0, 13);
    sheet1.push_back(drawHeroShadow());
    pack.writeSheet("Parts/Parts1", sheet1);
    pack.writeSheet("Parts/Parts2", partFrames(14, 27));
    // These ranges are fixed, so kHeroCount must be at least 41. A hero added after index 40
    // reaches the silhouettes through the loop below, but needs a range here for its parts.
    pack.writeSheet("Parts/Parts3", partFrames(28, 40));

    std::vector<Picture> gray1, gray2;
    for (int i = 0; i < kHeroCount; ++i) {
        (i <= 20 ? gray1 : gray2).push_back(silhouette(parts[i], i));
    }
    gray1.push_back(drawPriceBadge("Stars.png", true));
    gray1.push_back(drawPriceBadge("Coins.png", false));
    pack.writeSheet("Close/GrayClose1", gray1);
    pack.writeSheet("Close/GrayClose2", gray2);
}

}  // namespace assetgen
