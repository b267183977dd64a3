#ifndef LUMO_TEXT_H
#define LUMO_TEXT_H

#include "Lumo/PrimitiveTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class Font;

// A multi-line text laid out once and drawn glyph by glyph with a font (not
// owned; it must outlive the text). Lines break at line feeds and, with a
// maximum width, at the last blank before the width is exceeded (or before
// the glyph that exceeds it when the line has no blank). With a maximum
// height, lines that would end below it are left out. Positions, widths and
// heights are logical units; the alignment anchors the whole block at the
// position and aligns each line within it.
class Text {
public:
    explicit Text(Font* font);
    Text(Font* font, std::string text);
    Text(Font* font, std::string text, Point2d p, DrawingAlignment::Alignment alignment, float maxWidth,
         float maxHeight);

    void SetPos(Point2d p);
    void SetAlignment(DrawingAlignment::Alignment alignment, float maxWidth, float maxHeight);
    void ChangeText(std::string text);
    void Draw();

    Font* m_Font;
    Point2d m_Position;
    std::string m_Text;
    std::vector<std::vector<uint32_t>> m_Lines;
    std::vector<Point2d> m_LinePositioning;
    Point2d m_MaxDimensions;   // 0: unlimited
    DrawingAlignment::Alignment m_Alignment;

private:
    void Layout();
    float LineWidth(const std::vector<uint32_t>& line) const;
    float LineHeight() const;
};

} // namespace lumo

#endif
