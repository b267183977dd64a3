#ifndef GLOAMERY_BINDABLEACTION_H
#define GLOAMERY_BINDABLEACTION_H

#include "Scripting/Action.h"

namespace gloamery {

class XmlElement;

class Bindable;
class Variable;

// An action whose object attribute names a frame, item or variable, bound
// after loading. Its row in the action table says which kind of object
// the slot accepts.
class BindableAction : public Action {
public:
    BindableAction();

    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element) override;
    void takeSlotKind(BindKind kind) override { bindKind = kind; }

    // The bound object as an item, or null.
    Item* boundItem() const;
    // The bound item when the slot is filled, otherwise the own item.
    Item* targetItem() const;
    // The bound object as a variable, or null.
    Variable* boundVariable() const;

    Bindable* bindable;
    std::string attributeName;
    BindKind bindKind;
};

} // namespace gloamery

#endif
