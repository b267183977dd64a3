// Small files that ask for much work or memory: what each may cost is read
// from the player's own counters (work units spent on a frame), never timed.

#include "HostileMovies.h"
#include "MovieFixtures.h"

#include "FlashPlayer/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Counts lines, not occurrences, so a line that holds the text twice counts once. The tests
// compare the count with exactly 1 or 0, which catches a warning that is repeated as well as one
// that is absent.
int linesWith(const std::vector<std::string>& lines, const std::string& part)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

// Looks only at alpha, the top byte of a pixel, so opaque black counts as painted. An empty
// picture gives false.
bool anyPainted(const std::vector<uint32_t>& px)
{
    return std::any_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// Frames as the game plays them: a step of the timeline, the mouse moved on
// the lower right corner (where the hostile buttons are tested), a picture.
struct Played {
    // The highest count of any single frame, not a sum, since the limit it is held against is per
    // frame.
    size_t mostWork = 0;
    bool painted = false;
    std::vector<std::string> warnings;
};

// The work counter is read after render, when the step, the mouse and the picture of that frame
// have all run.
Played play(flash::Root& root, int frames, int w, int h)
{
    Played out;
    std::vector<uint32_t> px;
    for (int i = 0; i < frames; ++i) {
        root.advance(static_cast<float>(1.0 / root.frameRate()));
        // On a 320 x 240 stage the pointer is at (318, 238) on even frames and (317, 238) on odd
        // ones, so two frames in a row never report the same position.
        root.notifyMouseState(root.width() - 2 - (i & 1), root.height() - 2, 0);
        root.render(px, w, h);
        out.mostWork = std::max(out.mostWork, root.lastFrameWork());
        out.painted = out.painted || anyPainted(px);
    }
    // Taken after the last frame, so a warning given again on each frame would show up here
    // several times.
    out.warnings = root.warnings();
    return out;
}

// Leaves out the number of units, which follows the limit in force, so it matches whatever
// maxWorkPerFrame is.
const char* const kOverBudget = "units of work to play and draw";

} // namespace

TEST(SwfBudget, AFrameOfAHostileMovieSpendsNoMoreThanTheBudget)
{
    struct Case {
        const char* name;
        swfw::Bytes file;
        // False leaves the picture unchecked; it does not demand an empty one.
        bool drawsSome;  // what fitted is drawn
    };
    // Each file multiplies small counts: 2000 fills x 4000 paths x 50 placements would be 400
    // million path visits for one picture, and 2000 sprites x 5000 removals 10 million tags for
    // one step.
    const Case cases[] = {
        {"2000 fills walking 4000 paths, placed 50 times", hostile::fillsTimesPaths(), true},
        {"200 full-stage gradients, placed 50 times", hostile::gradientLayers(), true},
        {"a wide line along 2000 far-bent curves, placed 50 times", hostile::strokePieces(), true},
        {"50 buttons hit-tested over 1000 fills and 2000 paths", hostile::hitTestEdges(), false},
        {"2000 sprites carrying out 5000 tags a step", hostile::timelineTags(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.file.size(), 64u << 10);
        flash::Player player;
        auto root = player.loadMemory(c.file, c.name);
        // A failed load ends the whole test, not just this case, because root is dereferenced
        // below.
        ASSERT_TRUE(root) << player.error();
        const Played p = play(*root, 4, hostile::W, hostile::H);
        EXPECT_LE(p.mostWork, player.limits.maxWorkPerFrame);
        // The meter was really run down, and it is said once however often.
        EXPECT_GT(p.mostWork, player.limits.maxWorkPerFrame * 9 / 10);
        EXPECT_EQ(linesWith(p.warnings, kOverBudget), 1);
        if (c.drawsSome) EXPECT_TRUE(p.painted);
    }
}

TEST(SwfBudget, TheBudgetScalesWithTheLimitAndCutsAtIt)
{
    flash::Player player;
    player.limits.maxWorkPerFrame = 200000;
    // 20 gradients in 4 placements make 80 layers of 76 800 pixels, about 6.1 million pixels,
    // against a limit of 200 000 units.
    auto root = player.loadMemory(hostile::gradientLayers(20, 4), "gradients");
    ASSERT_TRUE(root);
    const Played p = play(*root, 3, hostile::W, hostile::H);
    EXPECT_LE(p.mostWork, 200000u);
    EXPECT_TRUE(p.painted);
    EXPECT_EQ(linesWith(p.warnings, "more than 200000 units"), 1);
}

TEST(SwfBudget, ClipMasksCostAFewPicturesWhateverTheirNesting)
{
    const size_t area = static_cast<size_t>(hostile::W) * hostile::H;
    struct Case {
        int layers;
        bool redShows;  // within the nesting allowed, the clipped square shows
    };
    // 8 and 9 stand on either side of the nesting limit. With one byte a pixel for each mask, 1
    // layer takes 76 800 bytes and 8 take 614 400; 9 and 19000 must take no more than 8 do.
    for (const Case c : {Case{1, true}, Case{8, true}, Case{9, false}, Case{19000, false}}) {
        SCOPED_TRACE(c.layers);
        const swfw::Bytes file = hostile::nestedClips(c.layers);
        EXPECT_LT(file.size(), 64u << 10);
        flash::Player player;
        auto root = player.loadMemory(file, "clips");
        ASSERT_TRUE(root) << player.error();
        // With a transparent background, a pixel nothing has painted reads 0, which is what the
        // too deeply nested cases expect.
        root->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
        std::vector<uint32_t> px;
        root->render(px, hostile::W, hostile::H);
        EXPECT_LE(root->lastMaskBytes(), static_cast<size_t>(player.limits.maxClipNesting) * area);
        EXPECT_EQ(root->lastMaskBytes(), std::min(c.layers, player.limits.maxClipNesting) * area);
        EXPECT_LE(root->lastFrameWork(), player.limits.maxWorkPerFrame);
        // (150, 120) is the middle of the red square. Past the limit the square must vanish, not
        // appear unclipped.
        EXPECT_EQ(px[static_cast<size_t>(120) * hostile::W + 150], c.redShows ? 0xFFFF0000u : 0u);
        // This text and the cases at 8 and 9 rely on the default maxClipNesting, so a change of
        // that default must be carried through to them.
        EXPECT_EQ(linesWith(root->warnings(), "clip layers nest deeper than 8"), c.redShows ? 0 : 1);
    }
}

TEST(SwfBudget, WhatTheParserBuildsIsBoundedByWhatTheFileHolds)
{
    flash::Limits small;
    small.maxParsedBytes = 1u << 20;
    struct Case {
        const char* name;
        swfw::Bytes file;
        flash::Limits limits;
        size_t maxParsed;    // bytes the parts may take
        const char* warning;  // null: nothing cut
    };
    // The bounds follow from the counts: 100 sprites x 10 000 frames are a million TimelineFrames,
    // with 10 000 more and 64 KB as slack, while the 2 million removals may leave at most 260 000
    // PlaceTags.
    const Case cases[] = {
        {"300 000 style changes that set nothing, then a rectangle", hostile::emptyStyleChanges(300000), {}, 4096,
         nullptr},
        {"10 million style changes that set nothing", hostile::emptyStyleChanges(10000000), {}, 4096,
         "records; the rest is cut"},
        {"2 million removals in a sprite", hostile::spriteTags(2000000), {}, 260000 * sizeof(flash::PlaceTag),
         "placement and removal tags; the rest are ignored"},
        {"100 sprites of 10 000 empty frames", hostile::spriteTags(1, 100, 10000), {},
         1010000 * sizeof(flash::TimelineFrame) + 65536, nullptr},
        {"the same with 1 MB for the parts", hostile::spriteTags(1, 100, 10000), small, 1u << 20,
         "the movie's parts take more than 1 MB; the rest is cut"},
        {"200 000 placements of a character never defined", hostile::undefinedPlacements(200000), {},
         200001 * sizeof(std::pair<int, uint32_t>) + 65536,
         "more warnings are not listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.file.size(), 256u << 10);
        flash::Player player;
        // Must come before loadMemory, as these limits act while the file is parsed.
        player.limits = c.limits;
        auto root = player.loadMemory(c.file, c.name);
        ASSERT_TRUE(root) << player.error();
        const flash::Movie& movie = root->movie();
        EXPECT_LE(movie.parsedBytes, c.maxParsed);
        // Measured against the inflated size, since repeated tags compress to almost nothing. 300
        // 000 style changes of six bits are 225 000 bytes, which allows about 9 MB of parts.
        EXPECT_LE(movie.parsedBytes, 40 * hostile::inflatedSize(c.file));
        // The one extra entry is the closing line saying that more warnings are not listed.
        EXPECT_LE(movie.warnings.size(), c.limits.maxWarnings + 1);
        // The message after the second check is built only if that check fails, when the list has
        // an entry for front() to return.
        if (c.warning) EXPECT_EQ(linesWith(movie.warnings, c.warning), 1);
        else EXPECT_EQ(movie.warnings.size(), 0u) << movie.warnings.front();
    }
    // Style changes between edges take no room, and the rectangle after them still fills.
    flash::Player player;
    auto root = player.loadMemory(hostile::emptyStyleChanges(300000), "style changes");
    ASSERT_TRUE(root);
    const flash::Shape& shape = root->movie().character(1)->shape;
    ASSERT_EQ(shape.groups.size(), 2u);
    // The 300 000 changes share one path instead of leaving one each; the second group comes from
    // the new styles before the rectangle.
    EXPECT_EQ(shape.groups[0].paths.size(), 1u);
    std::vector<uint32_t> px;
    root->render(px, hostile::W, hostile::H);
    EXPECT_EQ(px[static_cast<size_t>(hostile::H / 2) * hostile::W + hostile::W / 2], 0xFFFF0000u);
}

// Numbers far out of int's range on the way to pixels: a 65535-twip line
// and a far-bent curve under two 16384-fold scalings. Every conversion
// saturates (the sanitizer build finds any that does not); the line, wider
// than the stage, covers it.
TEST(SwfBudget, FarOutNumbersSaturateOnTheirWayToPixels)
{
    swfw::Shape s(3);
    swfw::Line line;
    line.width = 65535;
    line.color = {0, 0, 0, 255};
    s.lines.push_back(line);
    s.style(0, 0, 1);
    s.moveTo(0, 0);
    s.lineTo(20, 0);
    s.curveTo(60000, 60000, 40, 0);
    swfw::Tags t;
    t.shape(1, s);
    // Sprite 2 holds the shape and sprite 3 holds sprite 2, so the scalings multiply to about 268
    // million. The line's 65535 twips then come to some 880 000 million pixels, far beyond a
    // 32-bit int.
    for (uint16_t id = 2; id <= 3; ++id) {
        swfw::Tags inner;
        swfw::Place p;
        p.character = id - 1;
        p.hasMatrix = true;
        p.matrix = swfw::Matrix::scale(16383.99, 16383.99);  // the largest a matrix holds
        inner.place(p);
        inner.showFrame();
        t.tag(39, swfw::spriteBody(id, 1, inner));
    }
    swfw::Place top;
    top.character = 3;
    t.place(top);
    t.showFrame();
    flash::Player player;
    auto root = player.loadMemory(swfw::movie(t, hostile::W, hostile::H, 12, 1, false), "far out");
    ASSERT_TRUE(root) << player.error();
    root->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
    std::vector<uint32_t> px;
    root->render(px, hostile::W, hostile::H);
    EXPECT_LE(root->lastFrameWork(), player.limits.maxWorkPerFrame);
    // Opaque black can only come from the line, as the background was made transparent.
    EXPECT_EQ(px[static_cast<size_t>(hostile::H / 2) * hostile::W + hostile::W / 2], 0xFF000000u);
}

TEST(SwfBudget, RealMoviesStayFarBelowTheBudget)
{
    using namespace fixtures;
    std::vector<Bytes> movies = {oneShape(circleShape(50, 40, 30, kBlue)), oneShape(gradientShape(0x12, 10, 0, 90, 80, kWhite, kRed)),
                                 nestedSprites(), button(), clipMask(), styleGroupsAndLine()};
    // Read in binary through stream buffer iterators, which keep every byte, whitespace included.
    // A file that does not open yields empty Bytes.
    std::ifstream lantern(std::string(DEMO_DIR) + "/GRAPH/MENU/lantern.swf", std::ios::binary);
    movies.emplace_back(std::istreambuf_iterator<char>(lantern), std::istreambuf_iterator<char>());
    for (size_t i = 0; i < movies.size(); ++i) {
        // Traces 0 to 5 are the fixtures in the order listed; 6 is the lantern.
        SCOPED_TRACE(i);
        flash::Player player;
        auto root = player.loadMemory(movies[i], "movie");
        ASSERT_TRUE(root) << player.error();
        // Drawn four times its size, as on a large window.
        const Played p = play(*root, 3, root->width() * 4, root->height() * 4);
        // The 100 x 80 fixtures are drawn at 400 x 320, 16 times the pixels, and must still leave
        // half of the budget unused.
        EXPECT_LT(p.mostWork, player.limits.maxWorkPerFrame / 2);
        EXPECT_EQ(linesWith(p.warnings, kOverBudget), 0);
        // Keeps a low work count from passing merely because nothing was drawn.
        EXPECT_TRUE(p.painted);
    }
}
