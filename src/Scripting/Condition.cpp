#include "Scripting/Condition.h"

#include "Base/AttributeReader.h"
#include "Scripting/ScriptText.h"

#include "Scripting/Action.h"
#include "Base/KindTable.h"
#include "Scripting/Conditions.h"
#include "World/Item.h"
#include "World/WorldContext.h"
#include "Base/Logger.h"

#include <stdexcept>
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
    try {
        if (!element) {
            logger.log(Logger::MessageError, "Condition::read() : Ivalid XML element!");
            return false;
        }
        logger.log(Logger::MessageInfo, "Condition::read() : Reading '" + element->ValueStr() + "'.");
        if (const char* text = ScriptText::text(element, "negative")) {
            negative = std::string(text) == "true";
            AttributeReader::checkBoolean(element, "Condition::read()", "negative", text, negative);
        }
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Condition::read() : ", e.what());
        return false;
    }
}

bool Condition::getBool() { return true; }

bool Condition::isFulfilled()
{
    try {
        bool result = getBool();
        return negative ? !result : result;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Condition::isFulfilled() : ", e.what());
        return false;
    }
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
