/*
 * Breaks a text into lines of character codes, gives each line a position and draws them glyph by
 * glyph. The constructors and setters end in Layout, which rebuilds m_Lines and m_LinePositioning
 * from scratch; Draw only reads these results. A direct change to a public member such as m_Text
 * or m_Position therefore shows only after the next Layout.
 */
#include "Lumo/Text.h"

#include "Lumo/Engine.h"
#include "Lumo/Font.h"
#include "Lumo/Graphics.h"
#include "Lumo/Math.h"

#include <cstring>

namespace lumo {

Text::Text(Font* font) : Text(font, std::string()) {}

Text::Text(Font* font, std::string text)
    : Text(font, std::move(text), Point2d(0, 0), DrawingAlignment::TopLeft, 0.0f, 0.0f) {}

Text::Text(Font* font, std::string text, Point2d p, DrawingAlignment::Alignment alignment, float maxWidth,
           float maxHeight)
    : m_Font(font), m_Position(p), m_Text(std::move(text)), m_MaxDimensions(maxWidth, maxHeight),
      m_Alignment(alignment) {
    Layout();
}

void Text::SetPos(Point2d p) {
    m_Position = p;
    Layout();
}

void Text::SetAlignment(DrawingAlignment::Alignment alignment, float maxWidth, float maxHeight) {
    m_Alignment = alignment;
    m_MaxDimensions = Point2d(maxWidth, maxHeight);
    Layout();
}

void Text::ChangeText(std::string text) {
    m_Text = std::move(text);
    Layout();
}

float Text::LineWidth(const std::vector<uint32_t>& line) const {
    float width = 0.0f;
    for (uint32_t c : line) width += m_Font->GetGlyphWidth(c);
    return width;
}

float Text::LineHeight() const {
    // The font's height is in window pixels; the layout is logical.
    Graphics* video = Engine::Instance()->VideoDevice;
    // Falls back to 1 without a video device or a positive scale, which also avoids dividing by
    // zero. A font 30 pixels high at scale 1.5 gives lines of 20.
    const float scale = video && video->gameScaleHeight > 0.0f ? video->gameScaleHeight : 1.0f;
    return m_Font->Height() / scale;
}

void Text::Layout() {
    m_Lines.clear();
    m_LinePositioning.clear();
    // Returning after the clears leaves no stale lines behind when there is no font.
    if (!m_Font) return;

    // UTF-8 never holds more characters than bytes, so this is room enough; the resize then keeps
    // the number of codes returned.
    std::vector<uint32_t> codes(std::strlen(m_Text.c_str()) + 1);
    codes.resize(static_cast<size_t>(Utf8ToUnicodeStr(m_Text.c_str(), codes.data(), codes.size())));

    const float maxWidth = m_MaxDimensions.X;
    std::vector<uint32_t> line;
    float running = 0.0f;
    for (uint32_t c : codes) {
        if (c == '\n') {
            m_Lines.push_back(line);
            line.clear();
            running = 0.0f;
            continue;
        }
        const float glyph = m_Font->GetGlyphWidth(c);
        // An empty line accepts even a glyph wider than the maximum, as breaking there would only
        // add an empty line.
        if (maxWidth > 0.0f && running + glyph > maxWidth && !line.empty()) {
            if (c == ' ') {
                // The blank that overflows is the cut: it disappears into the break.
                m_Lines.push_back(line);
                line.clear();
                running = 0.0f;
                continue;
            }
            // Ends just past the last blank, or at 0 without one. With glyphs 10 wide and a
            // maximum of 50, the "e" of "ab cdef" overflows: blank is 3, "ab" is stored, "cd"
            // moves down and running restarts at 20.
            size_t blank = line.size();
            while (blank > 0 && line[blank - 1] != ' ') --blank;
            std::vector<uint32_t> rest;
            if (blank > 0) {
                rest.assign(line.begin() + static_cast<std::ptrdiff_t>(blank), line.end());
                line.resize(blank - 1);  // the blank itself ends the line
            }
            m_Lines.push_back(line);
            line = rest;
            running = LineWidth(line);
        }
        line.push_back(c);
        running += glyph;
    }
    // Runs even when line is empty, so an empty text has one line and a final line feed adds an
    // empty one.
    m_Lines.push_back(line);

    const float lineHeight = LineHeight();
    if (m_MaxDimensions.Y > 0.0f && lineHeight > 0.0f) {
        // Rounds down to whole lines: a height of 50 with lines of 20 keeps 2, and a height below
        // one line keeps none.
        size_t fit = static_cast<size_t>(m_MaxDimensions.Y / lineHeight);
        if (fit < m_Lines.size()) m_Lines.resize(fit);
    }

    // Measured after the cut, so lines left out do not shift the block.
    float blockWidth = 0.0f;
    std::vector<float> widths;
    for (const auto& l : m_Lines) {
        widths.push_back(LineWidth(l));
        if (widths.back() > blockWidth) blockWidth = widths.back();
    }
    const float blockHeight = lineHeight * static_cast<float>(m_Lines.size());
    const Point2d block = DrawingAlignment::Offset(m_Alignment, blockWidth, blockHeight);
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        // Each line takes its horizontal place from the alignment, the block
        // its vertical place.
        const Point2d own = DrawingAlignment::Offset(m_Alignment, widths[i], 0.0f);
        m_LinePositioning.push_back(
            Point2d(m_Position.X - own.X, m_Position.Y - block.Y + lineHeight * static_cast<float>(i)));
    }
}

void Text::Draw() {
    if (!m_Font) return;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        // Only the line's start is rounded; x then advances by the same glyph widths that Layout
        // measured.
        float x = roundFloatToNearestInt(m_LinePositioning[i].X);
        const float y = roundFloatToNearestInt(m_LinePositioning[i].Y);
        for (uint32_t c : m_Lines[i]) {
            m_Font->DrawChar(c, Point2d(x, y), DrawingAlignment::TopLeft);
            x += m_Font->GetGlyphWidth(c);
        }
    }
}

} // namespace lumo
