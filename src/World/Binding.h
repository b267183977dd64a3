#ifndef GLOAMERY_BINDING_H
#define GLOAMERY_BINDING_H

#include <string>

class BindingOwner;

// The kind of object a slot's owner can use. A found object of another kind
// is never stored: the slot is emptied and the mismatch logged.
enum class BindKind {
    Any,             // whatever the name resolves to (slots that are never consulted)
    Frame,           // any frame, scenes and popups included
    Scene,           // a scene or hidden-object scene
    Popup,           // a popup
    Item,            // any item
    SelectableItem,  // item kind 3
    RotatingItem,    // item kind 6
    ConnectableItem, // item kind 8
    LabyrinthItem,   // item kind 10
    Variable
};

// One recorded reference: the slot that receives the object and the name.
class Binding {
public:
    // How the slot is declared, so the found object is converted correctly.
    enum class SlotType { Bindable, Frame, Item, Variable };

    void* dataPtr = nullptr;
    SlotType slotType = SlotType::Bindable;
    BindKind expected = BindKind::Any;
    std::string name;
    // Who holds the slot (may be null): named in warnings, and its pending
    // bindings are dropped if it is destroyed before the binding pass.
    BindingOwner* owner = nullptr;
    // Where the name was written, kept only while a checker listens.
    std::string file;
    int line = 0;
};

#endif
