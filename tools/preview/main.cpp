// giant-guard-preview: an artist's picture, sprite sheet or particle file, drawn by the game's
// own renderer into a PNG, with what the loaders read from it.
//
//   giant-guard-preview FILE [--out PNG] [--seconds S] [--size WxH]
//
// Exit status 0 when the file was read and drawn, 1 (and one line on standard error) when it
// cannot be read, 2 for a command-line mistake. Headless: no display needed.
//
// Sections: command line | reading the file | the scene | pictures | sprite sheets |
//           particle files | main

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Plist.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

constexpr const char* kProgram = "giant-guard-preview";
// Larger files are no picture, sheet or particle file anyone means to preview.
constexpr uintmax_t kLargestFile = 64u << 20;
// Limits a side of the output: parseSize refuses more, previewPicture scales down to it and
// defaultSheetOutput stays within it.
constexpr int kLargestOutput = 4096;
constexpr int kSmallestOutput = 16;
constexpr float kLongestRun = 60;  // seconds of particle simulation
// The simulation advances in fixed steps rather than by the clock, so the picture does not depend
// on how fast the machine is: 2 seconds are 120 steps.
constexpr float kStep = 1 / 60.0f;
constexpr Size kParticleOutput{768, 768};

// ===== command line =====

struct Options {
    std::string file;
    std::string out;
    float seconds = 2;
    // Empty when --size was not given; each kind of preview then picks its own default.
    std::optional<Size> size;
};

std::string usage() {
    // The limits and defaults are spelled out as text here, and partly again in the messages of
    // parseArguments, so a change to the constants has to be repeated in both.
    return std::string("usage: ") + kProgram +
           " FILE [--out PNG] [--seconds S] [--size WxH]\n"
           "  FILE        a PNG picture, a sprite-sheet property list or a particle property "
           "list\n"
           "  --out PNG   where the picture goes (default: FILE's name + \"-preview.png\", here)\n"
           "  --seconds S how long a particle system runs before it is drawn (default 2, at "
           "most 60)\n"
           "  --size WxH  the picture's size in pixels, 16 to 4096 a side (default: the "
           "picture's own\n"
           "              size, a grid that holds every frame, or 768x768 for particles)\n";
}

// Returns nothing for text that is malformed or out of range; the caller words the error.
std::optional<Size> parseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch trailing text: "640x480" fills three fields and
    // passes, "640x480p" fills four, and "640x" only two.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
        w < kSmallestOutput || h < kSmallestOutput || w > kLargestOutput || h > kLargestOutput) {
        return std::nullopt;
    }
    return Size{static_cast<float>(w), static_cast<float>(h)};
}

// Returns nothing and fills `error` at the first mistake. An option given twice keeps its last
// value, while a second file name is a mistake.
std::optional<Options> parseArguments(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // see it again. It is taken as it stands, even when it starts with a dash.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--out") {
            const auto v = value();
            if (!v || v->empty()) {
                // value() has already set the message when the argument was missing; this one is
                // for an argument that is present but empty.
                error = error.empty() ? "--out needs a file name" : error;
                return std::nullopt;
            }
            options.out = *v;
        } else if (arg == "--seconds") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            char* end = nullptr;
            const double s = std::strtod(v->c_str(), &end);
            // The whole text must be a number, so "2s" is refused. The range is tested as a
            // negated "inside" so that NaN, which fails every comparison, is refused too.
            if (end == v->c_str() || *end != '\0' || !(s > 0 && s <= kLongestRun)) {
                error = "--seconds wants a number above 0 and at most 60, not \"" + *v + "\"";
                return std::nullopt;
            }
            options.seconds = static_cast<float>(s);
        } else if (arg == "--size") {
            const auto v = value();
            if (!v) {
                return std::nullopt;
            }
            options.size = parseSize(*v);
            if (!options.size) {
                error = "--size wants WxH, 16 to 4096 a side, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.file.empty()) {
            // A lone "-" also lands here and is treated as an ordinary file name, not as standard
            // input.
            options.file = arg;
        } else {
            error = "one file at a time (\"" + options.file + "\" and \"" + arg + "\")";
            return std::nullopt;
        }
    }
    if (options.file.empty()) {
        error = "no file given";
        return std::nullopt;
    }
    if (options.out.empty()) {
        // The stem drops the directory and the last extension, so art/hero.plist gives
        // hero-preview.png in the current directory.
        options.out = std::filesystem::path(options.file).stem().string() + "-preview.png";
    }
    return options;
}

// ===== reading the file =====

// A reason the file cannot be previewed, told on one line.
struct Refusal {
    // Filled by whichever step fails, which then returns an empty optional, false or 1; main
    // prints it after the file's name.
    std::string reason;
};

// Text from a file can hold line breaks; a report line holds none.
std::string oneLine(std::string text) {
    for (char& c : text) {
        // Compared as unsigned, because the bytes of UTF-8 text above 0x7F can be negative as
        // plain char and would be blanked with the control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return text;
}

// What the engine logged while loading: the first line is usually the best reason.
std::vector<std::string>& engineLog() {
    // One list for the whole run: the log sink set in main appends to it, loggedReasonOr reads it
    // for a refusal, and main prints it as notes after a success.
    static std::vector<std::string> lines;
    return lines;
}

// The loader's own last word, and the first line when it is another (usually the cause).
std::string loggedReasonOr(const std::string& fallback) {
    const std::vector<std::string>& lines = engineLog();
    if (lines.empty()) {
        return fallback;
    }
    return lines.size() == 1 ? lines.back() : lines.back() + " (" + lines.front() + ")";
}

enum class Kind { Picture, Sheet, Particles };

// What readInput found out about the file. Only the member that belongs to `kind` is filled
// besides the name and the bytes: `size` for a picture, `plist` for the other two.
struct Input {
    Kind kind = Kind::Picture;
    std::string name;       // the file's name, under the resource root
    std::string bytes;      // the whole file
    PlistValue plist;       // sheets and particle files
    gfx::PictureSize size;  // pictures
};

// Checks the file on disk, reads it whole and decides its kind from its content, whatever its
// extension. On failure it gives the reason in `refusal` and returns nothing.
std::optional<Input> readInput(const std::string& file, Refusal& refusal) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file, ec);
    // The overloads that take an error code report a failure through ec instead of throwing, so a
    // path that cannot be examined also ends as a refusal.
    if (ec || !std::filesystem::exists(path, ec)) {
        refusal.reason = "no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        refusal.reason = "not a regular file";
        return std::nullopt;
    }
    const uintmax_t bytes = std::filesystem::file_size(path, ec);
    // The size is checked before anything is read, so a huge file is turned away without being
    // loaded into memory.
    if (ec || bytes > kLargestFile) {
        refusal.reason = ec ? "its size cannot be read"
                            : "larger than " + std::to_string(kLargestFile >> 20) + " MB";
        return std::nullopt;
    }
    // Every name the file mentions is looked up beside it.
    files::setResourceRoot(path.parent_path().string());
    Input input;
    input.name = path.filename().string();
    // Read by bare name through the resource root set just above. The preview functions later hand
    // the same name to the engine's loaders, so the root has to be set before either.
    std::optional<std::string> text = files::readResource(input.name);
    if (!text) {
        refusal.reason = "cannot be read";
        return std::nullopt;
    }
    input.bytes = std::move(*text);
    if (input.bytes.empty()) {
        refusal.reason = "empty file";
        return std::nullopt;
    }
    // The picture test comes first; bytes that fail it are then tried as a property list, whose
    // parse error goes into the refusal.
    if (const auto size = gfx::readPictureSize(input.bytes)) {
        input.kind = Kind::Picture;
        input.size = *size;
        return input;
    }
    std::string error;
    std::optional<PlistValue> root = parsePlist(input.bytes, error);
    if (!root) {
        refusal.reason = "neither a picture nor a property list (" + error + ")";
        return std::nullopt;
    }
    if (!root->isDict()) {
        refusal.reason = "a property list whose top is not a dictionary";
        return std::nullopt;
    }
    // A dictionary with "frames" counts as a sheet even if it holds particle keys as well.
    if (root->find("frames")) {
        input.kind = Kind::Sheet;
    } else if (root->find("maxParticles") || root->find("emitterType")) {
        input.kind = Kind::Particles;
    } else {
        refusal.reason =
            "a property list with neither \"frames\" (a sprite sheet) nor "
            "\"maxParticles\" (a particle file)";
        return std::nullopt;
    }
    // Moves the parsed tree out of the optional, so root must not be used after this.
    input.plist = std::move(*root);
    return input;
}

// ===== the scene =====

// A grey and white checkerboard: what shows through transparent pixels.
Ptr<Texture> checkerTexture() {
    // Two cells each way make a 16 by 16 texture, the tile size that addChecker counts on.
    // Changing one means changing the other.
    constexpr int kCell = 8;
    Image image(kCell * 2, kCell * 2);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Cells alternate by the parity of column plus row: the pixel at (0, 0) is 153, and
            // (8, 0), one cell along, is 204.
            const uint8_t v = ((x / kCell) + (y / kCell)) % 2 ? 204 : 153;
            uint8_t* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    auto texture = Texture::create(std::move(image), "<checkerboard>");
    // Without smoothing the squares keep hard edges.
    texture->setAntiAliased(false);
    return texture;
}

// A checkerboard filling `box` (bottom-left origin), in whole 16-pixel tiles from its corner.
void addChecker(Node& parent, const Ptr<Texture>& checker, const Rect& box) {
    for (float y = box.getMinY(); y < box.getMaxY(); y += 16) {
        for (float x = box.getMinX(); x < box.getMaxX(); x += 16) {
            // The last tile of a row or column is cut to what is left of the box: a width of 40
            // takes tiles of 16, 16 and 8.
            const float w = std::min(16.0f, box.getMaxX() - x);
            const float h = std::min(16.0f, box.getMaxY() - y);
            auto tile = Sprite::createWithTexture(checker);
            // Texture rows count from the top, while the box is filled from the bottom. A tile cut
            // to a height of 8 therefore takes rows 8 to 15, which keeps the pattern in step with
            // its neighbours.
            tile->setTextureRect({0, 16 - h, w, h});
            tile->setAnchorPoint({0, 0});
            tile->setPosition(x, y);
            parent.addChild(tile);
        }
    }
}

// A single pixel that can be stretched and tinted into a plain rectangle; previewSheet draws its
// lines with it.
Ptr<Texture> whiteTexture() {
    Image image(1, 1);
    image.rgba = {255, 255, 255, 255};
    return Texture::create(std::move(image), "<white>");
}

std::string fontFile() {
    // GG_FONT_DIR is a macro holding the font directory, so the path is fixed when the program is
    // built.
    return std::string(GG_FONT_DIR) + "/Comfortaa-Bold.ttf";
}

// Draws `scene` once at `size` and writes the PNG.
bool drawToFile(const Ptr<Scene>& scene, Size size, float seconds, Color4B clearColor,
                const std::string& out, Refusal& refusal) {
    std::unique_ptr<Graphics> graphics =
        Graphics::createHeadless(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!graphics) {
        refusal.reason = loggedReasonOr("no renderer");
        return false;
    }
    graphics->setClearColor(clearColor);
    Director& director = Director::getInstance();
    // The design and frame sizes are the same, so one scene unit is one output pixel. The
    // pixel-exact positions in the preview functions depend on this.
    director.setDesignResolution(size);
    director.setFrameSize(size);
    // The statistics overlay would otherwise be able to end up in the picture.
    director.setDisplayStats(false);
    director.runWithScene(scene);
    // Rounded to whole steps: 2 seconds give 120, and 0, as passed for pictures and sheets, gives
    // none, so those scenes are drawn without being advanced.
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) {
        director.mainLoop(kStep);
    }
    graphics->renderFrame();
    const bool written = graphics->writePng(out);
    // Runs before `graphics` is destroyed at the end of the function, and after a failed write as
    // well, which is why the result is kept in a variable first.
    director.reset();
    if (!written) {
        refusal.reason = "the picture cannot be written to " + out;
    }
    return written;
}

// ===== pictures =====

int previewPicture(const Input& input, const Options& options, Refusal& refusal) {
    // Looked up by name under the resource root that readInput has set; the bytes held in `input`
    // are not used here.
    const Ptr<Texture> texture = TextureCache::getInstance().addImage(input.name);
    if (!texture) {
        refusal.reason = loggedReasonOr("the picture cannot be decoded");
        return 1;
    }
    const Size picture = texture->getContentSize();
    std::printf("kind: picture\nsize: %dx%d pixels\n", texture->getPixelsWide(),
                texture->getPixelsHigh());
    Size out = options.size.value_or(picture);
    // Pictures larger than an output can be are shown whole, scaled down.
    const float fit = std::min({1.0f, kLargestOutput / out.width, kLargestOutput / out.height});
    // Whole pixels, and at least one: a picture of 8192 by 1 has a fit of 0.5 and becomes 4096 by
    // 1 rather than 4096 by 0.
    out = {std::max(1.0f, std::floor(out.width * fit)),
           std::max(1.0f, std::floor(out.height * fit))};
    // The cap of 1 means a picture is shrunk to fit but not enlarged: 64 by 64 in an output of 256
    // by 256 stays at scale 1 with its corner at (96, 96).
    const float scale = std::min({1.0f, out.width / picture.width, out.height / picture.height});
    auto scene = Scene::create();
    addChecker(*scene, checkerTexture(), {0, 0, out.width, out.height});
    // Its corner on a pixel corner, so that at scale 1 each pixel is one of the picture's.
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(std::floor((out.width - picture.width * scale) / 2),
                        std::floor((out.height - picture.height * scale) / 2));
    sprite->setScale(scale);
    scene->addChild(sprite);
    if (scale < 1) {
        std::printf("drawn at: %.0f%%\n", scale * 100);
    }
    if (!drawToFile(scene, out, 0, {40, 40, 40, 255}, options.out, refusal)) {
        return 1;
    }
    return 0;
}

// ===== sprite sheets =====

struct Grid {
    int columns = 1;
    int rows = 1;
    float cell = 0;   // side of a frame's square
    float label = 0;  // height of the name under it
};

constexpr float kPreferredCell = 192;
constexpr float kLabelShare = 0.14f;  // of the cell, for the name

// The largest cells that hold `count` frames in `out`.
Grid fitGrid(int count, Size out) {
    // Tries each column count from 1 up and keeps the one with the largest cell; on a tie the
    // fewer columns stay. A count of 0 leaves the cell at 0.
    Grid best;
    for (int columns = 1; columns <= count; ++columns) {
        // Rounds up, so a part-filled last row counts: 7 frames in 3 columns need 3 rows.
        const int rows = (count + columns - 1) / columns;
        // The cell must fit across a column, and with its label within a row. Since the label is a
        // share of the cell, the row height is divided by 1.14 to get the cell alone.
        const float cell = std::min(out.width / columns, out.height / rows / (1 + kLabelShare));
        if (cell > best.cell) {
            best = {columns, rows, cell, cell * kLabelShare};
        }
    }
    return best;
}

// Picks a nearly square grid: 10 frames give 4 columns and 3 rows of 192-pixel cells, so 768 by
// 657 pixels.
Size defaultSheetOutput(int count) {
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count))));
    const int rows = (count + columns - 1) / columns;
    // Many frames shrink the cells to stay within the output limit, but not below 24 pixels here.
    // Beyond that the clamp below cuts the total, and fitGrid works out smaller cells from it.
    const float cell =
        std::max(24.0f, std::min({kPreferredCell, kLargestOutput / static_cast<float>(columns),
                                  kLargestOutput / (rows * (1 + kLabelShare))}));
    return {std::clamp(std::ceil(columns * cell), static_cast<float>(kSmallestOutput),
                       static_cast<float>(kLargestOutput)),
            std::clamp(std::ceil(rows * cell * (1 + kLabelShare)),
                       static_cast<float>(kSmallestOutput), static_cast<float>(kLargestOutput))};
}

// Names the format for the report only. The number in the metadata wins; without a known one, the
// keys of one frame entry decide.
const char* sheetFormat(const PlistValue& root, const PlistValue& entry) {
    if (const PlistValue* meta = root.findDict("metadata")) {
        switch (meta->getInt("format", -1, -1, 100)) {
            case 0:
                return "0";
            case 1:
                return "1";
            case 2:
                return "2";
            case 3:
                return "3";
            default:
                break;
        }
    }
    // Tested before "frame", so an entry with both keys is reported as format 3.
    if (entry.find("textureRect")) {
        return "3 (by its keys; no metadata)";
    }
    if (entry.find("frame")) {
        return "1 or 2 (by its keys; no metadata)";
    }
    return "0 (by its keys; no metadata)";
}

void printFrame(const std::string& name, const SpriteFrame& frame) {
    const Rect r = frame.getRect();
    const Size original = frame.getOriginalSize();
    const Vec2 offset = frame.getOffset();
    std::printf("  %s: %gx%g at (%g, %g)%s", name.c_str(), r.size.width, r.size.height, r.origin.x,
                r.origin.y, frame.isRotated() ? ", turned" : "");
    // The extra text is for frames whose packed rectangle differs from the original picture, or
    // which are shifted inside it; an untrimmed frame stays on a short line.
    if (original.width != r.size.width || original.height != r.size.height || offset.x != 0 ||
        offset.y != 0) {
        std::printf(", trimmed from %gx%g, offset (%g, %g)", original.width, original.height,
                    offset.x, offset.y);
    }
    std::printf("\n");
}

// Loads the sheet through the engine's frame cache, reports what it read, then draws each frame in
// a grid cell with its name below.
int previewSheet(const Input& input, const Options& options, Refusal& refusal) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    if (!cache.addSpriteFramesWithFile(input.name)) {
        refusal.reason = loggedReasonOr("the sheet cannot be read");
        return 1;
    }
    const std::vector<std::string> names = cache.getFrameNames();
    if (names.empty()) {
        refusal.reason = "the sheet has no frames";
        return 1;
    }
    const PlistValue* frames = input.plist.findDict("frames");
    // One entry is enough to tell the format by its keys. With no frames dictionary, or an empty
    // one, the root stands in so that the reference has something to bind to.
    const PlistValue& first =
        frames && !frames->dict.empty() ? frames->dict.begin()->second : input.plist;
    // The texture in the report is that of the first name in the list.
    const Ptr<SpriteFrame> any = cache.getSpriteFrameByName(names.front());
    const Ptr<Texture>& texture = any->getTexture();
    std::printf("kind: sprite sheet\nformat: %s\ntexture: %s (%dx%d)\nframes: %zu\n",
                sheetFormat(input.plist, first), texture->getKey().c_str(),
                texture->getPixelsWide(), texture->getPixelsHigh(), names.size());
    for (const std::string& name : names) {
        printFrame(name, *cache.getSpriteFrameByName(name));
    }

    const int count = static_cast<int>(names.size());
    const Size out = options.size.value_or(defaultSheetOutput(count));
    const Grid grid = fitGrid(count, out);
    // Below, 4 pixels of margin come off each cell, so a smaller cell would leave a negative size
    // for the frame.
    if (grid.cell < 4) {
        refusal.reason = "the picture is too small for " + std::to_string(count) + " frames";
        return 1;
    }
    auto scene = Scene::create();
    const Ptr<Texture> checker = checkerTexture();
    const Ptr<Texture> white = whiteTexture();
    const float rowHeight = grid.cell + grid.label;
    // For a 192-pixel cell the label strip is about 27 pixels and the font about 16; the clamp
    // keeps small grids from asking for tiny type and large ones from oversized type.
    const float fontSize = std::clamp(grid.label * 0.6f, 6.0f, 18.0f);
    for (int i = 0; i < count; ++i) {
        const Ptr<SpriteFrame> frame = cache.getSpriteFrameByName(names[i]);
        // Frames fill a row from left to right before the next row starts.
        const int column = i % grid.columns, row = i / grid.columns;
        const float left = std::floor(column * grid.cell);
        // Rows are counted from the top but y grows upwards. In an output 657 high with 192-pixel
        // cells, row 0 has its cell bottom at about 465, with the name strip just beneath it.
        const float bottom = std::floor(out.height - (row + 1) * rowHeight + grid.label);
        const float inner = std::floor(grid.cell) - 4;
        const Size original = frame->getOriginalSize();
        // Measured on the original size, not the trimmed one, so a frame is scaled by the picture
        // it was cut from. Small frames are not enlarged.
        const float scale = std::min({1.0f, inner / original.width, inner / original.height});
        const float boxW = std::round(original.width * scale);
        const float boxH = std::round(original.height * scale);
        // Centres the box in the cell; the 2 is half of the 4 pixels taken off above, and the
        // floor keeps the corner on a whole pixel.
        const Vec2 corner{left + 2 + std::floor((inner - boxW) / 2),
                          bottom + 2 + std::floor((inner - boxH) / 2)};
        // The frame's original box, checkered where the picture is transparent.
        addChecker(*scene, checker, {corner.x, corner.y, boxW, boxH});
        auto sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(corner);
        sprite->setScale(scale);
        scene->addChild(sprite);
        // The name under it, shrunk to the cell's width when it is longer.
        auto label = Label::createWithTTF(names[i], fontFile(), fontSize);
        // Without a usable font the names are left out and the rest of the sheet is still drawn.
        if (label->isUsable()) {
            const float width = label->getContentSize().width;
            label->setScale(width > inner ? inner / width : 1.0f);
            label->setPosition(left + grid.cell / 2, bottom - grid.label * 0.42f);
            label->setTextColor({235, 235, 235, 255});
            scene->addChild(label);
        }
        // A thin line between the cells.
        auto line = Sprite::createWithTexture(white);
        line->setAnchorPoint({0, 0});
        line->setPosition(left, bottom - grid.label);
        // The texture is one pixel, so the scale is the line's size in pixels: a cell wide and one
        // high.
        line->setScale(grid.cell, 1);
        line->setColor({90, 90, 90});
        scene->addChild(line);
    }
    if (!drawToFile(scene, out, 0, {40, 40, 40, 255}, options.out, refusal)) {
        return 1;
    }
    return 0;
}

// ===== particle files =====

void printColor(const char* what, Color4F c, Color4F var) {
    std::printf("%s: (%.2f, %.2f, %.2f, %.2f) +- (%.2f, %.2f, %.2f, %.2f)\n", what, c.r, c.g, c.b,
                c.a, var.r, var.g, var.b, var.a);
}

const char* positionTypeName(PositionType type) {
    switch (type) {
        case PositionType::Relative:
            return "relative (particles stay where the emitter's parent put them)";
        case PositionType::Grouped:
            return "grouped (particles move with the emitter)";
        // Shares its text with default, so a value outside the enum still yields a string for
        // printf.
        case PositionType::Free:
        default:
            return "free (particles stay where they were born)";
    }
}

void printParticles(const ParticleSystem& ps) {
    std::printf("kind: particle system\n");
    // Prints just the settings that the emitter's mode uses, since gravity and radius systems take
    // different ones.
    if (ps.getEmitterMode() == EmitterMode::Gravity) {
        std::printf(
            "mode: gravity (gravity (%g, %g), speed %g +- %g, radial accel %g +- %g, "
            "tangential accel %g +- %g)\n",
            ps.getGravity().x, ps.getGravity().y, ps.getSpeed(), ps.getSpeedVar(),
            ps.getRadialAccel(), ps.getRadialAccelVar(), ps.getTangentialAccel(),
            ps.getTangentialAccelVar());
    } else {
        std::printf("mode: radius (radius %g +- %g to %g +- %g, %g +- %g degrees a second)\n",
                    ps.getStartRadius(), ps.getStartRadiusVar(), ps.getEndRadius(),
                    ps.getEndRadiusVar(), ps.getRotatePerSecond(), ps.getRotatePerSecondVar());
    }
    std::printf("particles: at most %d\n", ps.getTotalParticles());
    // A derived rate is maxParticles divided by life, which gives no usable number when the life
    // is 0, so this case is worded instead.
    if (ps.isEmissionRateDerived() && ps.getLife() <= 0) {
        std::printf(
            "emission rate: none in the file, and a life of 0: the pool is topped up "
            "every frame\n");
    } else {
        std::printf("emission rate: %g a second%s\n", ps.getEmissionRate(),
                    ps.isEmissionRateDerived() ? " (none in the file: maxParticles / life)" : "");
    }
    // A negative duration marks an emitter that does not stop.
    if (ps.getDuration() < 0) {
        std::printf("duration: for ever\n");
    } else {
        std::printf("duration: %g s\n", ps.getDuration());
    }
    std::printf("life: %g +- %g s\n", ps.getLife(), ps.getLifeVar());
    std::printf("angle: %g +- %g degrees\n", ps.getAngle(), ps.getAngleVar());
    // The end size can hold a marker instead of a size, meaning that particles keep their start
    // size; printing it as a number would mislead.
    if (ps.getEndSize() == ParticleSystem::kStartSizeEqualToEndSize) {
        std::printf("size: %g +- %g, kept\n", ps.getStartSize(), ps.getStartSizeVar());
    } else {
        std::printf("size: %g +- %g to %g +- %g\n", ps.getStartSize(), ps.getStartSizeVar(),
                    ps.getEndSize(), ps.getEndSizeVar());
    }
    printColor("start colour", ps.getStartColor(), ps.getStartColorVar());
    printColor("end colour", ps.getEndColor(), ps.getEndColorVar());
    std::printf("blend: (%u, %u), drawn as %s\n", ps.getBlendFunc().src, ps.getBlendFunc().dst,
                ps.getBlendFunc().modeName());
    std::printf("position type: %s\n", positionTypeName(ps.getPositionType()));
    std::printf("y axis: %s\n",
                ps.isYFlipped() ? "written pointing down (yCoordFlipped -1)" : "pointing up");
    const Ptr<Texture>& texture = ps.getTexture();
    // A system without a texture is reported as 0x0 instead of following a null pointer.
    std::printf("texture: %s (%dx%d)\n", ps.getTextureSource().c_str(),
                texture ? texture->getPixelsWide() : 0, texture ? texture->getPixelsHigh() : 0);
}

int previewParticles(const Input& input, const Options& options, Refusal& refusal) {
    const Ptr<ParticleSystem> ps = ParticleSystem::create(input.name);
    if (!ps) {
        refusal.reason = loggedReasonOr("not a particle file");
        return 1;
    }
    // Printed before the emitter is moved and the simulation run, so the report shows the values
    // as loaded.
    printParticles(*ps);
    const Size out = options.size.value_or(kParticleOutput);
    // The file's own emitter position is where its editor's canvas had it; here it is the
    // middle of the picture.
    ps->setPosition(out.width / 2, out.height / 2);
    auto scene = Scene::create();
    scene->addChild(ps);
    // The one preview that passes a running time, so drawToFile advances the scene before it
    // draws.
    if (!drawToFile(scene, out, options.seconds, {24, 24, 32, 255}, options.out, refusal)) {
        return 1;
    }
    // Counted after the run. The local pointer still holds the system here, though drawToFile has
    // reset the director by then.
    std::printf("after %g s: %d particles alive\n", options.seconds, ps->getParticleCount());
    return 0;
}

// Reads the file and hands it to the preview for its kind. The result is the exit status, 0 or 1,
// with `refusal` filled when it is 1.
int preview(const Options& options, Refusal& refusal) {
    const std::optional<Input> input = readInput(options.file, refusal);
    if (!input) {
        return 1;
    }
    // Printed only once the file has been accepted, so a file refused by readInput leaves nothing
    // on standard output.
    std::printf("file: %s\n", options.file.c_str());
    switch (input->kind) {
        case Kind::Picture:
            return previewPicture(*input, options, refusal);
        case Kind::Sheet:
            return previewSheet(*input, options, refusal);
        case Kind::Particles:
        default:
            return previewParticles(*input, options, refusal);
    }
}

}  // namespace

// ===== main =====

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = parseArguments(argc, argv, error);
    // Tested before the parse result, because parseArguments rejects --help as an unknown option.
    // It counts as a request for help only when it is the sole argument.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "%s: %s\n%s", kProgram, error.c_str(), usage().c_str());
        return 2;
    }
    // Engine log lines are kept: they say why a file is refused, or are notes. The decoders'
    // own complaints on standard error are silenced: a refusal is one line.
    FILE* errors = stderr;
    // A copy of standard error is kept for this program's own message before descriptor 2 is
    // pointed at /dev/null. If the copy fails, nothing is silenced and `errors` stays the usual
    // stream.
    if (const int copy = dup(STDERR_FILENO); copy >= 0) {
        if (FILE* kept = fdopen(copy, "w")) {
            errors = kept;
            if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
                // Descriptor 2 now refers to /dev/null by itself, so the first descriptor can be
                // closed.
                dup2(quiet, STDERR_FILENO);
                close(quiet);
            }
        } else {
            // Once fdopen succeeds the stream owns the copy; when it fails, the copy has to be
            // closed by hand.
            close(copy);
        }
    }
    setLogSink([](const std::string& line) { engineLog().push_back(oneLine(line)); });
    // SDL's dummy video driver needs no display. The hint has to be set before SDL's video part
    // starts, hence before preview runs.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    services::random().seed(1);  // the same picture every time

    Refusal refusal;
    int code = preview(*options, refusal);
    // Both caches outlive preview, so they are emptied here after success and failure alike, while
    // the log sink is still in place.
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().removeAll();
    setLogSink({});
    if (code != 0) {
        // The file name and the reason can both carry line breaks, so each is flattened to keep
        // the message on one line.
        std::fprintf(errors, "%s: %s: %s\n", kProgram, oneLine(options->file).c_str(),
                     oneLine(refusal.reason).c_str());
        std::fflush(errors);
        return 1;
    }
    // After a success the logged lines did not stop the preview, so they are shown as notes on
    // standard output. After a refusal only those that loggedReasonOr picked are seen.
    for (const std::string& line : engineLog()) {
        std::printf("note: %s\n", line.c_str());
    }
    std::printf("wrote: %s\n", options->out.c_str());
    return code;
}
