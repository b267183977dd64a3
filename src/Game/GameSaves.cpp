// The saved games of the game object: writing a save through the atomic
// writer with the previous one kept as its backup, restoring one only once
// it has been decoded whole and fits the world, the start-of-game snapshot
// and the save at the end of the game.
#include "Lumo/Trace.h"
#include "Game/Game.h"

#include "Base/Guarded.h"
#include "Base/KeptAside.h"
#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Base/WorldFile.h"
#include "Lumo/Engine.h"
#include "Lumo/FileWriter.h"
#include "Lumo/Graphics.h"
#include "Resources/Image.h"
#include "Resources/ResourceRegistry.h"
#include "World/BookPagesItem.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/SaveArchive.h"
#include "World/SavedState.h"
#include "World/Scene.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/Variable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace gloamery {

namespace {

const char* const kSnapshot = "restart.s";

// Tells only that the path can be looked up; whether it can be read and decoded is for the callers
// to find out.
bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Out of its frame's list at once (not at the frame's next update), so that
// no item is ever listed in two frames.
void moveNow(Item* item, Frame* to)
{
    // An entry in delItems goes too: if the item came back to this frame, a removal still queued
    // there would be left standing against it. An item without a frame is simply added, and one
    // already in the target moves to the end of its list.
    if (Frame* from = item->parentFrame) {
        from->items.remove(item);
        from->delItems.remove(item);
    }
    to->addItem(item);
}

// The frame an item record names, anywhere in the tree (the first in
// pre-order), or a parking frame: look-ups by name see two levels only, and
// an item of a deeper frame would otherwise be lost from the world.
Frame* frameNamed(const World& world, const std::string& name)
{
    // A lambda cannot call itself by name, hence the std::function. A frame is tested before its
    // children, and a whole branch before its next sibling, so a nested frame wins over a later
    // top-level one of the same name.
    std::function<Frame*(Frame&)> find = [&](Frame& f) -> Frame* {
        if (f.name == name) return &f;
        for (const auto& child : f.frames)
            if (Frame* found = find(*child)) return found;
        return nullptr;
    };
    for (const auto& f : world.frames)
        if (Frame* found = find(*f)) return found;
    return world.getFrame(name.c_str());
}

// The sizes a save must have to fit this world: its variables, and its frames at every depth. One
// top-level frame with three children beside an empty one counts as 5. Both saveGame and loadGame
// hand this to the decoder.
SaveArchive::Shape shapeOf(const World& world)
{
    SaveArchive::Shape shape;
    shape.variables = world.variables.size();
    std::function<void(const Frame&)> count = [&](const Frame& f) {
        ++shape.frames;
        for (const auto& child : f.frames) count(*child);
    };
    for (const auto& f : world.frames) count(*f);
    return shape;
}

} // namespace

void Game::tellPlayer(const std::string& text)
{
    logger.log(Logger::MessageWarning, "Game : ", text);
    lumo::Trace::notice(text);
    // During a change of scene the title goes to the scene being entered, because switchScene
    // stops the title of the one being left. That is why loadGame calls this after translateScene.
    Scene* scene = session.nextScene && session.activeScene && session.activeScene->fader.fadingOut
                       ? session.nextScene
                       : session.activeScene;
    if (scene) scene->showTitle(text.c_str(), false);
}

// Records where each item is at the moment of the call, so it has to run while the items are still
// in their own places, not after prepareForLoad has gathered them. An item that is not listed here
// stays in the mother frame when a save has no record of it.
void Game::noteHomeFrames()
{
    // One block for all, searched by halves: a hash node an item would cost
    // more memory and more time to build for a look-up made only on a restore.
    auto& homes = saves.homeFrames;
    homes.clear();
    homes.reserve(world.allItems.size());
    for (const Item* item : world.allItems) homes.emplace_back(item, item->parentFrame);
    // Sorted by address with std::less, which orders unrelated pointers reliably where a plain <
    // need not. The binary search in loadGame must use the same order.
    std::stable_sort(homes.begin(), homes.end(),
                     [](const auto& a, const auto& b) { return std::less<const Item*>()(a.first, b.first); });
    homes.shrink_to_fit();
}

bool Game::saveGame(const std::string& fileName)
{
    return guarded("Game::saveGame", false, [&] {
        lumo::Trace::out("Saving game %s\n", fileName.c_str());
        // The outcome starts as a failure and turns to ok only once the file is written, so every
        // earlier way out leaves the right answer behind.
        saves.lastSave = SaveOutcome{true, fileName, false, ""};
        std::vector<const Item*> pages;
        if (inventory)
            for (const auto& page : inventory->guides) pages.push_back(page.get());
        // With no active scene the name already in the progress is kept. The progress is brought
        // up to date before the capture, which reads it.
        const std::string activeName = session.activeScene ? session.activeScene->name : progress.activeSceneName;
        progress.activeSceneName = activeName;
        progress.guidebookPagesCount = static_cast<int>(pages.size());
        const SavedGame save = SavedState::capture(world, progress, pages, activeName);
        const std::string bytes = SaveArchive::encode(save);

        // The file it replaces becomes the backup, if it can be read back.
        std::string previous;
        // The old save is read before it is overwritten, and counts as a backup only if it decodes
        // against this world. A damaged one therefore never takes the place of a good .bak.
        bool keepPrevious = false;
        if (fileExists(fileName) && WorldFile::readText(fileName, previous)) {
            SavedGame old;
            std::string why;
            keepPrevious = SaveArchive::decode(previous, shapeOf(world), old, why);
        }
        std::string why;
        if (!lumo::writeFileAtomically(fileName, bytes, &why)) {
            saves.lastSave.why = why;
            logger.log(Logger::MessageError, "Game::saveGame() : ", why);
            // The player is told once for a run of failures, not at every autosave; the next save
            // that succeeds arms the message again.
            if (!saves.saveFailureTold) {
                tellPlayer("The game could not be saved (" + why + ").");
                saves.saveFailureTold = true;
            }
            return false;
        }
        saves.lastSave.ok = true;
        saves.saveFailureTold = false;
        // Written only after the new save is in place, from the text held in memory. A failure
        // here is just logged, since the save itself has succeeded.
        if (keepPrevious && !lumo::writeFileAtomically(fileName + ".bak", previous, &why))
            logger.log(Logger::MessageWarning, "Game::saveGame() : The backup was not written: ", why);
        return true;
    });
}

namespace {

// The current player's save, or why there is none to write.
User* playerToSave(const Session& session, const UserManager* users, const char* where)
{
    User* user = users ? users->getCurrentUser() : nullptr;
    if (!session.activeScene || !user)
        logger.log(Logger::MessageInfo, where, "Nothing saved: ",
                   !session.activeScene ? "there is no active scene." : "there is no current player.");
    // Both are needed: a player without an active scene gives null as well, and the callers then
    // write nothing.
    return session.activeScene ? user : nullptr;
}

} // namespace

void Game::autosave()
{
    // Counts the attempts, including those that find nothing to save.
    ++session.autosaves;
    if (User* user = playerToSave(session, userManager.get(), "Game::autosave() : ")) saveGame(user->getFileName());
}

void Game::exitSave()
{
    // A save names the active scene as the one to return to, so one made in the main menu would
    // lead back to the menu instead of the player's place.
    if (!session.activeScene || session.activeScene == session.mainMenu) return;
    if (User* user = playerToSave(session, userManager.get(), "Game::exitSave() : ")) saveGame(user->getFileName());
}

// Since saveGame records the name of the active scene, the starting scene is made active just for
// the write and the earlier one is put back afterwards. loadGame uses this snapshot as its last
// resort.
void Game::writeRestartSnapshot()
{
    Scene* menu = session.activeScene;
    if (!activateScene(progress.activeSceneName.c_str()))
        logger.log(Logger::MessageInfo, "Game::writeRestartSnapshot() : The world has no scene '",
                   progress.activeSceneName, "' to start a new game in.");
    saveGame(session.saveFolder + kSnapshot);
    session.activeScene = menu;
}

// Gathers the items of the bar and of the world in the mother frame, so that loadGame can find
// them by name in a single list. It must run before any record is applied, because the clearing
// would wipe out restored state.
void Game::prepareForLoad()
{
    lumo::Trace::out("prepareForLoad\n");
    Frame* mother = world.motherFrame.get();
    if (!mother) return;
    if (inventory) {
        // A copy, because the bar is emptied before its items are moved.
        std::list<Item*> row = inventory->invItems;
        inventory->removeAllInventoryItems();
        for (Item* item : row) moveNow(item, mother);
    }
    session.mouseDragged = nullptr;
    if (session.mouseHooked) unhookMouse();
    for (Item* item : world.allItems) {
        // Only reported: moveNow copes with an item that has no frame, and the restore can still
        // place it.
        if (!item->parentFrame)
            logger.log(Logger::MessageError, "Game::prepareForLoad() : Item '", item->name, "' has no frame.");
        moveNow(item, mother);
        // A kind without a record (a movable decoration) keeps its own
        // state: nothing would bring it back (a fish would stop gliding).
        if (SavedState::savesKind(item->type)) item->clear();
    }
    session.skipItemUpdate = true;
}

bool Game::loadGame(const std::string& fileName)
{
    return guarded("Game::loadGame", false, [&] {
        saves.lastRestore = SaveOutcome{true, fileName, false, ""};
        saves.restoredFrom.clear();
        const std::string snapshot = session.saveFolder + kSnapshot;
        // Tried in this order: the save, its backup, the start-of-game snapshot. A request for the
        // snapshot itself has nothing further to fall back on.
        std::vector<std::string> sources = {fileName};
        if (fileName != snapshot) {
            sources.push_back(fileName + ".bak");
            sources.push_back(snapshot);
        }
        // Every file is decoded whole and checked against the world before
        // anything of the world changes.
        const SaveArchive::Shape shape = shapeOf(world);
        SavedGame save;
        std::string problems;
        bool found = false, damaged = false;
        for (const std::string& source : sources) {
            // A file that does not exist is no damage. A player with no save yet gets the snapshot
            // without any warning.
            if (!fileExists(source)) continue;
            std::string text, why;
            bool newer = false;
            // The order matters: the text must be read to be decoded, and decoded to be compared
            // with the world. The first step that fails ends the chain and leaves its reason in
            // why.
            if (WorldFile::readText(source, text, &why) && SaveArchive::decode(text, shape, save, why, &newer) &&
                SavedState::agrees(save, world, why)) {
                saves.restoredFrom = source;
                found = true;
                break;
            }
            logger.log(Logger::MessageError, "Game::loadGame() : ", source, " cannot be restored: ", why, ".");
            problems += (problems.empty() ? "" : "; ") + source + ": " + why;
            damaged = true;
            // A damaged save or backup is put aside under another name, so that the next save does
            // not write over it. The snapshot stays where it is.
            if (source != snapshot) {
                std::string moved = KeptAside::keep(source, &why);
                if (moved.empty())
                    logger.log(Logger::MessageError, "Game::loadGame() : ", why);
                else
                    logger.log(Logger::MessageWarning, "Game::loadGame() : ", source, " is kept as ", moved, ".");
            }
        }
        saves.lastRestore.why = problems;
        // Up to here neither the world nor the progress has been touched, so the running game can
        // simply go on. The player hears of it only if a file was damaged, not if there was none.
        if (!found) {
            if (damaged) tellPlayer("The saved game could not be read; the game goes on as it was.");
            return false;
        }
        // Told over the scene the restore goes to, once it is under way.
        const std::string notice =
            !damaged ? std::string()
            : saves.restoredFrom == snapshot
                ? "The saved game could not be read; a new game begins (the damaged file is kept)."
                : "The saved game could not be read; its backup was restored.";

        lumo::Trace::out("Loading game from file %s.\n", saves.restoredFrom.c_str());
        session.loadFinished = 1.0f;
        session.loadNeeded = false;
        session.loading = true;
        prepareForLoad();

        SavedState::applyGame(progress, save.game);

        if (inventory) inventory->guides.clear();
        // Cleared first, because the loop below uses these flags to recognise a page that comes
        // twice.
        for (bool& has : progress.guidebookHasPage) has = false;
        for (const ItemRecord& record : save.pages) {
            // A page's record borrows the fields of an item's: saveSpecial holds the page number
            // and parentFrameName the title. If "12" comes twice, the first record is kept and the
            // second skipped.
            const int n = std::atoi(record.saveSpecial.c_str());
            if (n < 0 || n >= Progress::kGuidebookPages || progress.guidebookHasPage[n] || !inventory) {
                logger.log(Logger::MessageWarning, "Game::loadGame() : Guidebook page '", record.saveSpecial,
                           "' is not a page from 0 to 199 or is there twice; skipped.");
                continue;
            }
            auto page = std::make_unique<BookPagesItem>(&context);
            page->name = record.name;
            page->text = record.saveSpecial;
            page->title = record.parentFrameName;
            page->hidden = record.hidden;
            page->position = record.position;
            page->inInventory = record.inInventory;
            page->angle = record.angle;
            page->image = page->originalImage =
                record.imageName.empty() ? nullptr : context.findResource(record.imageName.c_str());
            progress.guidebookHasPage[n] = true;
            inventory->guides.push_back(std::move(page));
        }
        // Counted from the pages accepted, not taken from the save: five records with one repeated
        // give 4.
        progress.guidebookPagesCount = inventory ? static_cast<int>(inventory->guides.size()) : 0;
        session.guidebookPage = 0;

        // Matched by name; a record whose variable the world does not have is passed over.
        for (const VariableRecord& record : save.variables)
            if (Variable* v = getVariable(record.name.c_str())) SavedState::applyVariable(*v, record);

        // Frame records carry no look-up here: the index walks them in step with the tree, each
        // parent before its children, as shapeOf counts them. Changing the order of this walk
        // would give frames each other's state.
        size_t index = 0;
        std::function<void(Frame&)> restoreFrame = [&](Frame& frame) {
            SavedState::applyFrame(frame, save.frames[index++], context);
            for (const auto& child : frame.frames) restoreFrame(*child);
        };
        for (const auto& frame : world.frames) restoreFrame(*frame);

        Frame* mother = world.motherFrame.get();
        std::set<const Item*> restored;
        for (const ItemRecord& record : save.items) {
            lumo::Trace::out("Loaded item %s in frame %s\n", record.name.c_str(), record.parentFrameName.c_str());
            if (record.name.empty()) continue;
            Item* item = nullptr;
            // Names may repeat, so a record takes the first parked item of its name that is not
            // yet restored. Of two records "coin", the second gets the second coin, even when the
            // first has stayed in MOTHER.
            for (Item* parked : mother->items)
                if (parked->name == record.name && !restored.count(parked)) {
                    item = parked;
                    break;
                }
            if (!item) continue;
            restored.insert(item);
            SavedState::applyItem(*item, record, context);
            // The bar is not looked up in the frame tree; its reserved name yields null here and
            // is handled by the second branch below.
            Frame* frame = record.parentFrameName == SavedState::kInventoryFrame
                               ? nullptr
                               : frameNamed(world, record.parentFrameName);
            if (frame) {
                moveNow(item, frame);
            } else if (record.parentFrameName == SavedState::kInventoryFrame && inventory) {
                moveNow(item, inventory.get());
                item->hintable = false;
                item->inInventory = true;
                inventory->addInvItem(item);
                item->stopMoving();
                // Landed: it counts as in the bar, and a click selects it.
                item->collected = true;
                item->bezierT = 2.0f;
                // In the bar an item shows its inventory picture; one that has none keeps the
                // picture it was restored with.
                if (item->invImage) item->image = item->invImage;
            } else {
                logger.log(Logger::MessageError, "Game::loadGame() : There is no such frame '",
                           record.parentFrameName, "' for item '", item->name, "'; it waits in MOTHER.");
            }
            // Set after the item has been placed, so that the record has the last word over the
            // steps above. Items in the bar are hidden once more further down.
            item->hidden = record.hidden;
        }
        // Items without a record go back where the world put them.
        std::list<Item*> unrecorded;
        // Collected first and moved afterwards, because moveNow takes items out of mother->items,
        // which would break a loop running over that same list.
        for (Item* item : mother->items)
            if (!restored.count(item)) unrecorded.push_back(item);
        for (Item* item : unrecorded) {
            const auto& homes = saves.homeFrames;
            auto home = std::lower_bound(homes.begin(), homes.end(), item, [](const auto& entry, const Item* key) {
                return std::less<const Item*>()(entry.first, key);
            });
            // The search stops at the first entry not below the item, which may belong to another
            // one, so the address is compared as well. An item with no entry or no home frame
            // stays in MOTHER.
            if (home != homes.end() && home->first == item && home->second) moveNow(item, home->second);
        }
        // Overrides the hidden state from the records for everything in the bar, so it has to
        // follow the item loop.
        if (inventory)
            for (Item* item : inventory->invItems) item->hidden = true;

        session.loading = false;
        // The saved name may be unknown or belong to a frame that is no scene; both lead to the
        // first scene. If that cannot be found either, no change of scene is started.
        Frame* named = getFrame(progress.activeSceneName.c_str());
        Scene* scene = named ? named->asScene() : nullptr;
        if (!scene) {
            logger.log(Logger::MessageWarning, "Game::loadGame() : The saved scene '", progress.activeSceneName,
                       "' is not in the world; the game starts at '", session.firstSceneName, "'.");
            progress.activeSceneName = session.firstSceneName;
            named = getFrame(progress.activeSceneName.c_str());
            scene = named ? named->asScene() : nullptr;
        }
        if (scene) translateScene(scene);
        if (resourceManager) resourceManager->rewindAllFlashes();
        if (!notice.empty()) tellPlayer(notice);
        saves.lastRestore.ok = true;
        return true;
    });
}

} // namespace gloamery
