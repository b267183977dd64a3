#ifndef GLOAMERY_FRAME_H
#define GLOAMERY_FRAME_H

#include "Lumo/NonCopyable.h"
#include "Base/BulkAllocated.h"
#include "Base/Drawable.h"
#include "Base/Fader.h"
#include "Base/Readable.h"
#include "Lumo/PrimitiveTypes.h"
#include "World/Variable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace gloamery {

class XmlElement;

class AttributeReader;
class Image;
class Item;
class Popup;
class Scene;
class WorldContext;

// The only ordering of a frame's items: ascending z, null never first.
bool itemCompare(Item* a, Item* b);

// A rectangular node of the world tree: position relative to its parent, an
// optional background, items kept in depth order and child frames. The
// frame owns its child frames and the items whose parentFrame it is.
class Frame : public Drawable, public Readable, public Bindable, public BulkAllocated, private lumo::NonCopyable {
public:
    static constexpr const char* Tag = "frame";
    static constexpr BindKind Slot = BindKind::Frame;

    explicit Frame(WorldContext* context = nullptr);
    ~Frame() override;

    void draw() override;
    bool update() override;
    virtual void draw(lumo::Point2d relativePosition);
    virtual void drawAboveInventory();
    virtual bool update(lumo::Point2d relativePosition);
    virtual void checkClickAboveInventory(lumo::Point2d relativePosition);
    virtual Item* makeHint();
    bool read(XmlElement* element) override;

    // "frame", "scene", "hoscene", "popup" or "inventory", as the state dump names it.
    virtual const char* kindName() const { return "frame"; }
    BindKind boundAs() const override { return Slot; }
    // The frame as a scene or a popup when it is one, else null.
    Scene* asScene();
    Popup* asPopup();
    const Scene* asScene() const;
    const Popup* asPopup() const;

    lumo::Point2d getAbsolutePosition() const;
    bool addFrame(std::unique_ptr<Frame> frame);
    bool removeFrame(Frame* frame);
    Frame* getFrame(const char* name);
    bool hasFrame(Frame* frame) const;
    // Lists the item in depth order and makes this frame its owner, taking it
    // over from the frame that owned it (a new item without a frame is
    // adopted). False for null or an item already listed here.
    bool addItem(Item* item);
    bool addItem(std::unique_ptr<Item> item);
    // Drops the item from the list at the next update.
    bool removeItem(Item* item);
    Item* getItem(const char* name);
    bool hasItem(Item* item) const;
    void show() { hidden = false; }
    void hide() { hidden = true; }
    int getWidth() const;
    int getHeight() const;
    // Centres the subtree horizontally in its parents (the screen for a
    // top-level frame), whatever x it was read with: frames that must stay
    // put span their parent's width.
    void centerX();
    void centerY();
    bool isMouseOver() const;
    bool isClicked() const { return clicked; }
    bool isInit() const { return initialize; }
    Item* getFirstHintableItem();
    Item* getSuperGlowItem();
    static bool frameDead(const std::unique_ptr<Frame>& frame) { return frame && frame->dead; }
    void makeInactiveItemsExcept(Frame* keep);
    void reactivateItems();
    bool checkMovingItems() const;
    int movingItems() const;
    int getClosestZ() const;
    void sortItems();
    void gatherItemsCheat(bool hoMode);
    // Frames hold no resources or running timers of their own: these walk the
    // subtree so that a scene switch can call them, and change nothing.
    void clearResources();
    void pauseTimers();
    void resumeTimers();

    // What the frame reaches beyond itself (never null).
    WorldContext& ctx() const;

    bool hidden = false;
    bool clicked = false;
    bool dead = false;
    bool initialize = true;
    lumo::Point2d position{0, 0};
    int width = -1, height = -1;
    float scale = 1.0f;
    float globalLight = 1.0f;
    float newGlobalLight = 1.0f;
    Image* background = nullptr;
    std::string backgroundName;
    Frame* parentFrame = nullptr;
    Fader fader;
    // Depth order; may still list items whose removal is pending.
    std::list<Item*> items;
    uint32_t timeSpent = 0;
    int hintsUsed = 0;
    bool cheatedFrame = false;
    bool standardClose = true;
    int minigameAttached = -1;
    std::string attachedTitle;
    std::list<std::unique_ptr<Frame>> frames;
    std::list<Item*> delItems;

protected:
    // The two passes over the children of a frame element: frames first, then items.
    void readChildFrames(XmlElement* element);
    void readChildItems(XmlElement* element);
    // A freshly read item joins the frame without sorting; the reader calls
    // sortItems() once at the end (the sort is stable, so the order is the
    // one sorting each in on arrival would give).
    void appendRead(std::unique_ptr<Item> item);
    // Child elements a subclass reads itself (HoScene's hoitem); not reported as unknown.
    virtual bool readsChildElement(std::string_view tag) const;
    // Attributes a subclass reads itself; not reported as unknown.
    virtual void markOwnAttributes(AttributeReader& attributes) const;
    // The last child frame that is not hidden (the top-most open popup), or null.
    Frame* topOpenChild() const;

    WorldContext* context;

private:
    // Gives up ownership of an item this frame owns (null when it owns none).
    std::unique_ptr<Item> releaseItem(Item* item);
    // Takes over the flights to the bar and to the hint button from a hidden
    // child subtree (a popup closed while something flew out of it), which
    // updates nothing any more; offset is that frame's place in this one.
    void takeFlightsFrom(Frame& hiddenFrame, lumo::Point2d offset);

    std::list<std::unique_ptr<Item>> ownedItems;
};

} // namespace gloamery

#endif
