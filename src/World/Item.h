#ifndef GLOAMERY_ITEM_H
#define GLOAMERY_ITEM_H

#include "Base/Fader.h"
#include "Base/Drawable.h"
#include "Base/Readable.h"
#include "World/Variable.h"
#include "Lumo/PrimitiveTypes.h"
#include "Lumo/Timer.h"

#include <cstdint>
#include <list>
#include <string>

class Action;
class Frame;
class Image;
class Resource;
class TiXmlElement;

// A placed world object: a picture, animation or movie inside a frame, with a
// depth, scripted actions and the play states the scripts and the inventory drive.
class Item : public Drawable, public Readable, public Bindable {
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

    Item();
    ~Item() override;

    void draw() override;
    bool update() override;
    virtual void draw(lumo::Point2d relativePosition);
    virtual bool update(lumo::Point2d relativePosition);
    bool read(TiXmlElement* element) override;

    void init();
    void clear();
    lumo::Point2d getAbsolutePosition() const;
    bool addAction(Action* action);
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

    lumo::Point2d position;
    Fader fader;
    std::string invName;
    int width, height;
    float scale;
    int z;
    float transparency;
    bool hidden;
    bool hintable;
    bool dead;
    int entrance;
    int changeEffect;
    float angle;
    Resource* mouseOverImage;
    Resource* mouseOverCursor;
    Resource* image;
    Resource* originalImage;
    Image* invImage;
    Frame* parentFrame;
    std::string parentFrameName;
    bool clicked;
    bool dragged;
    float moveSpeed;
    bool movingToInv, movingToHint;
    lumo::Point2d movingTo;
    lumo::Timer revealTimer;
    bool collected;
    bool revealed;
    bool aboveInventory;
    bool inInventory;
    // Owned, in document order.
    std::list<Action*> actions;
    int type;
    bool notClickable;
    bool pixelCheckSkip;
    bool hooked;
    bool moving;
    bool affectedByGlobalLight;
    bool isGlowing;
    float transparencyChange;
    lumo::Point2d minPosition, maxPosition;
    bool hideAfterWhile;
    uint32_t hideStarted;
    std::string saveSpecial;
    std::string imageName;
    bool inactive;
    lumo::Color color;
    bool coloredItem;
    float bezierT;
    float deltaT;
    lumo::Point2d P0, P1, P2;
    bool hasSuperGlow;
    bool hasActChangeScene;
    bool specialAppearance;
    float startScale, middleScale, endScale;

protected:
    // The attribute and action-child part of reading, shared with the kinds.
    bool readItem(TiXmlElement* element);
    // Attributes a kind reads itself; not reported as unknown.
    virtual bool knowsAttribute(const std::string& attribute) const;
    // Child elements a kind reads itself; not reported as unknown.
    virtual bool readsChildElement(const std::string& tag) const;
    // The picture's size on one axis, as getWidth/getHeight use it.
    int measure(bool horizontal) const;
    // One pass of the appearance animation.
    void stepSpecialAppearance();
    // An image scaled, an animation unscaled, another kind as it draws itself.
    void drawResource(Resource* resource, lumo::Point2d origin, float drawScale) const;

private:
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
};

#endif
