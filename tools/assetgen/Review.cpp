// Review pictures: the contact sheet (every frame and file with its name) written into the
// pack, and, on request, composed heroes and two mock screens laid out by the game's
// formulas, for judging sizes.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Heroes.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

// Draws everything the pack has recorded into one labelled grid, stops with an exception if a
// frame name occurs in two places, and can also compose mock screens and a hero table. Control
// starts in writeReview, which takes one copy of the entries and passes it to each step; the
// helpers keep pointers into that copy, so it has to outlive them. The mock screens look pictures
// up by name and position them in design points with y up, which place and placeHero turn into
// cairo's y down.
constexpr int kCell = 128, kCellH = 150, kColumns = 24;

// Entries of the group "images" are left out because they are recorded under their relative path,
// not as frames of a sheet. For the rest, a failed insert into the set means the name was seen
// before.
void checkUniqueFrames(const std::vector<Pack::Entry>& entries) {
    std::set<std::string> names;
    for (const Pack::Entry& e : entries) {
        if (e.group != "images" && !names.insert(e.picture.name()).second) {
            throw std::runtime_error("the frame " + e.picture.name() + " is in two sheets");
        }
    }
}

// The map puts the groups in name order, while pictures inside a group keep the order of the
// entries.
Picture contactSheet(const std::vector<Pack::Entry>& entries) {
    std::map<std::string, std::vector<const Picture*>> groups;
    for (const Pack::Entry& e : entries) {
        groups[e.group].push_back(&e.picture);
    }
    int rows = 0;
    for (const auto& [group, pictures] : groups) {
        // One heading row plus the pictures divided by the columns, rounded up: 25 pictures give 1
        // + 48 / 24 = 3 rows. The drawing loop must advance by the same amount, or cells run past
        // the sheet.
        rows += 1 + (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    }
    Picture sheet("contact-sheet.png", kColumns * kCell, rows * kCellH);
    auto holder = sheet.draw();
    cairo_t* cr = holder.get();
    cairo_set_source_rgb(cr, 0.62, 0.74, 0.86);
    cairo_paint(cr);
    int row = 0;
    for (const auto& [group, pictures] : groups) {
        text(cr, group, kColumns * kCell / 2.0, row * kCellH + kCellH / 2.0, 48, hex(0x1d1b26));
        ++row;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = *pictures[i];
            const double x = (i % kColumns) * kCell,
                         y = (row + static_cast<int>(i / kColumns)) * kCellH;
            // Adding the row number to the index makes a checkerboard; with an even number of
            // columns, the index alone would give vertical stripes.
            flat(cr, hex((i / kColumns + i) % 2 ? 0xb8c8da : 0xa8bcd2),
                 [&](cairo_t* k) { cairo_rectangle(k, x, y, kCell, kCellH); });
            // The leading 1.0 keeps small pictures at their real size. A 256 x 240 picture gets
            // min(1, 120 / 256, 120 / 240) = 0.47, so its width decides.
            const double s =
                std::min({1.0, (kCell - 8.0) / p.width(), (kCellH - 30.0) / p.height()});
            cairo_save(cr);
            // Centres the scaled picture in the 120 pixels of height that start 4 below the cell's
            // top, which leaves the bottom strip to the label.
            cairo_translate(cr, x + (kCell - p.width() * s) / 2,
                            y + 4 + (kCellH - 30 - p.height() * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, p.surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            std::string label = p.name();
            // A name of 22 characters stays whole; one of 23 becomes its first 21 and a tilde.
            if (label.size() > 22) {
                label = label.substr(0, 21) + "~";
            }
            text(cr, label, x + kCell / 2.0, y + kCellH - 13, 11, hex(0x1d1b26), {}, 0, false);
        }
        row += (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    }
    return sheet;
}

// Places a picture by anchor, game style: (x, y) in design points with y up.
void place(cairo_t* cr, const Picture& p, double x, double y, double ax = 0.5, double ay = 0.5,
           double sx = 1, double sy = 1) {
    // A name that was not found arrives here as an empty picture, so a screen is still drawn
    // without it.
    if (!p) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, 2048 - y);
    cairo_scale(cr, sx, sy);
    // The anchor is measured from the bottom but the surface runs downwards, hence 1 - ay: with ay
    // = 0 the bottom edge sits on y. Shifting after the scale makes the anchor offset scale too,
    // so the anchor point stays put.
    cairo_translate(cr, -ax * p.width(), -(1 - ay) * p.height());
    cairo_set_source_surface(cr, p.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void placeHero(cairo_t* cr, int index, double x, double y, double scale, bool play) {
    // Drawn at the first call and shared by every hero after it.
    static const Picture shadow = drawHeroShadow();
    const Composed c = composeHero(allHeroParts()[index], index, play, true, shadow);
    cairo_save(cr);
    cairo_translate(cr, x, 2048 - y);
    cairo_scale(cr, scale, scale);
    // The negative origin puts the composed picture's own origin point on (x, y), whatever the
    // picture's size, and the hero scales around it.
    cairo_set_source_surface(cr, c.picture.surface(), -c.originX, -c.originY);
    cairo_paint(cr);
    cairo_restore(cr);
}

void writeScreens(const std::vector<Pack::Entry>& entries, const std::string& dir) {
    std::map<std::string, const Picture*> byName;
    for (const Pack::Entry& e : entries) {
        // If a name comes more than once, the later entry replaces the earlier one.
        byName[e.picture.name()] = &e.picture;
    }
    auto get = [&](const std::string& n) -> const Picture& {
        static const Picture none;
        auto it = byName.find(n);
        return it == byName.end() ? none : *it->second;
    };
    const double W = 1536, H = 2048;
    {  // the main menu with the carousel
        Picture s("menu", 1536, 2048);
        auto holder = s.draw();
        cairo_t* cr = holder.get();
        place(cr, get("City/Background.png"), W / 2, H / 2, 0.5, 0.5, 120, 1);
        place(cr, get("Cloud1.png"), 300, H * 0.6);
        place(cr, get("Cloud3.png"), 1200, H * 0.75);
        place(cr, get("City.png"), W / 2, get("City.png").height() / 2.0);
        place(cr, get("grass.png"), W / 2, 0, 0.5, 0);
        // The side heroes are centred on the screen edges, so the picture cuts them; the middle
        // one comes last to lie over them at twice the scale.
        placeHero(cr, 9, 0, 500, 1, false);
        placeHero(cr, 11, W, 500, 1, false);
        placeHero(cr, 10, W / 2, 375, 2, false);
        const Picture& tape = get("Tape.png");
        place(cr, tape, W / 2, H / 2 + 1.55 * tape.height());
        const Picture& title = get("MyNameIs.png");
        place(cr, title, W / 2, H / 2 + 2.7 * title.height());
        const Picture& skip = get("Skip.png");
        // This comes to 0.72 tape heights above the middle: a third of a tape height below the
        // tape's lower edge.
        place(cr, skip, W / 2,
              H / 2 + 1.55 * tape.height() - 0.5 * tape.height() - 0.33 * tape.height());
        const Picture& money = get("Money.png");
        place(cr, money, W - money.width() / 1.5, H - money.height());
        const Picture& settings = get("Settings.png");
        place(cr, settings, 1.25 * settings.width(), H - money.height());
        const Picture& skin = get("Skin.png");
        place(cr, skin, 0.65 * skin.width(), 0.75 * skin.height());
        const Picture& ratings = get("Raitings.png");
        place(cr, ratings, W - 0.65 * ratings.width(), H / 2 - 0.25 * ratings.height());
        s.writePng(dir + "/screen-menu.png");
    }
    {  // a run with two lives left
        Picture s("play", 1536, 2048);
        auto holder = s.draw();
        cairo_t* cr = holder.get();
        place(cr, get("City/Background2.png"), W / 2, H / 2, 0.5, 0.5, 120, 1);
        const Picture& city = get("City2.png");
        place(cr, city, W / 2, city.height() * 1.55);
        const char* houses[4] = {"House1.png", "House2.png", "House3.png", "House1.png"};
        const double hx[4] = {1.2, 3.15, -2.4, -1.25}, hy[4] = {1.4, 0.65, 1.5, 0.65};
        const char* anim[4] = {"Home22001.png", "Home31001.png", "Home11001.png", "Home22001.png"};
        for (int i = 0; i < 4; ++i) {
            const Picture& h = get(houses[i]);
            // A negative factor counts from the right edge: for a house 200 wide, 1.2 gives x =
            // 240 and -1.25 gives 1536 - 250 = 1286.
            const double x = hx[i] > 0 ? hx[i] * h.width() : W + hx[i] * h.width();
            place(cr, get(anim[i]), x, hy[i] * h.height(), 0.5, 0, 1.5, 1.5);
        }
        place(cr, get("Smoke20010.png"), 3 * W / 5, city.height() * 1.55, 0.5, 0);
        place(cr, get("grass.png"), W / 2, 0, 0.5, 0, 1, 0.5);
        placeHero(cr, 0, W / 2, 112.5, 0.6, true);
        place(cr, get("BluePower0001.png"), W / 2 - 0.35 * 230, 375 - 0.3 * 275);
        place(cr, get("RedPower0001.png"), W / 2 + 0.35 * 230, 375 - 0.3 * 275);
        place(cr, get("BigBlueRock.png"), 400, 1500);
        place(cr, get("MediumRedRock.png"), 1100, 1200);
        place(cr, get("LittleRedRock.png"), 800, 1700);
        place(cr, get("Coin.png"), 500, 900);
        place(cr, get("BubbleBlue.png"), 500, 900, 0.5, 0.5, 1.25, 1.25);
        place(cr, get("Heart.png"), 1200, 700);
        place(cr, get("BubbleRed.png"), 1200, 700, 0.5, 0.5, 1.25, 1.25);
        place(cr, get("Gameplay/BlueAttack0001.png"), W / 2 - 92, 800, 0.5, 0.5, 100, 1);
        const Picture& cloud = get("BigCloud.png");
        place(cr, cloud, W / 2, H - cloud.height() / 2.0);
        const Picture& lives = get("SubstrateLifes.png");
        place(cr, lives, 0.75 * lives.width(), H - lives.height());
        for (int i = 0; i < 2; ++i) {
            // The first two terms give the panel's left edge. The first heart's centre lies half a
            // heart width inside it and the next 0.9 further; drawn at 0.75, they leave a gap of
            // 0.15 heart widths.
            place(cr, get("Heart.png"),
                  0.75 * lives.width() - lives.width() / 2.0 +
                      (0.5 + 0.9 * i) * get("Heart.png").width(),
                  H - lives.height(), 0.5, 0.5, 0.75, 0.75);
        }
        const Picture& pause = get("Pause.png");
        place(cr, pause, W - 1.25 * pause.width(), H - 0.8 * pause.height());
        const Picture& digits = get("MainMenu/score (2).png");
        if (digits) {
            for (int d = 0; d < 2; ++d) {
                cairo_save(cr);
                // The clip lets one cell of the digit picture through; without it the whole
                // picture would be painted. The two cells meet at the screen's centre line.
                cairo_rectangle(cr, W / 2 - 247 + d * 247, 2048 - 0.75 * H - 176, 247, 352);
                cairo_clip(cr);
                const int digit = d == 0 ? 4 : 7;  // cells five to a row
                // Moves the picture so that the wanted cell falls under the clip: digit 7 is in
                // column 2 of row 1, so it shifts 494 left and 352 up.
                cairo_set_source_surface(cr, digits.surface(),
                                         W / 2 - 247 + d * 247 - (digit % 5) * 247,
                                         2048 - 0.75 * H - 176 - (digit / 5) * 352);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        }
        s.writePng(dir + "/screen-play.png");
    }
    {  // every hero, standing and in play pose, with its silhouette
        const int cw = 330, ch = 520, cols = 9;
        // Each hero takes two cells, and the row count is rounded up so that a partly filled last
        // row still has room.
        Picture s("heroes", cw * cols, ch * ((kHeroCount * 2 + cols - 1) / cols));
        auto holder = s.draw();
        cairo_t* cr = holder.get();
        cairo_set_source_rgb(cr, 0.55, 0.78, 0.95);
        cairo_paint(cr);
        for (int i = 0; i < kHeroCount; ++i) {
            const int cell = i * 2;
            const double x = (cell % cols) * cw + cw / 2.0, y = (cell / cols) * ch;
            cairo_save(cr);
            // The placing helpers measure from the bottom of a 2048 high screen, so this moves
            // that bottom to the bottom of the cell. With y = 0, a height of 130 lands at 2048 -
            // 130 - 1528 = 390.
            cairo_translate(cr, 0, -(2048 - ch) + y);
            placeHero(cr, i, x, 130, 1, i % 2 == 1);
            cairo_restore(cr);
            const Picture& sil = get(heroName(i) + ".png");
            // The second cell is worked out on its own because nine columns are odd: hero 4 has
            // cells 8 and 9, so its silhouette starts the next row.
            const double x2 = ((cell + 1) % cols) * cw + cw / 2.0, y2 = ((cell + 1) / cols) * ch;
            cairo_save(cr);
            cairo_translate(cr, 0, -(2048 - ch) + y2);
            place(cr, sil, x2, 130, 0.5, 0.25);
            // The silhouette's anchor is a quarter of the way up, so taking off 0.25 of its height
            // and adding half reaches its middle.
            place(cr, get(i < 10 ? "Stars.png" : "Coins.png"), x2,
                  130 - 0.25 * sil.height() + 0.5 * sil.height(), 0.5, 0.5, 0.4, 0.4);
            cairo_restore(cr);
            text(cr, heroName(i), x, y + ch - 20, 22, hex(0x1d1b26));
        }
        s.writePng(dir + "/heroes.png");
    }
}

}  // namespace

void writeReview(Pack& pack, const std::string& reviewDir) {
    // The names are checked before anything is written, so a duplicate leaves no new contact sheet
    // behind.
    const std::vector<Pack::Entry> entries = pack.entries();
    checkUniqueFrames(entries);
    const Picture sheet = contactSheet(entries);
    // Written directly and not through writeImage, so the sheet is neither recorded as an entry
    // nor copied into the half-scale pack.
    if (!sheet.writePng(pack.path("contact-sheet.png"))) {
        throw std::runtime_error("cannot write the contact sheet");
    }
    if (!reviewDir.empty()) {
        writeScreens(entries, reviewDir);
    }
}

}  // namespace assetgen
