#include "Game/Game.h"

#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Base/Logger.h"
#include "Resources/Resource.h"

namespace gloamery {

void Game::drawCursor()
{
    if (!session.cursor || !lumoEngineInstance) return;
    lumo::Input* in = lumoEngineInstance->InputDevice;
    lumo::Graphics* video = lumoEngineInstance->VideoDevice;
    if (!in || !video) return;
    // The hot spot is the picture's centre (an image's size, an
    // animation's current frame); other kinds have no size and draw nothing.
    lumo::Point2d hotSpot(session.cursor->getWidth() / 2, session.cursor->getHeight() / 2);
    if (session.clickPenaltyActive) {
        video->SetColor(1, 1, 1, 0.5f);
        session.cursor->draw(lumo::Point2d(session.clickPenaltyPosition.X - hotSpot.X, session.clickPenaltyPosition.Y - hotSpot.Y));
        video->SetColor(1, 1, 1, 1);
    } else {
        session.cursor->draw(lumo::Point2d(in->MouseX() - hotSpot.X, in->MouseY() - hotSpot.Y));
    }
}

} // namespace gloamery
