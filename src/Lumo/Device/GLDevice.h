#ifndef LUMO_GLDEVICE_H
#define LUMO_GLDEVICE_H

#include "Lumo/Device/RenderDevice.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

// OpenGL fixed-function backend for a window opened with SDL_OPENGL. It only
// issues GL calls on the current context; the caller owns the window.
//
// Window pixels map onto GL through an orthographic projection shifted by
// half a pixel, so pixel centres sit on integer coordinates as in the
// software backend. The viewport clips through the scissor rectangle; GL's
// own viewport always spans the window. Sampler states are per stage, so the
// filter and address modes are written into the bound texture when they
// differ from what it last had.
//
// A frame that begins by clearing the whole back buffer is kept as its list
// of commands (clears and quads with their states, scissor and the content of
// their texture). While a new frame repeats the presented one command for
// command, nothing is sent to GL; a frame that turns out the same is neither
// drawn nor swapped, since the window still shows its picture (a software
// OpenGL would otherwise spend a core on a still scene). The first command
// that differs, or a texture changed or destroyed under waiting commands,
// sends what waited.
//
// Textures keep a CPU copy of their pixels and reach GL when first drawn;
// when the window system replaced the context, they are uploaded again at
// their next draw. Without non-power-of-two texture
// support a texture is padded to the next power of two (edge texels
// repeated) and its coordinates scaled, which is exact for coordinates within
// 0..1 and clamps beyond them.
class GLDevice : public RenderDevice {
public:
    // Null when no context is current or it lacks OpenGL 1.4.
    // forcePowerOfTwo uses padded textures even where the driver would not need them.
    static std::unique_ptr<GLDevice> Create(int width, int height, bool forcePowerOfTwo = false);
    ~GLDevice() override;

    const char* Name() const override { return "gl"; }
    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }

    void Clear(uint32_t argb) override;
    bool BeginScene() override;
    void EndScene() override;
    void Present() override;

    void SetViewport(const Viewport& viewport) override;

    std::unique_ptr<DeviceTexture> CreateTexture(int width, int height, const uint32_t* pixels) override;
    std::unique_ptr<DeviceTexture> CreateTexture(int width, int height, std::vector<uint32_t>&& pixels) override;
    bool UpdateTexture(DeviceTexture* texture, int x, int y, int width, int height,
                       const uint32_t* pixels, int pitch) override;
    void SetTexture(DeviceTexture* texture) override;

    void DrawQuad(const Vertex quad[4]) override;

    bool Reset(int width, int height) override;
    bool ReadFrame(std::vector<uint32_t>& pixels, int& width, int& height) override;
    void RepaintNextFrame() override { m_Repaint = true; }

    bool PowerOfTwoTextures() const { return !m_NonPowerOfTwo; }
    // The current context's driver as GL_RENDERER names it ("" without one),
    // and whether such a name is that of a rasteriser on the CPU (llvmpipe,
    // softpipe, swrast...), which costs more than our own software device.
    static std::string DriverName();
    static bool IsSoftwareRasteriser(const std::string& driver);
    // Frames presented and those found the same as the one before (neither
    // drawn nor swapped), since the device was made.
    uint64_t FramesPresented() const { return m_FramesPresented; }
    uint64_t FramesReused() const { return m_FramesReused; }

    struct Shared;
    class Texture;
    struct Command;

    // Sends the commands that wait to GL when one of them draws with the
    // texture (before its content changes or it goes).
    void Release(const Texture* texture);

private:
    GLDevice(int width, int height, bool nonPowerOfTwo);
    bool Drawing() const { return m_SimulatedLevel == CooperativeLevel::Ok; }
    void SetUpContext();
    void ApplyStates(const RenderStates& states, Texture* texture);
    void Record(const Command& command);
    void Issue(const Command& command);
    void DrawWaiting();

    int m_Width = 0, m_Height = 0;
    bool m_NonPowerOfTwo = true;
    int m_MaxTextureSize = std::numeric_limits<int>::max();  // as the driver names it
    bool m_InScene = false;
    bool m_HasFrame = false;
    Viewport m_Viewport;
    std::shared_ptr<Shared> m_Shared;
    unsigned m_Capture = 0;  // GL texture holding the last presented frame
    int m_CaptureWidth = 0, m_CaptureHeight = 0;
    int m_Scissor[4] = {0, 0, 0, 0};   // of the viewport: x0, y0, x1, y1 in window rows
    int m_IssuedScissor[4] = {-1, -1, -1, -1};

    // This frame's commands since it last cleared the whole back buffer, kept
    // while m_Reusable; those of the presented frame when it was reusable.
    std::vector<Command> m_Frame, m_Shown;
    bool m_Reusable = false;
    // Nothing of this frame has been sent to GL yet.
    bool m_Waiting = true;
    bool m_Repaint = true;
    uint64_t m_FramesPresented = 0, m_FramesReused = 0;
};

} // namespace lumo

#endif
