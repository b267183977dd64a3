#include "World/Reaction.h"

#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "World/Item.h"

#include <algorithm>
#include <vector>

namespace gloamery {

namespace {

// Items whose reactions are running, innermost last: the call chain of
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

bool Reaction::isRunning(const Item* item)
{
    const std::vector<const Item*>& running = runningItems();
    return item && std::find(running.begin(), running.end(), item) != running.end();
}

bool Reaction::runActions(Item* item, const std::vector<std::unique_ptr<Reaction>>& actions, bool checkConditions)
{
    if (isRunning(item)) {
        logger.log(Logger::MessageWarning, "Action::runActions() : The actions of item '", item->name,
                   "' are already running; not entered again.");
        return false;
    }
    RunningMark mark(item);
    for (const auto& action : actions) {
        if (!action) continue;
        // Each action runs at once, so later conditions see its effect; one
        // that fails costs its own effect only.
        guarded(Operation(action.get(), "execute"), [&] {
            if (!checkConditions || action->conditionsFulfilled()) action->execute();
        });
    }
    return true;
}

const char* Reaction::kindName() const { return className ? className : tagName.c_str(); }

} // namespace gloamery
