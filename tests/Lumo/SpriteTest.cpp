/*
 * Draws sprites into an in-memory back buffer and checks the covered box and single pixels against
 * numbers worked out by hand. The usual path is to write a picture file, load it through the store
 * as a Texture, wrap it in a Sprite, draw, then measure with drawnBox and pixelAt. The frame, the
 * current colour and the device states outlast a draw, so tests clear the screen between
 * measurements and set the colour before the draws it should affect. Draw takes half a pixel off
 * the position, which is why many positions end in .5: 100.5 puts the left edge exactly on 100.
 */
#include "Lumo/DrawTestSupport.h"

#include "Lumo/Sprite.h"
#include "Lumo/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace lumo;
using namespace drawtest;

namespace {

// Pixel centres lie on integer coordinates and edges follow the top-left
// rule: a quad from x0 to x1 covers the pixels ceil(x0) .. ceil(x1) - 1.
Box coverage(double x0, double y0, double x1, double y1)
{
    // The box is inclusive at both ends. For 74.5 to 124.5 this gives 75 and 125 - 1 = 124, which
    // is 50 pixels. An edge exactly on a pixel counts at the start but not at the end: 10 to 42
    // covers 10..41, so quads that touch never share a pixel.
    Box b;
    b.x0 = static_cast<int>(std::ceil(x0));
    b.x1 = static_cast<int>(std::ceil(x1)) - 1;
    b.y0 = static_cast<int>(std::ceil(y0));
    b.y1 = static_cast<int>(std::ceil(y1)) - 1;
    return b;
}

// Fixture that keeps the sprites made by whiteSprite alive for the length of one test and drops
// them before the base fixture shuts down.
class SpriteTest : public DrawTest {
protected:
    // An opaque 50 x 30 picture, white, from the store.
    Sprite* whiteSprite(const char* name = "white.png", int w = 50, int h = 30)
    {
        // These checks are EXPECT because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer. After a failure the code therefore runs
        // on, even with a null texture.
        EXPECT_TRUE(writeSolid(file(name), w, h, 0xFFFFFFFFu));
        Texture* t = store()->Load<Texture>(file(name));
        EXPECT_NE(t, nullptr);
        sprites.emplace_back(new Sprite(t, Rect(0, 0, 1, 1)));
        sprites.back()->resizeTexture();
        return sprites.back().get();
    }
    void TearDown() override
    {
        // The members of the fixture are destroyed only after TearDown has returned, so without
        // this line the sprites would outlive whatever DrawTest::TearDown takes down.
        sprites.clear();
        DrawTest::TearDown();
    }
    // Held by pointer so that the address whiteSprite returns stays valid when a later call makes
    // the vector grow.
    std::vector<std::unique_ptr<Sprite>> sprites;
};

} // namespace

TEST_F(SpriteTest, DrawCoversTheSpecifiedPixels)
{
    Sprite* s = whiteSprite();
    EXPECT_EQ(s->Width(), 50.0f);
    EXPECT_EQ(s->Height(), 30.0f);
    s->Draw(Point2d(100, 100), DrawingAlignment::Center);
    // 74.5 .. 124.5 across, 84.5 .. 114.5 down.
    EXPECT_EQ(drawnBox(), (Box{75, 85, 124, 114}));
    // The box shows only how far the drawing reaches; this checks that its corner pixel has the
    // full colour and is not a blended edge.
    EXPECT_EQ(pixelAt(75, 85), 0xFFFFFFu);
}

// Top-left corner = position - 0.5 - the alignment's offset; unknown values
// anchor at the top-left.
TEST_F(SpriteTest, EveryAlignmentIncludingUnknownValues)
{
    // The alignment is a plain int so the table can also hold values outside the enumeration. dx
    // and dy are the offsets expected for a 50 x 30 sprite.
    struct Case {
        int alignment;
        float dx, dy;
    };
    const Case cases[] = {
        {DrawingAlignment::Center, 25, 15},      {DrawingAlignment::TopLeft, 0, 0},
        {DrawingAlignment::TopRight, 50, 0},     {DrawingAlignment::BotLeft, 0, 30},
        {DrawingAlignment::BotRight, 50, 30},    {DrawingAlignment::BottomMiddle, 25, 30},
        {DrawingAlignment::TopMiddle, 25, 0},    {DrawingAlignment::LeftMiddle, 0, 15},
        {DrawingAlignment::RightMiddle, 50, 15}, {-1, 0, 0}, {9, 0, 0}, {1000, 0, 0},
    };
    Sprite* s = whiteSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        video()->ClearScreen();
        s->Draw(Point2d(300, 200), static_cast<DrawingAlignment::Alignment>(c.alignment));
        // BotRight, for example: x0 = 300 - 0.5 - 50 = 249.5 and y0 = 200 - 0.5 - 30 = 169.5,
        // which covers 250..299 across and 170..199 down.
        const double x0 = 300 - 0.5 - c.dx, y0 = 200 - 0.5 - c.dy;
        EXPECT_EQ(drawnBox(), coverage(x0, y0, x0 + 50, y0 + 30));

        video()->ClearScreen();
        s->DrawScaled(Point2d(300, 200), static_cast<DrawingAlignment::Alignment>(c.alignment), 1.0f);
        EXPECT_EQ(drawnBox(), coverage(x0, y0, x0 + 50, y0 + 30));

        // Rotation by 0 has no half-pixel shift.
        video()->ClearScreen();
        // Without the shift the BotRight edge lies on 250 exactly, and rounding up gives the same
        // first pixel as 249.5 does.
        s->DrawScaledAndRotated(Point2d(300, 200), static_cast<DrawingAlignment::Alignment>(c.alignment), 1, 0);
        EXPECT_EQ(drawnBox(), coverage(x0 + 0.5, y0 + 0.5, x0 + 50.5, y0 + 30.5));
    }
}

TEST_F(SpriteTest, DrawScaledKeepsTheUnscaledCentre)
{
    Sprite* s = whiteSprite();
    struct Case {
        float scale;
        int alignment;
    };
    for (const Case& c : {Case{2.0f, DrawingAlignment::TopLeft}, Case{0.5f, DrawingAlignment::TopLeft},
                          Case{2.0f, DrawingAlignment::Center}, Case{3.0f, DrawingAlignment::BotRight}}) {
        SCOPED_TRACE(c.scale);
        video()->ClearScreen();
        s->DrawScaled(Point2d(400, 300), static_cast<DrawingAlignment::Alignment>(c.alignment), c.scale);
        Point2d off = DrawingAlignment::Offset(c.alignment, 50 * c.scale, 30 * c.scale);
        // Half of the growth is taken off the position, then the alignment offset, which is
        // computed from the scaled size. TopLeft at scale 2: x = 400 - 25 = 375, so the quad runs
        // from 374.5 to 474.5 around 424.5, the same centre as the unscaled 399.5 to 449.5. At
        // scale 0.5 the term turns negative and moves the corner inwards, to x = 412.5.
        const double x = 400 - 50 * (c.scale - 1) / 2 - off.X, y = 300 - 30 * (c.scale - 1) / 2 - off.Y;
        EXPECT_EQ(drawnBox(), coverage(x - 0.5, y - 0.5, x - 0.5 + 50 * c.scale, y - 0.5 + 30 * c.scale));
    }
}

TEST_F(SpriteTest, DrawScaledAtOneMatchesDrawPixelForPixel)
{
    // The colour changes with every column and row, so a picture sampled one texel off would
    // differ. The largest values, 36 * 6 = 216 and 22 * 10 = 220, still fit in their bytes and do
    // not spill into the next channel.
    ASSERT_TRUE(writePicture(file("grad.png"), 37, 23, [](int x, int y) {
        return 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 10) << 8 | 0x40u;
    }));
    Sprite s(store()->Load<Texture>(file("grad.png")), Rect(0, 0, 1, 1));
    s.Draw(Point2d(123.25f, 77.75f), DrawingAlignment::Center);
    // Copied out before the clear, because both draws go to the same back buffer.
    std::vector<uint32_t> first(softDevice()->BackBuffer(), softDevice()->BackBuffer() + 1024 * 768);
    video()->ClearScreen();
    s.DrawScaled(Point2d(123.25f, 77.75f), DrawingAlignment::Center, 1.0f);
    std::vector<uint32_t> second(softDevice()->BackBuffer(), softDevice()->BackBuffer() + 1024 * 768);
    EXPECT_TRUE(first == second);
    // Two blank frames would also compare equal, so make sure something was drawn.
    EXPECT_FALSE(drawnBox().empty());
}

TEST_F(SpriteTest, RotationTurnsClockwiseAboutTheCentre)
{
    // Red top-left pixel, the rest white.
    ASSERT_TRUE(writePicture(file("mark.png"), 50, 30,
                             [](int x, int y) { return x < 5 && y < 5 ? 0xFFFF0000u : 0xFFFFFFFFu; }));
    Sprite s(store()->Load<Texture>(file("mark.png")), Rect(0, 0, 1, 1));
    // The quarter turn swaps the half sizes around the centre: 125 - 15 to 125 + 15 across and 115
    // - 25 to 115 + 25 down. The red 5 x 5 mark lands on 135..139, 90..94; a turn the other way
    // would put it at the bottom left.
    s.DrawScaledAndRotated(Point2d(100, 100), DrawingAlignment::TopLeft, 1, 90);
    // Centre (125, 115); turned a quarter: 30 wide, 50 tall.
    EXPECT_EQ(drawnBox(), (Box{110, 90, 139, 139}));
    EXPECT_EQ(pixelAt(138, 91), 0xFF0000u);   // the top-left corner went to the top right
    EXPECT_EQ(pixelAt(111, 91), 0xFFFFFFu);

    video()->ClearScreen();
    // Scaling here grows away from the anchor: the quad starts at 100, where DrawScaled with the
    // same arguments would start 25 pixels further left. The mark is now 10 x 10 and ends up in
    // the bottom right corner.
    s.DrawScaledAndRotated(Point2d(100, 100), DrawingAlignment::TopLeft, 2, 180);
    // Centre (150, 130), 100 x 60, upside down.
    EXPECT_EQ(drawnBox(), (Box{100, 100, 199, 159}));
    EXPECT_EQ(pixelAt(198, 158), 0xFF0000u);
}

// BotRight anchors a rotated sprite on the texture's whole pixel size (as
// resizeTexture recorded it), not on the drawn sub-section.
TEST_F(SpriteTest, RotatedBotRightUsesTheWholeTexture)
{
    ASSERT_TRUE(writeSolid(file("wide.png"), 100, 30, 0xFFFFFFFFu));
    Sprite s(store()->Load<Texture>(file("wide.png")), Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(s.Width(), 50.0f);
    EXPECT_EQ(s.realWidth(), 0.0f);  // not until resizeTexture
    // With a recorded size of 0 the BotRight offset is 0 as well, so the sprite is drawn as if
    // anchored at its top-left.
    s.DrawScaledAndRotated(Point2d(300, 300), DrawingAlignment::BotRight, 1, 0);
    EXPECT_EQ(drawnBox(), (Box{300, 300, 349, 329}));
    s.resizeTexture();
    EXPECT_EQ(s.realWidth(), 100.0f);
    // 128 and 32 are the next powers of two that hold 100 and 30; they are not used for anchoring,
    // as the boxes below show.
    EXPECT_EQ(s.fullWidth(), 128.0f);
    EXPECT_EQ(s.fullHeight(), 32.0f);
    video()->ClearScreen();
    // The offset is now the whole 100 x 30 although only 50 pixels are drawn: 300 - 100 = 200, so
    // the box is 200..249 and ends well short of the anchor.
    s.DrawScaledAndRotated(Point2d(300, 300), DrawingAlignment::BotRight, 1, 0);
    EXPECT_EQ(drawnBox(), (Box{200, 270, 249, 299}));
    video()->ClearScreen();
    // TopRight does go by the drawn width: 300 - 50 = 250, so the box ends right at the anchor.
    s.DrawScaledAndRotated(Point2d(300, 300), DrawingAlignment::TopRight, 1, 0);
    EXPECT_EQ(drawnBox(), (Box{250, 300, 299, 329}));
}

TEST_F(SpriteTest, SubSectionPicksThePartOfTheTexture)
{
    // Left half red, right half blue.
    ASSERT_TRUE(writePicture(file("two.png"), 64, 16,
                             [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; }));
    // The Rect holds left, top, width and height as fractions of the picture: the section starts
    // at column 32 and is 32 wide, hence the box 10..41. Both end pixels are checked for blue so
    // that no red gets in at the seam.
    Sprite s(store()->Load<Texture>(file("two.png")), Rect(0.5f, 0, 0.5f, 1));
    s.Draw(Point2d(10.5f, 10.5f), DrawingAlignment::TopLeft);
    EXPECT_EQ(drawnBox(), (Box{10, 10, 41, 25}));
    EXPECT_EQ(pixelAt(10, 10), 0x0000FFu);
    EXPECT_EQ(pixelAt(41, 25), 0x0000FFu);
}

// In an 800 x 600 window both factors are 0.78125.
TEST_F(SpriteTest, DrawsScaleTo800x600)
{
    openWindow(800, 600);
    EXPECT_FLOAT_EQ(video()->gameScaleWidth, 0.78125f);
    EXPECT_FLOAT_EQ(video()->gameScaleHeight, 0.78125f);
    video()->ClearScreen();
    Sprite* s = whiteSprite();
    s->Draw(Point2d(100, 100), DrawingAlignment::TopLeft);
    const double k = 0.78125;
    // Draw takes the half pixel off before scaling: 99.5 * 0.78125 = 77.73, so the first pixel is
    // 78.
    EXPECT_EQ(drawnBox(), coverage(99.5 * k, 99.5 * k, 99.5 * k + 50 * k, 99.5 * k + 30 * k));

    video()->ClearScreen();
    s->DrawScaled(Point2d(100, 100), DrawingAlignment::TopLeft, 2);
    // DrawScaled takes the half pixel off after the window factor: 75 * 0.78125 - 0.5 = 58.09,
    // where taking it off first would give 58.20. The rotated draw below has no half pixel at all.
    const double x = (100 - 25) * k - 0.5, y = (100 - 15) * k - 0.5;
    EXPECT_EQ(drawnBox(), coverage(x, y, x + 100 * k, y + 60 * k));

    video()->ClearScreen();
    s->DrawScaledAndRotated(Point2d(100, 100), DrawingAlignment::TopLeft, 1, 0);
    EXPECT_EQ(drawnBox(), coverage(100 * k, 100 * k, 150 * k, 130 * k));
}

// A window of another shape keeps the picture's shape: one factor for both
// axes, the picture centred between bars (here 320 pixels left and right).
TEST_F(SpriteTest, DrawsLetterboxedInAWideWindow)
{
    // The smaller of 1280 / 1024 = 1.25 and 480 / 768 = 0.625 applies to both axes. The picture is
    // then 1024 * 0.625 = 640 wide, which leaves (1280 - 640) / 2 = 320 on each side.
    openWindow(1280, 480);
    EXPECT_FLOAT_EQ(video()->gameScaleWidth, 0.625f);
    EXPECT_FLOAT_EQ(video()->gameScaleHeight, 0.625f);
    video()->ClearScreen();
    Sprite* s = whiteSprite("white.png", 64, 64);
    s->Draw(Point2d(512.5f, 384.5f), DrawingAlignment::TopLeft);
    EXPECT_EQ(drawnBox(), coverage(320 + 512 * 0.625, 384 * 0.625, 320 + 576 * 0.625, 448 * 0.625));
    // Nothing lands in the bars, even from a sprite that reaches past the screen.
    s->Draw(Point2d(-32.5f, 100.5f), DrawingAlignment::TopLeft);
    s->Draw(Point2d(1000.5f, 100.5f), DrawingAlignment::TopLeft);
    // The screen was not cleared, so the box spans all three draws. The outer two are cut at 320
    // and 960, their top edge is at 100 * 0.625, and the bottom edge is still that of the first
    // sprite, 448 * 0.625.
    EXPECT_EQ(drawnBox(), coverage(320, 100 * 0.625, 960, 448 * 0.625));
}

// Source texel (200, 100, 40, alpha 128) over destination (60, 120, 240):
// each mode's factors worked out by hand.
TEST_F(SpriteTest, EveryBlendModeThroughBind)
{
    ASSERT_TRUE(writeSolid(file("dst.png"), 16, 16, 0xFF3C78F0u));
    ASSERT_TRUE(writeSolid(file("src.png"), 16, 16, 0x80C86428u));
    Sprite dst(store()->Load<Texture>(file("dst.png")), Rect(0, 0, 1, 1));
    Sprite src(store()->Load<Texture>(file("src.png")), Rect(0, 0, 1, 1));
    // The destination picture is opaque, so mode 0 puts its exact colour on the frame as a known
    // base.
    dst.blendType = 0;
    struct Case {
        int mode;
        uint32_t expected;
    };
    // Channel products are divided by 255 and sums stop at 255. Red in mode 4 is 200 + 60 * 200 /
    // 255 = 247, and in mode 2 it is 200 + 60 = 260, cut to 255. Modes 5 and 6 share a result
    // because alpha 128 and its complement 127 differ by less than one colour step here.
    const Case cases[] = {
        {0, 0x826E8Cu},  // src*a + dst*(1-a): 130, 110, 140
        {1, 0x826E8Cu},
        {2, 0xFFDCFFu},  // one, one: 255, 220, 255
        {3, 0xA0AAFFu},  // src*a + dst: 160, 170, 255
        {4, 0xF7934Eu},  // src + dst*src: 247, 147, 78
        {5, 0x93613Au},  // src*a + dst*src: 147, 97, 58
        {6, 0x93613Au},  // src*(1-a) + dst*src: 147, 97, 58
        {7, 0xA67ECDu},  // src*(1-dst) + dst*(1-src): 166, 126, 205
        {8, 0x6BA7FFu},  // src*dst + dst: 107, 167, 255
        {9, 0x0D49CAu},  // dst*(1-src): 13, 73, 202
        {12, 0x826E8Cu}, // unknown modes blend like 0
        {-3, 0x826E8Cu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        video()->ClearScreen();
        // The base has to be drawn anew for each mode, since the source draw overwrites it.
        dst.Draw(Point2d(100.5f, 100.5f), DrawingAlignment::TopLeft);
        src.blendType = c.mode;
        src.Draw(Point2d(100.5f, 100.5f), DrawingAlignment::TopLeft);
        EXPECT_TRUE(near(pixelAt(108, 108), c.expected, 1))
            << std::hex << pixelAt(108, 108) << " expected " << c.expected;
    }
}

TEST_F(SpriteTest, JpegAndBmpDrawOpaqueWhateverTheColourAlpha)
{
    ASSERT_TRUE(writeSolid(file("back.png"), 16, 16, 0xFF0000FFu));
    Sprite back(store()->Load<Texture>(file("back.png")), Rect(0, 0, 1, 1));
    for (const char* name : {"front.jpg", "front.bmp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeSolid(file(name), 16, 16, 0xFFC0C040u));
        Sprite front(store()->Load<Texture>(file(name)), Rect(0, 0, 1, 1));
        // Each of these modes would let the blue back show if the front were blended: mode 1 by
        // half, mode 2 by adding it, mode 9 by keeping what the front does not cover.
        for (int mode : {1, 2, 9}) {
            video()->ClearScreen();
            // The previous pass left the colour at half alpha, and the back is a PNG, which would
            // blend with it.
            video()->SetColor(1, 1, 1, 1);
            back.Draw(Point2d(20.5f, 20.5f), DrawingAlignment::TopLeft);
            video()->SetColor(1, 1, 1, 0.5f);
            front.blendType = mode;
            front.Draw(Point2d(20.5f, 20.5f), DrawingAlignment::TopLeft);
            // The tolerance is wider than for the PNG below because JPEG compression does not keep
            // colours exactly.
            EXPECT_TRUE(near(pixelAt(28, 28), 0xC0C040u, 3)) << std::hex << pixelAt(28, 28);
        }
    }
    // A PNG at the same colour alpha does blend.
    ASSERT_TRUE(writeSolid(file("front.png"), 16, 16, 0xFFC0C040u));
    Sprite png(store()->Load<Texture>(file("front.png")), Rect(0, 0, 1, 1));
    video()->ClearScreen();
    video()->SetColor(1, 1, 1, 1);
    back.Draw(Point2d(20.5f, 20.5f), DrawingAlignment::TopLeft);
    video()->SetColor(1, 1, 1, 0.5f);
    png.Draw(Point2d(20.5f, 20.5f), DrawingAlignment::TopLeft);
    // alpha 127/255: 192*127/255 = 95.6, 64*127 + 255*128 over 255 = 159.9
    EXPECT_TRUE(near(pixelAt(28, 28), 0x6060A0u, 1)) << std::hex << pixelAt(28, 28);
}

TEST_F(SpriteTest, SetColorTintsLaterDraws)
{
    Sprite* s = whiteSprite();
    video()->SetColor(0.5f, 1.0f, 0.0f, 1.0f);
    s->Draw(Point2d(10.5f, 10.5f), DrawingAlignment::TopLeft);
    EXPECT_EQ(pixelAt(20, 20), 0x7FFF00u);  // 0.5 x 255 truncates to 127
    video()->SetColor(0.2f, 0.4f, 0.6f, 1.0f);
    // The sampled pixel (225, 215) is the centre of the 50 x 30 sprite, which stays covered at any
    // angle. The tint 0.2, 0.4, 0.6 times 255 is 51, 102, 153, or 336699 in hex.
    s->DrawScaledAndRotated(Point2d(200, 200), DrawingAlignment::TopLeft, 1, 45);
    EXPECT_EQ(pixelAt(225, 215), 0x336699u);
    video()->SetColor(1, 1, 1, 1);
}

TEST_F(SpriteTest, TransparentPixelsLeaveTheFrameAlone)
{
    // The left ten columns are red with alpha 0. If alpha were ignored they would show and the box
    // would start at 50 instead of 60.
    ASSERT_TRUE(writePicture(file("holes.png"), 20, 20,
                             [](int x, int) { return x < 10 ? 0x00FF0000u : 0xFF00FF00u; }));
    Sprite s(store()->Load<Texture>(file("holes.png")), Rect(0, 0, 1, 1));
    s.Draw(Point2d(50.5f, 50.5f), DrawingAlignment::TopLeft);
    EXPECT_EQ(drawnBox(), (Box{60, 50, 69, 69}));
}

TEST_F(SpriteTest, SpriteWithoutTextureOrWithAnEmptyOneDrawsNothing)
{
    Sprite none;
    EXPECT_EQ(none.blendType, 1);
    EXPECT_EQ(none.Width(), 0.0f);
    none.Draw(Point2d(10, 10), DrawingAlignment::TopLeft);
    none.DrawScaled(Point2d(10, 10), DrawingAlignment::TopLeft, 2);
    none.DrawScaledAndRotated(Point2d(10, 10), DrawingAlignment::TopLeft, 2, 10);
    // This constructor takes ownership of the texture, unlike the raw pointer that comes from the
    // store.
    Sprite empty(std::unique_ptr<Texture>(new Texture()), Rect(0, 0, 1, 1));
    empty.Draw(Point2d(10, 10), DrawingAlignment::TopLeft);
    EXPECT_TRUE(drawnBox().empty());

    // Filled later, the same sprite draws it.
    ASSERT_TRUE(writeSolid(file("later.png"), 8, 8, 0xFFFFFFFFu));
    empty.getTexture()->m_Filename = file("later.png");
    empty.getTexture()->Reload();
    // The sprite was built while the texture was still empty, so its sizes are taken again after
    // the reload.
    empty.resizeTexture();
    empty.Draw(Point2d(10.5f, 10.5f), DrawingAlignment::TopLeft);
    EXPECT_EQ(drawnBox(), (Box{10, 10, 17, 17}));
}

// A lost device comes back through ResetDevice with its textures and the
// 2-D state; while lost nothing draws and a reset is refused.
TEST_F(SpriteTest, DeviceLossAndReset)
{
    // Over a black frame alpha 128 halves the colour: 255 becomes 128 and 128 becomes 64, the
    // 804000 expected below.
    ASSERT_TRUE(writeSolid(file("keep.png"), 40, 40, 0x80FF8000u));
    Sprite s(store()->Load<Texture>(file("keep.png")), Rect(0, 0, 1, 1));
    s.Draw(Point2d(100.5f, 100.5f), DrawingAlignment::TopLeft);
    const uint32_t before = pixelAt(120, 120);
    EXPECT_TRUE(near(before, 0x804000u, 1)) << std::hex << before;

    RenderDevice* device = video()->Device();
    device->SimulateLoss(CooperativeLevel::Lost);
    EXPECT_EQ(video()->TestCooperativeLevel(), CooperativeLevel::Lost);
    EXPECT_FALSE(video()->ResetDevice(1024, 768));
    video()->ClearScreen();
    s.Draw(Point2d(300.5f, 300.5f), DrawingAlignment::TopLeft);  // nothing happens

    // ResetDevice succeeds only from this state; while the device was Lost the same call returned
    // false.
    device->SimulateLoss(CooperativeLevel::NotReset);
    EXPECT_EQ(video()->TestCooperativeLevel(), CooperativeLevel::NotReset);
    // Chosen before the reset on purpose, to see that the reset puts this filter back and not a
    // default.
    video()->SetLinearFiltering();
    ASSERT_TRUE(video()->ResetDevice(1024, 768));
    EXPECT_EQ(video()->TestCooperativeLevel(), CooperativeLevel::Ok);
    // The device object itself stays the same, so the pointer taken before the loss is still
    // usable.
    EXPECT_EQ(video()->Device(), device);
    EXPECT_TRUE(device->States().alphaBlend);
    EXPECT_EQ(device->States().magFilter, Filter::Linear);  // the chosen filtering survives
    video()->ClearScreen();
    s.Draw(Point2d(100.5f, 100.5f), DrawingAlignment::TopLeft);
    EXPECT_EQ(pixelAt(120, 120), before);
    EXPECT_EQ(drawnBox(), (Box{100, 100, 139, 139}));
    video()->SetPointFiltering();
}

TEST_F(SpriteTest, TextureStatesAfterLoadAndBind)
{
    ASSERT_TRUE(writeSolid(file("s.png"), 8, 8, 0xFFFFFFFFu));
    ASSERT_TRUE(writeSolid(file("s.jpg"), 8, 8, 0xFFFFFFFFu));
    // Set the opposite of what loading should leave behind, otherwise the checks after Load could
    // pass without Load changing anything.
    RenderStates& st = video()->Device()->MutableStates();
    st.addressU = st.addressV = AddressMode::Wrap;
    st.textureWrap = true;
    video()->Device()->SetStates(st);
    Texture* png = store()->Load<Texture>(file("s.png"));
    EXPECT_EQ(video()->Device()->States().addressU, AddressMode::Mirror);
    EXPECT_EQ(video()->Device()->States().addressV, AddressMode::Mirror);
    EXPECT_FALSE(video()->Device()->States().textureWrap);
    // Mode 3 is source times alpha plus destination, hence the factors SrcAlpha and One.
    png->Bind(3);
    EXPECT_TRUE(video()->Device()->States().alphaBlend);
    EXPECT_TRUE(video()->Device()->States().alphaTest);
    EXPECT_EQ(video()->Device()->States().alphaOp, StageOp::Modulate);
    EXPECT_EQ(video()->Device()->States().srcBlend, BlendFactor::SrcAlpha);
    EXPECT_EQ(video()->Device()->States().destBlend, BlendFactor::One);
    // Binding a JPEG turns off the blending and alpha test that the PNG bind just switched on,
    // even though mode 1 blends for a PNG.
    store()->Load<Texture>(file("s.jpg"))->Bind(1);
    EXPECT_FALSE(video()->Device()->States().alphaBlend);
    EXPECT_FALSE(video()->Device()->States().alphaTest);
}

// A batch places and tints each copy exactly as the single draw does, with
// one texture bind for all of them.
TEST_F(SpriteTest, BatchDrawsWhatSingleDrawsDraw)
{
    ASSERT_TRUE(writePicture(file("dot.png"), 16, 16, [](int x, int y) {
        return (x + y) % 3 ? 0xFFFFFFFFu : 0x80FFFFFFu;
    }));
    Texture* t = store()->Load<Texture>(file("dot.png"));
    ASSERT_NE(t, nullptr);
    sprites.emplace_back(new Sprite(t, Rect(0, 0, 1, 1)));
    Sprite* s = sprites.back().get();
    // BotRight anchors on the recorded texture size, so it has to be recorded before the
    // comparison.
    s->resizeTexture();
    s->blendType = 3;
    // Position, scale, angle and tint all differ between the copies, so one that picked up its
    // neighbour's values would change the frame.
    const SpriteInstance copies[] = {
        {Point2d(100, 100), 1.0f, 0.0f, Color(1, 0.5f, 0.25f, 1)},
        {Point2d(300, 120), 2.5f, 30.0f, Color(0.25f, 1, 0.5f, 0.5f)},
        {Point2d(500, 400), 0.4f, 200.0f, Color(1, 1, 1, 0.75f)},
    };
    for (auto alignment : {DrawingAlignment::TopLeft, DrawingAlignment::BotRight}) {
        SCOPED_TRACE(alignment);
        video()->ClearScreen();
        for (const SpriteInstance& c : copies) {
            video()->SetColor(c.color.R, c.color.G, c.color.B, c.color.A);
            s->DrawScaledAndRotated(c.pos, alignment, c.scale, c.angle);
        }
        std::vector<uint32_t> single(softDevice()->BackBuffer(), softDevice()->BackBuffer() + 1024 * 768);
        video()->ClearScreen();
        // Back to white, so that the tints in the batched frame can come only from the instances;
        // it is also the colour expected to remain afterwards.
        video()->SetColor(1, 1, 1, 1);
        s->DrawBatch(copies, 3, alignment);
        std::vector<uint32_t> batched(softDevice()->BackBuffer(), softDevice()->BackBuffer() + 1024 * 768);
        EXPECT_TRUE(single == batched);
        // Guards against two blank frames comparing equal. The first copy alone is 16 x 16, or 256
        // pixels.
        EXPECT_GT(std::count_if(batched.begin(), batched.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }), 200);
        // The graphics colour is the caller's, untouched by the batch.
        EXPECT_EQ(video()->activeColor.ToARGB(), 0xFFFFFFFFu);
    }
}
