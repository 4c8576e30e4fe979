#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

TextureAtlas::TextureAtlas(int fullPageSide) : fullPageSide_(std::max(fullPageSide, 64)) {}

int TextureAtlas::sideFor(float pointsPerPixel) const {
    const float ppp = pointsPerPixel > 0 ? pointsPerPixel : 1.0f;
    return std::max(64, static_cast<int>(std::lround(fullPageSide_ / ppp)));
}

bool TextureAtlas::suits(int width, int height, float pointsPerPixel) const {
    const long long side = sideFor(pointsPerPixel);
    return width > 0 && height > 0 && width <= side * 5 / 8 && height <= side * 5 / 8 &&
           static_cast<long long>(width) * height <= side * side / 6;
}

TextureAtlas::Page* TextureAtlas::pageWithRoom(float ppp, int w, int h, PageBorder border,
                                               Spot& spot) {
    for (Page& page : pages_) {
        if (page.pointsPerPixel == ppp && findPlace(page, w, h, border, spot)) {
            return &page;
        }
    }
    Page page;
    page.pointsPerPixel = ppp;
    page.side = sideFor(ppp);
    page.texture = Texture::createPage(page.side, page.side,
                                       "shared page " + std::to_string(pages_.size() + 1));
    page.free.push_back({0, 0, page.side, page.side});
    pages_.push_back(std::move(page));
    return findPlace(pages_.back(), w, h, border, spot) ? &pages_.back() : nullptr;
}

bool TextureAtlas::place(const Ptr<Texture>& picture) {
    if (!picture || picture->isPage() || picture->getPage() || !picture->isAntiAliased() ||
        !suits(picture->getPixelsWide(), picture->getPixelsHigh(), picture->getPointsPerPixel())) {
        return false;
    }
    Spot spot;
    Page* target = pageWithRoom(picture->getPointsPerPixel(), picture->getPixelsWide(),
                                picture->getPixelsHigh(), borderFor(*picture), spot);
    if (!target) {
        return false;  // cannot happen for a picture that suits a page
    }
    occupy(*target, spot.box);
    Texture::placeOnPage(picture, target->texture, spot.box.x + spot.border.left,
                         spot.box.y + spot.border.top, spot.border);
    return true;
}

namespace {

// Taller first, then wider, then by name: rows of like heights pack tightly.
bool packsBefore(int aw, int ah, const std::string& a, int bw, int bh, const std::string& b) {
    if (ah != bh) {
        return ah > bh;
    }
    if (aw != bw) {
        return aw > bw;
    }
    return a < b;
}

}  // namespace

void TextureAtlas::placeAll(std::vector<Ptr<Texture>> pictures) {
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Ptr<Texture>& a, const Ptr<Texture>& b) {
                         return packsBefore(a->getPixelsWide(), a->getPixelsHigh(), a->getKey(),
                                            b->getPixelsWide(), b->getPixelsHigh(), b->getKey());
                     });
    for (const Ptr<Texture>& picture : pictures) {
        place(picture);
    }
}

std::vector<TextureAtlas::Room> TextureAtlas::reserveAll(std::vector<Wanted> pictures) {
    std::stable_sort(pictures.begin(), pictures.end(), [](const Wanted& a, const Wanted& b) {
        return packsBefore(a.width, a.height, a.key, b.width, b.height, b.key);
    });
    std::vector<Room> rooms;
    for (const Wanted& wanted : pictures) {
        if (!suits(wanted.width, wanted.height, wanted.pointsPerPixel)) {
            continue;
        }
        Spot spot;
        const PageBorder every{kBorder, kBorder, kBorder, kBorder};
        Page* target = pageWithRoom(wanted.pointsPerPixel > 0 ? wanted.pointsPerPixel : 1.0f,
                                    wanted.width, wanted.height, every, spot);
        if (!target) {
            continue;
        }
        occupy(*target, spot.box);
        Room& room = rooms.emplace_back();
        room.key = wanted.key;
        room.page = target->texture;
        room.x = spot.box.x + spot.border.left;
        room.y = spot.box.y + spot.border.top;
        room.width = wanted.width;
        room.height = wanted.height;
        room.border = spot.border;
        Texture::keepPageRows(*target->texture, spot.box.y + spot.box.h);
    }
    return rooms;
}

// The border kept round the room on each side where the picture's edge needs one; the rest of
// the room's border stays transparent, as a clear edge would have it.
bool TextureAtlas::placeInto(const Ptr<Texture>& picture, const Room& room) {
    if (!picture || !room.page || picture->isPage() || picture->getPage() ||
        !picture->isAntiAliased() || picture->getPixelsWide() != room.width ||
        picture->getPixelsHigh() != room.height) {
        return false;
    }
    const PageBorder needed = borderFor(*picture);
    const PageBorder border{
        std::min(needed.left, room.border.left), std::min(needed.top, room.border.top),
        std::min(needed.right, room.border.right), std::min(needed.bottom, room.border.bottom)};
    Texture::placeOnPage(picture, room.page, room.x, room.y, border);
    return true;
}

// A border on each side whose outermost pixels are not all transparent.
PageBorder TextureAtlas::borderFor(const Texture& picture) {
    if (!picture.hasPixels()) {
        return {kBorder, kBorder, kBorder, kBorder};
    }
    const Image& image = picture.getImage();
    const auto row = [&](int y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] != 0) {
                return kBorder;
            }
        }
        return 0;
    };
    const auto column = [&](int x) {
        for (int y = 0; y < image.height; ++y) {
            if (image.pixel(x, y)[3] != 0) {
                return kBorder;
            }
        }
        return 0;
    };
    return {column(0), row(0), column(image.width - 1), row(image.height - 1)};
}

void TextureAtlas::clear() {
    pages_.clear();
}

// The free place where the box's bottom edge (y down) is highest up, then leftmost: the page
// fills from the top in rows and keeps its free space in one piece below, where the next large
// picture still finds room. A picture against the page's left or top edge needs no border
// there: sampling clamps at the page's edge, which repeats the picture's own edge pixels.
bool TextureAtlas::findPlace(const Page& page, int w, int h, PageBorder border, Spot& out) {
    int bestBottom = std::numeric_limits<int>::max();
    int bestX = std::numeric_limits<int>::max();
    for (const Box& free : page.free) {
        PageBorder b = border;
        if (free.x == 0) {
            b.left = 0;
        }
        if (free.y == 0) {
            b.top = 0;
        }
        const int boxW = b.left + w + b.right;
        const int boxH = b.top + h + b.bottom;
        if (boxW > free.w || boxH > free.h) {
            continue;
        }
        const int bottom = free.y + boxH;
        if (bottom < bestBottom || (bottom == bestBottom && free.x < bestX)) {
            bestBottom = bottom;
            bestX = free.x;
            out.box = {free.x, free.y, boxW, boxH};
            out.border = b;
        }
    }
    return bestBottom != std::numeric_limits<int>::max();
}

// Every free rectangle the box overlaps gives way to the parts of it left, right, above and
// below the box; free rectangles inside others are dropped.
void TextureAtlas::occupy(Page& page, const Box& box) {
    const int x = box.x, y = box.y, w = box.w, h = box.h;
    std::vector<Box> next;
    next.reserve(page.free.size() + 4);
    for (const Box& f : page.free) {
        if (x >= f.x + f.w || x + w <= f.x || y >= f.y + f.h || y + h <= f.y) {
            next.push_back(f);
            continue;
        }
        if (x > f.x) {
            next.push_back({f.x, f.y, x - f.x, f.h});
        }
        if (x + w < f.x + f.w) {
            next.push_back({x + w, f.y, f.x + f.w - x - w, f.h});
        }
        if (y > f.y) {
            next.push_back({f.x, f.y, f.w, y - f.y});
        }
        if (y + h < f.y + f.h) {
            next.push_back({f.x, y + h, f.w, f.y + f.h - y - h});
        }
    }
    const auto inside = [](const Box& a, const Box& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    page.free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool contained = false;
        for (size_t j = 0; j < next.size() && !contained; ++j) {
            // Of two equal rectangles the first is kept.
            contained = i != j && inside(next[i], next[j]) && (!inside(next[j], next[i]) || j < i);
        }
        if (!contained) {
            page.free.push_back(next[i]);
        }
    }
}

}  // namespace engine
