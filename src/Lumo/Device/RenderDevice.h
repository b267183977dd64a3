#ifndef LUMO_RENDERDEVICE_H
#define LUMO_RENDERDEVICE_H

#include "Lumo/NonCopyable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

// The drawing device the engine needs: a fixed-function, pre-transformed quad
// renderer with the blend, alpha-test and sampler states of a classic 3-D API.
// Backends: OpenGL and a software rasteriser (the reference for pixel tests).

enum class BlendFactor : uint8_t {
    Zero, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha,
    DestAlpha, InvDestAlpha, DestColor, InvDestColor
};

enum class Filter : uint8_t { Point, Linear };
enum class AddressMode : uint8_t { Clamp, Wrap, Mirror };

// Colour and alpha combination of texture stage 0.
enum class StageOp : uint8_t {
    SelectTexture,   // texture only
    SelectDiffuse,   // vertex colour only
    Modulate         // texture x vertex colour
};

// One pre-transformed vertex: window pixels (pixel centres on integer
// coordinates), z, reciprocal w, A8R8G8B8 colour, texture coordinates.
struct Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(Vertex) == 28, "a vertex is 28 bytes");

struct RenderStates {
    bool alphaBlend = false;
    BlendFactor srcBlend = BlendFactor::One;
    BlendFactor destBlend = BlendFactor::Zero;
    bool alphaTest = false;
    uint8_t alphaRef = 0;          // the test passes alpha >= alphaRef
    bool textureWrap = false;      // the stage's wrap flag (off: address modes apply)
    StageOp colorOp = StageOp::Modulate;
    StageOp alphaOp = StageOp::Modulate;
    Filter magFilter = Filter::Point;
    Filter minFilter = Filter::Point;
    AddressMode addressU = AddressMode::Wrap;
    AddressMode addressV = AddressMode::Wrap;
};

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

enum class CooperativeLevel { Ok, Lost, NotReset };

// A texture living on the device. Pixels are 32-bit A8R8G8B8, rows top-down.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class RenderDevice : private lumo::NonCopyable {
public:
    RenderDevice() : m_Id(NextId()) {}
    virtual ~RenderDevice() = default;

    // A number no other device of this process has had: what a cache of
    // device textures keys on, since a new device may take the address of
    // one destroyed before it.
    uint64_t Id() const { return m_Id; }

    virtual const char* Name() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Clear(uint32_t argb) = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;
    // The window lost its picture (uncovered, restored): the next Present
    // shows its frame even if it is the one shown already. For a backend that
    // may leave out a frame equal to the last.
    virtual void RepaintNextFrame() {}

    virtual void SetStates(const RenderStates& states) { m_States = states; }
    const RenderStates& States() const { return m_States; }
    RenderStates& MutableStates() { return m_States; }
    // The viewport clips drawing and Clear; pre-transformed vertices are not
    // moved by it. It is cut to the back buffer.
    virtual void SetViewport(const Viewport& viewport) = 0;

    // Pixels: width*height A8R8G8B8 values, top row first. Textures keep a copy
    // of their pixels on the CPU side, so they survive Reset.
    virtual std::unique_ptr<DeviceTexture> CreateTexture(int width, int height,
                                                         const uint32_t* pixels) = 0;
    // The same from pixels handed over, which the backends keep as they are
    // (no copy); null, as above, also when there are not width*height of them.
    virtual std::unique_ptr<DeviceTexture> CreateTexture(int width, int height, std::vector<uint32_t>&& pixels) {
        if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
            return nullptr;
        return CreateTexture(width, height, pixels.data());
    }
    // Replaces the rectangle (x, y, width, height) of a texture of this device;
    // pitch is the source row length in pixels. False when the rectangle does
    // not lie inside the texture or the texture belongs to another device.
    virtual bool UpdateTexture(DeviceTexture* texture, int x, int y, int width, int height,
                               const uint32_t* pixels, int pitch) = 0;
    virtual void SetTexture(DeviceTexture* texture) = 0;

    // One quad, drawn as a triangle fan of two triangles (v0 v1 v2, v0 v2 v3),
    // moved by the origin.
    virtual void DrawQuad(const Vertex quad[4]) = 0;
    // count quads of four vertices each with the same states and texture, in
    // order: the same pixels as as many DrawQuad calls, handed over at once
    // (a line of text, a batch of particles).
    virtual void DrawQuads(const Vertex* quads, int count) {
        for (int i = 0; i < count; ++i)
            DrawQuad(quads + 4 * i);
    }

    // How many threads may draw frames, counting the caller's; a backend that
    // draws on the processor shares its work among them, one that does not
    // ignores it. The pixels are the same for every number.
    virtual void SetRenderThreads(int threads) {}

    // Where the picture's top-left corner lies in the back buffer (window
    // pixels): a picture narrower or shorter than the window sits between
    // bars. Every later quad is moved by it; Reset keeps it.
    void SetOrigin(int x, int y) { m_OriginX = x; m_OriginY = y; }
    int OriginX() const { return m_OriginX; }
    int OriginY() const { return m_OriginY; }

    // Device loss: a backend reports what the window system did to it; tests
    // force a state with SimulateLoss to exercise the reset path.
    // While the level is not Ok, Clear, DrawQuad and Present do nothing and
    // BeginScene fails. Reset is refused while Lost; otherwise it resizes the
    // back buffer, returns the states and the viewport to their defaults (as a
    // reset device does) and makes the level Ok again.
    virtual CooperativeLevel TestCooperativeLevel() { return m_SimulatedLevel; }
    virtual bool Reset(int width, int height) = 0;
    void SimulateLoss(CooperativeLevel level) { m_SimulatedLevel = level; }

    // The last presented frame as A8R8G8B8, top row first.
    virtual bool ReadFrame(std::vector<uint32_t>& pixels, int& width, int& height) = 0;

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }
    const uint64_t m_Id;

protected:
    // The quad as it lands in the back buffer.
    void Place(const Vertex given[4], Vertex placed[4]) const
    {
        for (int i = 0; i < 4; ++i) {
            placed[i] = given[i];
            placed[i].x += static_cast<float>(m_OriginX);
            placed[i].y += static_cast<float>(m_OriginY);
        }
    }

    RenderStates m_States;
    int m_OriginX = 0;
    int m_OriginY = 0;
    CooperativeLevel m_SimulatedLevel = CooperativeLevel::Ok;
};

} // namespace lumo

#endif
