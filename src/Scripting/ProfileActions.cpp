#include "Scripting/ProfileActions.h"

#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "Resources/ResourceManager.h"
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

namespace {

Variable* variable(const WorldContext& c, const char* name) { return c.world ? c.world->getVariable(name) : nullptr; }

Popup* popup(const WorldContext& c, const char* name)
{
    return c.world ? dynamic_cast<Popup*>(c.world->getFrame(name)) : nullptr;
}

void openPopup(const WorldContext& c, const char* name)
{
    if (Popup* p = popup(c, name)) p->open();
}

Scene* scene(const WorldContext& c, const std::string& name)
{
    return c.world ? dynamic_cast<Scene*>(c.world->getFrame(name.c_str())) : nullptr;
}

// A profile's saved game and its backup; a removed profile leaves neither
// for the next profile of its number to find.
void removeSavedGame(const User& user)
{
    for (const std::string& file : {user.getFileName(), user.getFileName() + ".bak"})
        if (std::remove(file.c_str()) == 0) logger.log(Logger::MessageInfo, "Removed the saved game ", file, ".");
}

} // namespace

void applyDifficulty(const WorldContext& c, int difficulty)
{
    if (!c.session) return;
    c.session->hintLength = difficulty == 1 ? 60.0f : 180.0f;
    c.session->showSuperGlow = difficulty == 1;
}

PlayGame::PlayGame()
{
    tagName = Tag;
    attributeName = "scene";
    bindKind = BindKind::Scene;
}

void PlayGame::execute()
{
    guarded("PlayGame::execute() : ", [&] {
        const WorldContext& c = ctx();
        UserManager* users = c.users;
        if (!c.session || !c.progress || !c.world) return;
        std::printf("PlayGame() 1\n");
        if (!users || users->getCount() == 0) {
            openPopup(c, "menuCreatePlayer");
            return;
        }
        User* user = users->getCurrentUser();
        // Profiles but none chosen: the list to choose from.
        if (!user) {
            openPopup(c, "menuPlayersPopup");
            return;
        }
        if (user->difficulty == 0) {
            openPopup(c, "menuChooseDifficultyPopup");
            return;
        }
        std::printf("PlayGame() 2\n");
        applyDifficulty(c, user->difficulty);
        Session& session = *c.session;
        if (session.loadNeeded && c.game) {
            std::printf("PlayGame() 3\n");
            session.pausedDisplay = true;
            c.game->loadGame(user->getFileName());
            session.clickToContinueNeeded = true;
            if (c.inventory) c.inventory->hintTimeLeft = 0.0f;
        }
        Progress& progress = *c.progress;
        Scene* start = scene(c, progress.activeSceneName);
        if (!start) {
            logger.log(Logger::MessageWarning, "PlayGame::execute() : There is no scene '", progress.activeSceneName,
                       "'; the game starts at '", session.firstSceneName, "'.");
            progress.activeSceneName = session.firstSceneName;
            start = scene(c, progress.activeSceneName);
        }
        if (!start) {
            logger.log(Logger::MessageError, "PlayGame::execute() : There is no scene to play in.");
            session.pausedDisplay = false;
            return;
        }
        std::printf("PlayGame() 4\n");
        progress.activeChapter = start->chapter;
        Scene* active = c.activeScene();
        std::printf("%s\t\t%d\t\t%d\n", active ? active->name.c_str() : "(none)", active ? active->chapter : -1,
                    progress.activeChapter);
        if (c.resources) c.resources->clearResources();
        const int chapter = start->chapter;
        session.itemsNeedsToBeLoaded =
            chapter >= 0 && chapter <= 5 ? session.itemsInChapter[chapter] : session.resourceEstimate;
        if (c.resources) c.resources->loadMissingResources();
        std::printf("PlayGame() 6\n");
        if (c.game) c.game->recenterPopups();
        session.pausedDisplay = false;
        if (c.game) c.game->translateScene(start);
        session.saveLoadGame = true;
        std::printf("PlayGame() 7\n");
    });
}

ChangeUser::ChangeUser() { tagName = Tag; }

void ChangeUser::execute()
{
    guarded("ChangeUser::execute() : ", [&] {
        const WorldContext& c = ctx();
        Variable* selected = variable(c, "menuPlayerSelected");
        if (selected && c.users) {
            c.users->setCurrentUser(c.users->getUser(selected->value));
            c.users->save();
            if (c.session) c.session->loadNeeded = true;
        }
        if (c.inventory) c.inventory->cancelItem();
    });
}

DeleteUser::DeleteUser() { tagName = Tag; }

void DeleteUser::execute()
{
    guarded("DeleteUser::execute() : ", [&] {
        const WorldContext& c = ctx();
        Variable* selected = variable(c, "menuPlayerSelected");
        UserManager* users = c.users;
        if (!selected || !users) return;
        const int position = selected->value;
        User* user = users->getUser(position);
        if (!user) {
            logger.log(Logger::MessageWarning, "DeleteUser::execute() : There is no player at position ", position,
                       "; nothing is deleted.");
            return;
        }
        removeSavedGame(*user);
        users->removeUser(position);
        if (!users->getCurrentUser() && users->getCount() > 0) users->setCurrentUser(users->getUser(1));
        users->save();
        if (users->getCount() == 0) {
            users->clearCurrentUser();
            if (Popup* list = popup(c, "menuPlayersPopup")) list->close();
            openPopup(c, "menuCreatePlayer");
        }
        users->showUsers();
        if (c.session) c.session->loadNeeded = true;
    });
}

CreateUser::CreateUser() { tagName = Tag; }

void CreateUser::execute()
{
    guarded("CreateUser::execute() : ", [&] {
        const WorldContext& c = ctx();
        UserManager* users = c.users;
        if (!variable(c, "menuPlayerSelected") || !users) return;
        Item* blocker = c.world ? c.world->getItem("menuCreateNameBlocker") : nullptr;
        if (blocker && !blocker->hidden) return;
        const std::string name = users->newUsername;
        if (name.empty() || users->checkIfNameAlreadyExist(name.c_str())) {
            logger.log(Logger::MessageWarning, "CreateUser::execute() : The name '", name,
                       name.empty() ? "' is empty" : "' is taken", "; no player is created.");
            return;
        }
        if (!users->addUser(name.c_str())) return;
        User* created = users->users.back().get();
        users->setCurrentUser(created);
        // A new profile starts a new game, whatever a profile of its number left.
        removeSavedGame(*created);
        users->save();
        users->showUsers();
        if (c.session) c.session->loadNeeded = true;
    });
}

ResetNewUsername::ResetNewUsername() { tagName = Tag; }

void ResetNewUsername::execute()
{
    if (UserManager* users = ctx().users)
        if (users->newUsername == "Guest") users->newUsername.clear();
}

SetDifficulty::SetDifficulty() { tagName = Tag; }

void SetDifficulty::execute()
{
    guarded("SetDifficulty::execute() : ", [&] {
        const WorldContext& c = ctx();
        Variable* chosen = variable(c, "menuDifficulty");
        User* user = c.users ? c.users->getCurrentUser() : nullptr;
        if (!chosen || !user) return;
        user->difficulty = chosen->value;
        applyDifficulty(c, user->difficulty);
        c.users->save();
    });
}
