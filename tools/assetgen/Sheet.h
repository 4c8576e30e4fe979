#pragma once
// Writing the pack: sprite sheets (packed PNG + TexturePacker-style property list), single
// image files, and the record of everything written, which the contact sheet is made from.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class Pack {
public:
    explicit Pack(std::string root);

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const;
    // Creates the folders of a relative path.
    void prepare(const std::string& relative) const;

    // Packs the frames (2 px apart, none turned or trimmed) into "<base>.png" and writes
    // "<base>.plist" beside it; base is e.g. "Parts/Parts1". Throws when they do not fit
    // into 4096 x 4096.
    void writeSheet(const std::string& base, const std::vector<Picture>& frames);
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
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Picture>> drawn_;
};

// Frame list of a sheet as a property list (exposed for the review tool and kept apart from
// the file writing).
struct PlacedFrame {
    std::string name;
    int x, y, w, h;
};
std::string sheetPlist(const std::string& textureFile, int width, int height,
                       const std::vector<PlacedFrame>& frames);

}  // namespace assetgen
