#ifndef GLOAMERY_MEDALTHRESHOLDS_H
#define GLOAMERY_MEDALTHRESHOLDS_H

namespace gloamery {

// The three levels of each medal counted in play, as config.xml sets them
// (times in milliseconds); a level the configuration does not give stays 0.
struct MedalThresholds {
    int finishedMinigames1 = 0, finishedMinigames2 = 0, finishedMinigames3 = 0;
    int hoItemsFoundNumber1 = 0, hoItemsFoundNumber2 = 0, hoItemsFoundNumber3 = 0;
    int hoItemsFoundTime1 = 0, hoItemsFoundTime2 = 0, hoItemsFoundTime3 = 0;
    int chapterHintUsage1 = 0, chapterHintUsage2 = 0, chapterHintUsage3 = 0;
    int hoSceneHintsUsed1 = 0, hoSceneHintsUsed2 = 0, hoSceneHintsUsed3 = 0;
    int chapterTimeSpent1 = 0, chapterTimeSpent2 = 0, chapterTimeSpent3 = 0;
    int hoScenesInRowNumber1 = 0, hoScenesInRowNumber2 = 0, hoScenesInRowNumber3 = 0;
    int hoScenesInRowTime1 = 0, hoScenesInRowTime2 = 0, hoScenesInRowTime3 = 0;
    int hoSceneFinishedIn1 = 0, hoSceneFinishedIn2 = 0, hoSceneFinishedIn3 = 0;
};

} // namespace gloamery

#endif
