#ifndef GLOAMERY_WORLDKINDS_H
#define GLOAMERY_WORLDKINDS_H

#include "Base/BindKind.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloamery {

class Frame;
class Item;
class WorldContext;

// The kinds of frames and items that world elements name: the one place
// where a new kind is added (its tag, its kind code and its factory).
namespace WorldKinds {

bool isFrameTag(std::string_view tag);
bool isItemTag(std::string_view tag);
// Every frame and item tag (those not available in this version included),
// and the tag of the objects a hidden-object scene holds.
std::vector<std::string> frameTags();
std::vector<std::string> itemTags();
const char* hoItemTag();
// What an item of the kind code is bound as (an item of a code no tag makes: an item).
BindKind itemSlot(int code);
// A new frame or item of the kind the tag names, made for `context`; null for
// another tag or a kind that is not available in this version.
std::unique_ptr<Frame> createFrame(std::string_view tag, WorldContext* context);
std::unique_ptr<Item> createItem(std::string_view tag, WorldContext* context);

} // namespace WorldKinds

} // namespace gloamery

#endif
