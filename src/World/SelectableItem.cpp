/*
 * Implements a puzzle piece that trades places with another: the first click hooks it to the
 * mouse, and a click on a second piece swaps the two. The hooked piece is shared through the
 * session. Position and variable pointer move together, and a save keeps the variable by name.
 */
#include "World/SelectableItem.h"

#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "Base/XmlReader.h"
#include "World/GameControl.h"
#include "World/Inventory.h"
#include "World/SavedState.h"
#include "World/Session.h"
#include "World/Variable.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <utility>

namespace gloamery {

SelectableItem::SelectableItem(WorldContext* context) : Item(context) { type = KindSelectableItem; }

void SelectableItem::markOwnAttributes(AttributeReader& attributes) const { attributes.markKnown("variable"); }

std::string SelectableItem::bindingOwnerName() const { return "selItem '" + name + "'"; }

bool SelectableItem::read(XmlElement* element)
{
    if (!readItem(element)) return false;
    // The address of the pointer is handed over with the name. The pointer is null until it is
    // bound, which exchangeWith and saveSpecial allow for.
    if (const char* v = AttributeReader(element, "SelectableItem::read()", AttributeReader::Quiet).text("variable"))
        ctx().bindings->addBinding(&variableReference, v, this);
    return listRead();
}

bool SelectableItem::update(lumo::Point2d relativePosition)
{
    if (!Item::update(relativePosition)) return false;
    if (!isClicked()) return true;
    const WorldContext& c = ctx();
    c.inventory->cancelItem();
    // Read only after Item::update, since the piece's own action may have hooked something during
    // that call.
    SelectableItem* hooked = c.session->mouseHooked;
    if (!hooked) {
        c.game->hookToMouse(this);
    } else if (hooked != this) {
        // (A piece hooked by its own action in this very pass is not
        // exchanged with itself.)
        exchangeWith(*hooked);
        c.game->unhookMouse();
    }
    return true;
}

void SelectableItem::exchangeWith(SelectableItem& other)
{
    // Say A lies where p1 = 5 and B where p2 = 7. The values swap to p1 = 7 and p2 = 5, then the
    // pointers swap, so A now refers to p2 and still finds its 5. If either pointer is null no
    // value changes, but the pointers are exchanged all the same.
    std::swap(position, other.position);
    if (variableReference && other.variableReference)
        std::swap(variableReference->value, other.variableReference->value);
    std::swap(variableReference, other.variableReference);
}

void SelectableItem::saveSpecial(ItemRecord& record) const
{
    record.saveSpecial = variableReference ? variableReference->name : std::string();
}

void SelectableItem::loadSpecial(const ItemRecord& record)
{
    World* world = ctx().world;
    Variable* named = world && !record.saveSpecial.empty() ? world->getVariable(record.saveSpecial.c_str()) : nullptr;
    // Only the pointer is restored here; the variable's value has its own record, and the position
    // comes from applyItem.
    if (named) {
        variableReference = named;
        return;
    }
    if (!record.saveSpecial.empty())
        logger.log(Logger::MessageWarning, "SelectableItem::loadSpecial() : Item '", name, "': the world has no variable '",
                   record.saveSpecial, "'; it keeps its own.");
}

} // namespace gloamery
