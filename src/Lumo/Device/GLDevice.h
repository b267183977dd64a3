#ifndef LUMO_GLDEVICE_H
#define LUMO_GLDEVICE_H

#include "Lumo/Device/RenderDevice.h"

#include <cstdint>
#include <memory>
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
// Textures keep a CPU copy of their pixels; when the window system replaced
// the context, Reset uploads them again. Without non-power-of-two texture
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
    bool UpdateTexture(DeviceTexture* texture, int x, int y, int width, int height,
                       const uint32_t* pixels, int pitch) override;
    void SetTexture(DeviceTexture* texture) override;

    void DrawQuad(const Vertex quad[4]) override;

    bool Reset(int width, int height) override;
    bool ReadFrame(std::vector<uint32_t>& pixels, int& width, int& height) override;

    bool PowerOfTwoTextures() const { return !m_NonPowerOfTwo; }

    struct Shared;
    class Texture;

private:
    GLDevice(int width, int height, bool nonPowerOfTwo);
    bool Drawing() const { return m_SimulatedLevel == CooperativeLevel::Ok; }
    void SetUpContext();
    void ApplyStates();

    int m_Width = 0, m_Height = 0;
    bool m_NonPowerOfTwo = true;
    bool m_InScene = false;
    bool m_HasFrame = false;
    Viewport m_Viewport;
    std::shared_ptr<Shared> m_Shared;
    unsigned m_Capture = 0;  // GL texture holding the last presented frame
    int m_CaptureWidth = 0, m_CaptureHeight = 0;
};

} // namespace lumo

#endif
