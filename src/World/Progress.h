#ifndef GLOAMERY_PROGRESS_H
#define GLOAMERY_PROGRESS_H

#include <cstdint>
#include <string>

// The player's progress that a saved game keeps for the game as a whole:
// exactly the fields of the game record, in the record's order, so that one
// object is what the archive writes and reads.
class Progress {
public:
    std::string activeSceneName;
    int chapterHintUsage = 0;
    uint32_t chapterTimeSpent = 0;
    bool achievements[21] = {};
    unsigned int timeSinceHoFinished[4] = {10000000, 10000000, 10000000, 10000000};
    bool finishedMinigame[12] = {};
    bool minigameSkipped[12] = {};
    int finishedHiddenObjectGamesWithoutHint = 0;
    int activeChapter = 0;
    int guidebookPagesCount = 0;
    unsigned int minigameTimeLeft[12] = {180000, 180000, 180000, 180000, 180000, 180000,
                                         180000, 180000, 180000, 180000, 180000, 180000};
    bool minigameTimeStarted[12] = {};
    bool showMinigameTimeLeft = false;
    int trackingMinigame = 0;
    int eyesFound = 0;
};

#endif
