/*
 * Adds one bound object to an action. read() hands the address of the slot to the binding manager
 * together with the accepted kind, and the typed accessors check what was bound before casting,
 * giving null for an empty slot.
 */
#include "Scripting/BindableAction.h"
#include "Base/AttributeReader.h"

#include "World/WorldContext.h"
#include "World/Item.h"
#include "World/Variable.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

#include <tinyxml.h>

namespace gloamery {

BindableAction::BindableAction() : bindable(nullptr), attributeName("object"), bindKind(BindKind::Any) {}

bool BindableAction::read(XmlElement* element)
{
    if (!Action::read(element)) return false;
    if (const char* name = AttributeReader::on(element).text(attributeName.c_str())) {
        ctx().bindings->addBinding(&bindable, name, bindKind, this);
    }
    return true;
}

bool BindableAction::write(TiXmlElement* element)
{
    if (!Action::write(element)) return false;
    if (bindable) element->SetAttribute(attributeName, bindable->name);
    return true;
}

Item* BindableAction::boundItem() const
{
    // Compares the family, not the exact kind, so that a more special kind whose row names Item as
    // its family passes too. boundVariable() wants the exact kind.
    const bool isItem = bindable && bindKindRow(bindable->boundAs()).family == BindKind::Item;
    return isItem ? static_cast<Item*>(bindable) : nullptr;
}

Item* BindableAction::targetItem() const
{
    Item* bound = boundItem();
    return bound ? bound : parentItem;
}

Variable* BindableAction::boundVariable() const
{
    return bindable && bindable->boundAs() == BindKind::Variable ? static_cast<Variable*>(bindable) : nullptr;
}

} // namespace gloamery
