/*
 * Carries out the item actions around the inventory bar: collecting, giving, using up and removing
 * items, changing pictures and adding guidebook pages. Kinds that act on their own item share one
 * null check in OwnItemAction::execute() and then do their work in apply(); the others look up
 * their bound slot, resource or the held item themselves. Changes to an item are made on the item,
 * while membership of the bar goes through the inventory of the world context.
 */
#include "Scripting/InventoryActions.h"

#include "Lumo/Trace.h"
#include "Base/Logger.h"
#include "Resources/DefaultResources.h"
#include "Resources/SoundEffect.h"
#include "Base/AttributeReader.h"
#include "World/BookPagesItem.h"
#include "World/GameControl.h"
#include "World/HoItem.h"
#include "World/HoScene.h"
#include "World/InventoryBar.h"
#include "World/Item.h"
#include "World/Session.h"
#include "World/WorldContext.h"

#include <cstdio>
#include <memory>
#include <string>

namespace gloamery {

namespace {

void playOnce(const WorldContext& c, SoundEffect* DefaultResources::*sound)
{
    if (c.defaults->*sound) (c.defaults->*sound)->play(0);
}

// The kinds using this derive straight from BindableAction, so their constructors set both the tag
// and the slot's attribute name here.
void bindItemSlot(BindableAction& action, const char* tag)
{
    action.tagName = tag;
    action.attributeName = "item";
}

} // namespace

// The warning is kept as a bare pointer and must outlive the action; the kinds here pass string
// literals.
OwnItemAction::OwnItemAction(const char* tag, const char* warning) : missingWarning(warning) { tagName = tag; }

void OwnItemAction::execute()
{
    if (!parentItem) {
        logger.log(Logger::MessageWarning, missingWarning);
        return;
    }
    apply(*parentItem);
}

MoveToHint::MoveToHint() : OwnItemAction(Tag, "MoveToHint::execute() : Parent item doesn't exist!") {}

void MoveToHint::apply(Item& own)
{
    own.moveToHint();
    own.fadeAway();
}

MoveToInv::MoveToInv() : OwnItemAction(Tag, "MoveToInv::execute() : Parent item doesn't exist!") {}

void MoveToInv::apply(Item& own) { own.moveToInv(); }

Collect::Collect() : OwnItemAction(Tag, "Collect::execute() : Parent item doesn't exist!") {}

void Collect::apply(Item& own)
{
    // An item that was already collected keeps its inactive flag as it is.
    if (!own.collected) own.inactive = false;
    lumo::Trace::out("Collecting %s\n", own.name.c_str());
    // An item already in the bar is not sent through shakeCollect() again, though the pick sound
    // below still plays.
    if (!own.inInventory) own.shakeCollect();
    playOnce(ctx(), &DefaultResources::sndItemPick);
}

Reveal::Reveal() : OwnItemAction(Tag, "Reveal::execute() : Parent item doesn't exist!") {}

void Reveal::apply(Item& own)
{
    own.inactive = false;
    own.reveal();
    playOnce(ctx(), &DefaultResources::sndHoReveal);
    Scene* active = ctx().activeScene();
    HoScene* scene = active ? active->asHoScene() : nullptr;
    if (own.type == Item::KindHoItem && scene && scene->hoMode) {
        // Shifts the ten times one place, starting at the far end so that no value is overwritten
        // before it is copied. A list starting 5, 9 then starts 0, 5, 9, and the tenth value drops
        // out.
        for (int i = 9; i >= 1; --i) scene->timeSinceFound[i] = scene->timeSinceFound[i - 1];
        scene->timeSinceFound[0] = 0;
    }
}

ChangeImage::ChangeImage()
{
    tagName = Tag;
    attributeName = "image";
}

void ChangeImage::execute()
{
    if (!parentItem || !resource) {
        logger.log(Logger::MessageWarning, "ChangeImage::execute() : Parent item or resource is invalid!");
        return;
    }
    parentItem->image = resource;
    parentItem->applyChangeEffect();
}

AddToGuidebook::AddToGuidebook()
{
    tagName = Tag;
    attributeName = "image";
}

bool AddToGuidebook::read(XmlElement* element)
{
    if (!ResourceAction::read(element)) return false;
    AttributeReader::on(element).readInt("whichGuideBook", whichGuideBook);
    return true;
}

void AddToGuidebook::execute()
{
    const WorldContext& c = ctx();
    const int n = whichGuideBook;
    // Has to come before `n` indexes the page flags; 0 to 199 pass, while -1 and 200 are refused.
    if (n < 0 || n >= Pages) {
        logger.log(Logger::MessageWarning, "AddToGuidebook::execute() : Page ", n, " is not one of 0 to ",
                   Pages - 1, "; nothing added.");
        return;
    }
    InventoryBar& bar = *c.inventory;
    // Leaving here has no side effect: a page already owned gives no sound or highlight, and the
    // page the guidebook opens on stays unchanged.
    if (!bar.keepsPages() || c.progress->guidebookHasPage[n]) return;
    auto page = std::make_unique<BookPagesItem>(context);
    page->name = "guideBook" + std::to_string(n);
    // The picture is looked up by the page's name, such as "guideBook12" for page 12.
    page->image = page->originalImage = c.findResource(page->name.c_str());
    if (!page->image)
        logger.log(Logger::MessageWarning, "AddToGuidebook::execute() : No picture named '", page->name,
                   "'; the page stays blank.");
    page->text = std::to_string(n);
    // Ownership of the page moves to the bar, so `page` must not be used after this; the returned
    // index is what the session keeps.
    const int index = bar.addGuidebookPage(std::move(page));
    c.game->highlightMagic(lumo::Point2d(845, 690));
    playOnce(c, &DefaultResources::sndAddToGuidebook);
    c.progress->guidebookHasPage[n] = true;
    c.session->guidebookPage = index;
}

RemoveFromInv::RemoveFromInv() { bindItemSlot(*this, Tag); }

void RemoveFromInv::execute()
{
    // An empty slot removes nothing and, unlike in ConsumeItem and GiveItem, gives no warning.
    if (Item* item = boundItem()) ctx().inventory->removeInvItem(item);
}

CancelItem::CancelItem() { tagName = Tag; }

void CancelItem::execute()
{
    ctx().inventory->cancelItem();
}

ConsumeItem::ConsumeItem() { bindItemSlot(*this, Tag); }

void ConsumeItem::execute()
{
    InventoryBar& bar = *ctx().inventory;
    Item* item = boundItem();
    // A bound item takes precedence; the held one is only the fallback for an empty slot.
    if (!item) item = bar.getSelectedInvItem();
    // A refusal by the bar ends in the same warning as having no item, and the sound is skipped.
    if (!item || !bar.consume(*item)) {
        logger.log(Logger::MessageWarning, "ConsumeItem::execute() : Item doesn't exist!");
        return;
    }
    playOnce(ctx(), &DefaultResources::sndItemUsedRight);
}

GiveItem::GiveItem() { bindItemSlot(*this, Tag); }

void GiveItem::execute()
{
    Item* given = boundItem();
    if (!given) {
        logger.log(Logger::MessageWarning, "GiveItem::execute() : Item is invalid!");
        return;
    }
    // Done before the next check, so the own item becomes active even when the given item is in
    // the bar already.
    if (parentItem) parentItem->inactive = false;
    if (given->inInventory) return;
    given->show();
    // Clears the fader and puts alpha at 0 before fadeIn(), so the item fades in from nothing
    // whatever its fader was doing before.
    given->fader.reset();
    given->fader.alpha = 0.0f;
    given->fader.fadeIn();
    given->shakeCollect();
    playOnce(ctx(), &DefaultResources::sndItemPick);
}

} // namespace gloamery
