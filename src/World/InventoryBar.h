#ifndef GLOAMERY_INVENTORYBAR_H
#define GLOAMERY_INVENTORYBAR_H

#include "Lumo/PrimitiveTypes.h"

#include <memory>

namespace gloamery {

class BookPagesItem;
class Frame;
class Item;

// What the world and its scripts ask of the bar under the scenes. The game's
// bar is the Inventory; a world built without a game has one that holds
// nothing, whose flights end at the bar's usual places.
class InventoryBar {
public:
    virtual ~InventoryBar() = default;

    // The bar as a frame (items that land in it become its own), or null.
    virtual const Frame* barFrame() const = 0;
    // The bar's pass inside its scene's; false ends the pass.
    virtual bool updateBar() = 0;
    // Where flights end, in screen coordinates: the bar's corner and the
    // hint button.
    virtual lumo::Point2d barPosition() const = 0;
    virtual lumo::Point2d hintButtonPosition() const = 0;
    // A collected item becomes the bar's before it flies there; one that
    // has flown in is listed; one that has flown to the hint button feeds
    // the hint by `grow`.
    virtual void adoptCollectedItem(Item& item) = 0;
    virtual void takeFlownItem(Item& item) = 0;
    virtual void feedHint(float grow) = 0;
    // Items on their way into the bar.
    virtual int itemsInFlight() const = 0;
    // The item the player holds, or null; whether an item is in the bar.
    virtual Item* getSelectedInvItem() const = 0;
    virtual bool holds(const Item& item) = 0;
    // The held item goes back to its slot.
    virtual void cancelItem() = 0;
    virtual bool removeInvItem(Item* item) = 0;
    // The item is used up at the end of the pass; false without a bar.
    virtual bool consume(Item& item) = 0;
    // The guidebook: whether there is one, and a page added to its end
    // (its index).
    virtual bool keepsPages() const = 0;
    virtual int addGuidebookPage(std::unique_ptr<BookPagesItem> page) = 0;
    // The hint is ready at once (a saved game was just loaded).
    virtual void resetHintTime() = 0;
    // A medal just won, announced on the bar.
    virtual void addAnotherAchievement(int medal) = 0;
};

} // namespace gloamery

#endif
