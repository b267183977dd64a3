#include "Lumo/Device/RenderDeviceFactory.h"

#include "Lumo/Device/GLDevice.h"
#include "Lumo/Device/SoftwareDevice.h"

#include <SDL.h>

#include <cstdio>

namespace lumo {

bool IsRenderDeviceName(const std::string& which) {
    return which == "auto" || which == "gl" || which == "soft";
}

uint32_t RenderVideoModeFlags(const std::string& which) {
    return which == "soft" ? SDL_SWSURFACE : SDL_OPENGL;
}

std::unique_ptr<RenderDevice> CreateRenderDevice(const std::string& which, int width, int height,
                                                 SDL_Surface* screen) {
    const bool glWindow = screen && (screen->flags & SDL_OPENGL) == SDL_OPENGL;
    if (which == "soft" || (which == "auto" && !glWindow)) {
        if (glWindow)
            return nullptr;  // an OpenGL window has no pixels to present into
        return std::make_unique<SoftwareDevice>(width, height, screen);
    }
    if ((which == "gl" || which == "auto") && glWindow)
        return GLDevice::Create(width, height);
    return nullptr;
}

RenderWindow OpenRenderWindow(const std::string& which, int width, int height, int bpp, uint32_t flags) {
    RenderWindow window;
    if (!IsRenderDeviceName(which))
        return window;
    flags &= ~static_cast<uint32_t>(SDL_OPENGL | SDL_OPENGLBLIT);
    if (which != "soft") {
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window.screen = SDL_SetVideoMode(width, height, bpp, flags | SDL_OPENGL);
        if (window.screen)
            window.device = CreateRenderDevice("gl", window.screen->w, window.screen->h, window.screen);
        if (window.device || which == "gl") {
            if (!window.device)
                window.screen = nullptr;
            return window;
        }
        std::printf("OpenGL unavailable (%s), drawing in software\n", SDL_GetError());
    }
    window.screen = SDL_SetVideoMode(width, height, bpp, flags);
    if (window.screen)
        window.device = CreateRenderDevice("soft", window.screen->w, window.screen->h, window.screen);
    else
        window.screen = nullptr;
    return window;
}

} // namespace lumo
