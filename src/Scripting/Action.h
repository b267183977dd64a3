#ifndef GLOAMERY_ACTION_H
#define GLOAMERY_ACTION_H

#include "Scripting/BindingManager.h"
#include "Base/Readable.h"

#include <list>
#include <string>

class Condition;
class Frame;
class Item;
class TiXmlElement;

// One scripted reaction of an item, guarded by its conditions. The owning item
// (or player profile) owns the action; the action owns its conditions.
class Action : public Readable, public BindingOwner {
public:
    Action();
    ~Action() override;

    // Creates the kind named by the element's tag and lets it read the element.
    // Null for a tag outside the action table or when reading fails; the caller
    // owns the result.
    static Action* readAction(TiXmlElement* element);
    // A new action of the kind the tag table maps the tag to, or null.
    static Action* create(const std::string& tag);

    // The common part: the parentItem attribute and the condition children.
    bool read(TiXmlElement* element) override;
    // Performs the effect; never checks the conditions.
    virtual void execute();
    // Writes the attributes onto an element the caller made with tagName.
    virtual bool write(TiXmlElement* element);

    // True when every condition holds; stops at the first that does not.
    bool conditionsFulfilled();
    bool addCondition(Condition* condition);
    // Destroys all conditions.
    void dump();
    // The parent item's frame, or null.
    Frame* getFrame();

    std::string bindingOwnerName() const override;

    // Runs an item's actions in document order, each at once when its
    // conditions hold (or always, without conditions). An item whose actions
    // are already running further up the call chain is not entered again:
    // returns false and logs a warning instead, so a world that makes an item
    // trigger itself cannot recurse without end.
    static bool runActions(Item* item, const std::list<Action*>& actions, bool checkConditions);
    // Whether the item's actions are running somewhere up the call chain.
    static bool isRunning(const Item* item);

    Item* parentItem;
    std::string tagName;
    std::list<Condition*> conditions;
};

#endif
