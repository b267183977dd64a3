/*
 * Maps the tag of a world element to a new frame or item, through rows that tie a tag to a kind
 * code, a factory and the slot it is bound under. Frames and items have a constant table each,
 * which the look-ups search without changing it. The hidden-object scene's item kind stands
 * outside the item table: createItem makes it by its tag, but isItemTag and itemTags leave it out.
 */
#include "World/WorldKinds.h"

#include "Base/KindTable.h"
#include "World/ClockItem.h"
#include "World/ConnectableItem.h"
#include "World/DisplayItem.h"
#include "World/HoItem.h"
#include "World/HoScene.h"
#include "World/Item.h"
#include "World/LabyrinthItem.h"
#include "World/MovableItem.h"
#include "World/Popup.h"
#include "World/RotatingItem.h"
#include "World/Scene.h"
#include "World/SelectableItem.h"

namespace gloamery {

namespace {

using FrameKind = KindEntry<Frame, WorldContext*>;
using ItemKind = KindEntry<Item, WorldContext*>;

// A frame is bound as what its class says it is.
template <class Kind> constexpr FrameKind frameRow(const char* className)
{
    // Code 0 is a filler: frames are looked up by tag alone, and createFrame writes no code into
    // the frame as createItem does.
    return kindEntry<Frame, Kind, WorldContext*>(className, 0, Kind::Slot);
}

#define FRAME_ROW(Kind) frameRow<Kind>(#Kind)
const FrameKind frameKinds[] = {
    FRAME_ROW(Frame),
    FRAME_ROW(Scene),
    FRAME_ROW(Popup),
    FRAME_ROW(HoScene),
};
#undef FRAME_ROW

// Kinds with a null factory are reported and skipped where they appear. An
// `hoitem` is read only by a hidden-object scene, among its own children.
const ItemKind itemKinds[] = {
    kindEntry<Item, Item, WorldContext*>("Item", Item::KindItem, BindKind::Item),
    kindEntry<Item, SelectableItem, WorldContext*>("SelectableItem", Item::KindSelectableItem,
                                                   BindKind::SelectableItem),
    kindEntry<Item, MovableItem, WorldContext*>("MovableItem", Item::KindMovableItem, BindKind::Item),
    kindEntry<Item, DisplayItem, WorldContext*>("DisplayItem", Item::KindDisplayItem, BindKind::Item),
    kindEntry<Item, RotatingItem, WorldContext*>("RotatingItem", Item::KindRotatingItem, BindKind::RotatingItem),
    kindEntry<Item, ConnectableItem, WorldContext*>("ConnectableItem", Item::KindConnectableItem,
                                                    BindKind::ConnectableItem),
    kindEntry<Item, ClockItem, WorldContext*>("ClockItem", Item::KindClockItem, BindKind::Item),
    kindEntry<Item, LabyrinthItem, WorldContext*>("LabyrinthItem", Item::KindLabyrinthItem, BindKind::LabyrinthItem),
};

const ItemKind hoItemKind = kindEntry<Item, HoItem, WorldContext*>("HoItem", Item::KindHoItem, BindKind::Item);

} // namespace

namespace WorldKinds {

bool isFrameTag(std::string_view tag) { return findKind(frameKinds, tag) != nullptr; }

// A row with a null factory counts too, so a tag that passes here can still get null from
// createItem.
bool isItemTag(std::string_view tag) { return findKind(itemKinds, tag) != nullptr; }

std::vector<std::string> frameTags() { return kindTags(frameKinds); }

std::vector<std::string> itemTags() { return kindTags(itemKinds); }

const char* hoItemTag() { return hoItemKind.tag; }

// The code of an HoItem is not in the table searched here; it takes the fallback, which is the
// slot its own row names.
BindKind itemSlot(int code)
{
    const ItemKind* kind = findKindByCode(itemKinds, code);
    return kind ? kind->slot : BindKind::Item;
}

std::unique_ptr<Frame> createFrame(std::string_view tag, WorldContext* context)
{
    return createKind(frameKinds, tag, context);
}

std::unique_ptr<Item> createItem(std::string_view tag, WorldContext* context)
{
    const ItemKind* kind = tag == hoItemKind.tag ? &hoItemKind : findKind(itemKinds, tag);
    if (!kind || !kind->create) return nullptr;
    std::unique_ptr<Item> item = kind->create(context);
    // Written after the constructor has run, so a constructor cannot rely on this value. Given to
    // itemSlot, the code leads back to the slot of the same row.
    item->type = kind->code;
    return item;
}

} // namespace WorldKinds

} // namespace gloamery
