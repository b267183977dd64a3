/*
 * Joins two connectable pieces the first time the action runs with its slot bound to one,
 * recording the offset between them and bringing both to the same depth.
 */
#include "Scripting/ConnectToItem.h"

#include "Lumo/Trace.h"
#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "World/ConnectableItem.h"
#include "World/Frame.h"

#include <algorithm>
#include <cstdio>

namespace gloamery {

ConnectToItem::ConnectToItem()
{
    tagName = Tag;
    attributeName = "item";
}

bool ConnectToItem::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    AttributeReader::on(element).readInt("deltaX", deltaX);
    AttributeReader::on(element).readInt("deltaY", deltaY);
    return true;
}

void ConnectToItem::execute()
{
    auto* other = itemAs<ConnectableItem>(boundItem());
    if (!other) {
        lumo::Trace::out("FAILED!\n");
        logger.log(Logger::MessageWarning, "ConnectToItem::execute() : Item doesn't exist!");
        return;
    }
    if (finishedConnecting) return;
    // Set before the own item is checked, so an unsuitable own item warns once. A missing bound
    // item returns earlier and is tried, and reported, again on the next run.
    finishedConnecting = true;
    auto* own = itemAs<ConnectableItem>(parentItem);
    if (!own) {
        // Said once: the action is done with, as if it had connected.
        logger.log(Logger::MessageWarning, "ConnectToItem::execute() : The own item ",
                   parentItem ? "'" + parentItem->name + "' is not a connectable item" : std::string("is missing"),
                   "; nothing is connected.");
        return;
    }
    if (own->connectedToItem(other)) return;
    own->addConnection(other, deltaX, deltaY);
    // Both pieces take the higher z, so 3 and 7 both become 7; the frame is sorted after that
    // change, not before.
    int z = std::max(own->z, other->z);
    own->z = other->z = z;
    if (Frame* frame = own->parentFrame) frame->sortItems();
}

} // namespace gloamery
