/*
 * Answers mouse questions through the running game. The device is looked up anew on each call and
 * not kept, so no pointer outlives the engine between calls.
 */
#include "World/WorldInput.h"

#include "Game/Game.h"
#include "Lumo/Engine.h"
#include "Lumo/Input.h"

namespace {
// Covers a missing game or engine; the device itself may still be null, so callers test the
// result.
lumo::Input* device()
{
    Game* g = Game::instancePointer();
    if (!g || !g->lumoEngineInstance) return nullptr;
    return g->lumoEngineInstance->InputDevice;
}
}

namespace WorldInput {

int mouseX()
{
    lumo::Input* in = device();
    return in ? in->MouseX() : 0;
}

int mouseY()
{
    lumo::Input* in = device();
    return in ? in->MouseY() : 0;
}

bool leftReleased()
{
    lumo::Input* in = device();
    return in && in->WasMouseButtonReleased(lumo::MouseButton::Left);
}

bool leftHeld()
{
    lumo::Input* in = device();
    return in && in->IsMouseButtonHeld(lumo::MouseButton::Left);
}

// Asks the game class directly, without the input device.
double animScale() { return Game::currentAnimScale(); }

} // namespace WorldInput
