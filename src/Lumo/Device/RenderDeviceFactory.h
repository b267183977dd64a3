#ifndef LUMO_RENDERDEVICEFACTORY_H
#define LUMO_RENDERDEVICEFACTORY_H

#include "Lumo/Device/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

// The window's video surface as the video layer hands it out; opaque outside
// the backends.
struct ScreenSurface;

// A window opened for a backend: the surface it presents to and its device.
// On failure both are null and SDL's error tells why.
struct RenderWindow {
    ScreenSurface* screen = nullptr;
    std::unique_ptr<RenderDevice> device;
};

// One way of drawing, by the name the program's --renderer option takes.
struct RenderBackend {
    const char* name;
    const char* description;
    // Sets the video mode for this backend and creates the device on it.
    // flags are the window's own (full screen, hardware surface...); the
    // backend adds or removes SDL_OPENGL as it needs.
    RenderWindow (*create)(int width, int height, int bpp, uint32_t flags);
};

// Every backend: "auto" first (OpenGL when a context can be made on a
// hardware driver, otherwise software), then "gl" (OpenGL) and "soft" (the software rasteriser).
const std::vector<RenderBackend>& RenderBackends();

// The backend of that name; null when there is none.
const RenderBackend* FindRenderBackend(const std::string& name);

// True for the name of a backend of the table.
bool IsRenderDeviceName(const std::string& which);

// The flag SDL_SetVideoMode needs for the backend, to be OR-ed into the
// window's own flags: SDL_OPENGL for "gl" and "auto", none for "soft".
uint32_t RenderVideoModeFlags(const std::string& which);

// Creates a device for a window that is already open. width and height are
// the back buffer's size (the window's).
//   "gl":   screen must come from an SDL_OPENGL mode; null when GL is unusable.
//   "soft": screen is where frames are presented; null keeps them in memory.
//   "auto": OpenGL when screen is an SDL_OPENGL mode and GL is usable (the
//           choice of a hardware driver is OpenRenderWindow's),
//           software when screen is not an SDL_OPENGL mode (or is null), and
//           null when screen is an SDL_OPENGL mode but GL is unusable: then
//           set the mode again without SDL_OPENGL and ask for "soft".
std::unique_ptr<RenderDevice> CreateRenderDevice(const std::string& which, int width, int height,
                                                 ScreenSurface* screen);

// The create of the backend of that name; an empty window for an unknown name.
RenderWindow OpenRenderWindow(const std::string& which, int width, int height, int bpp, uint32_t flags);

} // namespace lumo

#endif
