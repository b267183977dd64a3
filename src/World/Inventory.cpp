/*
 * Runs the bar through one pass per frame: update() lets the frame update its items first, then
 * acts on the click marks that pass has left on the controls, and settles used-up items last. The
 * row is the list invItems together with itemIndex, the first item in view; in a hidden-object
 * scene its layout, scrolling and books rest and draw() shows the object list instead. Items
 * arrive by flight, with adoptCollectedItem() before it and takeFlownItem() at its end. An item
 * held by the player stays in the row and is merely remembered in selectedInvItem, so whatever
 * removes it must clear that pointer too.
 */
#include "World/Inventory.h"

#include "Base/Logger.h"
#include "Base/Point2dOperations.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/Sprite.h"
#include "Resources/DefaultResources.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "Resources/SoundEffect.h"
#include "Settings/Config.h"
#include "World/BookPagesItem.h"
#include "World/GameControl.h"
#include "World/HoItem.h"
#include "World/HoScene.h"
#include "World/Item.h"
#include "World/Progress.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace gloamery {

namespace {

// The sound is named by its member in the defaults, so callers need not test for it: a null one
// plays nothing.
void play(const WorldContext& c, SoundEffect* DefaultResources::*sound)
{
    if (c.defaults->*sound) (c.defaults->*sound)->play(0);
}

// The text of a hint that finds nothing to show.
const char* const kNothingToDo = "There's nothing you can do here. Try somewhere else...";

} // namespace

// Positions given to control() are relative to the bar's corner at (0, 644), so negative ones
// reach up over the scene.
Inventory::Inventory(WorldContext* context) : Frame(context)
{
    name = Name;
    position = lumo::Point2d(0, 644);
    // Without a config the member keeps its initial 100 and the hint starts full.
    if (const Config* config = ctx().config) hintPercentage = config->hintStartPercentage;
    hintTimer.SetInterval(1000);
    hintTimer.Reset();

    canceledItem = control("invCanceledItem", 0, 0, 1);
    canceledItem->hidden = true;
    leftArrow = control("invLeftArrow", 142, 67, 0);
    rightArrow = control("invRightArrow", 788, 67, 1);
    menuButton = control("invMenuButton", 12, 94, 1);
    hintSquareButton = control("invSquareButton", 904, 92, 7);
    hintSquareButton->hidden = hintPercentage < 100.0f;
    hintSquareDisabledButton = control("invSquareDisabledButton", 904, 95, 6);
    hintBar = control("invHintBar", 930, 30, 0);
    hintBarFull = control("invHintBarFull", 919, 19, 0);
    hintBarFull->hidden = true;
    hintBarMask = control("invHintBarMask", 922, 1, 5);
    bookButton = control("invBookButton", 787, -3, 0);
    // The books stand at the top of the screen: 644 - 644 = 0.
    book = control("invBook", 0, -644, -1);
    bookAchievements = control("invBookAchievements", 0, -644, -1);
    bookNextPage = control("invBookNextPage", 848, -68, 1);
    bookPreviousPage = control("invBookPreviousPage", 148, -68, 1);
    achievements = control("invAchievements", 0, -644, -1);
    achievementsButton = control("invAchievementsButton", 0, 0, 0);
    achievementGained = control("invAchievementGained", -326, -460, 0);
    // The notice slides over the scene, so it must not take clicks meant for what lies beneath.
    achievementGained->notClickable = true;
    for (Item* page : {book, bookAchievements, achievements}) {
        page->hidden = true;
        // A page takes the pointer over its whole rectangle; otherwise its see-through parts would
        // let clicks through to items behind it.
        page->pixelCheckSkip = true;
    }
    for (Item* turn : {bookNextPage, bookPreviousPage}) {
        turn->hidden = true;
        // A fixed size makes the area to click independent of the picture, since getWidth() and
        // getHeight() measure when the size is negative.
        turn->width = turn->height = 40;
    }
}

Inventory::~Inventory() = default;

Item* Inventory::control(const char* controlName, float x, float y, int depth)
{
    auto item = std::make_unique<Item>(context);
    item->name = controlName;
    item->position = lumo::Point2d(x, y);
    item->z = depth;
    // Read before the move below, which leaves the unique_ptr empty; the frame owns the item from
    // then on and this pointer just refers to it.
    Item* raw = item.get();
    addItem(std::move(item));
    return raw;
}

// Tells the bar's own parts from collected items for itemsInFlight(). A new control belongs in
// this list, or its movements would count as an item on its way in.
bool Inventory::isControl(const Item* item) const
{
    for (const Item* c : {canceledItem, leftArrow, rightArrow, menuButton, hintSquareButton, hintSquareDisabledButton,
                          hintBar, hintBarFull, hintBarMask, bookButton, book, bookAchievements, bookNextPage,
                          bookPreviousPage, achievements, achievementsButton, achievementGained})
        if (c == item) return true;
    return false;
}

void Inventory::takeInterfacePictures(const DefaultResources& d)
{
    background = d.invBackground;
    // A null hover picture or cursor leaves the control what it had, while the main picture is set
    // even when it is null. The ghost and the medal notice are left out because they get their
    // pictures when they are used.
    auto give = [](Item* item, Image* picture, Image* hover, Image* cursor) {
        item->image = item->originalImage = picture;
        if (hover) item->mouseOverImage = hover;
        if (cursor) item->mouseOverCursor = cursor;
    };
    give(leftArrow, d.invLeftArrow, d.invLeftArrow_h, d.cursorHand);
    give(rightArrow, d.invRightArrow, d.invRightArrow_h, d.cursorHand);
    give(menuButton, d.invMenuButton, d.invMenuButton_h, nullptr);
    give(hintSquareButton, d.invSquareButton, d.invSquareButton_h, nullptr);
    give(hintSquareDisabledButton, d.invSquareDisabledButton, nullptr, nullptr);
    give(bookButton, d.invBookButton, d.invBookButton_h, nullptr);
    give(book, d.invBook, nullptr, nullptr);
    give(bookPreviousPage, d.invBookPreviousPage, d.invBookPreviousPage_h, d.cursorHand);
    give(bookNextPage, d.invBookNextPage, d.invBookNextPage_h, d.cursorHand);
    give(bookAchievements, d.invBookAchievements, nullptr, nullptr);
    give(achievements, d.invBookAchievements, nullptr, nullptr);
    give(hintBar, d.invHintBar, nullptr, nullptr);
    give(hintBarFull, d.invHintBarFull, nullptr, nullptr);
    give(hintBarMask, d.invHintBarMask, nullptr, nullptr);
    give(achievementsButton, d.invAchievementButton, d.invAchievementButton_h, d.cursorHand);
}

bool Inventory::inHoMode() const
{
    Scene* scene = ctx().activeScene();
    return scene && scene->hoMode;
}

// Refuses null, the ghost and an item that is already listed, so a pointer stands in the row once
// at most. While a saved game is loading the item joins without sound or highlight.
bool Inventory::addInvItem(Item* item)
{
    if (!item || item == canceledItem || containsInvItem(item)) return false;
    logger.log(Logger::MessageInfo, "Inventory::addInvItem() : Item '", item->name, "' added to the inventory.");
    invItems.push_front(item);
    ++itemCount;
    item->scale = 1.0f;
    // Newcomers go to the front, so scrolling back to 0 brings the new item into view.
    itemIndex = 0;
    // Hidden just until layOutSlots() gives it its slot and shows it.
    item->hide();
    const WorldContext& c = ctx();
    bool restoring = c.session->loading;
    if (!restoring) c.game->highlight(lumo::Point2d(210, 710));
    item->transparency = 1.0f;
    item->inInventory = true;
    if (!restoring) play(c, &DefaultResources::sndItemToInventory);
    return true;
}

lumo::Point2d Inventory::hintButtonPosition() const { return p_add(getHintPosition(), position); }

// Moves the item into the bar's frame without a visible jump. It has to happen before the flight
// is laid out, because the path is computed in the coordinates of the frame the item is in.
void Inventory::adoptCollectedItem(Item& item)
{
    Frame* from = item.parentFrame;
    if (from == this) return;
    lumo::Point2d parent = from ? from->getAbsolutePosition() : lumo::Point2d(0, 0);
    // The screen position stays the same: an item at (300, 200) in a frame at (0, 0) becomes (300,
    // -444) in a bar at (0, 644), and -444 + 644 is 200 again.
    item.position = p_add(p_sub(item.position, getAbsolutePosition()), parent);
    if (from) from->removeItem(&item);
    item.inInventory = true;
    addItem(&item);
}

void Inventory::takeFlownItem(Item& item)
{
    // A refusal is no obstacle: an item listed before is still taken over and marked below.
    addInvItem(&item);
    // Flown in without being collected: the bar takes it over, so that it is
    // drawn in its slot and counted as held, and it is collected now, so
    // that a click on it in the bar selects it instead of running its
    // actions in the world again.
    if (item.parentFrame != this) addItem(&item);
    item.collected = true;
}

// Two effects of an item that reached the hint button: the charge grows while it is below 100, so
// a full hint does not sound again, and a remaining wait above 5 is shortened by 5. A wait of 12
// becomes 7, one of 5 stays 5.
void Inventory::feedHint(float grow)
{
    if (hintPercentage < 100.0f) incHint(grow);
    if (hintTimeLeft > 5.0f) hintTimeLeft -= 5.0f;
}

// Matches by name and not by pointer, so another item of the same name counts as well.
bool Inventory::holds(const Item& item) { return getItem(item.name.c_str()) != nullptr; }

// Takes only a note; the item leaves the row at the end of update(). Until then cancelItem() does
// nothing, so no ghost flies back for an item that is being used up. A second call before that
// replaces the first.
bool Inventory::consume(Item& item)
{
    consumedItem = &item;
    return true;
}

int Inventory::addGuidebookPage(std::unique_ptr<BookPagesItem> page)
{
    guides.push_back(std::move(page));
    return static_cast<int>(guides.size()) - 1;
}

// Takes the item out of the row and the frame but leaves it alive, since callers hand the same
// pointer to another frame. Its world picture comes back, because the flight into the bar may have
// put invImage in its place.
bool Inventory::removeInvItem(Item* item)
{
    if (!item || !containsInvItem(item)) return false;
    item->image = item->originalImage;
    // Lowered before the limit below uses it. Nine items scrolled to 2 leave eight, and the first
    // in view becomes min(2, 8 - 7) = 1; with seven or fewer left it becomes 0.
    --itemCount;
    removeItem(item);
    invItems.remove(item);
    if (selectedInvItem == item) selectedInvItem = nullptr;
    // The first visible slot stays within the row.
    itemIndex = std::max(0, std::min(itemIndex, itemCount - Slots));
    return true;
}

bool Inventory::containsInvItem(const Item* item) const
{
    return item && std::find(invItems.begin(), invItems.end(), item) != invItems.end();
}

// An absent item gives the same 0 as the first one, so ask containsInvItem() where the difference
// matters.
int Inventory::getItemIndex(const Item* item) const
{
    int index = 0;
    for (const Item* i : invItems) {
        if (i == item) return index;
        ++index;
    }
    return 0;
}

lumo::Point2d Inventory::getItemPosition(const Item* item) const
{
    if (!containsInvItem(item)) return lumo::Point2d(230, 22);
    // Slots count from the first item in view: with itemIndex 2 the item at index 4 has k = 2 and
    // stands at x = 170 + 2 * 88 = 346.
    int k = getItemIndex(item) - itemIndex;
    if (k < 0 || k >= Slots) return lumo::Point2d(230, 22);
    return lumo::Point2d(170.0f + 88.0f * k, 51.0f);
}

// The item itself never left its slot, so what flies is canceledItem wearing its picture. The
// selection ends at once and does not wait for the flight; update() hides the ghost when it lands.
void Inventory::cancelItem()
{
    if (consumedItem || !selectedInvItem) return;
    const WorldContext& c = ctx();
    canceledItem->show();
    canceledItem->image = selectedInvItem->invImage ? selectedInvItem->invImage : selectedInvItem->image;
    lumo::Point2d here = getAbsolutePosition();
    // The ghost's position is relative to the bar: the pointer at (400, 300) gives (400, -344).
    canceledItem->position = lumo::Point2d(c.mouseX() - here.X, c.mouseY() - here.Y);
    // moveTo() expects screen coordinates and subtracts the bar's corner itself, so the corner is
    // added to the slot here.
    canceledItem->moveTo(p_add(getItemPosition(selectedInvItem), here));
    selectedInvItem = nullptr;
}

// The half transparency of a held item is undone here, without waiting for the next layOutSlots().
void Inventory::putBackHeldItem()
{
    if (!selectedInvItem) return;
    selectedInvItem->transparency = 1.0f;
    selectedInvItem = nullptr;
}

// Stops at 100, so 95 + 10 gives 100. A call that ends there plays the sound and shows the button
// even if the charge was full before, which is why feedHint() tests first.
void Inventory::incHint(float increment)
{
    hintPercentage += increment;
    if (hintPercentage >= 100.0f) {
        hintPercentage = 100.0f;
        play(ctx(), &DefaultResources::sndHintFull);
        hintSquareButton->show();
    }
}

// The ghost of a cancelled item moves too but is not on its way into the row, hence the test for
// controls.
int Inventory::itemsInFlight() const
{
    int n = 0;
    for (const Item* item : items)
        if (item->moving && !isControl(item)) ++n;
    return n;
}

void Inventory::placeHintBar()
{
    const WorldContext& c = ctx();
    // The shown value follows the real one smoothly, closing frameLength / 1000 of the gap per
    // pass: with a gap of 50 and a pass of 16 ms it moves by 0.8.
    hintBarLeft += (hintTimeLeft - hintBarLeft) / 1000.0f * static_cast<float>(c.frameLength());
    // The length picks the scale of the downward shift. For 60 a full wait moves the bar by 60 /
    // 1.05, about 57; for other lengths the divisor is three times as large, so 180 would move it
    // equally far.
    float length = c.session->hintLength;
    hintBar->position = lumo::Point2d(923, length == 60.0f ? hintBarLeft / 1.05f + 17 : hintBarLeft / 3.15f + 17);
}

// Crops the picture to its lower part, so the charge seems to rise from the bottom. It needs a
// loaded sprite and does nothing without one.
void Inventory::fillHintBar()
{
    Image* picture = resourceAs<Image>(hintBar->image);
    if (!picture || !picture->sprite) return;
    hintBar->transparency = hintPercentage >= 100.0f ? 1.0f : 0.75f;
    float p = std::min(std::max(hintPercentage, 0.0f), 100.0f) / 100.0f;
    // At 40 percent p is 0.4: the part shown begins 0.6 of the way down and is 0.4 high.
    picture->sprite->setSubsection(lumo::Rect(0, 1 - p, 1, p));
}

// Places the items from itemIndex to itemIndex + 6 and hides the others; with itemIndex 2 those
// are 2 to 8. The held item stays in its slot at half transparency.
void Inventory::layOutSlots()
{
    int index = 0;
    for (Item* item : invItems) {
        item->transparency = item == selectedInvItem ? 0.5f : 1.0f;
        if (index >= itemIndex && index < itemIndex + Slots) {
            item->position = getItemPosition(item);
            // Set directly and not through show(), which would start an entrance fade each time.
            item->hidden = false;
        } else {
            item->hidden = true;
        }
        ++index;
    }
}

// Looks at the mouse button itself, because Item::update() clears the click mark of collected
// items. Clicking the held item puts it back; clicking another swaps them.
void Inventory::selectClickedItem()
{
    const WorldContext& c = ctx();
    if (!c.leftReleased()) return;
    for (Item* item : invItems) {
        if (item->hidden || item->moving || !item->isMouseOver()) continue;
        if (item == selectedInvItem) {
            cancelItem();
            return;
        }
        // Must come before the new selection: it sends the former item back and clears
        // selectedInvItem.
        cancelItem();
        selectedInvItem = item;
        play(c, &DefaultResources::sndMouseClick);
        return;
    }
}

void Inventory::scroll()
{
    if (leftArrow->isClicked() && itemIndex > 0) --itemIndex;
    // Nine items allow positions 0 to 2. With seven or fewer the limit is 0 or below and the row
    // stays put.
    if (rightArrow->isClicked() && itemIndex < itemCount - Slots) ++itemIndex;
}

// Ends a running hint, then serves a request for a new one. The request stays set in activateHint
// while there is time left, so a click made too early is answered once the wait is over.
void Inventory::updateHint()
{
    const WorldContext& c = ctx();
    if (hintActive && hintTimeLeft < 0.5f) {
        hintActive = false;
        play(c, &DefaultResources::sndHintFull);
        hintSquareButton->show();
        // Exactly zero, because a rest such as 0.3 would fail the test further down and hold a
        // waiting request back.
        hintTimeLeft = 0.0f;
        play(c, &DefaultResources::sndHintFull);
        c.game->highlightHintFull();
    }
    if (hintSquareButton->isClicked()) activateHint = true;
    if (activateHint && hintTimeLeft <= 0.0f) {
        activateHint = false;
        useHint();
    }
}

// Spends the hint only after the scene has named an item. Without a scene, or with nothing to
// show, the charge and the wait stay as they are, though the request itself is used up.
void Inventory::useHint()
{
    const WorldContext& c = ctx();
    Scene* scene = c.activeScene();
    if (!scene) return;
    Item* item = scene->makeHint();
    if (!item) {
        logger.log(Logger::MessageInfo, "Inventory::update() : No hint item found.");
        scene->showTitle(kNothingToDo, false);
        return;
    }
    hintTimeLeft = c.session->hintLength;
    ++scene->hintsUsed;
    ++c.progress->chapterHintUsage;
    logger.log(Logger::MessageInfo, "Inventory::update() : Hint on '", item->name, "'.");
    play(c, &DefaultResources::sndHintActivated);
    lumo::Point2d at = item->getAbsolutePosition();
    // The highlight goes to the middle of the item: at (100, 200) with a size of 60 by 40 that is
    // (130, 220).
    lumo::Point2d centre(at.X + item->getWidth() / 2, at.Y + item->getHeight() / 2);
    c.game->highlightHint(centre, lumo::Color(0.25f, 1, 0.25f, 1), lumo::Color(0.5f, 1, 0.5f, 1));
    c.game->highlightHint(centre, lumo::Color(0.5f, 0.75f, 0.25f, 1), lumo::Color(0.75f, 1, 0.5f, 1));
    hintActive = true;
    // The button stays away until the charge is full again or the wait ends, whichever shows it
    // first.
    hintSquareButton->hide();
    hintTimer.Reset();
    hintPercentage = 0.0f;
}

// Carries out what consume(Item&) noted. The item leaves the bar's frame before it joins the frame
// of used items.
void Inventory::consume()
{
    if (!consumedItem) return;
    Item* item = consumedItem;
    consumedItem = nullptr;
    removeInvItem(item);
    World* world = ctx().world;
    if (world->consumedItems) world->consumedItems->addItem(item);
    // Cleared without cancelItem(), so nothing flies back to the slot.
    selectedInvItem = nullptr;
}

bool Inventory::update(lumo::Point2d relativePosition)
{
    const WorldContext& c = ctx();
    const bool hoMode = inHoMode();
    // Set before the frame's pass, so hidden arrows take no clicks in a hidden-object scene.
    leftArrow->hidden = rightArrow->hidden = hoMode;
    placeHintBar();
    // When the frame ends the pass, everything below is skipped and a noted consumption waits for
    // a later pass.
    if (!Frame::update(relativePosition)) return false;
    fillHintBar();
    if (clicked) cancelItem();
    // Queued removals wait until the frame's pass is over.
    for (Item* item : delInvItems) invItems.remove(item);
    delInvItems.clear();
    if (!hoMode) {
        layOutSlots();
        selectClickedItem();
        scroll();
        updateBooks();
    }
    // The announcement waits behind the click-to-continue screen.
    if (!c.session->clickToContinueNeeded) updateAchievementNotification();
    if (c.input->WasMouseButtonReleased(lumo::MouseButton::Right)) cancelItem();
    // The ghost hides on arrival, also when it started at its slot and
    // its own update already ended the move.
    if (!canceledItem->hidden && (!canceledItem->moving || canceledItem->targetReached())) {
        canceledItem->hide();
        // Item::update() goes on with a hidden item while it is moving, so the ghost's move has to
        // be ended as well.
        canceledItem->moving = false;
    }
    if (menuButton->isClicked() && !checkMovingItems()) c.game->translateScene(c.session->mainMenu);
    updateHint();
    // Comes last, so the item is still in the row for all the steps above.
    consume();
    return true;
}

// Lays the names of the objects out in rows of six; a scene of another kind draws nothing.
void Inventory::drawObjectList()
{
    Scene* active = ctx().activeScene();
    HoScene* scene = active ? active->asHoScene() : nullptr;
    if (!scene) return;
    lumo::Point2d origin = p_add(getAbsolutePosition(), lumo::Point2d(155, 49));
    int cell = 0;
    for (HoItem* object : scene->hoItems) {
        // Object 8 goes to column 8 % 6 = 2 and row 8 / 6 = 1, which is 210 to the right and 32
        // down.
        lumo::Point2d at = p_add(origin, lumo::Point2d(105.0f * (cell % 6), 32.0f * (cell / 6)));
        // Counted before the skip below, so a found object leaves a gap and the other names keep
        // their places.
        ++cell;
        if (object->isFound() || !object->itemNameImage) continue;
        float a = object->fader.inProgress() ? object->fader.alpha : 1.0f;
        ctx().setColor(1, 1, 1, a);
        object->itemNameImage->draw(at);
    }
    ctx().setColor(1, 1, 1, 1);
}

void Inventory::drawHoveredLabel()
{
    const WorldContext& c = ctx();
    Item* hovered = nullptr;
    for (Item* item : invItems)
        if (!item->hidden && item->isMouseOver()) {
            hovered = item;
            break;
        }
    if (!hovered) {
        textAlpha = 0.0f;
        return;
    }
    // The label reaches full strength after about 667 ms (1 / 0.0015). It starts over when no item
    // is under the pointer, not when the pointer goes straight to a neighbour.
    textAlpha = std::min(1.0f, textAlpha + 0.0015f * static_cast<float>(c.frameLength()));
    FontResource* font = c.defaults->smallFont;
    lumo::Point2d mouse(static_cast<float>(c.mouseX()), static_cast<float>(c.mouseY()));
    if (font) {
        // The dark copy is drawn first and slightly lower, as a shadow that keeps the white text
        // readable.
        c.setColor(0, 0, 0, textAlpha);
        font->drawText(hovered->invName, p_add(mouse, lumo::Point2d(11, -13)), lumo::DrawingAlignment::TopLeft);
        c.setColor(1, 1, 1, textAlpha);
        font->drawText(hovered->invName, p_add(mouse, lumo::Point2d(10, -15)), lumo::DrawingAlignment::TopLeft);
        c.setColor(1, 1, 1, 1);
    }
    c.session->setCurstor(c.defaults->cursorHand);
}

void Inventory::draw(lumo::Point2d relativePosition)
{
    Frame::draw(relativePosition);
    if (inHoMode())
        drawObjectList();
    else
        drawHoveredLabel();
}

namespace {

// A book that is fading out counts as closed, so its button can open it again before it has gone.
bool shown(const Item* book) { return !book->hidden && !book->fader.fadingOut; }

// Beside the open book, above the bar: where a click closes it.
bool besideGuidebook(int x, int y) { return y < 650 && (x < 115 || x > 900 || y < 110 || y > 620); }
// The limits belong to the book: x = 117 is on it, x = 116 beside it. From y = 650 down the bar
// begins and nothing is beside.
bool besideMedalBook(int x, int y) { return y < 650 && (x < 117 || x > 895 || y < 50 || y > 570); }

} // namespace

bool Inventory::guidebookOpen() const { return shown(book); }

bool Inventory::medalBookOpen() const { return shown(achievements); }

// The flag is kept even without an active scene; closeBooksForSceneChange() reads it to tell its
// caller whether a scene must be unfrozen.
void Inventory::freezeScene(bool frozen)
{
    const WorldContext& c = ctx();
    if (Scene* scene = c.activeScene()) {
        if (frozen)
            scene->makeInactiveItemsExcept(nullptr);
        else
            scene->reactivateItems();
    }
    c.session->particleSystemBlockZ = frozen ? 10 : 0;
    bookFrozeScene = frozen;
}

// Takes the first free entry, which keeps the order of winning. With all 21 taken the medal is not
// announced.
void Inventory::addAnotherAchievement(int medal)
{
    for (int& entry : achievementsGainedList)
        if (entry == -1) {
            entry = medal;
            return;
        }
}

// Either moves the running announcement on by one pass or starts the one at the head of the queue.
// The head keeps its place until its announcement ends.
void Inventory::updateAchievementNotification()
{
    const WorldContext& c = ctx();
    float& p = achievementNotificationProgress;
    if (showAchievementNotification >= 0) {
        float x = 0.0f;
        // Slides in during the first eighth and out during the last: 0.125 * 2608 = 326, so x runs
        // from -326 to 0. At p = 0.9375 it is half out again, at -163.
        if (p < 0.125f) x = p * 2608 - 326;
        if (p > 0.875f) x = (1 - p) * 2608 - 326;
        achievementGained->position.X = x;
        // A whole announcement takes about 3.3 seconds (1 / 0.0003 ms).
        p += static_cast<float>(c.frameLength()) * 0.0003f;
        if (p > 1.0f) {
            showAchievementNotification = -1;
            p = 0.0f;
            achievementGained->position.X = -326;
            // The queue moves up by one and its last entry becomes free; stopping at 19 keeps i +
            // 1 inside the 21 entries.
            for (int i = 0; i < 20; ++i) achievementsGainedList[i] = achievementsGainedList[i + 1];
            achievementsGainedList[20] = -1;
        }
        return;
    }
    const int medal = achievementsGainedList[0];
    // Keeps the index inside saidNoNotificationPicture; -1 means that nobody waits.
    if (medal < 0 || medal > 20) return;
    // Medals count from 0 but pictures from 1: medal 4 asks for notificationAchievement5.
    const std::string picture = "notificationAchievement" + std::to_string(medal + 1);
    achievementGained->image = c.findResource(picture.c_str());
    if (!achievementGained->image && !saidNoNotificationPicture[medal]) {
        saidNoNotificationPicture[medal] = true;
        logger.log(Logger::MessageWarning, "Inventory::update() : The world has no picture named '", picture,
                   "' for the announcement of medal ", medal, "; it runs without one.");
    }
    play(c, &DefaultResources::sndAchivement);
    showAchievementNotification = 0;
    p = 0.0f;
}

bool Inventory::closeBooksForSceneChange()
{
    for (Item* page : {book, achievements, bookPreviousPage, bookNextPage}) page->hidden = true;
    // Read before it is cleared, so the caller hears of the frozen scene once; a second call gives
    // false.
    const bool frozen = bookFrozeScene;
    bookFrozeScene = false;
    return frozen;
}

void Inventory::openGuidebook()
{
    // Fades the other book directly, since closeMedalBook() would wake the scene that must stay
    // frozen.
    if (medalBookOpen()) achievements->fadeAway();
    for (Item* page : {book, bookPreviousPage, bookNextPage}) page->fadeIn();
    play(ctx(), &DefaultResources::sndBookPageIn);
    freezeScene(true);
}

void Inventory::closeGuidebook()
{
    book->fadeAway();
    // The turn buttons go at once while the book still fades.
    bookPreviousPage->hidden = bookNextPage->hidden = true;
    play(ctx(), &DefaultResources::sndBookPageOut);
    freezeScene(false);
}

void Inventory::openMedalBook()
{
    if (guidebookOpen()) {
        book->fadeAway();
        bookPreviousPage->hidden = bookNextPage->hidden = true;
    }
    achievements->fadeIn();
    freezeScene(true);
}

void Inventory::closeMedalBook()
{
    achievements->fadeAway();
    freezeScene(false);
}

// Both books share these rules; the member pointers say which one to open or close. Given `open`
// as it was before the click, one click makes at most one change.
void Inventory::updateBook(bool open, bool beside, Item* button, void (Inventory::*openIt)(),
                           void (Inventory::*closeIt)())
{
    const WorldContext& c = ctx();
    bool closedBeside = false;
    if (open && beside) {
        c.session->setCurstor(c.findResource(DefaultResources::CloseCursorName));
        if (c.leftReleased()) {
            (this->*closeIt)();
            // One click can be both beside the book and on its button: the guidebook's button
            // starts at y = 644 - 3 = 641, above the limit of 650. Without this mark the button
            // would reopen the book just closed.
            closedBeside = true;
            open = false;
        }
    }
    if (!button->isClicked()) return;
    if (open)
        (this->*closeIt)();
    else if (!closedBeside)
        (this->*openIt)();
}

void Inventory::updateBooks()
{
    const WorldContext& c = ctx();
    const int mx = c.mouseX(), my = c.mouseY();
    updateBook(guidebookOpen(), besideGuidebook(mx, my), bookButton, &Inventory::openGuidebook,
               &Inventory::closeGuidebook);
    // Asked after the guidebook had its turn, so a medal book that was closed by opening the
    // guidebook already counts as closed.
    updateBook(medalBookOpen(), besideMedalBook(mx, my), achievementsButton, &Inventory::openMedalBook,
               &Inventory::closeMedalBook);
    int pages = static_cast<int>(guides.size());
    int* page = &c.session->guidebookPage;
    bool turned = false;
    // The page is the left one of a spread and moves by two: with five pages it goes 0, 2, 4 and
    // stops, as 4 + 2 is not below 5.
    if (bookNextPage->isClicked() && *page + 2 < pages) {
        *page += 2;
        turned = true;
    }
    if (bookPreviousPage->isClicked() && *page > 1) {
        *page -= 2;
        turned = true;
    }
    if (turned) {
        SoundEffect* DefaultResources::*sounds[] = {&DefaultResources::sndBookPageScroll1,
                                                     &DefaultResources::sndBookPageScroll2,
                                                     &DefaultResources::sndBookPageScroll3};
        play(c, sounds[std::rand() % 3]);
    }
}

void Inventory::drawGuidebook()
{
    const WorldContext& c = ctx();
    if (book->hidden) return;
    // Page 4 gives spread 2, which shows the pages at index 4 and 5 under the numbers 5 and 6.
    const int spread = c.session->guidebookPage / 2;
    const bool fading = book->fader.inProgress();
    const float a = fading ? book->fader.alpha : 1.0f;
    // The squared strength makes the pages fainter than their numbers during a fade: at 0.5 they
    // are drawn with 0.25.
    c.setColor(1, 1, 1, a * a);
    for (size_t i = 0; i < guides.size(); ++i) {
        const BookPagesItem& page = *guides[i];
        if (static_cast<int>(i) / 2 != spread || !page.image) continue;
        page.image->draw(i % 2 == 0 ? lumo::Point2d(151, 116) : lumo::Point2d(548, 116));
    }
    if (FontResource* font = c.defaults->helvetica) {
        c.setColor(0, 0, 0, a);
        font->drawText(std::to_string(spread * 2 + 1), lumo::Point2d(330, 575), lumo::DrawingAlignment::Center);
        font->drawText(std::to_string((spread + 1) * 2), lumo::Point2d(710, 575), lumo::DrawingAlignment::Center);
    }
    c.setColor(1, 1, 1, 1);
}

void Inventory::removeAllInventoryItems()
{
    // The row is copied first: removing an item changes it.
    std::list<Item*> row = invItems;
    World* world = ctx().world;
    for (Item* item : row) {
        removeInvItem(item);
        // Drops the collected mark, which would otherwise keep swallowing clicks when the item is
        // back in the world.
        item->clear();
        item->image = item->originalImage;
        if (world->motherFrame) world->motherFrame->addItem(item);
    }
    invItems.clear();
    itemCount = 0;
    itemIndex = 0;
    selectedInvItem = nullptr;
}

} // namespace gloamery
