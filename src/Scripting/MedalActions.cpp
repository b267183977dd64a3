#include "Scripting/MedalActions.h"

#include "Base/Guarded.h"
#include "Scripting/ScriptText.h"
#include "Settings/Config.h"
#include "World/Inventory.h"
#include "World/Medals.h"
#include "World/Progress.h"
#include "World/WorldContext.h"

#include <cstdio>

namespace {

bool miniGame(int number) { return number >= 0 && number <= 11; }

// The common reading, then one whole-number attribute.
bool readNumber(Action& action, TiXmlElement* element, const char* name, int& out)
{
    if (!action.Action::read(element)) return false;
    ScriptText::readInt(element, name, out);
    return true;
}

} // namespace

CheckMedal::CheckMedal() { tagName = Tag; }

bool CheckMedal::read(TiXmlElement* element)
{
    return guarded("CheckMedal::read() : ", false, [&] { return readNumber(*this, element, "medalType", medalType); });
}

void CheckMedal::execute()
{
    guarded("CheckMedal::execute() : ", [&] {
        std::printf("MD: %d\n", medalType);
        const WorldContext& c = ctx();
        if (!c.progress || !c.config || !c.config->thresholds) return;
        Medals::check(medalType, *c.progress, *c.config->thresholds, c.activeScene(), c.inventory);
    });
}

FinishedHOScene::FinishedHOScene() { tagName = Tag; }

void FinishedHOScene::execute()
{
    guarded("FinishedHOScene::execute() : ", [&] {
        if (Progress* p = ctx().progress) Medals::finishedHoScene(*p);
    });
}

FinishedMinigame::FinishedMinigame() { tagName = Tag; }

bool FinishedMinigame::read(TiXmlElement* element)
{
    return guarded("FinishedMinigame::read() : ", false,
                   [&] { return readNumber(*this, element, "minigameID", minigameID); });
}

void FinishedMinigame::execute()
{
    guarded("FinishedMinigame::execute() : ", [&] {
        Progress* p = ctx().progress;
        if (!p || !miniGame(minigameID)) return;
        p->finishedMinigame[minigameID] = true;
        p->showMinigameTimeLeft = false;
    });
}

SkippedMinigame::SkippedMinigame() { tagName = Tag; }

bool SkippedMinigame::read(TiXmlElement* element)
{
    return guarded("SkippedMinigame::read() : ", false,
                   [&] { return readNumber(*this, element, "minigameID", minigameID); });
}

void SkippedMinigame::execute()
{
    guarded("SkippedMinigame::execute() : ", [&] {
        Progress* p = ctx().progress;
        if (p && miniGame(minigameID)) p->minigameSkipped[minigameID] = true;
    });
}

StartMinigameTime::StartMinigameTime() { tagName = Tag; }

bool StartMinigameTime::read(TiXmlElement* element)
{
    return guarded("StartMinigameTime::read() : ", false,
                   [&] { return readNumber(*this, element, "minigameNumber", minigameNumber); });
}

void StartMinigameTime::execute()
{
    guarded("StartMinigameTime::execute() : ", [&] {
        Progress* p = ctx().progress;
        if (p && miniGame(minigameNumber)) p->minigameTimeStarted[minigameNumber] = true;
    });
}
