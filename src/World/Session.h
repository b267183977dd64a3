#ifndef GLOAMERY_SESSION_H
#define GLOAMERY_SESSION_H

#include "Base/Fader.h"
#include "Lumo/PrimitiveTypes.h"
#include "Lumo/Timer.h"

#include <cstdint>
#include <string>

namespace gloamery {

class Item;
class Resource;
class Scene;
class SelectableItem;

// The state of this run that no saved game keeps: the scene transition, the
// pass timing, music levels, window focus, the loading display, the cursor,
// the click token and the click penalty.
class Session {
public:
    Session() { clickPenaltyTimer.SetInterval(3000); }

    // The click token: free at the start of each update pass, taken by the
    // first object that uses the click.
    bool gotInput() const { return input; }
    void giveInput() { input = true; }
    // A non-null cursor replaces this pass's cursor.
    void setCurstor(Resource* newCursor)
    {
        if (newCursor) cursor = newCursor;
    }

    // Scenes.
    Scene* activeScene = nullptr;
    Scene* nextScene = nullptr;
    Scene* mainMenu = nullptr;
    Item* mouseDragged = nullptr;
    // The piece carried by the mouse (drawn centred on it), or null.
    SelectableItem* mouseHooked = nullptr;
    Fader fader;

    // Pass timing: the length of the last drawn pass (capped at one second)
    // and animScale = frameLength / 16.666 (1.0 at 60 passes per second).
    double animScale = 0.0;
    uint32_t frameLength = 0;
    uint32_t currentTime = 0;
    uint32_t lastTime = 0;
    uint32_t frameTime = 0;
    uint64_t passCount = 0;
    uint32_t gameDrawFrame = 0;

    bool initialize = true;
    bool input = false;
    bool gameOver = false;
    bool skipItemUpdate = false;
    bool stopMovingItems = false;
    bool hoItemIsGoingDown = false;
    bool saveLoadGame = false;

    // Cursor drawn this pass: an image or animation of the registry, or null.
    Resource* cursor = nullptr;
    bool cursorChanged = false;

    // Game-clock times of the last five clicks on nothing in any
    // hidden-object scene, oldest first.
    uint32_t hoClickTimes[5] = {};
    int hoClicksRecorded = 0;
    bool clickPenaltyActive = false;
    lumo::Point2d clickPenaltyPosition{0, 0};
    lumo::Timer clickPenaltyTimer;

    // MusicResource.
    float musicLevel = 1.0f;
    float newMusicLevel = 1.0f;
    float musicVolume = 1.0f;
    uint32_t restartSongAt = 0;
    // The music resource last started by the game or a script.
    std::string songPlaying;
    // Scene changes that asked for the autosave.
    int autosaves = 0;

    // Loading display.
    bool loading = false;
    bool loadingFinished = false;
    bool loadNeeded = true;
    // The configuration's first scene of a new game (a saved game may name
    // one the world no longer has).
    std::string firstSceneName;
    int loadingProgress = 0;
    int itemsInChapter[6] = {};
    int itemsNeedsToBeLoaded = 0;
    // The start-up estimate of the resources to load.
    int resourceEstimate = 0;
    // The fade of the loading screen after start-up: when it last stepped.
    bool loadingFadeStarted = false;
    uint32_t lastTimeLoadingUpdated = 0;
    bool clickToContinueNeeded = false;
    // The loading screen's opacity: 1 while a chapter loads, falling to 0 as
    // it fades out after start-up.
    float loadFinished = 1.0f;
    float continueT = 0.0f;

    // Window and display.
    bool pausedDisplay = true;
    bool altHeld = false;
    bool switchFullscreenModes = false;
    bool gameHasFocus = true;
    bool gameLostFocus = false;
    bool hideFullscreenButtons = false;
    bool oldPC = false;
    bool isWinXP = false;
    std::string saveFolder;

    // Interface effects and books.
    int particleSystemBlockZ = 0;
    bool showFirstHintableItem = false;
    bool showSuperGlow = false;
    float writeTimeLeftAlpha = 0.0f;
    float hintLength = 1.0f;
    // When Backspace last deleted a letter of a typed name (game clock).
    uint32_t lastBackspaceUsed = 0;
    // The guidebook's left-hand page shown (a restore opens it at 0).
    int guidebookPage = 0;
};

} // namespace gloamery

#endif
