#ifndef LUMO_RENDERDEVICEFACTORY_H
#define LUMO_RENDERDEVICEFACTORY_H

#include "Lumo/Device/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace lumo {

// Backends by name: "gl" (OpenGL), "soft" (software rasteriser) and "auto"
// (OpenGL when a context can be made, otherwise software).

// True for the three names above.
bool IsRenderDeviceName(const std::string& which);

// The flag SDL_SetVideoMode needs for the backend, to be OR-ed into the
// window's own flags: SDL_OPENGL for "gl" and "auto", none for "soft".
uint32_t RenderVideoModeFlags(const std::string& which);

// Creates a device for a window that is already open. width and height are
// the back buffer's size (the window's).
//   "gl":   screen must come from an SDL_OPENGL mode; null when GL is unusable.
//   "soft": screen is where frames are presented; null keeps them in memory.
//   "auto": OpenGL when screen is an SDL_OPENGL mode and GL is usable,
//           software when screen is not an SDL_OPENGL mode (or is null), and
//           null when screen is an SDL_OPENGL mode but GL is unusable: then
//           set the mode again without SDL_OPENGL and ask for "soft".
std::unique_ptr<RenderDevice> CreateRenderDevice(const std::string& which, int width, int height,
                                                 SDL_Surface* screen);

// Sets the video mode for the backend and creates the device on it. flags are
// the window's own (full screen, hardware surface...); SDL_OPENGL is added or
// removed as the backend needs. "auto" tries an OpenGL mode first and falls
// back to a software surface. On failure both fields are null and SDL's
// error tells why.
struct RenderWindow {
    SDL_Surface* screen = nullptr;
    std::unique_ptr<RenderDevice> device;
};
RenderWindow OpenRenderWindow(const std::string& which, int width, int height, int bpp, uint32_t flags);

} // namespace lumo

#endif
