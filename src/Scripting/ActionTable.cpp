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
    KIND_SLOT_ROW(Action, Hide, Item),
    KIND_SLOT_ROW(Action, FadeAway, Item),
    KIND_SLOT_ROW(Action, ExecItem, Item),
    KIND_SLOT_ROW(Action, SetHintable, Item),
    KIND_SLOT_ROW(Action, SetUnhintable, Item),
    KIND_SLOT_ROW(Action, IncVariable, Variable),
    KIND_SLOT_ROW(Action, ShiftAndIncVariable, Variable),
    KIND_SLOT_ROW(Action, SetVariable, Variable),
    KIND_ROW(Action, AssignVariable),
    KIND_SLOT_ROW(Action, Show, Item),
    KIND_SLOT_ROW(Action, FadeIn, Item),
    KIND_ROW(Action, MoveWithMouse),
    KIND_SLOT_ROW(Action, MoveItem, Item),
    KIND_SLOT_ROW(Action, RestartAnimation, Item),
    KIND_SLOT_ROW(Action, InvertVariable, Variable),
    KIND_SLOT_ROW(Action, RotateItem, RotatingItem),
    KIND_SLOT_ROW(Action, GiveSuperGlow, Item),
    KIND_SLOT_ROW(Action, TakeSuperGlow, Item),
    KIND_SLOT_ROW(Action, SimulateClick, Item),
    KIND_SLOT_ROW(Action, SpecialAppearance, Item),
    KIND_SLOT_ROW(Action, ChangeScene, Scene),
    KIND_ROW(Action, ChangeCursor),
    KIND_ROW(Action, ShowTitle),
    KIND_ROW(Action, ShowErrorTitle),
    KIND_SLOT_ROW(Action, ChangeAttachedTitle, Frame),
    KIND_ROW(Action, ChangeFrameBackground),
    KIND_ROW(Action, ChangeGlobalLight),
    KIND_SLOT_ROW(Action, ShowPopup, Popup),
    KIND_SLOT_ROW(Action, ClosePopup, Popup),
    KIND_ROW(Action, PlayMusic),
    KIND_ROW(Action, StopMusic),
    KIND_ROW(Action, PlaySoundEffect),
    KIND_ROW(Action, LoopSoundEffect),
    KIND_ROW(Action, StopSound),
    KIND_ROW(Action, ChangeChapter),
    KIND_SLOT_ROW(Action, PlayGame, Scene),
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
    KIND_SLOT_ROW(Action, HookToMouse, SelectableItem),
    KIND_ROW(Action, Unhook),
    KIND_ROW(Action, PickUpSpecial),
    KIND_ROW(Action, MoveToHint),
    KIND_ROW(Action, MoveToInv),
    KIND_ROW(Action, Collect),
    KIND_ROW(Action, Reveal),
    KIND_ROW(Action, ChangeImage),
    KIND_SLOT_ROW(Action, RemoveFromInv, Item),
    KIND_ROW(Action, CancelItem),
    KIND_SLOT_ROW(Action, ConsumeItem, Item),
    KIND_SLOT_ROW(Action, GiveItem, Item),
    KIND_ROW(Action, AddToGuidebook),
    KIND_SLOT_ROW(Action, ConnectToItem, ConnectableItem),
    KIND_SLOT_ROW(Action, MoveThroughLabyrinth, LabyrinthItem),
    KIND_ROW(Action, CheckMedal),
    KIND_ROW(Action, FinishedHOScene),
    KIND_ROW(Action, FinishedMinigame),
    KIND_ROW(Action, SkippedMinigame),
    KIND_ROW(Action, StartMinigameTime),
};

} // namespace

// Looks the tag up in the table above and returns a bare action: it has read nothing and has no
// context yet, so ctx() yields WorldContext::none() until readAction() sets one. A slot row also
// carries the kind its object must have. RotateItem, for instance, accepts a RotatingItem where
// Hide accepts an Item, and a BindableAction stores that kind in bindKind. This has to happen
// before read(), which passes bindKind on with the binding request. An unknown tag gives null,
// which readAction() returns to its caller as it is.
std::unique_ptr<Action> Action::create(std::string_view tag)
{
    return createSlottedKind(actionTable, tag);
}

// Built from the same table as create(), so the two cannot disagree: a new row makes its tag both
// creatable and listed, and removing a row takes it out of both, after which readAction() returns
// null for that tag. The caller gets its own vector and may sort or change it without touching the
// table. Condition tags are not included; they come from Condition::tags(), which has a table of
// its own.
std::vector<std::string> Action::tags() { return kindTags(actionTable); }

} // namespace gloamery
