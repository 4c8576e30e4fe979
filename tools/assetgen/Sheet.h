#pragma once
// Writing the pack: sprite sheets (packed PNG + TexturePacker-style property list), single
// image files, and the record of everything written, which the contact sheet is made from.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

// The part of a picture kept in a sheet: its box in the picture (pixels, y down).
struct Trim {
    int x = 0, y = 0, w = 0, h = 0;
};
// The smallest box holding every pixel that is not fully transparent, grown by one pixel where
// the picture has room and then so that each side's leftover is even: the trimmed part's
// centre then lies a whole number of pixels from the picture's centre. A picture with nothing
// in it keeps a pixel or two from its centre.
Trim trimOf(const Picture& picture);

class Pack {
public:
    explicit Pack(std::string root);
    // Every sheet and picture is also written at half scale, under the same names, into the
    // pack at `root` (the game's pack for screens of half the design size or less).
    void alsoAtHalfScale(const std::string& root);

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const;
    // Creates the folders of a relative path.
    void prepare(const std::string& relative) const;

    // Packs the frames into "<base>.png" and writes "<base>.plist" beside it; base is e.g.
    // "Parts/Parts1". Each frame is stored trimmed of its transparent border (one transparent
    // pixel kept round it, so filtering at the edge sees what it saw before), 2 px apart; the
    // property list gives its untrimmed size and where the trimmed part sits, so the game sees
    // the same picture at the same size. The sheet is as small as the packer makes it, not
    // rounded up: it tries every width (each side a multiple of 4, at most 4096) with the
    // height that width needs and keeps the least area, with no side more than twice the other
    // unless that would double it (a single long frame keeps a long sheet). Frames are stored
    // upright, turned a quarter turn only where upright they do not fit or turning saves a
    // quarter of the area (the software renderer draws a turned frame as a turned copy, at a
    // price every frame). Throws when they do not fit into 4096 x 4096.
    void writeSheet(const std::string& base, const std::vector<Picture>& frames);

    // Several frame lists on one page: the frames of every list are packed together into
    // "<page>.png", and each list's "<base>.plist" names that picture as its texture, so the
    // game still loads each list by its own name and draws all of them from one texture. The
    // lists lie in the page's folder (the loader reads the texture beside the list); no frame
    // name comes twice on a page. The page is packed as a sheet is (writeSheet).
    struct SheetList {
        std::string base;
        std::vector<Picture> frames;
    };
    void writePage(const std::string& page, const std::vector<SheetList>& lists);
    // The same written into the half-scale pack only, where there is one (the game reads such
    // a page from there at either size, drawn twice as large at full size): for soft pictures
    // that look the same at half the resolution, at a quarter of the memory. Earlier full-size
    // copies in the pack's folder are removed. The review sees the full-size frames.
    void writePageAtHalfScaleOnly(const std::string& page, const std::vector<SheetList>& lists);

    // A picture loaded by its path, e.g. "City/Background1.png".
    void writeImage(const std::string& relative, const Picture& picture);
    void writeText(const std::string& relative, const std::string& content);
    void writeBytes(const std::string& relative, const std::vector<unsigned char>& bytes);

    // Everything drawn so far, by group (sheet or "images"), for review.
    struct Entry {
        std::string group;
        Picture picture;
    };
    std::vector<Entry> entries() const;

private:
    void record(const std::string& group, const Picture& picture);

    std::string root_;
    std::unique_ptr<Pack> half_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Picture>> drawn_;
};

// Frame list of a sheet as a property list (kept apart from the file writing).
struct PlacedFrame {
    std::string name;
    int x, y, w, h;        // where the trimmed part lies in the sheet
    int sourceW, sourceH;  // the untrimmed picture
    int offsetX, offsetY;  // trimmed centre minus untrimmed centre, y up
    bool rotated;          // stored a quarter turn clockwise
};
std::string sheetPlist(const std::string& textureFile, int width, int height,
                       const std::vector<PlacedFrame>& frames);

}  // namespace assetgen
