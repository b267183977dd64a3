#include "Scripting/InventoryActions.h"

#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "Resources/DefaultResources.h"
#include "Resources/SoundEffect.h"
#include "Scripting/ScriptText.h"
#include "World/BookPagesItem.h"
#include "World/GameControl.h"
#include "World/HoItem.h"
#include "World/HoScene.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Session.h"
#include "World/WorldContext.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

void playOnce(const WorldContext& c, SoundEffect* DefaultResources::*sound)
{
    if (c.defaults && c.defaults->*sound) (c.defaults->*sound)->play(0);
}

void bindItemSlot(BindableAction& action, const char* tag)
{
    action.tagName = tag;
    action.attributeName = "item";
    action.bindKind = BindKind::Item;
}

} // namespace

OwnItemAction::OwnItemAction(const char* tag, const char* warning) : missingWarning(warning) { tagName = tag; }

void OwnItemAction::execute()
{
    guarded((tagName.substr(3) + "::execute() : ").c_str(), [&] {
        if (!parentItem) {
            logger.log(Logger::MessageWarning, missingWarning);
            return;
        }
        apply(*parentItem);
    });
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
    if (!own.collected) own.inactive = false;
    std::printf("Collecting %s\n", own.name.c_str());
    if (!own.inInventory) own.shakeCollect();
    playOnce(ctx(), &DefaultResources::sndItemPick);
}

Reveal::Reveal() : OwnItemAction(Tag, "Reveal::execute() : Parent item doesn't exist!") {}

void Reveal::apply(Item& own)
{
    own.inactive = false;
    own.reveal();
    playOnce(ctx(), &DefaultResources::sndHoReveal);
    auto* scene = dynamic_cast<HoScene*>(ctx().activeScene());
    if (own.type == Item::KindHoItem && scene && scene->hoMode) {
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
    guarded("ChangeImage::execute() : ", [&] {
        if (!parentItem || !resource) {
            logger.log(Logger::MessageWarning, "ChangeImage::execute() : Parent item or resource is invalid!");
            return;
        }
        parentItem->image = resource;
        parentItem->applyChangeEffect();
    });
}

AddToGuidebook::AddToGuidebook()
{
    tagName = Tag;
    attributeName = "image";
}

bool AddToGuidebook::read(TiXmlElement* element)
{
    return guarded("AddToGuidebook::read() : ", false, [&] {
        if (!ResourceAction::read(element)) return false;
        ScriptText::readInt(element, "whichGuideBook", whichGuideBook);
        return true;
    });
}

void AddToGuidebook::execute()
{
    guarded("AddToGuidebook::execute() : ", [&] {
        const WorldContext& c = ctx();
        const int n = whichGuideBook;
        if (n < 0 || n >= Pages) {
            logger.log(Logger::MessageWarning, "AddToGuidebook::execute() : Page ", n, " is not one of 0 to ",
                       Pages - 1, "; nothing added.");
            return;
        }
        Inventory* inventory = c.inventory;
        if (!inventory || !c.session || !c.progress || c.progress->guidebookHasPage[n]) return;
        auto page = std::make_unique<BookPagesItem>(context);
        page->name = "guideBook" + std::to_string(n);
        page->image = page->originalImage = c.findResource(page->name.c_str());
        if (!page->image)
            logger.log(Logger::MessageWarning, "AddToGuidebook::execute() : No picture named '", page->name,
                       "'; the page stays blank.");
        page->text = std::to_string(n);
        inventory->guides.push_back(std::move(page));
        if (c.game) c.game->highlightMagic(lumo::Point2d(845, 690));
        playOnce(c, &DefaultResources::sndAddToGuidebook);
        c.progress->guidebookHasPage[n] = true;
        c.session->guidebookPage = static_cast<int>(inventory->guides.size()) - 1;
    });
}

RemoveFromInv::RemoveFromInv() { bindItemSlot(*this, Tag); }

void RemoveFromInv::execute()
{
    guarded("RemoveFromInv::execute() : ", [&] {
        Inventory* inventory = ctx().inventory;
        if (Item* item = boundItem())
            if (inventory) inventory->removeInvItem(item);
    });
}

CancelItem::CancelItem() { tagName = Tag; }

void CancelItem::execute()
{
    if (Inventory* inventory = ctx().inventory) inventory->cancelItem();
}

ConsumeItem::ConsumeItem() { bindItemSlot(*this, Tag); }

void ConsumeItem::execute()
{
    guarded("ConsumeItem::execute() : ", [&] {
        Inventory* inventory = ctx().inventory;
        Item* item = boundItem();
        if (!item && inventory) item = inventory->getSelectedInvItem();
        if (!item || !inventory) {
            logger.log(Logger::MessageWarning, "ConsumeItem::execute() : Item doesn't exist!");
            return;
        }
        inventory->consumedItem = item;
        playOnce(ctx(), &DefaultResources::sndItemUsedRight);
    });
}

GiveItem::GiveItem() { bindItemSlot(*this, Tag); }

void GiveItem::execute()
{
    guarded("GiveItem::execute() : ", [&] {
        Item* given = boundItem();
        if (!given) {
            logger.log(Logger::MessageWarning, "GiveItem::execute() : Item is invalid!");
            return;
        }
        if (parentItem) parentItem->inactive = false;
        if (given->inInventory) return;
        given->show();
        given->fader.reset();
        given->fader.alpha = 0.0f;
        given->fader.fadeIn();
        given->shakeCollect();
        playOnce(ctx(), &DefaultResources::sndItemPick);
    });
}
