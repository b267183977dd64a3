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

namespace gloamery {

namespace {

// Kinds not built yet are absent, so their tags
// yield no action, like any unknown tag.
const KindEntry<Action> actionTable[] = {
    KIND_ROW(Action, Hide),
    KIND_ROW(Action, FadeAway),
    KIND_ROW(Action, ExecItem),
    KIND_ROW(Action, SetHintable),
    KIND_ROW(Action, SetUnhintable),
    KIND_ROW(Action, IncVariable),
    KIND_ROW(Action, ShiftAndIncVariable),
    KIND_ROW(Action, SetVariable),
    KIND_ROW(Action, AssignVariable),
    KIND_ROW(Action, Show),
    KIND_ROW(Action, FadeIn),
    KIND_ROW(Action, MoveWithMouse),
    KIND_ROW(Action, MoveItem),
    KIND_ROW(Action, RestartAnimation),
    KIND_ROW(Action, InvertVariable),
    KIND_ROW(Action, RotateItem),
    KIND_ROW(Action, GiveSuperGlow),
    KIND_ROW(Action, TakeSuperGlow),
    KIND_ROW(Action, SimulateClick),
    KIND_ROW(Action, SpecialAppearance),
    KIND_ROW(Action, ChangeScene),
    KIND_ROW(Action, ChangeCursor),
    KIND_ROW(Action, ShowTitle),
    KIND_ROW(Action, ShowErrorTitle),
    KIND_ROW(Action, ChangeAttachedTitle),
    KIND_ROW(Action, ChangeFrameBackground),
    KIND_ROW(Action, ChangeGlobalLight),
    KIND_ROW(Action, ShowPopup),
    KIND_ROW(Action, ClosePopup),
    KIND_ROW(Action, PlayMusic),
    KIND_ROW(Action, StopMusic),
    KIND_ROW(Action, PlaySoundEffect),
    KIND_ROW(Action, LoopSoundEffect),
    KIND_ROW(Action, StopSound),
    KIND_ROW(Action, ChangeChapter),
    KIND_ROW(Action, PlayGame),
    KIND_ROW(Action, ChangeUser),
    KIND_ROW(Action, DeleteUser),
    KIND_ROW(Action, CreateUser),
    KIND_ROW(Action, ResetNewUsername),
    KIND_ROW(Action, SetDifficulty),
    KIND_ROW(Action, SaveOptions),
    KIND_ROW(Action, ToggleFullscreen),
    KIND_ROW(Action, ChangeMusicVolume),
    KIND_ROW(Action, ChangeSoundVolume),
    KIND_ROW(Action, Quit),
    KIND_ROW(Action, QuitAndOpenSurvey),
    KIND_ROW(Action, ConstantHighlight),
    KIND_ROW(Action, HookToMouse),
    KIND_ROW(Action, Unhook),
    KIND_ROW(Action, PickUpSpecial),
    KIND_ROW(Action, MoveToHint),
    KIND_ROW(Action, MoveToInv),
    KIND_ROW(Action, Collect),
    KIND_ROW(Action, Reveal),
    KIND_ROW(Action, ChangeImage),
    KIND_ROW(Action, RemoveFromInv),
    KIND_ROW(Action, CancelItem),
    KIND_ROW(Action, ConsumeItem),
    KIND_ROW(Action, GiveItem),
    KIND_ROW(Action, AddToGuidebook),
    KIND_ROW(Action, ConnectToItem),
    KIND_ROW(Action, MoveThroughLabyrinth),
    KIND_ROW(Action, CheckMedal),
    KIND_ROW(Action, FinishedHOScene),
    KIND_ROW(Action, FinishedMinigame),
    KIND_ROW(Action, SkippedMinigame),
    KIND_ROW(Action, StartMinigameTime),
};

} // namespace

std::unique_ptr<Action> Action::create(std::string_view tag) { return createNamedKind(actionTable, tag); }

std::vector<std::string> Action::tags() { return kindTags(actionTable); }

} // namespace gloamery
