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
constexpr int kMinSide = 32;
constexpr int kMaxSide = 4096;

std::string fileNameOf(const std::string& relative) {
    return fs::path(relative).filename().string();
}

// Power-of-two sheet sizes, smallest area first; of two with the same area the squarer, then
// the wider.
std::vector<std::pair<int, int>> sheetSizes() {
    std::vector<std::pair<int, int>> sizes;
    for (int w = kMinSide; w <= kMaxSide; w *= 2) {
        for (int h = kMinSide; h <= kMaxSide; h *= 2) {
            sizes.emplace_back(w, h);
        }
    }
    const auto key = [](std::pair<int, int> s) {
        const long area = static_cast<long>(s.first) * s.second;
        const int longer = std::max(s.first, s.second);
        return std::tuple(area, longer, -s.first);
    };
    std::stable_sort(sizes.begin(), sizes.end(), [&](auto a, auto b) { return key(a) < key(b); });
    return sizes;
}

// Which frames are stored turned a quarter turn clockwise: none, the tall ones (so that every
// frame lies wide), or the wide ones (so that every frame stands tall).
enum class Turn { None, Tall, Wide };

bool turned(Turn turn, const Trim& t) {
    return (turn == Turn::Tall && t.h > t.w) || (turn == Turn::Wide && t.w > t.h);
}

// The positions of the frames in a width x height sheet, or an empty list when they do not fit
// with this packing rule. Each frame takes its stored size plus the padding; the padding of
// frames along the right and bottom edges may hang over the sheet.
std::vector<stbrp_rect> packInto(const std::vector<Trim>& trims, Turn turn, int heuristic,
                                 int width, int height) {
    std::vector<stbrp_rect> rects(trims.size());
    for (size_t i = 0; i < trims.size(); ++i) {
        const bool t = turned(turn, trims[i]);
        rects[i].id = static_cast<int>(i);
        rects[i].w = (t ? trims[i].h : trims[i].w) + kPadding;
        rects[i].h = (t ? trims[i].w : trims[i].h) + kPadding;
    }
    std::vector<stbrp_node> nodes(width + kPadding);
    stbrp_context ctx;
    stbrp_init_target(&ctx, width + kPadding, height + kPadding, nodes.data(),
                      static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&ctx, heuristic);
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) {
        return {};
    }
    return rects;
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
    if (half_) {
        std::vector<Picture> halves;
        halves.reserve(frames.size());
        for (const Picture& f : frames) {
            halves.push_back(f.halved());
        }
        half_->writeSheet(base, halves);
    }
    {
        std::set<std::string> names;
        for (const Picture& f : frames) {
            if (!names.insert(f.name()).second) {
                throw std::runtime_error(base + ": the frame " + f.name() + " comes twice");
            }
        }
    }
    std::vector<Trim> trims;
    long area = 0;
    for (const Picture& f : frames) {
        trims.push_back(trimOf(f));
        area += static_cast<long>(trims.back().w + kPadding) * (trims.back().h + kPadding);
    }
    const std::vector<std::pair<int, int>> sizes = sheetSizes();
    for (size_t group = 0; group < sizes.size();) {
        // Sizes of one area; upright first, frames turned only where that is what fits them.
        size_t end = group;
        while (end < sizes.size() &&
               static_cast<long>(sizes[end].first) * sizes[end].second ==
                   static_cast<long>(sizes[group].first) * sizes[group].second) {
            ++end;
        }
        for (const Turn turn : {Turn::None, Turn::Tall, Turn::Wide}) {
            for (size_t i = group; i < end; ++i) {
                const auto [w, h] = sizes[i];
                if (static_cast<long>(w + kPadding) * (h + kPadding) < area) {
                    continue;
                }
                for (const int heuristic : {STBRP_HEURISTIC_Skyline_BL_sortHeight,
                                            STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
                    const std::vector<stbrp_rect> placed = packInto(trims, turn, heuristic, w, h);
                    if (!placed.empty()) {
                        std::vector<bool> rotated;
                        for (const Trim& t : trims) {
                            rotated.push_back(turned(turn, t));
                        }
                        writePacked(base, frames, trims, placed, rotated, w, h);
                        return;
                    }
                }
            }
        }
        group = end;
    }
    throw std::runtime_error(base + ": the frames do not fit into 4096 x 4096");
}

void Pack::writePacked(const std::string& base, const std::vector<Picture>& frames,
                       const std::vector<Trim>& trims, const std::vector<stbrp_rect>& placed,
                       const std::vector<bool>& rotated, int width, int height) {
    Picture sheet(base + ".png", width, height);
    std::vector<PlacedFrame> list(frames.size());
    {
        auto holder = sheet.draw();
        cairo_t* cr = holder.get();
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (const stbrp_rect& r : placed) {
            const Picture& f = frames[r.id];
            const Trim& t = trims[r.id];
            cairo_save(cr);
            if (rotated[r.id]) {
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
            list[r.id] = {f.name(),
                          r.x,
                          r.y,
                          t.w,
                          t.h,
                          f.width(),
                          f.height(),
                          (2 * t.x + t.w - f.width()) / 2,
                          (f.height() - t.h - 2 * t.y) / 2,
                          rotated[r.id]};
        }
    }
    prepare(base + ".png");
    if (!sheet.writePng(path(base + ".png"))) {
        throw std::runtime_error("cannot write " + path(base + ".png"));
    }
    writeText(base + ".plist", sheetPlist(fileNameOf(base + ".png"), width, height, list));
    for (const Picture& f : frames) {
        record(base, f);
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
