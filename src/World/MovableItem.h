#ifndef GLOAMERY_MOVABLEITEM_H
#define GLOAMERY_MOVABLEITEM_H

#include "World/Item.h"
#include "Lumo/Timer.h"

namespace gloamery {

class XmlElement;

// A decoration that glides from its start to its end, waits there, jumps
// back to the start and glides again, for ever; no clicks, no actions, no
// fades.
class MovableItem : public Item {
public:
    static constexpr const char* Tag = "moveItem";
    static constexpr int Code = KindMovableItem;

    explicit MovableItem(WorldContext* context = nullptr);

    using Item::update;
    bool read(XmlElement* element) override;
    bool update(lumo::Point2d relativePosition) override;

    // The end point is Item::movingTo.
    lumo::Point2d start{512, 384};
    lumo::Timer waitTimer;
    bool waitActive = false;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;
};

} // namespace gloamery

#endif
