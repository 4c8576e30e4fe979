#include "tools/assetgen/Sheet.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "stb_rect_pack.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {
constexpr int kPadding = 2;
constexpr int kSideStep = 4;  // every side of a sheet is a multiple of this
constexpr int kMaxSide = 4096;

std::string fileNameOf(const std::string& relative) {
    return fs::path(relative).filename().string();
}

int roundUp(int n, int step) {
    return (n + step - 1) / step * step;
}

// Which frames are stored turned a quarter turn clockwise: none, the tall ones (so that every
// frame lies wide), or the wide ones (so that every frame stands tall).
enum class Turn { None, Tall, Wide };

bool turned(Turn turn, const Trim& t) {
    return (turn == Turn::Tall && t.h > t.w) || (turn == Turn::Wide && t.w > t.h);
}

// Frames placed on a sheet of width x height.
struct Placement {
    std::vector<stbrp_rect> rects;
    Turn turn = Turn::None;
    int width = 0, height = 0;
    long area() const { return static_cast<long>(width) * height; }
};

// Of two sheets, the one of less area; of the same area the squarer, then the wider.
bool smaller(const Placement& a, const Placement& b) {
    const auto key = [](const Placement& p) {
        return std::tuple(p.area(), std::max(p.width, p.height), -p.width);
    };
    return key(a) < key(b);
}

// The frames packed into a strip `width` wide and as high as they need; empty when they do not
// fit this width. Each frame takes its stored size plus the padding; the padding of frames
// along the right and bottom edges may hang over the sheet.
Placement packInto(const std::vector<Trim>& trims, Turn turn, int heuristic, int width) {
    Placement p;
    p.turn = turn;
    p.rects.resize(trims.size());
    for (size_t i = 0; i < trims.size(); ++i) {
        const bool t = turned(turn, trims[i]);
        p.rects[i].id = static_cast<int>(i);
        p.rects[i].w = (t ? trims[i].h : trims[i].w) + kPadding;
        p.rects[i].h = (t ? trims[i].w : trims[i].h) + kPadding;
    }
    std::vector<stbrp_node> nodes(width + kPadding);
    stbrp_context ctx;
    stbrp_init_target(&ctx, width + kPadding, kMaxSide + kPadding, nodes.data(),
                      static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&ctx, heuristic);
    if (!stbrp_pack_rects(&ctx, p.rects.data(), static_cast<int>(p.rects.size()))) {
        return {};
    }
    int bottom = 0;
    for (const stbrp_rect& r : p.rects) {
        bottom = std::max(bottom, r.y + r.h - kPadding);
    }
    p.width = width;
    p.height = roundUp(std::max(bottom, 1), kSideStep);
    if (p.height > kMaxSide) {
        return {};
    }
    return p;
}

// No side of a sheet more than twice the other: one small enough by area for the engine's
// shared texture pages is then also narrow enough for them.
bool squarish(const Placement& p) {
    return p.width <= 2 * p.height && p.height <= 2 * p.width;
}

// The smallest sheet the packer finds for the frames stored this way: every width from the
// widest frame up to 4096 is tried, each with the height its layout needs. Of those, the
// smallest squarish one (a strip made higher where that is what it takes), unless it is more
// than twice the smallest of any shape, as for a single long frame. Empty when they do not fit
// into 4096 x 4096.
Placement tightest(const std::vector<Trim>& trims, Turn turn) {
    int widest = 1, tallest = 1;
    long area = 0;
    for (const Trim& t : trims) {
        const bool r = turned(turn, t);
        widest = std::max(widest, r ? t.h : t.w);
        tallest = std::max(tallest, r ? t.w : t.h);
        area += static_cast<long>(t.w + kPadding) * (t.h + kPadding);
    }
    Placement any, square;
    const auto keep = [](Placement& slot, const Placement& p) {
        if (slot.rects.empty() || smaller(p, slot)) {
            slot = p;
        }
    };
    for (int width = roundUp(widest, kSideStep); width <= kMaxSide; width += kSideStep) {
        // The least height this width can have: no lower than the tallest frame, nor than the
        // frames' area spread over the width; a squarish sheet half its width.
        const long byFrames = std::max(static_cast<long>(roundUp(tallest, kSideStep)),
                                       area / (width + kPadding) - kPadding);
        const long bySquare = std::max(byFrames, static_cast<long>((width + 1) / 2));
        const bool anyDone = !any.rects.empty() && width * static_cast<long>(tallest) > any.area();
        const bool squareDone = !square.rects.empty() &&
                                width * std::max<long>(tallest, (width + 1) / 2) > square.area();
        if (anyDone && squareDone) {
            break;  // a wider sheet can only be larger
        }
        if ((!any.rects.empty() && width * byFrames > any.area()) &&
            (!square.rects.empty() && width * bySquare > square.area())) {
            continue;
        }
        for (const int heuristic :
             {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
            Placement p = packInto(trims, turn, heuristic, width);
            if (p.rects.empty()) {
                continue;
            }
            keep(any, p);
            p.height = std::max(p.height, roundUp((width + 1) / 2, kSideStep));
            if (p.height <= kMaxSide && squarish(p)) {
                keep(square, p);
            }
        }
    }
    if (!square.rects.empty() && square.area() <= 2 * any.area()) {
        return square;
    }
    return any;
}

// Upright, unless the frames do not fit upright or turning some saves a quarter of the area: the
// software renderer draws a turned frame as a turned copy (the picture rotated in memory) every
// time, which costs more than a few pixels are worth.
Placement chooseLayout(const std::vector<Trim>& trims) {
    Placement upright = tightest(trims, Turn::None);
    Placement turnedBest = tightest(trims, Turn::Tall);
    if (Placement wide = tightest(trims, Turn::Wide);
        !wide.rects.empty() && (turnedBest.rects.empty() || smaller(wide, turnedBest))) {
        turnedBest = std::move(wide);
    }
    if (upright.rects.empty() ||
        (!turnedBest.rects.empty() && turnedBest.area() * 4 <= upright.area() * 3)) {
        return turnedBest;
    }
    return upright;
}

// Grows [from, to) of a side `length` long by one pixel each way where there is room, then by
// one more where needed so that what is left over is even.
void growSpan(int& from, int& to, int length) {
    from = std::max(0, from - 1);
    to = std::min(length, to + 1);
    if ((length - (to - from)) % 2 != 0) {
        if (from > 0) {
            --from;
        } else {
            ++to;
        }
    }
}
}  // namespace

Trim trimOf(const Picture& picture) {
    cairo_surface_t* surface = picture.surface();
    cairo_surface_flush(surface);
    const int width = picture.width(), height = picture.height();
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0) {  // premultiplied ARGB: alpha in the top byte
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    if (x1 <= x0) {
        const int w = std::min(width, 2 - width % 2), h = std::min(height, 2 - height % 2);
        return {(width - w) / 2, (height - h) / 2, w, h};
    }
    growSpan(x0, x1, width);
    growSpan(y0, y1, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Pack::Pack(std::string root) : root_(std::move(root)) {}

void Pack::alsoAtHalfScale(const std::string& root) {
    half_ = std::make_unique<Pack>(root);
}

std::string Pack::path(const std::string& relative) const {
    return (fs::path(root_) / relative).string();
}

void Pack::prepare(const std::string& relative) const {
    fs::create_directories(fs::path(path(relative)).parent_path());
}

std::string sheetPlist(const std::string& textureFile, int width, int height,
                       const std::vector<PlacedFrame>& frames) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PlacedFrame& f : frames) {
        o << "        <key>" << f.name << "</key>\n        <dict>\n"
          << "            <key>aliases</key>\n            <array/>\n"
          << "            <key>spriteOffset</key>\n            <string>{" << f.offsetX << ","
          << f.offsetY << "}</string>\n"
          << "            <key>spriteSize</key>\n            <string>{" << f.w << "," << f.h
          << "}</string>\n"
          << "            <key>spriteSourceSize</key>\n            <string>{" << f.sourceW << ","
          << f.sourceH << "}</string>\n"
          << "            <key>textureRect</key>\n            <string>{{" << f.x << "," << f.y
          << "},{" << f.w << "," << f.h << "}}</string>\n"
          << "            <key>textureRotated</key>\n            "
          << (f.rotated ? "<true/>" : "<false/>") << "\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>3</integer>\n"
      << "        <key>pixelFormat</key>\n        <string>RGBA8888</string>\n"
      << "        <key>premultiplyAlpha</key>\n        <false/>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << textureFile << "</string>\n"
      << "        <key>size</key>\n        <string>{" << width << "," << height << "}</string>\n"
      << "        <key>smartupdate</key>\n        <string>assetgen</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << textureFile << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

void Pack::writeSheet(const std::string& base, const std::vector<Picture>& frames) {
    writePage(base, {{base, frames}});
}

namespace {

std::vector<Pack::SheetList> halvedLists(const std::vector<Pack::SheetList>& lists) {
    std::vector<Pack::SheetList> halves;
    for (const Pack::SheetList& list : lists) {
        Pack::SheetList& h = halves.emplace_back(Pack::SheetList{list.base, {}});
        h.frames.reserve(list.frames.size());
        for (const Picture& f : list.frames) {
            h.frames.push_back(f.halved());
        }
    }
    return halves;
}

}  // namespace

void Pack::writePageAtHalfScaleOnly(const std::string& page, const std::vector<SheetList>& lists) {
    if (!half_) {
        writePage(page, lists);
        return;
    }
    half_->writePage(page, halvedLists(lists));
    std::error_code ec;
    fs::remove(path(page + ".png"), ec);
    for (const SheetList& list : lists) {
        fs::remove(path(list.base + ".plist"), ec);
        for (const Picture& f : list.frames) {
            record(list.base, f);
        }
    }
}

void Pack::writePage(const std::string& page, const std::vector<SheetList>& lists) {
    if (half_) {
        half_->writePage(page, halvedLists(lists));
    }
    // Every frame of the page, in list order, with the list it belongs to.
    std::vector<const Picture*> frames;
    std::vector<size_t> listOf;
    {
        std::set<std::string> names;
        for (size_t l = 0; l < lists.size(); ++l) {
            if (fs::path(lists[l].base).parent_path() != fs::path(page).parent_path()) {
                throw std::runtime_error(lists[l].base + " is not in the folder of its page " +
                                         page);
            }
            for (const Picture& f : lists[l].frames) {
                if (!names.insert(f.name()).second) {
                    throw std::runtime_error(page + ": the frame " + f.name() + " comes twice");
                }
                frames.push_back(&f);
                listOf.push_back(l);
            }
        }
    }
    std::vector<Trim> trims;
    trims.reserve(frames.size());
    for (const Picture* f : frames) {
        trims.push_back(trimOf(*f));
    }
    const Placement layout = chooseLayout(trims);
    if (layout.rects.empty()) {
        throw std::runtime_error(page + ": the frames do not fit into 4096 x 4096");
    }

    Picture sheet(page + ".png", layout.width, layout.height);
    std::vector<std::vector<PlacedFrame>> placed(lists.size());
    for (size_t l = 0; l < lists.size(); ++l) {
        placed[l].reserve(lists[l].frames.size());
    }
    {
        auto holder = sheet.draw();
        cairo_t* cr = holder.get();
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        std::vector<PlacedFrame> byFrame(frames.size());
        for (const stbrp_rect& r : layout.rects) {
            const Picture& f = *frames[r.id];
            const Trim& t = trims[r.id];
            const bool rotated = turned(layout.turn, t);
            cairo_save(cr);
            if (rotated) {
                // A quarter turn clockwise: the picture's left edge runs along the top.
                cairo_translate(cr, r.x + t.h, r.y);
                cairo_rotate(cr, kPi / 2);
            } else {
                cairo_translate(cr, r.x, r.y);
            }
            cairo_set_source_surface(cr, f.surface(), -t.x, -t.y);
            cairo_rectangle(cr, 0, 0, t.w, t.h);
            cairo_fill(cr);
            cairo_restore(cr);
            byFrame[r.id] = {f.name(),
                             r.x,
                             r.y,
                             t.w,
                             t.h,
                             f.width(),
                             f.height(),
                             (2 * t.x + t.w - f.width()) / 2,
                             (f.height() - t.h - 2 * t.y) / 2,
                             rotated};
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            placed[listOf[i]].push_back(byFrame[i]);
        }
    }
    prepare(page + ".png");
    if (!sheet.writePng(path(page + ".png"))) {
        throw std::runtime_error("cannot write " + path(page + ".png"));
    }
    const std::string textureFile = fileNameOf(page + ".png");
    for (size_t l = 0; l < lists.size(); ++l) {
        writeText(lists[l].base + ".plist",
                  sheetPlist(textureFile, layout.width, layout.height, placed[l]));
        for (const Picture& f : lists[l].frames) {
            record(lists[l].base, f);
        }
    }
}

void Pack::writeImage(const std::string& relative, const Picture& picture) {
    if (half_) {
        half_->writeImage(relative, picture.halved());
    }
    prepare(relative);
    if (!picture.writePng(path(relative))) {
        throw std::runtime_error("cannot write " + path(relative));
    }
    record("images", picture.renamed(relative));
}

void Pack::writeText(const std::string& relative, const std::string& content) {
    prepare(relative);
    std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path(relative));
    }
}

void Pack::writeBytes(const std::string& relative, const std::vector<unsigned char>& bytes) {
    prepare(relative);
    std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path(relative));
    }
}

void Pack::record(const std::string& group, const Picture& picture) {
    std::lock_guard<std::mutex> lock(mutex_);
    drawn_[group].push_back(picture);
}

std::vector<Pack::Entry> Pack::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Entry> all;
    for (const auto& [group, pictures] : drawn_) {
        // Files are recorded by several drawing threads: sort for a stable contact sheet.
        std::vector<Picture> sorted = pictures;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Picture& a, const Picture& b) { return a.name() < b.name(); });
        for (const Picture& p : sorted) {
            all.push_back({group, p});
        }
    }
    return all;
}

}  // namespace assetgen
