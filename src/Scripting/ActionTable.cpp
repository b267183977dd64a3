// The action tag table: the one place that maps an element tag to the class
// that implements it. readAction takes the first entry whose tag is equal.

#include "Scripting/Action.h"
#include "Scripting/ConnectToItem.h"
#include "Scripting/HighlightActions.h"
#include "Scripting/InventoryActions.h"
#include "Scripting/ItemActions.h"
#include "Scripting/MoveThroughLabyrinth.h"
#include "Scripting/RotateItem.h"
#include "Scripting/MedalActions.h"
#include "Scripting/ProfileActions.h"
#include "Scripting/SceneActions.h"
#include "Base/KindTable.h"
#include "Scripting/VariableActions.h"

namespace {

template <class Kind> constexpr KindEntry<Action> entry(const char* className)
{
    return kindEntry<Action, Kind>(className);
}

#define ACTION(Kind) entry<Kind>(#Kind)

// Kinds not built yet are absent, so their tags
// yield no action, like any unknown tag.
const KindEntry<Action> actionTable[] = {
    ACTION(Hide),
    ACTION(FadeAway),
    ACTION(ExecItem),
    ACTION(SetHintable),
    ACTION(SetUnhintable),
    ACTION(IncVariable),
    ACTION(ShiftAndIncVariable),
    ACTION(SetVariable),
    ACTION(AssignVariable),
    ACTION(Show),
    ACTION(FadeIn),
    ACTION(MoveWithMouse),
    ACTION(MoveItem),
    ACTION(RestartAnimation),
    ACTION(InvertVariable),
    ACTION(RotateItem),
    ACTION(GiveSuperGlow),
    ACTION(TakeSuperGlow),
    ACTION(SimulateClick),
    ACTION(SpecialAppearance),
    ACTION(ChangeScene),
    ACTION(ChangeCursor),
    ACTION(ShowTitle),
    ACTION(ShowErrorTitle),
    ACTION(ChangeAttachedTitle),
    ACTION(ChangeFrameBackground),
    ACTION(ChangeGlobalLight),
    ACTION(ShowPopup),
    ACTION(ClosePopup),
    ACTION(PlayMusic),
    ACTION(StopMusic),
    ACTION(PlaySoundEffect),
    ACTION(LoopSoundEffect),
    ACTION(StopSound),
    ACTION(ChangeChapter),
    ACTION(PlayGame),
    ACTION(ChangeUser),
    ACTION(DeleteUser),
    ACTION(CreateUser),
    ACTION(ResetNewUsername),
    ACTION(SetDifficulty),
    ACTION(SaveOptions),
    ACTION(ToggleFullscreen),
    ACTION(ChangeMusicVolume),
    ACTION(ChangeSoundVolume),
    ACTION(Quit),
    ACTION(QuitAndOpenSurvey),
    ACTION(ConstantHighlight),
    ACTION(HookToMouse),
    ACTION(Unhook),
    ACTION(PickUpSpecial),
    ACTION(MoveToHint),
    ACTION(MoveToInv),
    ACTION(Collect),
    ACTION(Reveal),
    ACTION(ChangeImage),
    ACTION(RemoveFromInv),
    ACTION(CancelItem),
    ACTION(ConsumeItem),
    ACTION(GiveItem),
    ACTION(AddToGuidebook),
    ACTION(ConnectToItem),
    ACTION(MoveThroughLabyrinth),
    ACTION(CheckMedal),
    ACTION(FinishedHOScene),
    ACTION(FinishedMinigame),
    ACTION(SkippedMinigame),
    ACTION(StartMinigameTime),
};

#undef ACTION

} // namespace

std::unique_ptr<Action> Action::create(const std::string& tag) { return createNamedKind(actionTable, tag); }

std::vector<std::string> Action::tags() { return kindTags(actionTable); }
