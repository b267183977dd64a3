#ifndef GLOAMERY_SAVEDSTATE_H
#define GLOAMERY_SAVEDSTATE_H

#include "Lumo/PrimitiveTypes.h"
#include "World/Progress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gloamery {

class Frame;
class Item;
class Variable;
class World;
class WorldContext;

// The records of a saved game as plain values: what one save holds, decoded
// or about to be encoded, apart from the live world. Each record type is
// filled from the world by one function and applied by one function below,
// the only places that list its fields (the archive lists them once more,
// in its order, to write and read them).
struct ItemRecord {
    std::string name;
    int type = 1;
    bool hidden = false;
    bool hintable = false;
    bool revealed = false;
    bool collected = false;
    bool dead = false;
    std::string parentFrameName;
    lumo::Point2d position{0, 0};
    bool inInventory = false;
    bool aboveInventory = false;
    float angle = 0.0f;
    std::string saveSpecial;
    std::string imageName;
    bool hasSuperGlow = false;
};

struct VariableRecord {
    std::string name;
    int value = 0;
};

struct FrameRecord {
    std::string name;
    bool hidden = false;
    uint32_t timeSpent = 0;
    int hintsUsed = 0;
    float globalLight = 1.0f;
    bool cheatedFrame = false;
    std::string backgroundName;
    std::string attachedTitle;
};

// One whole save, in the archive's order: the game record, the guidebook's
// pages, the variables, the frames in pre-order, the items.
struct SavedGame {
    GameRecord game;
    std::vector<ItemRecord> pages;
    std::vector<VariableRecord> variables;
    std::vector<FrameRecord> frames;
    std::vector<ItemRecord> items;
};

namespace SavedState {

// The frame name a record gives an item that is in the inventory bar.
constexpr const char* kInventoryFrame = "INV";

// Whether items of the kind get a record of their own (movable decorations,
// book pages and unknown kinds do not).
bool savesKind(int type);

// Filling: the live values as a save keeps them. Floats that are not finite
// are written as their neutral value (logged): the archive could not read
// them back.
GameRecord fillGame(const Progress& progress, const std::string& activeSceneName, int pages);
VariableRecord fillVariable(const Variable& variable);
FrameRecord fillFrame(const Frame& frame);
// An item as its kind's record keeps it; an item flying into the bar is
// kept as landed there, one flying to the hint button as found.
ItemRecord fillItem(const Item& item);

// The whole world's save.
SavedGame capture(const World& world, const Progress& progress, const std::vector<const Item*>& pages,
                  const std::string& activeSceneName);

// Whether the positional records fit the world: as many variables and
// frames, the same names at the same places. False with the first
// difference in `why`.
bool agrees(const SavedGame& save, const World& world, std::string& why);

// Applying: each changes only what its record holds. A page or mini-game
// number out of range is logged and skipped.
void applyGame(Progress& progress, const GameRecord& record);
void applyVariable(Variable& variable, const VariableRecord& record);
void applyFrame(Frame& frame, const FrameRecord& record, WorldContext& context);
// The item's own fields from the record (before it is placed in a frame).
void applyItem(Item& item, const ItemRecord& record, WorldContext& context);

} // namespace SavedState

} // namespace gloamery

#endif
