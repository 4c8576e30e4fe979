#pragma once
// Named sprite frames, filled from sprite-sheet property lists (the XML plist that sprite
// packers export, formats 2 and 3).

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // The texture named in the sheet's metadata (textureFileName / realTextureFileName, beside
    // the plist), else the .png with the plist's name. The list is read from the picture pack
    // in use when it holds a copy (TextureCache::setPicturePack), as its texture is, else from
    // the root. False and a log line naming the file when the sheet or its texture cannot be
    // read; frames already known stay.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The texture that call reads for the sheet (what its metadata names, beside the list, or
    // the .png of the list's name), e.g. to load it ahead of time.
    static std::string textureOfSheet(const std::string& plist);
    // With a texture that is already loaded.
    bool addSpriteFramesWithFile(const std::string& plist, Ptr<Texture> texture);
    // The same from the text of a plist (`name` is only used in log lines).
    bool addSpriteFramesWithData(const std::string& plistText, Ptr<Texture> texture,
                                 const std::string& name);

    void addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name);
    // nullptr and one log line for a name no loaded sheet holds.
    Ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    // No log line.
    bool hasFrame(const std::string& name) const;
    size_t getFrameCount() const { return frames_.size(); }
    // Every name known (aliases too), sorted.
    std::vector<std::string> getFrameNames() const;

    void removeSpriteFrameByName(const std::string& name);
    void removeAll();

private:
    SpriteFrameCache() = default;
    static std::optional<std::string> readSheet(const std::string& plist, float* pointsPerPixel);
    static std::optional<std::string> readSheetOfPack(const std::string& plist);
    std::unordered_map<std::string, Ptr<SpriteFrame>> frames_;
};

}  // namespace engine
