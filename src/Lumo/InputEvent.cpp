/*
 * Builds each input event from a default-constructed one and sets just the fields its kind uses,
 * so the others keep their header defaults. Quit returns the default event untouched, so it
 * depends on Type::Quit staying the default type.
 */
#include "Lumo/InputEvent.h"

namespace lumo {

InputEvent InputEvent::Key(Keys::Key key, bool down, uint16_t character)
{
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = key;
    e.character = character;
    return e;
}

InputEvent InputEvent::Motion(int x, int y)
{
    InputEvent e;
    e.type = Type::MouseMotion;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent InputEvent::Button(int button, bool down, int x, int y)
{
    InputEvent e;
    e.type = down ? Type::ButtonDown : Type::ButtonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent InputEvent::Focus(bool gained)
{
    InputEvent e;
    e.type = Type::Focus;
    e.gained = gained;
    return e;
}

InputEvent InputEvent::Quit()
{
    return InputEvent();
}

} // namespace lumo
