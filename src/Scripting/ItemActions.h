#ifndef GLOAMERY_ITEMACTIONS_H
#define GLOAMERY_ITEMACTIONS_H

#include "Scripting/BindableAction.h"
#include "Lumo/PrimitiveTypes.h"

// Actions that change one item: the bound item when the `item` slot is
// filled, else (for the kinds that allow it) the action's own item.

namespace gloamery {

class XmlElement;

// Common shape of the kinds that make one change on their target and warn
// when there is none.
class ItemSwitchAction : public BindableAction {
public:
    void execute() override;

protected:
    // fallbackToOwn: whether an empty slot means the own item.
    ItemSwitchAction(const char* tag, const char* missingWarning, bool fallbackToOwn);
    virtual void apply(Item& target) = 0;

private:
    const char* missingWarning;
    bool fallbackToOwn;
};

class Hide : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actHide";
    Hide();

protected:
    void apply(Item& target) override;
};

class Show : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actShow";
    Show();

protected:
    void apply(Item& target) override;
};

class FadeAway : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actFadeAway";
    FadeAway();

protected:
    void apply(Item& target) override;
};

class FadeIn : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actFadeIn";
    FadeIn();

protected:
    void apply(Item& target) override;
};

class SetHintable : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actSetHintable";
    SetHintable();

protected:
    void apply(Item& target) override;
};

class SetUnhintable : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actSetUnhintable";
    SetUnhintable();

protected:
    void apply(Item& target) override;
};

class GiveSuperGlow : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actGiveSuperGlow";
    GiveSuperGlow();

protected:
    void apply(Item& target) override;
};

class TakeSuperGlow : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actTakeSuperGlow";
    TakeSuperGlow();

protected:
    void apply(Item& target) override;
};

// Restarting has no defined meaning for an item's picture: only the
// missing-target warning is observable.
class RestartAnimation : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actRestartAnimation";
    RestartAnimation();

protected:
    void apply(Item& target) override;
};

class SpecialAppearance : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actSpecialAppearance";
    SpecialAppearance();
    bool read(XmlElement* element) override;

    lumo::Point2d endPoint;
    float startScale, middleScale, endScale, speed;

protected:
    void apply(Item& target) override;
};

// Places the bound item (never the own item) at a position.
class MoveItem : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actMoveItem";
    MoveItem();
    bool read(XmlElement* element) override;

    lumo::Point2d newPosition;

protected:
    void apply(Item& target) override;
};

// Runs the bound item's actions under their own conditions.
class ExecItem : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actExecItem";
    ExecItem();

protected:
    void apply(Item& target) override;
};

// Marks the bound item clicked and runs its actions at once.
class SimulateClick : public ItemSwitchAction {
public:
    static constexpr const char* Tag = "actSimulateClick";
    SimulateClick();

protected:
    void apply(Item& target) override;
};

// The own item starts being dragged and comes to the front of its frame.
// Its `item` slot is bound but never consulted.
class MoveWithMouse : public BindableAction {
public:
    static constexpr const char* Tag = "actMoveWithMouse";
    MoveWithMouse();
    void execute() override;
};

} // namespace gloamery

#endif
