/*
 * Marks over the running game where clicks can land and tells, on screen and as JSON, what a click
 * at the mouse would reach. draw() and describe() each ask ClickProbe::at() anew, so between calls
 * nothing is kept but the shown flag. In draw() the probe goes to outlineFrame(), which walks a
 * frame tree from parent to child and picks out the target item, and to reach(), which puts it
 * into words. The pen must have its device from begin() before draw() is called.
 */
#include "Authoring/HotspotView.h"

#include "Game/Game.h"
#include "Authoring/ClickProbe.h"
#include "Authoring/OverlayPen.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Scene.h"
#include "World/WorldContext.h"

namespace gloamery {

namespace {

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// Where a click at the mouse goes, in words.
std::string reach(const ClickProbe& probe)
{
    // The order of these tests matters. A closing click also carries an item, so it must be tested
    // before the plain item; its line reads probe.item, which therefore has to be set whenever
    // closes is.
    if (!probe.blocked.empty()) return "no click reaches anything: " + probe.blocked;
    if (probe.closes) return "a click goes to " + quoted(probe.item->name) + ", which closes the popup " + quoted(probe.closes->name);
    if (probe.item) return "a click goes to the item " + quoted(probe.item->name);
    if (probe.frame) return "a click goes to the frame " + quoted(probe.frame->name) + " (no item takes it)";
    return "a click reaches nothing";
}

// The bar's hidden controls (the books' pages, the ghost of a put-back item)
// are the interface's, not the world's: only what it shows is outlined.
void outlineFrame(OverlayPen& pen, const Frame& frame, const ClickProbe& probe, bool shownOnly)
{
    // The walk ends here for a hidden frame, so its children get no outlines even when they are
    // not hidden themselves.
    if (frame.hidden) return;
    bool childShown = false;
    // One shown child freezes this frame's own items only; each child works out the same question
    // for itself in the recursion.
    for (const auto& child : frame.frames) childShown = childShown || !child->hidden;
    for (const Item* item : frame.items) {
        if (item->notClickable || (shownOnly && item->hidden)) continue;
        const lumo::Point2d at = item->getAbsolutePosition();
        const float w = static_cast<float>(item->getWidth()), h = static_cast<float>(item->getHeight());
        const bool target = item == probe.item;
        // The first match wins: a hidden item under a shown child counts as Hidden, not Frozen,
        // and so keeps its name.
        const uint32_t colour = target ? HotspotView::Target
                                : item->hidden ? HotspotView::Hidden
                                : (childShown || item->inactive) ? HotspotView::Frozen
                                                                           : HotspotView::Clickable;
        // The name's plate is a line plus 4 units high and starts that much above the item: for an
        // item at y 100 it runs from 80 to 100.
        pen.outline(at.X, at.Y, w, h, colour, item->hidden, target);
        // Names of frozen items would cover the popup or book over them.
        if (colour != HotspotView::Frozen) pen.label(item->name, at.X, at.Y - pen.lineHeight() - 4.0f, colour);
    }
    for (const auto& child : frame.frames) outlineFrame(pen, *child, probe, shownOnly);
}

} // namespace

void HotspotView::draw(OverlayPen& pen, const Game& game) const
{
    if (!shown) return;
    const Scene* scene = game.session.activeScene;
    const ClickProbe probe = ClickProbe::at(game);
    if (scene) {
        outlineFrame(pen, *scene, probe, false);
        // The bar comes after the scene, so its marks lie on top.
        if (scene->hasInventory && game.inventory) outlineFrame(pen, *game.inventory, probe, true);
    }
    const WorldContext& c = game.context;
    std::string corner = "F1 hotspots   mouse " + std::to_string(c.mouseX()) + ", " + std::to_string(c.mouseY());
    if (probe.under) corner += " over the " + std::string(probe.under->kindName()) + " " + quoted(probe.under->name);
    corner += "\n" + reach(probe);
    pen.label(corner, 4.0f, 4.0f, 0xFFFFFFFFu);
}

nlohmann::ordered_json HotspotView::describe(const Game& game) const
{
    using nlohmann::ordered_json;
    const ClickProbe probe = ClickProbe::at(game);
    // A null pointer becomes a JSON null, so the keys below are there whatever the probe found.
    auto name = [](const auto* object) { return object ? ordered_json(object->name) : ordered_json(); };
    return {{"shown", shown},
            {"mouse", ordered_json::array({game.context.mouseX(), game.context.mouseY()})},
            {"under", name(probe.under)},
            {"item", name(probe.item)},
            {"frame", name(probe.frame)},
            {"closes", name(probe.closes)},
            {"blocked", probe.blocked.empty() ? ordered_json() : ordered_json(probe.blocked)}};
}

} // namespace gloamery
