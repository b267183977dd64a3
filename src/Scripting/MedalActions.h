#ifndef GLOAMERY_MEDALACTIONS_H
#define GLOAMERY_MEDALACTIONS_H

#include "Scripting/Action.h"

// The play statistics and the medals: the world says when a rule is tested
// and when a hidden-object scene or a mini-game is over.

namespace gloamery {

class XmlElement;

// Runs the medal rule `medalType` (1 .. 8; 0 without the attribute: nothing).
class CheckMedal : public Action {
public:
    static constexpr const char* Tag = "actCheckMedal";
    CheckMedal();
    bool read(XmlElement* element) override;
    void execute() override;

    int medalType = 0;
};

// A hidden-object scene is finished: its time joins the finish times.
class FinishedHOScene : public Action {
public:
    static constexpr const char* Tag = "actFinishedHOScene";
    FinishedHOScene();
    void execute() override;
};

// Mini-game `minigameID` (0 .. 11) is finished; the skip meter goes.
class FinishedMinigame : public Action {
public:
    static constexpr const char* Tag = "actFinishedMinigame";
    FinishedMinigame();
    bool read(XmlElement* element) override;
    void execute() override;

    int minigameID = -1;
};

// Mini-game `minigameID` (0 .. 11) was skipped.
class SkippedMinigame : public Action {
public:
    static constexpr const char* Tag = "actSkippedMinigame";
    SkippedMinigame();
    bool read(XmlElement* element) override;
    void execute() override;

    int minigameID = -1;
};

// Mini-game `minigameNumber`'s time budget starts to run (it is never refilled).
class StartMinigameTime : public Action {
public:
    static constexpr const char* Tag = "actStartMinigameTime";
    StartMinigameTime();
    bool read(XmlElement* element) override;
    void execute() override;

    int minigameNumber = -1;
};

} // namespace gloamery

#endif
