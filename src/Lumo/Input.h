#ifndef LUMO_INPUT_H
#define LUMO_INPUT_H

#include "Lumo/InputEvent.h"
#include "Lumo/Keys.h"

#include <cstdint>
#include <deque>
#include <utility>

struct SDL_MouseMotionEvent;

namespace lumo {

// Turns the window's events into per-pass key and button states and a mouse
// position in logical (1024 x 768) units.
class Input {
public:
    static const int KeyCount = 512;

    Input();

    bool IsKeyHeld(Keys::Key key) const { return GetKeyState(key) == KeyState::Held; }
    bool WasKeyPressed(Keys::Key key) const { return GetKeyState(key) == KeyState::Pressed; }
    bool WasKeyReleased(Keys::Key key) const { return GetKeyState(key) == KeyState::Released; }
    KeyState::State GetKeyState(Keys::Key key) const;

    bool IsMouseButtonHeld(MouseButton::Button b) const { return GetKeyState(b) == ButtonState::Held; }
    bool WasMouseButtonPressed(MouseButton::Button b) const { return GetKeyState(b) == ButtonState::Pressed; }
    bool WasMouseButtonReleased(MouseButton::Button b) const { return GetKeyState(b) == ButtonState::Released; }
    ButtonState::State GetKeyState(MouseButton::Button b) const;

    int MouseX() const;
    int MouseY() const;

    bool Update();
    bool UpdateMouseMove();

    // Whether the window has the keyboard focus, as the last focus event said.
    bool HasFocus() const { return m_HasFocus; }
    // Whether the window has had to be painted again (uncovered, restored)
    // since the last call.
    bool TakeRepaintRequest()
    {
        const bool wanted = m_RepaintWanted;
        m_RepaintWanted = false;
        return wanted;
    }

    // Queues an event behind those the window has already reported; it
    // takes effect at the next Update (or UpdateMouseMove), in order with
    // them. Positions are scaled from logical units to the window now, and
    // the pointer they move to reads back as the exact logical position
    // (whatever the window's size, as it reads in a headless run).
    // Injected events carry the script's mark (below). False when the event
    // could not be queued (the queue is full, or the video layer that holds
    // it has not been started).
    bool Inject(const InputEvent& event);

    // The device number that marks injected key and mouse events.
    static const uint8_t ScriptDevice = 0xA5;
    // From now on only injected input counts (a close request still does), so
    // that a scripted run in a window does not depend on the desktop: where
    // its pointer is, or which window it gives the focus to.
    void IgnoreWindowSystem();

    float gameScaleX;
    float gameScaleY;
    // Where the logical screen's corner lies in the window (letterbox bars).
    int gameOriginX = 0;
    int gameOriginY = 0;
    KeyState::State m_Keystates[KeyCount];
    int m_MouseX;
    int m_MouseY;
    ButtonState::State m_MouseButtons[3];

private:
    // Sets the state of a key or button from an event of this poll. A
    // release of what was pressed in the same poll (a tap) is kept for the
    // next Update, so that the press is seen too.
    template <typename State>
    void Apply(State& state, bool& releasePending, bool down);

    bool m_HasFocus;
    bool m_KeyReleasePending[KeyCount] = {};
    bool m_ButtonReleasePending[3] = {};
    bool m_ReleasesPending = false;
    bool m_ScriptOnly = false;
    bool m_RepaintWanted = false;
    // The logical positions of the injected moves still queued, in order;
    // the pointer's, while the last move was an injected one.
    std::deque<std::pair<int, int>> m_InjectedMoves;
    bool m_AtInjectedMove = false;
    int m_LogicalX = 0, m_LogicalY = 0;
    void Moved(const SDL_MouseMotionEvent& motion);
};

} // namespace lumo

#endif
