#ifndef GLOAMERY_ACTION_H
#define GLOAMERY_ACTION_H

#include "Base/Readable.h"
#include "World/BindingManager.h"
#include "World/Reaction.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

namespace gloamery {

class XmlElement;

class Condition;
class Frame;
class Item;
class WorldContext;

// One scripted reaction of an item, guarded by its conditions. The owning item
// (or player profile) owns the action; the action owns its conditions.
class Action : public Reaction, public Readable, public BindingOwner {
public:
    Action();
    ~Action() override;

    // Creates the kind named by the element's tag, made for `context`, and
    // lets it read the element. Null for a tag outside the action table or
    // when reading fails.
    // The tags of every action kind the table knows.
    static std::vector<std::string> tags();
    static std::unique_ptr<Action> readAction(XmlElement* element, WorldContext& context);
    // A new action of the kind the tag table maps the tag to, or null; its
    // object slot takes the kind its row gives.
    static std::unique_ptr<Action> create(std::string_view tag);
    // What a name in the action's object attribute must bind to; nothing
    // for an action without one.
    virtual void takeSlotKind(BindKind) {}

    // The common part: the parentItem attribute and the condition children.
    bool read(XmlElement* element) override;
    // Performs the effect; never checks the conditions.
    void execute() override;
    // Writes the attributes onto an element the caller made with tagName.
    bool write(TiXmlElement* element) override;

    // True when every condition holds; stops at the first that does not.
    // Final: a pass tests the conditions listGuards() gives in its place.
    bool conditionsFulfilled() final;
    bool listGuards(std::vector<Guard*>& out) override;
    bool addCondition(std::unique_ptr<Condition> condition);
    // Destroys all conditions.
    void dump();
    // The parent item's frame, or null.
    Frame* getFrame();

    std::string bindingOwnerName() const override;

    // What the action reaches beyond its item (never null).
    WorldContext& ctx() const;

    // In document order; contiguous, since every pass walks them.
    std::vector<std::unique_ptr<Condition>> conditions;
    WorldContext* context = nullptr;
};

} // namespace gloamery

#endif
