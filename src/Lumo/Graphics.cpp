#include "Lumo/Graphics.h"

#include "Lumo/Trace.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/RenderDeviceFactory.h"
#include "Lumo/Clock.h"
#include "Lumo/Desktop.h"
#include "Lumo/Engine.h"
#include "Lumo/FileReader.h"
#include "Lumo/FileWriter.h"
#include "Lumo/Input.h"
#include "Lumo/Music.h"
#include "Lumo/Sound.h"
#include "Lumo/Texture.h"

#include <FreeImage.h>
#include <algorithm>
#include <cmath>
#include <SDL/SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace lumo {

namespace {

// Colour and alpha of texture x vertex colour, blended over the frame by alpha.
void UseAlphaBlending(RenderStates& s)
{
    s.alphaBlend = true;
    s.srcBlend = BlendFactor::SrcAlpha;
    s.destBlend = BlendFactor::InvSrcAlpha;
    s.alphaTest = false;
    s.colorOp = StageOp::Modulate;
    s.alphaOp = StageOp::Modulate;
}

// The system pointer is never hidden through SDL_ShowCursor: a hidden cursor
// in full screen turns into relative mouse mode, where absolute pointers
// (tablets, remote desktops, synthetic input) no longer move it and the
// game's cursor freezes. An invisible cursor image keeps positions absolute.
struct SystemCursor {
    bool shown = true;
    // Whether the game draws a pointer of its own; without one the system's
    // stays, or the player would have none.
    bool gameDrawsPointer = true;
    SDL_Cursor* standard = nullptr;
    SDL_Cursor* blank = nullptr;

    void apply()
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetVideoSurface()) return;
        if (!standard) standard = SDL_GetCursor();
        if (!blank) {
            static const Uint8 none[4 * 16] = {};
            blank = SDL_CreateCursor(const_cast<Uint8*>(none), const_cast<Uint8*>(none), 16, 16, 0, 0);
        }
        SDL_ShowCursor(SDL_ENABLE);
        SDL_Cursor* wanted = shown || !gameDrawsPointer ? standard : blank;
        if (wanted && SDL_GetCursor() != wanted) SDL_SetCursor(wanted);
    }
    // Before the video layer goes: the cursors go with it.
    void release()
    {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            if (standard && SDL_GetCursor() != standard) SDL_SetCursor(standard);
            if (blank) SDL_FreeCursor(blank);
        }
        standard = blank = nullptr;
    }
};

SystemCursor& systemCursor()
{
    static SystemCursor cursor;
    return cursor;
}

} // namespace

std::string Graphics::rendererChoice = "auto";
bool Graphics::headless = false;
int Graphics::renderThreads = 0;

int Graphics::DefaultRenderThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

Graphics::Graphics()
    : activeColor(1, 1, 1, 1), gameScaleWidth(1.0f), gameScaleHeight(1.0f),
      loadingMusicVolume(128), m_Loaded(false), m_Width(0), m_Height(0), m_Bpp(0), m_FullScreen(false),
      m_VideoFlags(0)
{
}

Graphics::~Graphics()
{
    // Textures first: they live on the device.
    logoPublisher.reset();
    logoStudio.reset();
    loadingTexture.reset();
    m_Device.reset();
    systemCursor().release();
    if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Graphics::DesktopSize(int& width, int& height)
{
    // Asked once: after the first mode the video layer reports the window's size.
    static int desktopWidth = 0, desktopHeight = 0;
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
        const SDL_VideoInfo* info = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetVideoInfo() : nullptr;
        if (!info || SDL_GetVideoSurface()) {
            width = info ? info->current_w : 1024;
            height = info ? info->current_h : 768;
            return;
        }
        desktopWidth = info->current_w;
        desktopHeight = info->current_h;
    }
    width = desktopWidth;
    height = desktopHeight;
}

bool Graphics::StartVideo(std::string* why)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    if (headless) return true;
    // The video layer falls back to a screen in memory when no display
    // answers; that is no window, unless it was asked for by name.
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool standIn = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    if (!standIn || (asked && *asked)) return true;
    if (why) *why = DisplayName().empty() ? "DISPLAY is not set" : "no X server answers there";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

void Graphics::PlaceMode(bool fullscreen, int& width, int& height, uint32_t& flags)
{
    if (!fullscreen || headless) return;
    // Full screen is the desktop's own size, whatever the window's was, so
    // that the picture fills the screen's width or height (letterboxed, drawn
    // at the screen's resolution rather than magnified).
    DesktopSize(width, height);
    if (DesktopHasWindowManager()) return;
    // Without a window manager nobody makes a window full screen: the window
    // itself covers the desktop, without a frame.
    flags = (flags & ~static_cast<uint32_t>(SDL_FULLSCREEN)) | SDL_NOFRAME;
}

void Graphics::CoverDesktop(uint32_t flags)
{
    if (flags & SDL_NOFRAME) MoveWindowToDesktopCorner();
}

void Graphics::FreePointer(uint32_t flags)
{
    // The video layer grabs the pointer for a full-screen mode and keeps the
    // grab when the window comes back: the title bar, the close button and
    // the rest of the desktop would be out of the pointer's reach.
    if (!(flags & SDL_FULLSCREEN)) SDL_WM_GrabInput(SDL_GRAB_OFF);
}


void Graphics::ShowSystemCursor(bool shown)
{
    systemCursor().shown = shown;
    systemCursor().apply();
}

void Graphics::SetGamePointer(bool drawn)
{
    if (systemCursor().gameDrawsPointer == drawn) return;
    systemCursor().gameDrawsPointer = drawn;
    systemCursor().apply();
}

bool Graphics::Initialize(int Width, int Height, bool fullscreen, int Bpp)
{
    lumo::Trace::out("Graphics Initialize()");
    m_Resolutions.clear();
    m_Width = Width;
    m_Height = Height;
    m_Bpp = Bpp;
    m_FullScreen = fullscreen;

    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
            lumo::Trace::out("Unable to initialize Video Sub System: %s\n", SDL_GetError());
            std::exit(1);
        }
    }
    m_VideoStarted = true;
    SDL_WM_SetCaption("Halvane presents", nullptr);

    m_VideoFlags = SDL_HWPALETTE | SDL_ASYNCBLIT | SDL_HWSURFACE;
    if (fullscreen) m_VideoFlags |= SDL_FULLSCREEN;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info && info->hw_available) m_VideoFlags |= SDL_HWSURFACE;
    if (info && info->blit_hw) m_VideoFlags |= SDL_HWACCEL;
    Engine::RegisterExitHook();

    if (info) {
        if (m_Width == 0) m_Width = info->current_w;
        if (m_Height == 0) m_Height = info->current_h;
        if (m_Bpp == 0) m_Bpp = info->vfmt ? info->vfmt->BitsPerPixel : 32;
    }
    int bpp = SDL_VideoModeOK(m_Width, m_Height, m_Bpp ? m_Bpp : 32, m_VideoFlags);
    if (bpp == 0 && !fullscreen) {
        // Windowed modes of any size are fine on a desktop that has room.
        bpp = m_Bpp ? m_Bpp : 32;
    }
    m_Bpp = bpp;
    if (m_Bpp == 0) return false;

    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_HWSURFACE);
    if (!modes) {
        lumo::Trace::out("No Video modes available!\n");
        return false;
    }
    lumo::Trace::out("Video Modes Supported\n");
    if (modes != reinterpret_cast<SDL_Rect**>(-1)) {
        for (int i = 0; modes[i]; ++i) {
            lumo::Trace::out("[%d] %dx%d\n", i, modes[i]->w, modes[i]->h);
            m_Resolutions.push_back(DisplayResolution(modes[i]->w, modes[i]->h));
        }
    }

    m_Width = Width > 0 ? Width : m_Width;
    m_Height = Height > 0 ? Height : m_Height;
    UpdateScale();
    return true;
}

bool Graphics::OpenMode(bool firstTime)
{
    uint32_t flags = m_FullScreen ? SDL_FULLSCREEN : 0;
    int width = m_Width, height = m_Height;
    PlaceMode(m_FullScreen, width, height, flags);
    if (!firstTime) {
        // A later mode change keeps the device and everything created on it.
        if (!SDL_SetVideoMode(width, height, m_Bpp, flags | RenderVideoModeFlags(m_Device->Name()))) return false;
        CoverDesktop(flags);
    FreePointer(flags);
        return true;
    }
    if (headless) {
        // Frames stay in memory; the dummy surface only keeps SDL's events running.
        SDL_Surface* screen = SDL_SetVideoMode(m_Width, m_Height, 32, SDL_SWSURFACE);
        if (!screen) return false;
        m_Device = CreateRenderDevice("soft", screen->w, screen->h, nullptr);
        if (m_Device) m_Device->SetRenderThreads(renderThreads > 0 ? renderThreads : DefaultRenderThreads());
        return m_Device != nullptr;
    }
    RenderWindow window = OpenRenderWindow(rendererChoice, width, height, m_Bpp, flags);
    if (!window.device && rendererChoice == "gl") {
        lumo::Trace::out("OpenGL is not available here; drawing in software.\n");
        window = OpenRenderWindow("soft", width, height, m_Bpp, flags);
    }
    if (!window.device) return false;
    m_Device = std::move(window.device);
    m_Device->SetRenderThreads(renderThreads > 0 ? renderThreads : DefaultRenderThreads());
    CoverDesktop(flags);
    FreePointer(flags);
    return true;
}

bool Graphics::ShowWindow(std::string WindowTitle)
{
    bool firstTime = !m_Device;
    if (firstTime) {
        // The first pictures decode while the window opens.
        Engine::Instance()->StartStartupDecodes();
        // SDL takes the icon only before the first video mode.
        SetWindowIcon(Engine::Instance()->GetStartupMedia().windowIcon);
    }
    if (!OpenMode(firstTime)) {
        lumo::Trace::out("Video mode set failed: %s\n", SDL_GetError());
        return false;
    }
    const SDL_Surface* screen = SDL_GetVideoSurface();
    m_Width = screen->w;
    m_Height = screen->h;
    SDL_WM_SetCaption(WindowTitle.c_str(), nullptr);
    systemCursor().apply();
    if (firstTime) {
        lumo::Trace::out("Render device: %s\n", m_Device->Name());
    } else {
        m_Device->Reset(m_Width, m_Height);
    }
    UpdateScale();
    ApplyRenderStates();
    return true;
}

// Sets the video mode of the open window; the device follows the new size.
bool Graphics::SetMode(int width, int height, bool fullscreen)
{
    if (!m_Device) return false;
    uint32_t flags = fullscreen ? SDL_FULLSCREEN : 0;
    PlaceMode(fullscreen, width, height, flags);
    int bpp = headless ? 32 : m_Bpp;
    if (!headless) flags |= RenderVideoModeFlags(m_Device->Name());
    else flags |= SDL_SWSURFACE;
    SDL_Surface* surface = SDL_SetVideoMode(width, height, bpp, flags);
    if (!surface) return false;
    CoverDesktop(flags);
    FreePointer(flags);
    systemCursor().apply();
    m_Device->Reset(surface->w, surface->h);
    m_Width = surface->w;
    m_Height = surface->h;
    UpdateScale();
    ApplyRenderStates();
    return true;
}

// The logical screen keeps its shape in a window of any size: it fills the
// window's width or its height and sits centred between black bars on the
// other side; the pointer maps back through the same scale and origin.
void Graphics::UpdateScale()
{
    const float scale = std::max(std::min(m_Width / 1024.0f, m_Height / 768.0f), 1e-4f);
    gameScaleWidth = gameScaleHeight = scale;
    m_PictureWidth = std::min(m_Width, static_cast<int>(std::lround(1024 * scale)));
    m_PictureHeight = std::min(m_Height, static_cast<int>(std::lround(768 * scale)));
    m_OriginX = (m_Width - m_PictureWidth) / 2;
    m_OriginY = (m_Height - m_PictureHeight) / 2;
    if (m_Device) m_Device->SetOrigin(m_OriginX, m_OriginY);
    if (Input* in = Engine::Instance()->InputDevice) {
        in->gameScaleX = gameScaleWidth;
        in->gameScaleY = gameScaleHeight;
        in->gameOriginX = m_OriginX;
        in->gameOriginY = m_OriginY;
    }
}

bool Graphics::ResizeWindow(int width, int height)
{
    if (height == 0) height = 1;
    if (width <= 0 || height < 0) return false;
    if (!SetMode(width, height, m_FullScreen)) {
        lumo::Trace::out("Could not resize window, reverting: %s\n", SDL_GetError());
        if (!SetMode(m_Width, m_Height, m_FullScreen)) {
            lumo::Trace::out("Could not revert to previous settings, quiting: %s\n", SDL_GetError());
            std::exit(2);
        }
        return false;
    }
    // The logical screen follows the window (SetMode), as it does when the window opens.
    return true;
}

bool Graphics::ToggleFullScreen()
{
    m_FullScreen = !m_FullScreen;
    ShowSystemCursor(false);
    if (!SetMode(m_Width, m_Height, m_FullScreen)) {
        m_FullScreen = !m_FullScreen;
        lumo::Trace::out("Failed to toggle fullscreen, reverting to previous resolution\n");
        if (!SetMode(m_Width, m_Height, m_FullScreen)) {
            lumo::Trace::out("Failed to revert to previous resolution, quiting\n");
            std::exit(2);
        }
        return false;
    }
    if (m_FullScreen) m_VideoFlags |= SDL_FULLSCREEN;
    else m_VideoFlags &= ~static_cast<uint32_t>(SDL_FULLSCREEN);
    return true;
}

// The device state every 2-D draw starts from. A device reset returns the
// states to their defaults, so this runs again after each one.
void Graphics::ApplyRenderStates()
{
    if (!m_Device) return;
    RenderStates& s = m_Device->MutableStates();
    UseAlphaBlending(s);
    s.textureWrap = false;
    s.addressU = AddressMode::Mirror;
    s.addressV = AddressMode::Mirror;
    s.magFilter = s.minFilter = m_LinearFiltering ? Filter::Linear : Filter::Point;
    m_Device->SetStates(s);
    m_Device->SetViewport(PictureViewport());
}

Viewport Graphics::PictureViewport() const
{
    Viewport vp;
    vp.x = m_OriginX;
    vp.y = m_OriginY;
    vp.width = m_PictureWidth > 0 ? m_PictureWidth : m_Width;
    vp.height = m_PictureHeight > 0 ? m_PictureHeight : m_Height;
    return vp;
}

void Graphics::SetWindowIcon(const std::string& path)
{
    // A fifo would make the picture loader wait for ever.
    if (path.empty() || !IsRegularFile(path)) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) return;
    SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 255, 255, 255));
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

void Graphics::StartupPicture::Name(const std::string& path)
{
    m_Path = path;
    m_Tried = false;
    m_Texture.reset();
}

Texture* Graphics::StartupPicture::get() const
{
    if (!m_Tried) {
        m_Tried = true;
        if (!m_Path.empty()) {
            m_Texture.reset(new Texture());
            if (!m_Texture->Load(m_Path)) m_Texture.reset();
        }
    }
    return m_Texture.get();
}

void Graphics::StartupPicture::reset()
{
    m_Path.clear();
    m_Tried = true;
    m_Texture.reset();
}

bool Graphics::KeepWindowAlive(uint32_t waitMs, bool skippable)
{
    Input* in = Engine::Instance()->InputDevice;
    // A script's run stays as it is: its waits are on the virtual clock, and
    // the desktop's input must not change how long they take.
    if (Clock::IsVirtual()) {
        Clock::Delay(waitMs);
        if (in) in->Update();
        return true;
    }
    // A wait that follows the last one closely runs from its end, so the
    // drawing of a fade's step is part of the step's time, not added to it.
    const uint32_t now = Clock::Ticks();
    const bool follows = m_Waited && now - m_WaitEndedAt < waitMs + 100;
    const uint32_t until = (follows ? m_WaitEndedAt : now) + waitMs;
    m_WaitEndedAt = until;
    m_Waited = true;
    if (!skippable || !in) {
        if (static_cast<int32_t>(until - now) > 0) Clock::Delay(until - now);
        // This only keeps the window answering its events.
        if (in) in->Update();
        return true;
    }
    // A player's click, Escape, Space or Return ends the logo at once; the
    // long hold is cut into short waits so that it answers quickly.
    for (;;) {
        const int32_t left = static_cast<int32_t>(until - Clock::Ticks());
        if (left > 0) Clock::Delay(static_cast<uint32_t>(std::min<int32_t>(left, 20)));
        in->Update();
        bool skip = in->GetKeyState(MouseButton::Left) == ButtonState::Pressed ||
                    in->GetKeyState(MouseButton::Left) == ButtonState::Released;
        for (Keys::Key key : {Keys::Escape, Keys::Space, Keys::Return})
            skip = skip || in->WasKeyPressed(key) || in->WasKeyReleased(key);
        if (skip) return false;
        if (left <= 20) return true;
    }
}

bool Graphics::FadeStep(Texture* texture, float opacity, bool skippable)
{
    ClearScreen();
    DrawLogo(texture, opacity);
    SwapBuffers();
    return KeepWindowAlive(20, skippable);
}

// 50 steps, opacity rising (or falling) with the square of the step; false
// when the player cut a skippable fade short.
bool Graphics::Fade(Texture* texture, bool in, bool skippable)
{
    for (int i = 0; i < 50; ++i) {
        float r = in ? i * 0.02f : 1.0f - i * 0.02f;
        if (!FadeStep(texture, r * r, skippable)) return false;
    }
    return true;
}

// Fades a logo in, holds it for two seconds and fades it out; the player may
// end it at any moment.
void Graphics::ShowLogo(Texture* texture, const char* which)
{
    bool shown = Fade(texture, true, true);
    if (shown) {
        ClearScreen();
        DrawLogo(texture, 1.0f);
        SwapBuffers();
        shown = KeepWindowAlive(2000, true) && Fade(texture, false, true);
    }
    if (!shown) lumo::Trace::out("The %s logo is skipped by the player\n", which);
}

void Graphics::Setup2dRendering(const std::function<void()>& firstScreen)
{
    ShowSystemCursor(false);
    if (!m_Device) return;
    ApplyRenderStates();

    Engine* engine = Engine::Instance();
    const StartupMedia& media = engine->GetStartupMedia();
    // Named even when they are not shown: the loading screen can be asked
    // for them (chapters 100 and 101).
    logoPublisher.Name(media.publisherLogo);
    logoStudio.Name(media.studioLogo);
    loadingTexture.Name(media.loadingPicture);
    if (!engine->skipLogo) ShowLogo(logoPublisher.get(), "publisher");
    if (!engine->skipLogo) ShowLogo(logoStudio.get(), "studio");
    Fade(loadingTexture.get(), true);
    engine->EndStartupDecodes();

    if (engine->SoundDevice && !engine->SoundDevice->noSound && engine->StartSong) {
        engine->SoundDevice->SetMusicVolume(static_cast<int>(loadingMusicVolume));
        engine->StartSong->Play(0);
    }


    ClearScreen();
    if (firstScreen) firstScreen();
    SwapBuffers();
    KeepWindowAlive(500);
}

void Graphics::SetLinearFiltering() { SetFiltering(true); }
void Graphics::SetPointFiltering() { SetFiltering(false); }

void Graphics::SetFiltering(bool linear)
{
    m_LinearFiltering = linear;
    if (!m_Device) return;
    RenderStates& s = m_Device->MutableStates();
    s.magFilter = s.minFilter = linear ? Filter::Linear : Filter::Point;
    m_Device->SetStates(s);
}

void Graphics::ClearScreen()
{
    if (!m_Device) return;
    // The bars too, then drawing keeps to the picture.
    Viewport whole;
    whole.width = m_Device->Width();
    whole.height = m_Device->Height();
    m_Device->SetViewport(whole);
    m_Device->Clear(0xFF000000u);
    m_Device->SetViewport(PictureViewport());
    m_Device->BeginScene();
}

void Graphics::SwapBuffers()
{
    if (!m_Device) return;
    m_Device->EndScene();
    Input* in = Engine::Instance()->InputDevice;
    if (in && in->TakeRepaintRequest()) m_Device->RepaintNextFrame();
    PacePresent();
    m_Device->Present();
}

// A window on the real clock shows no more frames than a display refreshes
// (about 60 a second): drawing more costs whole cores and shows nothing, and
// vsync, which OpenGL is asked for, is not there on every system. Headless
// and scripted runs (virtual clock) draw as fast as they can.
void Graphics::PacePresent()
{
    if (headless || Clock::IsVirtual()) return;
    const double frameMs = 1000.0 / 60.0;
    const double now = SDL_GetTicks();
    if (m_NextPresentMs > now + frameMs) m_NextPresentMs = now;  // the tick counter went back
    if (now < m_NextPresentMs) SDL_Delay(static_cast<Uint32>(m_NextPresentMs - now));
    m_NextPresentMs = std::max(now, m_NextPresentMs) + frameMs;
}

bool Graphics::PresentDue() const
{
    if (headless || Clock::IsVirtual()) return true;
    const double now = SDL_GetTicks();
    return now >= m_NextPresentMs || m_NextPresentMs > now + 1000.0 / 60.0;
}

// Screen pictures blend by their colour's alpha whatever their file format,
// so that the loading screen and the logos can fade; they are always
// filtered smoothly.
void Graphics::DrawPicture(Texture* texture, float x0, float y0, float x1, float y1, float u1, float v1,
                           Color color)
{
    if (!m_Device || !texture || !texture->IsLoaded()) return;
    RenderStates& s = m_Device->MutableStates();
    const RenderStates saved = s;
    UseAlphaBlending(s);
    s.magFilter = s.minFilter = Filter::Linear;
    m_Device->SetStates(s);
    const uint32_t argb = color.ToARGB();
    Vertex quad[4] = {
        {x0, y0, 0.5f, 1.0f, argb, 0.0f, 0.0f},
        {x1, y0, 0.5f, 1.0f, argb, u1, 0.0f},
        {x1, y1, 0.5f, 1.0f, argb, u1, v1},
        {x0, y1, 0.5f, 1.0f, argb, 0.0f, v1},
    };
    m_Device->SetTexture(texture->GetDeviceTexture());
    m_Device->DrawQuad(quad);
    m_Device->SetStates(saved);
}

void Graphics::DrawLogo(Texture* texture, float transparency)
{
    const float w = gameScaleWidth * 1024, h = gameScaleHeight * 768;
    const Color color(1, 1, 1, transparency);
    // A picture of the window's own size lands texel on pixel, which needs
    // no filtering; any other is stretched over the window and a pixel
    // beyond its top and left edges.
    if (texture && static_cast<float>(texture->Width()) == w && static_cast<float>(texture->Height()) == h)
        DrawPicture(texture, -0.5f, -0.5f, w - 0.5f, h - 0.5f, 1.0f, 1.0f, color);
    else
        DrawPicture(texture, -1.0f, -1.0f, w, h, 1.0f, 1.0f, color);
}

bool Graphics::CheckFocus()
{
    Input* in = Engine::Instance()->InputDevice;
    return in ? in->HasFocus() : true;
}

bool Graphics::TestResolution(int width, int height)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_HWSURFACE);
    if (!modes) return false;
    if (modes == reinterpret_cast<SDL_Rect**>(-1)) return true;
    for (int i = 0; modes[i]; ++i)
        if (modes[i]->w == width && modes[i]->h == height) return true;
    // A desktop larger than the mode holds it as a window.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info && info->current_w > width && info->current_h > height;
}

CooperativeLevel Graphics::TestCooperativeLevel()
{
    return m_Device ? m_Device->TestCooperativeLevel() : CooperativeLevel::Ok;
}

bool Graphics::ResetDevice(int width, int height)
{
    if (!m_Device) return false;
    if (width <= 0 || height <= 0) {
        width = m_Width;
        height = m_Height;
    }
    if (!m_Device->Reset(width, height)) return false;
    ApplyRenderStates();
    return true;
}

bool Graphics::MakeScreenshot(const char* filename, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!m_Device) return fail("no window is open");
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!m_Device->ReadFrame(pixels, w, h) || w <= 0 || h <= 0) return fail("the frame cannot be read back");
    FIBITMAP* bitmap = FreeImage_Allocate(w, h, 24);
    if (!bitmap) return fail("out of memory");
    for (int y = 0; y < h; ++y) {
        // FreeImage rows run bottom-up.
        BYTE* row = FreeImage_GetScanLine(bitmap, h - 1 - y);
        const uint32_t* src = &pixels[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>((src[x] >> 16) & 0xFF);
            row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>((src[x] >> 8) & 0xFF);
            row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(src[x] & 0xFF);
        }
    }
    std::string name(filename);
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool jpeg = lower.size() > 4 && (lower.compare(lower.size() - 4, 4, ".jpg") == 0 ||
                                     (lower.size() > 5 && lower.compare(lower.size() - 5, 5, ".jpeg") == 0));
    // Encoded in memory, so that the file itself goes through the one writer.
    std::string bytes;
    FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    bool encoded = memory &&
                   FreeImage_SaveToMemory(jpeg ? FIF_JPEG : FIF_PNG, bitmap, memory, jpeg ? JPEG_QUALITYGOOD : 0) &&
                   FreeImage_AcquireMemory(memory, &data, &size);
    if (encoded) bytes.assign(reinterpret_cast<const char*>(data), size);
    if (memory) FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    if (!encoded) return fail(std::string("cannot encode the picture for '") + filename + "'");
    return writeFileAtomically(name, bytes, error);
}

} // namespace lumo
