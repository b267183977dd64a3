#ifndef GLOAMERY_CLOCKITEM_H
#define GLOAMERY_CLOCKITEM_H

#include "World/Item.h"

namespace gloamery {

class XmlElement;

// A clock hand: its position is a handle, hit by its rectangle and dragged,
// that is kept on a circle around the centre; its angle (radians, clockwise
// from twelve o'clock, 0 to 2 pi) follows the handle, and the hand's
// picture is drawn turned about the centre.
class ClockItem : public Item {
public:
    static constexpr const char* Tag = "clockItem";
    static constexpr int Code = KindClockItem;

    explicit ClockItem(WorldContext* context = nullptr);

    using Item::draw;
    using Item::update;
    bool read(XmlElement* element) override;
    bool update(lumo::Point2d relativePosition) override;
    void draw(lumo::Point2d relativePosition) override;

    // Puts the handle on the circle and takes its angle from there (at the
    // centre itself both stay).
    void followHandle();
    // A restored hand takes its angle from its saved handle.
    void loadSpecial(const ItemRecord& record) override;

    // Pixels from the centre to the handle.
    int radius = 0;
    // In the frame's coordinates.
    lumo::Point2d center{0, 0};

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;
};

} // namespace gloamery

#endif
