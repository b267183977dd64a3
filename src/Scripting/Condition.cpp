#include "Scripting/Condition.h"
#include "Scripting/ScriptText.h"

#include "Scripting/Action.h"
#include "Base/KindTable.h"
#include "Scripting/Conditions.h"
#include "World/Item.h"
#include "World/WorldContext.h"
#include "Base/Logger.h"

#include <tinyxml.h>

namespace {

template <class Kind> constexpr KindEntry<Condition> entry() { return kindEntry<Condition, Kind>(); }

// The condition tags, in the order the factory compares them.
const KindEntry<Condition> conditionTable[] = {
    entry<Clicked>(),
    entry<MouseClicked>(),
    entry<UserNameAlreadyExist>(),
    entry<MainMenu>(),
    entry<MouseOver>(),
    entry<ItemExists>(),
    entry<ItemInInventory>(),
    entry<VariableEquals>(),
    entry<VariablesEqual>(),
    entry<InitScene>(),
    entry<InitGame>(),
    entry<ItemUsed>(),
    entry<Revealed>(),
    entry<Dragged>(),
    entry<ItemNearPosition>(),
    entry<DestinationReached>(),
    entry<MinigameSkipTimeFinished>(),
    entry<SceneTimeReached>(),
    entry<ItemHintable>(),
    entry<ItemNear>(),
    entry<AngleNear>(),
    entry<MovingItem>(),
    entry<LabyrinthFinished>(),
    entry<RotatingItemClicked>(),
};

} // namespace

Condition::Condition() = default;

Condition::~Condition() = default;

std::unique_ptr<Condition> Condition::create(const std::string& tag) { return createKind(conditionTable, tag); }

std::vector<std::string> Condition::tags() { return kindTags(conditionTable); }

WorldContext& Condition::ctx() const { return context ? *context : WorldContext::none(); }

bool Condition::read(TiXmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "Condition::read() : Ivalid XML element!");
        return false;
    }
    logger.log(Logger::MessageInfo, "Condition::read() : Reading '" + element->ValueStr() + "'.");
    if (const char* text = ScriptText::text(element, "negative")) negative = std::string(text) == "true";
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

const char* Condition::kindName() const
{
    // The class is the tag without its family's prefix ("condClicked" is Clicked).
    return tagName.size() > 4 ? tagName.c_str() + 4 : tagName.c_str();
}
