/*
 * Joins pieces into flat groups and moves the whole group along with the piece being dragged.
 * addConnection merges two groups by passing the other root and its members to adopt, which writes
 * each offset twice: in the root's list and in the member. During a drag, update uses the member's
 * copy to place the root, and correctPositions then uses the root's list to place the rest.
 */
#include "World/ConnectableItem.h"

#include "Lumo/Math.h"

namespace gloamery {

ConnectableItem::ConnectableItem(WorldContext* context) : Item(context) { type = KindConnectableItem; }

ConnectableItem* ConnectableItem::root() { return parentConnectableItem ? parentConnectableItem : this; }

const ConnectableItem* ConnectableItem::root() const
{
    return parentConnectableItem ? parentConnectableItem : this;
}

bool ConnectableItem::sameGroup(const ConnectableItem* other) const { return other && other->root() == root(); }

bool ConnectableItem::connectedToItem(const Item* item) const
{
    for (const auto& c : connections)
        if (c->connectedWith == item) return true;
    return false;
}

void ConnectableItem::adopt(ConnectableItem* member, int deltaX, int deltaY)
{
    auto record = std::make_unique<Connections>();
    record->connectedWith = member;
    record->deltaX = deltaX;
    record->deltaY = deltaY;
    connections.push_back(std::move(record));
    member->parentConnectableItem = this;
    member->parentDeltaX = deltaX;
    member->parentDeltaY = deltaY;
}

void ConnectableItem::addConnection(ConnectableItem* item, int deltaX, int deltaY)
{
    // Within one group both roots would be the same piece, and the steps below would empty its
    // list and make it its own parent.
    if (!item || sameGroup(item)) return;
    ConnectableItem* ourRoot = root();
    // Offsets to our root: ours, and the item's when it fits.
    const long long toItemX = static_cast<long long>(deltaX) + (ourRoot == this ? 0 : parentDeltaX);
    const long long toItemY = static_cast<long long>(deltaY) + (ourRoot == this ? 0 : parentDeltaY);
    // The item may lead or belong to a group of its own: that whole group
    // joins, each piece keeping its place relative to the item, so that
    // every member still points to the one root.
    ConnectableItem* theirRoot = item->root();
    // Worked out before adopt overwrites the item's offsets. With toItemX 15 and
    // item->parentDeltaX 20, their root gets 15 - 20 = -5, and a member of theirs with deltaX 8
    // gets -5 + 8 = 3.
    const long long theirRootX = toItemX - (theirRoot == item ? 0 : item->parentDeltaX);
    const long long theirRootY = toItemY - (theirRoot == item ? 0 : item->parentDeltaY);
    std::list<std::unique_ptr<Connections>> theirs;
    // Emptied first, so that the old root keeps no members once it is a member itself.
    theirs.swap(theirRoot->connections);
    ourRoot->adopt(theirRoot, lumo::SaturatedInt(static_cast<double>(theirRootX)),
                   lumo::SaturatedInt(static_cast<double>(theirRootY)));
    for (const auto& c : theirs)
        ourRoot->adopt(c->connectedWith, lumo::SaturatedInt(static_cast<double>(theirRootX + c->deltaX)),
                       lumo::SaturatedInt(static_cast<double>(theirRootY + c->deltaY)));
}

void ConnectableItem::correctPositions()
{
    for (const auto& c : connections) {
        ConnectableItem* member = c->connectedWith;
        // A dragged member keeps the place the drag gave it; update has already moved the root to
        // match.
        if (!member || member->dragged) continue;
        member->position = lumo::Point2d(position.X - c->deltaX, position.Y - c->deltaY);
    }
}

bool ConnectableItem::update(lumo::Point2d relativePosition)
{
    if (!Item::update(relativePosition)) return false;
    if (!dragged) return true;
    if (parentConnectableItem) {
        parentConnectableItem->position =
            lumo::Point2d(position.X + parentDeltaX, position.Y + parentDeltaY);
        parentConnectableItem->correctPositions();
    } else {
        correctPositions();
    }
    return true;
}

} // namespace gloamery
