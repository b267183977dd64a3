#include "Scripting/Action.h"

#include "Scripting/Condition.h"
#include "World/Frame.h"
#include "Game/Game.h"
#include "World/Item.h"
#include "Base/Logger.h"

#include <algorithm>
#include <stdexcept>
#include <tinyxml.h>
#include <vector>

namespace {

// Items whose actions are running, innermost last: the call chain of
// executeActions through actions that run other items' actions.
std::vector<const Item*>& runningItems()
{
    static std::vector<const Item*> running;
    return running;
}

struct RunningMark {
    explicit RunningMark(const Item* item) { runningItems().push_back(item); }
    ~RunningMark() { runningItems().pop_back(); }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

} // namespace

Action::Action() : parentItem(nullptr) {}

Action::~Action() { dump(); }

Action* Action::readAction(TiXmlElement* element)
{
    try {
        if (!element) {
            logger.log(Logger::MessageError, "Action::readAction() : Invalid XML element!");
            return nullptr;
        }
        Action* action = create(element->ValueStr());
        if (!action) return nullptr;
        if (!action->read(element)) {
            delete action;
            return nullptr;
        }
        return action;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Action::readAction() : ", e.what());
        return nullptr;
    }
}

bool Action::read(TiXmlElement* element)
{
    try {
        if (!element) {
            logger.log(Logger::MessageError, "Action::read() : Invalid XML element!");
            return false;
        }
        logger.log(Logger::MessageInfo, "Action::read() : Reading '" + element->ValueStr() + "'.");
        if (const char* owner = element->Attribute("parentItem")) {
            Game* game = Game::instancePointer();
            if (game && game->bindingManager)
                game->bindingManager->addBinding(&parentItem, owner, BindKind::Item, this);
        }
        for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            Condition* condition = Condition::create(child->ValueStr());
            if (!condition) continue;
            condition->parentAction = this;
            if (condition->read(child))
                addCondition(condition);
            else
                delete condition;
        }
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Action::read() : ", e.what());
        return false;
    }
}

void Action::execute() {}

bool Action::write(TiXmlElement* element)
{
    try {
        logger.log(Logger::MessageInfo, "Action::write() : Writing '" + tagName + "'.");
        if (!element) {
            logger.log(Logger::MessageError, "Action::write() : Invalid XML element!");
            return false;
        }
        if (parentItem) element->SetAttribute("parentItem", parentItem->name);
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Action::write() : ", e.what());
        return false;
    }
}

bool Action::conditionsFulfilled()
{
    try {
        for (Condition* condition : conditions)
            if (!condition->isFulfilled()) return false;
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Action::conditionsFulfilled() : ", e.what());
        return false;
    }
}

bool Action::addCondition(Condition* condition)
{
    try {
        if (!condition) {
            logger.log(Logger::MessageError, "Action::addCondition() : Invalid condition!");
            return false;
        }
        conditions.push_back(condition);
        condition->parentAction = this;
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Action::addCondition() : ", e.what());
        return false;
    }
}

void Action::dump()
{
    for (Condition* condition : conditions) delete condition;
    conditions.clear();
}

Frame* Action::getFrame()
{
    return parentItem ? parentItem->parentFrame : nullptr;
}

std::string Action::bindingOwnerName() const
{
    if (parentItem) return tagName + " of item '" + parentItem->name + "'";
    return tagName + " without an item";
}

bool Action::isRunning(const Item* item)
{
    const std::vector<const Item*>& running = runningItems();
    return item && std::find(running.begin(), running.end(), item) != running.end();
}

bool Action::runActions(Item* item, const std::list<Action*>& actions, bool checkConditions)
{
    try {
        if (isRunning(item)) {
            logger.log(Logger::MessageWarning, "Action::runActions() : The actions of item '" + item->name +
                                                   "' are already running; not entered again.");
            return false;
        }
        RunningMark mark(item);
        for (Action* action : actions) {
            if (!action) continue;
            // Each action runs at once, so later conditions see its effect.
            if (!checkConditions || action->conditionsFulfilled()) action->execute();
        }
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Action::runActions() : ", e.what());
        return false;
    }
}
