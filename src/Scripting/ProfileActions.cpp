/*
 * Carries the menu's choices into the user list, the session and the saved games. Choosing,
 * creating and deleting a user save the list and set session.loadNeeded; PlayGame sees that flag
 * and loads the current user's file before it enters a scene. PlayGame is a chain of gates: while
 * a user or a difficulty is missing it opens the matching popup and returns, and a later run gets
 * further.
 */
#include "Scripting/ProfileActions.h"

#include "Lumo/Trace.h"
#include "Base/Logger.h"
#include "Resources/ResourceRegistry.h"
#include "World/GameControl.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Progress.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/Variable.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <cstdio>
#include <string>

namespace gloamery {

namespace {

Variable* variable(const WorldContext& c, const char* name) { return c.world->getVariable(name); }

// Null both for an unknown name and for a frame that is not a popup, so callers need a single
// test.
Popup* popup(const WorldContext& c, const char* name)
{
    Frame* frame = c.world->getFrame(name);
    return frame ? frame->asPopup() : nullptr;
}

void openPopup(const WorldContext& c, const char* name)
{
    if (Popup* p = popup(c, name)) p->open();
}

Scene* scene(const WorldContext& c, const std::string& name)
{
    Frame* frame = c.world->getFrame(name.c_str());
    return frame ? frame->asScene() : nullptr;
}

// A profile's saved game and its backup; a removed profile leaves neither
// for the next profile of its number to find.
void removeSavedGame(const User& user)
{
    // std::remove returns 0 on success, so a save or backup that does not exist passes without a
    // log line.
    for (const std::string& file : {user.getFileName(), user.getFileName() + ".bak"})
        if (std::remove(file.c_str()) == 0) logger.log(Logger::MessageInfo, "Removed the saved game ", file, ".");
}

} // namespace

void applyDifficulty(const WorldContext& c, int difficulty)
{
    // Both settings are overwritten on every call, so nothing of an earlier user's difficulty
    // remains.
    c.session->hintLength = difficulty == 1 ? 60.0f : 180.0f;
    c.session->showSuperGlow = difficulty == 1;
}

PlayGame::PlayGame()
{
    tagName = Tag;
    attributeName = "scene";
}

void PlayGame::execute()
{
    const WorldContext& c = ctx();
    UserManager* users = c.users;
    lumo::Trace::out("PlayGame() 1\n");
    // The empty list is tested first, so that a player without any profile gets the name popup and
    // not a list with nothing in it.
    if (users->getCount() == 0) {
        openPopup(c, "menuCreatePlayer");
        return;
    }
    User* user = users->getCurrentUser();
    // Profiles but none chosen: the list to choose from.
    if (!user) {
        openPopup(c, "menuPlayersPopup");
        return;
    }
    // Zero counts as not chosen yet; once SetDifficulty has stored another value, a later run
    // passes this gate.
    if (user->difficulty == 0) {
        openPopup(c, "menuChooseDifficultyPopup");
        return;
    }
    lumo::Trace::out("PlayGame() 2\n");
    applyDifficulty(c, user->difficulty);
    Session& session = *c.session;
    // Without the flag, the progress already in memory is played on as it stands.
    if (session.loadNeeded) {
        lumo::Trace::out("PlayGame() 3\n");
        // Both exits below set this back to false, including the one that finds no scene; a new
        // exit has to do the same.
        session.pausedDisplay = true;
        c.game->loadGame(user->getFileName());
        session.clickToContinueNeeded = true;
        c.inventory->resetHintTime();
    }
    Progress& progress = *c.progress;
    // Looked up after the load, so that the scene name in force by then is the one used.
    Scene* start = scene(c, progress.activeSceneName);
    if (!start) {
        logger.log(Logger::MessageWarning, "PlayGame::execute() : There is no scene '", progress.activeSceneName,
                   "'; the game starts at '", session.firstSceneName, "'.");
        progress.activeSceneName = session.firstSceneName;
        start = scene(c, progress.activeSceneName);
    }
    // Still null only when the first scene is missing as well; activeSceneName then keeps that
    // first scene's name.
    if (!start) {
        logger.log(Logger::MessageError, "PlayGame::execute() : There is no scene to play in.");
        session.pausedDisplay = false;
        return;
    }
    lumo::Trace::out("PlayGame() 4\n");
    // Taken from the scene that was found, so chapter and scene agree even after the fallback.
    progress.activeChapter = start->chapter;
    Scene* active = c.activeScene();
    lumo::Trace::out("%s\t\t%d\t\t%d\n", active ? active->name.c_str() : "(none)", active ? active->chapter : -1,
                progress.activeChapter);
    c.resources->clearResources();
    const int chapter = start->chapter;
    // The range test protects the table: a scene of chapter 5 uses itemsInChapter[5], one of
    // chapter 6 or -1 the general estimate.
    session.itemsNeedsToBeLoaded =
        chapter >= 0 && chapter <= 5 ? session.itemsInChapter[chapter] : session.resourceEstimate;
    c.resources->loadMissingResources();
    lumo::Trace::out("PlayGame() 6\n");
    c.game->recenterPopups();
    session.pausedDisplay = false;
    c.game->translateScene(start);
    session.saveLoadGame = true;
    lumo::Trace::out("PlayGame() 7\n");
}

ChangeUser::ChangeUser() { tagName = Tag; }

void ChangeUser::execute()
{
    const WorldContext& c = ctx();
    Variable* selected = variable(c, "menuPlayerSelected");
    // Without the variable no user is switched, yet cancelItem below still runs.
    if (selected) {
        c.users->setCurrentUser(c.users->getUser(selected->value));
        c.users->save();
        // The progress in memory may belong to another user, so the next PlayGame has to load.
        c.session->loadNeeded = true;
    }
    c.inventory->cancelItem();
}

DeleteUser::DeleteUser() { tagName = Tag; }

void DeleteUser::execute()
{
    const WorldContext& c = ctx();
    Variable* selected = variable(c, "menuPlayerSelected");
    UserManager* users = c.users;
    if (!selected) return;
    const int position = selected->value;
    User* user = users->getUser(position);
    if (!user) {
        logger.log(Logger::MessageWarning, "DeleteUser::execute() : There is no player at position ", position,
                   "; nothing is deleted.");
        return;
    }
    // The files go first, because their names come from the user object, which is not touched
    // again after removeUser.
    removeSavedGame(*user);
    users->removeUser(position);
    // When the removal leaves no current user but others remain, the one at position 1 takes over.
    if (!users->getCurrentUser() && users->getCount() > 0) users->setCurrentUser(users->getUser(1));
    users->save();
    if (users->getCount() == 0) {
        users->clearCurrentUser();
        if (Popup* list = popup(c, "menuPlayersPopup")) list->close();
        openPopup(c, "menuCreatePlayer");
    }
    users->showUsers();
    c.session->loadNeeded = true;
}

CreateUser::CreateUser() { tagName = Tag; }

void CreateUser::execute()
{
    const WorldContext& c = ctx();
    UserManager* users = c.users;
    if (!variable(c, "menuPlayerSelected")) return;
    Item* blocker = c.world->getItem("menuCreateNameBlocker");
    // A visible blocker item refuses the creation; a hidden or missing one lets it go on.
    if (blocker && !blocker->hidden) return;
    const std::string name = users->newUsername;
    if (name.empty() || users->checkIfNameAlreadyExist(name.c_str())) {
        logger.log(Logger::MessageWarning, "CreateUser::execute() : The name '", name,
                   name.empty() ? "' is empty" : "' is taken", "; no player is created.");
        return;
    }
    if (!users->addUser(name.c_str())) return;
    // Relies on addUser appending: the new user is taken from the end of the list.
    User* created = users->users.back().get();
    users->setCurrentUser(created);
    // A new profile starts a new game, whatever a profile of its number left.
    removeSavedGame(*created);
    users->save();
    users->showUsers();
    c.session->loadNeeded = true;
}

ResetNewUsername::ResetNewUsername() { tagName = Tag; }

void ResetNewUsername::execute()
{
    UserManager* users = ctx().users;
    // Only this exact text is cleared; "guest" or "Guest2" stays as the name.
    if (users->newUsername == "Guest") users->newUsername.clear();
}

SetDifficulty::SetDifficulty() { tagName = Tag; }

void SetDifficulty::execute()
{
    const WorldContext& c = ctx();
    Variable* chosen = variable(c, "menuDifficulty");
    User* user = c.users->getCurrentUser();
    if (!chosen || !user) return;
    user->difficulty = chosen->value;
    // Applied here as well, so the choice takes effect in the session without waiting for
    // PlayGame.
    applyDifficulty(c, user->difficulty);
    c.users->save();
}

} // namespace gloamery
