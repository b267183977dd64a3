#ifndef GLOAMERY_CLICKPROBE_H
#define GLOAMERY_CLICKPROBE_H

#include <string>

namespace gloamery {

class Frame;
class Game;
class Item;
class Popup;

// What a left click let go at the mouse would reach now, found without
// clicking: the world is walked in the order the scene's pass offers a click
// (items above the bar, the bar, child frames before their parent's items,
// items from the highest depth down, then the frame no item took it from,
// and outside an open popup its close item). Nothing is changed.
struct ClickProbe {
    // The top-most shown frame under the mouse (the bar over a scene with one).
    const Frame* under = nullptr;
    // The item the click would be given, or else the frame that would take it.
    const Item* item = nullptr;
    const Frame* frame = nullptr;
    // The popup the item closes, when the click falls outside it.
    const Popup* closes = nullptr;
    // Why no click reaches anything now, or "".
    std::string blocked;

    static ClickProbe at(const Game& game);
};

} // namespace gloamery

#endif
