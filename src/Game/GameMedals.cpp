// The medal part of the game object: the medal book's contents, and the
// time budget of the mini-game on screen with its skip meter.
#include "Game/Game.h"

#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Resources/DefaultResources.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "Resources/ResourceRegistry.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Medals.h"
#include "World/Scene.h"

#include <algorithm>
#include <string>

namespace gloamery {

namespace {

// The tracked mini-game, or -1 when the number is none of the twelve.
int trackedMinigame(const Progress& p) { return p.trackingMinigame >= 0 && p.trackingMinigame <= 11 ? p.trackingMinigame : -1; }

} // namespace

// Picture names count from 1 while the array counts from 0, so entry 0 holds "imgAchievement1".
// Without a resource manager every entry becomes null, which displayAchievements skips.
void Game::lookUpMedalPictures()
{
    for (int m = 0; m < Medals::Count; ++m) {
        const std::string name = "imgAchievement" + std::to_string(m + 1);
        imgAchievement[m] = resourceManager ? resourceManager->getImage(name.c_str()) : nullptr;
    }
}

void Game::displayAchievements()
{
    lumo::Graphics* video = lumoEngineInstance ? lumoEngineInstance->VideoDevice : nullptr;
    lumo::Input* in = lumoEngineInstance ? lumoEngineInstance->InputDevice : nullptr;
    if (!video || !inventory) return;
    const Fader& fade = inventory->achievements->fader;
    // While the medal book fades, its alpha carries the pictures along; otherwise they are drawn
    // opaque, whatever alpha the fader still holds.
    video->SetColor(1, 1, 1, fade.inProgress() ? fade.alpha : 1.0f);
    int mx = in ? in->MouseX() : 0;
    const int my = in ? in->MouseY() : 0;
    for (int m = 0; m < Medals::Count; ++m)
        if (progress.achievements[m] && imgAchievement[m]) imgAchievement[m]->draw(Medals::picturePosition(m));
    // The hit test needs the real mouse position, so mx is limited only afterwards. With the mouse
    // at x 900 the medal under 900 is looked up, but its text starts at 805 + 30 = 835.
    const int hovered = Medals::hovered(mx, my);
    mx = std::min(mx, 805);
    FontResource* font = defaultResources ? defaultResources->helvetica : nullptr;
    if (hovered >= 0 && font)
        font->drawTextWithShadow(Medals::text(hovered), lumo::Point2d(static_cast<float>(mx + 30), static_cast<float>(my - 30)),
                                 lumo::DrawingAlignment::LeftMiddle, lumo::Point2d(2, 2), lumo::Color(1, 1, 1, 1));
    video->SetColor(1, 1, 1, 1);
}

void Game::countDownMinigameTime()
{
    const int i = trackedMinigame(progress);
    if (!progress.showMinigameTimeLeft || i < 0 || !progress.minigameTimeStarted[i]) return;
    // Time stands still while either book is open.
    if (inventory && (!inventory->book->hidden || !inventory->achievements->hidden)) return;
    unsigned int& left = progress.minigameTimeLeft[i];
    // The time is unsigned and a plain subtraction would wrap: with 10 left and a frame of 16 it
    // stops at 0.
    left = left > session.frameLength ? left - session.frameLength : 0;
}

void Game::drawMinigameMeter()
{
    lumo::Graphics* video = lumoEngineInstance ? lumoEngineInstance->VideoDevice : nullptr;
    const int i = trackedMinigame(progress);
    if (!video || !progress.showMinigameTimeLeft || i < 0 || !session.activeScene ||
        session.activeScene == session.mainMenu || !progress.minigameTimeStarted[i] || progress.minigameTimeLeft[i] == 0)
        return;
    video->SetColor(1, 1, 1, 1);
    // The share used up: 180000 left gives 0, 45000 left gives 0.75. With nothing left the return
    // above has already been taken.
    loadingScreen.DrawMinigameTimeLeft(*video, 1.0f - progress.minigameTimeLeft[i] / 180000.0f);
}

} // namespace gloamery
