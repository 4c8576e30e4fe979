// The browser app's icons: a giant's two hands under a blue and a red rock against the sky, at
// the sizes installers ask for. The maskable one keeps everything inside the middle 80 %, which
// launchers may cut to a circle or a rounded square.

#include <stdexcept>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {
namespace {

const Col kSky = hex(0x6fc3ff);
const Col kSkyLow = hex(0xc9ecff);
const Col kGrass = hex(0x5fbf3a);
const Col kBlue = hex(0x3f8fff);
const Col kRed = hex(0xf0413a);
const Col kSkin = hex(0xf2c29b);

// The picture on a unit square (0..1 both ways), drawn inside `inset` of each side.
void drawIcon(cairo_t* cr, double size, double inset) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(sky, 0, kSky.r, kSky.g, kSky.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kSkyLow.r, kSkyLow.g, kSkyLow.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    const double inner = size * (1 - 2 * inset);
    cairo_save(cr);
    cairo_translate(cr, size * inset, size * inset);
    cairo_scale(cr, inner, inner);
    const double edge = 0.02;
    flat(cr, kGrass, [](cairo_t* k) { cairo_rectangle(k, -1, 0.86, 3, 1); });
    // The rocks: blue round on the left, red angular on the right.
    shape(cr, kBlue, [](cairo_t* k) { ellipse(k, 0.24, 0.26, 0.15, 0.15); }, {edge, 0, true, 0.5});
    shape(cr, kRed, [](cairo_t* k) { star(k, 0.76, 0.26, 0.17, 0.12, 7, 0.2); },
          {edge, 0, true, 0.5});
    // The giant below them: its head over the grass, a raised fist under each rock.
    for (const double x : {0.22, 0.78}) {
        line(cr, darker(kSkin, 0.55), 0.12, [x](cairo_t* k) {
            cairo_move_to(k, 0.5 + (x - 0.5) * 0.55, 0.9);
            cairo_line_to(k, x, 0.62);
        });
        line(cr, kSkin, 0.085, [x](cairo_t* k) {
            cairo_move_to(k, 0.5 + (x - 0.5) * 0.55, 0.9);
            cairo_line_to(k, x, 0.62);
        });
        shape(cr, kSkin, [x](cairo_t* k) { ellipse(k, x, 0.6, 0.075, 0.075); },
              {edge, 0, true, 0.35});
    }
    shape(cr, hex(0x3a5fcf), [](cairo_t* k) { roundRect(k, 0.3, 0.86, 0.4, 0.3, 0.08); },
          {edge, 0, true, 0.3});
    shape(cr, kSkin, [](cairo_t* k) { ellipse(k, 0.5, 0.76, 0.14, 0.15); }, {edge, 0, true, 0.35});
    for (const double x : {0.45, 0.55}) {
        flat(cr, hex(0x222222), [x](cairo_t* k) { ellipse(k, x, 0.73, 0.018, 0.026); });
    }
    cairo_restore(cr);
}

void writeIcon(Pack& pack, const std::string& name, int size, double inset) {
    Picture icon(name, size, size);
    auto holder = icon.draw();
    drawIcon(holder.get(), size, inset);
    const std::string relative = "Icons/" + name;
    pack.prepare(relative);
    if (!icon.writePng(pack.path(relative))) {
        throw std::runtime_error("cannot write " + relative);
    }
}

}  // namespace

void writeIcons(Pack& pack) {
    writeIcon(pack, "icon-192.png", 192, 0.04);
    writeIcon(pack, "icon-512.png", 512, 0.04);
    writeIcon(pack, "icon-maskable-512.png", 512, 0.14);
    writeIcon(pack, "apple-touch-icon.png", 180, 0.06);
}

}  // namespace assetgen
