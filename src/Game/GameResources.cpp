#include "Game/Game.h"

#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Base/Logger.h"
#include "Resources/Resource.h"

#include <stdexcept>

void Game::setCurstor(Resource* newCursor)
{
    if (newCursor) cursor = newCursor;
}

void Game::drawCursor()
{
    try {
        if (!cursor || !lumoEngineInstance) return;
        lumo::Input* in = lumoEngineInstance->InputDevice;
        lumo::Graphics* video = lumoEngineInstance->VideoDevice;
        if (!in || !video) return;
        // The hot spot is the picture's centre (an image's size, an
        // animation's current frame); other kinds have no size and draw nothing.
        lumo::Point2d hotSpot(cursor->getWidth() / 2, cursor->getHeight() / 2);
        if (clickPenaltyActive) {
            video->SetColor(1, 1, 1, 0.5f);
            cursor->draw(lumo::Point2d(clickPenaltyPosition.X - hotSpot.X, clickPenaltyPosition.Y - hotSpot.Y));
            video->SetColor(1, 1, 1, 1);
        } else {
            cursor->draw(lumo::Point2d(in->MouseX() - hotSpot.X, in->MouseY() - hotSpot.Y));
        }
    } catch (const std::exception& e) {
        logger.log(Logger::MessageInfo, "Game::drawCursor() : ", e.what());
    }
}
