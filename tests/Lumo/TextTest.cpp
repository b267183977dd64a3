/*
 * Checks how a text is split into lines, where the lines are placed and what is drawn. Expected
 * widths are measured with the loaded font itself, so the cases hold no glyph sizes. The tests
 * look straight into the laid-out lines and their positions, and the last one compares rendered
 * frames.
 */
#include "Lumo/Text.h"
#include "Lumo/FontTestSupport.h"

namespace lumo {
namespace test {
namespace {

class TextFixture : public FontFixture {
protected:
    // A fatal failure here keeps the test body from running, so the tests use g and font without
    // checking them again.
    void SetUp() override {
        g = OpenScreen(1024, 768);
        ASSERT_TRUE(g);
        font = LoadDemoFont(20);
        ASSERT_NE(font, nullptr);
    }
    float W(const std::string& s) { return font->GetTextWidth(s); }
    // Narrows each character code to one byte, which is enough for the plain ASCII texts used
    // here.
    static std::string Line(const std::vector<uint32_t>& codes) {
        std::string s;
        for (uint32_t c : codes) s += static_cast<char>(c);
        return s;
    }
    std::vector<std::string> Lines(const Text& t) {
        std::vector<std::string> out;
        for (const auto& l : t.m_Lines) out.push_back(Line(l));
        return out;
    }
    Graphics* g = nullptr;
    Font* font = nullptr;
};

TEST_F(TextFixture, BreaksAtLineFeedsAndAtTheLastBlankThatFits) {
    struct Case {
        const char* what;
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const float upToBbb = W("aaa bbb") + 1;
    // A width of 0 sets no limit. With a limit, the blank at the break is dropped, as in "aaa bbb"
    // and "ccc", even when it is the blank itself that no longer fits. A word without a blank is
    // cut between characters, and a feed at the end opens an empty last line.
    const Case cases[] = {
        {"one line", "hello", 0, {"hello"}},
        {"line feeds", "ab\ncd\n", 0, {"ab", "cd", ""}},
        {"unlimited width", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        {"cut at the last blank", "aaa bbb ccc", upToBbb, {"aaa bbb", "ccc"}},
        {"blank at the cut", "aaa bbb ccc", W("aaa bbb"), {"aaa bbb", "ccc"}},
        {"word wider than the line", "abcdefgh", W("abcd") + 1, {"abcd", "efgh"}},
        {"feed and width", "aaa bbb ccc\nd", upToBbb, {"aaa bbb", "ccc", "d"}},
    };
    for (const auto& c : cases) {
        Text t(font, c.text, Point2d(0, 0), DrawingAlignment::TopLeft, c.maxWidth, 0);
        EXPECT_EQ(Lines(t), c.lines) << c.what;
    }
    // The last argument limits the height: two lines take 40 of the 45 units, and a third would
    // need 60.
    Text limited(font, "a\nb\nc\nd", Point2d(0, 0), DrawingAlignment::TopLeft, 0, 45);
    EXPECT_EQ(Lines(limited), (std::vector<std::string>{"a", "b"})) << "two 20-unit lines fit in 45";
}

TEST_F(TextFixture, AlignmentPlacesTheBlockAndEachLine) {
    const float h = 20;  // cell height in logical units at 1024 x 768
    const float wa = W("a"), wlong = W("abcdef");
    struct Case {
        DrawingAlignment::Alignment alignment;
        Point2d first, second;  // line positions for "a\nabcdef" at (500, 300)
    };
    // Height is settled for the block and width for each line. The block is 2 * 20 = 40 high, so
    // Center starts it at 300 - 20 = 280 and puts the second line at 300, while the bottom
    // alignments start at 260. Sideways, each line is shifted by its own width or half of it, so
    // the short and the long line begin at different x.
    const Case cases[] = {
        {DrawingAlignment::TopLeft, {500, 300}, {500, 300 + h}},
        {DrawingAlignment::TopRight, {500 - wa, 300}, {500 - wlong, 300 + h}},
        {DrawingAlignment::Center, {500 - wa / 2, 300 - h}, {500 - wlong / 2, 300}},
        {DrawingAlignment::BottomMiddle, {500 - wa / 2, 300 - 2 * h}, {500 - wlong / 2, 300 - h}},
        {DrawingAlignment::LeftMiddle, {500, 300 - h}, {500, 300}},
        {DrawingAlignment::BotRight, {500 - wa, 300 - 2 * h}, {500 - wlong, 300 - h}},
    };
    for (const auto& c : cases) {
        Text t(font, "a\nabcdef", Point2d(500, 300), c.alignment, 0, 0);
        // Fatal, because the checks below index both entries.
        ASSERT_EQ(t.m_LinePositioning.size(), 2u);
        EXPECT_FLOAT_EQ(t.m_LinePositioning[0].X, c.first.X) << c.alignment;
        EXPECT_FLOAT_EQ(t.m_LinePositioning[0].Y, c.first.Y) << c.alignment;
        EXPECT_FLOAT_EQ(t.m_LinePositioning[1].X, c.second.X) << c.alignment;
        EXPECT_FLOAT_EQ(t.m_LinePositioning[1].Y, c.second.Y) << c.alignment;
    }
    Text moved(font, "a");
    moved.SetPos(Point2d(7, 9));
    EXPECT_EQ(moved.m_LinePositioning[0], Point2d(7, 9));
    // New text must be laid out again at once: a position list left at one entry would no longer
    // match the two lines.
    moved.ChangeText("a\nb");
    EXPECT_EQ(moved.m_LinePositioning.size(), 2u);
}

// Drawn glyph by glyph, a text matches the same line drawn whole.
TEST_F(TextFixture, DrawsLikeTheFontsOwnLine) {
    const Frame whole = Render(g, [&] { font->DrawTextA("Hollow", Point2d(100, 100), DrawingAlignment::TopLeft); });
    Text t(font, "Hollow", Point2d(100, 100), DrawingAlignment::TopLeft, 0, 0);
    const Frame glyphs = Render(g, [&] { t.Draw(); });
    // Guards the comparison below, since two blank frames would also be equal.
    ASSERT_GT(whole.CountDrawn(), 0);
    EXPECT_EQ(glyphs.pixels, whole.pixels);

    // A text without a font can be built and drawn; it leaves no pixels.
    Text empty(nullptr, "nothing");
    EXPECT_EQ(Render(g, [&] { empty.Draw(); }).CountDrawn(), 0);
}

} // namespace
} // namespace test
} // namespace lumo
