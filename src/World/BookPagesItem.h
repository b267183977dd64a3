#ifndef GLOAMERY_BOOKPAGESITEM_H
#define GLOAMERY_BOOKPAGESITEM_H

#include "World/Item.h"
#include "World/SavedState.h"

#include <string>

namespace gloamery {

// A page of the guidebook: its picture and texts. Made by the guidebook
// action, kept in the inventory's list of pages, never part of a frame.
class BookPagesItem : public Item {
public:
    explicit BookPagesItem(WorldContext* context = nullptr) : Item(context) { type = KindBookPagesItem; }

    // A saved game keeps the page's number as its text and its title as
    // its frame's name.
    void saveSpecial(ItemRecord& record) const override
    {
        record.saveSpecial = text;
        record.parentFrameName = title;
    }

    std::string title;
    // The page's number as text.
    std::string text;
};

} // namespace gloamery

#endif
