#ifndef GLOAMERY_REACTION_H
#define GLOAMERY_REACTION_H

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace gloamery {

class Item;

// What an item runs in each of its updates: the world's side of a scripted
// action. The scripting layer implements it; the item owns it.
class Reaction {
public:
    virtual ~Reaction() = default;

    // True when every guarding condition holds.
    virtual bool conditionsFulfilled() = 0;
    // Performs the effect; never checks the conditions.
    virtual void execute() = 0;
    // Writes the attributes onto an element named after tagName (the actions
    // a player profile keeps are written back with it); false when it cannot.
    virtual bool write(TiXmlElement* element) { return false; }

    // Runs an item's reactions in document order, each at once when its
    // conditions hold (or always, without conditions). An item whose
    // reactions are already running further up the call chain is not entered
    // again: returns false and logs a warning instead, so a world that makes
    // an item trigger itself cannot recurse without end.
    static bool runActions(Item* item, const std::vector<std::unique_ptr<Reaction>>& actions, bool checkConditions);
    // The kind's class name, for the messages of its failures.
    const char* kindName() const;
    // Whether the item's reactions are running somewhere up the call chain.
    static bool isRunning(const Item* item);

    Item* parentItem = nullptr;
    // The element tag the reaction was read from, and its kind's class (from
    // the kind table; null for one made otherwise).
    std::string tagName;
    const char* className = nullptr;
};

} // namespace gloamery

#endif
