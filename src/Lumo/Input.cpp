#include "Lumo/Input.h"

#include "Lumo/Trace.h"
#include "Lumo/Graphics.h"

#include <SDL/SDL.h>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace lumo {

namespace {

const int kFocusEventCode = 0x464F4355;

// The window's events in SDL's form, an injected one marked as the script's.
SDL_Event ToSdlEvent(const InputEvent& in, const Input& to)
{
    auto windowX = [&](int x) { return static_cast<Uint16>(std::lround(x * to.gameScaleX) + to.gameOriginX); };
    auto windowY = [&](int y) { return static_cast<Uint16>(std::lround(y * to.gameScaleY) + to.gameOriginY); };
    SDL_Event e{};
    switch (in.type) {
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
        const bool down = in.type == InputEvent::Type::KeyDown;
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.which = Input::ScriptDevice;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = static_cast<SDLKey>(in.key);
        e.key.keysym.unicode = in.character;
        break;
    }
    case InputEvent::Type::MouseMotion:
        e.type = SDL_MOUSEMOTION;
        e.motion.which = Input::ScriptDevice;
        e.motion.x = windowX(in.x);
        e.motion.y = windowY(in.y);
        break;
    case InputEvent::Type::ButtonDown:
    case InputEvent::Type::ButtonUp: {
        const bool down = in.type == InputEvent::Type::ButtonDown;
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = Input::ScriptDevice;
        e.button.button = static_cast<Uint8>(in.button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = windowX(in.x);
        e.button.y = windowY(in.y);
        break;
    }
    case InputEvent::Type::Focus:
        // The desktop's focus events are SDL_ACTIVEEVENT; this one stays
        // apart so that a script-only run can tell them from its own.
        e.type = SDL_USEREVENT;
        e.user.code = kFocusEventCode;
        e.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(in.gained ? 1 : 0));
        break;
    case InputEvent::Type::Quit:
        e.type = SDL_QUIT;
        break;
    }
    return e;
}

// Key and mouse events that do not come from the script, once only the
// script's input counts.
bool Ignored(const SDL_Event& event, bool scriptOnly)
{
    if (!scriptOnly) return false;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.which != Input::ScriptDevice;
    case SDL_MOUSEMOTION: return event.motion.which != Input::ScriptDevice;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.which != Input::ScriptDevice;
    default: return false;
    }
}

// True when the event was a focus change (of either origin) and has been handled.
bool HandleFocus(const SDL_Event& event, bool scriptOnly, bool& hasFocus)
{
    if (event.type == SDL_USEREVENT && event.user.code == kFocusEventCode) {
        hasFocus = event.user.data1 != nullptr;
        Graphics::ShowSystemCursor(!hasFocus);
        return true;
    }
    if (event.type == SDL_ACTIVEEVENT) {
        if (!scriptOnly && (event.active.state & SDL_APPINPUTFOCUS)) hasFocus = event.active.gain != 0;
        Graphics::ShowSystemCursor(event.active.gain == 0);
        return true;
    }
    return false;
}

// Whether the window system has wiped the window's picture.
bool WantsRepaint(const SDL_Event& event)
{
    return event.type == SDL_VIDEOEXPOSE ||
           (event.type == SDL_ACTIVEEVENT && (event.active.state & SDL_APPACTIVE) && event.active.gain);
}

} // namespace

bool Input::Inject(const InputEvent& event)
{
    SDL_Event e = ToSdlEvent(event, *this);
    if (SDL_PushEvent(&e) != 0) return false;
    if (event.type == InputEvent::Type::MouseMotion) m_InjectedMoves.emplace_back(event.x, event.y);
    return true;
}

void Input::Moved(const SDL_MouseMotionEvent& motion)
{
    m_MouseX = motion.x;
    m_MouseY = motion.y;
    // A script's move lands where it said, not where the window's pixels round it to.
    m_AtInjectedMove = motion.which == ScriptDevice && !m_InjectedMoves.empty();
    if (m_AtInjectedMove) {
        m_LogicalX = m_InjectedMoves.front().first;
        m_LogicalY = m_InjectedMoves.front().second;
        m_InjectedMoves.pop_front();
    }
}

void Input::IgnoreWindowSystem()
{
    m_ScriptOnly = true;
    m_HasFocus = true;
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

// A pointer over a bar is outside the logical screen: below 0 or past its size.
int Input::MouseX() const
{
    return m_AtInjectedMove ? m_LogicalX : static_cast<int>(std::floor((m_MouseX - gameOriginX) / gameScaleX));
}
int Input::MouseY() const
{
    return m_AtInjectedMove ? m_LogicalY : static_cast<int>(std::floor((m_MouseY - gameOriginY) / gameScaleY));
}

template <typename State>
void Input::Apply(State& state, bool& releasePending, bool down)
{
    // Key and button states share their values (Up, Pressed, Held, Released).
    const State pressed = static_cast<State>(KeyState::Pressed);
    const State released = static_cast<State>(KeyState::Released);
    if (down) {
        state = pressed;
        releasePending = false;
    } else if (state == pressed) {
        releasePending = true;
        m_ReleasesPending = true;
    } else {
        state = released;
    }
}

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

    // The taps of the last poll come up now. The queue waits for the next
    // pass: a press of the same key behind them would hide the release.
    if (m_ReleasesPending) {
        for (int k = 0; k < KeyCount; ++k)
            if (m_KeyReleasePending[k]) m_Keystates[k] = KeyState::Released;
        for (int b = 0; b < 3; ++b)
            if (m_ButtonReleasePending[b]) m_MouseButtons[b] = ButtonState::Released;
        for (bool& p : m_KeyReleasePending) p = false;
        for (bool& p : m_ButtonReleasePending) p = false;
        m_ReleasesPending = false;
        return true;
    }

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        m_RepaintWanted |= WantsRepaint(event);
        if (HandleFocus(event, m_ScriptOnly, m_HasFocus) || Ignored(event, m_ScriptOnly)) continue;
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int sym = static_cast<int>(event.key.keysym.sym);
            if (sym >= 0 && sym < KeyCount) Apply(m_Keystates[sym], m_KeyReleasePending[sym], event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            Moved(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button >= 1 && event.button.button <= 3) {
                const int b = event.button.button - 1;
                Apply(m_MouseButtons[b], m_ButtonReleasePending[b], event.type == SDL_MOUSEBUTTONDOWN);
                // A click acts where the button came up: moves reported after
                // it wait for the next pass, or a quick flick of the mouse
                // after a click would carry the click onto whatever it ends on.
                if (event.type == SDL_MOUSEBUTTONUP) return true;
            }
            break;
        case SDL_QUIT:
            lumo::Trace::out("Quit requested\n");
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
        m_RepaintWanted |= WantsRepaint(event);
        if (HandleFocus(event, m_ScriptOnly, m_HasFocus) || Ignored(event, m_ScriptOnly)) continue;
        if (event.type == SDL_MOUSEMOTION) {
            Moved(event.motion);
        } else if (event.type == SDL_QUIT) {
            // A close request is never dropped, even while only the mouse is
            // followed: it ends the pass as in a full update.
            lumo::Trace::out("Quit requested\n");
            return false;
        }
    }
    return true;
}

} // namespace lumo
