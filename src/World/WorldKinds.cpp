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

namespace {

using FrameKind = KindEntry<Frame, WorldContext*>;
using ItemKind = KindEntry<Item, WorldContext*>;

const FrameKind frameKinds[] = {
    kindEntry<Frame, Frame, WorldContext*>(),
    kindEntry<Frame, Scene, WorldContext*>(),
    kindEntry<Frame, Popup, WorldContext*>(),
    kindEntry<Frame, HoScene, WorldContext*>(),
};

// Kinds with a null factory are reported and skipped where they appear. An
// `hoitem` is read only by a hidden-object scene, among its own children.
const ItemKind itemKinds[] = {
    kindEntry<Item, Item, WorldContext*>(Item::KindItem),
    kindEntry<Item, SelectableItem, WorldContext*>(Item::KindSelectableItem),
    kindEntry<Item, MovableItem, WorldContext*>(Item::KindMovableItem),
    kindEntry<Item, DisplayItem, WorldContext*>(Item::KindDisplayItem),
    kindEntry<Item, RotatingItem, WorldContext*>(Item::KindRotatingItem),
    kindEntry<Item, ConnectableItem, WorldContext*>(Item::KindConnectableItem),
    kindEntry<Item, ClockItem, WorldContext*>(Item::KindClockItem),
    kindEntry<Item, LabyrinthItem, WorldContext*>(Item::KindLabyrinthItem),
};

const ItemKind hoItemKind = kindEntry<Item, HoItem, WorldContext*>(Item::KindHoItem);

} // namespace

namespace WorldKinds {

bool isFrameTag(const std::string& tag) { return findKind(frameKinds, tag) != nullptr; }

bool isItemTag(const std::string& tag) { return findKind(itemKinds, tag) != nullptr; }

std::vector<std::string> frameTags() { return kindTags(frameKinds); }

std::vector<std::string> itemTags() { return kindTags(itemKinds); }

const char* hoItemTag() { return hoItemKind.tag; }

std::unique_ptr<Frame> createFrame(const std::string& tag, WorldContext* context)
{
    return createKind(frameKinds, tag, context);
}

std::unique_ptr<Item> createItem(const std::string& tag, WorldContext* context)
{
    const ItemKind* kind = tag == hoItemKind.tag ? &hoItemKind : findKind(itemKinds, tag);
    if (!kind || !kind->create) return nullptr;
    std::unique_ptr<Item> item = kind->create(context);
    item->type = kind->code;
    return item;
}

} // namespace WorldKinds
