// The scene part of the game object: the fade from one scene to another,
// the switch, the chapter songs, the click penalty and the screen that
// waits for a click after a chapter has loaded.
#include "Game/Game.h"

#include "Base/Logger.h"
#include "Lumo/Clock.h"
#include "Lumo/Graphics.h"
#include "Lumo/Engine.h"
#include "Lumo/Input.h"
#include "Lumo/Timer.h"
#include "Resources/DefaultResources.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "Resources/MusicResource.h"
#include "Resources/ResourceRegistry.h"
#include "Resources/SoundEffect.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/UserManager.h"
#include "World/Variable.h"

#include <cmath>

namespace gloamery {

// Chapters 1 to 4 have a song of their own; any other number, such as 0 or 5, gives "song0".
std::string Game::songName(int chapter)
{
    return chapter >= 1 && chapter <= 4 ? "song" + std::to_string(chapter) : std::string("song0");
}

void Game::translateScene(Scene* newScene)
{
    // No world may leave the game on a black screen with frozen items.
    if (!newScene) {
        logger.log(Logger::MessageWarning, "Game::translateScene() : Invalid scene!");
        return;
    }
    session.stopMovingItems = true;
    session.nextScene = newScene;
    Scene* old = session.activeScene;
    if (old && old->chapter != newScene->chapter && resourceManager)
        if (MusicResource* song = resourceManager->getMusic(songName(newScene->chapter).c_str())) song->fadeOut();
    if (old) old->fader.fadeOut();
    if (inventory && newScene == session.mainMenu) {
        inventory->fader.fadeOut();
        for (Item* page : {inventory->bookPreviousPage, inventory->bookNextPage, inventory->book}) page->hide();
    }
    if (inventory && old && old == session.mainMenu) inventory->fader.fadeIn();
}

void Game::switchScene(Scene* newScene)
{
    if (!newScene) {
        logger.log(Logger::MessageWarning, "Game::switchScene() : Invalid scene!");
        return;
    }
    Scene* old = session.activeScene;
    if (old) old->stopTitle();
    if (old && old->chapter != newScene->chapter) session.restartSongAt = lumo::Timer::GetGameClock() + 4000;
    if (defaultResources && defaultResources->sndHoSparkle) defaultResources->sndHoSparkle->stop();
    logger.log(Logger::MessageInfo, "Game::switchScene() : Switching scene to '", newScene->name, "'.");
    dumpParticleSystems();
    session.particleSystemBlockZ = 1000;
    // An open book closes with the scene and leaves it unfrozen, also when
    // the way out (Escape, the menu button) has hidden it already.
    if (inventory && inventory->closeBooksForSceneChange() && old) old->reactivateItems();
    // A held item is not carried into a scene without the bar (the main menu).
    if (inventory && !newScene->hasInventory) inventory->putBackHeldItem();
    // Leaving the main menu never saves; every other scene change does.
    if (session.activeScene != session.mainMenu) autosave();
    if (old) {
        old->pauseTimers();
        old->clearResources();
    }
    newScene->pauseTimers();
    if (old) old->tradeMovingItems(newScene);
    if (resourceManager) resourceManager->stopLoopingSounds();
    session.activeScene = newScene;
    newScene->initialize = true;
    newScene->fader.reset();
    newScene->fader.alpha = 0.0f;
    newScene->fader.fadeIn();
    if (old) old->resumeTimers();
    newScene->resumeTimers();
    session.stopMovingItems = false;
    const int players = userManager ? userManager->getCount() : 0;
    if (userManager && userManager->getCurrentUser())
        if (Variable* selected = getVariable("menuPlayerSelected"))
            selected->value = userManager->getCurrentUserNumber();
    session.particleSystemBlockZ = 0;
    // The main menu's welcome: with no player profile yet, the invitation.
    if (Item* welcome = getItem("menuWelcomeClickable")) players > 0 ? welcome->hide() : welcome->show();
    if (Item* notYou = getItem("menuNotYou")) players > 0 ? notYou->show() : notYou->hide();
}

void Game::playSongForChapter(int chapter)
{
    std::string name = songName(chapter);
    MusicResource* song = resourceManager ? resourceManager->getMusic(name.c_str()) : nullptr;
    if (!song) {
        logger.log(Logger::MessageWarning, "Game::playSongForChapter() : The world has no music named '", name,
                   "'.");
        return;
    }
    song->play(1);
    session.songPlaying = name;
}

void Game::recenterPopups()
{
    for (const auto& frame : world.frames) frame->centerX();
}

void Game::gatherAllItemsOnScene()
{
    if (Scene* scene = session.activeScene) scene->gatherItemsCheat(scene->hoMode);
}

void Game::drawCheatedLabel()
{
    Scene* scene = session.activeScene;
    FontResource* font = defaultResources ? defaultResources->defaultFont : nullptr;
    if (!scene || !scene->cheatedFrame || !font) return;
    context.setColor(1, 1, 1, 1);
    font->drawText("This scene has been cheated.", lumo::Point2d(890, 0), lumo::DrawingAlignment::Center);
}

void Game::clickPenalty()
{
    logger.log(Logger::MessageInfo, "Game::clickPenalty() : Click penalty!");
    lumo::Input* in = lumoEngineInstance ? lumoEngineInstance->InputDevice : nullptr;
    session.clickPenaltyPosition =
        lumo::Point2d(static_cast<float>(in ? in->MouseX() : 0), static_cast<float>(in ? in->MouseY() : 0));
    session.fader.alpha = 1.0f;
    session.fader.fadeOut();
    session.clickPenaltyTimer.Reset();
    session.clickPenaltyActive = true;
}

void Game::drawClickToContinue()
{
    lumo::Graphics* video = lumoEngineInstance ? lumoEngineInstance->VideoDevice : nullptr;
    lumo::Input* in = lumoEngineInstance ? lumoEngineInstance->InputDevice : nullptr;
    if (!video) return;
    video->ClearScreen();
    loadingScreen.DisplayLoadingScreen(*video, 256, progress.activeChapter, session.loadFinished);
    const float a = static_cast<float>(0.5 - std::cos(session.continueT) / 2);
    FontResource* font = defaultResources ? defaultResources->defaultFont : nullptr;
    if (font) {
        const std::string text = "Click anywhere to continue...";
        video->SetColor(0, 0, 0, a);
        font->drawText(text, lumo::Point2d(514, 652), lumo::DrawingAlignment::Center);
        video->SetColor(0.729f, 0.678f, 0.537f, a);
        font->drawText(text, lumo::Point2d(512, 650), lumo::DrawingAlignment::Center);
    }
    video->SetColor(1, 1, 1, 1);
    Image* pointer = defaultResources ? defaultResources->cursorDefault : nullptr;
    if (pointer && in) {
        // The hot spot is that of this pass's cursor when it is a picture.
        Image* current = resourceAs<Image>(session.cursor);
        lumo::Point2d hotSpot = current ? lumo::Point2d(current->getWidth() / 2, current->getHeight() / 2)
                                        : lumo::Point2d(0, 0);
        pointer->draw(lumo::Point2d(in->MouseX() - hotSpot.X, in->MouseY() - hotSpot.Y));
    }
    video->SwapBuffers();
    session.continueT += session.frameLength / 1000.0f;
}

} // namespace gloamery
