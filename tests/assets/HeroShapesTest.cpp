// The hero art's shapes: every hero's head, accessory and body detail draws from its table with
// nothing skipped, a broken shape is reported and skipped while the rest draws, and formulas
// keep the order they are written in (the pack's pictures depend on the very doubles).

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/assetgen/HeroLooks.h"
#include "tools/assetgen/Heroes.h"

namespace {

using namespace assetgen;
using namespace assetgen::heroart;

// Pixels of the picture with any ink on them.
int inkedPixels(const Picture& p) {
    cairo_surface_t* s = p.surface();
    // Cairo may still hold back drawing, so it is flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int inked = 0;
    for (int y = 0; y < p.height(); ++y) {
        // The stride is in bytes and may be larger than four times the width, so the row's address
        // is worked out in bytes before the cast to pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < p.width(); ++x) {
            // The top eight bits of a pixel are its alpha, so even a barely visible one counts.
            inked += (row[x] >> 24) != 0 ? 1 : 0;
        }
    }
    return inked;
}

// Gives the raw 32-bit word, alpha first and then red, green and blue: opaque blue is 0xff0000ff.
// The coordinates are not checked and must lie inside the picture.
uint32_t pixel(const Picture& p, int x, int y) {
    cairo_surface_flush(p.surface());
    const unsigned char* data = cairo_image_surface_get_data(p.surface());
    return reinterpret_cast<const uint32_t*>(data +
                                             y * cairo_image_surface_get_stride(p.surface()))[x];
}

// Draws the shapes into a picture of the given size; returns how many were skipped.
int drawInto(const Picture& p, const Drawing& shapes, Env& env) {
    auto cr = p.draw();
    return drawShapes(cr.get(), shapes, env, p.name());
}

// Fills the slots that head formulas read. Height as well as width follows from the look's W: a W
// of 100 gives w = 72, h = 66, Cx = 156 and EyeY = 189.7. The result keeps pointers to `look` and
// `rng`, so both must outlive it.
Env faceEnv(const Look& look, Rng& rng) {
    Env env;
    env.look = &look;
    env.rng = &rng;
    const double w = std::round(look.W * 0.72), h = std::round(look.W * 0.66);
    env[Slot::X] = 120;
    env[Slot::Y] = 160;
    env[Slot::W] = w;
    env[Slot::H] = h;
    env[Slot::Cx] = 120 + w / 2;
    env[Slot::EyeY] = 160 + h * 0.45;
    env[Slot::Gap] = w * 0.2;
    env[Slot::Er] = w * 0.1;
    return env;
}

TEST(HeroShapes, EveryHeroHeadDrawsWholeFromItsTable) {
    for (int index = 0; index < kHeroCount; ++index) {
        const std::string name = heroName(index);
        const Drawing* head = heroHead(name);
        ASSERT_NE(head, nullptr) << name << " has no row of head shapes";
        const Look& look = heroLook(index).look;
        // Seeding with the name gives each hero the same random numbers on every run.
        Rng rng(name);
        Env env = faceEnv(look, rng);
        const Picture p(name + "Head.png", 440, 500);
        EXPECT_EQ(drawInto(p, *head, env), 0) << name;
        // 8000 of the 220000 pixels is under 4 percent: a low bar that still catches a table whose
        // shapes are all accepted but leave hardly any ink.
        EXPECT_GT(inkedPixels(p), 8000) << name << "'s head is nearly empty";
    }
}

TEST(HeroShapes, AccessoriesAndBodyDetailsDrawWholeForTheirHeroesOnly) {
    int accessories = 0, details = 0;
    for (int index = 0; index < kHeroCount; ++index) {
        const std::string name = heroName(index);
        const HeroLook& hero = heroLook(index);
        const Drawing* accessory = heroAccessory(name);
        // Checked in both directions: a size without a row fails, and so does a row without a
        // size.
        EXPECT_EQ(accessory != nullptr, hero.accessory.width > 0)
            << name << ": an accessory picture size and an accessory row go together";
        if (accessory) {
            ++accessories;
            // No look, generator or slot is set here, so an accessory's shapes must draw without
            // them.
            Env env;
            const Picture p(name + "Accessories.png", hero.accessory.width, hero.accessory.height);
            EXPECT_EQ(drawInto(p, *accessory, env), 0) << name;
            EXPECT_GT(inkedPixels(p), 1000) << name << "'s accessory is nearly empty";
        }
        if (const Drawing* detail = heroBodyDetail(name)) {
            ++details;
            // The added word gives the body a random sequence of its own, apart from the head's.
            Rng rng(name + "body");
            Env env;
            env.look = &hero.look;
            env.rng = &rng;
            env[Slot::BodyW] = hero.look.W;
            env[Slot::BodyH] = hero.look.H;
            const Picture p(name + "Body.png", static_cast<int>(hero.look.W),
                            static_cast<int>(hero.look.H));
            EXPECT_EQ(drawInto(p, *detail, env), 0) << name;
            EXPECT_GT(inkedPixels(p), 50) << name << "'s body detail draws nothing";
        }
    }
    // Heroes without a row are passed over silently above, so the fixed totals are what reveals a
    // lost one.
    EXPECT_EQ(accessories, 24);
    EXPECT_EQ(details, 9);
}

TEST(HeroShapes, BrokenShapeIsSkippedAndTheRestStillDraws) {
    using namespace assetgen::heroart::shapes;
    const Col red = hex(0xff0000), blue = hex(0x0000ff);
    // Three broken shapes come before a sound one. The first also holds a correct 40 x 40
    // rectangle, which must be dropped together with the faulty polygon beside it.
    const Drawing drawing = {
        flat(red, {rect(0, 0, 40, 40), polygon({0, 0, 40, 0, 40})}),  // an odd list of points
        stroke(red, 4, {Step{Step::Kind::Ellipse, {20, 20, 10}}}),    // an ellipse of 3 values
        Shape{Shape::Kind::Kit, red, {}, 0, true, {}, Kit::Eyes, {20, 20}},  // eyes of 2 values
        flat(blue, {rect(10, 10, 20, 20)}),
    };
    Env env;
    const Picture p("broken.png", 40, 40);
    EXPECT_EQ(drawInto(p, drawing, env), 3);
    EXPECT_EQ(pixel(p, 20, 20), 0xff0000ffu) << "the sound shape after the broken ones draws";
    // (2, 2) lies inside the dropped red rectangle but outside the blue square, so any ink here
    // comes from a broken shape.
    EXPECT_EQ(pixel(p, 2, 2), 0u) << "nothing of a broken path is filled, nor left for the next";
    // Exactly the blue square, 20 x 20 = 400 pixels; its edges fall on whole pixels, so no
    // smoothing adds to the count.
    EXPECT_EQ(inkedPixels(p), 400);
}

TEST(HeroShapes, FormulasKeepTheOrderTheyAreWrittenIn) {
    using namespace assetgen::heroart::shapes;
    using namespace assetgen::heroart::shapes::names;
    Env env;
    env[Slot::X] = 0.1;
    env[Slot::W] = 0.7;
    // Near 1e16 neighbouring doubles are 2 apart, so adding or subtracting small numbers rounds,
    // and the order of the steps shows in the result.
    env[Slot::Cx] = 1e16;
    const double x0 = 0.1, w0 = 0.7, cx0 = 1e16;
    struct Case {
        const char* what;
        Ex formula;
        double expected;
    };
    // Each expectation is the same expression in plain doubles and is compared exactly. In the
    // third case 0.7 * 3 is about 2.1, but added to 1e16 it rounds to 2, so taking 1e16 away again
    // leaves 2.
    const Case cases[] = {
        {"sum left to right", x + 0.2 + 0.3, x0 + 0.2 + 0.3},
        {"grouped sum", x + (w + 0.3), x0 + (w0 + 0.3)},
        {"product then sum", cx + w * 3 - cx, cx0 + w0 * 3 - cx0},
        {"difference chain", cx - 1 - 1 - cx, cx0 - 1 - 1 - cx0},
        {"division", x * 10 / 3, x0 * 10 / 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.formula(env), c.expected) << c.what;
    }
    // The regrouping a formula must not do gives another double here.
    ASSERT_NE(x0 + 0.2 + 0.3, x0 + (0.2 + 0.3));
    // Taking 1 from 1e16 rounds back to 1e16, twice over, while taking 2 at once is exact. If the
    // two agreed, the difference chain above could not tell the groupings apart.
    ASSERT_NE(cx0 - 1 - 1, cx0 - 2);

    env[Slot::I] = 5;
    EXPECT_EQ((i % 2)(env), 1);
    EXPECT_EQ(quotient(i, 2)(env), 2);
    EXPECT_EQ(pick(i % 2, 12, -12)(env), 12);
    EXPECT_EQ(abs(i - 7)(env), 2);
}

TEST(HeroShapes, RandomNumbersComeFromTheDrawingsGeneratorInTurn) {
    using namespace assetgen::heroart::shapes;
    // Two generators with the same seed: one feeds the formula, the other foretells its numbers.
    Rng mine(std::string("Ktulhu")), expected(std::string("Ktulhu"));
    Env env;
    env.rng = &mine;
    const Ex r = random(0.2, 0.8);
    // The formula is built once but draws a new number at each evaluation. One draw too many or
    // too few would put the generators out of step and fail the next comparison.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r(env), expected.range(0.2, 0.8));
    }
    Env without;
    EXPECT_EQ(r(without), 0.2) << "no generator: the lower end";
}

}  // namespace
