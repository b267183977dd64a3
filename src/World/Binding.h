#ifndef GLOAMERY_BINDING_H
#define GLOAMERY_BINDING_H

#include "Base/BindKind.h"

#include <string>

namespace gloamery {

class BindingOwner;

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
    // Where the name was written, kept only while a checker listens (the
    // file's name is shared by all the bindings of one file).
    const std::string* file = nullptr;
    int line = 0;
};

} // namespace gloamery

#endif
