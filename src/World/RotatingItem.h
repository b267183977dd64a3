#ifndef GLOAMERY_ROTATINGITEM_H
#define GLOAMERY_ROTATINGITEM_H

#include "World/Item.h"

namespace gloamery {

class XmlElement;

// A piece that turns smoothly towards a destination angle (degrees,
// clockwise), slowing as it nears it; clicks and actions as an item has them,
// but no fades, drags, moves or glow.
class RotatingItem : public Item {
public:
    static constexpr const char* Tag = "rotatingItem";
    static constexpr int Code = KindRotatingItem;
    // Angles beyond this many degrees either way are brought back by whole
    // turns: far out the steps would vanish in the float's precision.
    static constexpr float AngleLimit = 1.0e6f;

    explicit RotatingItem(WorldContext* context = nullptr);

    using Item::draw;
    using Item::update;
    bool read(XmlElement* element) override;
    bool update(lumo::Point2d relativePosition) override;
    void draw(lumo::Point2d relativePosition) override;

    // The destination moves by `increase` degrees and the turn starts again.
    void turnBy(float increase);
    // One pass of the turn towards the destination.
    void stepTurn();
    // A restored piece stands at its saved angle, not turning.
    void loadSpecial(const ItemRecord& record) override;

    float destinationAngle = 0.0f;
    bool reachedDestination = false;
    // Larger is slower.
    float speedOfRotation = 20.0f;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;
};

} // namespace gloamery

#endif
