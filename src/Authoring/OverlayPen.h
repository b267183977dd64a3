#ifndef GLOAMERY_OVERLAYPEN_H
#define GLOAMERY_OVERLAYPEN_H

#include "Lumo/NonCopyable.h"
#include "Lumo/Device/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumo { class Font; class Graphics; }

namespace gloamery {

// Draws the authoring tools' marks over the game: flat rectangles, outlines
// (solid or dashed) and text in a system face, at logical positions, through
// the window's render device. Needs nothing of the world, so that it draws
// the same over a world without fonts or pictures.
class OverlayPen : private lumo::NonCopyable {
public:
    OverlayPen();
    ~OverlayPen();

    // Takes the device for drawing (its states are kept and given back by
    // end()); false when there is no window to draw on.
    bool begin();
    void end();

    // Colours are A8R8G8B8.
    void fill(float x, float y, float width, float height, uint32_t argb);
    // A frame of one window pixel (two when thick) just inside the rectangle.
    void outline(float x, float y, float width, float height, uint32_t argb, bool dashed, bool thick = false);
    // Text with its top-left at (x, y); line feeds start new lines.
    void text(const std::string& text, float x, float y, uint32_t argb);
    // Text on a dark plate, kept inside the screen; returns the plate's height.
    float label(const std::string& text, float x, float y, uint32_t argb);
    float textWidth(const std::string& text);
    float lineHeight() const { return 16.0f; }

private:
    // One rectangle of window pixels [x0, x1) x [y0, y1), in the picture.
    void pixels(int x0, int y0, int x1, int y1, uint32_t argb);

    lumo::Graphics* m_Video = nullptr;
    lumo::RenderStates m_Saved;
    std::unique_ptr<lumo::Font> m_Font;
    float m_FontScale = 0.0f;   // the window scale the font was made for
};

} // namespace gloamery

#endif
