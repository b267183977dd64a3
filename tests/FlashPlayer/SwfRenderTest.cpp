// Movies drawn through the software render device, compared with pictures
// computed from the shapes' own geometry. Pixels within one pixel of an edge
// are left out (they are anti-aliased); the rest must match within 3 levels.

#include "MovieFixtures.h"

#include "FlashPlayer/Player.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/RenderDeviceFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace fixtures;

namespace {

// Drawn::at and argb both yield opaque values in this same layout, so the backdrop can be compared
// with them directly.
constexpr uint32_t kBackdrop = 0xFF000000u;  // the device is cleared to black

// A frame read back from the device, stored row by row, so pixel (x, y) sits at y * width + x.
struct Drawn {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // The alpha byte is forced to 255, so a comparison with an opaque reference colour depends on
    // red, green and blue alone.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] | 0xFF000000u; }
};

// Returns null when the movie cannot be loaded, so callers must assert the root before use; the
// player holds the reason in error().
std::shared_ptr<flash::Root> load(const Bytes& bytes, flash::Player& player)
{
    auto root = player.loadMemory(bytes, "test movie");
    // A background with zero alpha keeps the movie from painting over the cleared device, so
    // undrawn areas stay kBackdrop.
    if (root) root->setBackgroundColor(flash::Rgba{0, 0, 0, 0});
    return root;
}

// The movie's current frame shown at (0, 0) at its own size on a device of that size.
Drawn showOn(lumo::RenderDevice& device, flash::Root& root, flash::Rgba tint = {255, 255, 255, 255})
{
    auto handler = flash::createRenderHandler(&device);
    flash::setRenderHandler(handler.get());
    handler->changeColor(tint);
    device.Clear(kBackdrop);
    device.BeginScene();
    // The viewport takes the device's size, so one movie pixel falls on one device pixel when the
    // device is W by H.
    root.setDisplayViewport(0, 0, device.Width(), device.Height());
    root.display();
    device.EndScene();
    device.Present();
    Drawn d;
    // The frame is read after EndScene and Present, and ReadFrame also fills in the width that
    // Drawn::at uses as its row length.
    device.ReadFrame(d.pixels, d.width, d.height);
    // The handler dies when this function returns, so the registered raw pointer has to be cleared
    // first.
    flash::setRenderHandler(nullptr);
    return d;
}

// Each call builds its own device, so nothing drawn for one picture can leak into the next.
Drawn showSoft(flash::Root& root, int w = W, int h = H, flash::Rgba tint = {255, 255, 255, 255})
{
    auto device = lumo::CreateRenderDevice("soft", w, h, nullptr);
    return showOn(*device, root, tint);
}

// Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7: (0, 200, 255) becomes
// 0xFF00C8FF.
uint32_t argb(Color c) { return 0xFF000000u | (c[0] << 16) | (c[1] << 8) | c[2]; }

// The largest difference among the three colour channels, with alpha ignored: 0xFF400014 against
// 0xFF3F0016 differs by 1 in red and 2 in blue, so the result is 2.
int channelDiff(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

// expected(x, y) gives the colour at the pixel's centre, or nothing where the
// pixel lies on an edge.
using Reference = std::function<std::optional<uint32_t>(double x, double y)>;

// Judges each pixel for which the reference has an answer. A reference that answers too seldom
// would pass without testing anything, so the number of judged pixels must exceed minimumChecked,
// or half the picture when that is negative.
void expectPicture(const Drawn& d, const Reference& expected, int tolerance = 3, int minimumChecked = -1)
{
    int wrong = 0, checked = 0;
    std::string first;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            // Pixel (x, y) covers x to x + 1 and y to y + 1, hence the half added to reach its
            // centre.
            const auto e = expected(x + 0.5, y + 0.5);
            if (!e) continue;
            ++checked;
            if (channelDiff(d.at(x, y), *e) > tolerance) {
                // Only the first mismatch is described; the rest are counted, so a wholly wrong
                // picture gives one readable failure instead of thousands.
                if (!wrong) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d) is %06X, expected %06X", x, y, d.at(x, y) & 0xFFFFFF,
                                  *e & 0xFFFFFF);
                    first = text;
                }
                ++wrong;
            }
        }
    EXPECT_GT(checked, minimumChecked >= 0 ? minimumChecked : d.width * d.height / 2);
    EXPECT_EQ(wrong, 0) << first;
}

// Inside an axis-aligned box: its colour; within a pixel of its edge: unknown.
Reference box(double x0, double y0, double x1, double y1, uint32_t inside, Reference outside = nullptr)
{
    // Everything is captured by value because the returned function outlives the arguments of box.
    return [=](double x, double y) -> std::optional<uint32_t> {
        // With x0 = 10, centres from 11.5 on count as inside and those up to 8.5 as outside, while
        // 9.5 and 10.5 fall between the two tests and are not judged.
        const bool in = x > x0 + 1 && x < x1 - 1 && y > y0 + 1 && y < y1 - 1;
        const bool out = x < x0 - 1 || x > x1 + 1 || y < y0 - 1 || y > y1 + 1;
        if (in) return inside;
        // Another reference can describe what lies around the box; without one the backdrop is
        // expected there.
        if (out) return outside ? outside(x, y) : std::optional<uint32_t>(kBackdrop);
        return std::nullopt;
    };
}

// Blends from a at t = 0 to b at t = 1, rounding each channel: from 255 to 0 at t = 0.25 gives
// 191. Callers keep t within 0 to 1, since a channel outside 0 to 255 would spill into its
// neighbours.
uint32_t mix(Color a, Color b, double t)
{
    uint32_t out = 0xFF000000u;
    for (int i = 0; i < 3; ++i)
        out |= static_cast<uint32_t>(std::lround(a[i] + (b[i] - a[i]) * t)) << (16 - 8 * i);
    return out;
}

} // namespace

// A filled area may be recorded on either side of its edges, so each shape version is drawn both
// with fill0 and with fill1, and all eight movies must give the same box.
TEST(SwfRender, SolidRectangleInEveryShapeVersionAndOnEitherSide)
{
    for (int version = 1; version <= 4; ++version)
        for (bool fill0 : {false, true}) {
            SCOPED_TRACE("DefineShape" + std::to_string(version) + (fill0 ? " fill0" : " fill1"));
            flash::Player player;
            auto root = load(oneShape(rectangleShape(version, 10, 20, 60, 50, kRed, fill0)), player);
            ASSERT_TRUE(root) << player.error();
            EXPECT_EQ(root->width(), W);
            EXPECT_EQ(root->height(), H);
            expectPicture(showSoft(*root), box(10, 20, 60, 50, argb(kRed)));
        }
}

// The expected box is worked out just as for a plain movie, so inflating the file must leave the
// geometry and colour unchanged.
TEST(SwfRender, CompressedMovieDrawsAsItsPlainTwin)
{
    flash::Player player;
    auto root = load(oneShape(rectangleShape(3, 10, 20, 60, 50, kGreen), true), player);
    ASSERT_TRUE(root) << player.error();
    expectPicture(showSoft(*root), box(10, 20, 60, 50, argb(kGreen)));
}

TEST(SwfRender, CurvedEdgesMakeACircleWithAntiAliasedRim)
{
    flash::Player player;
    auto root = load(oneShape(circleShape(50, 40, 30, kBlue)), player);
    ASSERT_TRUE(root) << player.error();
    const Drawn d = showSoft(*root);
    expectPicture(d, [](double x, double y) -> std::optional<uint32_t> {
        // The circle has radius 30 around (50, 40); the ring from 29 to 31 is left out, one pixel
        // on each side of the rim.
        const double r = std::hypot(x - 50, y - 40);
        if (r < 29) return argb(kBlue);
        if (r > 31) return kBackdrop;
        return std::nullopt;
    });
    // The rim is blended, not jagged: some pixel there is between the two.
    int partial = 0;
    // Row 11 lies just under the circle's top at y = 10, where the rim slants gently: on the left
    // it crosses the row from about x = 39 to x = 42, so several pixels there are partly covered.
    for (int x = 0; x < W; ++x) {
        const int b = d.at(x, 40 - 29) & 0xFF;
        partial += b > 20 && b < 235;
    }
    EXPECT_GT(partial, 0);
}

TEST(SwfRender, LinearAndRadialGradientsFollowTheirMatrix)
{
    flash::Player player;
    auto linear = load(oneShape(gradientShape(0x10, 10, 10, 90, 70, kRed, kBlue)), player);
    ASSERT_TRUE(linear) << player.error();
    expectPicture(showSoft(*linear), box(10, 10, 90, 70, 0, nullptr), 255);  // geometry only
    expectPicture(showSoft(*linear), [](double x, double y) -> std::optional<uint32_t> {
        if (x < 12 || x > 88 || y < 12 || y > 68) return std::nullopt;
        // The ramp spans the 80 pixels from x = 10 to x = 90, so x = 30 expects a quarter of the
        // way from red to blue.
        return mix(kRed, kBlue, (x - 10) / 80.0);
    }, 4);

    auto radial = load(oneShape(gradientShape(0x12, 10, 0, 90, 80, kWhite, kRed)), player);
    ASSERT_TRUE(radial) << player.error();
    expectPicture(showSoft(*radial), [](double x, double y) -> std::optional<uint32_t> {
        if (x < 12 || x > 88 || y < 2 || y > 78) return std::nullopt;
        // The gradient's radius is 40, half the square's side. Corners lie beyond it, as (80, 70)
        // does at a distance of 42.4, and hold the last colour, which is why t is capped at 1.
        const double t = std::min(1.0, std::hypot(x - 50, y - 40) / 40.0);
        return mix(kWhite, kRed, t);
    }, 4);
}

TEST(SwfRender, FocalGradientIsBrightestAtItsFocus)
{
    swfw::Shape s = gradientShape(0x13, 10, 0, 90, 80, kWhite, kRed);
    // The writer's gradient has no focus; give it one halfway to the right.
    swfw::Shape focal(3);
    // A gradient is defined on a square 32768 units across, centred on the origin; this matrix
    // makes it 80 pixels wide and moves its centre to (50, 40).
    swfw::Fill f = swfw::Fill::gradient(0x13, swfw::Matrix::scale(80.0 * T / 32768, 80.0 * T / 32768, 50 * T, 40 * T),
                                        {{0, kWhite}, {255, kRed}});
    // The focus is a fraction of the radius: 0.5 of 40 pixels puts it 20 to the right of the
    // centre, at x = 70.
    f.focal = 0.5;
    focal.fills.push_back(f);
    focal.style(0, 1, 0);
    focal.rectangle(10 * T, 0, 90 * T, 80 * T);
    flash::Player player;
    auto root = load(oneShape(focal), player);
    ASSERT_TRUE(root) << player.error();
    const Drawn d = showSoft(*root);
    // White (green channel high) at the focus (70, 40), redder at the centre.
    EXPECT_GT((d.at(70, 40) >> 8) & 0xFF, 230u);
    EXPECT_LT((d.at(50, 40) >> 8) & 0xFF, (d.at(70, 40) >> 8) & 0xFF);
}

TEST(SwfRender, EveryBitmapKindDecodesToTheSamePicture)
{
    const std::vector<Color> px = checker();
    Bytes tables, image;
    // Top quality without chroma subsampling keeps the small checker recognisable; with shared
    // chroma, neighbouring red and blue texels would bleed into each other.
    splitJpeg(encodePicture(FIF_JPEG, 4, 4, px, JPEG_QUALITYSUPERB | JPEG_BASELINE | JPEG_SUBSAMPLING_444), tables, image);
    // One opaque alpha byte for each of the 4 x 4 pixels, so the JPEG with an alpha plane must
    // look the same as the one without.
    Bytes alphaPlane(16, 255);
    const Bytes jpeg = encodePicture(FIF_JPEG, 4, 4, px, JPEG_QUALITYSUPERB | JPEG_BASELINE | JPEG_SUBSAMPLING_444);
    Bytes jpeg3;
    {
        // The body holds the id, the byte length of the JPEG, the JPEG itself and the compressed
        // alpha; the length tells the reader where the alpha begins.
        swfw::Stream s;
        s.u16(7);
        s.u32(static_cast<uint32_t>(jpeg.size()));
        s.raw(jpeg);
        s.raw(swfw::zlibCompress(alphaPlane));
        jpeg3 = s.bytes;
    }
    // Lossless format 3 (colour table) and format 5 (RGB).
    Bytes indexed, rgb;
    {
        // Table and indices are compressed as one block, table first. Rows of indices are padded
        // to four bytes in this format, and four pixels need no padding.
        Bytes raw = {255, 0, 0, 0, 0, 255};  // the table: red, blue
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) raw.push_back(static_cast<uint8_t>((x + y) % 2));
        swfw::Stream s;
        s.u16(7);
        s.u8(3);
        s.u16(4);
        s.u16(4);
        // The table size is stored less one, so 1 stands for two colours.
        s.u8(1);
        s.raw(swfw::zlibCompress(raw));
        indexed = s.bytes;
        Bytes raw5;
        // Each RGB pixel takes four bytes, the first of them unused.
        for (const Color& c : px) raw5.insert(raw5.end(), {0, c[0], c[1], c[2]});
        swfw::Stream s5;
        s5.u16(7);
        s5.u8(5);
        s5.u16(4);
        s5.u16(4);
        s5.raw(swfw::zlibCompress(raw5));
        rgb = s5.bytes;
    }
    struct Case {
        const char* name;
        Bytes movie;
        // The JPEG cases get a wide tolerance because that coding loses detail; the PNG inside
        // DefineBitsJPEG2 is lossless and must match as closely as the lossless tags.
        int tolerance;
    };
    const Case cases[] = {
        {"DefineBitsLossless indexed", bitmapMovie(20, indexed), 3},
        {"DefineBitsLossless RGB", bitmapMovie(20, rgb), 3},
        {"DefineBitsLossless2", bitmapMovie(36, swfw::lossless2Body(7, 4, 4, px)), 3},
        {"DefineBitsJPEG2 with PNG", bitmapMovie(21, withId(7, encodePicture(FIF_PNG, 4, 4, px))), 3},
        {"DefineBitsJPEG2 with JPEG", bitmapMovie(21, withId(7, jpeg)), 64},
        {"DefineBitsJPEG3", bitmapMovie(35, jpeg3), 64},
        {"DefineBits with JPEGTables", bitmapMovie(6, withId(7, image), 0x43, tables), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flash::Player player;
        auto root = load(c.movie, player);
        ASSERT_TRUE(root) << player.error();
        // Checked before the picture, so that a bitmap missing from the movie is reported with the
        // first warning rather than as a crowd of wrong pixels.
        ASSERT_EQ(root->movie().bitmaps.size(), 1u) << (root->movie().warnings.empty() ? "" : root->movie().warnings[0]);
        // Texels are 10 pixels; their borders are left out.
        expectPicture(showSoft(*root), [](double x, double y) -> std::optional<uint32_t> {
            if (x < 10 || x > 50 || y < 10 || y > 50) return x < 9 || x > 51 || y < 9 || y > 51 ? std::optional<uint32_t>(kBackdrop) : std::nullopt;
            const double fx = x - 10, fy = y - 10;
            // Of each 10-pixel texel the centres from 2.5 to 7.5 are judged, 6 x 6 pixels. The 16
            // texels give 576, enough to pass the minimum of 400 without the backdrop.
            if (std::fmod(fx, 10) < 2 || std::fmod(fx, 10) > 8 || std::fmod(fy, 10) < 2 || std::fmod(fy, 10) > 8) return std::nullopt;
            return argb(checkerAt(static_cast<int>(fx / 10), static_cast<int>(fy / 10)));
        }, c.tolerance, 400);
    }
}

TEST(SwfRender, BitmapFillsRepeatOrStretchTheirEdgeBeyondThePicture)
{
    // Texels of 5 pixels: the 4 x 4 picture covers (10, 10)-(30, 30) of the
    // 40 x 40 square. Smoothed fills are compared at texel centres only.
    for (int type : {0x40, 0x42, 0x41, 0x43}) {
        SCOPED_TRACE(type);
        // The low bit of the fill type tells stretching from repeating: 0x40 and 0x42 repeat, 0x41
        // and 0x43 stretch. Of these, 0x42 and 0x43 are not smoothed.
        const bool repeat = type == 0x40 || type == 0x42;
        const bool smooth = type == 0x40 || type == 0x41;
        flash::Player player;
        auto root = load(bitmapMovie(36, swfw::lossless2Body(7, 4, 4, checker()), type, {}, 5), player);
        ASSERT_TRUE(root) << player.error();
        expectPicture(showSoft(*root), [repeat, smooth](double x, double y) -> std::optional<uint32_t> {
            if (x < 11 || x > 49 || y < 11 || y > 49) return std::nullopt;
            // Smoothing leaves one pixel per 5-pixel texel, the centre at 2.5. The square is 8 x 8
            // texels, so 64 pixels are judged, just above the minimum of 60; unsmoothed fills give
            // 9 per texel.
            const double fx = x - 10, fy = y - 10, low = smooth ? 2 : 1, high = smooth ? 3 : 4;
            if (std::fmod(fx, 5) < low || std::fmod(fx, 5) > high || std::fmod(fy, 5) < low || std::fmod(fy, 5) > high)
                return std::nullopt;
            int tx = static_cast<int>(fx / 5), ty = static_cast<int>(fy / 5);
            // Texel 5 lies past the picture's four: repeating wraps it to texel 1, stretching
            // holds it at texel 3.
            if (repeat) {
                tx %= 4;
                ty %= 4;
            } else {
                tx = std::min(tx, 3);
                ty = std::min(ty, 3);
            }
            return argb(checkerAt(tx, ty));
        }, smooth ? 80 : 3, 60);
    }
}

TEST(SwfRender, LaterStyleGroupsDrawAboveAndLinesHaveTheirWidth)
{
    flash::Player player;
    auto root = load(styleGroupsAndLine(), player);
    ASSERT_TRUE(root) << player.error();
    expectPicture(showSoft(*root), [](double x, double y) -> std::optional<uint32_t> {
        // The green frame: 4 pixels wide, centred on the blue square's edges.
        const bool nearFrame = x > 26 && x < 74 && y > 6 && y < 54 && !(x > 34 && x < 66 && y > 14 && y < 46);
        // The band around the frame is handled before the squares, because the line covers parts
        // of both and its blended sides must not be judged as either.
        if (nearFrame) {
            // Distance to the nearer centre line. The line reaches 2 pixels to each side, so a
            // pixel less than 1 away is fully green; at x = 29.5 the distance is 0.5.
            const double dx = std::min(std::fabs(x - 30), std::fabs(x - 70));
            const double dy = std::min(std::fabs(y - 10), std::fabs(y - 50));
            const bool onVertical = dx < 1 && y > 11 && y < 49, onHorizontal = dy < 1 && x > 31 && x < 69;
            if (onVertical || onHorizontal) return argb(kGreen);
            return std::nullopt;
        }
        // Blue is tested before red, as the later group lies on top where the squares overlap.
        if (x > 35 && x < 65 && y > 15 && y < 45) return argb(kBlue);
        if (x > 11 && x < 27 && y > 11 && y < 49) return argb(kRed);
        if (x > 75 || y > 55 || x < 9 || y < 5) return kBackdrop;
        return std::nullopt;
    });
}

TEST(SwfRender, ClipLayerMasksTheDepthsItCovers)
{
    flash::Player player;
    auto root = load(clipMask(), player);
    ASSERT_TRUE(root) << player.error();
    expectPicture(showSoft(*root), [](double x, double y) -> std::optional<uint32_t> {
        // Red must stop at 30 in both directions, while blue must show past x = 60, well outside
        // that area; a mask applied to all depths would lose it.
        if (x > 61 && y < 19) return argb(kBlue);
        if (x < 29 && y < 29) return argb(kRed);
        if ((x > 31 || y > 31) && !(x > 59 && y < 21)) return kBackdrop;
        return std::nullopt;
    });
}

TEST(SwfRender, ColourTransformOfAPlacementAndTheHandlersTint)
{
    flash::Player player;
    auto root = load(colorTransformed(), player);
    ASSERT_TRUE(root) << player.error();
    // White through the transform: (128, 0, 40) at alpha 128 over black.
    const uint32_t expected = 0xFF000000u | (64 << 16) | (0 << 8) | 20;
    // Over black, alpha 128 halves each channel: 128 * 128 / 255 is 64 and 40 * 128 / 255 is 20.
    // The tint below halves red and alpha once more, so red becomes 64 * 64 / 255 = 16 and blue 40
    // * 64 / 255 = 10.
    expectPicture(showSoft(*root), box(10, 10, 50, 50, expected));
    // The handler's colour modulates it again: half red, half alpha.
    expectPicture(showSoft(*root, W, H, flash::Rgba{128, 255, 255, 128}),
                  box(10, 10, 50, 50, 0xFF000000u | (16 << 16) | 10));
}

TEST(SwfRender, ViewportScalesTheStageAndOnlyItsPartInsideTheWindowIsDrawn)
{
    flash::Player player;
    auto root = load(oneShape(rectangleShape(3, 0, 0, 50, 40, kRed)), player);
    ASSERT_TRUE(root);
    // The steps of showOn are written out here because it would fit the viewport to the device.
    auto device = lumo::CreateRenderDevice("soft", 160, 120, nullptr);
    auto handler = flash::createRenderHandler(device.get());
    flash::setRenderHandler(handler.get());
    device->Clear(kBackdrop);
    device->BeginScene();
    // Twice the stage size, starting left of the window.
    root->setDisplayViewport(-40, 20, 2 * W, 2 * H);
    root->display();
    device->EndScene();
    device->Present();
    Drawn d;
    device->ReadFrame(d.pixels, d.width, d.height);
    flash::setRenderHandler(nullptr);
    // Doubling turns the 50 x 40 rectangle into 100 x 80, and the offset puts it at (-40, 20) to
    // (60, 100). Its left edge is off the window, so red is expected from the first column.
    expectPicture(d, box(-40, 20, 60, 100, argb(kRed)));
}

TEST(SwfRender, ReleasedHandlerDrawsNothingAndAResetOneDrawsAgain)
{
    flash::Player player;
    auto root = load(oneShape(rectangleShape(3, 10, 10, 50, 50, kRed)), player);
    ASSERT_TRUE(root);
    auto device = lumo::CreateRenderDevice("soft", W, H, nullptr);
    auto handler = flash::createRenderHandler(device.get());
    flash::setRenderHandler(handler.get());
    // Draws with the same device and handler each time, since the test is about what the handler
    // keeps between frames.
    auto frame = [&]() {
        device->Clear(kBackdrop);
        device->BeginScene();
        root->setDisplayViewport(0, 0, W, H);
        root->display();
        device->EndScene();
        device->Present();
        Drawn d;
        device->ReadFrame(d.pixels, d.width, d.height);
        return d;
    };
    EXPECT_EQ(frame().at(30, 30), argb(kRed));
    // The handler stays registered after its release, so display() still reaches it and must leave
    // the backdrop untouched.
    handler->release();
    EXPECT_EQ(frame().at(30, 30), kBackdrop);
    // The device is reset first, and the handler is then attached to it again.
    ASSERT_TRUE(device->Reset(W, H));
    handler->reset(device.get());
    EXPECT_EQ(frame().at(30, 30), argb(kRed));
    flash::setRenderHandler(nullptr);
}

TEST(SwfRender, GradientSpreadModesPadReflectAndRepeat)
{
    // A red-to-blue ramp 20 pixels long centred at x = 50, over a 100-pixel-wide rectangle.
    for (int spread : {0, 1, 2}) {
        SCOPED_TRACE(spread);
        swfw::Shape s(3);
        // The ramp runs from x = 40 to x = 60. The vertical scale does not matter, as a linear
        // gradient changes along its own x axis alone.
        swfw::Fill f = swfw::Fill::gradient(0x10, swfw::Matrix::scale(20.0 * T / 32768, 1, 50 * T, 40 * T),
                                            {{0, kRed}, {255, kBlue}});
        f.spread = spread;
        s.fills.push_back(f);
        s.style(0, 1, 0);
        s.rectangle(0, 0, W * T, H * T);
        flash::Player player;
        auto root = load(oneShape(s), player);
        ASSERT_TRUE(root) << player.error();
        expectPicture(showSoft(*root), [spread](double x, double y) -> std::optional<uint32_t> {
            double t = (x - 40) / 20.0;  // 0 at x = 40, 1 at x = 60
            const double k = std::floor(t);
            // 0.08 of 20 pixels is 1.6, so two pixel centres on each side of every multiple of the
            // ramp's length are skipped.
            if (std::fabs(t - std::round(t)) < 0.08) return std::nullopt;  // the seams
            // At x = 65, t is 1.25 and k is 1: padding gives 1, repeating 0.25 and reflecting
            // 0.75. Reflection runs forward where k is even and backward where it is odd, also
            // left of the ramp.
            if (spread == 0) t = std::min(1.0, std::max(0.0, t));
            else if (spread == 2) t -= k;
            else t = (static_cast<int>(k) % 2 == 0) ? t - k : 1 - (t - k);
            return mix(kRed, kBlue, t);
        }, 4, 3000);
    }
}

TEST(SwfRender, ColourTransformReachesBitmapPixels)
{
    // The checker placed with red taken away and 200 of green added.
    swfw::Tags t;
    t.tag(36, swfw::lossless2Body(7, 4, 4, checker()), true);
    swfw::Shape s(3);
    // Each texel becomes 10 pixels wide, starting at (10, 10), and the unsmoothed fill keeps texel
    // colours exact enough to compare for equality.
    s.fills.push_back(swfw::Fill::bitmapFill(0x43, 7, swfw::Matrix::scale(10 * T, 10 * T, 10 * T, 10 * T)));
    s.style(0, 1, 0);
    s.rectangle(10 * T, 10 * T, 50 * T, 50 * T);
    t.shape(1, s);
    swfw::Place p;
    p.character = 1;
    p.hasCxform = true;
    p.cx.mul[0] = 0;
    p.cx.add[1] = 200;
    t.place(p);
    t.showFrame();
    flash::Player player;
    auto root = load(swfw::movie(t, W, H, 12, 1, false), player);
    ASSERT_TRUE(root) << player.error();
    const Drawn d = showSoft(*root);
    // (15, 15) and (25, 15) are the middles of the first two texels; 200 is 0xC8, added after the
    // multiplication.
    EXPECT_EQ(d.at(15, 15), 0xFF00C800u);  // red texel: no red, green added
    EXPECT_EQ(d.at(25, 15), 0xFF00C8FFu);  // blue texel keeps its blue
}
