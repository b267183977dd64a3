/*
 * Builds the game's parts, runs them pass by pass and takes them down again. instance() publishes
 * the object, gets the engine, makes the parts in init(), opens the window in setupEngine() and
 * starts the world, stopping early without a world or a window. The parts reach each other through
 * context, which holds plain pointers, so it is reconnected when parts are made and detached
 * before they go. update() and draw() share the session: update() leaves requests such as a
 * full-screen switch, and draw() carries them out and measures the frame time that both scale by.
 */
#include "Game/Game.h"

#include "Lumo/Trace.h"
#include "Game/GameMedia.h"
#include "World/BindingManager.h"
#include "Settings/Config.h"
#include "Settings/Options.h"
#include "Scripting/Action.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/UserManager.h"
#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Lumo/Clock.h"
#include "Lumo/Desktop.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/FileWriter.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/Math.h"
#include "Lumo/Sound.h"
#include "Lumo/Texture.h"
#include "Lumo/Timer.h"
#include "Resources/DefaultResources.h"
#include "Resources/Flash.h"
#include "Resources/Image.h"
#include "Resources/Resource.h"
#include "Resources/ResourceRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace gloamery {

namespace {
// Used by setupEngine() and toggleFullscreen(), so the window keeps its title across a mode
// change.
const char* const kWindowTitle = "The Gloamery of Dr. Quillon";
}

Game::Game() { connectContext(); }

// Runs from the constructor, when no part exists, and again from init() once most do. Starting
// with detach() means that a repeated call leaves no pointer from the earlier one behind. The
// context owns none of these parts.
void Game::connectContext()
{
    // The parts not made yet stay the context's null objects.
    context.detach();
    context.world = &world;
    context.session = &session;
    context.progress = &progress;
    context.game = this;
    context.readAction = [](XmlElement* element, WorldContext& c) -> std::unique_ptr<Reaction> {
        return Action::readAction(element, c);
    };
    if (config) context.config = config.get();
    if (resourceManager) context.resources = resourceManager.get();
    if (defaultResources) context.defaults = defaultResources.get();
    if (bindingManager) context.bindings = bindingManager.get();
    if (inventory) context.inventory = inventory.get();
    if (userManager) context.users = userManager.get();
    // instance() stores the engine before it calls init(), so the call made there finds both
    // devices.
    if (lumoEngineInstance) {
        context.video = lumoEngineInstance->VideoDevice;
        context.input = lumoEngineInstance->InputDevice;
    }
    if (resourceManager) resourceManager->monitor = this;
    if (options) options->resources = resourceManager.get();
}

void Game::setSoundVolume(float level)
{
    // An unchanged level returns at once and does not reach changeSoundVolume(). Before init() has
    // made the options there is nothing to set.
    if (!options || level == options->soundVolume) return;
    options->soundVolume = level;
    options->changeSoundVolume();
}

void Game::setMusicVolume(float level)
{
    if (!options || level == options->musicVolume) return;
    options->musicVolume = level;
    options->changeMusicVolume(1.0f);
}

Game::~Game()
{
    logger.log(Logger::MessageInfo, "Game::~Game() : Deleting the game...");
    dump();
    // Cleared after dump(), so code that runs during the teardown can still find the game. The
    // comparison leaves the pointer alone when it belongs to another Game.
    if (instancePointer() == this) instancePointer() = nullptr;
}

// Returns a reference to the one static, so instance() and the destructor change the same pointer,
// which starts out null.
Game*& Game::instancePointer()
{
    static Game* pointer = nullptr;
    return pointer;
}

// One object for the whole program, made on the first call. It has to be filled in before
// instance() runs, because init() and setupEngine() read it there.
LaunchOptions& Game::launchOptions()
{
    static LaunchOptions options;
    return options;
}

// Moves the loading bar on by 50 and updates the input device, which update() does not yet do
// while instance() is still loading.
void Game::progressStep()
{
    session.loadingProgress += 50;
    if (lumoEngineInstance && lumoEngineInstance->InputDevice) lumoEngineInstance->InputDevice->Update();
    drawLoadingProgress();
}

// Makes the game on the first call and returns the same object afterwards. The pointer comes back
// even when start-up stopped early, so a caller has to look at noWorld and windowFailed.
Game* Game::instance()
{
    Game*& pointer = instancePointer();
    if (pointer) return pointer;

    // Stored before init(), so that the engine's call-backs during start-up find it.
    pointer = new Game();
    Game* g = pointer;
    // Start-up says most of what a run says: its lines go out in large writes.
    Logger::Batch gathered;
    guarded(Logger::MessageInfo, "Game::instance", [&] {
        g->lumoEngineInstance = lumo::Engine::Instance();
        g->init();
        // A run with --check goes on past an unreadable world file; other runs stop here, before a
        // window is opened.
        if (!g->launchOptions().check && !g->worldFileReadable()) {
            g->noWorld = true;
            g->quit();
            return;
        }
        int screenWidth = 0, screenHeight = 0;
        lumo::Graphics::DesktopSize(screenWidth, screenHeight);
        g->setupEngine(screenWidth, screenHeight);
        // Without a window there is nothing to play on.
        if (g->windowFailed) return;
        g->startWorld();
        // Tested again because the users, volumes and popups below need the world that
        // startWorld() was to bring up.
        if (g->noWorld) return;
        g->progressStep();
        if (g->userManager) g->userManager->showUsers();
        g->options->changeMusicVolume(1.0f);
        g->options->changeSoundVolume();
        g->recenterPopups();
        g->progressStep();
        g->writeRestartSnapshot();
        // From here on takesInput() holds clicks and keys back until draw() has faded the loading
        // screen out.
        g->session.loadingFinished = true;
        lumo::Trace::out("Number of loaded resources:%d\n", g->session.loadingProgress);
        g->progressStep();
        lumo::Graphics::ShowSystemCursor(false);
    });
    return g;
}

// Picks --save-dir first, then XDG_DATA_HOME, then HOME, and the working directory when HOME is
// missing or empty. With HOME=/h the base becomes "/h/.local/share/". The result ends in '/' in
// each case, which makeSaveFolder() and the code that appends file names rely on.
std::string Game::saveFolderPath()
{
    const LaunchOptions& launch = launchOptions();
    std::string base;
    std::string path;
    if (!launch.saveDir.empty()) {
        path = launch.saveDir;
        if (path.back() != '/') path += '/';
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg) {
            base = xdg;
        } else {
            const char* home = std::getenv("HOME");
            base = std::string(home && *home ? home : ".") + "/.local/share";
        }
        if (base.back() != '/') base += '/';
        path = base + "Halvane/TheGloameryOfDrQuillon_survey/";
    }
    return path;
}

// Makes a folder at each slash, so "/a/b/" creates "/a" and then "/a/b"; without the closing slash
// the last level would be left out. Starting at 1 skips the root's own slash.
bool Game::makeSaveFolder(const std::string& path)
{
    // Create every missing level; an existing folder is not an error.
    for (size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] != '/') continue;
        std::string level = path.substr(0, pos);
        if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST) {
            lumo::Trace::notice("cannot create the save folder '" + level + "': " + std::strerror(errno));
            return false;
        }
    }
    return true;
}

void Game::createSaveFolder()
{
    std::string path = saveFolderPath();
    // A failure has already been reported by the call itself; start-up goes on with the path
    // either way.
    makeSaveFolder(path);
    session.saveFolder = path;
    lumo::Trace::out("Save folder:%s\n", session.saveFolder.c_str());

    // Only a users file that does not exist at all is created: one that exists
    // but cannot be read is the player's data and is left alone.
    std::string users = session.saveFolder + "users.xml";
    // The operands run in order, so the write is reached only after stat has failed with ENOENT. A
    // failure such as EACCES writes nothing.
    struct stat st;
    std::string why;
    if (::stat(users.c_str(), &st) != 0 && errno == ENOENT &&
        !lumo::writeFileAtomically(users, "<?xml version=\"1.0\" ?><users />", &why))
        lumo::Trace::notice(why);
}

// An earlier run that died while writing may have left the writer's
// temporaries beside the files it writes: the save folder's and options.xml.
void Game::removeStaleTemporaries()
{
    std::vector<std::string> folders = {session.saveFolder};
    const std::string& optionsFile = config->optionsFile;
    // The folder of the options file is swept only when the file lies where the game may write
    // below the working directory. "SETTINGS/options.xml" gives "SETTINGS", and a bare
    // "options.xml" gives ".".
    if (lumo::isWritableInside(".", optionsFile)) {
        const size_t slash = optionsFile.find_last_of("/\\");
        folders.push_back(slash == std::string::npos ? "." : optionsFile.substr(0, slash));
    }
    for (const std::string& folder : folders)
        if (int n = lumo::removeStaleTemporaries(folder))
            logger.log(Logger::MessageInfo, "Game::init() : Removed ", n, " temporary files an earlier run left in ",
                       folder.c_str());
}

// The order matters: the save folder's path goes into Config, Config into Options, and the context
// must be connected before the inventory and the user manager are built on it.
void Game::init()
{
    session.clickPenaltyTimer.SetInterval(3000);
    createSaveFolder();
    config = std::make_unique<Config>(session.saveFolder, &thresholds, &progress.activeSceneName);
    // Copied after Config is made, since Config was handed the address of activeSceneName.
    session.firstSceneName = progress.activeSceneName;
    session.itemsInChapter[0] = WorldLoader::numberOfResources();
    session.itemsNeedsToBeLoaded = session.itemsInChapter[0];
    session.resourceEstimate = session.itemsInChapter[0];
    // A check of the world writes nothing into it, not even the log.
    logger.usingLog = config->usingLog && !launchOptions().check;
    if (!launchOptions().check) removeStaleTemporaries();
    lumo::Texture::SetBudgetNotice([](const std::string& text) { lumo::Trace::notice(text); });
    options = std::make_unique<Options>(config.get());
    bindingManager = std::make_unique<BindingManager>(&world);
    resourceManager = std::make_unique<ResourceRegistry>();
    resourceManager->resourceCount = 0;
    defaultResources = std::make_unique<DefaultResources>();
    // The bar reads the settings as it is made: they are in the context first.
    connectContext();
    inventory = std::make_unique<Inventory>(&context);
    // connectContext() ran before the inventory existed, so its pointer is added by hand. The user
    // manager, made next on the same context, can then reach it.
    context.inventory = inventory.get();
    if (lumoEngineInstance && lumoEngineInstance->InputDevice) lumoEngineInstance->InputDevice->Update();
    userManager = std::make_unique<UserManager>(&context, session.saveFolder, config->usersFile);
    context.users = userManager.get();
    createParkingFrames();
    if (lumoEngineInstance && lumoEngineInstance->InputDevice) lumoEngineInstance->InputDevice->Update();
    session.showFirstHintableItem = config->enableHintPreview;
    const LaunchOptions& launch = launchOptions();
    // The same seed repeats the same sequence of std::rand(), which scheduleSong() draws on;
    // without one the sequence follows the time of day.
    std::srand(launch.seedGiven ? launch.seed : static_cast<unsigned int>(std::time(nullptr)));
}

// Prefers 1024 x 768 and falls back to 800 x 600; with neither it returns before ok is set. Each
// side is then held to the desktop on its own: on 1366 x 768 the width stays 1024, but the height
// reaches the desktop's, so the game goes full screen and the full-screen buttons are hidden. On
// 1920 x 1080 the player's own setting stands.
Game::ModeChoice Game::chooseMode(bool has1024x768, bool has800x600, int screenWidth, int screenHeight,
                                  bool fullscreenOption)
{
    ModeChoice c;
    c.fullscreen = fullscreenOption;
    if (has1024x768) {
        c.width = 1024;
        c.height = 768;
    } else if (has800x600) {
        c.width = 800;
        c.height = 600;
        c.oldPC = true;
        c.hideFullscreenButtons = true;
    } else {
        return c;
    }
    c.ok = true;
    // A desktop no larger than the game: play full screen at the desktop size.
    if (c.width >= screenWidth) {
        c.width = screenWidth;
        c.fullscreen = true;
        c.hideFullscreenButtons = true;
    }
    if (c.height >= screenHeight) {
        c.height = screenHeight;
        c.fullscreen = true;
        c.hideFullscreenButtons = true;
    }
    return c;
}

// Opens the display, chooses a mode and shows the window, in that order. Each failure sets
// windowFailed, which makes instance() leave start-up, and calls quit().
void Game::setupEngine(int screenWidth, int screenHeight)
{
    lumo::Graphics::ShowSystemCursor(false);
    lumo::Engine* engine = lumoEngineInstance;
    engine->SetStartupMedia(gameStartupMedia());
    loadingScreen.name(gameLoadingScreenMedia());
    engine->skipLogo = config->skipLogo;
    lumo::Graphics* video = engine->VideoDevice;
    // A volume of 0.5 becomes 64. A negative one is raised to 0 before the cast, which would
    // otherwise wrap it to a huge unsigned number.
    video->loadingMusicVolume = static_cast<unsigned int>(std::max(0, lumo::SaturatedInt(options->musicVolume * 128.0)));

    std::string why;
    // Has to succeed before the resolutions are tested, since there is no display to ask until
    // then.
    if (!lumo::Graphics::StartVideo(&why)) {
        const std::string display = lumo::DisplayName();
        lumo::Trace::notice("cannot open the display" + (display.empty() ? std::string() : " '" + display + "'") + " (" +
                    why + "); the game needs a window (--headless plays a script without one)");
        logger.log(Logger::MessageError, "Game::setupEngine() : The display cannot be opened: ", why);
        windowFailed = true;
        quit();
        return;
    }
    ModeChoice mode = chooseMode(video->TestResolution(1024, 768), video->TestResolution(800, 600),
                                 screenWidth, screenHeight, options->fullscreen);
    if (!mode.ok) {
        lumo::Trace::problem("Resolution is not supported!\n");
        logger.log(Logger::MessageError, "Resolution is not supported!");
        lumo::Trace::notice("the display offers neither 1024 x 768 nor 800 x 600; the window cannot be opened");
        windowFailed = true;
        quit();
        return;
    }
    const LaunchOptions& launch = launchOptions();
    // Replaces only the size and the full-screen choice; oldPC and hideFullscreenButtons stay as
    // chooseMode() set them for the desktop.
    if (launch.windowWidth > 0) {
        // An explicit window size is a window, and everything scales to it.
        mode.width = launch.windowWidth;
        mode.height = launch.windowHeight;
        mode.fullscreen = false;
    }
    session.oldPC = mode.oldPC;
    session.hideFullscreenButtons = mode.hideFullscreenButtons;
    // The mode really used is written back, so toggleFullscreen() flips the actual state and
    // reopens the window at this size.
    options->fullscreen = mode.fullscreen;
    options->gameWidth = mode.width;
    options->gameHeight = mode.height;

    // ShowWindow() is tried only when Initialize() has succeeded.
    if (!video->Initialize(mode.width, mode.height, options->fullscreen, 0) ||
        !video->ShowWindow(kWindowTitle)) {
        lumo::Trace::notice("the window could not be opened");
        logger.log(Logger::MessageError, "Game::setupEngine() : The window could not be opened!");
        windowFailed = true;
        quit();
        return;
    }
    // The sequence ends on the game's first loading screen.
    video->Setup2dRendering([this, video] { loadingScreen.DisplayLoadingScreen(*video, 0, 0, session.loadFinished); });
    video->SetLinearFiltering();
    session.pausedDisplay = false;
}

// Does nothing where chooseMode() hid the buttons, as on a desktop no larger than the game.
// Otherwise it reopens the window in the other mode at the same size and saves the choice.
void Game::toggleFullscreen()
{
    if (session.hideFullscreenButtons) return;
    // While this is set, draw() returns before it draws anything, so no frame goes to a window
    // that is being rebuilt.
    session.pausedDisplay = true;
    options->fullscreen = !options->fullscreen;
    lumo::Graphics* video = lumoEngineInstance->VideoDevice;
    video->Initialize(options->gameWidth, options->gameHeight, options->fullscreen, 0);
    video->ShowWindow(kWindowTitle);
    lumo::Graphics::ShowSystemCursor(false);
    saveOptions();
    session.pausedDisplay = false;
}

// Tells the player of a failure once, not on each attempt. A save that succeeds clears the mark,
// so a later failure is told again.
void Game::saveOptions()
{
    if (!options || !config) return;
    std::string why;
    if (options->saveXML(config->optionsFile.c_str(), &why)) {
        optionsFailureTold = false;
        return;
    }
    if (optionsFailureTold) return;
    optionsFailureTold = true;
    lumo::Trace::notice("the options are not saved: " + why + "; " + config->optionsFile + " keeps what it had");
    if (Scene* scene = session.activeScene) scene->showTitle(OptionsNotSavedTitle, false);
}

// False only while the finished loading screen is still fading, with loadFinished above 0 and no
// click to continue awaited. During loading itself, and without an engine, it is true.
bool Game::takesInput() const
{
    const lumo::Graphics* video = lumoEngineInstance ? lumoEngineInstance->VideoDevice : nullptr;
    return !(session.loadingFinished && video && session.loadFinished > 0 && !session.clickToContinueNeeded);
}

void Game::drawLoadingProgress()
{
    lumo::Graphics* video = lumoEngineInstance ? lumoEngineInstance->VideoDevice : nullptr;
    // There may be no device yet, as before setupEngine() has opened the window; the step then
    // counts without being shown.
    if (!video || !video->HasDevice()) return;
    // In a window the bar is shown at most once a frame: waiting for the
    // frame's turn would hold the loading up; the next step shows it.
    if (!video->PresentDue()) return;
    // Scales progress so that a full bar is 256: with 512 expected the divisor is 2, and a
    // progress of 100 draws as 50. An estimate of 0 would divide by zero, so it counts as 1.
    double divisor = session.itemsNeedsToBeLoaded / 256.0;
    if (divisor == 0.0) divisor = 1.0;
    video->ClearScreen();
    loadingScreen.DisplayLoadingScreen(*video, static_cast<float>(session.loadingProgress / divisor), progress.activeChapter,
                                       session.loadFinished);
    video->SwapBuffers();
}

// Fonts and the Flash render handler are released before the device is reset and made again after
// it, on the new state. Linear filtering is set anew for the same reason.
void Game::resetRenderingDevice()
{
    lumo::Graphics* video = lumoEngineInstance->VideoDevice;
    if (resourceManager) resourceManager->releaseFonts();
    Flash::releaseRenderHandler();
    // On failure the fonts and the handler stay released; draw() calls this again when the device
    // next reports NotReset.
    if (!video->ResetDevice(options->gameWidth, options->gameHeight)) return;
    if (resourceManager) resourceManager->loadFonts();
    Flash::resetRenderHandler(video->Device());
    video->SetLinearFiltering();
}

void Game::easeMusicVolume()
{
    // Changes below 0.01 are not applied, so a settled volume does not call the mixer.
    if (!session.activeScene || !session.gameHasFocus) return;
    // Moves the volume part of the way to the scene's own. From 0.5 towards 1.0, with a frame of
    // 20 and a musicLevel of 1, it gives 0.5 + 0.5 * 20 / 200 = 0.55.
    float v = (session.musicVolume + (session.activeScene->musicVolume - session.musicVolume) * session.frameLength / 200.0f) * session.musicLevel;
    if (v - session.musicVolume > 0.01f || session.musicVolume - v > 0.01f) {
        session.musicVolume = v;
        if (options) options->changeMusicVolume(v);
    }
}

// Restarts the chapter's song after a pause of random length. A restartSongAt of 0 means that none
// is planned, so the time is drawn once when the music stops and not again on each pass.
void Game::scheduleSong()
{
    lumo::Sound* sound = lumoEngineInstance ? lumoEngineInstance->SoundDevice : nullptr;
    if (!sound || !session.activeScene) return;
    uint32_t now = lumo::Timer::GetGameClock();
    // The pause is 10000 to 20000 on the game clock: at 5000, a random part of 2500 plans the song
    // for 17500.
    if (!sound->TestPlayingMusic() && session.restartSongAt == 0)
        session.restartSongAt = now + 10000 + static_cast<uint32_t>(std::rand() % 10001);
    // A planned time that passes without focus, or while music is fading out, is kept, and the
    // song starts once both allow it.
    if (session.restartSongAt != 0 && session.gameHasFocus && !sound->TestMusicFadingOut() &&
        session.restartSongAt < now) {
        session.restartSongAt = 0;
        playSongForChapter(session.activeScene->chapter);
    }
}

// Makes the last measured frame time current. animScale is 1 for a frame of 16.666 and 2 for one
// twice as long, so motion multiplied by it keeps its speed at other frame rates.
void Game::applyFrameTime()
{
    session.frameLength = session.frameTime;
    session.animScale = session.frameTime / 16.666;
}

void Game::measureFrameTime(uint32_t now)
{
    session.frameTime = now - session.lastTime;
    // lastTime stands still while draw() returns early, for example without focus. The cap keeps
    // the first frame afterwards from counting the whole absence.
    if (session.frameTime > 1000) session.frameTime = 1000;
}

// Runs one pass of the game's logic. Once result is false the overlay and the scene are skipped,
// but particles, the click penalty and a pending scene change are still handled.
bool Game::update()
{
    return guarded(Logger::MessageInfo, "Game::update", false, [&] {
        bool result = true;
        lumo::Input* in = lumoEngineInstance->InputDevice;
        // Set back to the default at the start of each pass, so a special pointer lasts only if
        // something asks for it again.
        session.cursor = defaultResources ? defaultResources->cursorDefault : nullptr;
        session.cursorChanged = false;
        int mouseX = in->MouseX();
        int mouseY = in->MouseY();
        (void)mouseX;
        (void)mouseY;

        // A left click ends the wait and lets the music rise to full level; in "scene0" there is
        // no wait at all.
        if (session.clickToContinueNeeded) {
            if (session.activeScene && session.activeScene->name == "scene0") session.clickToContinueNeeded = false;
            if (in->WasMouseButtonPressed(lumo::MouseButton::Left)) {
                session.clickToContinueNeeded = false;
                session.newMusicLevel = 1.0f;
            }
        }

        trackGlows();

        scheduleSong();

        // Closes part of the gap on each pass: from 0 towards 1 with a frame of 20, the level goes
        // to 0.02 and then 0.0396. Frame times are capped at 1000, so the step cannot overshoot.
        session.musicLevel += (session.newMusicLevel - session.musicLevel) * session.frameLength / 1000.0f;

        easeMusicVolume();

        if (in->WasKeyPressed(lumo::Keys::LeftAlt) || in->WasKeyPressed(lumo::Keys::RightAlt)) session.altHeld = true;
        if (in->WasKeyReleased(lumo::Keys::Escape) && session.activeScene &&
            session.activeScene != session.mainMenu)
            translateScene(session.mainMenu);
        // Alt still counts in the pass it comes up: a quick Alt+Enter lets
        // both keys up in the same pass.
        if (in->WasKeyReleased(lumo::Keys::F4) && session.altHeld) quit();
        // Only noted here; draw() makes the switch between two frames.
        if (in->WasKeyReleased(lumo::Keys::Return) && session.altHeld) session.switchFullscreenModes = true;
        if (in->WasKeyReleased(lumo::Keys::LeftAlt) || in->WasKeyReleased(lumo::Keys::RightAlt)) session.altHeld = false;
        requestHintAtButton();

        if (session.clickPenaltyActive) {
            session.input = true;
            // The penalty's position trails the mouse by a hundredth of the distance at normal
            // speed: at 100 with the mouse at 300 and an animScale of 1, it moves to 102.
            session.clickPenaltyPosition.X += static_cast<float>((in->MouseX() - session.clickPenaltyPosition.X) / 100 * session.animScale);
            session.clickPenaltyPosition.Y += static_cast<float>((in->MouseY() - session.clickPenaltyPosition.Y) * session.animScale / 100);
        } else {
            session.input = false;
        }

        if (session.mouseDragged) {
            // Moved before the release is tested, so the item still follows the mouse in the pass
            // that lets it go.
            session.mouseDragged->moveWithMouse();
            if (in->WasMouseButtonReleased(lumo::MouseButton::Left)) session.mouseDragged = nullptr;
        }

        session.fader.update(session.animScale);

        // The input device moves on in the middle of the pass: the key and button tests above come
        // before this, the overlay and the scene after it. While the loading screen fades only the
        // mouse movement is taken up.
        if (!takesInput())
            result = in->UpdateMouseMove();
        else
            result = in->Update();

        if (session.gameOver) result = false;
        if (overlay && result && takesInput()) overlay->input();
        if (session.activeScene && result) result = session.activeScene->update();

        updateParticleSystems();

        if (session.clickPenaltyActive && session.clickPenaltyTimer.IsTimeUp()) session.clickPenaltyActive = false;

        // The change waits until the old scene has faded out, and comes after that scene's own
        // update, so the scene is not exchanged while it is being updated.
        if (session.activeScene && session.activeScene->fader.fadedOut() && session.nextScene)
            switchScene(session.nextScene);

        // Both flags are cleared only here, after the scene has had its update, and so do not
        // carry over into the next pass.
        session.initialize = false;
        session.skipItemUpdate = false;
        if (overlay && result) overlay->afterUpdate();
        ++session.passCount;
        return result;
    });
}

// Draws one frame and keeps the clocks of play. The early returns leave lastTime alone and count
// no play time for that frame.
void Game::draw()
{
    guarded(Logger::MessageInfo, "Game::draw", [&] {
        lumo::Graphics* video = lumoEngineInstance->VideoDevice;
        lumo::Sound* sound = lumoEngineInstance->SoundDevice;
        if (!video->CheckFocus()) {
            // gameHasFocus drops on the first pass without focus, so music and sounds are paused
            // once, not on every pass until the window is back.
            if (session.gameHasFocus) {
                lumo::Trace::out("Game has lost focus\n");
                sound->PauseMusic();
                if (resourceManager) resourceManager->pauseSounds();
                session.gameHasFocus = false;
            }
            session.gameLostFocus = true;
            // Nothing is drawn, but the passes keep the frame rate.
            video->PacePresent();
            return;
        }
        if (session.gameLostFocus && !session.gameHasFocus) {
            lumo::Trace::out("Game has regained focus\n");
            session.gameHasFocus = true;
            session.gameLostFocus = false;
            lumo::Trace::out("Resuming music\n");
            sound->ResumeMusic();
            lumo::Trace::out("Resuming sounds\n");
            if (resourceManager) resourceManager->resumeSounds();
            lumo::Trace::out("All clear!\n");
        }

        session.currentTime = lumo::Clock::Ticks();
        // Applies the time measured by the previous full frame; this frame's own is measured
        // further down and takes effect in the next draw().
        applyFrameTime();
        // A world without a pointer picture keeps the system's pointer.
        lumo::Graphics::SetGamePointer(session.cursor && session.cursor->getWidth() > 0);

        // Handled before any drawing, because a reset releases and reloads the fonts that drawing
        // uses.
        switch (video->TestCooperativeLevel()) {
        case lumo::CooperativeLevel::Lost:
            lumo::Clock::Delay(500);
            break;
        case lumo::CooperativeLevel::NotReset:
            resetRenderingDevice();
            break;
        default:
            break;
        }

        if (session.pausedDisplay) return;

        // Returns before the clocks below, so waiting for the click does not count as time spent
        // in the scene or the chapter.
        if (session.clickToContinueNeeded) {
            drawClickToContinue();
            return;
        }

        if (session.activeScene) session.activeScene->timeSpent += session.frameLength;
        progress.chapterTimeSpent += session.frameLength;
        for (auto& t : progress.timeSinceHoFinished) t += session.frameLength;

        if (session.switchFullscreenModes) {
            toggleFullscreen();
            // Cleared even when toggleFullscreen() refused, so the request is not repeated on the
            // next frame.
            session.switchFullscreenModes = false;
            return;
        }

        measureFrameTime(session.currentTime);

        countDownMinigameTime();

        // hintTimeLeft is kept in thousandfold larger units than frameLength: a frame of 20 takes
        // off 0.02.
        if (inventory && inventory->hintActive) inventory->hintTimeLeft -= session.frameLength / 1000.0f;

        // From here the order of the calls is the order of the layers: the scene lies at the
        // bottom, the inventory bar above it, then the scene's upper part, particles and the
        // selected item, with the overlay and the pointer on top.
        video->ClearScreen();
        if (session.activeScene)
            session.activeScene->draw();
        else if (!saidNoActiveFrame) {
            // Once: the terminal has already been told why.
            lumo::Trace::out("No active frame\n");
            saidNoActiveFrame = true;
        }
        drawMinigameMeter();

        if (session.clickPenaltyActive && defaultResources && defaultResources->penaltyRed) {
            // The red picture weakens as the fader's alpha grows: 0.25 leaves it at 0.75. The
            // colour goes back to opaque white afterwards, so that what is drawn next is not faded
            // too.
            video->SetColor(1, 1, 1, 1.0f - session.fader.alpha);
            defaultResources->penaltyRed->draw(lumo::Point2d(0, 0));
            video->SetColor(1, 1, 1, 1);
        }

        drawBookDimming();
        drawHookedItem();
        drawInventoryBar();

        if (session.activeScene) session.activeScene->drawAboveInventory();
        drawCheatedLabel();
        if (inventory && !inventory->achievements->hidden) displayAchievements();
        if (inventory) inventory->drawGuidebook();

        drawParticleSystems();
        drawSelectedItem();

        if (overlay) overlay->draw();
        drawCursor();

        // Takes the time read at the start of this draw(), so the time spent drawing counts
        // towards the next frame.
        session.lastTime = session.currentTime;

        if (session.loadingFinished && session.loadFinished > 0) {
            uint32_t now = lumo::Clock::Ticks();
            if (!session.loadingFadeStarted) {
                session.lastTimeLoadingUpdated = now;
                session.loadingFadeStarted = true;
            }
            // The first step of the fade counts as 2 ticks however long the frame took, so a slow
            // first frame does not swallow the fade. From 1.0 the whole fade takes about 750
            // ticks.
            if (session.loadFinished == 1.0f) session.lastTimeLoadingUpdated = now - 2;
            session.loadFinished -= (now - session.lastTimeLoadingUpdated) / 750.0f;
            session.lastTimeLoadingUpdated = now;
            if (session.loadFinished < 0) session.loadFinished = 0;
            // Traced once: at 0 the outer condition fails from the next frame on, and takesInput()
            // turns true.
            if (session.loadFinished == 0)
                lumo::Trace::out("The loading screen is gone: clicks and keys count from pass %llu on\n",
                            static_cast<unsigned long long>(session.passCount + 1));
            double divisor = session.itemsNeedsToBeLoaded / 256.0;
            if (divisor == 0.0) divisor = 1.0;
            // Drawn last, over the finished frame, so the game shows through as the loading screen
            // fades.
            loadingScreen.DisplayLoadingScreen(*video, static_cast<float>(session.loadingProgress / divisor), progress.activeChapter,
                                       session.loadFinished);
        }

        video->SwapBuffers();
        ++session.gameDrawFrame;
    });
}

// Takes the parts down in order: first the save, which still needs the world, then the world, then
// the parts behind the context, and the engine last.
void Game::dump()
{
    guarded(Logger::MessageInfo, "Game::dump", [&] {
        exitSave();
        destroyWorld();
        // Nothing of the world is left to ask the parts that go now.
        context.detach();
        logger.log(Logger::MessageInfo, "Game::dump() : Deleting inventory...");
        inventory.reset();
        bindingManager.reset();
        dumpParticleSystems();
        // The pointer picture belongs to defaultResources, which goes two lines further down; the
        // session must not keep its address.
        session.cursor = nullptr;
        resourceManager.reset();
        defaultResources.reset();
        logger.log(Logger::MessageInfo, "Game::dump() : Deleting the config...");
        config.reset();
        options.reset();
        logger.log(Logger::MessageInfo, "Game::dump() : Deleting the user manager...");
        userManager.reset();
        logger.log(Logger::MessageInfo, "Game::dump() : Deleting the engine...");
        // Shut down only after the resources are gone. Setting the pointer to null makes the
        // engine tests elsewhere in the class take their way without an engine.
        if (lumoEngineInstance) lumoEngineInstance->Shutdown();
        lumoEngineInstance = nullptr;
    });
}

} // namespace gloamery
