#ifndef LUMO_FONT_H
#define LUMO_FONT_H

#include "Lumo/NonCopyable.h"
#include "Lumo/PrimitiveTypes.h"
#include "Lumo/Utf8.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumo {

class ResourceManager;
class RenderDevice;

// A TrueType font at one pixel size, drawn glyph by glyph through the render
// device. Loaded from a font description file of three lines:
//   1. path of the font file (world path, relative to the game folder)
//   2. face name
//   3. size in logical pixels (leading decimal digits)
// The size is scaled by the window height at load time. A missing font file,
// a file that is not a font or an unknown face name gets a substitute face
// from fontconfig, so text always draws where the system has any font.
//
// The rasterised face and its glyph atlas are device state: Release() drops
// them before a device reset and Reload() makes them again afterwards.
class Font : private lumo::NonCopyable {
public:
    Font();
    ~Font();

    // Reads the description and creates the face; false when the description
    // cannot be opened or there is no store.
    bool Load(std::string filename, ResourceManager* resMan);
    // A system face that fontconfig finds for the name, at a size in logical
    // pixels (scaled by the window height now), for the engine's own texts.
    bool LoadFace(const std::string& face, int logicalSize);
    // Kept for callers of the older interface: does nothing.
    bool Load(std::string, int) { return true; }

    // Creates the face again from the stored file, face name and size.
    bool Reload();
    // Drops the face and its glyph textures (before a device reset).
    void Release();
    // Whether a face is currently created (false between Release and Reload).
    bool IsCreated() const { return m_Font != nullptr; }

    // Draws the text with its cell top at position (logical units), clipped to
    // a 1024 x 200 window-pixel box whose left edge is at x, or x - 512 with
    // the text centred in the box for Center; every other alignment draws
    // left- and top-aligned. Line feeds start new lines. Colour: the graphics
    // device's current colour.
    void DrawTextA(std::string text, Point2d position, DrawingAlignment::Alignment alignment);
    // The same on a given device, with the window scale and A8R8G8B8 colour
    // given, for tools and benchmarks that drive a device of their own.
    void DrawTextOn(RenderDevice& device, float scaleX, float scaleY, uint32_t color, const std::string& text,
                    Point2d position, DrawingAlignment::Alignment alignment);

    // Character cell height in window pixels.
    float Height() { return static_cast<float>(m_FontSize); }

    // Widths in logical units (window pixels divided by the horizontal scale).
    // A text's width is that of its longest line.
    float GetTextWidth(std::string text);
    float GetUnicodeTextWidth(uint32_t* text);
    float GetGlyphWidth(uint32_t codePoint);
    // Draws one glyph with its cell's top-left at position (logical units);
    // the alignment anchors the glyph's advance box of Height() pixels.
    void DrawChar(uint32_t codePoint, Point2d position, DrawingAlignment::Alignment alignment);

    // The code points of a UTF-8 text, zero-terminated, in a shared buffer of
    // 500 entries that the next call overwrites (see Utf8ToUnicodeStrArray).
    static uint32_t* StringToUnicode(std::string text);

    // The face file actually used (the description's file or a substitute);
    // empty when no face is created.
    std::string FaceFile() const;
    // Distance in window pixels from a cell's top to the baseline.
    int Ascent() const;

    std::string m_Filename;   // font file named by the description
    std::string m_Fontname;   // face name asked for
    int m_FontSize = 0;       // cell height in window pixels
    float m_LineHeight = 0.0f;

    struct Face;              // FreeType face, metrics and glyph atlas

private:
    std::unique_ptr<Face> m_Font;   // null until loaded and while released
};

} // namespace lumo

#endif
