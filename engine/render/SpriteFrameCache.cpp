#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Plist.h"

namespace engine {
namespace {

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".png";
    }
    return path.substr(0, dot) + ".png";
}

constexpr float kLargestSize = 65536;

struct FrameFields {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
};

// The offset and original size of a trimmed frame; absent means untrimmed, but a value that is
// there and unreadable (NaN, infinite, not "{a,b}") refuses the frame.
bool readPlacement(const PlistValue& entry, const char* offsetKey, const char* sizeKey,
                   FrameFields& out, std::string& why) {
    if (const PlistValue* o = entry.find(offsetKey)) {
        const auto offset = parsePlistPoint(o->text);
        if (!offset) {
            why = std::string(offsetKey) + " \"" + o->text + "\" is not {x,y}";
            return false;
        }
        out.offset = *offset;
    }
    if (const PlistValue* z = entry.find(sizeKey)) {
        const auto size = parsePlistSize(z->text);
        if (!size) {
            why = std::string(sizeKey) + " \"" + z->text + "\" is not {w,h}";
            return false;
        }
        out.source = *size;
    }
    return true;
}

// Reads one frame entry of any of the packer formats (0: separate numbers; 1, 2: "frame",
// "offset", "rotated", "sourceSize"; 3: "textureRect", "spriteSize", "spriteOffset",
// "textureRotated", "spriteSourceSize"). False with `why` filled when a required field is missing
// or malformed.
bool readFrame(const PlistValue& entry, FrameFields& out, std::string& why) {
    if (const PlistValue* r = entry.find("textureRect")) {
        const auto rect = parsePlistRect(r->text);
        if (!rect) {
            why = "textureRect \"" + r->text + "\" is not {{x,y},{w,h}}";
            return false;
        }
        out.rect = *rect;
        // Some packers write the packed (for a turned frame, the turned) size into textureRect;
        // spriteSize is the frame's own size whenever it is there.
        if (const PlistValue* s = entry.find("spriteSize")) {
            const auto size = parsePlistSize(s->text);
            if (!size) {
                why = "spriteSize \"" + s->text + "\" is not {w,h}";
                return false;
            }
            out.rect.size = *size;
        }
        out.rotated = entry.getBool("textureRotated");
        if (!readPlacement(entry, "spriteOffset", "spriteSourceSize", out, why)) {
            return false;
        }
    } else if (const PlistValue* f = entry.find("frame")) {
        const auto rect = parsePlistRect(f->text);
        if (!rect) {
            why = "frame \"" + f->text + "\" is not {{x,y},{w,h}}";
            return false;
        }
        out.rect = *rect;
        out.rotated = entry.getBool("rotated");
        if (!readPlacement(entry, "offset", "sourceSize", out, why)) {
            return false;
        }
    } else if (entry.find("width") && entry.find("height")) {
        out.rect = {entry.getFloat("x"), entry.getFloat("y"), entry.getFloat("width"),
                    entry.getFloat("height")};
        out.offset = {entry.getFloat("offsetX"), entry.getFloat("offsetY")};
        out.source = {entry.getFloat("originalWidth"), entry.getFloat("originalHeight")};
    } else {
        why = "no frame rectangle";
        return false;
    }
    if (out.rect.size.width <= 0 || out.rect.size.height <= 0 || out.rect.origin.x < 0 ||
        out.rect.origin.y < 0) {
        why = "empty or negative rectangle";
        return false;
    }
    // Negative source sizes (some exporters write the absolute value) are read as sizes.
    out.source = {std::abs(out.source.width), std::abs(out.source.height)};
    // Nothing a texture can hold is this large: such numbers would only carry the picture
    // off to where the renderer's arithmetic breaks.
    if (out.source.width > kLargestSize || out.source.height > kLargestSize ||
        std::abs(out.offset.x) > kLargestSize || std::abs(out.offset.y) > kLargestSize) {
        why = "offset or original size beyond " + std::to_string(static_cast<int>(kLargestSize));
        return false;
    }
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

namespace {

// The texture a parsed sheet names in its metadata, beside the list; else the .png of the
// list's own name.
std::string textureNamedBy(const std::string& plist, const PlistValue& root) {
    std::string textureName;
    if (const PlistValue* meta = root.findDict("metadata")) {
        textureName = meta->getString("realTextureFileName");
        if (textureName.empty()) {
            textureName = meta->getString("textureFileName");
        }
    }
    const std::string beside = fileBeside(directoryOf(plist), textureName);
    return beside.empty() ? withPngExtension(plist) : beside;
}

}  // namespace

std::string SpriteFrameCache::textureOfSheet(const std::string& plist) {
    const std::optional<std::string> text = readSheet(plist, nullptr);
    std::string error;
    const std::optional<PlistValue> root = text ? parsePlist(*text, error) : std::nullopt;
    return root && root->isDict() ? textureNamedBy(plist, *root) : withPngExtension(plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    float listPointsPerPixel = 1.0f;
    const std::optional<std::string> text = readSheet(plist, &listPointsPerPixel);
    if (!text) {
        log("Sprite sheet \"%s\" cannot be read", plist.c_str());
        return false;
    }
    std::string error;
    const std::optional<PlistValue> root = parsePlist(*text, error);
    if (!root || !root->isDict()) {
        log("Sprite sheet \"%s\" is not a property list: %s", plist.c_str(), error.c_str());
        return false;
    }
    if (!root->findDict("frames")) {
        log("Sprite sheet \"%s\" has no \"frames\" dictionary", plist.c_str());
        return false;
    }
    const std::string texturePath = textureNamedBy(plist, *root);
    Ptr<Texture> texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture && texturePath != withPngExtension(plist)) {
        texture = TextureCache::getInstance().addImage(withPngExtension(plist));
    }
    if (!texture) {
        log("Sprite sheet \"%s\": its texture \"%s\" cannot be loaded", plist.c_str(),
            texturePath.c_str());
        return false;
    }
    if (texture->getPointsPerPixel() != listPointsPerPixel) {
        // The texture came from the other pack than the list (one pack lacks its copy): only
        // the list of the texture's own pack describes it.
        return addSpriteFramesWithFile(plist, std::move(texture));
    }
    return addSpriteFramesWithData(*text, std::move(texture), plist);
}

// Where the sheet's texture would be read from (TextureCache::resolvePackPath): the picture
// pack's copy of the list when that pack holds one, else the list at the root, which a pack
// with its own copy need not keep.
std::optional<std::string> SpriteFrameCache::readSheet(const std::string& plist,
                                                       float* pointsPerPixel) {
    return files::readFile(TextureCache::getInstance().resolvePackPath(plist, pointsPerPixel));
}

// A texture from the picture pack (TextureCache::setPicturePack) is described by the sheet's
// list in the same pack.
std::optional<std::string> SpriteFrameCache::readSheetOfPack(const std::string& plist) {
    float pointsPerPixel = 1.0f;
    const std::string file = TextureCache::getInstance().resolvePackPath(plist, &pointsPerPixel);
    if (pointsPerPixel == 1.0f) {
        log("Sprite sheet \"%s\": its texture is from the picture pack but the list is not",
            plist.c_str());
        return std::nullopt;
    }
    return files::readFile(file);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Ptr<Texture> texture) {
    if (!texture) {
        log("Sprite sheet \"%s\" was given no texture", plist.c_str());
        return false;
    }
    const std::optional<std::string> text =
        texture->getPointsPerPixel() != 1.0f ? readSheetOfPack(plist) : files::readResource(plist);
    if (!text) {
        log("Sprite sheet \"%s\" cannot be read", plist.c_str());
        return false;
    }
    return addSpriteFramesWithData(*text, std::move(texture), plist);
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, Ptr<Texture> texture,
                                               const std::string& name) {
    if (!texture) {
        log("Sprite sheet \"%s\" was given no texture", name.c_str());
        return false;
    }
    std::string error;
    const std::optional<PlistValue> root = parsePlist(plistText, error);
    if (!root || !root->isDict()) {
        log("Sprite sheet \"%s\" is not a property list: %s", name.c_str(), error.c_str());
        return false;
    }
    const PlistValue* frames = root->findDict("frames");
    if (!frames) {
        log("Sprite sheet \"%s\" has no \"frames\" dictionary", name.c_str());
        return false;
    }
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    int added = 0;
    for (const auto& [frameName, entry] : frames->dict) {
        FrameFields f;
        std::string why;
        if (!entry.isDict() || !readFrame(entry, f, why)) {
            log("Sprite sheet \"%s\": frame \"%s\" skipped (%s)", name.c_str(), frameName.c_str(),
                entry.isDict() ? why.c_str() : "not a dictionary");
            continue;
        }
        const float usedW = f.rotated ? f.rect.size.height : f.rect.size.width;
        const float usedH = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + usedW > texW + 0.5f || f.rect.origin.y + usedH > texH + 0.5f) {
            log("Sprite sheet \"%s\": frame \"%s\" skipped (outside the %dx%d texture)",
                name.c_str(), frameName.c_str(), texture->getPixelsWide(),
                texture->getPixelsHigh());
            continue;
        }
        // The file counts in the texture's pixels; frames count in points.
        const float k = texture->getPointsPerPixel();
        const Rect rect{f.rect.origin.x * k, f.rect.origin.y * k, f.rect.size.width * k,
                        f.rect.size.height * k};
        Ptr<SpriteFrame> frame = SpriteFrame::create(texture, rect, f.rotated, f.offset * k,
                                                     Size(f.source.width * k, f.source.height * k));
        frames_[frameName] = frame;
        ++added;
        if (const PlistValue* aliases = entry.find("aliases")) {
            for (const PlistValue& alias : aliases->array) {
                if (alias.type == PlistValue::Type::String && !alias.text.empty()) {
                    frames_[alias.text] = frame;
                }
            }
        }
    }
    if (added == 0 && !frames->dict.empty()) {
        log("Sprite sheet \"%s\" has no usable frame", name.c_str());
        return false;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name) {
    if (frame) {
        frames_[name] = std::move(frame);
    }
}

Ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("Sprite frame \"%s\" is in no loaded sprite sheet", name.c_str());
        return nullptr;
    }
    return it->second;
}

bool SpriteFrameCache::hasFrame(const std::string& name) const {
    return frames_.contains(name);
}

std::vector<std::string> SpriteFrameCache::getFrameNames() const {
    std::vector<std::string> names;
    names.reserve(frames_.size());
    for (const auto& [name, frame] : frames_) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
}

}  // namespace engine
