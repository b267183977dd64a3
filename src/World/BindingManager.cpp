#include "World/BindingManager.h"

#include "World/Frame.h"
#include "World/World.h"
#include "World/Item.h"
#include "World/Variable.h"
#include "Base/Diagnostics.h"
#include "Base/Logger.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace gloamery {

BindingOwner::~BindingOwner()
{
    while (!pending.empty()) pending.back().manager->forget(this);
}

namespace {

// The game's three look-ups by name, answered from indexes built once per
// binding pass. Each index keeps the first object of a name in the order the
// game's own look-ups search, so both always find the same object, and a world
// with many names binds in linear time.
class NameIndex {
public:
    explicit NameIndex(World& world)
    {
        for (const auto& top : world.frames) {
            if (!top) continue;
            frames.emplace(top->name, top.get());
            for (const auto& child : top->frames)
                if (child) frames.emplace(child->name, child.get());
        }
        if (world.consumedItems) frames.emplace("DEL", world.consumedItems.get());
        if (world.motherFrame) frames.emplace("MOTHER", world.motherFrame.get());

        if (world.consumedItems) addItems(world.consumedItems.get());
        for (const auto& top : world.frames)
            if (top) addItems(top.get());

        for (const auto& v : world.variables)
            if (v) variables.emplace(v->name, v.get());
    }

    template <class T> static T* find(const std::unordered_map<std::string, T*>& index, const std::string& name)
    {
        auto it = index.find(name);
        return it == index.end() ? nullptr : it->second;
    }

    std::unordered_map<std::string, Frame*> frames;
    std::unordered_map<std::string, Item*> items;
    std::unordered_map<std::string, Variable*> variables;

private:
    // Depth first: the frame's items in list order, then each child frame.
    // Iterative, so that deeply nested worlds cannot exhaust the stack.
    void addItems(Frame* root)
    {
        using Children = std::list<std::unique_ptr<Frame>>::const_iterator;
        std::vector<std::pair<Children, Children>> stack;
        auto visit = [&](Frame* f) {
            for (Item* item : f->items)
                if (item) items.emplace(item->name, item);
            stack.emplace_back(f->frames.begin(), f->frames.end());
        };
        visit(root);
        while (!stack.empty()) {
            auto& top = stack.back();
            if (top.first == top.second) {
                stack.pop_back();
                continue;
            }
            Frame* child = top.first->get();
            ++top.first;
            if (child) visit(child);
        }
    }
};

bool isItemKind(BindKind kind) { return bindKindRow(kind).family == BindKind::Item; }

// Whether a slot expecting `kind` can use what the look-ups found: the
// object's own kind, or a narrower one of the same family.
bool accepts(BindKind kind, const Bindable* found)
{
    if (kind == BindKind::Any) return true;
    if (!found) return false;
    const BindKind is = found->boundAs();
    return is == kind || bindKindRow(is).family == kind;
}

void store(const Binding& b, Frame* frame, Item* item, Variable* variable)
{
    switch (b.slotType) {
    case Binding::SlotType::Bindable: {
        Bindable* found = nullptr;
        if (frame) found = frame;
        else if (item) found = item;
        else if (variable) found = variable;
        *static_cast<Bindable**>(b.dataPtr) = found;
        break;
    }
    case Binding::SlotType::Frame: *static_cast<Frame**>(b.dataPtr) = frame; break;
    case Binding::SlotType::Item: *static_cast<Item**>(b.dataPtr) = item; break;
    case Binding::SlotType::Variable: *static_cast<Variable**>(b.dataPtr) = variable; break;
    }
}

} // namespace

const char* BindingManager::kindText(BindKind kind) { return bindKindRow(kind).text; }

BindingManager::BindingManager(World* world) : world(world) {}

BindingManager& BindingManager::ignoring()
{
    // Never destroyed: it holds nothing, and has nothing to say at the end.
    static BindingManager* none = [] {
        auto* m = new BindingManager(nullptr);
        m->records = false;
        return m;
    }();
    return *none;
}

BindingManager::~BindingManager()
{
    logger.log(Logger::MessageInfo, "BindingManager::~BindingManager() : Deleting the binding manager...");
    dump();
}

bool BindingManager::add(void* slot, Binding::SlotType type, const char* name, BindKind expected,
                         BindingOwner* owner)
{
    if (!records) return false;
    if (!slot || !name) {
        logger.log(Logger::MessageError, "BindingManager::addBinding() : Invalid data pointer or name!");
        return false;
    }
    auto b = std::make_unique<Binding>();
    b->dataPtr = slot;
    b->slotType = type;
    b->expected = expected;
    b->name = name;
    b->owner = owner;
    if (Diagnostics::active()) {
        b->file = Diagnostics::currentFile();
        b->line = Diagnostics::currentLine();
    }
    bindings.push_back(std::move(b));
    if (owner) owner->pending.push_back({this, std::prev(bindings.end())});
    return true;
}

bool BindingManager::addBinding(Bindable** dataPtr, const char* name, BindingOwner* owner)
{
    return add(dataPtr, Binding::SlotType::Bindable, name, BindKind::Any, owner);
}

bool BindingManager::addBinding(Bindable** dataPtr, const char* name, BindKind expected, BindingOwner* owner)
{
    return add(dataPtr, Binding::SlotType::Bindable, name, expected, owner);
}

bool BindingManager::addBinding(Item** slot, const char* name, BindKind expected, BindingOwner* owner)
{
    // An item slot can only ever hold an item.
    if (!isItemKind(expected)) expected = BindKind::Item;
    return add(slot, Binding::SlotType::Item, name, expected, owner);
}

bool BindingManager::addBinding(Frame** slot, const char* name, BindingOwner* owner)
{
    return add(slot, Binding::SlotType::Frame, name, BindKind::Frame, owner);
}

bool BindingManager::addBinding(Variable** slot, const char* name, BindingOwner* owner)
{
    return add(slot, Binding::SlotType::Variable, name, BindKind::Variable, owner);
}

void BindingManager::bindAll()
{
    if (!world) return;
    NameIndex index(*world);
    for (const std::unique_ptr<Binding>& b : bindings) {
        Frame* frame = NameIndex::find(index.frames, b->name);
        Item* item = NameIndex::find(index.items, b->name);
        Variable* variable = NameIndex::find(index.variables, b->name);
        // Resolution order: a frame wins over an item, an item over a variable.
        const char* what = "' to nothing.";
        if (frame) {
            item = nullptr;
            variable = nullptr;
            what = "' to a frame.";
        } else if (item) {
            variable = nullptr;
            what = "' to an item.";
        } else if (variable) {
            what = "' to a variable.";
        }
        const Bindable* found = frame ? static_cast<const Bindable*>(frame)
                                      : item ? static_cast<const Bindable*>(item) : variable;
        const bool wrongKind = found && !accepts(b->expected, found);
        const std::string owner = b->owner ? b->owner->bindingOwnerName() : std::string("a slot");
        if (wrongKind) {
            const char* is = "a variable";
            if (frame) is = "a frame";
            else if (item) is = isItemKind(b->expected) ? "an item of another kind" : "an item";
            logger.log(Logger::MessageWarning, "BindingManager::bindAll() : " + owner + " needs " +
                                                   kindText(b->expected) + ", but '" + b->name + "' is " +
                                                   is + "; left empty.");
            Diagnostics::reportAt(b->file, b->line, false,
                                  owner + " needs " + kindText(b->expected) + ", but '" + b->name + "' is " + is,
                                  true);
            frame = nullptr;
            item = nullptr;
            variable = nullptr;
            what = "' to nothing.";
        }
        if (!frame && !item && !variable && !wrongKind)
            Diagnostics::reportAt(b->file, b->line, false,
                                  owner + " needs " + kindText(b->expected) + ", but '" + b->name + "' names nothing",
                                  true);
        store(*b, frame, item, variable);
        logger.log(Logger::MessageInfo, "BindingManager::bindAll() : Bound '" + b->name + what);
    }
}

void BindingManager::dump()
{
    for (const std::unique_ptr<Binding>& b : bindings)
        if (b->owner) dropPending(*b->owner);
    bindings.clear();
}

void BindingManager::dropPending(BindingOwner& owner)
{
    auto& list = owner.pending;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const BindingOwner::Pending& p) { return p.manager == this; }),
               list.end());
}

void BindingManager::forget(BindingOwner* owner)
{
    if (!owner) return;
    for (const BindingOwner::Pending& p : owner->pending)
        if (p.manager == this) bindings.erase(p.at);
    dropPending(*owner);
}

} // namespace gloamery
