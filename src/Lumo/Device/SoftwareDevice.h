#ifndef LUMO_SOFTWAREDEVICE_H
#define LUMO_SOFTWAREDEVICE_H

#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/SoftwareRaster.h"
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
// Drawing waits: a frame's commands (states, viewport, quads, the content of
// each texture) are kept and drawn when the frame is presented or its back
// buffer is asked for, in strips of rows shared among the render threads
// (SetRenderThreads; see SoftwareRaster.h). The game's thread alone records.
//
// With a screen surface of the frame's own format and size the frame is drawn
// straight into it; with another surface Present copies the frame to it
// (converting the pixel format) and flips it. ReadFrame reads the presented
// frame back from there; without a surface the presented frame stays in
// memory, and the next frame is drawn into a second buffer. Either way the
// back buffer, when asked for, holds the frame just presented until the next
// frame draws over it.
//
// A frame that begins by clearing the whole back buffer is kept as its list
// of commands. A frame that repeats the presented one command for command is
// neither drawn nor presented again, since the back buffer and the screen
// already hold its picture.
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
    std::unique_ptr<DeviceTexture> CreateTexture(int width, int height, std::vector<uint32_t>&& pixels) override;
    bool UpdateTexture(DeviceTexture* texture, int x, int y, int width, int height,
                       const uint32_t* pixels, int pitch) override;
    void SetTexture(DeviceTexture* texture) override;

    void DrawQuad(const Vertex quad[4]) override;
    void DrawQuads(const Vertex* quads, int count) override;

    bool Reset(int width, int height) override;
    bool ReadFrame(std::vector<uint32_t>& pixels, int& width, int& height) override;
    void RepaintNextFrame() override { m_Repaint = true; }

    // Threads drawing, the caller's included (1 to 64; 1 when made).
    void SetRenderThreads(int threads) override;
    int RenderThreads() const { return m_Raster.Threads(); }
    // The vector loops used (the best the processor has when made); false,
    // keeping the current set, when the processor lacks the one asked for.
    bool SetInstructionSet(soft::InstructionSet set) { return m_Raster.SetInstructionSet(set); }
    soft::InstructionSet InstructionSet() const { return m_Raster.CurrentInstructionSet(); }

    // The frame being drawn, width * height pixels, top row first; drawing
    // that waited is done first.
    const uint32_t* BackBuffer();

    // Frames presented and those found the same as the one before (not
    // drawn or presented again), since the device was made.
    uint64_t FramesPresented() const { return m_FramesPresented; }
    uint64_t FramesReused() const { return m_FramesReused; }

private:
    class Texture;
    using Command = soft::Command;
    using TexelsRef = soft::TexelsRef;

    bool Drawing() const { return m_SimulatedLevel == CooperativeLevel::Ok; }
    bool ClipsWholeBuffer() const;
    SDL_Surface* PresentTarget() const;
    SDL_Surface* InPlaceSurface(SDL_Surface* target) const;
    // A command of that kind clipped to the current clip rectangle.
    Command ClippedCommand(uint32_t kind) const;
    Command QuadCommand() const;
    void Record(Command command, const Texture* texture, const Vertex* runQuads = nullptr);
    void Flush();
    uint32_t* DrawTarget();
    bool InPlaceStillThere() const;
    void ForgetFrame();

    int m_Width = 0, m_Height = 0;
    bool m_DestAlpha = false;
    SDL_Surface* m_Screen = nullptr;
    bool m_FollowVideoSurface = false;
    std::vector<uint32_t> m_Back, m_Front;
    // m_Back does not hold the presented frame: m_Front does.
    bool m_BackStale = false;
    // The surface drawn into in place, as it was then: it is the back buffer.
    struct InPlace {
        SDL_Surface* surface = nullptr;
        void* pixels = nullptr;
        int w = 0, h = 0, pitch = 0;
    } m_InPlace;
    // The back buffer's picture went with a surface replaced by a new mode.
    bool m_BackLost = false;
    bool m_HasFrame = false;
    SDL_Surface* m_FrameSurface = nullptr;  // holds the presented frame, when set
    bool m_InScene = false;
    Viewport m_Viewport;
    int m_ClipX0 = 0, m_ClipY0 = 0, m_ClipX1 = 0, m_ClipY1 = 0;  // exclusive ends

    // The texture set on stage 0; a texture destroyed while set clears it.
    std::shared_ptr<const Texture*> m_Bound;
    uint64_t m_LastSerial = 0;  // of texture contents: each new content takes the next

    // Storage for commands that Record may stream in (see there), made
    // without writing to it.
    template <typename T>
    struct StreamedAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = StreamedAllocator<U>;
        };
        StreamedAllocator() = default;
        template <typename U>
        StreamedAllocator(const StreamedAllocator<U>&) {}
        template <typename U>
        void construct(U*) noexcept {}
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    // This frame's commands since it last cleared the whole back buffer, kept
    // while m_Reusable (else those since the last drawing); the quads of its
    // runs; those of the presented frame when it was reusable.
    std::vector<Command, StreamedAllocator<Command>> m_Frame, m_Shown;
    std::vector<Vertex> m_FrameQuads, m_ShownQuads;
    bool m_Reusable = false;
    // The texels of each command of m_Frame (read only for those not drawn
    // yet, from m_Drawn on: the others' may be gone); and what holds those
    // not drawn yet, once for a run of commands on one texture.
    std::vector<const soft::Texels*> m_FrameTexels;
    std::vector<TexelsRef> m_HeldTexels;
    size_t m_Drawn = 0;
    // Nothing of this frame is drawn yet and every command so far repeats
    // the presented frame's.
    bool m_Waiting = true;
    // The screen has lost the presented picture; the surface it went to.
    bool m_Repaint = true;
    SDL_Surface* m_ShownOn = nullptr;
    int m_ShownOnWidth = 0, m_ShownOnHeight = 0;
    uint64_t m_FramesPresented = 0, m_FramesReused = 0;

    std::vector<Vertex> m_RunScratch;  // a run's quads as placed
    bool m_StreamCommands = false;     // other threads draw them
    soft::SoftwareRaster m_Raster;
};

} // namespace lumo

#endif
