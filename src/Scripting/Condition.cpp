#include "Scripting/Condition.h"
#include "Base/AttributeReader.h"

#include "Scripting/Action.h"
#include "Base/KindTable.h"
#include "Scripting/Conditions.h"
#include "World/Item.h"
#include "World/WorldContext.h"
#include "Base/Logger.h"

#include <tinyxml.h>

namespace {

template <class Kind> constexpr KindEntry<Condition> entry(const char* className)
{
    return kindEntry<Condition, Kind>(className);
}

#define CONDITION(Kind) entry<Kind>(#Kind)

// The condition tags, in the order the factory compares them.
const KindEntry<Condition> conditionTable[] = {
    CONDITION(Clicked),
    CONDITION(MouseClicked),
    CONDITION(UserNameAlreadyExist),
    CONDITION(MainMenu),
    CONDITION(MouseOver),
    CONDITION(ItemExists),
    CONDITION(ItemInInventory),
    CONDITION(VariableEquals),
    CONDITION(VariablesEqual),
    CONDITION(InitScene),
    CONDITION(InitGame),
    CONDITION(ItemUsed),
    CONDITION(Revealed),
    CONDITION(Dragged),
    CONDITION(ItemNearPosition),
    CONDITION(DestinationReached),
    CONDITION(MinigameSkipTimeFinished),
    CONDITION(SceneTimeReached),
    CONDITION(ItemHintable),
    CONDITION(ItemNear),
    CONDITION(AngleNear),
    CONDITION(MovingItem),
    CONDITION(LabyrinthFinished),
    CONDITION(RotatingItemClicked),
};

#undef CONDITION

} // namespace

Condition::Condition() = default;

Condition::~Condition() = default;

std::unique_ptr<Condition> Condition::create(const std::string& tag)
{
    return createNamedKind(conditionTable, tag);
}

std::vector<std::string> Condition::tags() { return kindTags(conditionTable); }

WorldContext& Condition::ctx() const { return context ? *context : WorldContext::none(); }

bool Condition::read(TiXmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "Condition::read() : Ivalid XML element!");
        return false;
    }
    logger.log(Logger::MessageInfo, "Condition::read() : Reading '" + element->ValueStr() + "'.");
    AttributeReader& attributes = AttributeReader::on(element);
    if (const char* text = attributes.text("negative")) {
        negative = std::string(text) == "true";
        attributes.checkFlag("negative", text, negative);
    }
    return true;
}

bool Condition::getBool() { return true; }

bool Condition::isFulfilled()
{
    bool result = getBool();
    return negative ? !result : result;
}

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
    if (parentAction) return tagName + " in " + parentAction->bindingOwnerName();
    return tagName;
}

const char* Condition::kindName() const { return className ? className : tagName.c_str(); }
