#include "World/BindingManager.h"

#include "World/Frame.h"
#include "World/World.h"
#include "World/Item.h"
#include "World/Variable.h"
#include "Base/Diagnostics.h"
#include "Base/Logger.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gloamery {

BindingOwner::~BindingOwner()
{
    while (pending && !pending->empty()) pending->back().manager->forget(this);
}

namespace {

// What the game's three look-ups by name find: a frame, an item and a
// variable of that name.
struct Named {
    Frame* frame = nullptr;
    Item* item = nullptr;
    Variable* variable = nullptr;
};

// The three look-ups answered together from one index built once per binding
// pass. For each kind it keeps the first object of a name in the order the
// game's own look-ups search, so both always find the same object, and a world
// with many names binds in linear time. The keys are the objects' own names,
// which the pass leaves as they are.
class NameIndex {
public:
    explicit NameIndex(World& world)
    {
        index.reserve(world.allItems.size() + world.variables.size() + 64);
        for (const auto& top : world.frames) {
            if (!top) continue;
            addFrame(top->name, top.get());
            for (const auto& child : top->frames)
                if (child) addFrame(child->name, child.get());
        }
        if (world.consumedItems) addFrame("DEL", world.consumedItems.get());
        if (world.motherFrame) addFrame("MOTHER", world.motherFrame.get());

        if (world.consumedItems) addItems(world.consumedItems.get());
        for (const auto& top : world.frames)
            if (top) addItems(top.get());

        for (const auto& v : world.variables)
            if (v) {
                Named& n = index[v->name];
                if (!n.variable) n.variable = v.get();
            }
    }

    Named find(const std::string& name) const
    {
        auto it = index.find(name);
        return it == index.end() ? Named() : it->second;
    }

private:
    std::unordered_map<std::string_view, Named> index;

    void addFrame(std::string_view name, Frame* frame)
    {
        Named& n = index[name];
        if (!n.frame) n.frame = frame;
    }

    // Depth first: the frame's items in list order, then each child frame.
    // Iterative, so that deeply nested worlds cannot exhaust the stack.
    void addItems(Frame* root)
    {
        using Children = std::list<std::unique_ptr<Frame>>::const_iterator;
        std::vector<std::pair<Children, Children>> stack;
        auto visit = [&](Frame* f) {
            for (Item* item : f->items)
                if (item) {
                    Named& n = index[item->name];
                    if (!n.item) n.item = item;
                }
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

// The slot was recorded as an untyped pointer, so it must be written through the same pointer type
// it was declared with; slotType says which. bindAll() passes at most one object, and with none
// the slot becomes null.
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

// Owners may outlive the manager; dump() clears their records of it, so their destructors do not
// call a manager that is gone.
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
    bindings.emplace_back();
    Binding& b = bindings.back();
    b.dataPtr = slot;
    b.slotType = type;
    b.expected = expected;
    b.name = name;
    b.owner = owner;
    if (Diagnostics::active()) {
        const std::string& file = Diagnostics::currentFile();
        if (files.empty() || files.back() != file) files.push_back(file);
        b.file = &files.back();
        b.line = Diagnostics::currentLine();
    }
    if (owner) {
        if (!owner->pending) owner->pending = std::make_unique<std::vector<BindingOwner::Pending>>();
        owner->pending->push_back({this, std::prev(bindings.end())});
    }
    return true;
}

bool BindingManager::addBinding(Bindable** dataPtr, const char* name, BindingOwner* owner)
{
    return add(dataPtr, Binding::SlotType::Bindable, name, BindKind::Any, owner);
}

bool BindingManager::addBinding(Bindable** dataPtr, const char* name, BindKind expected, BindingOwner* owner)
{
    // The slot could hold any kind, so `expected` is the only thing that narrows what bindAll()
    // may store in it.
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
    const NameIndex index(*world);
    static const std::string noFile;
    for (const Binding& b : bindings) {
        auto [frame, item, variable] = index.find(b.name);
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
        const bool wrongKind = found && !accepts(b.expected, found);
        // The holder is named only in what is said about a slot left empty.
        auto owner = [&b] { return b.owner ? b.owner->bindingOwnerName() : std::string("a slot"); };
        const std::string& file = b.file ? *b.file : noFile;
        if (wrongKind) {
            const char* is = "a variable";
            if (frame) is = "a frame";
            else if (item) is = isItemKind(b.expected) ? "an item of another kind" : "an item";
            const std::string who = owner();
            logger.log(Logger::MessageWarning, "BindingManager::bindAll() : ", who, " needs ", kindText(b.expected),
                       ", but '", b.name, "' is ", is, "; left empty.");
            if (Diagnostics::active())
                Diagnostics::reportAt(file, b.line, false,
                                      who + " needs " + kindText(b.expected) + ", but '" + b.name + "' is " + is,
                                      true);
            frame = nullptr;
            item = nullptr;
            variable = nullptr;
            what = "' to nothing.";
        }
        if (!found && Diagnostics::active())
            Diagnostics::reportAt(file, b.line, false,
                                  owner() + " needs " + kindText(b.expected) + ", but '" + b.name + "' names nothing",
                                  true);
        store(b, frame, item, variable);
        logger.log(Logger::MessageInfo, "BindingManager::bindAll() : Bound '", b.name, what);
    }
}

void BindingManager::dump()
{
    for (const Binding& b : bindings)
        if (b.owner) dropPending(*b.owner);
    bindings.clear();
    files.clear();
}

void BindingManager::dropPending(BindingOwner& owner)
{
    if (!owner.pending) return;
    auto& list = *owner.pending;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const BindingOwner::Pending& p) { return p.manager == this; }),
               list.end());
    if (list.empty()) owner.pending.reset();
}

void BindingManager::forget(BindingOwner* owner)
{
    if (!owner || !owner->pending) return;
    for (const BindingOwner::Pending& p : *owner->pending)
        if (p.manager == this) bindings.erase(p.at);
    dropPending(*owner);
}

} // namespace gloamery
