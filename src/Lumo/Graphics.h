#ifndef LUMO_GRAPHICS_H
#define LUMO_GRAPHICS_H

#include "Lumo/NonCopyable.h"
#include "Lumo/PrimitiveTypes.h"
#include "Lumo/StartupMedia.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace lumo {

class RenderDevice;
struct Viewport;
class Texture;
enum class CooperativeLevel;

// The game window and its render device, on a logical 1024 x 768 screen that
// every draw scales to the window. Also plays the start-up sequence (logos,
// loading picture) from the files of the engine's StartupMedia, draws
// pictures of the screen for the program's own screens, and holds the colour
// that tints every later draw.
class Graphics : private lumo::NonCopyable {
public:
    Graphics();
    ~Graphics();

    // Backend wanted ("auto", "gl" or "soft") and whether there is no screen;
    // set by the program before the window opens.
    static std::string rendererChoice;
    static bool headless;
    // Threads the software renderer draws with (0: DefaultRenderThreads()).
    static int renderThreads;
    // One a core, at most four; one on a machine of one core.
    static int DefaultRenderThreads();

    // The desktop size, as the video layer reports it before the first mode.
    static void DesktopSize(int& width, int& height);
    // Starts the video layer: false, with the reason, when the display cannot
    // be opened.
    static bool StartVideo(std::string* why);
    // The system's mouse pointer over the window; the game draws its own.
    static void ShowSystemCursor(bool shown);
    // Whether the game draws a pointer of its own at the mouse; while it
    // draws none, the system's pointer shows whatever ShowSystemCursor said.
    static void SetGamePointer(bool drawn);

    // Chooses the video mode; false when it is not available.
    bool Initialize(int Width, int Height, bool fullscreen, int Bpp);
    // Opens the window (the first time with its device and the icon of the
    // startup media) or sets the mode again, keeping the device and
    // everything made on it.
    bool ShowWindow(std::string WindowTitle);
    // 2-D device state, then the logos (unless the engine's skipLogo; a
    // click, Escape, Space or Return ends each at once) and the
    // loading picture's fade-in with the opening song, as the startup media
    // name them, and a last frame that `firstScreen` draws (the program's
    // first screen; black without one) shown for half a second. Waits go
    // through lumo::Clock, so they cost no time in headless playback.
    void Setup2dRendering(const std::function<void()>& firstScreen = nullptr);
    void ClearScreen();
    void SwapBuffers();
    // Waits, in a window on the real clock, until the next frame is due;
    // SwapBuffers does. A pass that draws nothing calls it so as not to spin.
    void PacePresent();
    // A frame presented now would be shown without waiting for its turn
    // (always, headless or on the virtual clock).
    bool PresentDue() const;
    void SetColor(float r, float g, float b, float a) { activeColor = Color(r, g, b, a); }
    // A picture of the screen (not of the world): x0, y0 .. x1, y1 in window
    // pixels, u1, v1 the part of the picture shown, blended by the colour's
    // alpha whatever its file format and always filtered smoothly.
    void DrawPicture(Texture* texture, float x0, float y0, float x1, float y1, float u1, float v1, Color color);
    // A picture over the whole window at the given opacity.
    void DrawLogo(Texture* texture, float transparency);
    bool CheckFocus();
    bool TestResolution(int width, int height);
    // Saves the last presented frame (PNG, or JPEG for .jpg/.jpeg names).
    bool MakeScreenshot(const char* filename, std::string* error = nullptr);
    // Change the video mode in place; the device and its textures stay.
    bool ResizeWindow(int width, int height);
    bool ToggleFullScreen();
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void Shutdown() {}

    // Texture filtering of every later draw (kept through device resets).
    void SetLinearFiltering();
    void SetPointFiltering();
    CooperativeLevel TestCooperativeLevel();
    // After a lost device: resets it and restores the 2-D state. Textures
    // survive (the backends keep their pixels).
    bool ResetDevice(int width, int height);
    bool HasDevice() const { return m_Device != nullptr; }
    RenderDevice* Device() { return m_Device.get(); }

    Color activeColor;
    float gameScaleWidth;
    float gameScaleHeight;
    unsigned int loadingMusicVolume;
    std::list<DisplayResolution> m_Resolutions;
    bool m_Loaded;
    int m_Width;
    int m_Height;
    int m_Bpp;
    bool m_FullScreen;
    // The logical screen inside the window: its size and top-left corner in
    // window pixels (bars around it when the window has another shape).
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
    int m_OriginX = 0;
    int m_OriginY = 0;

    // A picture of the start-up media, named by Setup2dRendering and decoded
    // the first time it is asked for, which is when it is first shown: most
    // chapters' pictures never show in a run.
    class StartupPicture {
    public:
        // Forgets the picture decoded before, if any.
        void Name(const std::string& path);
        // Null when not named or not loaded.
        Texture* get() const;
        // Drops the picture and its name.
        void reset();
        explicit operator bool() const { return get() != nullptr; }

    private:
        std::string m_Path;
        mutable bool m_Tried = true;
        mutable std::unique_ptr<Texture> m_Texture;
    };

    // Pictures of the start-up sequence.
    StartupPicture logoPublisher;
    StartupPicture logoStudio;
    StartupPicture loadingTexture;

private:
    bool OpenMode(bool firstTime);
    bool SetMode(int width, int height, bool fullscreen);
    // The size and flags a mode of this window really asks for.
    static void PlaceMode(bool fullscreen, int& width, int& height, uint32_t& flags);
    static void CoverDesktop(uint32_t flags);
    // A window never holds the pointer.
    static void FreePointer(uint32_t flags);
    void ApplyRenderStates();
    Viewport PictureViewport() const;
    void UpdateScale();
    void SetWindowIcon(const std::string& path);
    // The skippable waits and fades are the logos': they return false when
    // the player ends them (never on the virtual clock).
    bool FadeStep(Texture* texture, float opacity, bool skippable);
    bool Fade(Texture* texture, bool in, bool skippable = false);
    void ShowLogo(Texture* texture, const char* which);
    void SetFiltering(bool linear);
    bool KeepWindowAlive(uint32_t waitMs, bool skippable = false);
    // On the real clock, when the last wait of the start-up sequence ended.
    uint32_t m_WaitEndedAt = 0;
    bool m_Waited = false;
    double m_NextPresentMs = 0;

    std::unique_ptr<RenderDevice> m_Device;
    uint32_t m_VideoFlags;   // of the mode Initialize chose
    bool m_VideoStarted = false;
    bool m_LinearFiltering = false;
};

} // namespace lumo

#endif
