// Cut, corrupted and lying files: each is refused or cut with a reason,
// never a crash, a hang or unbounded memory.

#include "MovieFixtures.h"

#include "FlashPlayer/FlashPlayer.h"
#include "FlashPlayer/Player.h"
#include "FlashPlayer/Raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace fixtures;

namespace {

Bytes header(const char* signature, uint32_t statedLength)
{
    Bytes b(signature, signature + 3);
    b.push_back(8);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(statedLength >> (8 * i)));
    return b;
}

// A plain movie whose stage is w x h pixels, with one empty frame.
Bytes stage(int w, int h)
{
    swfw::Tags t;
    t.showFrame();
    return swfw::movie(t, w, h, 12, 1, false);
}

bool contains(const std::vector<std::string>& lines, const std::string& part)
{
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Every test movie of the fixtures.
std::vector<Bytes> corpus()
{
    return {oneShape(rectangleShape(3, 10, 20, 60, 50, kRed)), oneShape(circleShape(50, 40, 30, kBlue), true),
            oneShape(gradientShape(0x12, 10, 0, 90, 80, kWhite, kRed)),
            bitmapMovie(36, swfw::lossless2Body(7, 4, 4, checker()), 0x40),
            bitmapMovie(21, withId(7, encodePicture(FIF_PNG, 4, 4, checker()))), twoFrameMove(), nestedSprites(),
            button(), clipMask(), colorTransformed(), styleGroupsAndLine()};
}

} // namespace

TEST(SwfDamage, RefusedFilesSayWhy)
{
    Bytes bomb = header("CWS", 0x7FFFFFFF);
    const Bytes zeros = swfw::zlibCompress(Bytes(1 << 20, 0));
    bomb.insert(bomb.end(), zeros.begin(), zeros.end());
    Bytes brokenZlib = header("CWS", 100);
    brokenZlib.insert(brokenZlib.end(), {0x12, 0x34, 0x56, 0x78, 0x9A});
    Bytes noFrame = stage(100, 80);
    noFrame.resize(noFrame.size() - 4);  // ShowFrame and End gone
    noFrame[4] = static_cast<uint8_t>(noFrame.size());
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"shorter than a header", {'F', 'W', 'S', 8}, "too short"},
        {"a picture, not a movie", encodePicture(FIF_PNG, 4, 4, checker()), "not a movie"},
        {"LZMA", header("ZWS", 100), "LZMA"},
        {"stated length below the header", header("FWS", 3), "states a length"},
        {"stated length beyond the cap", bomb, "beyond the cap"},
        {"broken zlib", brokenZlib, "damaged"},
        {"header cut inside the stage rectangle", header("FWS", 30), "header is damaged"},
        {"zero stage", stage(0, 80), "stage is 0 x"},
        {"enormous stage", stage(20000, 80), "exceeds"},
        {"no frame", noFrame, "no frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flash::Player player;
        EXPECT_FALSE(player.loadMemory(c.file, c.name));
        EXPECT_NE(player.error().find(c.reason), std::string::npos) << player.error();
    }
}

TEST(SwfDamage, LyingPartsAreCutAndTheRestPlays)
{
    flash::Limits small;
    small.maxSegmentsPerShape = 100;
    small.maxInstances = 50;
    small.maxNesting = 4;
    small.maxWorkPerFrame = 20000;

    // A tag that claims more bytes than the file has, after a whole frame.
    Bytes lying = oneShape(rectangleShape(3, 10, 10, 50, 50, kRed));
    lying.resize(lying.size() - 2);  // End gone
    lying.insert(lying.end(), {0xBF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x02});  // DefineShape, 16 MB long
    lying[4] = static_cast<uint8_t>(lying.size());

    // A shape with far more edges than allowed.
    swfw::Shape many(3);
    many.fills.push_back(swfw::Fill::solid(kRed));
    many.style(0, 1, 0);
    many.moveTo(0, 0);
    for (int i = 0; i < 1000; ++i) many.lineTo((i % 2) * 400, i * 2);
    const Bytes manyEdges = oneShape(many);

    // Sprites in sprites, deeper than allowed: sprite n places sprite n - 1.
    swfw::Tags deep;
    deep.shape(1, rectangleShape(3, 0, 0, 10, 10, kRed));
    for (int id = 2; id < 12; ++id) {
        swfw::Tags inner;
        swfw::Place p;
        p.character = id - 1;
        inner.place(p);
        inner.showFrame();
        deep.tag(39, swfw::spriteBody(static_cast<uint16_t>(id), 1, inner));
    }
    swfw::Place top;
    top.character = 11;
    deep.place(top);
    deep.showFrame();
    const Bytes deepNesting = swfw::movie(deep, W, H, 12, 1, false);

    // Each sprite places the one before it eight times: 8^6 objects.
    swfw::Tags wide;
    wide.shape(1, rectangleShape(3, 0, 0, 10, 10, kRed));
    for (int id = 2; id < 8; ++id) {
        swfw::Tags inner;
        for (int d = 1; d <= 8; ++d) {
            swfw::Place p;
            p.character = id - 1;
            p.depth = d;
            inner.place(p);
        }
        inner.showFrame();
        wide.tag(39, swfw::spriteBody(static_cast<uint16_t>(id), 1, inner));
    }
    swfw::Place wideTop;
    wideTop.character = 7;
    wide.place(wideTop);
    wide.showFrame();
    const Bytes instanceBomb = swfw::movie(wide, W, H, 12, 1, false);

    // A sprite that places itself (its own id, not yet defined), and a
    // placement of a character that never exists.
    swfw::Tags self;
    swfw::Tags body;
    swfw::Place itself;
    itself.character = 2;
    body.place(itself);
    body.showFrame();
    self.tag(39, swfw::spriteBody(2, 1, body));
    swfw::Place ghost;
    ghost.character = 99;
    ghost.depth = 2;
    self.place(ghost);
    swfw::Place sprite;
    sprite.character = 2;
    self.place(sprite);
    self.showFrame();
    const Bytes selfPlacing = swfw::movie(self, W, H, 12, 1, false);

    // A bitmap claiming 60000 x 60000 pixels.
    swfw::Stream huge;
    huge.u16(7);
    huge.u8(5);
    huge.u16(60000);
    huge.u16(60000);
    huge.raw(swfw::zlibCompress(Bytes(100, 0)));
    const Bytes hugeBitmap = bitmapMovie(36, huge.bytes);

    // A lossless bitmap whose pixel data is short.
    Bytes shortBody = swfw::lossless2Body(7, 4, 4, checker());
    swfw::Stream shortPixels;
    shortPixels.u16(7);
    shortPixels.u8(5);
    shortPixels.u16(4);
    shortPixels.u16(4);
    shortPixels.raw(swfw::zlibCompress(Bytes(10, 0)));
    const Bytes shortBitmap = bitmapMovie(36, shortPixels.bytes);

    // The header counts ten frames; the file has one.
    Bytes miscounted = oneShape(rectangleShape(3, 10, 10, 50, 50, kRed));
    // frame count sits after the 8-byte header, the stage rectangle and the rate
    const size_t rectBytes = (5 + 4 * ((miscounted[8] >> 3) & 31) + 7) / 8;
    miscounted[8 + rectBytes + 2] = 10;

    // One shape of 80 edges placed 40 times: more edges than a frame may draw.
    swfw::Tags crowd;
    swfw::Shape zigzag(3);
    zigzag.fills.push_back(swfw::Fill::solid(kRed));
    zigzag.style(0, 1, 0);
    zigzag.moveTo(0, 0);
    for (int i = 0; i < 80; ++i) zigzag.lineTo((i % 2) * 400, i * 20);
    crowd.shape(1, zigzag);
    for (int d = 1; d <= 40; ++d) {
        swfw::Place p;
        p.character = 1;
        p.depth = d;
        crowd.place(p);
    }
    crowd.showFrame();
    const Bytes crowded = swfw::movie(crowd, W, H, 12, 1, false);

    // An unknown tag kind, twice, and a script.
    swfw::Tags unknown;
    unknown.tag(200, {1, 2, 3});
    unknown.tag(200, {4});
    unknown.tag(12, {0});
    unknown.showFrame();
    const Bytes unknownTags = swfw::movie(unknown, W, H, 12, 1, false);

    struct Case {
        const char* name;
        Bytes file;
        const char* warning;
    };
    const Case cases[] = {
        {"tag longer than the file", lying, "the rest is cut"},
        {"millions of edges, in small", manyEdges, "more edges than"},
        {"nesting without end, in small", deepNesting, "nest deeper than"},
        {"an instance bomb", instanceBomb, "places more than"},
        {"a sprite that places itself", selfPlacing, "not defined before it"},
        {"an enormous bitmap", hugeBitmap, "beyond what a movie may hold"},
        {"short bitmap pixels", shortBitmap, "pixel data is short"},
        {"miscounted frames", miscounted, "the header counts 10 frames"},
        {"a frame of too many edges", crowded, "units of work"},
        {"unknown tags", unknownTags, "tag 200 is not supported"},
        {"scripts", unknownTags, "scripts are not run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flash::Player player;
        player.limits = small;
        auto root = player.loadMemory(c.file, c.name);
        ASSERT_TRUE(root) << player.error();
        std::vector<uint32_t> px;
        root->render(px, W, H);
        root->advance(1.0f);
        std::vector<std::string> all = root->movie().warnings;
        all.insert(all.end(), root->warnings().begin(), root->warnings().end());
        EXPECT_TRUE(contains(all, c.warning)) << (all.empty() ? "no warning" : all.front());
    }
    // One line per unknown kind, however often it comes.
    flash::Player player;
    auto root = player.loadMemory(unknownTags, "unknown");
    ASSERT_TRUE(root);
    int lines = 0;
    for (const auto& w : root->movie().warnings) lines += w.find("tag 200") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(SwfDamage, ZlibBombIsCutAtItsStatedSize)
{
    // The header says 4 kB; the stream inflates to 16 MB of zeros after a valid start.
    Bytes plain = oneShape(rectangleShape(3, 10, 10, 50, 50, kRed));
    Bytes body(plain.begin() + 8, plain.end());
    body.resize(16u << 20, 0);
    Bytes bomb = header("CWS", 4096);
    const Bytes packed = swfw::zlibCompress(body);
    bomb.insert(bomb.end(), packed.begin(), packed.end());
    flash::Player player;
    auto root = player.loadMemory(bomb, "bomb");
    ASSERT_TRUE(root) << player.error();
    EXPECT_EQ(root->frameCount(), 1);
}

TEST(SwfDamage, MissingAndUnreadableFilesThroughTheOpener)
{
    flash::Player player;
    EXPECT_FALSE(player.loadFile("/nonexistent/movie.swf"));
    EXPECT_NE(player.error().find("cannot be opened"), std::string::npos);
    int asked = 0;
    flash::registerFileOpener([&](const std::string&) -> std::FILE* {
        ++asked;
        return nullptr;
    });
    EXPECT_FALSE(player.loadFile("anything.swf"));
    EXPECT_EQ(asked, 1);
    flash::registerFileOpener(nullptr);
}

// Deterministic mutations of every test movie: flipped bytes, cut tails,
// changed lengths. Each load either fails with a reason or plays and draws.
TEST(SwfDamage, MutatedMoviesNeverCrash)
{
    std::mt19937 random(12345);
    flash::Limits limits;
    limits.maxInstances = 2000;
    int loaded = 0, refused = 0;
    for (const Bytes& original : corpus()) {
        for (int round = 0; round < 300; ++round) {
            Bytes b = original;
            const int kind = round % 4;
            if (kind == 0) {
                const int flips = 1 + static_cast<int>(random() % 4);
                for (int i = 0; i < flips; ++i) b[random() % b.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
            } else if (kind == 1) {
                b.resize(random() % b.size());
            } else if (kind == 2) {
                b[random() % b.size()] = static_cast<uint8_t>(random());
            } else {
                const size_t at = 8 + random() % (b.size() - 8);
                b.insert(b.begin() + static_cast<long>(at), {0xFF, 0xFF, 0xFF, 0x7F});
            }
            flash::Player player;
            player.limits = limits;
            auto root = player.loadMemory(b, "mutant");
            if (!root) {
                EXPECT_FALSE(player.error().empty());
                ++refused;
                continue;
            }
            ++loaded;
            std::vector<uint32_t> px;
            root->notifyMouseState(30, 30, 1);
            root->render(px, 40, 30);
            root->advance(0.5f);
            root->render(px, 40, 30);
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// Files the fuzzer found, and the seeds it starts from (small cousins of the
// hostile movies among them): each loads or is refused, and draws without
// fault within the work budget.
TEST(SwfDamage, TheFuzzCorpusPlaysOrIsRefused)
{
    const std::string folder = std::string(TEST_DATA_DIR) + "/fixtures/swf-corpus/";
    int files = 0;
    const char* const names[] = {"crash-coverage-edge-left-of-grid.swf", "lantern.swf", "hostile-fills-times-paths.swf",
                                 "hostile-nested-clips.swf",            "hostile-timeline-tags.swf",
                                 "hostile-hit-test-edges.swf"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(flash::readMovieFile(folder + name, bytes, error, 1u << 20)) << error;
        ++files;
        flash::Player player;
        auto root = player.loadMemory(bytes, name);
        if (!root) continue;
        std::vector<uint32_t> px;
        for (int i = 0; i < 3; ++i) {
            root->notifyMouseState(10 * i, 10 * i, i & 1);
            root->advance(0.1f);
            root->render(px, 32, 24);
            EXPECT_LE(root->lastFrameWork(), player.limits.maxWorkPerFrame);
        }
    }
    EXPECT_EQ(files, 6);
}

// Edges longer than a double spans, and ends that are no number: what they
// add stays on the grid and within 0..1, and the grid still draws after.
TEST(SwfDamage, EdgesBeyondWhatADoubleHoldsStayOnTheGrid)
{
    const double big = 1.7e308, nan = std::nan(""), inf = HUGE_VAL;
    const double edges[][4] = {
        {-big, 10, big, 20}, {big, 0, -big, 48},   {-big, -big, big, big}, {5, -big, 6, big},
        {nan, 0, 5, 40},     {5, nan, 6, 40},      {-inf, 3, 10, 30},      {1e300, -1e300, -1e300, 1e300},
    };
    flash::Coverage cov;
    cov.reset(64, 48);
    for (const auto& e : edges) {
        cov.line(e[0], e[1], e[2], e[3]);
        cov.sweep([](int y, int x0, int x1, const float* c) {
            ASSERT_GE(y, 0);
            ASSERT_LT(y, 48);
            ASSERT_GE(x0, 0);
            ASSERT_LE(x1, 64);
            for (int x = x0; x < x1; ++x) {
                ASSERT_GE(c[x - x0], 0.0f);
                ASSERT_LE(c[x - x0], 1.0f);
            }
        });
    }
    const double square[][4] = {{10, 10, 30, 10}, {30, 10, 30, 30}, {30, 30, 10, 30}, {10, 30, 10, 10}};
    for (const auto& e : square) cov.line(e[0], e[1], e[2], e[3]);
    float inside = 0, outside = 0;
    cov.sweep([&](int y, int x0, int x1, const float* c) {
        for (int x = x0; x < x1; ++x) (x >= 11 && x < 29 && y >= 11 && y < 29 ? inside : outside) += c[x - x0];
    });
    EXPECT_FLOAT_EQ(inside, 18.0f * 18.0f);
    EXPECT_NEAR(outside, 4 * 19.0f, 0.01f);
}
