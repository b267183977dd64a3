/*
 * Runs one node of the world tree: it reads itself from XML, updates and draws its items and child
 * frames, and answers searches and mouse tests over the subtree. Positions are relative, so update
 * and draw pass a growing origin down the tree, while getAbsolutePosition climbs through
 * parentFrame instead. Two lists hold the items: items gives the depth order with plain pointers,
 * ownedItems keeps them alive. Removals are deferred: removeItem and removeFrame only mark, and a
 * later update carries them out, so a removal asked for during a pass does not disturb it.
 */
#include "World/Frame.h"
#include "Lumo/Trace.h"
#include "World/ProfileScreens.h"

#include "Base/AttributeReader.h"
#include "Base/Logger.h"
#include "Base/OwnedList.h"
#include "Base/XmlReader.h"
#include "Lumo/Sprite.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/WorldContext.h"
#include "World/WorldKinds.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace gloamery {

namespace {

const char* const kInventoryName = "INV";

} // namespace

bool itemCompare(Item* a, Item* b)
{
    if (!a || !b) return false;
    // Lower z sorts first and is therefore drawn first, beneath the rest; update walks the same
    // order backwards.
    return a->z < b->z;
}

Frame::Frame(WorldContext* context) : context(context) {}

Frame::~Frame()
{
    // Items first, then the child frames, as they were read.
    items.clear();
    delItems.clear();
    // items and delItems hold plain pointers, so both are emptied before the objects they point to
    // are destroyed here.
    ownedItems.clear();
    frames.clear();
}

// The kind a frame is bound as is what it is: a scene slot takes scenes.
Scene* Frame::asScene() { return boundAs() == BindKind::Scene ? static_cast<Scene*>(this) : nullptr; }

// The cast is unchecked: a class whose boundAs() answers Popup must really derive from Popup.
Popup* Frame::asPopup() { return boundAs() == BindKind::Popup ? static_cast<Popup*>(this) : nullptr; }

const Scene* Frame::asScene() const { return const_cast<Frame*>(this)->asScene(); }

// The const_cast only reuses the other overload, which changes nothing in the frame.
const Popup* Frame::asPopup() const { return const_cast<Frame*>(this)->asPopup(); }

WorldContext& Frame::ctx() const { return context ? *context : WorldContext::none(); }

void Frame::draw() { draw(lumo::Point2d(0, 0)); }

bool Frame::update() { return update(lumo::Point2d(0, 0)); }

void Frame::markOwnAttributes(AttributeReader&) const {}

bool Frame::readsChildElement(std::string_view) const { return false; }

bool Frame::read(XmlElement* element)
{
    if (!element) return false;
    logger.log(Logger::MessageInfo, "Frame::read() : Reading frame.");
    AttributeReader attributes(element, "Frame::read()");
    attributes.readString("name", name);
    attributes.readTrue("hidden", hidden);
    attributes.readInt("width", width);
    attributes.readInt("height", height);
    if (const char* backgroundText = attributes.text("background")) {
        background = ctx().findImage(backgroundText);
        if (!background)
            logger.log(Logger::MessageWarning, "Frame::read() : Frame '" + name + "' has no image named " +
                                                   AttributeReader::quote(backgroundText) + " as background.");
    }
    // The target is set along with the current light, so update finds no difference and the frame
    // does not fade in from full light.
    if (attributes.readFloat("globalLight", globalLight)) newGlobalLight = globalLight;
    // "c" reads as 0 and then centres on that axis.
    auto coordinate = [&attributes](const char* axis, float& out) {
        const char* text = attributes.text(axis);
        if (!text) {
            // For a missing axis the listener hears the value the frame keeps, cut to a whole
            // number.
            if (AttributeReader::listening())
                AttributeReader::tell(axis, AttributeReader::Asked::Whole, false, std::to_string(static_cast<int>(out)));
            return false;
        }
        int value = 0;
        bool centre = std::string(text) == "c";
        if (!centre) attributes.readInt(axis, value);
        out = static_cast<float>(value);
        return centre;
    };
    // Width, height and background must be read by now, because centring uses getWidth() and
    // getHeight(). addFrame sets parentFrame only after read returns, so a child with x="c" and
    // width 400 first gets 512 - 200 = 312, measured against the screen; a later centerX() on the
    // parent places it within the parent.
    if (coordinate("x", position.X)) centerX();
    if (coordinate("y", position.Y)) centerY();
    attributes.readNotFalse("standardClose", standardClose);
    attributes.readInt("minigameAttached", minigameAttached);
    // -1 means no mini-game and passes without a warning; 12, for example, is logged and becomes
    // -1.
    if (minigameAttached < -1 || minigameAttached > 11) {
        logger.log(Logger::MessageWarning, "Frame::read() : Frame '", name, "' has minigameAttached ",
                   minigameAttached, ", not a mini-game from 0 to 11; it has none.");
        minigameAttached = -1;
    }
    attributes.readString("attachedTitle", attachedTitle);
    // Subclass attributes have to be marked before reportUnknown() runs, or they would be reported
    // as unknown.
    markOwnAttributes(attributes);
    attributes.reportUnknown();

    readChildFrames(element);
    readChildItems(element);
    return true;
}

// Each child reads its whole subtree before it is attached. One whose read fails is destroyed with
// everything below it, and the remaining children are still read. Tags that give no frame pass
// silently, since readChildItems deals with them.
void Frame::readChildFrames(XmlElement* element)
{
    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::unique_ptr<Frame> frame = WorldKinds::createFrame(child->ValueStr(), context);
        if (frame && frame->read(child)) addFrame(std::move(frame));
    }
}

void Frame::readChildItems(XmlElement* element)
{
    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string_view tag = child->ValueStr();
        // Frame tags were handled by the first pass, and the subclass reads its own tags after
        // this one; neither may be warned about as unknown.
        if (WorldKinds::isFrameTag(tag) || readsChildElement(tag)) continue;
        if (!WorldKinds::isItemTag(tag)) {
            logger.log(Logger::MessageWarning, "Frame::read() : Unknown element ", AttributeReader::quote(child->Value()),
                       " in frame '", name, "' ignored.");
            continue;
        }
        std::unique_ptr<Item> item = WorldKinds::createItem(tag, context);
        if (!item) {
            logger.log(Logger::MessageWarning, "Frame::read() : '", child->Value(),
                       "' items are not available in this version; the element in frame '", name, "' is skipped.");
            continue;
        }
        if (item->read(child)) appendRead(std::move(item));
    }
    // The sort is stable: equal depths keep their reading order, exactly as
    // when each item was sorted in on arrival, at a fraction of the cost.
    sortItems();
}

void Frame::appendRead(std::unique_ptr<Item> item)
{
    // Only appended: the reader sorts the frame once it has read them all.
    item->parentFrame = this;
    // The plain pointer is listed first, because the move on the next line leaves item empty.
    items.push_back(item.get());
    ownedItems.push_back(std::move(item));
}

bool Frame::update(lumo::Point2d relativePosition)
{
    // Removal only takes the item out of the list; ownedItems still holds it, so pointers to it
    // stay valid. This and the light below come before the hidden test, so a hidden frame that is
    // updated still does both.
    for (Item* item : delItems) items.remove(item);
    delItems.clear();

    // Moves the light a fraction of the remaining way, so it slows as it nears the target. With
    // animScale 10, going from 1.0 to 0.5 gives 0.95, then 0.905.
    globalLight += static_cast<float>(ctx().animScale() * (newGlobalLight - globalLight) / 100.0);

    if (hidden) return true;
    // A click lasts for one update: it is cleared here and set again further down.
    clicked = false;
    lumo::Point2d origin(position.X + relativePosition.X, position.Y + relativePosition.Y);

    // Children marked by removeFrame are destroyed here, before the walk over the children begins.
    frames.remove_if(Frame::frameDead);

    bool childVisible = false;
    for (const auto& child : frames) {
        // Flights are fetched before the child updates and before the pass below is built, so a
        // rescued item already moves in this same update.
        if (child->hidden) takeFlightsFrom(*child, child->position);
        if (!child->hidden) childVisible = true;
        if (!child->update(origin)) return false;
    }

    const WorldContext& c = ctx();
    // An item's actions may re-sort `items` (a dragged item lifts itself
    // to the top), which would make a walk over the list itself skip or
    // repeat items; so the pass walks the order it began with. Nothing
    // destroys an item during a pass. While a child frame shows, the
    // frame's own items rest, except those flying to the bar or the hint
    // button: a flight always goes on to land.
    std::vector<Item*> pass;
    pass.reserve(childVisible ? 0 : items.size());
    // Walks from the highest z down, so the item drawn on top is updated first and has the first
    // chance at the click.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!childVisible || (*it)->inFlight()) pass.push_back(*it);
    for (size_t k = 0; k < pass.size(); ++k) {
        // Items lie apart in memory: what the next ones read is asked for
        // while this one updates, a step further for each hop (the item,
        // then its plan, then the conditions the plan lists).
        if (k + 3 < pass.size()) pass[k + 3]->prefetchForUpdate();
        // Item 5 of the pass, for instance, is fetched at k = 2, its plan at k = 3 and its guards
        // at k = 4, just before its update.
        if (k + 2 < pass.size()) pass[k + 2]->plan.prefetch();
        if (k + 1 < pass.size()) pass[k + 1]->plan.prefetchGuards();
        if (!pass[k]->update(origin)) return false;
        // Ends only the item pass; the click test and the fader below still run.
        if (c.session->skipItemUpdate) break;
    }
    if (!childVisible) {
        // The frame itself comes last for a click: it takes one only when no child is showing and
        // the token is still free after the items. The inventory frame never counts as clicked
        // this way.
        if (name != kInventoryName && c.clickTokenFree() && c.leftReleased() && isMouseOver() &&
            !fader.inProgress()) {
            c.takeClickToken();
            clicked = true;
        }
    }

    fader.update(ctx().animScale());
    // A hidden frame returns earlier, so isInit() stays true until the end of the first update in
    // which the frame is shown.
    if (initialize) initialize = false;
    return true;
}

// Descends through the whole subtree, adding up positions on the way: a popup at (100, 50) with a
// child at (20, 10) gives that child's items the offset (120, 60).
void Frame::takeFlightsFrom(Frame& hiddenFrame, lumo::Point2d offset)
{
    // Collected first, because the loop below takes items out of the very list being searched.
    std::vector<Item*> flying;
    for (Item* item : hiddenFrame.items)
        if (item->inFlight()) flying.push_back(item);
    for (Item* item : flying) {
        // Dropped at once: a hidden frame under a hidden frame never updates
        // to carry out a pending removal.
        hiddenFrame.items.remove(item);
        hiddenFrame.delItems.remove(item);
        item->shiftFlight(offset);
        // parentFrame still names the hidden frame here, which is how addItem finds the owner to
        // take the item from.
        addItem(item);
    }
    for (const auto& child : hiddenFrame.frames)
        takeFlightsFrom(*child, lumo::Point2d(offset.X + child->position.X, offset.Y + child->position.Y));
}

void Frame::draw(lumo::Point2d relativePosition)
{
    if (hidden) return;
    lumo::Point2d origin(position.X + relativePosition.X, position.Y + relativePosition.Y);
    const WorldContext& c = ctx();
    if (background) {
        if (globalLight < 1.0f) c.setColor(globalLight, globalLight, globalLight, 1.0f);
        background->draw(origin, scale);
    }
    for (Item* item : items) item->draw(origin);
    ProfileScreens::drawMenuName(*this);
    for (const auto& child : frames) child->draw(origin);
    if (fader.inProgress()) {
        Image* black = c.defaults->blackBackgroundLarge;
        // The black image covers what fader.alpha has not yet revealed: alpha 0.25 draws it at
        // 0.75. It comes after the items and child frames so that it lies over them, and at the
        // screen's origin whatever the frame's position.
        c.setColor(1.0f, 1.0f, 1.0f, 1.0f - fader.alpha);
        if (black) black->draw(lumo::Point2d(0, 0));
    }
    // Puts plain white back, so that neither the light nor the fade tints what is drawn next.
    c.setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void Frame::drawAboveInventory()
{
    if (hidden) return;
    // At the frame's own place: for a scene that is the screen's origin,
    // and an item flying out of a popup is drawn once, where it is.
    lumo::Point2d origin = getAbsolutePosition();
    for (Item* item : items)
        if (item->aboveInventory) item->draw(origin);
    for (const auto& child : frames) child->drawAboveInventory();
}

void Frame::checkClickAboveInventory(lumo::Point2d relativePosition)
{
    if (hidden) return;
    lumo::Point2d origin(position.X + relativePosition.X, position.Y + relativePosition.Y);
    for (Item* item : items) {
        if (!item->aboveInventory) continue;
        // An item that is not shown must not catch clicks meant for the bar.
        if (item->hidden && !item->inInventory) continue;
        // Taking the token uses up the click, so one release is not served to several overlapping
        // items.
        if (ctx().clickTokenFree() && ctx().leftReleased() && item->isMouseOver()) {
            ctx().takeClickToken();
            item->clicked = true;
            item->executeActions();
        }
    }
    for (const auto& child : frames) child->checkClickAboveInventory(origin);
}

// Adds up positions to the root: a frame at (10, 20) inside one at (100, 50) is at (110, 70).
lumo::Point2d Frame::getAbsolutePosition() const
{
    if (!parentFrame) return position;
    lumo::Point2d parent = parentFrame->getAbsolutePosition();
    return lumo::Point2d(position.X + parent.X, position.Y + parent.Y);
}

bool Frame::addFrame(std::unique_ptr<Frame> frame)
{
    if (!frame) return false;
    frame->parentFrame = this;
    // Appended last, the new frame is drawn over its siblings and is the first that topOpenChild
    // considers.
    frames.push_back(std::move(frame));
    return true;
}

// Accepts direct children only. The frame stays listed, and is still drawn, until the next update
// in which this parent is shown destroys it.
bool Frame::removeFrame(Frame* frame)
{
    if (!hasFrame(frame)) return false;
    frame->dead = true;
    return true;
}

// Looks at direct children only, unlike getItem, which searches the whole subtree; the first match
// in list order wins.
Frame* Frame::getFrame(const char* frameName)
{
    if (!frameName) return nullptr;
    for (const auto& child : frames)
        if (child->name == frameName) return child.get();
    return nullptr;
}

bool Frame::hasFrame(Frame* frame) const
{
    if (!frame) return false;
    for (const auto& child : frames)
        if (child.get() == frame) return true;
    return false;
}

std::unique_ptr<Item> Frame::releaseItem(Item* item) { return takeOwned(ownedItems, item); }

bool Frame::addItem(std::unique_ptr<Item> item)
{
    if (!item || hasItem(item.get())) return false;
    // A new item belongs to no frame yet; addItem(Item*) adopts it.
    return addItem(item.release());
}

// Only ownership moves here. The previous frame goes on listing the item until its own removal
// takes effect, so the caller pairs this with removeItem there, or unlists it directly as
// takeFlightsFrom does.
bool Frame::addItem(Item* item)
{
    if (!item) return false;
    auto pending = std::find(delItems.begin(), delItems.end(), item);
    bool listed = hasItem(item);
    // Taken back while its removal is still pending: the removal would
    // otherwise drop it from here after the frame it went to let it go.
    if (listed && pending == delItems.end()) return false;
    if (pending != delItems.end()) delItems.erase(pending);
    Frame* previous = item->parentFrame;
    if (previous != this) {
        std::unique_ptr<Item> owned = previous ? previous->releaseItem(item) : nullptr;
        // Reached when no frame gave the item up. It must then have been created with new and have
        // no other owner, since this frame will delete it.
        if (!owned) owned.reset(item);
        ownedItems.push_back(std::move(owned));
    }
    item->parentFrame = this;
    // A cancelled removal leaves the item at its old place in the list, so nothing is inserted or
    // sorted.
    if (listed) return true;
    items.push_back(item);
    sortItems();
    return true;
}

// Until the next update hasItem still answers true for the item and getItem still finds it. Asking
// twice queues it once. The frame stays its owner, so the item can still be handed to another
// frame.
bool Frame::removeItem(Item* item)
{
    if (!hasItem(item)) return false;
    if (std::find(delItems.begin(), delItems.end(), item) == delItems.end()) delItems.push_back(item);
    return true;
}

// Searches depth first, with this frame's items before those of its children, so a name used twice
// gives the one nearest the top of the tree on that path.
Item* Frame::getItem(const char* itemName)
{
    if (!itemName) return nullptr;
    for (Item* item : items)
        if (item->name == itemName) return item;
    for (const auto& child : frames)
        if (Item* found = child->getItem(itemName)) return found;
    return nullptr;
}

bool Frame::hasItem(Item* item) const
{
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

// A width that was set wins, even 0; the negative default falls back to the background's size, and
// without a usable background the result is 0.
int Frame::getWidth() const
{
    if (width >= 0) return width;
    if (background && background->loaded && background->sprite)
        return static_cast<int>(background->sprite->realWidth());
    return 0;
}

int Frame::getHeight() const
{
    if (height >= 0) return height;
    if (background && background->sprite) return static_cast<int>(background->sprite->Height());
    return 0;
}

// Uses whole-number halves: a child 401 wide in a parent 1024 wide gets 512 - 200 = 312. Children
// can go first because they depend on this frame's width, not on its position.
void Frame::centerX()
{
    for (const auto& child : frames) child->centerX();
    if (parentFrame)
        position.X = static_cast<float>(parentFrame->getWidth() / 2 - getWidth() / 2);
    else
        position.X = static_cast<float>(512 - getWidth() / 2);
}

// Unlike centerX, this leaves the child frames where they are. A top-level frame 200 high gets 289
// - 100 = 189.
void Frame::centerY()
{
    if (parentFrame)
        position.Y = static_cast<float>(parentFrame->getHeight() / 2 - getHeight() / 2);
    else
        position.Y = static_cast<float>(289 - getHeight() / 2);
}

bool Frame::isMouseOver() const
{
    lumo::Point2d at = getAbsolutePosition();
    float mx = static_cast<float>(ctx().mouseX());
    float my = static_cast<float>(ctx().mouseY());
    // The edges do not count: a frame at x = 100 and 50 wide is hit between 100 and 150, but not
    // at either. A frame of width or height 0 is therefore never hit.
    return mx > at.X && at.X + getWidth() > mx && my > at.Y && at.Y + getHeight() > my;
}

Frame* Frame::topOpenChild() const
{
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (!(*it)->hidden) return it->get();
    return nullptr;
}

// An open child takes over the search completely: if it has nothing to hint, the answer is null
// and this frame's items are not tried. Otherwise the item with the lowest z wins.
Item* Frame::makeHint()
{
    if (Frame* child = topOpenChild()) {
        lumo::Trace::out("Hint search goes into frame '%s'\n", child->name.c_str());
        return child->makeHint();
    }
    for (Item* item : items) {
        if (item->hintable && !item->hidden) {
            lumo::Trace::out("Hint: item '%s'\n", item->name.c_str());
            return item;
        }
    }
    return nullptr;
}

// Follows the rule of makeHint, but is not virtual, so a subclass's own hint search has no part in
// it.
Item* Frame::getFirstHintableItem()
{
    if (Frame* child = topOpenChild()) return child->getFirstHintableItem();
    for (Item* item : items)
        if (item->hintable && !item->hidden) return item;
    return nullptr;
}

Item* Frame::getSuperGlowItem()
{
    if (Frame* child = topOpenChild()) return child->getSuperGlowItem();
    for (Item* item : items)
        if (item->hasSuperGlow && !item->hidden) return item;
    return nullptr;
}

// The child keep is skipped with its whole subtree, while frames on the way to it still have their
// own items put to rest. Collected items and those in flight keep their state.
void Frame::makeInactiveItemsExcept(Frame* keep)
{
    for (const auto& child : frames)
        if (child.get() != keep) child->makeInactiveItemsExcept(keep);
    for (Item* item : items)
        if (!item->collected && !item->inFlight()) item->inactive = true;
}

// Clears the flag throughout the subtree, also on items that were inactive before
// makeInactiveItemsExcept ran.
void Frame::reactivateItems()
{
    for (const auto& child : frames) child->reactivateItems();
    for (Item* item : items) item->inactive = false;
}

bool Frame::checkMovingItems() const
{
    for (const auto& child : frames)
        if (child->checkMovingItems()) return true;
    for (Item* item : items) {
        if (item->moving || item->movingToInv) {
            lumo::Trace::out("Item '%s' is still moving\n", item->name.c_str());
            return true;
        }
    }
    // This flag belongs to the session, so while it is set every frame answers true, even one
    // without items.
    return ctx().session->hoItemIsGoingDown;
}

// Counts only the moving flag; an item that has just movingToInv set makes checkMovingItems true
// but adds nothing here.
int Frame::movingItems() const
{
    int count = 0;
    for (Item* item : items)
        if (item->moving) ++count;
    for (const auto& child : frames) count += child->movingItems();
    return count;
}

int Frame::getClosestZ() const
{
    // Starting at 0 means the result is never negative: depths of -5 and -2 give 0, while 3 here
    // and 7 in a child give 7.
    int closest = 0;
    for (Item* item : items) closest = std::max(closest, item->z);
    for (const auto& child : frames) closest = std::max(closest, child->getClosestZ());
    return closest;
}

void Frame::sortItems() { items.sort(itemCompare); }

void Frame::gatherItemsCheat(bool hoMode)
{
    // The flag is never cleared here, so a second call on the same frame does nothing.
    if (cheatedFrame) return;
    cheatedFrame = true;
    if (hoMode) {
        for (Item* item : items) {
            if (item->type != Item::KindHoItem) continue;
            lumo::Trace::out("Cheat: revealing '%s'\n", item->name.c_str());
            item->reveal();
        }
        // In this mode the child frames are left alone; the other mode goes through them before
        // this frame's own items.
        return;
    }
    for (const auto& child : frames) child->gatherItemsCheat(false);
    for (Item* item : items)
        if (item->type == Item::KindItem) item->executeActionsWithoutConditions();
}

void Frame::clearResources()
{
    for (const auto& child : frames) child->clearResources();
}

void Frame::pauseTimers()
{
    for (const auto& child : frames) child->pauseTimers();
}

void Frame::resumeTimers()
{
    for (const auto& child : frames) child->resumeTimers();
}

} // namespace gloamery
