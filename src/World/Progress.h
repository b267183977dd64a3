#ifndef GLOAMERY_PROGRESS_H
#define GLOAMERY_PROGRESS_H

#include <cstdint>
#include <string>

namespace gloamery {

// The game record of a saved game: exactly its fields, in the record's
// order. A saved game is read into one of these, never into the live game.
class GameRecord {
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

// The player's progress that a saved game keeps for the game as a whole:
// the game record's values, and the guidebook page numbers collected (the
// pages themselves are the inventory's).
class Progress : public GameRecord {
public:
    static constexpr int kGuidebookPages = 200;
    bool guidebookHasPage[kGuidebookPages] = {};
};

} // namespace gloamery

#endif
