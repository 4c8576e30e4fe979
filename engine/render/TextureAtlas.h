#pragma once
// Shared pages for small pictures.
//
// A frame of the game draws a few dozen pictures that are separate files (skies, particle and
// shot textures, glows, small sheets), interleaved by draw order with the big sheets; each one
// alone would end a batch. The texture cache places every picture small enough onto a shared
// page instead, and the renderer draws it from there (Texture::getPage), so consecutive quads of
// different small pictures are one draw call.
//
// Pages are square, side 4096 pixels for pictures at one point per pixel (2048 for the
// half-scale pack: a page holds the same design area whichever pack is loaded); pictures of
// different points per pixel never share a page. A picture suits a page when neither side is
// more than five eighths of the page's and its area is at most a sixth of it (on a full-size
// page: up to 2560 on a side and 2.8 million pixels, a sheet of the size of the game's object
// sheets, not the hero's). Pictures are placed as they come into the free rectangle they fit most
// snugly (maximal rectangles, best short side). Filtering at a picture's edge must see what it saw
// on a texture of its own: a picture whose outermost pixels on a side are all transparent there
// needs nothing more on that side; on any other side it is written with a border of one pixel
// repeating its edge. A picture that finds no room starts a new page.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Texture;

// The pixels on each side of a picture on a page that repeat its edge there.
struct PageBorder {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class TextureAtlas {
public:
    // The border on a side of a picture whose edge there is not clear, in pixels: enough for
    // smooth sampling, which reaches half a pixel past the picture's outermost pixel centres.
    static constexpr int kBorder = 1;

    // `fullPageSide`: the side of a page for pictures at one point per pixel.
    explicit TextureAtlas(int fullPageSide = 4096);

    // Whether a picture of this size (pixels, at `pointsPerPixel`) goes onto a page.
    bool suits(int width, int height, float pointsPerPixel) const;
    // Puts the picture onto a page with room, or onto a new one; false (and the picture drawn
    // on its own) when it does not suit a page or is a page itself.
    bool place(const Ptr<Texture>& picture);
    // Several that arrived together, tallest first (rows pack far tighter than arrival order).
    void placeAll(std::vector<Ptr<Texture>> pictures);

    // Room kept for pictures still to come, whose sizes are known from their files, so that
    // each can go onto its page the moment it arrives (its pixels let go at once) and the
    // batch still packs tallest first: the same order as placeAll, with a border on every side
    // that may need one whatever the pixels turn out to be. A picture that does not suit a page
    // gets no room.
    struct Wanted {
        std::string key;
        int width = 0, height = 0;
        float pointsPerPixel = 1;
    };
    struct Room {
        std::string key;
        Ptr<Texture> page;
        int x = 0, y = 0;  // the picture's top-left corner on the page
        int width = 0, height = 0;
        PageBorder border;  // kept round it
    };
    std::vector<Room> reserveAll(std::vector<Wanted> pictures);
    // Puts the picture into the room kept for it; false (nothing changed) when it has another
    // size than the room.
    static bool placeInto(const Ptr<Texture>& picture, const Room& room);
    // Forgets the pages (pictures already placed keep theirs).
    void clear();

    size_t getPageCount() const { return pages_.size(); }
    const Ptr<Texture>& getPage(size_t i) const { return pages_[i].texture; }

private:
    struct Box {
        int x, y, w, h;
    };
    struct Page {
        Ptr<Texture> texture;
        float pointsPerPixel = 1;
        int side = 0;
        std::vector<Box> free;  // the largest free rectangles (they overlap)
    };
    int sideFor(float pointsPerPixel) const;
    static PageBorder borderFor(const Texture& picture);
    struct Spot {
        Box box;            // border included
        PageBorder border;  // what of it is border
    };
    // A page of this points per pixel with room for the box, or a new one; nullptr when the
    // box cannot fit even an empty page.
    Page* pageWithRoom(float pointsPerPixel, int w, int h, PageBorder border, Spot& spot);
    // Where a w x h picture with its border fits best on the page; false when it does not.
    static bool findPlace(const Page& page, int w, int h, PageBorder border, Spot& out);
    static void occupy(Page& page, const Box& box);

    int fullPageSide_;
    std::vector<Page> pages_;
};

}  // namespace engine
