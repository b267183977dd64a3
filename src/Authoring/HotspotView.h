#ifndef GLOAMERY_HOTSPOTVIEW_H
#define GLOAMERY_HOTSPOTVIEW_H

#include <nlohmann/json.hpp>

namespace gloamery {

class Game;
class OverlayPen;

// The authoring tools' hotspot view (F1): the hit area of every item that
// can take a click outlined with its name beside it (solid while it can take
// one now, grey while its frame is frozen under a child frame or a book,
// dashed while hidden), over popups and the bar; in a corner, the frame under
// the mouse and what a click there would reach.
class HotspotView {
public:
    bool shown = false;

    void draw(OverlayPen& pen, const Game& game) const;
    // The corner's facts for the state dump.
    nlohmann::ordered_json describe(const Game& game) const;

    // The colours of the outlines, A8R8G8B8 (the tests look for them).
    static const uint32_t Clickable = 0xFF30E0FFu;
    static const uint32_t Frozen = 0xFF8C8C8Cu;
    static const uint32_t Hidden = 0xFFFF9A20u;
    static const uint32_t Target = 0xFFFFFF00u;
};

} // namespace gloamery

#endif
