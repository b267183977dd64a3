// The inventory part of the frame loop: the hint request by a click near
// the hint button, the bar with the collectible counter and the recharge
// countdown, and the picture of the held item at the mouse.
#include "Game/Game.h"

#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Resources/DefaultResources.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Scene.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace gloamery {

namespace {

// The hint button's centre and the reach of a click around it.
const float kHintX = 950, kHintY = 694, kHintReachSquared = 900;

} // namespace

void Game::requestHintAtButton()
{
    lumo::Input* in = lumoEngineInstance ? lumoEngineInstance->InputDevice : nullptr;
    Scene* scene = session.activeScene;
    if (!in || !inventory || !scene || !scene->hasInventory || inventory->hintSquareButton->hidden) return;
    if (!in->WasMouseButtonPressed(lumo::MouseButton::Left)) return;
    float dx = in->MouseX() - kHintX, dy = in->MouseY() - kHintY;
    if (dx * dx + dy * dy <= kHintReachSquared) inventory->activateHint = true;
}

void Game::drawInventoryBar()
{
    Scene* scene = session.activeScene;
    lumo::Input* in = lumoEngineInstance ? lumoEngineInstance->InputDevice : nullptr;
    if (!scene || !scene->hasInventory || !inventory) return;
    inventory->draw();
    FontResource* font = defaultResources ? defaultResources->helvetica : nullptr;
    if (font) {
        context.setColor(0, 0, 0, 1);
        font->drawText(std::to_string(progress.eyesFound) + " / 25", lumo::Point2d(100, 720),
                       lumo::DrawingAlignment::LeftMiddle);
    }
    // The countdown shows while the mouse is over the hint button, fading.
    session.writeTimeLeftAlpha *= 0.95f;
    if (in && in->MouseX() >= 922 && in->MouseX() <= 975 && in->MouseY() >= 666 && in->MouseY() <= 720)
        session.writeTimeLeftAlpha += 0.05f;
    session.writeTimeLeftAlpha = std::min(session.writeTimeLeftAlpha, 1.0f);
    if (font && inventory->hintTimeLeft > 0) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.0f", inventory->hintTimeLeft);
        context.setColor(0.23f, 0.15f, 0.07f, session.writeTimeLeftAlpha);
        font->drawText(seconds, lumo::Point2d(952, 684), lumo::DrawingAlignment::Center);
    }
    context.setColor(1, 1, 1, 1);
}

void Game::drawBookDimming()
{
    Image* dim = defaultResources ? defaultResources->blackBackgroundSmall : nullptr;
    if (!inventory || !dim || session.activeScene == session.mainMenu) return;
    for (const Item* book : {inventory->book, inventory->achievements}) {
        if (book->hidden) continue;
        context.setColor(1, 1, 1, book->fader.inProgress() ? 0.75f * book->fader.alpha : 0.75f);
        dim->draw(lumo::Point2d(0, 0));
        context.setColor(1, 1, 1, 1);
    }
}

void Game::drawSelectedItem()
{
    Item* held = inventory ? inventory->getSelectedInvItem() : nullptr;
    lumo::Input* in = lumoEngineInstance ? lumoEngineInstance->InputDevice : nullptr;
    if (!held || !in) return;
    // An item read without an inventory picture is held by its own.
    Resource* picture = held->invImage ? held->invImage : held->image;
    if (picture) picture->draw(lumo::Point2d(static_cast<float>(in->MouseX()), static_cast<float>(in->MouseY())));
}

} // namespace gloamery
