#ifndef LUMO_DESKTOP_H
#define LUMO_DESKTOP_H

#include <string>

namespace lumo {

// What the window system offers, asked of the X display directly so that it
// can be known before (or without) a window.

// The display the window would open on, as DISPLAY names it ("" when unset).
std::string DisplayName();

// Whether a window manager runs on the display: one that frames windows and
// makes them full screen when asked. True when it cannot be told (not X11).
bool DesktopHasWindowManager();

// Moves the open window's top-left corner to the desktop's; false when the
// window cannot be reached.
bool MoveWindowToDesktopCorner();

} // namespace lumo

#endif
