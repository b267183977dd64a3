#ifndef GLOAMERY_FONT_H
#define GLOAMERY_FONT_H

#include "Resources/Resource.h"

#include <string>

namespace lumo { class Font; }

namespace gloamery {

// A text face described by a font description file. Texts may hold the two
// characters backslash and n, which start a new line 20 units lower.
class FontResource : public Resource {
public:
    static constexpr const char* Tag = "font";
    static constexpr ResourceType Type = ResFont;

    FontResource();

    bool load(const char* name, const char* path) override;
    std::string problem() override;
    // Creates the device font again after it was released for a device reset.
    bool reload();
    // Releases the device font before a device reset; true when it held one.
    bool release();

    void drawText(const std::string& text, lumo::Point2d pos, lumo::DrawingAlignment::Alignment alignment);
    // Black shadow at pos + offset, then the text in color (its alpha ignored:
    // opaque); the colour stays set afterwards.
    void drawTextWithShadow(const std::string& text, lumo::Point2d pos,
                            lumo::DrawingAlignment::Alignment alignment, lumo::Point2d offset, lumo::Color color);
    static int numberOfLines(const std::string& text);

    // Owned by the engine store.
    lumo::Font* font;
};

} // namespace gloamery

#endif
