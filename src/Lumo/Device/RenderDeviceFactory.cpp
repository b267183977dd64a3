#include "Lumo/Device/RenderDeviceFactory.h"

#include "Lumo/Trace.h"
#include "Lumo/Device/GLDevice.h"
#include "Lumo/Device/SoftwareDevice.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace lumo {

namespace {

// ScreenSurface is SDL's video surface under an engine name.
SDL_Surface* Sdl(ScreenSurface* screen) { return reinterpret_cast<SDL_Surface*>(screen); }
ScreenSurface* Opaque(SDL_Surface* screen) { return reinterpret_cast<ScreenSurface*>(screen); }

bool IsGLWindow(const SDL_Surface* screen) {
    // A null screen counts as no OpenGL window, so GLDeviceOn refuses it and SoftwareDeviceOn
    // accepts it.
    return screen && (screen->flags & SDL_OPENGL) == SDL_OPENGL;
}

std::unique_ptr<RenderDevice> GLDeviceOn(int width, int height, SDL_Surface* screen) {
    if (!IsGLWindow(screen))
        return nullptr;
    return GLDevice::Create(width, height);
}

std::unique_ptr<RenderDevice> SoftwareDeviceOn(int width, int height, SDL_Surface* screen) {
    if (IsGLWindow(screen))
        return nullptr;  // an OpenGL window has no pixels to present into
    return std::make_unique<SoftwareDevice>(width, height, screen);
}

uint32_t WithoutGL(uint32_t flags) {
    // SDL_OPENGLBLIT has a bit besides that of SDL_OPENGL, so both are cleared; OpenGLWindow ORs
    // SDL_OPENGL back in.
    return flags & ~static_cast<uint32_t>(SDL_OPENGL | SDL_OPENGLBLIT);
}

RenderWindow OpenGLWindow(int width, int height, int bpp, uint32_t flags) {
    RenderWindow window;
    // SDL uses these attributes when it creates the context, so they must be set before
    // SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Presents wait for the display's refresh.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bpp, WithoutGL(flags) | SDL_OPENGL);
    if (screen)
        window.device = GLDeviceOn(screen->w, screen->h, screen);
    // The surface is handed out only together with a device, so a failed attempt leaves both null.
    if (window.device)
        window.screen = Opaque(screen);
    return window;
}

RenderWindow OpenSoftwareWindow(int width, int height, int bpp, uint32_t flags) {
    RenderWindow window;
    // The frame is already drawn: the video layer only copies it to the
    // window, which needs no OpenGL of its own (a software OpenGL would spend
    // several cores on it). A choice made in the environment stays.
    ::setenv("SDL_RENDER_DRIVER", "software", 0);
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bpp, WithoutGL(flags));
    if (screen) {
        window.screen = Opaque(screen);
        window.device = SoftwareDeviceOn(screen->w, screen->h, screen);
    }
    return window;
}

// OpenGL only on a hardware driver: a driver that rasterises on the CPU
// spends a core on a frame our software device draws (or leaves out) for
// next to nothing.
RenderWindow OpenAutoWindow(int width, int height, int bpp, uint32_t flags) {
    RenderWindow window = OpenGLWindow(width, height, bpp, flags);
    if (window.device) {
        const std::string driver = GLDevice::DriverName();
        if (!GLDevice::IsSoftwareRasteriser(driver)) {
            lumo::Trace::out("Renderer auto: OpenGL on the hardware driver '%s'\n", driver.c_str());
            return window;
        }
        lumo::Trace::out("Renderer auto: the OpenGL driver '%s' rasterises on the CPU; drawing in software\n",
                    driver.c_str());
        window.device.reset();
    } else {
        lumo::Trace::out("Renderer auto: OpenGL unavailable (%s), drawing in software\n", SDL_GetError());
    }
    return OpenSoftwareWindow(width, height, bpp, flags);
}

} // namespace

const std::vector<RenderBackend>& RenderBackends() {
    static const std::vector<RenderBackend> backends = {
        {"auto", "OpenGL on a hardware driver, else software", OpenAutoWindow},
        {"gl", "OpenGL (fixed-function pipeline)", OpenGLWindow},
        {"soft", "software rasteriser, needs no OpenGL", OpenSoftwareWindow},
    };
    return backends;
}

const RenderBackend* FindRenderBackend(const std::string& name) {
    for (const RenderBackend& backend : RenderBackends())
        if (name == backend.name)
            return &backend;
    return nullptr;
}

bool IsRenderDeviceName(const std::string& which) {
    return FindRenderBackend(which) != nullptr;
}

uint32_t RenderVideoModeFlags(const std::string& which) {
    return which == "soft" ? SDL_SWSURFACE : SDL_OPENGL;
}

std::unique_ptr<RenderDevice> CreateRenderDevice(const std::string& which, int width, int height,
                                                 ScreenSurface* screen) {
    if (!IsRenderDeviceName(which))
        return nullptr;
    SDL_Surface* surface = Sdl(screen);
    // "gl" on a window without OpenGL still goes to GLDeviceOn and comes back null; only "auto"
    // lets the surface choose.
    const bool gl = which == "gl" || (which == "auto" && IsGLWindow(surface));
    return gl ? GLDeviceOn(width, height, surface) : SoftwareDeviceOn(width, height, surface);
}

RenderWindow OpenRenderWindow(const std::string& which, int width, int height, int bpp, uint32_t flags) {
    const RenderBackend* backend = FindRenderBackend(which);
    return backend ? backend->create(width, height, bpp, flags) : RenderWindow();
}

} // namespace lumo
