#ifndef GLOAMERY_PROFILESCREENS_H
#define GLOAMERY_PROFILESCREENS_H

#include <cstdint>
#include <string>

namespace lumo { class Input; }

namespace gloamery {

class Frame;
class Popup;

// The menu's built-in profile screens, by their popups' names: the list of
// players ("menuPlayersPopup": the five slots, the new-player button while
// fewer than five exist, the names drawn) and the name entry
// ("menuCreatePlayer": the name typed on the keyboard and drawn).
namespace ProfileScreens {

constexpr const char* kPlayersPopup = "menuPlayersPopup";
constexpr const char* kCreatePopup = "menuCreatePlayer";
// Longest name the entry keeps.
constexpr size_t kMaxNameLength = 10;
// Holding Backspace deletes a letter at most this often (ms).
constexpr uint32_t kBackspaceRepeat = 50;

// What the keyboard did to the name this pass: letters (capitals when Caps
// Lock, left Shift and right Shift held are odd in number; the first letter
// replaces "Guest"), spaces, Backspace held, and the cut to ten letters.
// True when Return or keypad Enter came up.
bool typeName(std::string& name, const lumo::Input& input, uint32_t now, uint32_t& lastBackspace);

void opened(Popup& popup);
void update(Popup& popup);
// The names, in black at the popup's alpha.
void draw(Popup& popup, float alpha);
// On the main menu, the current player's name (or "Create user") at (197, 293).
void drawMenuName(const Frame& frame);

} // namespace ProfileScreens

} // namespace gloamery

#endif
