#ifndef GLOAMERY_CONNECTIONS_H
#define GLOAMERY_CONNECTIONS_H

namespace gloamery {

class ConnectableItem;

// One member of a group of connected pieces, as the group's root keeps it:
// the member and the root's position minus the member's when they fit.
struct Connections {
    ConnectableItem* connectedWith = nullptr;
    int deltaX = 0;
    int deltaY = 0;
};

} // namespace gloamery

#endif
