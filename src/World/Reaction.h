#ifndef GLOAMERY_REACTION_H
#define GLOAMERY_REACTION_H

#include "Base/BulkAllocated.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace gloamery {

class Item;

// A test guarding a reaction, as the world runs it; the scripting layer's
// conditions are these.
class Guard {
public:
    virtual ~Guard() = default;
    // The test as the reaction sees it.
    virtual bool holds() = 0;
    // The kind's class name, for the messages of its failures.
    virtual const char* kindName() const = 0;
};

class ReactionPlan;

// What an item runs in each of its updates: the world's side of a scripted
// action. The scripting layer implements it; the item owns it.
class Reaction : public BulkAllocated {
public:
    virtual ~Reaction();

    // True when every guarding condition holds.
    virtual bool conditionsFulfilled() = 0;
    // Performs the effect; never checks the conditions.
    virtual void execute() = 0;
    // Writes the attributes onto an element named after tagName (the actions
    // a player profile keeps are written back with it); false when it cannot.
    virtual bool write(TiXmlElement* element) { return false; }
    // Appends the guards conditionsFulfilled() tests, in its order, to `out`
    // and answers true when testing them so (stopping at the first that does
    // not hold, a failing one not holding) is all it does; false for a
    // reaction that decides in conditionsFulfilled() alone.
    virtual bool listGuards(std::vector<Guard*>& out) { return false; }

    // Runs an item's reactions in document order, each at once when its
    // conditions hold (or always, without conditions). An item whose
    // reactions are already running further up the call chain is not entered
    // again: returns false and logs a warning instead, so a world that makes
    // an item trigger itself cannot recurse without end.
    static bool runActions(Item* item, const std::vector<std::unique_ptr<Reaction>>& actions, bool checkConditions);
    // The same through a plan of those reactions kept between runs; it is
    // brought up to date first when they or their guards changed. What
    // changes while the reactions run shows from the next run on.
    static bool runActions(Item* item, ReactionPlan& plan, const std::vector<std::unique_ptr<Reaction>>& actions,
                           bool checkConditions);
    // The kind's class name, for the messages of its failures.
    const char* kindName() const;
    // Whether the item's reactions are running somewhere up the call chain.
    static bool isRunning(const Item* item);
    // To be called whenever a reaction's guards are added or removed: every
    // plan is then made again before its next run.
    static void guardsChanged();

    Item* parentItem = nullptr;
    // The element tag the reaction was read from, and its kind's class (from
    // the kind table; null for one made otherwise).
    std::string tagName;
    const char* className = nullptr;
};

// A list of reactions laid out for running them often: each reaction with
// the guards it tests, side by side in one block, so that a run reads the
// guards without reading the reactions that do not run.
class ReactionPlan {
public:
    // Whether the plan was made from these reactions as they are now.
    bool current(const std::vector<std::unique_ptr<Reaction>>& reactions) const;
    void make(const std::vector<std::unique_ptr<Reaction>>& reactions);
    // Ask the processor for the plan itself, and for the guards, ahead of
    // using them.
    void prefetch() const;
    void prefetchGuards() const;

private:
    friend class Reaction;
    // Per reaction: the reaction, then the number of its guards (kDecidesItself
    // for one without a list), then the guards.
    union Entry {
        Reaction* reaction;
        uintptr_t count;
        Guard* guard;
    };
    static constexpr uintptr_t kDecidesItself = ~uintptr_t(0);
    std::vector<Entry> entries;
    const void* madeFrom = nullptr;
    size_t madeFromCount = 0;
    uint64_t madeAt = 0;
};

} // namespace gloamery

#endif
