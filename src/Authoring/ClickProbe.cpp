#include "Authoring/ClickProbe.h"

#include "Game/Game.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Scene.h"

namespace gloamery {

namespace {

// As Item::update and its frame's pass let an item take a click.
bool takesClick(const Item& item)
{
    if (item.inactive || item.specialAppearance) return false;
    if (item.hidden && !item.inInventory && !item.moving) return false;
    return item.isMouseOver();
}

// Frame::checkClickAboveInventory: items marked to stand above the bar, in
// list order, through the whole subtree.
const Item* aboveBar(const Frame& frame)
{
    if (frame.hidden) return nullptr;
    for (const Item* item : frame.items)
        if (item->aboveInventory && !(item->hidden && !item->inInventory) && item->isMouseOver()) return item;
    for (const auto& child : frame.frames)
        if (const Item* item = aboveBar(*child)) return item;
    return nullptr;
}

// Frame::update (and Popup::update around it): child frames first; the own
// items only while no child shows, from the highest depth down; then the
// frame itself; outside an open popup, its close item.
bool walk(const Frame& frame, ClickProbe& probe)
{
    if (frame.hidden) return false;
    bool childShown = false;
    for (const auto& child : frame.frames) {
        childShown = childShown || !child->hidden;
        if (walk(*child, probe)) return true;
    }
    if (!childShown) {
        for (auto it = frame.items.rbegin(); it != frame.items.rend(); ++it)
            if (takesClick(**it)) {
                probe.item = *it;
                return true;
            }
        if (frame.name != Inventory::Name && frame.isMouseOver() && !frame.fader.inProgress()) {
            probe.frame = &frame;
            return true;
        }
    }
    const Popup* popup = frame.asPopup();
    if (popup && popup->closeItem && popup->closesOnClickHere()) {
        probe.item = popup->closeItem;
        probe.closes = popup;
        return true;
    }
    return false;
}

// The last shown child under the mouse, as drawing puts later children over earlier.
const Frame* topUnder(const Frame& frame)
{
    for (auto it = frame.frames.rbegin(); it != frame.frames.rend(); ++it)
        if (!(*it)->hidden)
            if (const Frame* inner = topUnder(**it)) return inner;
    return frame.isMouseOver() ? &frame : nullptr;
}

} // namespace

ClickProbe ClickProbe::at(const Game& game)
{
    ClickProbe probe;
    const Session& session = game.session;
    const Scene* scene = session.activeScene;
    if (!scene) {
        probe.blocked = "no scene is active";
        return probe;
    }
    const Inventory* bar = scene->hasInventory ? game.inventory.get() : nullptr;
    probe.under = bar && !bar->hidden && bar->isMouseOver() ? bar : topUnder(*scene);
    if (!probe.under) probe.under = scene;
    if (session.clickToContinueNeeded) probe.blocked = "the screen waits for a click to continue";
    else if (session.clickPenaltyActive) probe.blocked = "the click penalty holds every click";
    else if (scene->fader.inProgress() && session.nextScene) probe.blocked = "the scene is fading out";
    if (!probe.blocked.empty() || scene->hidden) return probe;
    if (bar) {
        if ((probe.item = aboveBar(*scene))) return probe;
        if (walk(*bar, probe)) return probe;
    }
    walk(*scene, probe);
    return probe;
}

} // namespace gloamery
