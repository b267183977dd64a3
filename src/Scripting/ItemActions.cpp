/*
 * Applies one change to a target item when an action runs. ItemSwitchAction::execute() picks the
 * target, warns and stops if there is none, and otherwise hands it to apply(), which therefore
 * gets a reference and needs no null check. Kinds with attributes of their own fill their fields
 * in read(), and the kinds that run another item's actions first make sure that item is not
 * running them already. Dragging stands apart: it skips this path and works on the parent item and
 * the session.
 */
#include "Scripting/ItemActions.h"

#include "Lumo/Trace.h"
#include "Base/AttributeReader.h"
#include "World/Frame.h"
#include "World/Session.h"
#include "World/WorldContext.h"
#include "World/Item.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

#include <cstdio>

namespace gloamery {

namespace {

// The warning of an action that would enter an item already running its
// actions further up the call chain.
bool refuseReentry(const char* kind, const Item& target)
{
    // True tells the caller to stop, the warning being logged already. Without this test, item A
    // executing B while B executes A could recurse without end.
    if (!Action::isRunning(&target)) return false;
    logger.log(Logger::MessageWarning, std::string(kind) + "::execute() : The actions of item '" + target.name +
                                           "' are already running; not entered again.");
    return true;
}

} // namespace

// `warning` is stored as a pointer, not copied, so it has to outlive the action, as the string
// literals passed here do.
ItemSwitchAction::ItemSwitchAction(const char* tag, const char* warning, bool fallback)
    : missingWarning(warning), fallbackToOwn(fallback)
{
    tagName = tag;
    attributeName = "item";
}

void ItemSwitchAction::execute()
{
    // Without the fallback only the slot is consulted, so an empty slot ends in the warning and
    // the own item is left alone.
    Item* target = fallbackToOwn ? targetItem() : boundItem();
    if (!target) {
        logger.log(Logger::MessageWarning, missingWarning);
        return;
    }
    apply(*target);
}

// The `true` lets an empty slot mean the own item. The kinds from here to SpecialAppearance pass
// it; MoveItem, ExecItem and SimulateClick pass false.
Hide::Hide() : ItemSwitchAction(Tag, "Hide::execute() : Parent item doesn't exist!", true) {}
void Hide::apply(Item& target) { target.hide(); }

Show::Show() : ItemSwitchAction(Tag, "Show::execute() : Parent item doesn't exist!", true) {}
void Show::apply(Item& target) { target.show(); }

FadeAway::FadeAway() : ItemSwitchAction(Tag, "FadeAway::execute() : Item doesn't exist!", true) {}
void FadeAway::apply(Item& target) { target.fadeAway(); }

FadeIn::FadeIn() : ItemSwitchAction(Tag, "FadeIn::execute() : Parent item doesn't exist!", true) {}
void FadeIn::apply(Item& target) { target.fadeIn(); }

SetHintable::SetHintable() : ItemSwitchAction(Tag, "SetHintable::execute() : Item doesn't exist!", true) {}
void SetHintable::apply(Item& target) { target.hintable = true; }

SetUnhintable::SetUnhintable() : ItemSwitchAction(Tag, "SetUnhintable::execute() : Item doesn't exist!", true) {}
void SetUnhintable::apply(Item& target) { target.hintable = false; }

GiveSuperGlow::GiveSuperGlow()
    : ItemSwitchAction(Tag, "GiveSuperGlow::execute() : Parent item doesn't exist!", true)
{
}
void GiveSuperGlow::apply(Item& target) { target.hasSuperGlow = true; }

TakeSuperGlow::TakeSuperGlow()
    : ItemSwitchAction(Tag, "TakeSuperGlow::execute() : Parent item doesn't exist!", true)
{
}
void TakeSuperGlow::apply(Item& target) { target.hasSuperGlow = false; }

RestartAnimation::RestartAnimation()
    : ItemSwitchAction(Tag, "RestartAnimation::execute() : Parent item doesn't exist!", true)
{
}
void RestartAnimation::apply(Item&) {}

SpecialAppearance::SpecialAppearance()
    : ItemSwitchAction(Tag, "SpecialAppearance::execute() : Item doesn't exist!", true), endPoint(0, 0),
      startScale(1.0f), middleScale(1.0f), endScale(1.0f), speed(1.0f)
{
}

bool SpecialAppearance::read(XmlElement* element)
{
    // The base class reads first; if it fails, the fields below keep their constructor values.
    if (!BindableAction::read(element)) return false;
    // Scratch values keep a half-given point out of the field: endPointX = 300 alone leaves the
    // end point at (0, 0), not (300, 0).
    int x = 0, y = 0;
    // The end point only counts when both coordinates are given.
    if (AttributeReader::on(element).readInt("endPointX", x) && AttributeReader::on(element).readInt("endPointY", y))
        endPoint = lumo::Point2d(static_cast<float>(x), static_cast<float>(y));
    AttributeReader::on(element).readFloat("startScale", startScale);
    AttributeReader::on(element).readFloat("middleScale", middleScale);
    AttributeReader::on(element).readFloat("endScale", endScale);
    AttributeReader::on(element).readFloat("speed", speed);
    return true;
}

void SpecialAppearance::apply(Item& target)
{
    target.startSpecialAppearance(endPoint, startScale, middleScale, endScale, speed);
}

MoveItem::MoveItem() : ItemSwitchAction(Tag, "MoveItem::execute() : Item is invalid!", false), newPosition(0, 0) {}

bool MoveItem::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    int value = 0;
    // Unlike the end point of SpecialAppearance, each coordinate counts alone: y = 50 without x
    // gives (0, 50).
    if (AttributeReader::on(element).readInt("x", value)) newPosition.X = static_cast<float>(value);
    if (AttributeReader::on(element).readInt("y", value)) newPosition.Y = static_cast<float>(value);
    return true;
}

void MoveItem::apply(Item& target) { target.position = newPosition; }

ExecItem::ExecItem() : ItemSwitchAction(Tag, "ExecItem::execute() : Item doesn't exist!", false) {}

void ExecItem::apply(Item& target)
{
    // A chain of items triggering each other stops at the first item met twice.
    if (refuseReentry("ExecItem", target)) return;
    target.executeActions();
}

SimulateClick::SimulateClick() : ItemSwitchAction(Tag, "SimulateClick::execute() : Item is invalid!", false) {}

void SimulateClick::apply(Item& target)
{
    // Checked before `clicked` is set, so a refused item is not left marked as clicked by this
    // action.
    if (refuseReentry("SimulateClick", target)) return;
    // Stays set until the item's next update recomputes it.
    target.clicked = true;
    // Runs after the flag is set, so whatever looks at `clicked` during these actions sees the
    // simulated click.
    target.executeActions();
}

MoveWithMouse::MoveWithMouse()
{
    tagName = Tag;
    attributeName = "item";
}

void MoveWithMouse::execute()
{
    Session* session = ctx().session;
    // One drag at a time: while an item is being dragged, further runs change neither the dragged
    // item nor its z.
    if (!parentItem || session->mouseDragged) return;
    session->mouseDragged = parentItem;
    // Lift the dragged item above everything else in its frame's subtree.
    if (Frame* frame = parentItem->parentFrame) {
        int closest = frame->getClosestZ();
        // With a closest z of 12, an item at 5 goes to 13 and the frame is sorted again; an item
        // at 12 or more keeps its z and no sorting is done.
        if (parentItem->z < closest) {
            parentItem->z = closest + 1;
            frame->sortItems();
        }
    }
    lumo::Trace::out("New z for item %s is %d\n", parentItem->name.c_str(), parentItem->z);
}

} // namespace gloamery
