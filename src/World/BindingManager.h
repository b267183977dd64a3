#ifndef GLOAMERY_BINDINGMANAGER_H
#define GLOAMERY_BINDINGMANAGER_H

#include "Lumo/NonCopyable.h"
#include "World/Binding.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace gloamery {

class Bindable;
class BindingManager;
class Frame;
class World;
class Item;
class Variable;

// Base of everything that registers binding slots (actions, conditions,
// selectable items). Its destructor withdraws bindings still pending, so a
// discarded object never has its slot written after it is gone.
class BindingOwner : private lumo::NonCopyable {
public:
    BindingOwner() = default;
    virtual ~BindingOwner();

    // How warnings name the holder of a slot, e.g. "actHide of item 'door'".
    virtual std::string bindingOwnerName() const = 0;

private:
    friend class BindingManager;
    // Where this owner's pending bindings are: the manager and the place in
    // its list (list positions stay valid while others come and go).
    struct Pending {
        BindingManager* manager;
        std::list<Binding>::iterator at;
    };
    // Made only while there are some: most owners have none for most of their lives.
    std::unique_ptr<std::vector<Pending>> pending;
};

// Collects name references while a load phase reads, resolves them all at
// its end (bindAll) and then forgets them (dump).
class BindingManager : private lumo::NonCopyable {
public:
    explicit BindingManager(World* world = nullptr);
    ~BindingManager();
    // The manager of a world built without a game: it records nothing, so
    // no name is ever bound.
    static BindingManager& ignoring();

    // A slot that takes whatever the name resolves to.
    bool addBinding(Bindable** dataPtr, const char* name, BindingOwner* owner = nullptr);
    bool addBinding(Bindable** dataPtr, const char* name, BindKind expected, BindingOwner* owner);
    // Typed slots; an item slot may ask for a narrower item kind.
    bool addBinding(Item** slot, const char* name, BindKind expected, BindingOwner* owner);
    bool addBinding(Frame** slot, const char* name, BindingOwner* owner);
    bool addBinding(Variable** slot, const char* name, BindingOwner* owner);

    // Resolves every pending binding in registration order: a frame of that
    // name first, else an item, else a variable, else the slot is emptied.
    void bindAll();
    // Destroys every pending binding.
    void dump();
    // Drops the pending bindings of one owner (called as it is destroyed).
    void forget(BindingOwner* owner);

    // The pending bindings in registration order (owners keep their places
    // in this list, so it changes only through the operations above).
    const std::list<Binding>& getBindings() const { return bindings; }

    // The kind a slot accepts, in words ("an item", "a scene").
    static const char* kindText(BindKind kind);

    // The world whose names are bound.
    World* world;

private:
    std::list<Binding> bindings;
    // The files the pending bindings were written in, each once.
    std::list<std::string> files;
    bool records = true;
    // Removes the owner's notes of bindings held here.
    void dropPending(BindingOwner& owner);
    bool add(void* slot, Binding::SlotType type, const char* name, BindKind expected, BindingOwner* owner);
};

} // namespace gloamery

#endif
