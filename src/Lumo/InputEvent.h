#ifndef LUMO_INPUTEVENT_H
#define LUMO_INPUTEVENT_H

#include "Lumo/Keys.h"

#include <cstdint>

namespace lumo {

// One input event in the engine's own terms, as a program hands it to
// Input::Inject: keys, the mouse, the window focus and the close request.
// Positions are logical units (1024 x 768); the input device scales them to
// the window.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, MouseMotion, ButtonDown, ButtonUp, Focus, Quit };

    Type type = Type::Quit;
    Keys::Key key = Keys::Unknown;   // key events
    uint16_t character = 0;          // key events: the character typed, 0 for none
    int button = 0;                  // button events: a MouseButton value; others are ignored
    int x = 0, y = 0;                // motion and button events
    bool gained = false;             // focus events: gained (true) or lost

    static InputEvent Key(Keys::Key key, bool down, uint16_t character = 0);
    static InputEvent Motion(int x, int y);
    // A button event also carries where the pointer is; it does not move it.
    static InputEvent Button(int button, bool down, int x, int y);
    static InputEvent Focus(bool gained);
    // The request to close the window, as from its close button.
    static InputEvent Quit();
};

} // namespace lumo

#endif
