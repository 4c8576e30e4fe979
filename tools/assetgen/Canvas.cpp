/*
 * Draws pictures in memory with cairo and saves them as PNG files. A Picture holds a surface and
 * hands out contexts on it; the helpers that follow paint on such a context. Outline helpers such
 * as roundRect and star only add to the current path, while shape, flat and line take a path
 * function, run it and paint the result. Text goes through one shared set of font faces behind a
 * mutex, so the font directory has to be set before the first text is drawn or measured. The
 * random generator stands apart and repeats its sequence for the same seed.
 */
#include "tools/assetgen/Canvas.h"

#include "tools/assetgen/PiecedPng.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace assetgen {

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------
Col hex(uint32_t rgb, double alpha) {
    // Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives r = 1, g = 128 / 255 = 0.502 and b =
    // 0.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}
Col darker(Col c, double f) {
    // f is the share of brightness kept, so a smaller f is darker; alpha stays as it was.
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Col lighter(Col c, double f) {
    // Moves each channel the fraction f of its way to white: 0.4 with f = 0.5 becomes 0.7.
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}
Col mix(Col a, Col b, double t) {
    // t = 0 gives a and t = 1 gives b, alpha included; t is not clamped.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Col withAlpha(Col c, double a) {
    return {c.r, c.g, c.b, a};
}
void setColor(cairo_t* cr, Col c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// ---------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------
namespace {
std::shared_ptr<cairo_surface_t> own(cairo_surface_t* s) {
    // cairo reports a failure through the surface's status, not with a null pointer.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cairo could not make a surface");
    }
    return std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy);
}
}  // namespace

// A zero or negative size becomes 1, so there is always a surface to draw on.
Picture::Picture(std::string name, int width, int height)
    : name_(std::move(name)),
      surface_(own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width),
                                              std::max(1, height)))) {}

// Takes over the caller's reference: the caller must not destroy the surface itself. Its format
// may differ from ARGB32, which writePng allows for.
Picture::Picture(std::string name, cairo_surface_t* adopted)
    : name_(std::move(name)), surface_(own(adopted)) {}

int Picture::width() const {
    return cairo_image_surface_get_width(surface_.get());
}
int Picture::height() const {
    return cairo_image_surface_get_height(surface_.get());
}

// Const although it leads to changed pixels: the surface is shared by all copies of a Picture.
// Round joins and caps are the default for whatever is drawn on the context.
Context Picture::draw() const {
    cairo_t* cr = cairo_create(surface_.get());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    return Context(cr, cairo_destroy);
}

Picture Picture::renamed(std::string name) const {
    // Copies the handle, not the pixels: drawing on either picture later shows in both.
    Picture p = *this;
    p.name_ = std::move(name);
    return p;
}

Picture Picture::mirrored(std::string name) const {
    Picture p(std::move(name), width(), height());
    auto cr = p.draw();
    // Together these map x to width - x; without the shift the flipped picture would lie left of
    // the surface.
    cairo_translate(cr.get(), width(), 0);
    cairo_scale(cr.get(), -1, 1);
    cairo_set_source_surface(cr.get(), surface(), 0, 0);
    cairo_paint(cr.get());
    return p;
}

Picture Picture::scaled(std::string name, double sx, double sy) const {
    const int w = std::max(1, static_cast<int>(std::lround(width() * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(height() * sy)));
    Picture p(std::move(name), w, h);
    auto cr = p.draw();
    // Uses the rounded size instead of sx and sy, so the source fills the target exactly: 5 pixels
    // at 0.5 round to 3, and the factor becomes 0.6.
    cairo_scale(cr.get(), static_cast<double>(w) / width(), static_cast<double>(h) / height());
    cairo_set_source_surface(cr.get(), surface(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the source is in place.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    cairo_paint(cr.get());
    return p;
}

Picture Picture::halved() const {
    // Odd sizes round up, 5 to 3, but the factor stays exactly 0.5, so every point lands at half
    // its coordinates and the last column is only half covered.
    Picture p(name_, (width() + 1) / 2, (height() + 1) / 2);
    auto cr = p.draw();
    cairo_scale(cr.get(), 0.5, 0.5);
    cairo_set_source_surface(cr.get(), surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    return p;
}

namespace {
// Straight RGBA from cairo's premultiplied pixels, rounded as cairo's own PNG writer rounds.
std::vector<uint8_t> straightRgba(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which may be larger than w * 4; the output rows are
        // packed.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            const uint32_t pixel = row[x];
            const uint32_t a = pixel >> 24;
            if (a == 0) {
                continue;  // all four stay 0
            }
            // Undoes the premultiplication; adding a / 2 rounds to nearest. With a = 128 and a
            // stored red of 64: (64 * 255 + 64) / 128 = 128.
            out[0] = static_cast<uint8_t>((((pixel >> 16) & 0xff) * 255 + a / 2) / a);
            out[1] = static_cast<uint8_t>((((pixel >> 8) & 0xff) * 255 + a / 2) / a);
            out[2] = static_cast<uint8_t>(((pixel & 0xff) * 255 + a / 2) / a);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return rgba;
}
}  // namespace

bool Picture::writePng(const std::string& path) const {
    // Pending drawing has to reach memory before straightRgba reads the bytes directly.
    cairo_surface_flush(surface_.get());
    // A large picture goes in pieces the game decodes side by side (see PiecedPng.h).
    if (cairo_image_surface_get_format(surface_.get()) == CAIRO_FORMAT_ARGB32 &&
        width() * height() >= kPiecedFromPixels) {
        return writePiecedPng(path, straightRgba(surface_.get()), width(), height());
    }
    return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// The house style
// ---------------------------------------------------------------------------------------------
void shape(cairo_t* cr, Col fill, const PathFn& path, const Style& style) {
    // `path` runs up to three times, for the base, the shifted fill and the outline, so it must
    // produce the same outline each time.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    const double w = x1 - x0, h = y1 - y0;
    // Without a rim of its own the style gets one from its outline: 3 gives 4.2, while 1 gives 1.4
    // and is raised to 2.
    const double rim = style.rim > 0 ? style.rim : std::max(2.0, style.outline * 1.4);

    // Darker base, then the flat colour shifted up-left: a rim of shade at the lower right.
    cairo_save(cr);
    setColor(cr, darker(fill, 0.78));
    // Keeps the path for the fill that follows, and holds the shifted fill and the shine inside
    // the shape.
    cairo_clip_preserve(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, -rim, -rim);
    // The path has to be built again, because a translation only affects points added after it.
    cairo_new_path(cr);
    path(cr);
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);

    if (style.shine && w > 8 && h > 8) {
        cairo_save(cr);
        // For a 100 x 50 shape at the origin the shine is centred at (32, 12) with radii 26 and 7.
        cairo_translate(cr, x0 + w * 0.32, y0 + h * 0.24);
        cairo_scale(cr, w * 0.26, h * 0.14);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColor(cr, withAlpha(lighter(fill, 0.55), style.shineAlpha * fill.a));
        cairo_fill(cr);
    }
    // The clip has to go before the outline is stroked, or its outer half would be cut off.
    cairo_restore(cr);  // back to the caller's clip

    if (style.outline > 0) {
        cairo_new_path(cr);
        path(cr);
        setColor(cr, withAlpha(darker(fill, 0.45), std::min(1.0, fill.a + 0.2)));
        cairo_set_line_width(cr, style.outline);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Saves no state: the caller's context is left with this colour as its source and an empty path.
void flat(cairo_t* cr, Col fill, const PathFn& path) {
    cairo_new_path(cr);
    path(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

void line(cairo_t* cr, Col c, double width, const PathFn& path, bool roundCaps) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints everything within the current clip, not just the circle: beyond the radius the last
// stop's colour carries on, so a glow that should fade out needs a last stop with alpha 0.
void paintGlow(cairo_t* cr, double cx, double cy, double radius, const std::vector<Stop>& stops) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(g, s.at, s.colour.r, s.colour.g, s.colour.b, s.colour.a);
    }
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

std::string frameName(const std::string& stem, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    // Number 7 gives stem0007.png and 12 gives stem0012.png; from 100 on the name grows by a
    // digit.
    return stem + "00" + digits + ".png";
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the corners from overlapping: 40 x 20 with r = 15 uses 10, which makes the ends half
    // circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The floor avoids a zero scale, which cairo cannot invert and which would put the context
    // into an error state.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // The path keeps its shape after the restore, and a later stroke gets an even width instead of
    // a stretched one.
    cairo_restore(cr);
}

void polygon(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    // Reads x, y pairs; an odd value left at the end is ignored. The first cairo_line_to only sets
    // the starting point.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        cairo_line_to(cr, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Outer and inner corners alternate at equal angles, 36 degrees apart for 5 points. The
        // quarter turn back puts the first tip at the top, and `rotation` is in radians.
        const double a = rotation - kPi / 2 + i * kPi / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Joins the points with cubic curves that pass through each one, the direction at a point
// following the line between its neighbours. Fewer than three points add nothing to the path.
void smoothClosed(cairo_t* cr, const std::vector<double>& xy, double tension) {
    const size_t n = xy.size() / 2;
    if (n < 3) {
        return;
    }
    auto px = [&](size_t i) { return xy[(i % n) * 2]; };
    auto py = [&](size_t i) { return xy[(i % n) * 2 + 1]; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px(0), py(0));
    // Used halved below, so a control point lies tension / 3 of the neighbours' distance away: 0.5
    // gives the 1/6 of a Catmull-Rom spline, and 0 gives straight sides.
    const double k = tension / 3.0 * 2.0;
    for (size_t i = 0; i < n; ++i) {
        // Adds n before taking 1 away because size_t cannot go below zero; px and py wrap the
        // index round.
        const size_t i0 = i + n - 1, i1 = i, i2 = i + 1, i3 = i + 2;
        const double c1x = px(i1) + (px(i2) - px(i0)) * k / 2;
        const double c1y = py(i1) + (py(i2) - py(i0)) * k / 2;
        const double c2x = px(i2) - (px(i3) - px(i1)) * k / 2;
        const double c2y = py(i2) - (py(i3) - py(i1)) * k / 2;
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, px(i2), py(i2));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double w, double h) {
    const double top = cy - h * 0.5, bottom = cy + h * 0.5;
    cairo_new_sub_path(cr);
    // Runs from the bottom tip up the left side to the notch and down the right side as its mirror
    // image. With h = 100 and cy = 0 the notch is at y = -28.
    cairo_move_to(cr, cx, bottom);
    cairo_curve_to(cr, cx - w * 0.15, bottom - h * 0.18, cx - w * 0.5, cy + h * 0.05, cx - w * 0.5,
                   top + h * 0.3);
    cairo_curve_to(cr, cx - w * 0.5, top - h * 0.02, cx - w * 0.05, top - h * 0.05, cx,
                   top + h * 0.22);
    cairo_curve_to(cr, cx + w * 0.05, top - h * 0.05, cx + w * 0.5, top - h * 0.02, cx + w * 0.5,
                   top + h * 0.3);
    cairo_curve_to(cr, cx + w * 0.5, cy + h * 0.05, cx + w * 0.15, bottom - h * 0.18, cx, bottom);
    cairo_close_path(cr);
}

// ---------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------
namespace {
struct Fonts {
    std::mutex mutex;  // cairo and FreeType faces are shared by the drawing threads
    std::string dir = "/usr/share/fonts/truetype/comfortaa";
    FT_Library library = nullptr;
    cairo_font_face_t* bold = nullptr;
    cairo_font_face_t* light = nullptr;
};

// Everything but the mutex itself is to be used with the mutex held; text and textWidth take it
// before they ask for a face.
Fonts& fonts() {
    static Fonts f;
    return f;
}

cairo_font_face_t* loadFace(Fonts& f, const char* file) {
    if (!f.library && FT_Init_FreeType(&f.library) != 0) {
        throw std::runtime_error("FreeType could not start");
    }
    FT_Face face = nullptr;
    const std::string path = f.dir + "/" + file;
    if (FT_New_Face(f.library, path.c_str(), 0, &face) != 0) {
        throw std::runtime_error("cannot read the font " + path);
    }
    // The cairo face goes on using the FreeType face, so that one has to stay loaded.
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

cairo_font_face_t* face(bool bold) {
    Fonts& f = fonts();
    if (bold) {
        // Loaded on first use and then kept, so a missing font file throws at the first text in
        // that weight.
        if (!f.bold) {
            f.bold = loadFace(f, "Comfortaa-Bold.ttf");
        }
        return f.bold;
    }
    if (!f.light) {
        f.light = loadFace(f, "Comfortaa-Light.ttf");
    }
    return f.light;
}
}  // namespace

void setFontDir(const std::string& dir) {
    // Takes no lock and has no effect on a face already loaded, so call it before the drawing
    // threads start.
    fonts().dir = dir;
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Col fill,
          Col outline, double outlineWidth, bool bold) {
    std::lock_guard<std::mutex> lock(fonts().mutex);
    cairo_save(cr);
    cairo_set_font_face(cr, face(bold));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_new_path(cr);
    // Centres the visible ink, not the advance: with cx = 100, width 40 and x_bearing 2 the origin
    // is 78 and the ink covers 80 to 120.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        // A stroke lies half inside the letters, and the fill then covers that half; doubling
        // leaves outlineWidth showing outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Gives the width of the ink, so spaces at either end do not count. The one-pixel surface is there
// only because cairo needs a context to measure with.
double textWidth(const std::string& s, double size, bool bold) {
    std::lock_guard<std::mutex> lock(fonts().mutex);
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_set_font_face(cr, face(bold));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return e.width;
}

// ---------------------------------------------------------------------------------------------
// Randomness
// ---------------------------------------------------------------------------------------------
Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}

Rng::Rng(const std::string& seedText) : Rng(0) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : seedText) {
        h = (h ^ c) * 1099511628211ULL;
    }
    // The state must not be 0, since the shifts in next() would then give 0 for ever.
    state_ = h | 1;
}

uint32_t Rng::next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // Returns the upper half of the product, whose bits are better mixed than the lower ones.
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1DULL) >> 32);
}

double Rng::uniform() {
    // Divides by 2^32, so 0 can come up but 1 cannot.
    return next() / 4294967296.0;
}
double Rng::range(double a, double b) {
    // range(2, 6) with a draw of 0.25 gives 3; equal bounds give that value but still use up a
    // draw.
    return a + (b - a) * uniform();
}

}  // namespace assetgen
