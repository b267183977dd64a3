#ifndef GLOAMERY_GAME_H
#define GLOAMERY_GAME_H

#include "Base/Fader.h"
#include "Base/Drawable.h"
#include "Game/LaunchOptions.h"
#include "Base/Readable.h"
#include "Lumo/PrimitiveTypes.h"
#include "Lumo/Timer.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

class BindingManager;
class Config;
class DefaultResources;
class Frame;
class Item;
class Scene;
class Variable;
class Options;
class Resource;
class ResourceManager;
namespace lumo { class Engine; }

// The root of the running program: owns the configuration, the world and
// every manager, and holds the player's progress.
class Game : public Drawable, public Readable {
public:
    Game();
    ~Game() override;

    static Game* instance();
    // The stored instance without creating one (null before the first instance()).
    static Game*& instancePointer();
    // animScale of the running game, 0 when there is none.
    static double currentAnimScale();

    // What the command line asked for; set before the first instance().
    static LaunchOptions& launchOptions();

    void draw() override;
    bool update() override;
    bool read(TiXmlElement* element) override;

    void init();
    void setupEngine(int screenWidth, int screenHeight);
    void quit() { gameOver = true; }
    bool isInit() const { return initialize; }
    void giveInput() { input = true; }
    bool gotInput() const { return input; }
    double getAnimScale() const { return animScale; }
    double getFrameLength() const { return static_cast<double>(frameLength); }
    void toggleFullscreen();
    void drawLoadingProgress();
    void resetRenderingDevice();
    void dump();
    void dumpParticleSystems();
    // A non-null cursor replaces this pass's cursor.
    void setCurstor(Resource* newCursor);
    // Draws the cursor of this pass at the mouse (draw pass, last layer).
    void drawCursor();

    // The world: loading and look-up by name.
    bool loadXML(const char* file);
    bool loadXMLFragment(const char* file);
    void addVariable(const char* name, int value);
    bool addFrame(Frame* frame);
    Variable* getVariable(const char* name);
    Frame* getFrame(const char* name);
    Item* getItem(const char* name);
    int numberOfResources();
    // Makes the scene of that name the active one; false when there is none.
    bool activateScene(const char* name);
    // Destroys the top-level frames, the parking frames and the variables.
    void dumpWorld();
    // Start-up: reads the configured world and makes the main menu active.
    void startWorld();
    // The parking frames "DEL" and "MOTHER", new and empty.
    void createParkingFrames();
    // Places the main menu's option sliders and hides the fullscreen switch
    // that does not apply.
    void prepareOptionsControls();

    // The window size chosen from the modes the display offers; false when
    // neither 1024x768 nor 800x600 is available.
    struct ModeChoice {
        bool ok = false;
        int width = 0, height = 0;
        bool oldPC = false;
        bool hideFullscreenButtons = false;
        bool fullscreen = false;
    };
    static ModeChoice chooseMode(bool has1024x768, bool has800x600, int screenWidth, int screenHeight,
                                 bool fullscreenOption);

    // Frame timing of the draw pass: the length measured between full draws,
    // capped at one second, becomes frameLength and animScale of the next pass.
    void applyFrameTime();
    // The music volume eases toward the active scene's own, times musicLevel.
    void easeMusicVolume();
    void measureFrameTime(uint32_t now);

    bool saveLoadGame;
    float musicLevel;
    float newMusicLevel;
    bool hoItemIsGoingDown;
    Config* config;
    Options* options;
    // Pending name references of the load phase being read; owned.
    BindingManager* bindingManager;
    int activeChapter;
    std::string activeSceneName;
    bool cursorChanged;
    bool initialize;
    bool clickPenaltyActive;
    int particleSystemBlockZ;
    int guidebookPage;
    bool achievements[21];
    int chapterHintUsage;
    uint32_t chapterTimeSpent;
    unsigned int timeSinceHoFinished[4];
    bool finishedMinigame[12];
    bool minigameSkipped[12];
    int finishedHiddenObjectGamesWithoutHint;
    unsigned int minigameTimeLeft[12];
    bool minigameTimeStarted[12];
    bool showMinigameTimeLeft;
    int trackingMinigame;
    bool loading;
    lumo::Engine* engine;
    bool loadingFinished;
    bool loadNeeded;
    int loadingProgress;
    int itemsInChapter[6];
    int itemsNeedsToBeLoaded;
    bool pausedDisplay;
    bool stopMovingItems;
    bool altHeld;
    bool showFirstHintableItem;
    bool showSuperGlow;
    float writeTimeLeftAlpha;
    bool switchFullscreenModes;
    bool clickToContinueNeeded;
    float continueT;
    bool gameHasFocus;
    bool gameLostFocus;

    int finishedMinigames1, finishedMinigames2, finishedMinigames3;
    int hoItemsFoundNumber1, hoItemsFoundNumber2, hoItemsFoundNumber3;
    int hoItemsFoundTime1, hoItemsFoundTime2, hoItemsFoundTime3;
    int chapterHintUsage1, chapterHintUsage2, chapterHintUsage3;
    int hoSceneHintsUsed1, hoSceneHintsUsed2, hoSceneHintsUsed3;
    int chapterTimeSpent1, chapterTimeSpent2, chapterTimeSpent3;
    int hoScenesInRowNumber1, hoScenesInRowNumber2, hoScenesInRowNumber3;
    int hoScenesInRowTime1, hoScenesInRowTime2, hoScenesInRowTime3;
    int hoSceneFinishedIn1, hoSceneFinishedIn2, hoSceneFinishedIn3;

    int eyesFound;
    std::string saveFolder;
    bool isWinXP;
    uint32_t restartSongAt;
    uint32_t gameDrawFrame;
    float musicVolume;
    bool guidebookHasPage[200];
    bool hideFullscreenButtons;
    lumo::Engine* lumoEngineInstance;
    bool oldPC;
    float hintLength;
    bool skipItemUpdate;
    bool gameOver;
    bool input;
    double animScale;
    uint32_t frameLength;
    lumo::Point2d clickPenaltyPosition;
    lumo::Timer clickPenaltyTimer;
    Fader fader;
    int guidebookPagesCount;

    // Draw-pass timing (kept on the object so it can be observed).
    uint32_t currentTime;
    uint32_t lastTime;
    uint32_t frameTime;
    // Number of update passes run so far.
    uint64_t passCount;

    // The world. Top-level frames and variables are owned, in reading order;
    // allItems lists every item read, not owned.
    std::list<Frame*> frames;
    std::list<Variable*> variables;
    // Name -> first variable of that name, kept by addVariable so that reading
    // a world of many variables is not quadratic; rebuilt when the list was
    // changed behind its back.
    std::unordered_map<std::string, Variable*> variableIndex;
    size_t variableIndexSize = 0;
    std::list<Item*> allItems;
    Scene* activeScene;
    Scene* nextScene;
    Scene* mainMenu;
    // Parking frames, owned, not in `frames`: "DEL" for consumed items,
    // "MOTHER" while a saved game is restored.
    Frame* consumedItems;
    Frame* motherFrame;
    Item* mouseDragged;
    // Game-level resource registry and the interface's resources, owned.
    ResourceManager* resourceManager;
    DefaultResources* defaultResources;
    // Cursor drawn this pass: an image or animation of the registry, or null.
    Resource* cursor;
    // Files being read by loadXMLFragment, outermost first (include cycles).
    std::list<std::string> filesBeingRead;

private:
    void resetFields();
    void progressStep();
    void createSaveFolder();
};

#endif
