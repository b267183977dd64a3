/*
 * Turns the running game into one JSON object and writes it out as indented text. The build
 * function starts an ordered object, whose keys keep the order in which they were added, and
 * passes it to helpers that each put their own sections into it. The write function calls build,
 * serialises the result and hands the text to the file writer. The game is read through const
 * references. A null pointer usually becomes a JSON null under its key, while a few sections, such
 * as options and author, are left out when there is nothing behind them.
 */
#include "Authoring/StateDump.h"

#include "Authoring/AuthorTools.h"
#include "Authoring/MovieDump.h"

#include "World/Frame.h"
#include "Game/Game.h"
#include "World/HoScene.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/Popup.h"
#include "World/SelectableItem.h"
#include "World/ClockItem.h"
#include "World/ConnectableItem.h"
#include "World/DisplayItem.h"
#include "World/LabyrinthItem.h"
#include "World/MovableItem.h"
#include "World/RotatingItem.h"
#include "Scripting/SceneActions.h"
#include "Settings/Options.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/Variable.h"
#include "World/BookPagesItem.h"
#include "Lumo/Clock.h"
#include "Lumo/FileWriter.h"
#include "Resources/Resource.h"

namespace gloamery {

namespace StateDump {

namespace {

// A point becomes a two-element array, X first, so (3, 4) is dumped as [3, 4].
nlohmann::ordered_json point(const lumo::Point2d& p) { return nlohmann::ordered_json::array({p.X, p.Y}); }

// Pre-order: the frame, then its children.
void addFrames(nlohmann::ordered_json& list, const Frame* frame)
{
    nlohmann::ordered_json f;
    f["name"] = frame->name;
    f["kind"] = frame->kindName();
    // A default-constructed JSON value is null, which marks a frame without a parent. Both arms of
    // the conditional need the same type, hence the explicit constructor around the name.
    f["parent"] = frame->parentFrame ? nlohmann::ordered_json(frame->parentFrame->name) : nlohmann::ordered_json();
    f["hidden"] = frame->hidden;
    f["position"] = point(frame->position);
    f["globalLight"] = frame->globalLight;
    // The frame is pushed before the recursion, so a parent stands ahead of its children in the
    // flat list. The nesting can be rebuilt only through the parent names.
    list.push_back(f);
    for (const auto& child : frame->frames) addFrames(list, child.get());
}

// Refers to an item by name alone, or by null when the pointer is null, so callers can pass
// optional pointers without testing them first.
nlohmann::ordered_json itemName(const Item* item)
{
    return item ? nlohmann::ordered_json(item->name) : nlohmann::ordered_json();
}

// What each puzzle kind adds to an item, under its own field names.
void addPuzzleState(nlohmann::ordered_json& i, const Item* item)
{
    using nlohmann::ordered_json;
    // The first kind that itemAs accepts decides the fields and the later ones are not tried. An
    // item that none of them accepts gets no extra fields, so a new puzzle kind needs a branch of
    // its own here.
    if (auto* piece = itemAs<SelectableItem>(item)) {
        i["variable"] = piece->variableReference ? ordered_json(piece->variableReference->name) : ordered_json();
    } else if (auto* mover = itemAs<MovableItem>(item)) {
        i["start"] = point(mover->start);
        // The dumped key is end, but the value comes from movingTo.
        i["end"] = point(mover->movingTo);
        i["moveSpeed"] = mover->moveSpeed;
        i["waitActive"] = mover->waitActive;
        i["waitTime"] = mover->waitTimer.GetInterval();
    } else if (auto* display = itemAs<DisplayItem>(item)) {
        i["digit"] = display->digit;
        const int shown = display->shownDigit();
        // A negative shownDigit means that no digit is shown. It is dumped as null, which keeps it
        // apart from a shown 0.
        i["value"] = shown < 0 ? ordered_json() : ordered_json(shown);
        i["subStart"] = display->subStart;
    } else if (auto* dial = itemAs<RotatingItem>(item)) {
        i["destinationAngle"] = dial->destinationAngle;
        i["reachedDestination"] = dial->reachedDestination;
        i["speedOfRotation"] = dial->speedOfRotation;
    } else if (auto* piece = itemAs<ConnectableItem>(item)) {
        i["parentConnectableItem"] = itemName(piece->parentConnectableItem);
        i["parentDelta"] = ordered_json::array({piece->parentDeltaX, piece->parentDeltaY});
        // Starts as an explicit array so that a piece without connections gives [] and not null.
        // The partners are given by name, which avoids following the links between pieces round in
        // circles.
        ordered_json members = ordered_json::array();
        for (const auto& c : piece->connections)
            members.push_back({{"connectedWith", itemName(c->connectedWith)}, {"deltaX", c->deltaX}, {"deltaY", c->deltaY}});
        i["connections"] = members;
    } else if (auto* hand = itemAs<ClockItem>(item)) {
        i["radius"] = hand->radius;
        i["center"] = point(hand->center);
    } else if (auto* token = itemAs<LabyrinthItem>(item)) {
        i["posX"] = token->posX;
        i["posY"] = token->posY;
        i["endPosX"] = token->endPosX;
        i["endPosY"] = token->endPosY;
        i["moveSize"] = token->moveSize;
        i["labyrinthWidth"] = token->labyrinthWidth;
        i["labyrinthHeight"] = token->labyrinthHeight;
        i["finished"] = token->finished();
    }
}

// Writes the fields shared by all items first, in a fixed order, and lets addPuzzleState append
// those of the puzzle kind to the same object. The item pointer must not be null.
nlohmann::ordered_json itemJson(const Item* item)
{
    using nlohmann::ordered_json;
    ordered_json i;
    i["name"] = item->name;
    i["type"] = item->type;
    i["frame"] = item->parentFrame ? ordered_json(item->parentFrame->name) : ordered_json();
    i["hidden"] = item->hidden;
    i["position"] = point(item->position);
    i["angle"] = item->angle;
    i["z"] = item->z;
    // The resource name is asked for only when the item has an image; otherwise the key holds
    // null.
    i["image"] = item->image ? ordered_json(item->imageResourceName()) : ordered_json();
    i["scale"] = item->scale;
    i["transparency"] = item->transparency;
    i["inInventory"] = item->inInventory;
    i["collected"] = item->collected;
    i["revealed"] = item->revealed;
    i["dead"] = item->dead;
    i["hintable"] = item->hintable;
    i["inactive"] = item->inactive;
    i["moving"] = item->moving;
    addPuzzleState(i, item);
    return i;
}

nlohmann::ordered_json nameOrNull(const Frame* frame)
{
    return frame ? nlohmann::ordered_json(frame->name) : nlohmann::ordered_json();
}

// Folds the two fader flags into one word. Should both be set, fading in wins because it is tested
// first.
const char* fadeState(const Fader& fader)
{
    if (fader.fadingIn) return "in";
    if (fader.fadingOut) return "out";
    return "none";
}

// The medals won, in index order, and their announcements: the queue
// (its head is the one shown while one runs) and the notice's place.
void addMedals(nlohmann::ordered_json& j, const Game& g)
{
    using nlohmann::ordered_json;
    ordered_json won = ordered_json::array(), queue = ordered_json::array();
    // Lists the indices of the medals won, not flags: with entries 0 and 4 set the result is [0,
    // 4]. The achievements section made in build gives a true or false for each entry instead. The
    // bound is fixed here, so the container must hold at least that many entries.
    for (int m = 0; m < 21; ++m)
        if (g.progress.achievements[m]) won.push_back(m);
    const Inventory* inv = g.inventory.get();
    ordered_json medals;
    medals["won"] = won;
    // Without an inventory there are no announcements to describe, and the medals section then
    // holds won alone.
    if (inv) {
        // Negative entries in the list are passed over, so the queue dumped can be shorter than
        // the list itself.
        for (int m : inv->achievementsGainedList)
            if (m >= 0) queue.push_back(m);
        medals["queue"] = queue;
        // The head of the list is read by index once showAchievementNotification is 0 or more, so
        // the list must have an entry for as long as an announcement runs. Below 0 the field is
        // null.
        medals["announcing"] = inv->showAchievementNotification >= 0 ? ordered_json(inv->achievementsGainedList[0]) : ordered_json();
        medals["progress"] = inv->achievementNotificationProgress;
        medals["noticeX"] = inv->achievementGained->position.X;
        medals["noticeImage"] = inv->achievementGained->image ? ordered_json(inv->achievementGained->imageResourceName()) : ordered_json();
    }
    j["medals"] = medals;
}

// Every scene's banner and every popup, in the frames' pre-order.
void addTitlesAndPopups(nlohmann::ordered_json& scenes, nlohmann::ordered_json& popups, const Frame& frame)
{
    // A frame counts as a scene first and as a popup only otherwise; other frames add nothing, yet
    // their children are still walked. There is no test of the hidden flag, so closed popups and
    // those under hidden frames are listed as well.
    if (const Scene* scene = frame.asScene()) {
        scenes.push_back({{"name", scene->name},
                          {"chapter", scene->chapter},
                          {"title", scene->title},
                          {"titleVisible", scene->titleVisible},
                          {"titleStandable", scene->titleStandable},
                          {"titleAlpha", scene->titleAlpha()}});
    } else if (const Popup* popup = frame.asPopup()) {
        popups.push_back({{"name", popup->name},
                          {"open", popup->isOpen()},
                          {"fade", fadeState(popup->fader)},
                          {"alpha", popup->fader.alpha}});
    }
    for (const auto& child : frame.frames) addTitlesAndPopups(scenes, popups, *child);
}

// Adds the sections on scene changes, titles, popups, music and options. The active scene may be
// null: the fade is then none, its alpha 1, the title empty and its visible flag false.
void addScenes(nlohmann::ordered_json& j, const Game& g)
{
    using nlohmann::ordered_json;
    const Session& s = g.session;
    const Scene* active = s.activeScene;
    j["nextScene"] = nameOrNull(s.nextScene);
    j["transition"] = {{"fade", active ? fadeState(active->fader) : "none"},
                       {"alpha", active ? active->fader.alpha : 1.0f},
                       {"heldBack", sceneChangeHeldBack(g.context)},
                       {"autosaves", s.autosaves},
                       {"clickToContinue", s.clickToContinueNeeded}};
    j["title"] = {{"text", active ? active->title : std::string()},
                  {"visible", active && active->titleVisible}};
    // Both lists are filled by a single walk over the world's top frames. The inventory's frame is
    // not part of that walk, although build does add it to the frames section.
    ordered_json scenes = ordered_json::array(), popups = ordered_json::array();
    for (const auto& frame : g.world.frames) addTitlesAndPopups(scenes, popups, *frame);
    j["scenes"] = scenes;
    j["popups"] = popups;
    j["penalty"] = s.clickPenaltyActive;
    // An empty song name stands for no song and is dumped as null.
    j["music"] = {{"song", s.songPlaying.empty() ? ordered_json() : ordered_json(s.songPlaying)},
                  {"volume", s.musicVolume},
                  {"restartSongAt", s.restartSongAt}};
    // The options key is added only when the options exist, so a reader has to allow for its
    // absence.
    if (g.options)
        j["options"] = {{"musicVolume", g.options->musicVolume}, {"soundVolume", g.options->soundVolume}};
}

void addParticles(nlohmann::ordered_json& j, const Game& g)
{
    using nlohmann::ordered_json;
    // Systems are listed in the order the game holds them, which the indices computed further down
    // rely on.
    ordered_json systems = ordered_json::array();
    for (const auto& system : g.particleSystems)
        systems.push_back({{"preset", system->preset},
                           {"position", point(system->position)},
                           {"z", system->z},
                           {"particles", system->particles.size()},
                           {"toEmit", system->count},
                           {"attachedTo", itemName(system->attachedToItem)}});
    j["particleSystems"] = {{"count", g.particleSystems.size()}, {"systems", systems}};
    // Turns a pointer into its place in the systems array above, since both loops walk the same
    // container in the same order. A pointer to the second system gives 1. The pointer is only
    // compared and not followed, and one that is null or matches no system gives null.
    auto indexOf = [&g](const ParticleSystem* wanted) -> ordered_json {
        int index = 0;
        for (const auto& system : g.particleSystems) {
            if (system.get() == wanted) return index;
            ++index;
        }
        return ordered_json();
    };
    j["glows"] = {{"firstHintableItem", itemName(g.firstHintableItem)},
                  {"firstHintableSystem", indexOf(g.firstHintableItemSystem)},
                  {"superGlowItem", itemName(g.superGlowItem)},
                  {"superGlowSystem", indexOf(g.superGlowItemSystem)}};
    j["hookedItem"] = itemName(g.session.mouseHooked);
    j["hoItemIsGoingDown"] = g.session.hoItemIsGoingDown;
}

void addInventory(nlohmann::ordered_json& j, const Game& g)
{
    using nlohmann::ordered_json;
    const Inventory* inventory = g.inventory.get();
    // With no inventory the whole section is a single null, and the return keeps the code below
    // from following the pointer.
    if (!inventory) {
        j["inventory"] = ordered_json();
        return;
    }
    ordered_json row = ordered_json::array();
    for (const Item* item : inventory->invItems) row.push_back(item->name);
    // The guide is tested first and so wins if neither page is hidden. With both hidden the
    // pointer stays null and the book field becomes null.
    const char* book = !inventory->book->hidden ? "guide" : !inventory->achievements->hidden ? "medals" : nullptr;
    // The state of both arrows is judged by the left one alone, so the field holds true for the
    // pair only while the two are shown and hidden together.
    j["inventory"] = {{"items", row},
                      {"itemIndex", inventory->itemIndex},
                      {"itemCount", inventory->itemCount},
                      {"selected", itemName(inventory->selectedInvItem)},
                      {"ghost", {{"hidden", inventory->canceledItem->hidden}, {"moving", inventory->canceledItem->moving}}},
                      {"hintPercentage", inventory->hintPercentage},
                      {"hintActive", inventory->hintActive},
                      {"hintTimeLeft", inventory->hintTimeLeft},
                      {"activateHint", inventory->activateHint},
                      {"hintButtonShown", !inventory->hintSquareButton->hidden},
                      {"arrowsShown", !inventory->leftArrow->hidden},
                      {"book", book ? ordered_json(book) : ordered_json()},
                      {"guidebookPage", g.session.guidebookPage},
                      {"guidePages", inventory->guides.size()}};
}

// Save files by their names in the save folder, so that runs in different
// folders dump the same.
std::string inSaveFolder(const Game& g, const std::string& path)
{
    const std::string& folder = g.session.saveFolder;
    // Cuts the folder off only where the path begins with it: with the folder /a/ the path
    // /a/slot.xml becomes slot.xml, while /b/slot.xml stays whole. A folder without a closing
    // slash would leave the slash at the front of the name.
    std::string name = !folder.empty() && path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
    return name;
}

// Describes one save or restore, or gives null when none was attempted. The addProfiles function
// relies on that null to tell whether there was a restore at all.
nlohmann::ordered_json outcome(const Game& g, const SaveOutcome& o)
{
    using nlohmann::ordered_json;
    if (!o.attempted) return ordered_json();
    std::string why = o.why;
    // Erases the save folder wherever it occurs in the message, not just at the front. Each erase
    // shortens the text, so the loop ends. The test for an empty folder is essential, because find
    // locates an empty string at 0 every time and the loop would go on for ever.
    for (size_t at; !g.session.saveFolder.empty() && (at = why.find(g.session.saveFolder)) != std::string::npos;)
        why.erase(at, g.session.saveFolder.size());
    return {{"file", inSaveFolder(g, o.file)}, {"ok", o.ok}, {"why", why.empty() ? ordered_json() : ordered_json(why)}};
}

void addProfiles(nlohmann::ordered_json& j, const Game& g)
{
    using nlohmann::ordered_json;
    ordered_json list = ordered_json::array();
    const UserManager* users = g.userManager.get();
    // This test guards the loop alone. Without a user manager the list stays an empty array, and
    // the fields below fall back to null.
    if (users)
        for (const auto& u : users->users)
            list.push_back({{"name", u->name}, {"id", u->ID}, {"difficulty", u->difficulty}});
    const User* current = users ? users->getCurrentUser() : nullptr;
    j["profiles"] = {{"current", current ? ordered_json(current->name) : ordered_json()},
                     {"newUsername", users ? ordered_json(users->newUsername) : ordered_json()},
                     {"list", list},
                     {"hintLength", g.session.hintLength},
                     {"showSuperGlow", g.session.showSuperGlow}};
    ordered_json restore = outcome(g, g.saves.lastRestore);
    // Assigning a key to a null JSON value would turn it into an object, so the source of the
    // restore is added only when there was one. Otherwise lastRestore stays null.
    if (!restore.is_null())
        restore["from"] =
            g.saves.restoredFrom.empty() ? ordered_json() : ordered_json(inSaveFolder(g, g.saves.restoredFrom));
    j["saves"] = {{"lastSave", outcome(g, g.saves.lastSave)}, {"lastRestore", restore}};
    ordered_json pages = ordered_json::array();
    if (g.inventory)
        for (const auto& page : g.inventory->guides) pages.push_back(page->name);
    j["guidebook"] = {{"pages", pages}, {"page", g.session.guidebookPage}};
}

} // namespace

// Collects the whole state in one go. Changing the order of the statements changes the order of
// the keys in the dump, and so the text that a comparison of two dumps would see.
nlohmann::ordered_json build(const Game& g, const AuthorTools* tools)
{
    using nlohmann::ordered_json;
    ordered_json j;
    j["pass"] = g.session.passCount;
    j["clock"] = lumo::Clock::Ticks();
    j["activeScene"] = g.session.activeScene ? ordered_json(g.session.activeScene->name) : ordered_json();
    j["activeChapter"] = g.progress.activeChapter;

    ordered_json variables = ordered_json::array();
    for (const auto& v : g.world.variables) variables.push_back({{"name", v->name}, {"value", v->value}});
    j["variables"] = variables;
    ordered_json frames = ordered_json::array();
    for (const auto& f : g.world.frames) addFrames(frames, f.get());
    // The inventory is kept apart from the world's frames, so its tree is added after them to the
    // same flat list.
    if (g.inventory) addFrames(frames, g.inventory.get());
    j["frames"] = frames;
    ordered_json items = ordered_json::array();
    // Items come from the world's flat list, not from the walk over the frames; the frame field of
    // each tells where it belongs.
    for (const Item* i : g.world.allItems) items.push_back(itemJson(i));
    j["items"] = items;
    j["cursor"] = g.session.cursor ? ordered_json(g.session.cursor->name) : ordered_json();
    j["movies"] = movies(g.resourceManager.get());

    ordered_json achievements = ordered_json::array();
    for (bool a : g.progress.achievements) achievements.push_back(a);
    j["achievements"] = achievements;

    ordered_json stats;
    stats["chapterHintUsage"] = g.progress.chapterHintUsage;
    stats["chapterTimeSpent"] = g.progress.chapterTimeSpent;
    stats["eyesFound"] = g.progress.eyesFound;
    // Copies a container element by element into a JSON array. It starts from an explicit array so
    // that an empty container gives [] rather than null.
    auto array = [](const auto& values) {
        ordered_json a = ordered_json::array();
        for (const auto& v : values) a.push_back(v);
        return a;
    };
    stats["finishedMinigame"] = array(g.progress.finishedMinigame);
    stats["minigameSkipped"] = array(g.progress.minigameSkipped);
    stats["minigameTimeLeft"] = array(g.progress.minigameTimeLeft);
    stats["timeSinceHoFinished"] = array(g.progress.timeSinceHoFinished);
    stats["finishedHiddenObjectGamesWithoutHint"] = g.progress.finishedHiddenObjectGamesWithoutHint;
    stats["minigameTimeStarted"] = array(g.progress.minigameTimeStarted);
    stats["showMinigameTimeLeft"] = g.progress.showMinigameTimeLeft;
    stats["trackingMinigame"] = g.progress.trackingMinigame;
    // Null both when no scene is active and when the active one is no HoScene; timeSinceFound is
    // then null instead of an array.
    const HoScene* ho = g.session.activeScene ? g.session.activeScene->asHoScene() : nullptr;
    stats["timeSinceFound"] = ho ? array(ho->timeSinceFound) : ordered_json();
    j["stats"] = stats;
    addMedals(j, g);
    addScenes(j, g);
    addParticles(j, g);
    addInventory(j, g);
    addProfiles(j, g);
    // The author key appears only if tools were passed in and authoring() holds. Playback without
    // them gives a dump that lacks the key.
    if (tools && tools->authoring()) j["author"] = tools->describe();
    return j;
}

bool write(const Game& game, const std::string& path, std::string& error, const AuthorTools* tools)
{
    // Declared outside the try block so that the file is written only after build and
    // serialisation have both succeeded. If either throws a standard exception, error is filled in
    // and the path is not touched.
    std::string text;
    try {
        // Names come from world files, which need not be valid UTF-8: a bad
        // sequence becomes U+FFFD instead of ending the program.
        text = build(game, tools).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        error = std::string("the state could not be dumped: ") + e.what();
        return false;
    }
    // The result is that of the file writer, which also gets error to fill in.
    return lumo::writeFileAtomically(path, text, &error);
}

} // namespace StateDump

} // namespace gloamery
