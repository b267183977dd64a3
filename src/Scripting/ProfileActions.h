#ifndef GLOAMERY_PROFILEACTIONS_H
#define GLOAMERY_PROFILEACTIONS_H

#include "Scripting/BindableAction.h"

namespace gloamery {

class WorldContext;

// The main menu's player-profile verbs: play (or resume) the current
// profile's game, choose, create and delete profiles, reset the typed name
// and choose the difficulty. The menu hands them its choices through the
// variables "menuPlayerSelected" (a 1-based position in the profile list)
// and "menuDifficulty".

// Difficulty 1 recharges the hint in 60 s and marks the super-glow item;
// every other difficulty in 180 s, without the mark.
void applyDifficulty(const WorldContext& context, int difficulty);

class PlayGame : public BindableAction {
public:
    static constexpr const char* Tag = "actPlayGame";
    PlayGame();
    void execute() override;
};

class ChangeUser : public Action {
public:
    static constexpr const char* Tag = "actChangeUser";
    ChangeUser();
    void execute() override;
};

class DeleteUser : public Action {
public:
    static constexpr const char* Tag = "actDeleteUser";
    DeleteUser();
    void execute() override;
};

class CreateUser : public Action {
public:
    static constexpr const char* Tag = "actCreateUser";
    CreateUser();
    void execute() override;
};

class ResetNewUsername : public Action {
public:
    static constexpr const char* Tag = "actResetNewUsername";
    ResetNewUsername();
    void execute() override;
};

class SetDifficulty : public Action {
public:
    static constexpr const char* Tag = "actSetDifficulty";
    SetDifficulty();
    void execute() override;
};

} // namespace gloamery

#endif
