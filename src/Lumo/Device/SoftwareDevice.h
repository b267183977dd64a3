#ifndef LUMO_SOFTWAREDEVICE_H
#define LUMO_SOFTWAREDEVICE_H

#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/SoftwareSpans.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace lumo {

// A CPU rasteriser with the fixed-function rules: pixel centres on integer
// coordinates, top-left fill rule at 1/256 pixel precision, affine texture
// coordinates, texel centres at (i + 0.5) / size. Blend and modulate
// arithmetic is described in SoftwareSpans.h; bilinear weights have 8 bits.
// The filter is chosen per triangle: magnification while one pixel step
// covers at most one texel in both directions, minification otherwise.
//
// With a screen surface Present copies the frame to it (converting the pixel
// format when it differs) and flips it, and ReadFrame reads it back from
// there; without one Present copies the frame aside in memory. Either way the
// back buffer keeps the frame just presented.
//
// A frame that begins by clearing the whole back buffer is kept as its list of
// commands (states, viewport, quads, the content of each texture). While a new
// frame repeats the presented one command for command, its drawing waits; a
// frame that turns out the same is neither drawn nor presented again, since
// the back buffer and the screen already hold its picture. The first command
// that differs draws what waited and the rest of the frame as it comes.
class SoftwareDevice : public RenderDevice {
public:
    // screen: the surface frames are presented to, or null. When it is SDL's
    // video surface, the device follows the video surface through later mode
    // changes. destinationAlpha: keep an alpha channel in the frame; without
    // it the frame is X8R8G8B8 like a desktop back buffer: DestAlpha reads as
    // 1 and ReadFrame reports opaque pixels.
    SoftwareDevice(int width, int height, SDL_Surface* screen = nullptr, bool destinationAlpha = false);
    ~SoftwareDevice() override;

    const char* Name() const override { return "soft"; }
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
    void RepaintNextFrame() override { m_Repaint = true; }

    // The frame being drawn, width * height pixels, top row first; drawing
    // that waited is done first.
    const uint32_t* BackBuffer();

    // Frames presented and those found the same as the one before (not
    // drawn or presented again), since the device was made.
    uint64_t FramesPresented() const { return m_FramesPresented; }
    uint64_t FramesReused() const { return m_FramesReused; }

private:
    class Texture;
    struct Texels;
    struct Pipeline;
    struct Command;
    using TexelsRef = std::shared_ptr<const Texels>;

    bool Drawing() const { return m_SimulatedLevel == CooperativeLevel::Ok; }
    bool ClipsWholeBuffer() const;
    void Record(const Command& command, const TexelsRef& texels);
    void DrawWaiting();
    void Rasterise(const Command& command, const Texels* texels);
    void DrawRect(const Vertex quad[4], const Pipeline& pipe);
    void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Pipeline& pipe);

    int m_Width = 0, m_Height = 0;
    bool m_DestAlpha = false;
    SDL_Surface* m_Screen = nullptr;
    bool m_FollowVideoSurface = false;
    std::vector<uint32_t> m_Back, m_Front;
    bool m_HasFrame = false;
    SDL_Surface* m_FrameSurface = nullptr;  // holds the presented frame, when set
    bool m_InScene = false;
    Viewport m_Viewport;
    int m_ClipX0 = 0, m_ClipY0 = 0, m_ClipX1 = 0, m_ClipY1 = 0;  // exclusive ends

    // The texture set on stage 0; a texture destroyed while set clears it.
    std::shared_ptr<const Texture*> m_Bound;
    uint64_t m_LastSerial = 0;  // of texture contents: each new content takes the next

    // This frame's commands since it last cleared the whole back buffer, kept
    // while m_Reusable; those of the presented frame when it was reusable.
    std::vector<Command> m_Frame, m_Shown;
    bool m_Reusable = false;
    // Nothing of this frame is in the back buffer yet (it still holds the
    // presented frame); m_WaitingTexels has those of each command of m_Frame.
    bool m_Waiting = true;
    std::vector<TexelsRef> m_WaitingTexels;
    // The screen has lost the presented picture; the surface it went to.
    bool m_Repaint = true;
    SDL_Surface* m_ShownOn = nullptr;
    int m_ShownOnWidth = 0, m_ShownOnHeight = 0;
    uint64_t m_FramesPresented = 0, m_FramesReused = 0;

    // Per-span scratch and the column tables of axis-aligned quads.
    std::vector<uint32_t> m_Scratch;
    std::vector<int> m_Col0, m_Col1;
    std::vector<uint8_t> m_ColWeight;
};

} // namespace lumo

#endif
