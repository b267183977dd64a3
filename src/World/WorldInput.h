#ifndef GLOAMERY_WORLDINPUT_H
#define GLOAMERY_WORLDINPUT_H

// The mouse as the world objects see it in the current pass: the engine's
// input state, or nothing pressed at (0, 0) when there is no input device.
namespace WorldInput {
int mouseX();
int mouseY();
bool leftReleased();
bool leftHeld();
// The game's animation scale of this pass (1.0 at 60 passes per second).
double animScale();
}

#endif
