#ifndef GLOAMERY_ITEM_H
#define GLOAMERY_ITEM_H

#include "Lumo/NonCopyable.h"
#include "Base/BulkAllocated.h"
#include "Base/Fader.h"
#include "Base/Drawable.h"
#include "Base/Readable.h"
#include "World/Reaction.h"
#include "World/Variable.h"
#include "Lumo/PrimitiveTypes.h"
#include "Lumo/Timer.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloamery {

class XmlElement;

class AttributeReader;
class Frame;
class Image;
struct ItemRecord;
class Resource;
class WorldContext;

// A placed world object: a picture, animation or movie inside a frame, with a
// depth, scripted actions and the play states the scripts and the inventory drive.
class Item : public Drawable, public Readable, public Bindable,
             public BulkAllocated, private lumo::NonCopyable {
public:
    // Kind codes held in `type`.
    enum Kind {
        KindItem = 1,
        KindHoItem = 2,
        KindSelectableItem = 3,
        KindMovableItem = 4,
        KindDisplayItem = 5,
        KindRotatingItem = 6,
        KindBookPagesItem = 7,
        KindConnectableItem = 8,
        KindClockItem = 9,
        KindLabyrinthItem = 10
    };

    static constexpr const char* Tag = "item";

    explicit Item(WorldContext* context = nullptr);
    ~Item() override;

    void draw() override;
    bool update() override;
    virtual void draw(lumo::Point2d relativePosition);
    virtual bool update(lumo::Point2d relativePosition);
    bool read(XmlElement* element) override;
    // What the kind table gives the item's kind code.
    BindKind boundAs() const override;

    // Back to the play state of a freshly read item (before a saved game is applied).
    void clear();
    lumo::Point2d getAbsolutePosition() const;
    bool addAction(std::unique_ptr<Reaction> action);
    // Asks the processor for the fields an update reads, ahead of it.
    void prefetchForUpdate() const;
    void executeActions();
    void executeActionsWithoutConditions();
    bool isMouseOver() const;
    bool isClicked() const { return clicked; }
    bool isDragged() const { return dragged; }
    bool isHidden() const { return hidden; }
    int getWidth() const;
    int getHeight() const;
    void show();
    void hide();
    void fadeAway();
    void fadeIn();
    void applyChangeEffect();
    // Straight move; target in screen coordinates.
    void moveTo(lumo::Point2d target);
    bool targetReached() const;
    void stopMoving();
    // Curved flights: into the inventory bar's first slot, or to the hint
    // button; each pulses in place for a second first, trailing sparkles.
    void moveToInv();
    // Flying along its curve to the bar or to the hint button.
    bool inFlight() const { return moving && (movingToInv || movingToHint); }
    // Moves the item and its flight by offset (it changes frames mid-flight).
    void shiftFlight(lumo::Point2d offset);
    void moveToHint();
    // Joins the inventory frame and flies into the bar.
    void collect();
    // collect(), keeping the centre where it is across a change of size.
    void shakeCollect();
    void reveal();
    void moveWithMouse();
    static lumo::Point2d calculatePosition(lumo::Point2d P0, lumo::Point2d P1, lumo::Point2d P2, float t);
    void startSpecialAppearance(lumo::Point2d endPoint, float startScale, float middleScale, float endScale,
                                float speed);
    static bool itemDead(Item* item) { return item && item->dead; }
    // Resource name of the current picture, or empty.
    std::string imageResourceName() const;
    // The drawing colour of this pass, given the colour in force before the
    // item draws; the item sets it only when setsOwnColor().
    lumo::Color drawColor(const lumo::Color& current) const;
    bool setsOwnColor() const;
    // The picture is blended additively (blend type 8).
    bool isAdditive() const;
    // What the item reaches beyond itself (never null).
    WorldContext& ctx() const;
    // What a saved game keeps of this kind beyond the common fields (the
    // record's saveSpecial text), and what a restore makes of it after the
    // common fields are applied; nothing for kinds that keep nothing.
    virtual void saveSpecial(ItemRecord& record) const {}
    virtual void loadSpecial(const ItemRecord& record) {}

    // What a pass reads of every item comes first and together, so that a
    // pass over many items touches few cache lines of each.
    lumo::Point2d position{0, 0};
    Fader fader;
    bool hidden = false;
    bool inactive = false;
    bool clicked = false;
    bool dragged = false;
    bool hideAfterWhile = false;
    bool specialAppearance = false;
    bool inInventory = false;
    bool moving = false;
    bool isGlowing = false;
    bool collected = false;
    bool revealed = false;
    bool notClickable = false;
    bool aboveInventory = false;
    bool coloredItem = false;
    bool pixelCheckSkip = false;
    bool affectedByGlobalLight = true;
    float transparency = 1.0f;
    float scale = 1.0f;
    int width = -1, height = -1;
    int type = KindItem;
    // In document order; contiguous, since every pass walks them.
    std::vector<std::unique_ptr<Reaction>> actions;
    // The actions as each pass runs them; made again when they change.
    ReactionPlan plan;
    Frame* parentFrame = nullptr;
    Resource* image = nullptr;
    Resource* mouseOverImage = nullptr;
    Resource* mouseOverCursor = nullptr;
    lumo::Timer revealTimer;

protected:
    WorldContext* context;

public:
    std::string invName;
    int z = 0;
    bool hintable = false;
    bool dead = false;
    int entrance = 0;
    int changeEffect = 0;
    float angle = 0.0f;
    Resource* originalImage = nullptr;
    Image* invImage = nullptr;
    std::string parentFrameName;
    float moveSpeed;
    bool movingToInv = false, movingToHint = false;
    lumo::Point2d movingTo{-100, -100};
    bool hooked = false;
    float transparencyChange = 0.0f;
    lumo::Point2d minPosition{0, 0}, maxPosition{1024, 768};
    uint32_t hideStarted = 0;
    lumo::Color color{1, 1, 1, 1};
    float bezierT = 0.0f;
    float deltaT = 0.0f;
    lumo::Point2d P0{0, 0}, P1{0, 0}, P2{0, 0};
    bool hasSuperGlow = false;
    bool hasActChangeScene = false;
    float startScale = 1.0f, middleScale = 1.0f, endScale = 1.0f;

protected:
    // The attribute and action-child part of reading, shared with the kinds.
    bool readItem(XmlElement* element);
    // The end of every kind's reading: the world lists the item; true.
    bool listRead();
    // Attributes a kind reads itself; not reported as unknown.
    virtual void markOwnAttributes(AttributeReader& attributes) const;
    // Child elements a kind reads itself; not reported as unknown.
    virtual bool readsChildElement(std::string_view tag) const;
    // The picture's size on one axis, as getWidth/getHeight use it.
    int measure(bool horizontal) const;
    // One pass of the appearance animation.
    void stepSpecialAppearance();
    // One pass of a curved flight, and what its arrival does.
    void stepFlight();
    void arrive();
    // The middle point of a flight from P0 to P2, and its per-ms speed.
    void bendFlight(float divisor);
    // A point of the screen in the parent frame's coordinates.
    lumo::Point2d toParent(lumo::Point2d screen) const;

private:
};

// The item as the kind Kind when its kind code says it is one, else null.
template <class Kind> Kind* itemAs(Item* item) { return item && item->type == Kind::Code ? static_cast<Kind*>(item) : nullptr; }
template <class Kind> const Kind* itemAs(const Item* item)
{
    return item && item->type == Kind::Code ? static_cast<const Kind*>(item) : nullptr;
}

} // namespace gloamery

#endif
