#ifndef GLOAMERY_CONDITIONS_H
#define GLOAMERY_CONDITIONS_H

#include "Scripting/Condition.h"
#include "Lumo/PrimitiveTypes.h"

#include <cstdint>

namespace gloamery {

class XmlElement;

class Variable;

// The condition kinds. The "own item" is the parent action's item; pointer
// fields are binding slots, empty until the load phase binds them, and an
// empty slot makes its test false.

// Input on the own item.
class Clicked : public Condition {
public:
    static constexpr const char* Tag = "condClicked";
    Clicked() { tagName = Tag; }
    bool getBool() override;
};

class MouseClicked : public Condition {
public:
    static constexpr const char* Tag = "condMouseClicked";
    MouseClicked() { tagName = Tag; }
    bool getBool() override;
};

class MouseOver : public Condition {
public:
    static constexpr const char* Tag = "condMouseOver";
    MouseOver() { tagName = Tag; }
    bool getBool() override;
};

class Dragged : public Condition {
public:
    static constexpr const char* Tag = "condDragged";
    Dragged() { tagName = Tag; }
    bool getBool() override;
};

class Revealed : public Condition {
public:
    static constexpr const char* Tag = "condRevealed";
    Revealed() { tagName = Tag; }
    bool getBool() override;
};

// Profiles: true while the typed profile name is free. Without a profile
// manager there is no typed name, and the test is false.
class UserNameAlreadyExist : public Condition {
public:
    static constexpr const char* Tag = "condUsernameAlreadyExist";
    UserNameAlreadyExist() { tagName = Tag; }
    bool getBool() override;
};

// The inventory's menu button was clicked. False while the game has no
// inventory.
class MainMenu : public Condition {
public:
    static constexpr const char* Tag = "condMainMenu";
    MainMenu() { tagName = Tag; }
    bool getBool() override;
};

class InitScene : public Condition {
public:
    static constexpr const char* Tag = "condInitScene";
    InitScene() { tagName = Tag; }
    bool getBool() override;
};

class InitGame : public Condition {
public:
    static constexpr const char* Tag = "condInitGame";
    InitGame() { tagName = Tag; }
    bool getBool() override;
};

class MovingItem : public Condition {
public:
    static constexpr const char* Tag = "condMovingItem";
    MovingItem() { tagName = Tag; }
    bool getBool() override;
};

// Base of the kinds with one `item` slot.
class ItemSlotCondition : public Condition {
public:
    bool read(XmlElement* element) override;
    void takeSlotKind(BindKind kind) override { expected = kind; }

    Item* item = nullptr;

protected:
    explicit ItemSlotCondition(const char* tag, bool traceReading = false);

private:
    BindKind expected = BindKind::Item;
    bool traceReading;
};

class ItemExists : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condItemExists";
    ItemExists() : ItemSlotCondition(Tag, true) {}
    bool getBool() override;
};

// The item has arrived in the inventory. False while the game has no
// inventory.
class ItemInInventory : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condItemInInventory";
    ItemInInventory() : ItemSlotCondition(Tag, true) {}
    bool getBool() override;
};

// An inventory item is held (that one, when `item` is bound). False without
// an inventory, since then nothing can be held.
class ItemUsed : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condItemUsed";
    ItemUsed() : ItemSlotCondition(Tag) {}
    bool getBool() override;
};

class ItemHintable : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condItemHintable";
    ItemHintable() : ItemSlotCondition(Tag) {}
    bool getBool() override;
};

// The own item sits at (deltaX, deltaY) from the item, less than 4 units off per axis.
class ItemNear : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condItemNear";
    ItemNear() : ItemSlotCondition(Tag) {}
    bool read(XmlElement* element) override;
    bool getBool() override;

    int deltaX = 0;
    int deltaY = 0;
};

// The item's angle (radians) is within 4 whole degrees of `angle`.
class AngleNear : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condAngleNear";
    AngleNear() : ItemSlotCondition(Tag) {}
    bool read(XmlElement* element) override;
    bool getBool() override;

    float specifiedAngle = 0.0f;
};

// The rotating item has reached its destination angle. The slot accepts only
// the rotating kind, whose turning state lives on that kind.
class DestinationReached : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condDestinationReached";
    DestinationReached() : ItemSlotCondition(Tag, true) {}
    bool getBool() override;
};

// The labyrinth item stands on its end cell. The slot accepts only the
// labyrinth kind, whose cells live on that kind.
class LabyrinthFinished : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condLabyrinthFinished";
    LabyrinthFinished() : ItemSlotCondition(Tag) {}
    bool getBool() override;
};

// The rotating item was clicked in this pass.
class RotatingItemClicked : public ItemSlotCondition {
public:
    static constexpr const char* Tag = "condRotatingItemClicked";
    RotatingItemClicked() : ItemSlotCondition(Tag) {}
    bool getBool() override;
};

class VariableEquals : public Condition {
public:
    static constexpr const char* Tag = "condVariableEquals";
    VariableEquals() { tagName = Tag; }
    bool read(XmlElement* element) override;
    bool getBool() override;

    Variable* variable = nullptr;
    int value = 0;
};

class VariablesEqual : public Condition {
public:
    static constexpr const char* Tag = "condVariablesEqual";
    VariablesEqual() { tagName = Tag; }
    bool read(XmlElement* element) override;
    bool getBool() override;

    Variable* variable1 = nullptr;
    Variable* variable2 = nullptr;
};

// The own item lies in the square of half-size `distance` around (x, y).
class ItemNearPosition : public Condition {
public:
    static constexpr const char* Tag = "condItemNearPosition";
    ItemNearPosition() { tagName = Tag; }
    bool read(XmlElement* element) override;
    bool getBool() override;

    lumo::Point2d position{-1000.0f, -1000.0f};
    int distance = 0;
};

// The mini-game's skip time has run out (numbers 0 to 11).
class MinigameSkipTimeFinished : public Condition {
public:
    static constexpr const char* Tag = "condMinigameSkipTimeFinished";
    MinigameSkipTimeFinished() { tagName = Tag; }
    bool read(XmlElement* element) override;
    bool getBool() override;

    int minigameNumber = -1;
};

// The active scene has been active for more than `time` milliseconds.
class SceneTimeReached : public Condition {
public:
    static constexpr const char* Tag = "condSceneTimeReached";
    SceneTimeReached() { tagName = Tag; }
    bool read(XmlElement* element) override;
    bool getBool() override;

    uint32_t time = 0;
};

} // namespace gloamery

#endif
