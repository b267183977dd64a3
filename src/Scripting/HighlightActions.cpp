/*
 * Starts particle highlights and sounds, and hands items to the mouse or releases them, through
 * the game control of the world context. ConstantHighlight reads its point and type first and
 * works from those fields in execute(). The hook goes through the shared target check of
 * ItemSwitchAction and reaches apply() only with an item, while picking up a special works on the
 * parent item directly.
 */
#include "Scripting/HighlightActions.h"

#include "Base/Logger.h"
#include "Resources/DefaultResources.h"
#include "Resources/Resource.h"
#include "Resources/SoundEffect.h"
#include "Base/AttributeReader.h"
#include "World/GameControl.h"
#include "World/Item.h"
#include "World/Progress.h"
#include "World/SelectableItem.h"
#include "World/WorldContext.h"

namespace gloamery {

namespace {

void playOnce(const WorldContext& c, SoundEffect* DefaultResources::*sound, int loops = 0)
{
    // `sound` selects a member of the default resources, so this one null check covers whichever
    // effect is absent; then nothing is played.
    if (c.defaults->*sound) (c.defaults->*sound)->play(loops);
}

} // namespace

ConstantHighlight::ConstantHighlight() { tagName = Tag; }

bool ConstantHighlight::read(XmlElement* element)
{
    if (!Action::read(element)) return false;
    int value = 0;
    // Each coordinate is stored on its own: with only x = 120 given, the point is (120, 0).
    if (AttributeReader::on(element).readInt("x", value)) position.X = static_cast<float>(value);
    if (AttributeReader::on(element).readInt("y", value)) position.Y = static_cast<float>(value);
    AttributeReader::on(element).readInt("type", type);
    return true;
}

void ConstantHighlight::execute()
{
    const WorldContext& c = ctx();
    // Whose condition stays true runs every pass: what already shines
    // here is neither started again nor its sound.
    if (c.game->constantHighlightRunning(position, type)) return;
    c.game->constantHighlight(position, type);
    c.game->constantHighlight(position, 1);
    playOnce(c, &DefaultResources::sndHoSparkle, -1);
}

HookToMouse::HookToMouse() : ItemSwitchAction(Tag, "HookToMouse::execute() : Item doesn't exist!", true)
{
}

void HookToMouse::apply(Item& target)
{
    // Only the pieces of an exchange puzzle follow the mouse; the slot takes
    // no other kind, but the own item may be of any.
    if (target.boundAs() != BindKind::SelectableItem) {
        logger.log(Logger::MessageWarning, "HookToMouse::execute() : Item '", target.name,
                   "' is not a selectable item; it is not hooked.");
        return;
    }
    // The kind check above is what makes this static cast valid, so it has to stay ahead of it.
    auto* piece = static_cast<SelectableItem*>(&target);
    ctx().game->hookToMouse(piece);
    piece->hooked = true;
}

Unhook::Unhook() { tagName = Tag; }

void Unhook::execute()
{
    ctx().game->unhookMouse();
}

PickUpSpecial::PickUpSpecial() { tagName = Tag; }

void PickUpSpecial::execute()
{
    Item* item = parentItem;
    if (!item) return;
    const WorldContext& c = ctx();
    ++c.progress->eyesFound;
    item->fadeAway();
    item->moving = true;
    // The destination is the item's own position, so it is marked as moving yet stays in place.
    item->movingTo = item->position;
    item->startSpecialAppearance(item->position, 1.0f, 1.5f, 2.0f, 0.04f);
    // The burst starts from the middle of the item: at (100, 200) with a size of 40 by 60, that is
    // (120, 230).
    lumo::Point2d centre(item->position.X + item->getWidth() / 2.0f, item->position.Y + item->getHeight() / 2.0f);
    c.game->highlightExplode(centre, 0.3f, 20.0f, 50, 25);
    // The picture changes only when a resource named after the current one plus "Shown" is found;
    // otherwise the old picture stays.
    if (item->image)
        if (Resource* shown = c.findResource((item->image->name + "Shown").c_str())) item->image = shown;
    playOnce(c, &DefaultResources::sndItemUsedRight);
}

} // namespace gloamery
