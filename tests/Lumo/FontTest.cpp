/*
 * Exercises font loading, measuring and drawing by rendering text on the in-memory software device
 * and inspecting the pixels read back. The window is opened before a font is loaded, because its
 * size sets the scale: positions are given in a logical 1024 x 768 space, while expected boxes are
 * in window pixels. A test then writes a small description, loads it through the fixture's store
 * and draws inside Render, which yields a frame to compare or reduce to a bounding box. Loads
 * whose messages matter run inside CaptureConsole. The closing test bypasses the window and hands
 * the font a device of its own.
 */
#include "Lumo/FontTestSupport.h"

#include "Lumo/Device/SoftwareDevice.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace lumo {
namespace test {
namespace {

using DrawingAlignment::Alignment;

// Both flushes matter: the first sends text already buffered to the real output before redirection
// starts, the second pushes what body printed into the capture before it is read. The bodies
// passed here store their results in outer variables and leave the checks until afterwards, when
// failure messages reach the console again.
std::string CaptureConsole(const std::function<void()>& body) {
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    body();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// The size line is read as a leading number, scaled by the window against 1024 x 768, truncated
// and capped at the window height. So 18 at 800 x 600 gives 18 x 0.78125 = 14.06, hence 14, and
// 5000 at 1280 x 960 stops at 960.
TEST_F(FontFixture, LoadReadsTheDescriptionAndScalesTheSize) {
    struct Case {
        int w, h;
        std::string sizeLine;
        int expected;
    };
    // The long row of digits is beyond a 64-bit integer, so it checks that such a number ends at
    // the cap instead of wrapping to a small or negative size.
    const Case cases[] = {
        {1024, 768, "20", 20},
        {800, 600, "20", 15},       // 20 x 0.78125 = 15.625, truncated
        {800, 600, "18px", 14},     // leading digits only
        {1024, 768, "24\r", 24},    // a description saved with CR LF
        {1280, 960, "20", 25},
        {1024, 768, "180000000000000000000000000008", 768},   // no taller than the screen
        {1280, 960, "5000", 960},
    };
    // Numbers the description files, since one store serves the whole loop and each case needs a
    // name not yet loaded.
    int n = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenScreen(c.w, c.h));
        Font* font = nullptr;
        // The fixture ends its lines with LF, so the CR added to the path and face turns those
        // lines into CR LF. The checks below expect both names back without the CR.
        const std::string console = CaptureConsole([&] {
            font = LoadFont(DemoFontFile() + "\r", "DejaVu Sans\r", c.sizeLine, "f" + std::to_string(n++) + ".txt");
        });
        ASSERT_NE(font, nullptr) << c.sizeLine;
        EXPECT_EQ(font->m_FontSize, c.expected) << c.w << "x" << c.h << " " << c.sizeLine;
        EXPECT_EQ(font->Height(), static_cast<float>(c.expected));
        EXPECT_EQ(font->m_Filename, DemoFontFile());
        EXPECT_EQ(font->m_Fontname, "DejaVu Sans");
        EXPECT_TRUE(font->IsCreated());
        // The line feed in the searched text is part of the check: it rejects a stray CR after a
        // name, and a longer number that merely starts with the expected size.
        EXPECT_NE(console.find("Font added: " + DemoFontFile() + "\n"), std::string::npos) << console;
        EXPECT_NE(console.find("Font name: DejaVu Sans\n"), std::string::npos) << console;
        EXPECT_NE(console.find("Font size: " + std::to_string(c.expected) + "\n"), std::string::npos) << console;
    }
}

// A description that cannot be opened yields null and leaves no entry behind in the store under
// that name.
TEST_F(FontFixture, LoadFailsWithoutDescriptionOrStore) {
    ASSERT_TRUE(OpenScreen(1024, 768));
    const std::string missing = dir.file("nothing.txt");
    Font* font = nullptr;
    const std::string console = CaptureConsole([&] { font = store.Load<Font>(missing); });
    EXPECT_EQ(font, nullptr);
    EXPECT_FALSE(store.ResourceExists(missing));
    EXPECT_NE(console.find("Failed to open file: '" + missing + "'\n"), std::string::npos) << console;

    // This description is valid, which leaves the null store as the reason for the load to fail.
    dir.write("ok.txt", DemoFontFile() + "\nDejaVu Sans\n20\n");
    Font lone;
    EXPECT_FALSE(lone.Load(dir.file("ok.txt"), nullptr));
}

// The cell's top is at y: capitals sit on the baseline, ascent pixels lower,
// and descenders stay inside the cell.
TEST_F(FontFixture, TextLandsInItsCell) {
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    // At 1024 x 768 the scale is 1, so logical y 50 is pixel row 50. With an ascent of 16, say,
    // the baseline is 66: capitals fill rows up to 65, and the exclusive bottom of their box is
    // 66.
    const int baseline = 50 + font->Ascent();
    EXPECT_GE(font->Ascent(), 14);
    EXPECT_LE(font->Ascent(), 18);

    const Box hello = Render(g, [&] { font->DrawTextA("Hello", Point2d(100, 50), DrawingAlignment::TopLeft); }).Drawn();
    ASSERT_FALSE(hello.empty());
    EXPECT_GE(hello.left, 100);
    EXPECT_LE(hello.left, 103);
    EXPECT_GE(hello.top, 51);
    EXPECT_LE(hello.top, 55);
    EXPECT_GE(hello.bottom, baseline);
    // One extra row is allowed because round letters such as e and o dip slightly below the
    // baseline.
    EXPECT_LE(hello.bottom, baseline + 1);
    // The measured width adds up advances, which include the blank space beside the letters, while
    // the box covers just the inked pixels; hence the tolerance.
    EXPECT_NEAR(hello.width(), font->GetTextWidth("Hello"), 3.0f);

    // The tails of g and y must reach clearly below the baseline yet end within the 20-pixel cell,
    // at row 70 at the latest.
    const Box gy = Render(g, [&] { font->DrawTextA("gy", Point2d(100, 50), DrawingAlignment::TopLeft); }).Drawn();
    EXPECT_GT(gy.bottom, baseline + 2);
    EXPECT_LE(gy.bottom, 50 + font->m_FontSize);
}

TEST_F(FontFixture, CentredTextIsCentredOnX) {
    struct Case {
        int w, h;
        float x;
        float expectedCentre;  // window pixels
    };
    const Case cases[] = {
        {1024, 768, 512, 512},   // the box spans pixels 0 to 1024
        {1024, 768, 300, 300},
        {800, 600, 512, 400},
    };
    for (const auto& c : cases) {
        Graphics* g = OpenScreen(c.w, c.h);
        ASSERT_TRUE(g);
        // Width and x together make the name unique, as two of the cases share a window size.
        Font* font = LoadFont(DemoFontFile(), "DejaVu Sans", "20", "c" + std::to_string(c.w) + std::to_string(int(c.x)));
        ASSERT_NE(font, nullptr);
        const Box box = Render(g, [&] { font->DrawTextA("Centred words", Point2d(c.x, 100), DrawingAlignment::Center); }).Drawn();
        ASSERT_FALSE(box.empty());
        // The blank space beside the first and last letters differs, so the inked box can sit a
        // little off the true centre.
        EXPECT_NEAR(box.centreX(), c.expectedCentre, 2.0f) << c.w << " " << c.x;
        // Centring is horizontal only: the cell top stays at y.
        EXPECT_LE(box.top, static_cast<int>(100 * g->gameScaleHeight) + font->Ascent());
        // At 800 x 600 the logical y of 100 becomes 78.125, which the cast turns into pixel row
        // 78.
        EXPECT_GE(box.top, static_cast<int>(100 * g->gameScaleHeight));
    }
}

TEST_F(FontFixture, EveryOtherAlignmentDrawsTopLeft) {
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    const Point2d at(200, 300);
    const Frame reference = Render(g, [&] { font->DrawTextA("Anchor", at, DrawingAlignment::TopLeft); });
    // Without this, frames that were all blank would compare equal and the test would pass with
    // nothing drawn.
    ASSERT_GT(reference.CountDrawn(), 0);
    // The last entry, 42, stands for a value outside the named alignments, which must also fall
    // back to the top left.
    const Alignment others[] = {DrawingAlignment::TopRight, DrawingAlignment::BotLeft, DrawingAlignment::BotRight,
                                DrawingAlignment::BottomMiddle, DrawingAlignment::TopMiddle,
                                DrawingAlignment::LeftMiddle, DrawingAlignment::RightMiddle,
                                static_cast<Alignment>(42)};
    for (Alignment a : others)
        EXPECT_EQ(Render(g, [&] { font->DrawTextA("Anchor", at, a); }).pixels, reference.pixels) << a;
}

// The box is 1024 x 200 window pixels whatever the window size: text beyond
// it is cut, not wrapped.
TEST_F(FontFixture, TextIsClippedToTheBox) {
    // Logical 100 becomes pixel 125, so the box covers columns 125 to 1148 of 1280. Text that ran
    // past it would still be visible in the window and would be caught.
    Graphics* g = OpenScreen(1280, 960);  // scale 1.25: the box ends inside the window
    ASSERT_TRUE(g);
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    const std::string wide(150, 'W');

    const Box left = Render(g, [&] { font->DrawTextA(wide, Point2d(100, 100), DrawingAlignment::TopLeft); }).Drawn();
    EXPECT_EQ(left.left, 125);
    EXPECT_LE(left.right, 125 + 1024);
    // The few pixels of slack allow for the cut falling in a gap between strokes.
    EXPECT_GE(left.right, 125 + 1024 - 4);
    EXPECT_LT(left.height(), font->m_FontSize) << "one line: no wrapping";

    // The centre is 512 x 1.25 = 640, so the box runs from 128 to 1152. Text wider than that must
    // fill it and lose both ends, not start at the left edge and lose just its tail.
    const Box centred = Render(g, [&] { font->DrawTextA(wide, Point2d(512, 100), DrawingAlignment::Center); }).Drawn();
    EXPECT_GE(centred.left, 640 - 512);
    EXPECT_LE(centred.left, 640 - 512 + 4);
    EXPECT_LE(centred.right, 640 + 512);
    EXPECT_GE(centred.right, 640 + 512 - 4);

    Font* tall = LoadFont(DemoFontFile(), "DejaVu Sans", "24", "tall.txt");  // 30-pixel cells
    ASSERT_NE(tall, nullptr);
    ASSERT_EQ(tall->m_FontSize, 30);
    // Twelve lines of 30 pixels need 360 rows against the box's 200, so the text must be cut at
    // the bottom. Logical y 80 puts the top of the box at pixel row 100.
    std::string lines;
    for (int i = 0; i < 12; ++i) lines += "X\n";
    const Box down = Render(g, [&] { tall->DrawTextA(lines, Point2d(80, 80), DrawingAlignment::TopLeft); }).Drawn();
    EXPECT_GT(down.top, 100);
    // The seventh line starts 180 pixels down and its X crosses the bottom edge.
    EXPECT_EQ(down.bottom, 100 + 200);
}

// Each sample starts with a break, so its first line is empty and its picture must be the plain
// "Ag" frame moved down by one cell. CR LF has to count as one break, since two would move the
// text by 40 pixels instead of 20.
TEST_F(FontFixture, LineFeedsStartLinesOneCellLower) {
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    const int cell = font->m_FontSize;
    const Frame one = Render(g, [&] { font->DrawTextA("Ag", Point2d(10, 10), DrawingAlignment::TopLeft); });
    const char* breaks[] = {"\nAg", "\r\nAg", "\rAg"};
    for (const char* text : breaks) {
        const Frame two = Render(g, [&] { font->DrawTextA(text, Point2d(10, 10), DrawingAlignment::TopLeft); });
        int mismatches = 0;
        // Row y of the plain frame is compared with row y + cell of the other. Stopping cell rows
        // early keeps the second lookup inside its frame.
        for (int y = 0; y + cell < one.height; ++y)
            for (int x = 0; x < one.width; ++x) mismatches += one.at(x, y) != two.at(x, y + cell);
        EXPECT_EQ(mismatches, 0) << "break " << (text[0] == '\r' ? (text[1] == '\n' ? "CR LF" : "CR") : "LF");
        // Two blank frames would also show no mismatches, so something must have been drawn.
        EXPECT_GT(two.CountDrawn(), 0);
    }
    // Every line of a centred text is centred on its own.
    const Box mixed = Render(g, [&] { font->DrawTextA("i\nWWWWWWWW", Point2d(512, 10), DrawingAlignment::Center); }).Drawn();
    EXPECT_NEAR(mixed.centreX(), 512, 2.0f);
    // The wide line alone sets the extent of the mixed box, so the narrow one is drawn by itself
    // to see where its centre falls.
    const Box firstLine = Render(g, [&] { font->DrawTextA("i\n", Point2d(512, 10), DrawingAlignment::Center); }).Drawn();
    EXPECT_NEAR(firstLine.centreX(), 512, 2.0f);
}

TEST_F(FontFixture, SmallerWindowDrawsSmallerText) {
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    Font* big = LoadFont(DemoFontFile(), "DejaVu Sans", "20", "big.txt");
    ASSERT_NE(big, nullptr);
    const Box large = Render(g, [&] { big->DrawTextA("H", Point2d(200, 100), DrawingAlignment::TopLeft); }).Drawn();
    // Measured while the larger window is still open, for the comparison of logical widths at the
    // end.
    const float bigWidth = big->GetTextWidth("Hello world");

    g = OpenScreen(800, 600);
    ASSERT_TRUE(g);
    Font* scaled = LoadFont(DemoFontFile(), "DejaVu Sans", "20", "scaled.txt");
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->m_FontSize, 15);
    const Box small = Render(g, [&] { scaled->DrawTextA("H", Point2d(200, 100), DrawingAlignment::TopLeft); }).Drawn();
    ASSERT_FALSE(small.empty());
    // The cells are 15 and 20 pixels, so the ratio should be near 0.75; the bounds leave room for
    // rounding to whole rows. Had the large H drawn nothing, the floating-point division would
    // give infinity and fail the upper bound.
    const float ratio = static_cast<float>(small.height()) / large.height();
    EXPECT_GT(ratio, 0.65f);
    EXPECT_LT(ratio, 0.85f);
    // Positions scale too: logical (200, 100) is pixel (156.25, 78.125).
    EXPECT_GE(small.left, 156);
    EXPECT_LE(small.left, 159);
    EXPECT_GE(small.top, 78);
    EXPECT_LT(small.bottom, 78 + 15);
    // Widths are logical, so they barely change with the window.
    EXPECT_NEAR(scaled->GetTextWidth("Hello world"), bigWidth, 8.0f);
}

// Expected channels are the colour times 255: 0.2, 0.4 and 0.6 give 51, 102 and 153, or 33, 66 and
// 99 in hexadecimal. White at half alpha over black gives 127.5, stored as 7F.
TEST_F(FontFixture, CurrentColourTintsText) {
    struct Case {
        Color color;
        uint32_t brightest;   // the colour of fully covered pixels over black
    };
    const Case cases[] = {
        {Color(1, 0, 0, 1), 0x00FF0000u},
        {Color(0, 1, 0, 1), 0x0000FF00u},
        {Color(0.2f, 0.4f, 0.6f, 1), 0x00336699u},
        {Color(1, 1, 1, 0.5f), 0x007F7F7Fu},
    };
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    // Large, straight-sided letters have strokes thick enough to contain fully covered pixels,
    // which the comparison with the exact colour relies on.
    Font* font = LoadDemoFont(30);
    ASSERT_NE(font, nullptr);
    for (const auto& c : cases) {
        const Frame f = Render(g, [&] {
            g->activeColor = c.color;
            font->DrawTextA("HIL", Point2d(50, 50), DrawingAlignment::TopLeft);
            // White is restored because the current colour lives in the shared Graphics object and
            // would tint whatever is drawn next.
            g->SetColor(1, 1, 1, 1);
        });
        uint32_t brightest = 0;
        int n = 0;
        for (uint32_t p : f.pixels) {
            const uint32_t rgb = p & 0x00FFFFFFu;
            if (!rgb) continue;
            ++n;
            // No channel exceeds the colour's, and the hue is the colour's.
            for (int shift : {0, 8, 16})
                ASSERT_LE((rgb >> shift) & 0xFF, (c.brightest >> shift) & 0xFF) << std::hex << rgb;
            // The pixels are one hue at varying coverage, so the larger packed number is the more
            // fully covered pixel.
            if (rgb > brightest && ((rgb >> 16) & 0xFF) >= ((brightest >> 16) & 0xFF)) brightest = rgb;
        }
        // Ensures the per-pixel checks above ran on real text and not on an empty frame.
        EXPECT_GT(n, 50);
        const auto channel = [](uint32_t v, int s) { return static_cast<int>((v >> s) & 0xFF); };
        // A difference of one per channel is accepted for rounding during blending.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(channel(brightest, shift), channel(c.brightest, shift), 1) << std::hex << brightest;
    }
}

// A missing or broken font file and an unknown face name still give text.
TEST_F(FontFixture, FallsBackToASubstituteFace) {
    dir.write("notafont.ttf", "this is plain text, not a font\n");
    struct Case {
        const char* what;
        std::string file;
        std::string face;
        const char* console;     // part of the console line the fallback writes
        // True when the requested file is readable and just the face name is wrong: the font then
        // takes the face that file does hold instead of going to another file.
        bool usesOwnFile;
    };
    const Case cases[] = {
        {"missing file", dir.file("gone.ttf"), "DejaVu Sans", "is missing or not a font", false},
        {"not a font", dir.file("notafont.ttf"), "DejaVu Sans", "is missing or not a font", false},
        {"unknown face in a real file", DemoFontFile(), "No Such Face", "using 'DejaVu Sans' from", true},
        {"nothing at all", dir.file("gone.ttf"), "No Such Face", "substituting", false},
    };
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    int n = 0;
    for (const auto& c : cases) {
        Font* font = nullptr;
        const std::string console = CaptureConsole(
            [&] { font = LoadFont(c.file, c.face, "20", "fallback" + std::to_string(n++) + ".txt"); });
        ASSERT_NE(font, nullptr) << c.what;
        ASSERT_TRUE(font->IsCreated()) << c.what;
        EXPECT_NE(console.find(c.console), std::string::npos) << c.what << ": " << console;
        if (c.usesOwnFile) {
            EXPECT_EQ(font->FaceFile(), c.file) << c.what;
        } else {
            EXPECT_NE(font->FaceFile(), c.file) << c.what;
        }
        const Box box = Render(g, [&] { font->DrawTextA("Hello", Point2d(100, 100), DrawingAlignment::TopLeft); }).Drawn();
        EXPECT_FALSE(box.empty()) << c.what;
        // The substitute must respect the requested size too: its ink stays within the 20-pixel
        // cell, rows 100 to 119.
        EXPECT_GE(box.top, 100) << c.what;
        EXPECT_LT(box.bottom, 120) << c.what;
    }
}

// Follows a font through a device reset: release, reset, reload. The same Font object must serve
// throughout, measuring 0 and drawing nothing in between, then giving an identical picture.
TEST_F(FontFixture, ReleaseAndReloadDrawTheSamePixels) {
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    // The two escaped bytes are the UTF-8 form of an accented e, so a character outside ASCII has
    // to survive the reload as well.
    const auto draw = [&] { font->DrawTextA("Before and after \xC3\xA9", Point2d(120, 200), DrawingAlignment::Center); };
    const Frame before = Render(g, draw);
    ASSERT_GT(before.CountDrawn(), 0);

    font->Release();
    EXPECT_FALSE(font->IsCreated());
    EXPECT_EQ(Render(g, draw).CountDrawn(), 0) << "a released font draws nothing";
    EXPECT_EQ(font->GetTextWidth("abc"), 0.0f);
    ASSERT_TRUE(g->ResetDevice(1024, 768));
    EXPECT_TRUE(font->Reload());
    EXPECT_TRUE(font->IsCreated());
    EXPECT_EQ(Render(g, draw).pixels, before.pixels);

    // Reloading twice in a row is harmless.
    EXPECT_TRUE(font->Reload());
    EXPECT_EQ(Render(g, draw).pixels, before.pixels);
}

// Text leaves the device's states as it found them, so the next sprite draws
// with its own filtering and blending.
TEST_F(FontFixture, DrawingTextKeepsDeviceStates) {
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    // Starts from the current states and changes the seven fields that are checked afterwards.
    // Render also clears and presents, so those steps must leave the states alone too.
    RenderStates s = g->Device()->States();
    s.magFilter = Filter::Linear;
    s.minFilter = Filter::Linear;
    s.alphaTest = true;
    s.alphaRef = 7;
    s.srcBlend = BlendFactor::One;
    s.destBlend = BlendFactor::One;
    s.addressU = AddressMode::Mirror;
    g->Device()->SetStates(s);
    Render(g, [&] { font->DrawTextA("States", Point2d(10, 10), DrawingAlignment::TopLeft); });
    const RenderStates& after = g->Device()->States();
    EXPECT_EQ(after.magFilter, Filter::Linear);
    EXPECT_EQ(after.minFilter, Filter::Linear);
    EXPECT_TRUE(after.alphaTest);
    EXPECT_EQ(after.alphaRef, 7);
    EXPECT_EQ(after.srcBlend, BlendFactor::One);
    EXPECT_EQ(after.destBlend, BlendFactor::One);
    EXPECT_EQ(after.addressU, AddressMode::Mirror);
    // Otherwise additive blending and mirrored addressing would still be set on the device when
    // the test ends.
    g->Device()->SetStates(RenderStates());
}

TEST_F(FontFixture, MeasuresTheWidestLine) {
    ASSERT_TRUE(OpenScreen(1024, 768));
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTextWidth(""), 0.0f);
    EXPECT_GT(font->GetTextWidth("abcd"), font->GetTextWidth("ab"));
    // The result is the widest line, not the sum of the lines.
    EXPECT_EQ(font->GetTextWidth("ab\nabcd"), font->GetTextWidth("abcd"));
    float sum = 0;
    // The same widths are added in the same order as a left-to-right measurement, which is why
    // exact float equality can be asked for.
    for (char c : std::string("iiii")) sum += font->GetGlyphWidth(static_cast<uint32_t>(c));
    EXPECT_EQ(font->GetTextWidth("iiii"), sum);
    // Code points ending in a zero. E9 matches the UTF-8 bytes C3 A9: 3 x 64 + 41 = 233, which is
    // E9, so both calls measure the same two characters.
    uint32_t wide[] = {'W', 0xE9, 0};
    EXPECT_EQ(font->GetUnicodeTextWidth(wide), font->GetTextWidth("W\xC3\xA9"));
    EXPECT_EQ(font->GetUnicodeTextWidth(nullptr), 0.0f);
}

namespace lumo {
namespace test {
namespace {

// The demo world's descriptions name faces it ships, found through world
// paths as authors write them.
TEST_F(FontFixture, DemoFontsUseTheirOwnFiles) {
    ASSERT_TRUE(OpenScreen(1024, 768));
    InDir demo(DEMO_DIR);
    struct Case {
        const char* description;
        const char* file;
        int size;
    };
    // At 1024 x 768 the sizes come through unscaled. The last entry repeats the first with a
    // backslash and different letter case, and must lead to the same font file and size.
    const Case cases[] = {
        {"FONTS/helvetica.txt", "FONTS/DejaVuSans.ttf", 18},
        {"FONTS/default.txt", "FONTS/DejaVuSerif.ttf", 24},
        {"FONTS/small.txt", "FONTS/DejaVuSans.ttf", 14},
        {"fonts\\Helvetica.TXT", "FONTS/DejaVuSans.ttf", 18},
    };
    for (const auto& c : cases) {
        Font* font = nullptr;
        const std::string console = CaptureConsole([&] { font = store.Load<Font>(c.description); });
        ASSERT_NE(font, nullptr) << c.description;
        EXPECT_EQ(font->FaceFile(), c.file) << c.description;
        EXPECT_EQ(font->m_FontSize, c.size) << c.description;
        // The shortened word matches both "substitute" and "substituting".
        EXPECT_EQ(console.find("substitut"), std::string::npos) << console;
        EXPECT_EQ(console.find("not found"), std::string::npos) << console;
    }
}

} // namespace
} // namespace test
} // namespace lumo

// A font file cut short anywhere loads and draws: the face it still holds
// when that can draw text, else a substitute.
TEST_F(FontFixture, ATruncatedFontFileStillDraws) {
    const std::string bytes = TempDir::readFile(DemoFontFile());
    // Keeps even the smallest cut, one thousandth, at ten bytes or more, so no case degenerates
    // into an empty file.
    ASSERT_GT(bytes.size(), 10000u);
    Graphics* g = OpenScreen(1024, 768);
    ASSERT_TRUE(g);
    int n = 0;
    for (double fraction : {0.001, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99}) {
        SCOPED_TRACE(fraction);
        // The number is advanced later, when the description's name is built, so the font file and
        // its description carry the same one.
        const std::string cut = "cut" + std::to_string(n) + ".ttf";
        dir.write(cut, bytes.substr(0, static_cast<size_t>(bytes.size() * fraction)));
        Font* font = nullptr;
        const std::string console =
            CaptureConsole([&] { font = LoadFont(dir.file(cut), "DejaVu Sans", "20", "cut" + std::to_string(n++) + ".txt"); });
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(font->IsCreated()) << console;
        const Box box = Render(g, [&] { font->DrawTextA("Hello", Point2d(100, 100), DrawingAlignment::TopLeft); }).Drawn();
        EXPECT_FALSE(box.empty()) << console;
    }
}

// A device made where a destroyed one lay (as a benchmark's next repetition
// or a recreated window may get) still gets the glyphs on pages of its own,
// rather than drawing with the old device's pages, which it does not know.
TEST_F(FontFixture, ANewDeviceAtAnOldDevicesAddressDrawsTheSameText) {
    ASSERT_TRUE(OpenScreen(1024, 768));
    Font* font = LoadDemoFont(20);
    ASSERT_NE(font, nullptr);
    // Raw, suitably aligned memory that outlives each device, so both calls of draw build theirs
    // at exactly the same address.
    alignas(SoftwareDevice) unsigned char storage[sizeof(SoftwareDevice)];
    const auto draw = [&] {
        auto* device = new (storage) SoftwareDevice(200, 60);
        device->BeginScene();
        device->Clear(0xFF000000u);
        font->DrawTextOn(*device, 1, 1, 0xFFFFFFFFu, "Same glyphs", Point2d(4, 4), DrawingAlignment::TopLeft);
        device->EndScene();
        device->Present();
        Frame f;
        // The lambda returns a Frame, so the ASSERT macros, which return nothing, cannot be used
        // in it. A failed read would leave the frame empty and trip the count check below.
        EXPECT_TRUE(device->ReadFrame(f.pixels, f.width, f.height));
        // Placement new needs an explicit destructor call. The pixels are already in f, and the
        // font lives on with whatever it kept from this device.
        device->~SoftwareDevice();
        return f;
    };
    const Frame first = draw();
    const int drawn = first.CountDrawn();
    ASSERT_GT(drawn, 100);
    // 6000 is half of the 200 x 60 frame; glyphs drawn as solid boxes would colour far more pixels
    // than thin letter strokes do.
    EXPECT_LT(drawn, 200 * 30) << "glyphs, not boxes";
    EXPECT_EQ(draw().pixels, first.pixels);
}

} // namespace
} // namespace test
} // namespace lumo
