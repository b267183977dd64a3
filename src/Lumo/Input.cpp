#include "Lumo/Input.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <cstdio>

namespace lumo {

namespace {
const int kFocusEventCode = 0x464F4355;
}

SDL_Event Input::FocusEvent(bool gain)
{
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = kFocusEventCode;
    e.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(gain ? 1 : 0));
    return e;
}

void Input::IgnoreWindowSystem()
{
    m_ScriptOnly = true;
    m_HasFocus = true;
}

bool Input::Ignored(const SDL_Event& event) const
{
    if (!m_ScriptOnly) return false;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.which != ScriptDevice;
    case SDL_MOUSEMOTION: return event.motion.which != ScriptDevice;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.which != ScriptDevice;
    default: return false;
    }
}

// True when the event was a focus change (of either origin) and has been handled.
bool Input::HandleFocus(const SDL_Event& event)
{
    if (event.type == SDL_USEREVENT && event.user.code == kFocusEventCode) {
        m_HasFocus = event.user.data1 != nullptr;
        SDL_ShowCursor(m_HasFocus ? 0 : 1);
        return true;
    }
    if (event.type == SDL_ACTIVEEVENT) {
        if (!m_ScriptOnly && (event.active.state & SDL_APPINPUTFOCUS)) m_HasFocus = event.active.gain != 0;
        SDL_ShowCursor(event.active.gain ? 0 : 1);
        return true;
    }
    return false;
}

Input::Input()
    : gameScaleX(1.0f), gameScaleY(1.0f), m_MouseX(0), m_MouseY(0), m_HasFocus(true)
{
    for (auto& k : m_Keystates) k = KeyState::Up;
    for (auto& b : m_MouseButtons) b = ButtonState::Up;
}

KeyState::State Input::GetKeyState(Keys::Key key) const
{
    int k = static_cast<int>(key);
    if (k < 0 || k >= KeyCount) return KeyState::Up;
    return m_Keystates[k];
}

ButtonState::State Input::GetKeyState(MouseButton::Button b) const
{
    int i = static_cast<int>(b) - 1;
    if (i < 0 || i > 2) return ButtonState::Up;
    return m_MouseButtons[i];
}

int Input::MouseX() const { return static_cast<int>(m_MouseX / gameScaleX); }
int Input::MouseY() const { return static_cast<int>(m_MouseY / gameScaleY); }

bool Input::Update()
{
    for (auto& k : m_Keystates) {
        if (k == KeyState::Pressed) k = KeyState::Held;
        else if (k == KeyState::Released) k = KeyState::Up;
    }
    for (auto& b : m_MouseButtons) {
        if (b == ButtonState::Pressed) b = ButtonState::Held;
        else if (b == ButtonState::Released) b = ButtonState::Up;
    }

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (HandleFocus(event) || Ignored(event)) continue;
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int sym = static_cast<int>(event.key.keysym.sym);
            if (sym >= 0 && sym < KeyCount)
                m_Keystates[sym] = event.type == SDL_KEYDOWN ? KeyState::Pressed : KeyState::Released;
            break;
        }
        case SDL_MOUSEMOTION:
            m_MouseX = event.motion.x;
            m_MouseY = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button >= 1 && event.button.button <= 3)
                m_MouseButtons[event.button.button - 1] =
                    event.type == SDL_MOUSEBUTTONDOWN ? ButtonState::Pressed : ButtonState::Released;
            break;
        case SDL_QUIT:
            std::printf("Quit requested\n");
            return false;
        default:
            break;
        }
    }
    return true;
}

bool Input::UpdateMouseMove()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (HandleFocus(event) || Ignored(event)) continue;
        if (event.type == SDL_MOUSEMOTION) {
            m_MouseX = event.motion.x;
            m_MouseY = event.motion.y;
        } else if (event.type == SDL_QUIT) {
            // A close request is never dropped, even while only the mouse is
            // followed: it ends the pass as in a full update.
            std::printf("Quit requested\n");
            return false;
        }
    }
    return true;
}

} // namespace lumo
