#include "Game/Game.h"

#include "Game/GameMedia.h"
#include "Scripting/BindingManager.h"
#include "Settings/Config.h"
#include "Settings/Options.h"
#include "World/Frame.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "Base/Logger.h"
#include "Lumo/Clock.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/Sound.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "Resources/ResourceManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const kWindowTitle = "The Gloamery of Dr. Quillon";
}

Game::Game() { resetFields(); }

Game::~Game()
{
    logger.log(Logger::MessageInfo, "Game::~Game() : Deleting the game...");
    dump();
    if (instancePointer() == this) instancePointer() = nullptr;
}

Game*& Game::instancePointer()
{
    static Game* pointer = nullptr;
    return pointer;
}

LaunchOptions& Game::launchOptions()
{
    static LaunchOptions options;
    return options;
}

double Game::currentAnimScale()
{
    Game* g = instancePointer();
    return g ? g->animScale : 0.0;
}

void Game::progressStep()
{
    loadingProgress += 50;
    if (lumoEngineInstance && lumoEngineInstance->InputDevice) lumoEngineInstance->InputDevice->Update();
    drawLoadingProgress();
}

Game* Game::instance()
{
    Game*& pointer = instancePointer();
    if (pointer) return pointer;

    // Stored before init(): reading the configuration asks for the game again.
    pointer = new Game();
    Game* g = pointer;
    try {
        g->lumoEngineInstance = lumo::Engine::Instance();
        g->init();
        int screenWidth = 0, screenHeight = 0;
        lumo::Graphics::DesktopSize(screenWidth, screenHeight);
        g->setupEngine(screenWidth, screenHeight);
        g->startWorld();
        g->progressStep();
        g->options->changeMusicVolume(1.0f);
        g->options->changeSoundVolume();
        g->progressStep();
        g->loadingFinished = true;
        std::printf("Number of loaded resources:%d\n", g->loadingProgress);
        g->progressStep();
        lumo::Graphics::ShowSystemCursor(false);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::instance() : ", e.what());
    }
    return g;
}

void Game::resetFields()
{
    saveLoadGame = false;
    musicLevel = 1.0f;
    newMusicLevel = 1.0f;
    hoItemIsGoingDown = false;
    config = nullptr;
    options = nullptr;
    bindingManager = nullptr;
    resourceManager = nullptr;
    defaultResources = nullptr;
    cursor = nullptr;
    activeScene = nullptr;
    nextScene = nullptr;
    mainMenu = nullptr;
    consumedItems = nullptr;
    motherFrame = nullptr;
    mouseDragged = nullptr;
    activeChapter = 0;
    activeSceneName = "";
    cursorChanged = false;
    initialize = true;
    clickPenaltyActive = false;
    particleSystemBlockZ = 0;
    guidebookPage = 0;
    for (bool& a : achievements) a = false;
    chapterHintUsage = 0;
    chapterTimeSpent = 0;
    for (auto& t : timeSinceHoFinished) t = 10000000;
    for (bool& f : finishedMinigame) f = false;
    for (bool& s : minigameSkipped) s = false;
    finishedHiddenObjectGamesWithoutHint = 0;
    for (auto& t : minigameTimeLeft) t = 180000;
    for (bool& s : minigameTimeStarted) s = false;
    showMinigameTimeLeft = false;
    trackingMinigame = 0;
    loading = false;
    engine = nullptr;
    loadingFinished = false;
    loadNeeded = true;
    loadingProgress = 0;
    for (int& i : itemsInChapter) i = 0;
    itemsNeedsToBeLoaded = 0;
    pausedDisplay = true;
    stopMovingItems = false;
    altHeld = false;
    showFirstHintableItem = false;
    showSuperGlow = false;
    writeTimeLeftAlpha = 0.0f;
    switchFullscreenModes = false;
    clickToContinueNeeded = false;
    continueT = 0.0f;
    gameHasFocus = true;
    gameLostFocus = false;
    // Thresholds absent from the configuration stay at zero.
    finishedMinigames1 = finishedMinigames2 = finishedMinigames3 = 0;
    hoItemsFoundNumber1 = hoItemsFoundNumber2 = hoItemsFoundNumber3 = 0;
    hoItemsFoundTime1 = hoItemsFoundTime2 = hoItemsFoundTime3 = 0;
    chapterHintUsage1 = chapterHintUsage2 = chapterHintUsage3 = 0;
    hoSceneHintsUsed1 = hoSceneHintsUsed2 = hoSceneHintsUsed3 = 0;
    chapterTimeSpent1 = chapterTimeSpent2 = chapterTimeSpent3 = 0;
    hoScenesInRowNumber1 = hoScenesInRowNumber2 = hoScenesInRowNumber3 = 0;
    hoScenesInRowTime1 = hoScenesInRowTime2 = hoScenesInRowTime3 = 0;
    hoSceneFinishedIn1 = hoSceneFinishedIn2 = hoSceneFinishedIn3 = 0;
    eyesFound = 0;
    saveFolder = "";
    isWinXP = false;
    restartSongAt = 0;
    gameDrawFrame = 0;
    musicVolume = 1.0f;
    for (bool& p : guidebookHasPage) p = false;
    hideFullscreenButtons = false;
    lumoEngineInstance = nullptr;
    oldPC = false;
    hintLength = 1.0f;
    skipItemUpdate = false;
    gameOver = false;
    input = false;
    animScale = 0.0;
    frameLength = 0;
    clickPenaltyPosition = lumo::Point2d(0, 0);
    fader.reset();
    guidebookPagesCount = 0;
    currentTime = 0;
    lastTime = 0;
    frameTime = 0;
    passCount = 0;
}

void Game::createSaveFolder()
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
    // Create every missing level; an existing folder is not an error.
    for (size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] != '/') continue;
        std::string level = path.substr(0, pos);
        if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "gloamery: cannot create the save folder '%s': %s\n", level.c_str(),
                         std::strerror(errno));
            break;
        }
    }
    saveFolder = path;
    std::printf("Save folder:%s\n", saveFolder.c_str());

    // Only a users file that does not exist at all is created: one that exists
    // but cannot be read is the player's data and is left alone.
    std::string users = saveFolder + "users.xml";
    struct stat st;
    if (::stat(users.c_str(), &st) != 0 && errno == ENOENT) {
        std::string temp = users + ".tmp";
        {
            std::ofstream out(temp.c_str(), std::ios::binary | std::ios::trunc);
            out << "<?xml version=\"1.0\" ?><users />";
        }
        if (std::rename(temp.c_str(), users.c_str()) != 0) ::unlink(temp.c_str());
    }
}

void Game::init()
{
    try {
        lumo::Engine* engineSingleton = lumoEngineInstance;
        resetFields();
        lumoEngineInstance = engineSingleton;
        clickPenaltyTimer.SetInterval(3000);
        createSaveFolder();
        config = new Config(this);
        itemsInChapter[0] = numberOfResources();
        itemsNeedsToBeLoaded = itemsInChapter[0];
        logger.usingLog = config->usingLog;
        options = new Options(this);
        bindingManager = new BindingManager(this);
        resourceManager = new ResourceManager();
        resourceManager->resourceCount = 0;
        defaultResources = new DefaultResources();
        createParkingFrames();
        if (lumoEngineInstance && lumoEngineInstance->InputDevice) lumoEngineInstance->InputDevice->Update();
        showFirstHintableItem = config->enableHintPreview;
        const LaunchOptions& launch = launchOptions();
        std::srand(launch.seedGiven ? launch.seed : static_cast<unsigned int>(std::time(nullptr)));
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::init() : ", e.what());
    }
}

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

void Game::setupEngine(int screenWidth, int screenHeight)
{
    try {
        lumo::Graphics::ShowSystemCursor(false);
        engine = lumoEngineInstance;
        engine->SetStartupMedia(gameStartupMedia());
        engine->skipLogo = config->skipLogo;
        lumo::Graphics* video = engine->VideoDevice;
        video->loadingMusicVolume = static_cast<unsigned int>(options->musicVolume * 128);

        ModeChoice mode = chooseMode(video->TestResolution(1024, 768), video->TestResolution(800, 600),
                                     screenWidth, screenHeight, options->fullscreen);
        if (!mode.ok) {
            std::fprintf(stderr, "Resolution is not supported!\n");
            logger.log(Logger::MessageError, "Resolution is not supported!");
            quit();
            return;
        }
        const LaunchOptions& launch = launchOptions();
        if (launch.windowWidth > 0) {
            // An explicit window size is a window, and everything scales to it.
            mode.width = launch.windowWidth;
            mode.height = launch.windowHeight;
            mode.fullscreen = false;
        }
        oldPC = mode.oldPC;
        hideFullscreenButtons = mode.hideFullscreenButtons;
        options->fullscreen = mode.fullscreen;
        options->gameWidth = mode.width;
        options->gameHeight = mode.height;

        if (!video->Initialize(mode.width, mode.height, options->fullscreen, 0) ||
            !video->ShowWindow(kWindowTitle)) {
            std::fprintf(stderr, "gloamery: the window could not be opened\n");
            logger.log(Logger::MessageError, "Game::setupEngine() : The window could not be opened!");
            quit();
            return;
        }
        video->Setup2dRendering();
        video->SetLinearFiltering();
        pausedDisplay = false;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::setupEngine() : ", e.what());
    }
}

void Game::toggleFullscreen()
{
    try {
        if (hideFullscreenButtons) return;
        pausedDisplay = true;
        options->fullscreen = !options->fullscreen;
        lumo::Graphics* video = lumoEngineInstance->VideoDevice;
        video->Initialize(options->gameWidth, options->gameHeight, options->fullscreen, 0);
        video->ShowWindow(kWindowTitle);
        lumo::Graphics::ShowSystemCursor(false);
        options->saveXML(config->optionsFile.c_str());
        pausedDisplay = false;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::toggleFullscreen() : ", e.what());
    }
}

void Game::drawLoadingProgress()
{
    try {
        lumo::Graphics* video = lumoEngineInstance ? lumoEngineInstance->VideoDevice : nullptr;
        if (!video || !video->HasDevice()) return;
        double divisor = itemsNeedsToBeLoaded / 256.0;
        if (divisor == 0.0) divisor = 1.0;
        video->ClearScreen();
        video->DisplayLoadingScreen(static_cast<float>(loadingProgress / divisor), activeChapter);
        video->SwapBuffers();
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::drawLoadingProgress() : ", e.what());
    }
}

void Game::resetRenderingDevice()
{
    try {
        lumo::Graphics* video = lumoEngineInstance->VideoDevice;
        if (resourceManager) resourceManager->releaseFonts();
        if (!video->ResetDevice(options->gameWidth, options->gameHeight)) return;
        if (resourceManager) resourceManager->loadFonts();
        video->SetLinearFiltering();
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::resetRenderingDevice() : ", e.what());
    }
}

void Game::easeMusicVolume()
{
    // Changes below 0.01 are not applied, so a settled volume does not call the mixer.
    if (!activeScene || !gameHasFocus) return;
    float v = (musicVolume + (activeScene->musicVolume - musicVolume) * frameLength / 200.0f) * musicLevel;
    if (v - musicVolume > 0.01f || musicVolume - v > 0.01f) {
        musicVolume = v;
        if (options) options->changeMusicVolume(v);
    }
}

void Game::applyFrameTime()
{
    frameLength = frameTime;
    animScale = frameTime / 16.666;
}

void Game::measureFrameTime(uint32_t now)
{
    frameTime = now - lastTime;
    if (frameTime > 1000) frameTime = 1000;
}

bool Game::update()
{
    bool result = true;
    try {
        lumo::Input* in = lumoEngineInstance->InputDevice;
        cursor = defaultResources ? defaultResources->cursorDefault : nullptr;
        cursorChanged = false;
        int mouseX = in->MouseX();
        int mouseY = in->MouseY();
        (void)mouseX;
        (void)mouseY;

        if (clickToContinueNeeded) {
            if (activeScene && activeScene->name == "scene0") clickToContinueNeeded = false;
            if (in->WasMouseButtonPressed(lumo::MouseButton::Left)) {
                clickToContinueNeeded = false;
                newMusicLevel = 1.0f;
            }
        }

        musicLevel += (newMusicLevel - musicLevel) * frameLength / 1000.0f;

        easeMusicVolume();

        if (in->WasKeyPressed(lumo::Keys::LeftAlt) || in->WasKeyPressed(lumo::Keys::RightAlt)) altHeld = true;
        if (in->WasKeyReleased(lumo::Keys::LeftAlt) || in->WasKeyReleased(lumo::Keys::RightAlt)) altHeld = false;
        if (in->WasKeyReleased(lumo::Keys::F4) && altHeld) quit();
        if (in->WasKeyReleased(lumo::Keys::Return) && altHeld) switchFullscreenModes = true;

        if (clickPenaltyActive) {
            input = true;
            clickPenaltyPosition.X += static_cast<float>((in->MouseX() - clickPenaltyPosition.X) / 100 * animScale);
            clickPenaltyPosition.Y += static_cast<float>((in->MouseY() - clickPenaltyPosition.Y) * animScale / 100);
        } else {
            input = false;
        }

        if (mouseDragged) {
            mouseDragged->moveWithMouse();
            if (in->WasMouseButtonReleased(lumo::MouseButton::Left)) mouseDragged = nullptr;
        }

        fader.update();

        lumo::Graphics* video = lumoEngineInstance->VideoDevice;
        if (loadingFinished && video->loadFinished > 0 && !clickToContinueNeeded)
            result = in->UpdateMouseMove();
        else
            result = in->Update();

        if (gameOver) result = false;
        if (activeScene && result) result = activeScene->update();

        if (clickPenaltyActive && clickPenaltyTimer.IsTimeUp()) clickPenaltyActive = false;

        initialize = false;
        skipItemUpdate = false;
        ++passCount;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::update() : ", e.what());
        result = false;
    }
    return result;
}

void Game::draw()
{
    try {
        lumo::Graphics* video = lumoEngineInstance->VideoDevice;
        lumo::Sound* sound = lumoEngineInstance->SoundDevice;
        if (!video->CheckFocus()) {
            if (gameHasFocus) {
                std::printf("Game has lost focus\n");
                sound->PauseMusic();
                if (resourceManager) resourceManager->pauseSounds();
                gameHasFocus = false;
            }
            gameLostFocus = true;
            return;
        }
        if (gameLostFocus && !gameHasFocus) {
            std::printf("Game has regained focus\n");
            gameHasFocus = true;
            gameLostFocus = false;
            std::printf("Resuming music\n");
            sound->ResumeMusic();
            std::printf("Resuming sounds\n");
            if (resourceManager) resourceManager->resumeSounds();
            std::printf("All clear!\n");
        }

        currentTime = lumo::Clock::Ticks();
        applyFrameTime();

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

        if (pausedDisplay) return;

        if (activeScene) activeScene->timeSpent += frameLength;
        chapterTimeSpent += frameLength;
        for (auto& t : timeSinceHoFinished) t += frameLength;

        if (switchFullscreenModes) {
            toggleFullscreen();
            switchFullscreenModes = false;
            return;
        }

        measureFrameTime(currentTime);

        video->ClearScreen();
        if (activeScene)
            activeScene->draw();
        else
            std::printf("No active frame\n");

        if (activeScene) activeScene->drawAboveInventory();

        drawCursor();

        lastTime = currentTime;

        if (loadingFinished && video->loadFinished > 0) {
            static bool firstUse = true;
            static uint32_t lastTimeLoadingUpdated = 0;
            uint32_t now = lumo::Clock::Ticks();
            if (firstUse) {
                lastTimeLoadingUpdated = now;
                firstUse = false;
            }
            if (video->loadFinished == 1.0f) lastTimeLoadingUpdated = now - 2;
            video->loadFinished -= (now - lastTimeLoadingUpdated) / 750.0f;
            lastTimeLoadingUpdated = now;
            if (video->loadFinished < 0) video->loadFinished = 0;
            double divisor = itemsNeedsToBeLoaded / 256.0;
            if (divisor == 0.0) divisor = 1.0;
            video->DisplayLoadingScreen(static_cast<float>(loadingProgress / divisor), activeChapter);
        }

        video->SwapBuffers();
        ++gameDrawFrame;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::draw() : ", e.what());
    }
}

void Game::dumpParticleSystems()
{
    logger.log(Logger::MessageInfo, "Deleting particle systems...");
}

void Game::dump()
{
    try {
        dumpWorld();
        delete bindingManager;
        bindingManager = nullptr;
        dumpParticleSystems();
        cursor = nullptr;
        delete resourceManager;
        resourceManager = nullptr;
        delete defaultResources;
        defaultResources = nullptr;
        logger.log(Logger::MessageInfo, "Game::dump() : Deleting the config...");
        delete config;
        config = nullptr;
        delete options;
        options = nullptr;
        logger.log(Logger::MessageInfo, "Game::dump() : Deleting the engine...");
        if (lumoEngineInstance) lumoEngineInstance->Shutdown();
        lumoEngineInstance = nullptr;
        engine = nullptr;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::dump() : ", e.what());
    }
}
