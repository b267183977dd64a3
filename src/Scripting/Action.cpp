/*
 * Builds scripted actions from XML and holds the conditions that guard them. readAction() creates
 * the kind for the tag, gives it its context and lets it read itself; the base read() registers
 * the parent item for binding and turns the known child elements into owned conditions. Later the
 * conditions decide, through conditionsFulfilled() or the guards handed to a pass, while execute()
 * is a separate step, empty here, that does not look at them.
 */
#include "Scripting/Action.h"
#include "Base/AttributeReader.h"
#include "Base/Diagnostics.h"

#include "Scripting/Condition.h"
#include "World/Frame.h"
#include "World/WorldContext.h"
#include "World/Item.h"
#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

#include <tinyxml.h>

namespace gloamery {

Action::Action() = default;

Action::~Action() { dump(); }

std::unique_ptr<Action> Action::readAction(XmlElement* element, WorldContext& context)
{
    if (!element) {
        logger.log(Logger::MessageError, "Action::readAction() : Invalid XML element!");
        return nullptr;
    }
    std::unique_ptr<Action> action = create(element->ValueStr());
    if (!action) return nullptr;
    // Set before read(), which registers its bindings through ctx(); without it they would go to
    // WorldContext::none().
    action->context = &context;
    // The line binds the names the action reads; what it never asks for is said at the end.
    Diagnostics::LineScope line(element->Row());
    AttributeReader attributes(element, "Action::read()");
    attributes.reportNumbersAs(element->Value());
    attributes.reportUnknownWhenDone();
    if (!action->read(element)) return nullptr;
    return action;
}

WorldContext& Action::ctx() const { return context ? *context : WorldContext::none(); }

bool Action::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "Action::read() : Invalid XML element!");
        return false;
    }
    logger.log(Logger::MessageInfo, "Action::read() : Reading '", element->Value(), "'.");
    if (const char* owner = AttributeReader::on(element).text("parentItem")) {
        ctx().bindings->addBinding(&parentItem, owner, BindKind::Item, this);
    }
    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::unique_ptr<Condition> condition = Condition::create(child->ValueStr());
        // A child with no matching condition kind is passed over, and the action still reads
        // successfully.
        if (!condition) continue;
        // Both links must be in place before the condition reads itself: an item slot binds
        // through the context, and its owner name is built from the parent action.
        condition->parentAction = this;
        condition->context = context;
        Diagnostics::LineScope line(child->Row());
        AttributeReader attributes(child, "Condition::read()");
        attributes.reportNumbersAs(child->Value());
        attributes.reportUnknownWhenDone();
        if (condition->read(child)) addCondition(std::move(condition));
    }
    return true;
}

void Action::execute() {}

bool Action::write(TiXmlElement* element)
{
    logger.log(Logger::MessageInfo, "Action::write() : Writing '", tagName, "'.");
    if (!element) {
        logger.log(Logger::MessageError, "Action::write() : Invalid XML element!");
        return false;
    }
    if (parentItem) element->SetAttribute("parentItem", parentItem->name);
    return true;
}

// With no conditions the result is true. The false fallback lies outside isFulfilled(), so a
// negative condition that fails is not inverted and still blocks the action.
bool Action::conditionsFulfilled()
{
    // A condition that fails to decide does not hold.
    for (const auto& condition : conditions)
        if (!guarded(Operation(condition.get(), "isFulfilled"), false, [&] { return condition->isFulfilled(); }))
            return false;
    return true;
}

bool Action::listGuards(std::vector<Guard*>& out)
{
    // The pointers stay owned by the action and dangle once dump() clears the list.
    for (const auto& condition : conditions) out.push_back(condition.get());
    return true;
}

bool Action::addCondition(std::unique_ptr<Condition> condition)
{
    if (!condition) {
        logger.log(Logger::MessageError, "Action::addCondition() : Invalid condition!");
        return false;
    }
    condition->parentAction = this;
    conditions.push_back(std::move(condition));
    guardsChanged();
    return true;
}

void Action::dump()
{
    conditions.clear();
    guardsChanged();
}

Frame* Action::getFrame()
{
    return parentItem ? parentItem->parentFrame : nullptr;
}

std::string Action::bindingOwnerName() const
{
    // With tagName "Hide" and an item named "door" this gives: Hide of item 'door'.
    if (parentItem) return tagName + " of item '" + parentItem->name + "'";
    return tagName + " without an item";
}

} // namespace gloamery
