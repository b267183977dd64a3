#ifndef GLOAMERY_FRAME_H
#define GLOAMERY_FRAME_H

#include "Base/Fader.h"
#include "Base/Drawable.h"
#include "Base/Readable.h"
#include "World/Variable.h"
#include "Lumo/PrimitiveTypes.h"

#include <cstdint>
#include <list>
#include <string>

class Image;
class Item;
class TiXmlElement;

// The only ordering of a frame's items: ascending z, null never first.
bool itemCompare(Item* a, Item* b);

// A rectangular node of the world tree: position relative to its parent, an
// optional background, owned items kept in depth order and owned child frames.
class Frame : public Drawable, public Readable, public Bindable {
public:
    Frame();
    ~Frame() override;

    void draw() override;
    bool update() override;
    virtual void draw(lumo::Point2d relativePosition);
    virtual void drawAboveInventory();
    virtual bool update(lumo::Point2d relativePosition);
    virtual void checkClickAboveInventory(lumo::Point2d relativePosition);
    virtual Item* makeHint();
    bool read(TiXmlElement* element) override;

    // A new frame of the kind a `frame`, `scene`, `popup` or `hoscene`
    // element describes; null for any other tag. The caller owns it.
    static Frame* createForElement(const std::string& tag);

    // "frame", "scene", "hoscene", "popup" or "inventory", as the state dump names it.
    virtual const char* kindName() const { return "frame"; }

    lumo::Point2d getAbsolutePosition() const;
    bool addFrame(Frame* frame);
    bool removeFrame(Frame* frame);
    Frame* getFrame(const char* name);
    bool hasFrame(Frame* frame) const;
    bool addItem(Item* item);
    bool removeItem(Item* item);
    Item* getItem(const char* name);
    bool hasItem(Item* item) const;
    void show() { hidden = false; }
    void hide() { hidden = true; }
    int getWidth() const;
    int getHeight() const;
    void centerX();
    void centerY();
    bool isMouseOver() const;
    bool isClicked() const { return clicked; }
    bool isInit() const { return initialize; }
    Item* getFirstHintableItem();
    Item* getSuperGlowItem();
    static bool frameDead(Frame* frame) { return frame && frame->dead; }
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

    bool hidden;
    bool clicked;
    bool dead;
    bool initialize;
    lumo::Point2d position;
    int width, height;
    float scale;
    float globalLight;
    float newGlobalLight;
    Image* background;
    std::string backgroundName;
    Frame* parentFrame;
    Fader fader;
    std::list<Item*> items;
    uint32_t timeSpent;
    int hintsUsed;
    bool cheatedFrame;
    bool standardClose;
    int minigameAttached;
    std::string attachedTitle;
    std::list<Frame*> frames;
    std::list<Item*> delItems;

protected:
    // The two passes over the children of a frame element: frames first, then items.
    void readChildFrames(TiXmlElement* element);
    void readChildItems(TiXmlElement* element);
    // Child elements a subclass reads itself (HoScene's hoitem); not reported as unknown.
    virtual bool readsChildElement(const std::string& tag) const;
    // Attributes a subclass reads itself; not reported as unknown.
    virtual bool knowsAttribute(const std::string& attribute) const;
    static bool newFrameKind(const std::string& tag);
    // The last child frame that is not hidden (the top-most open popup), or null.
    Frame* topOpenChild() const;

private:
    // Items still listed here (removal pending) that another frame's addItem
    // took over: that frame owns them now, so this one must not destroy them.
    std::list<Item*> handedOff;

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
};

#endif
