#include "Lumo/Desktop.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>

namespace lumo {

std::string DisplayName()
{
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

namespace {

// The window a compliant window manager names in the property on the root
// (and on itself, so that a stale property left by one that has gone is not
// believed); None without one.
Window SupportingWindow(Display* display, Window of, Atom check)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

bool DesktopHasWindowManager()
{
    if (DisplayName().empty()) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    bool found = false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        // The named window may be gone; asking about it must not end the program.
        XErrorHandler previous = XSetErrorHandler(IgnoreXErrors);
        const Window wm = SupportingWindow(display, DefaultRootWindow(display), check);
        found = wm != None && SupportingWindow(display, wm, check) == wm;
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    XCloseDisplay(display);
    return found;
}

bool MoveWindowToDesktopCorner()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    info.info.x11.lock_func();
    XMoveWindow(info.info.x11.display, info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window, 0, 0);
    XSync(info.info.x11.display, False);
    info.info.x11.unlock_func();
    return true;
}

} // namespace lumo
