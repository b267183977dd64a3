#ifndef GLOAMERY_INVENTORYACTIONS_H
#define GLOAMERY_INVENTORYACTIONS_H

#include "Scripting/BindableAction.h"
#include "Scripting/ResourceAction.h"

// Actions on the inventory bar, the held item and the flights into the bar
// or to the hint button.

namespace gloamery {

class XmlElement;

// The common shape of the kinds that act on their own item and warn
// without one.
class OwnItemAction : public Action {
public:
    void execute() override;

protected:
    OwnItemAction(const char* tag, const char* missingWarning);
    virtual void apply(Item& own) = 0;

private:
    const char* missingWarning;
};

// Flies to the hint button, fading as it goes.
class MoveToHint : public OwnItemAction {
public:
    static constexpr const char* Tag = "actMoveToHint";
    MoveToHint();

protected:
    void apply(Item& own) override;
};

// Flies into the bar, joining it on arrival.
class MoveToInv : public OwnItemAction {
public:
    static constexpr const char* Tag = "actMoveToInv";
    MoveToInv();

protected:
    void apply(Item& own) override;
};

// Picks the own item up into the bar (once: an item already there stays).
class Collect : public OwnItemAction {
public:
    static constexpr const char* Tag = "actCollect";
    Collect();

protected:
    void apply(Item& own) override;
};

// A found object: revealed, then off to the hint button.
class Reveal : public OwnItemAction {
public:
    static constexpr const char* Tag = "actReveal";
    Reveal();

protected:
    void apply(Item& own) override;
};

class ChangeImage : public ResourceAction {
public:
    static constexpr const char* Tag = "actChangeImage";
    ChangeImage();
    void execute() override;
};

// The bound item leaves the bar (and its slot).
class RemoveFromInv : public BindableAction {
public:
    static constexpr const char* Tag = "actRemoveFromInv";
    RemoveFromInv();
    void execute() override;
};

// The held item goes back to its slot.
class CancelItem : public Action {
public:
    static constexpr const char* Tag = "actCancelItem";
    CancelItem();
    void execute() override;
};

// A right use: the bound item, or the held one, is used up at the end of
// the bar's update.
class ConsumeItem : public BindableAction {
public:
    static constexpr const char* Tag = "actConsumeItem";
    ConsumeItem();
    void execute() override;
};

// The bound item appears and is collected into the bar.
class GiveItem : public BindableAction {
public:
    static constexpr const char* Tag = "actGiveItem";
    GiveItem();
    void execute() override;
};

// Adds guidebook page `whichGuideBook` (0 .. 199) once; the guidebook then
// opens on it.
class AddToGuidebook : public ResourceAction {
public:
    static constexpr const char* Tag = "actAddToGuidebook";
    static constexpr int Pages = 200;
    AddToGuidebook();
    bool read(XmlElement* element) override;
    void execute() override;

    int whichGuideBook = 0;
};

} // namespace gloamery

#endif
