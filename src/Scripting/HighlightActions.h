#ifndef GLOAMERY_HIGHLIGHTACTIONS_H
#define GLOAMERY_HIGHLIGHTACTIONS_H

#include "Scripting/ItemActions.h"
#include "Lumo/PrimitiveTypes.h"

// Actions that start particle effects or hand an item to the mouse.

namespace gloamery {

class XmlElement;

// Two lasting highlights at a point (its own type, then the dust kind) and
// the looping sparkle sound; nothing when its highlight already runs there.
class ConstantHighlight : public Action {
public:
    static constexpr const char* Tag = "actConstantHighlight";
    ConstantHighlight();
    bool read(XmlElement* element) override;
    void execute() override;

    lumo::Point2d position{0, 0};
    int type = 0;
};

// The target, a selectable item, follows the pointer, hidden in its place,
// until unhooked.
class HookToMouse : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actHookToMouse";
    HookToMouse();

protected:
    void apply(Item& target) override;
};

class Unhook : public Action {
public:
    static constexpr const char* Tag = "actUnhook";
    Unhook();
    void execute() override;
};

// A special collectible: counted, faded out while it swells in place, with a
// burst of particles and its "Shown" picture when the world has one.
class PickUpSpecial : public Action {
public:
    static constexpr const char* Tag = "actPickUpSpecial";
    PickUpSpecial();
    void execute() override;
};

} // namespace gloamery

#endif
