#ifndef LUMO_GRAPHICS_H
#define LUMO_GRAPHICS_H

#include "Lumo/PrimitiveTypes.h"

#include <SDL/SDL.h>
#include <list>
#include <memory>
#include <string>

namespace lumo {

class RenderDevice;
class DeviceTexture;
enum class CooperativeLevel;

// The game window and its render device, on a logical 1024 x 768 screen that
// every draw scales to the window.
class Graphics {
public:
    Graphics();
    ~Graphics();

    // Backend wanted ("auto", "gl" or "soft") and whether there is no screen;
    // set by the program before the window opens.
    static std::string rendererChoice;
    static bool headless;

    // The desktop size, as SDL reports it before the first video mode.
    static void DesktopSize(int& width, int& height);

    bool Initialize(int Width, int Height, bool fullscreen, int Bpp);
    bool ShowWindow(std::string WindowTitle);
    void Setup2dRendering();
    void ClearScreen();
    void SwapBuffers();
    void SetColor(float r, float g, float b, float a) { activeColor = Color(r, g, b, a); }
    void DisplayLoadingScreen(float loadingProgress, int chapter);
    bool CheckFocus();
    bool TestResolution(int width, int height);
    // Saves the last presented frame (PNG, or JPEG for .jpg/.jpeg names).
    bool MakeScreenshot(const char* filename, std::string* error = nullptr);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void Shutdown() {}

    void SetLinearFiltering();
    CooperativeLevel TestCooperativeLevel();
    bool ResetDevice(int width, int height);
    bool HasDevice() const { return m_Device != nullptr; }
    RenderDevice* Device() { return m_Device.get(); }

    Color activeColor;
    float loadFinished;
    float gameScaleWidth;
    float gameScaleHeight;
    unsigned int loadingMusicVolume;
    std::list<DisplayResolution> m_Resolutions;
    bool m_Loaded;
    int m_Width;
    int m_Height;
    int m_Bpp;
    bool m_FullScreen;
    SDL_Surface* m_Surface;
    Uint32 m_SdlFlags;

    // Pictures of the loading screen, when loaded.
    DeviceTexture* loadingPicture = nullptr;
    DeviceTexture* loadingChapterPicture[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    DeviceTexture* logoPublisherPicture = nullptr;
    DeviceTexture* logoStudioPicture = nullptr;
    DeviceTexture* loadingBarPicture = nullptr;

private:
    bool OpenMode(bool firstTime);
    void DrawTexturedQuad(DeviceTexture* texture, float x0, float y0, float x1, float y1, float u1, float v1);

    std::unique_ptr<RenderDevice> m_Device;
    bool m_VideoStarted = false;
};

} // namespace lumo

#endif
