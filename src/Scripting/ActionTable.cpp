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

template <class Kind> constexpr KindEntry<Action> entry() { return kindEntry<Action, Kind>(); }

// Kinds not built yet are absent, so their tags
// yield no action, like any unknown tag.
const KindEntry<Action> actionTable[] = {
    entry<Hide>(),
    entry<FadeAway>(),
    entry<ExecItem>(),
    entry<SetHintable>(),
    entry<SetUnhintable>(),
    entry<IncVariable>(),
    entry<ShiftAndIncVariable>(),
    entry<SetVariable>(),
    entry<AssignVariable>(),
    entry<Show>(),
    entry<FadeIn>(),
    entry<MoveWithMouse>(),
    entry<MoveItem>(),
    entry<RestartAnimation>(),
    entry<InvertVariable>(),
    entry<RotateItem>(),
    entry<GiveSuperGlow>(),
    entry<TakeSuperGlow>(),
    entry<SimulateClick>(),
    entry<SpecialAppearance>(),
    entry<ChangeScene>(),
    entry<ChangeCursor>(),
    entry<ShowTitle>(),
    entry<ShowErrorTitle>(),
    entry<ChangeAttachedTitle>(),
    entry<ChangeFrameBackground>(),
    entry<ChangeGlobalLight>(),
    entry<ShowPopup>(),
    entry<ClosePopup>(),
    entry<PlayMusic>(),
    entry<StopMusic>(),
    entry<PlaySoundEffect>(),
    entry<LoopSoundEffect>(),
    entry<StopSound>(),
    entry<ChangeChapter>(),
    entry<PlayGame>(),
    entry<ChangeUser>(),
    entry<DeleteUser>(),
    entry<CreateUser>(),
    entry<ResetNewUsername>(),
    entry<SetDifficulty>(),
    entry<SaveOptions>(),
    entry<ToggleFullscreen>(),
    entry<ChangeMusicVolume>(),
    entry<ChangeSoundVolume>(),
    entry<Quit>(),
    entry<QuitAndOpenSurvey>(),
    entry<ConstantHighlight>(),
    entry<HookToMouse>(),
    entry<Unhook>(),
    entry<PickUpSpecial>(),
    entry<MoveToHint>(),
    entry<MoveToInv>(),
    entry<Collect>(),
    entry<Reveal>(),
    entry<ChangeImage>(),
    entry<RemoveFromInv>(),
    entry<CancelItem>(),
    entry<ConsumeItem>(),
    entry<GiveItem>(),
    entry<AddToGuidebook>(),
    entry<ConnectToItem>(),
    entry<MoveThroughLabyrinth>(),
    entry<CheckMedal>(),
    entry<FinishedHOScene>(),
    entry<FinishedMinigame>(),
    entry<SkippedMinigame>(),
    entry<StartMinigameTime>(),
};

} // namespace

std::unique_ptr<Action> Action::create(const std::string& tag) { return createKind(actionTable, tag); }

std::vector<std::string> Action::tags() { return kindTags(actionTable); }
