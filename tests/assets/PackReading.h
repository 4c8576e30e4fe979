#pragma once
// Reading the generated pack in the tests: paths, sprite-sheet property lists (with pugixml,
// independently of the engine's loader) and PNG sizes.

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace assets_test {

// A file of the pack as the game finds it: the full-size pictures leave a few soft ones to the
// half-scale pack ("half/"), where the game reads them at either size.
inline std::string resource(const std::string& relative) {
    const std::string root = std::string(GG_RESOURCE_DIR) + "/";
    const std::string half = root + "half/" + relative;
    std::ifstream atRoot(root + relative);
    return !atRoot && relative.rfind("half/", 0) != 0 && std::ifstream(half) ? half
                                                                             : root + relative;
}

// One frame: where it is stored (textureRect, the size as shown; a rotated frame covers h x w
// pixels of the texture), and the untrimmed picture it was cut from (spriteSourceSize) with
// the trimmed part's centre offset from the picture's centre (spriteOffset, y up).
struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    int sourceW = 0, sourceH = 0;
    double offsetX = 0, offsetY = 0;
    int storedW() const { return rotated ? h : w; }
    int storedH() const { return rotated ? w : h; }
};

struct Sheet {
    std::string textureFile, realTextureFile;
    int width = 0, height = 0;
    std::map<std::string, Frame> frames;
};

inline pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == key) {
            return k.next_sibling();
        }
    }
    return {};
}

// "<base>.plist" in the TexturePacker layout; an empty sheet when it cannot be read.
inline Sheet readSheet(const std::string& base) {
    Sheet sheet;
    pugi::xml_document doc;
    if (!doc.load_file(resource(base + ".plist").c_str())) {
        return sheet;
    }
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node meta = valueOf(root, "metadata");
    sheet.textureFile = valueOf(meta, "textureFileName").text().get();
    sheet.realTextureFile = valueOf(meta, "realTextureFileName").text().get();
    std::sscanf(valueOf(meta, "size").text().get(), "{%d,%d}", &sheet.width, &sheet.height);
    const pugi::xml_node frames = valueOf(root, "frames");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        Frame f;
        f.name = k.text().get();
        const pugi::xml_node entry = k.next_sibling();
        std::sscanf(valueOf(entry, "textureRect").text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y,
                    &f.w, &f.h);
        f.rotated = std::string(valueOf(entry, "textureRotated").name()) == "true";
        if (std::sscanf(valueOf(entry, "spriteSourceSize").text().get(), "{%d,%d}", &f.sourceW,
                        &f.sourceH) != 2) {
            f.sourceW = f.w;
            f.sourceH = f.h;
        }
        std::sscanf(valueOf(entry, "spriteOffset").text().get(), "{%lf,%lf}", &f.offsetX,
                    &f.offsetY);
        sheet.frames[f.name] = f;
    }
    return sheet;
}

// Width and height from the PNG header; (0, 0) when the file is not a PNG.
inline std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') {
        return {0, 0};
    }
    auto be = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    return {be(16), be(20)};
}

}  // namespace assets_test
