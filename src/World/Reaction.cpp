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

struct RunningMark : private lumo::NonCopyable {
    explicit RunningMark(const Item* item) { runningItems().push_back(item); }
    ~RunningMark() { runningItems().pop_back(); }
};

// Counts changes of any reaction's guards; a plan made at an older count is
// made again. Starts at one so that a plan never made is never current.
uint64_t guardChanges = 1;

} // namespace

Reaction::~Reaction() { guardsChanged(); }

void Reaction::guardsChanged() { ++guardChanges; }

bool Reaction::isRunning(const Item* item)
{
    const std::vector<const Item*>& running = runningItems();
    return item && std::find(running.begin(), running.end(), item) != running.end();
}

bool ReactionPlan::current(const std::vector<std::unique_ptr<Reaction>>& reactions) const
{
    return madeAt == guardChanges && madeFrom == reactions.data() && madeFromCount == reactions.size();
}

void ReactionPlan::make(const std::vector<std::unique_ptr<Reaction>>& reactions)
{
    entries.clear();
    std::vector<Guard*> guards;
    for (const auto& reaction : reactions) {
        guards.clear();
        Entry e;
        e.reaction = reaction.get();
        entries.push_back(e);
        const bool listed = reaction && reaction->listGuards(guards);
        e.count = listed ? guards.size() : kDecidesItself;
        entries.push_back(e);
        if (!listed) continue;
        for (Guard* guard : guards) {
            e.guard = guard;
            entries.push_back(e);
        }
    }
    entries.shrink_to_fit();
    madeFrom = reactions.data();
    madeFromCount = reactions.size();
    madeAt = guardChanges;
}

void ReactionPlan::prefetch() const
{
    const char* at = reinterpret_cast<const char*>(entries.data());
    const char* end = reinterpret_cast<const char*>(entries.data() + entries.size());
    for (; at < end; at += 64) __builtin_prefetch(at);
    if (!entries.empty()) __builtin_prefetch(end - 1);
}

void ReactionPlan::prefetchGuards() const
{
    // The guards lie apart in memory; asked for together, they arrive
    // together instead of one after another as the run reaches each.
    for (size_t at = 0; at < entries.size();) {
        const uintptr_t count = entries[at + 1].count;
        __builtin_prefetch(entries[at].reaction);
        if (count == kDecidesItself) {
            at += 2;
            continue;
        }
        for (uintptr_t i = 0; i < count; ++i) {
            // A guard's object spans a few lines beyond its start.
            const char* guard = reinterpret_cast<const char*>(entries[at + 2 + i].guard);
            __builtin_prefetch(guard);
            __builtin_prefetch(guard + 64);
            __builtin_prefetch(guard + 127);
        }
        at += 2 + count;
    }
}

bool Reaction::runActions(Item* item, const std::vector<std::unique_ptr<Reaction>>& actions, bool checkConditions)
{
    ReactionPlan plan;
    return runActions(item, plan, actions, checkConditions);
}

bool Reaction::runActions(Item* item, ReactionPlan& plan, const std::vector<std::unique_ptr<Reaction>>& actions,
                          bool checkConditions)
{
    if (isRunning(item)) {
        logger.log(Logger::MessageWarning, "Action::runActions() : The actions of item '", item->name,
                   "' are already running; not entered again.");
        return false;
    }
    RunningMark mark(item);
    // Only here, where no run of this plan is under way, may it be made again.
    if (!plan.current(actions)) plan.make(actions);
    const std::vector<ReactionPlan::Entry>& entries = plan.entries;
    for (size_t at = 0; at < entries.size();) {
        Reaction* action = entries[at].reaction;
        const uintptr_t count = entries[at + 1].count;
        const ReactionPlan::Entry* guards = entries.data() + at + 2;
        at += 2 + (count == ReactionPlan::kDecidesItself ? 0 : count);
        if (!action) continue;
        // Each action runs at once, so later conditions see its effect; one
        // that fails costs its own effect only.
        guarded(Operation(action, "execute"), [&] {
            if (checkConditions) {
                if (count == ReactionPlan::kDecidesItself) {
                    if (!action->conditionsFulfilled()) return;
                } else {
                    // A condition that fails to decide does not hold.
                    for (uintptr_t i = 0; i < count; ++i) {
                        Guard* guard = guards[i].guard;
                        if (!guarded(Operation(guard, "isFulfilled"), false, [&] { return guard->holds(); })) return;
                    }
                }
            }
            action->execute();
        });
    }
    return true;
}

const char* Reaction::kindName() const { return className ? className : tagName.c_str(); }

} // namespace gloamery
