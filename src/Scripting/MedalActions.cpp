/*
 * Each action here keeps what it needs from its XML element and, when run, passes it to the medal
 * rules or marks it in the player's progress. Reading and running are separate: readNumber fills
 * the action's field, and execute later uses whatever the field holds, reaching the shared
 * Progress through ctx(). The mini-game actions put their number through miniGame() before they
 * index a flag array.
 */
#include "Scripting/MedalActions.h"

#include "Lumo/Trace.h"
#include "Base/AttributeReader.h"
#include "Settings/Config.h"
#include "World/InventoryBar.h"
#include "World/Medals.h"
#include "World/Progress.h"
#include "World/WorldContext.h"

#include <cstdio>

namespace gloamery {

namespace {

// The result guards direct array indexing, so both ends count: 0 and 11 pass, 12 and the unread
// default -1 do not.
bool miniGame(int number) { return number >= 0 && number <= 11; }

// The common reading, then one whole-number attribute.
bool readNumber(Action& action, XmlElement* element, const char* name, int& out)
{
    // The qualified name calls the base version; a plain read() would dispatch to the override
    // that called this helper and recurse without end.
    if (!action.Action::read(element)) return false;
    AttributeReader::on(element).readInt(name, out);
    return true;
}

} // namespace

CheckMedal::CheckMedal() { tagName = Tag; }

bool CheckMedal::read(XmlElement* element)
{
    return readNumber(*this, element, "medalType", medalType);
}

void CheckMedal::execute()
{
    lumo::Trace::out("MD: %d\n", medalType);
    const WorldContext& c = ctx();
    if (!c.config->thresholds) return;
    Medals::check(medalType, *c.progress, *c.config->thresholds, c.activeScene(), c.inventory);
}

FinishedHOScene::FinishedHOScene() { tagName = Tag; }

void FinishedHOScene::execute()
{
    Medals::finishedHoScene(*ctx().progress);
}

FinishedMinigame::FinishedMinigame() { tagName = Tag; }

bool FinishedMinigame::read(XmlElement* element)
{
    return readNumber(*this, element, "minigameID", minigameID);
}

void FinishedMinigame::execute()
{
    Progress* p = ctx().progress;
    if (!miniGame(minigameID)) return;
    p->finishedMinigame[minigameID] = true;
    // Reached only with a valid number, so a bad one leaves this display flag alone too.
    p->showMinigameTimeLeft = false;
}

SkippedMinigame::SkippedMinigame() { tagName = Tag; }

bool SkippedMinigame::read(XmlElement* element)
{
    return readNumber(*this, element, "minigameID", minigameID);
}

void SkippedMinigame::execute()
{
    Progress* p = ctx().progress;
    if (miniGame(minigameID)) p->minigameSkipped[minigameID] = true;
}

StartMinigameTime::StartMinigameTime() { tagName = Tag; }

bool StartMinigameTime::read(XmlElement* element)
{
    return readNumber(*this, element, "minigameNumber", minigameNumber);
}

void StartMinigameTime::execute()
{
    Progress* p = ctx().progress;
    if (miniGame(minigameNumber)) p->minigameTimeStarted[minigameNumber] = true;
}

} // namespace gloamery
