#ifndef GLOAMERY_CONNECTABLEITEM_H
#define GLOAMERY_CONNECTABLEITEM_H

#include "World/Connections.h"
#include "World/Item.h"

#include <list>
#include <memory>

namespace gloamery {

// A piece that, once connected, moves with its group: one root holds a
// record of every other member, and each member knows the root and its
// offset to it, so dragging any piece carries the whole group rigidly.
// Groups only grow.
class ConnectableItem : public Item {
public:
    static constexpr const char* Tag = "connectableItem";
    static constexpr int Code = KindConnectableItem;

    explicit ConnectableItem(WorldContext* context = nullptr);

    using Item::update;
    bool update(lumo::Point2d relativePosition) override;

    // Joins `item` (and the group it belongs to) to this piece's group; the
    // offset is this piece's position minus the item's when they fit.
    // Refused for itself, for null and for a piece already in the group.
    void addConnection(ConnectableItem* item, int deltaX, int deltaY);
    // Whether the item is a member in this piece's own list (only a root's
    // list holds members).
    bool connectedToItem(const Item* item) const;
    // Whether both pieces are in one group.
    bool sameGroup(const ConnectableItem* other) const;
    // Places every member that is not being dragged by its offset from this
    // root.
    void correctPositions();
    // The root of the group: the piece itself when it has none.
    ConnectableItem* root();
    const ConnectableItem* root() const;

    // The group's root, null for a root.
    ConnectableItem* parentConnectableItem = nullptr;
    // Root position minus this piece's position.
    int parentDeltaX = 0, parentDeltaY = 0;
    // A root's members, in the order they joined.
    std::list<std::unique_ptr<Connections>> connections;

private:
    void adopt(ConnectableItem* member, int deltaX, int deltaY);
};

} // namespace gloamery

#endif
