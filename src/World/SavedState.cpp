/*
 * Copies game state between the live world and the plain records of a save, in both directions.
 * Going out, capture builds the whole save by calling the fill functions, which put values into a
 * form the archive can hold. Coming back, agrees compares variables and frames by position, and
 * the apply functions then each write one record into one live object. The apply functions do not
 * compare names, so the caller has to pair each record with its object first. A picture travels as
 * a resource name, and an empty name means that the object keeps the picture it has.
 */
#include "World/SavedState.h"

#include "Base/Logger.h"
#include "Resources/Image.h"
#include "Resources/Resource.h"
#include "World/Frame.h"
#include "World/Item.h"
#include "World/Variable.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <cmath>
#include <cstdlib>

namespace gloamery {

namespace SavedState {

namespace {

// Which of the item's own fields each kind's record copies; the others keep
// a new item's defaults. The plain item is written whole.
struct KindFields {
    int type;
    bool hintable, revealed, angle;
};

// A false column leaves the ItemRecord default in the save. A KindHoItem record, for instance,
// carries hintable and revealed, but its angle stays 0 whatever the live item's angle is. Book
// pages have a row although savesKind refuses them, because capture sends them through fillItem as
// well.
const KindFields kindFields[] = {
    {Item::KindHoItem, true, true, false},
    {Item::KindSelectableItem, false, false, false},
    {Item::KindDisplayItem, true, false, false},
    {Item::KindRotatingItem, true, false, true},
    {Item::KindBookPagesItem, false, false, true},
    {Item::KindConnectableItem, false, false, true},
    {Item::KindClockItem, false, false, true},
    {Item::KindLabyrinthItem, false, false, true},
};

// Null means the kind has no row. That includes the plain item, so fillItem and savesKind test for
// KindItem before they ask here.
const KindFields* fieldsOf(int type)
{
    for (const KindFields& k : kindFields)
        if (k.type == type) return &k;
    return nullptr;
}

float finite(float value, float neutral, const std::string& what)
{
    if (std::isfinite(value)) return value;
    logger.log(Logger::MessageWarning, "Game::saveGame() : ", what, " is not a number; it is saved as ", neutral, ".");
    return neutral;
}

// Each coordinate is judged alone, so (NaN, 40) is saved as (0, 40) and the good half survives.
lumo::Point2d finite(const lumo::Point2d& p, const std::string& what)
{
    return lumo::Point2d(finite(p.X, 0.0f, what + " x"), finite(p.Y, 0.0f, what + " y"));
}

std::string resourceName(const Resource* resource) { return resource ? resource->name : std::string(); }

// Pre-order over a frame and its children.
template <class Visit> void eachFrame(Frame& frame, Visit& visit)
{
    // The parent goes before its children: a frame A with children B and C, where B holds D, is
    // visited as A, B, D, C. capture and agrees both walk this way, which is what makes index n
    // mean the same frame in the save and in the world.
    visit(frame);
    for (const auto& child : frame.frames) eachFrame(*child, visit);
}

} // namespace

// Pages are turned away here because capture writes them to their own list; letting them through
// would also put any page found in allItems among the items.
bool savesKind(int type) { return type == Item::KindItem || (fieldsOf(type) && type != Item::KindBookPagesItem); }

GameRecord fillGame(const Progress& progress, const std::string& activeSceneName, int pages)
{
    // Only the GameRecord part of Progress is copied; members that Progress adds to it do not
    // reach the save.
    GameRecord record = progress;
    record.activeSceneName = activeSceneName;
    record.guidebookPagesCount = pages;
    return record;
}

VariableRecord fillVariable(const Variable& variable) { return VariableRecord{variable.name, variable.value}; }

FrameRecord fillFrame(const Frame& frame)
{
    FrameRecord record;
    record.name = frame.name;
    record.hidden = frame.hidden;
    record.timeSpent = frame.timeSpent;
    record.hintsUsed = frame.hintsUsed;
    record.globalLight = finite(frame.globalLight, 1.0f, "The light of frame '" + frame.name + "'");
    record.backgroundName = resourceName(frame.background);
    record.attachedTitle = frame.attachedTitle;
    return record;
}

ItemRecord fillItem(const Item& item)
{
    ItemRecord record;
    const std::string what = "Item '" + item.name + "'";
    record.name = item.name;
    record.type = item.type;
    record.hidden = item.hidden;
    // An item parked because its saved frame is gone keeps that frame's name.
    const bool parked = !item.parentFrame || item.parentFrame->name == "MOTHER";
    // An item without a frame, or parked in MOTHER, has no useful frame to name, so the name it
    // remembers is written and survives another save.
    record.parentFrameName = parked ? item.parentFrameName : item.parentFrame->name;
    record.position = finite(item.position, what + " position");
    record.inInventory = item.inInventory;
    if (item.type == Item::KindItem) {
        record.hintable = item.hintable;
        record.revealed = item.revealed;
        record.collected = item.collected;
        record.dead = item.dead;
        record.aboveInventory = item.aboveInventory;
        record.angle = finite(item.angle, 0.0f, what + " angle");
        record.hasSuperGlow = item.hasSuperGlow;
    } else if (const KindFields* k = fieldsOf(item.type)) {
        if (k->hintable) record.hintable = item.hintable;
        if (k->revealed) record.revealed = item.revealed;
        if (k->angle) record.angle = finite(item.angle, 0.0f, what + " angle");
    }
    record.imageName = resourceName(item.image);
    // A flight ends as it would have ended had the save waited for it.
    if (item.inFlight() && item.movingToInv) {
        record.parentFrameName = kInventoryFrame;
        record.inInventory = true;
        record.hidden = true;
        record.hintable = false;
        record.position = lumo::Point2d(175, 50);
        if (item.type == Item::KindItem) record.collected = true;
    } else if (item.inFlight() && item.movingToHint) {
        record.hidden = true;
        record.hintable = false;
    }
    // Has to follow the flight step, which may just have set inInventory; an item saved as landed
    // then gets its bar picture's name too.
    if (record.inInventory && item.invImage) record.imageName = item.invImage->name;
    item.saveSpecial(record);
    return record;
}

SavedGame capture(const World& world, const Progress& progress, const std::vector<const Item*>& pages,
                  const std::string& activeSceneName)
{
    SavedGame save;
    // The page count and the page records come from the same list, so the two cannot disagree
    // within a save.
    save.game = fillGame(progress, activeSceneName, static_cast<int>(pages.size()));
    for (const Item* page : pages) save.pages.push_back(fillItem(*page));
    for (const auto& v : world.variables) save.variables.push_back(fillVariable(*v));
    auto visit = [&save](Frame& frame) { save.frames.push_back(fillFrame(frame)); };
    for (const auto& f : world.frames) eachFrame(*f, visit);
    for (const Item* item : world.allItems)
        if (savesKind(item->type)) save.items.push_back(fillItem(*item));
    return save;
}

bool agrees(const SavedGame& save, const World& world, std::string& why)
{
    // The sizes are compared before the names so that the indexing below stays in range. Positions
    // in the messages count from 1, so index 0 is reported as variable 1.
    if (save.variables.size() != world.variables.size()) {
        why = "it has " + std::to_string(save.variables.size()) + " variables, the world " +
              std::to_string(world.variables.size());
        return false;
    }
    size_t i = 0;
    for (const auto& v : world.variables) {
        if (save.variables[i].name != v->name) {
            why = "variable " + std::to_string(i + 1) + " is '" + save.variables[i].name + "' there, '" + v->name +
                  "' in the world";
            return false;
        }
        ++i;
    }
    std::vector<const Frame*> frames;
    auto visit = [&frames](Frame& frame) { frames.push_back(&frame); };
    for (const auto& f : world.frames) eachFrame(*f, visit);
    if (save.frames.size() != frames.size()) {
        why = "it has " + std::to_string(save.frames.size()) + " frames, the world " + std::to_string(frames.size());
        return false;
    }
    for (size_t n = 0; n < frames.size(); ++n) {
        if (save.frames[n].name != frames[n]->name) {
            why = "frame " + std::to_string(n + 1) + " is '" + save.frames[n].name + "' there, '" + frames[n]->name +
                  "' in the world";
            return false;
        }
    }
    return true;
}

void applyGame(Progress& progress, const GameRecord& record)
{
    // The assignment below overwrites every GameRecord field, so the two values that may have to
    // survive it are set aside first. A saved mini-game of 12 or -1 brings back the earlier
    // number, while the rest of the record still applies.
    const int chapter = progress.activeChapter;
    const int tracking = progress.trackingMinigame;
    static_cast<GameRecord&>(progress) = record;
    // The chapter follows from the scene the game resumes in.
    progress.activeChapter = chapter;
    if (record.trackingMinigame < 0 || record.trackingMinigame > 11) {
        logger.log(Logger::MessageWarning, "Game::loadGame() : The saved mini-game ", record.trackingMinigame,
                   " is not one of 0 to 11; skipped.");
        progress.trackingMinigame = tracking;
    }
}

void applyVariable(Variable& variable, const VariableRecord& record) { variable.value = record.value; }

void applyFrame(Frame& frame, const FrameRecord& record, WorldContext& context)
{
    frame.hidden = record.hidden;
    if (!record.backgroundName.empty()) {
        frame.backgroundName = record.backgroundName;
        if (Image* background = context.findImage(record.backgroundName.c_str()))
            frame.background = background;
        else
            logger.log(Logger::MessageWarning, "Game::loadGame() : Frame '", frame.name, "' has no image named '",
                       record.backgroundName, "'; it keeps its background.");
    }
    frame.timeSpent = record.timeSpent;
    frame.hintsUsed = record.hintsUsed;
    // Both light values are set together, so no difference between them is left over from before
    // the load.
    frame.globalLight = frame.newGlobalLight = record.globalLight;
    frame.cheatedFrame = record.cheatedFrame;
    frame.fader.reset();
    frame.attachedTitle = record.attachedTitle;
}

void applyItem(Item& item, const ItemRecord& record, WorldContext& context)
{
    // Clearing comes first so that it cannot undo the values written below. The fields are then
    // copied whatever the kind: one that fillItem left out arrives as its record default, so a
    // selectable piece gets hintable false and angle 0.
    item.clear();
    item.hidden = record.hidden;
    item.hintable = record.hintable;
    item.collected = record.collected;
    item.revealed = record.revealed;
    item.position = record.position;
    item.dead = record.dead;
    item.aboveInventory = record.aboveInventory;
    item.inInventory = record.inInventory;
    item.angle = record.angle;
    item.hasSuperGlow = record.hasSuperGlow;
    // The starting point for the picture choice below: an empty or unknown name leaves the item
    // with its original image, not with one it was showing before the load.
    item.image = item.originalImage;
    item.inactive = false;
    item.stopMoving();
    item.parentFrameName = record.parentFrameName;
    if (!record.imageName.empty()) {
        // For an item in the bar the saved name only has to be non-empty; it is not looked up, and
        // the item's own invImage is used if it has one.
        if (record.inInventory) {
            if (item.invImage) item.image = item.invImage;
        } else if (Resource* picture = context.findResource(record.imageName.c_str())) {
            item.image = picture;
        } else {
            logger.log(Logger::MessageWarning, "Game::loadGame() : Item '", item.name, "' has no picture named '",
                       record.imageName, "'; it keeps its own.");
        }
    }
    item.loadSpecial(record);
}

} // namespace SavedState

} // namespace gloamery
