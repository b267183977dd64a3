#ifndef GLOAMERY_CONDITION_H
#define GLOAMERY_CONDITION_H

#include "Base/BulkAllocated.h"
#include "World/BindingManager.h"
#include "World/Reaction.h"
#include "Base/Readable.h"

#include <memory>

#include <string>
#include <string_view>
#include <vector>

namespace gloamery {

class XmlElement;

class Action;
class Frame;
class Item;
class WorldContext;

// A yes-or-no test guarding an action. Owned by its action.
// The guard comes first, so that a pass reaching it through its plan finds
// the whole condition at that address.
class Condition : public Guard, public Readable, public BindingOwner, public BulkAllocated {
public:
    Condition();
    ~Condition() override;

    // The kind whose tag equals the argument, or null for any other tag.
    // The tags of every condition kind the table knows.
    static std::vector<std::string> tags();
    // A new condition of the kind the tag table maps the tag to, or null;
    // its item slot takes the kind its row gives.
    static std::unique_ptr<Condition> create(std::string_view tag);
    // What a name in the condition's item attribute must bind to; nothing
    // for a condition without one.
    virtual void takeSlotKind(BindKind) {}

    // The common part: the negative attribute.
    bool read(XmlElement* element) override;
    // The kind's test, without the inversion.
    virtual bool getBool();
    // The test as the action sees it (inverted when negative).
    bool isFulfilled();
    bool holds() override;
    // The parent action's own item, or null.
    Item* getItem();
    // That item's frame, or null.
    Frame* getFrame();

    std::string bindingOwnerName() const override;
    // The kind's class name, for the messages of its failures.
    const char* kindName() const override;

    // What the condition reaches beyond its action (never null).
    WorldContext& ctx() const;

    bool negative = false;
    Action* parentAction = nullptr;
    WorldContext* context = nullptr;
    // The element tag the condition was created for, and its kind's class
    // (from the kind table; null for one made otherwise).
    std::string tagName;
    const char* className = nullptr;
};

} // namespace gloamery

#endif
