/*
 * Creates conditions by tag, reads their common attribute and supplies the result an action sees.
 * A kind overrides getBool() with its plain test, and isFulfilled() applies the inversion on top,
 * so kinds need not handle it themselves. The item, frame and owner name are reached through
 * parentAction, which the action sets before it lets the condition read itself.
 */
#include "Scripting/Condition.h"
#include "Base/AttributeReader.h"

#include "Scripting/Action.h"
#include "Base/KindTable.h"
#include "Scripting/Conditions.h"
#include "World/Item.h"
#include "World/WorldContext.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

namespace gloamery {

namespace {

// The condition tags, in the order the factory compares them.
const KindEntry<Condition> conditionTable[] = {
    KIND_ROW(Condition, Clicked),
    KIND_ROW(Condition, MouseClicked),
    KIND_ROW(Condition, UserNameAlreadyExist),
    KIND_ROW(Condition, MainMenu),
    KIND_ROW(Condition, MouseOver),
    KIND_SLOT_ROW(Condition, ItemExists, Item),
    KIND_SLOT_ROW(Condition, ItemInInventory, Item),
    KIND_ROW(Condition, VariableEquals),
    KIND_ROW(Condition, VariablesEqual),
    KIND_ROW(Condition, InitScene),
    KIND_ROW(Condition, InitGame),
    KIND_SLOT_ROW(Condition, ItemUsed, Item),
    KIND_ROW(Condition, Revealed),
    KIND_ROW(Condition, Dragged),
    KIND_ROW(Condition, ItemNearPosition),
    KIND_SLOT_ROW(Condition, DestinationReached, RotatingItem),
    KIND_ROW(Condition, MinigameSkipTimeFinished),
    KIND_ROW(Condition, SceneTimeReached),
    KIND_SLOT_ROW(Condition, ItemHintable, Item),
    KIND_SLOT_ROW(Condition, ItemNear, Item),
    KIND_SLOT_ROW(Condition, AngleNear, Item),
    KIND_ROW(Condition, MovingItem),
    KIND_SLOT_ROW(Condition, LabyrinthFinished, LabyrinthItem),
    KIND_SLOT_ROW(Condition, RotatingItemClicked, RotatingItem),
};

} // namespace

Condition::Condition() = default;

Condition::~Condition() = default;

std::unique_ptr<Condition> Condition::create(std::string_view tag)
{
    return createSlottedKind(conditionTable, tag);
}

std::vector<std::string> Condition::tags() { return kindTags(conditionTable); }

// Falls back to the shared none() context, so callers can take a reference without a null check on
// the context itself.
WorldContext& Condition::ctx() const { return context ? *context : WorldContext::none(); }

bool Condition::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "Condition::read() : Ivalid XML element!");
        return false;
    }
    logger.log(Logger::MessageInfo, "Condition::read() : Reading '", element->Value(), "'.");
    AttributeReader& attributes = AttributeReader::on(element);
    if (const char* text = attributes.text("negative")) {
        // Only the exact text "true" inverts; "TRUE" or "1" leaves the flag false. An absent
        // attribute keeps the current value, false by default.
        negative = std::string(text) == "true";
        attributes.checkFlag("negative", text, negative);
    }
    return true;
}

// A kind that does not override the test holds, or with negative set never does.
bool Condition::getBool() { return true; }

bool Condition::isFulfilled()
{
    bool result = getBool();
    // A test that is false for lack of an object is inverted as well: ItemExists with an empty
    // slot gives false, so its negative form holds.
    return negative ? !result : result;
}

bool Condition::holds() { return isFulfilled(); }

Item* Condition::getItem()
{
    return parentAction ? parentAction->parentItem : nullptr;
}

Frame* Condition::getFrame()
{
    Item* item = getItem();
    return item ? item->parentFrame : nullptr;
}

std::string Condition::bindingOwnerName() const
{
    // Nests the action's own description, as in: ItemNear in Hide of item 'door'.
    if (parentAction) return tagName + " in " + parentAction->bindingOwnerName();
    return tagName;
}

// The fallback points into tagName, so the result is valid only while the condition lives and its
// tag is unchanged.
const char* Condition::kindName() const { return className ? className : tagName.c_str(); }

} // namespace gloamery
