#ifndef GLOAMERY_INVENTORY_H
#define GLOAMERY_INVENTORY_H

#include "World/Frame.h"
#include "World/InventoryBar.h"
#include "Lumo/Timer.h"

#include <list>
#include <memory>
#include <vector>

namespace gloamery {

class BookPagesItem;

class DefaultResources;
class Item;

// The bar along the bottom of every scene that shows one: seven slots of
// collected items with scroll arrows, the selection of an item to use on the
// world, the list of objects to find in a hidden-object scene, the hint
// button with its recharge bar, the main-menu button and the book buttons.
// Its controls are plain items it makes and owns; collected items join its
// frame and are kept newest first.
class Inventory : public Frame, public InventoryBar {
public:
    static constexpr const char* Name = "INV";
    static constexpr int Slots = 7;

    explicit Inventory(WorldContext* context = nullptr);
    ~Inventory() override;

    using Frame::draw;
    using Frame::update;
    void draw(lumo::Point2d relativePosition) override;
    bool update(lumo::Point2d relativePosition) override;
    const char* kindName() const override { return "inventory"; }

    // The interface pictures, hover pictures and hover cursors of the
    // controls, and the bar's background; again after each world file.
    void takeInterfacePictures(const DefaultResources& defaults);

    // What the world asks of the bar (see InventoryBar).
    const Frame* barFrame() const override { return this; }
    bool updateBar() override { return update(); }
    lumo::Point2d barPosition() const override { return getAbsolutePosition(); }
    lumo::Point2d hintButtonPosition() const override;
    void adoptCollectedItem(Item& item) override;
    void takeFlownItem(Item& item) override;
    void feedHint(float grow) override;
    bool holds(const Item& item) override;
    bool consume(Item& item) override;
    bool keepsPages() const override { return true; }
    int addGuidebookPage(std::unique_ptr<BookPagesItem> page) override;
    void resetHintTime() override { hintTimeLeft = 0.0f; }

    bool addInvItem(Item* item);
    bool removeInvItem(Item* item) override;
    bool containsInvItem(const Item* item) const;
    Item* getSelectedInvItem() const override { return selectedInvItem; }
    // The held item flies back to its slot as a ghost picture.
    void cancelItem() override;
    // The held item is back in its slot at once (leaving for a scene without
    // the bar, where nothing could be done with it).
    void putBackHeldItem();
    void incHint(float increment);
    // Position in the row, counting from 0 (0 when absent).
    int getItemIndex(const Item* item) const;
    // The item's slot relative to the bar; (230, 22) outside the visible slots.
    lumo::Point2d getItemPosition(const Item* item) const;
    lumo::Point2d getHintPosition() const { return lumo::Point2d(897, 20); }
    // Every item of the row leaves for the parking frame, as read.
    void removeAllInventoryItems();
    // Items of the bar in flight (collected, not yet landed).
    int itemsInFlight() const override;

    // The books: the guidebook of collected pages (two a spread) and the
    // medal book. A book is open while its picture is shown and not fading
    // out; opening one closes the other, and an open book freezes the scene
    // and hides the scene's effects.
    bool guidebookOpen() const;
    bool medalBookOpen() const;
    // Hides both books and their page buttons at once, for a scene change;
    // true when an open book had frozen the scene being left, which the
    // caller then unfreezes.
    bool closeBooksForSceneChange();
    void openGuidebook();
    void closeGuidebook();
    void openMedalBook();
    void closeMedalBook();
    // The open guidebook's spread and page numbers (the game's draw pass).
    void drawGuidebook();
    // Queues the announcement of a medal just won; they run one at a time
    // in the order won.
    void addAnotherAchievement(int medal) override;
    // The guidebook's pages in the order they were found.
    std::vector<std::unique_ptr<BookPagesItem>> guides;

    Item* canceledItem = nullptr;
    Item* consumedItem = nullptr;
    Item* leftArrow = nullptr;
    Item* rightArrow = nullptr;
    Item* menuButton = nullptr;
    Item* hintSquareButton = nullptr;
    Item* hintSquareDisabledButton = nullptr;
    Item* hintBar = nullptr;
    Item* hintBarFull = nullptr;
    Item* hintBarMask = nullptr;
    Item* bookButton = nullptr;
    Item* book = nullptr;
    Item* bookAchievements = nullptr;
    Item* bookNextPage = nullptr;
    Item* bookPreviousPage = nullptr;
    Item* achievements = nullptr;
    Item* achievementsButton = nullptr;
    Item* achievementGained = nullptr;

    // Medals waiting to be announced (-1: a free entry); the head is the one
    // announced now.
    int achievementsGainedList[21] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // 0 or more while an announcement runs, -1 for none; its progress 0 .. 1.
    int showAchievementNotification = -1;
    float achievementNotificationProgress = 0.0f;

    Item* selectedInvItem = nullptr;
    float hintPercentage = 100.0f;
    lumo::Timer hintTimer;
    bool hintActive = false;
    // Newest first.
    std::list<Item*> invItems;
    bool activateHint = false;
    float hintTimeLeft = 0.0f;
    float hintBarLeft = 0.0f;
    float textAlpha = 0.0f;
    std::list<Item*> delInvItems;
    int itemCount = 0;
    int itemIndex = 0;

private:
    Item* control(const char* name, float x, float y, int z);
    bool isControl(const Item* item) const;
    bool inHoMode() const;
    void layOutSlots();
    void selectClickedItem();
    void scroll();
    void updateHint();
    void useHint();
    void consume();
    void placeHintBar();
    void fillHintBar();
    void drawObjectList();
    void drawHoveredLabel();
    void updateBooks();
    // One book's rules: a click beside the open book closes it, its button
    // opens or closes it.
    void updateBook(bool open, bool beside, Item* button, void (Inventory::*openIt)(), void (Inventory::*closeIt)());
    void freezeScene(bool frozen);
    // The sliding notice of the medal at the head of the queue.
    void updateAchievementNotification();
    // Medal pictures found missing, each said once.
    bool saidNoNotificationPicture[21] = {};
    // Whether an open book has frozen the active scene's items.
    bool bookFrozeScene = false;
};

} // namespace gloamery

#endif
