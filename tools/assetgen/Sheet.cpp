#include "tools/assetgen/Sheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "stb_rect_pack.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {
constexpr int kPadding = 2;
constexpr int kMaxSide = 4096;

std::string fileNameOf(const std::string& relative) {
    return fs::path(relative).filename().string();
}

// Tries the sizes from small to large; answers the positions of the frames or an empty list.
std::vector<stbrp_rect> packInto(const std::vector<Picture>& frames, int width, int height) {
    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = frames[i].width() + kPadding;
        rects[i].h = frames[i].height() + kPadding;
    }
    std::vector<stbrp_node> nodes(width);
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, height, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) {
        return {};
    }
    return rects;
}
}  // namespace

Pack::Pack(std::string root) : root_(std::move(root)) {}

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
          << "            <key>spriteOffset</key>\n            <string>{0,0}</string>\n"
          << "            <key>spriteSize</key>\n            <string>{" << f.w << "," << f.h
          << "}</string>\n"
          << "            <key>spriteSourceSize</key>\n            <string>{" << f.w << "," << f.h
          << "}</string>\n"
          << "            <key>textureRect</key>\n            <string>{{" << f.x << "," << f.y
          << "},{" << f.w << "," << f.h << "}}</string>\n"
          << "            <key>textureRotated</key>\n            <false/>\n"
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
    {
        std::set<std::string> names;
        for (const Picture& f : frames) {
            if (!names.insert(f.name()).second) {
                throw std::runtime_error(base + ": the frame " + f.name() + " comes twice");
            }
        }
    }
    std::vector<std::pair<int, int>> sizes;
    for (int w = 128; w <= kMaxSide; w *= 2) {
        for (int h = w / 2; h <= w; h *= 2) {
            sizes.emplace_back(w, h);
        }
    }
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        return static_cast<long>(a.first) * a.second < static_cast<long>(b.first) * b.second;
    });
    long area = 0;
    for (const Picture& f : frames) {
        area += static_cast<long>(f.width() + kPadding) * (f.height() + kPadding);
    }
    for (auto [w, h] : sizes) {
        if (static_cast<long>(w) * h < area) {
            continue;
        }
        std::vector<stbrp_rect> placed = packInto(frames, w, h);
        if (placed.empty()) {
            continue;
        }
        Picture sheet(base + ".png", w, h);
        std::vector<PlacedFrame> list;
        {
            auto cr = sheet.draw();
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            for (const stbrp_rect& r : placed) {
                const Picture& f = frames[r.id];
                cairo_set_source_surface(cr.get(), f.surface(), r.x, r.y);
                cairo_rectangle(cr.get(), r.x, r.y, f.width(), f.height());
                cairo_fill(cr.get());
            }
        }
        for (const Picture& f : frames) {
            for (const stbrp_rect& r : placed) {
                if (&frames[r.id] == &f) {
                    list.push_back({f.name(), r.x, r.y, f.width(), f.height()});
                }
            }
        }
        prepare(base + ".png");
        if (!sheet.writePng(path(base + ".png"))) {
            throw std::runtime_error("cannot write " + path(base + ".png"));
        }
        writeText(base + ".plist", sheetPlist(fileNameOf(base + ".png"), w, h, list));
        for (const Picture& f : frames) {
            record(base, f);
        }
        return;
    }
    throw std::runtime_error(base + ": the frames do not fit into 4096 x 4096");
}

void Pack::writeImage(const std::string& relative, const Picture& picture) {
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
