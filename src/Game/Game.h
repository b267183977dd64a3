#ifndef GLOAMERY_GAME_H
#define GLOAMERY_GAME_H

#include "Lumo/NonCopyable.h"
#include "Base/Drawable.h"
#include "Base/Readable.h"
#include "Game/GameOverlay.h"
#include "Game/LaunchOptions.h"
#include "Game/LoadingScreen.h"
#include "Game/SaveReports.h"
#include "Resources/LoadingMonitor.h"
#include "Settings/MedalThresholds.h"
#include "World/GameControl.h"
#include "World/ParticleSystem.h"
#include "World/Progress.h"
#include "World/Session.h"
#include "World/World.h"
#include "World/WorldContext.h"
#include "World/WorldLoader.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace lumo { class Engine; }

namespace gloamery {

class XmlElement;

class BindingManager;
class Config;
class DefaultResources;
class Frame;
class Image;
class Inventory;
class Item;
class Options;
class Resource;
class Scene;
class SelectableItem;
class ResourceRegistry;
class UserManager;
class Variable;

// The root of the running program. Its state lives in parts it owns: the
// world, the player's progress, this run's session, the settings and the
// managers; everything the world reads is handed `context`, which points at
// them.
class Game : public Drawable, public Readable, public GameControl, private LoadingMonitor, private lumo::NonCopyable {
public:
    Game();
    ~Game() override;

    // The running program's game, made and started on the first call; for
    // the entry point and the engine's call-backs.
    static Game* instance();
    // The stored instance without creating one (null before the first instance()).
    static Game*& instancePointer();

    // What the command line asked for; set before the first instance().
    static LaunchOptions& launchOptions();
    // The save folder the launch options give (ends with '/'), and its
    // creation, level by level (false, said on the terminal, when it fails).
    static std::string saveFolderPath();
    static bool makeSaveFolder(const std::string& path);

    void draw() override;
    bool update() override;
    bool read(XmlElement* element) override;

    void init();
    void setupEngine(int screenWidth, int screenHeight);
    void quit() override { session.gameOver = true; }
    void setSoundVolume(float level) override;
    void setMusicVolume(float level) override;
    // Whether this pass's clicks and keys reach the game: not while the
    // loading screen fades out (only the pointer moves then).
    bool takesInput() const;
    // The window could not be opened: the program ends with an error.
    bool windowFailed = false;
    // There is no world to play (no world file, or no scene to start in):
    // the program ends with an error instead of showing a black window.
    bool noWorld = false;
    // Fed each pass and drawn over the game when set (the author tools);
    // not owned.
    GameOverlay* overlay = nullptr;
    bool saidNoActiveFrame = false;
    bool isInit() const { return session.initialize; }
    void giveInput() { session.giveInput(); }
    bool gotInput() const { return session.gotInput(); }
    double getAnimScale() const { return session.animScale; }
    double getFrameLength() const { return static_cast<double>(session.frameLength); }
    void toggleFullscreen() override;
    void saveOptions() override;
    // The title a failed options save shows.
    static constexpr const char* OptionsNotSavedTitle = "The options could not be saved.";
    void drawLoadingProgress() override;
    void resetRenderingDevice();
    void dump();
    void dumpParticleSystems() override;
    void emptyParticleSystems() override;

    // Particle effects (GameHighlights.cpp): each highlight appends a system
    // with its picture and preset to `particleSystems`, which owns them.
    void highlight(lumo::Point2d position) override;
    void constantHighlight(lumo::Point2d position, int type) override;
    bool constantHighlightRunning(lumo::Point2d position, int type) const override;
    void highlightHint(lumo::Point2d position, lumo::Color minColor, lumo::Color maxColor) override;
    void highlightExplode(lumo::Point2d position, float speed, float startRadius, int numberOfParticles,
                          int particlesApart) override;
    void highlightMagic(lumo::Point2d position) override;
    void highlightFollow(Item* followingItem, int type) override;
    void stopFollowingHighlight(Item* followingItem) override;
    void highlightHintFull() override;
    // targetSystem 1: the preview of the first hintable item; 2: the super
    // glow; any other value: kept by nobody.
    void highlightSuperGlow(lumo::Point2d position, int length, int targetSystem);
    void hookToMouse(SelectableItem* item) override;
    void unhookMouse() override;
    // The developer shortcut: the active scene's objects revealed (a
    // hidden-object scene) or its items' actions run; the scene is marked
    // cheated. Reached only from scripts and the author keys.
    void gatherAllItemsOnScene();
    // The frame loop's parts: the two glows follow their items; dead systems
    // are deleted, the rest updated; those above the blocking depth drawn.
    void trackGlows();
    void updateParticleSystems();
    void drawParticleSystems();
    void drawHookedItem();
    // The inventory part of the frame loop (GameInventory.cpp): a click near
    // the hint button asks for a hint; the bar with the collectible counter
    // and the recharge countdown; the held item's picture at the mouse.
    void requestHintAtButton();
    void drawInventoryBar();
    void drawSelectedItem();
    // The scene dims under an open book (not on the main menu).
    void drawBookDimming();
    // The mark of a scene played with the developer shortcut.
    void drawCheatedLabel();
    // The medals (GameMedals.cpp): their pictures, looked up once the world
    // is read; the open medal book's contents with the text of the medal
    // under the mouse; a mini-game's time budget running down and its skip
    // meter.
    void lookUpMedalPictures();
    void displayAchievements();
    void countDownMinigameTime();
    void drawMinigameMeter();
    Image* imgAchievement[21] = {};
    // Every system at once, and the glow pointers with them (shut-down).
    void deleteParticleSystems();

    // Scenes and chapters: the fade to another scene and the switch when
    // the old one has faded out; the chapter songs.
    void translateScene(Scene* newScene) override;
    void switchScene(Scene* newScene);
    void playSongForChapter(int chapter);
    void recenterPopups() override;
    void clickPenalty() override;
    // The one way a scene change saves the player's game: the current
    // profile's file, not without an active scene or a current profile.
    void autosave();
    // Saved games (GameSaves.cpp). A save goes through the atomic writer and
    // keeps the previous readable save as the backup beside it; a failure
    // leaves both as they were and is told to the player once.
    bool saveGame(const std::string& fileName);
    // Decodes the save (else its backup, else restart.s) whole before it
    // changes anything; then detaches every item and applies the records.
    bool loadGame(const std::string& fileName) override;
    void prepareForLoad();
    // At the end of the game: the exit save, unless on the main menu.
    void exitSave();
    // Start-up: the pristine world, in the first scene of a new game.
    void writeRestartSnapshot();
    // Where every item was read into (after the world is read).
    void noteHomeFrames();
    // A line for the player over the scene they see (or are going to).
    void tellPlayer(const std::string& text);
    // The screen after a chapter is loaded, until the player clicks.
    void drawClickToContinue();
    // The chapter song's resource name: "song1" .. "song4", else "song0".
    static std::string songName(int chapter);
    // A non-null cursor replaces this pass's cursor.
    void setCurstor(Resource* newCursor) { session.setCurstor(newCursor); }
    // Draws the cursor of this pass at the mouse (draw pass, last layer).
    void drawCursor();

    // The world: loading and look-up by name.
    bool loadXML(const char* file);
    // The reader of the world's files, pointed at the game's parts.
    WorldLoader& worldLoader();
    void addVariable(const char* name, int value) { world.addVariable(name, value); }
    bool addFrame(std::unique_ptr<Frame> frame);
    Variable* getVariable(const char* name) { return world.getVariable(name); }
    Frame* getFrame(const char* name) { return world.getFrame(name); }
    Item* getItem(const char* name) { return world.getItem(name); }
    // Makes the scene of that name the active one; false when there is none.
    bool activateScene(const char* name);
    // Destroys the top-level frames, the parking frames and the variables.
    void destroyWorld();
    // Start-up: reads the configured world and makes the main menu active.
    void startWorld();
    // Whether the configured world file can be read; said on the terminal
    // when it cannot (before any window opens).
    bool worldFileReadable();
    // Reads the world's files again and enters the active scene again through
    // the normal switch (its entry actions run), keeping the variables'
    // values by name; the bar starts empty and the effects end. False, with
    // nothing left of the old world, when the new one has no scene to enter.
    bool reloadWorld();
    // The world's scenes (top-level scenes and hidden-object scenes), in
    // reading order.
    std::vector<Scene*> scenes() const;
    // The parking frames "DEL" and "MOTHER", new and empty.
    void createParkingFrames() { world.createParkingFrames(); }
    // Places the main menu's option sliders and hides the fullscreen switch
    // that does not apply.
    void prepareOptionsControls();
    // Hides the menu's full-screen switch where the display mode is fixed,
    // and its extra fog on a small display.
    void fitMenuToDisplay();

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

    // Points `context` at the parts made so far: start-up does it once it has
    // made them, a test that assembles a bare game by hand once it has.
    void connectContext();

    World world;
    Progress progress;
    Session session;
    MedalThresholds thresholds;
    std::unique_ptr<Config> config;
    std::unique_ptr<Options> options;
    // Pending name references of the load phase being read.
    std::unique_ptr<BindingManager> bindingManager;
    // Game-level resource registry and the interface's resources.
    std::unique_ptr<ResourceRegistry> resourceManager;
    std::unique_ptr<DefaultResources> defaultResources;
    // The bar under the scenes that show one; its controls and the collected items.
    std::unique_ptr<Inventory> inventory;
    // The player profiles of this machine.
    std::unique_ptr<UserManager> userManager;
    SaveReports saves;
    lumo::Engine* lumoEngineInstance = nullptr;
    // The loading screens and the skip meter.
    LoadingScreen loadingScreen;
    WorldContext context;
    // Every live effect in creation order. The two glow systems are among
    // them; their pointers are cleared when the system is deleted.
    std::list<std::unique_ptr<ParticleSystem>> particleSystems;
    // Live systems at most: beyond, a new effect is not started (said once).
    static constexpr size_t MaxParticleSystems = 500;
    bool particleSystemsCapSaid = false;
    // A failed options save was told; a save that works clears it.
    bool optionsFailureTold = false;
    ParticleSystem* firstHintableItemSystem = nullptr;
    ParticleSystem* superGlowItemSystem = nullptr;
    Item* firstHintableItem = nullptr;
    Item* superGlowItem = nullptr;
    // Reads the world files into `world` for `context`; reached through worldLoader().
    WorldLoader loader{context};

private:
    void progressStep();
    // Keeps a chapter song playing: 10 to 20 s after the music stopped.
    void scheduleSong();
    void createSaveFolder();
    void removeStaleTemporaries();
    // A new system with the picture, or null when as many run as may (then
    // logged under `operation`, the one that asked).
    ParticleSystem* addParticleSystem(Image* picture, const char* operation);
    void trackGlow(Item* target, Item*& tracked, ParticleSystem*& system, int length, int targetSystem);

    // What the resource registry reports while it loads.
    int& loadingProgress() override { return session.loadingProgress; }
    void countForChapter(int chapter) override { ++session.itemsInChapter[chapter]; }
    int activeChapter() const override { return progress.activeChapter; }
    uint32_t drawFrame() const override { return session.gameDrawFrame; }
    double frameLength() const override { return getFrameLength(); }
};

} // namespace gloamery

#endif
