// The texture cache: synchronous and asynchronous loading, and bad files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "RenderFixture.h"

namespace engine::testing {
namespace {

using TextureCacheTest = RenderFixture;

// A picture that takes the decoder a while: every pixel different, so PNG cannot squeeze it.
Image noise(int size) {
    Image image(size, size);
    uint32_t state = 12345;
    for (uint8_t& b : image.rgba) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return image;
}

bool waitForWorker() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (TextureCache::getInstance().getPendingCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(TextureCacheTest, LoadsPixelsOnceAndKeepsThem) {
    Image image = solidImage(6, 4, {200, 100, 50, 255});
    fillRect(image, 5, 3, 1, 1, {1, 2, 3, 4});
    writePng("Pics/a.png", image);

    const Ptr<Texture> texture = TextureCache::getInstance().addImage("Pics/a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    EXPECT_EQ(texture->getContentSize(), Size(6, 4));
    EXPECT_EQ(pixelAt(texture->getImage(), 0, 0), (Color4B{200, 100, 50, 255}));
    EXPECT_EQ(pixelAt(texture->getImage(), 5, 3), (Color4B{1, 2, 3, 4}));
    EXPECT_EQ(TextureCache::getInstance().addImage("Pics/a.png"), texture);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("Pics/a.png"), texture);
    // An absolute path works as it stands.
    EXPECT_NE(TextureCache::getInstance().addImage(resource("Pics/a.png")), nullptr);
}

TEST_F(TextureCacheTest, BadFilesGiveNothingAndNameTheFile) {
    writeText("garbage.png", "definitely not a picture");
    writeText("empty.png", "");
    Image valid = solidImage(16, 16, {9, 9, 9, 255});
    writePng("cut.png", valid);
    {
        const std::string whole = *files::readResource("cut.png");
        writeText("cut.png", whole.substr(0, whole.size() / 2));
    }
    for (const char* name : {"garbage.png", "empty.png", "cut.png", "nowhere.png"}) {
        SCOPED_TRACE(name);
        logLines.clear();
        EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr);
        EXPECT_GE(logLinesWith(name), 1);
        EXPECT_EQ(TextureCache::getInstance().getTextureForKey(name), nullptr);
    }
    EXPECT_EQ(TextureCache::getInstance().addImage(""), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletionsRunOnTheMainThreadInRequestOrder) {
    writePng("big.png", noise(1024));
    writePng("small.png", solidImage(2, 2, {1, 1, 1, 255}));
    writePng("known.png", solidImage(3, 3, {2, 2, 2, 255}));
    writePng("last.png", solidImage(4, 4, {3, 3, 3, 255}));
    const Ptr<Texture> known = TextureCache::getInstance().addImage("known.png");

    std::vector<std::string> order;
    std::vector<Ptr<Texture>> results;
    bool offThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const char* name : {"big.png", "small.png", "missing.png", "known.png", "last.png"}) {
        TextureCache::getInstance().addImageAsync(name, [&, name](Ptr<Texture> t) {
            offThread = offThread || std::this_thread::get_id() != mainThread;
            order.emplace_back(name);
            results.push_back(std::move(t));
        });
    }
    ASSERT_TRUE(waitForWorker());
    EXPECT_TRUE(order.empty());  // nothing runs until the main thread drains its queue
    drainMainThreadQueue();

    EXPECT_FALSE(offThread);
    ASSERT_EQ(order, (std::vector<std::string>{"big.png", "small.png", "missing.png", "known.png",
                                               "last.png"}));
    EXPECT_EQ(results[0]->getPixelsWide(), 1024);
    EXPECT_EQ(results[1]->getPixelsWide(), 2);
    EXPECT_EQ(results[2], nullptr);
    EXPECT_EQ(results[3], known);
    EXPECT_EQ(results[4]->getPixelsWide(), 4);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("big.png"), results[0]);
    EXPECT_GE(logLinesWith("missing.png"), 1);
}

// A file whose reader waits in open() until someone opens the other end: a decode that cannot
// finish before the test lets it. Let go on destruction whatever happened in between.
class HeldFile {
public:
    explicit HeldFile(std::string path) : path_(std::move(path)) {
        ok_ = ::mkfifo(path_.c_str(), 0600) == 0;
    }
    ~HeldFile() { release(); }
    bool ok() const { return ok_; }
    // Opening for reading and writing never blocks; closing again gives the reader end-of-file.
    void release() {
        if (ok_ && !released_) {
            released_ = true;
            ::close(::open(path_.c_str(), O_RDWR));
        }
    }

private:
    std::string path_;
    bool ok_ = false;
    bool released_ = false;
};

TEST_F(TextureCacheTest, LaterRequestsDecodedFirstStillCompleteInRequestOrder) {
    if (TextureCache::getWorkerCount() < 2) {
        GTEST_SKIP() << "one decoding thread: requests cannot overtake each other";
    }
    HeldFile held(resource("held.png"));
    ASSERT_TRUE(held.ok());
    writeText("broken.png", "not a picture");
    writePng("fine.png", solidImage(5, 5, {7, 7, 7, 255}));
    // The decoder names a broken file from its own thread the moment it gives up on it.
    std::atomic<int> brokenDecoded = 0;
    setLogSink([&](const std::string& line) {
        if (line.find("broken.png") != std::string::npos) {
            ++brokenDecoded;
        }
    });

    std::vector<std::string> order;
    std::vector<Ptr<Texture>> results;
    for (const char* name : {"held.png", "broken.png", "fine.png"}) {
        TextureCache::getInstance().addImageAsync(name, [&, name](Ptr<Texture> t) {
            order.emplace_back(name);
            results.push_back(std::move(t));
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (brokenDecoded == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(brokenDecoded, 0) << "the second request was never decoded";
    // Decoded, yet nothing is handed over while the first request is still being read.
    drainMainThreadQueue();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(TextureCache::getInstance().getPendingCount(), 3u);

    held.release();
    ASSERT_TRUE(waitForWorker());
    drainMainThreadQueue();
    ASSERT_EQ(order, (std::vector<std::string>{"held.png", "broken.png", "fine.png"}));
    EXPECT_EQ(results[0], nullptr);  // an empty file
    EXPECT_EQ(results[1], nullptr);
    ASSERT_NE(results[2], nullptr);
    EXPECT_EQ(results[2]->getPixelsWide(), 5);
}

// Small pictures go onto their shared page as each arrives (their pixels free to go), not when
// the last request of their batch is in; the batch still packs tallest first.
TEST_F(TextureCacheTest, SmallPicturesGoOntoTheirPageAsTheyArrive) {
    if (TextureCache::getWorkerCount() < 2) {
        GTEST_SKIP() << "one decoding thread: the held request blocks the others";
    }
    HeldFile held(resource("held.png"));
    ASSERT_TRUE(held.ok());
    writePng("wide.png", solidImage(30, 5, {7, 7, 7, 255}));
    writePng("tall.png", solidImage(3, 40, {9, 9, 9, 255}));
    int completed = 0;
    for (const char* name : {"held.png", "wide.png", "tall.png"}) {
        TextureCache::getInstance().addImageAsync(name, [&](Ptr<Texture>) { ++completed; });
    }
    const auto arrived = [] {
        const Ptr<Texture> wide = TextureCache::getInstance().getTextureForKey("wide.png");
        const Ptr<Texture> tall = TextureCache::getInstance().getTextureForKey("tall.png");
        return wide && tall ? std::make_pair(wide, tall) : std::pair<Ptr<Texture>, Ptr<Texture>>{};
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!arrived().first && std::chrono::steady_clock::now() < deadline) {
        drainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto [wide, tall] = arrived();
    ASSERT_NE(wide, nullptr) << "the small pictures never arrived";
    EXPECT_EQ(completed, 0);  // the first request is still being read
    ASSERT_NE(wide->getPage(), nullptr);
    EXPECT_EQ(tall->getPage(), wide->getPage());
    EXPECT_EQ(tall->getPageX(), 0);  // the taller first, whichever arrived first
    EXPECT_EQ(tall->getPageY(), 0);
    EXPECT_GT(wide->getPageX(), tall->getPageX() + 3);

    held.release();
    ASSERT_TRUE(waitForWorker());
    drainMainThreadQueue();
    EXPECT_EQ(completed, 3);
}

TEST_F(TextureCacheTest, DirectorFrameDeliversAsyncCompletions) {
    writePng("one.png", solidImage(2, 2, {1, 1, 1, 255}));
    int calls = 0;
    TextureCache::getInstance().addImageAsync("one.png",
                                              [&](Ptr<Texture> t) { calls += t ? 1 : 100; });
    ASSERT_TRUE(waitForWorker());
    Director::getInstance().mainLoop(1 / 60.0f);
    EXPECT_EQ(calls, 1);
}

// The workers hold at most the budget's bytes of decoded pixels that are not on the renderer
// yet: while the main thread uploads nothing, the rest wait undecoded. A picture larger than the
// whole budget still comes, alone; once the main thread takes them, every picture arrives whole
// and in request order.
TEST_F(TextureCacheTest, DecodedPicturesWaitingForTheMainThreadStayWithinTheBudget) {
    TextureCache& cache = TextureCache::getInstance();
    constexpr int kSide = 128;
    constexpr size_t kPicture = size_t{kSide} * kSide * 4;
    cache.setDecodeBudget(2 * kPicture + kPicture / 2);
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("budget" + std::to_string(i) + ".png");
        writePng(names.back(), noise(kSide));
    }
    names.insert(names.begin() + 3, "larger.png");
    writePng("larger.png", noise(3 * kSide));  // nine pictures' worth, more than the budget
    std::vector<std::string> order;
    for (const std::string& name : names) {
        cache.addImageAsync(name, [&order, name](Ptr<Texture> t) {
            order.push_back(t ? name + " " + std::to_string(t->getPixelsWide()) : name);
        });
    }
    // Time enough for every decode, were the workers not held back.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(cache.getDecodeBytesHighWater(), 2 * kPicture + kPicture / 2);
    EXPECT_GT(cache.getPendingCount(), 0u);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((cache.getPendingCount() > 0 || order.size() < names.size()) &&
           std::chrono::steady_clock::now() < deadline) {
        cache.uploadArrived();
        drainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(cache.getDecodeBytesHighWater(), size_t{9} * kPicture);
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        expected.push_back(name + " " + std::to_string(name == "larger.png" ? 3 * kSide : kSide));
    }
    EXPECT_EQ(order, expected);
    cache.setDecodeBudget(TextureCache::kDefaultDecodeBudget);
}

size_t threadsOfThisProcess() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

// A game pinned to a core (taskset, a container's share) decodes on one worker, not on as many
// as the machine has cores.
TEST_F(TextureCacheTest, WorkersFollowTheCoresTheProcessMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(TextureCache::getWorkerCount(), 1u);

    const size_t threads = threadsOfThisProcess();
    for (int i = 0; i < 6; ++i) {
        const std::string name = "pinned" + std::to_string(i) + ".png";
        writePng(name, solidImage(3, 3, {9, 9, 9, 255}));
        TextureCache::getInstance().addImageAsync(name, nullptr);
    }
    EXPECT_LE(threadsOfThisProcess(), threads + 1);
    EXPECT_TRUE(waitForWorker());
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(TextureCache::getWorkerCount(), static_cast<unsigned>(CPU_COUNT(&before)));
}

}  // namespace
}  // namespace engine::testing
