#ifndef LUMO_SOFTWARERASTER_H
#define LUMO_SOFTWARERASTER_H

#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/SoftwareSpans.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumo {

class RenderPool;

namespace soft {

// A texture's pixels. Commands waiting to be drawn hold on to the pixels
// they saw: a change or the texture's end makes it a copy of its own.
struct Texels {
    int width, height;
    std::vector<uint32_t> pixels;
};
using TexelsRef = std::shared_ptr<const Texels>;

constexpr uint32_t kClear = 1, kQuad = 2, kRun = 3;

// One clear, quad or run of quads with everything its pixels depend on; two
// commands draw the same pixels over the same back buffer when their bytes
// are equal (and, for runs, their quads).
struct Command {
    uint64_t texture = 0;     // the content serial of the texture, 0 for none
    Vertex quad[4] = {};      // placed in the back buffer (kQuad)
    int32_t clip[4] = {};     // x0, y0, x1, y1, exclusive ends
    uint32_t clearColor = 0;  // kClear
    RenderStates states;
    uint32_t kind = 0;        // kClear, kQuad or kRun
    uint32_t runFirst = 0;    // kRun: its quads in the frame's run quads
    uint32_t runLength = 0;
    uint32_t unused = 0;      // keeps the bytes free of padding

    bool operator==(const Command& other) const;
};

// Where a frame is drawn: width * height pixels, rows width pixels apart.
struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    bool destAlpha = false;
    // When set: the frame the target is to show under whatever the commands
    // leave uncovered, because the target itself does not hold it.
    const uint32_t* restore = nullptr;
};

// Draws a list of commands as the fixed-function rules say (see
// SoftwareDevice.h): each command is set up once, the list is sorted into
// strips of rows, and the strips are drawn in any order, on as many threads as
// it is given. A strip draws its commands in their order, so the pixels are
// the same for every number of threads. Within a strip, the commands before
// one that covers it with opaque pixels are left out.
class SoftwareRaster {
public:
    SoftwareRaster();
    ~SoftwareRaster();
    SoftwareRaster(const SoftwareRaster&) = delete;
    SoftwareRaster& operator=(const SoftwareRaster&) = delete;

    // 1 draws on the caller's thread alone; more start a pool that stays.
    void SetThreads(int threads);
    int Threads() const;
    // False, keeping the current set, when the processor lacks it.
    bool SetInstructionSet(InstructionSet set);
    InstructionSet CurrentInstructionSet() const { return m_Set; }

    // Draws commands[0..count) in order; texels[i] are those of commands[i],
    // runQuads the quads of the run commands, four vertices each.
    void Draw(const RasterTarget& target, const Command* commands, const Texels* const* texels, size_t count,
              const Vertex* runQuads);

private:
    struct Pipeline;
    struct Shape;
    struct RectShape;
    struct TriangleShape;
    struct Chunk;
    struct Ref {
        uint32_t chunk, index;
    };

    void Prepare(Chunk& chunk, const Command* commands, const Texels* const* texels, size_t first, size_t end,
                 const Vertex* runQuads) const;
    void PrepareQuad(Chunk& chunk, const Vertex quad[4], const Command& command, const Texels* texels) const;
    void PrepareRect(Chunk& chunk, const Vertex q[4], const Command& command, uint32_t pipe) const;
    void PrepareTriangle(Chunk& chunk, const Vertex& a, const Vertex& b, const Vertex& c, const Command& command,
                         uint32_t pipe) const;
    static int StripRows(int height, int threads);
    void Bin(int stripRows);
    void DrawStrip(int strip, int worker);
    void DrawRect(const Chunk& chunk, const Shape& shape, int y0, int y1, uint32_t* scratch) const;
    void DrawTriangle(const Chunk& chunk, const Shape& shape, int y0, int y1, uint32_t* scratch) const;

    InstructionSet m_Set;
    const SpanKernels* m_Kernels;
    std::unique_ptr<RenderPool> m_Pool;

    // The frame being drawn.
    RasterTarget m_Target;
    int m_StripRows = 0;
    std::vector<Chunk> m_Chunks;
    std::vector<std::vector<Ref>> m_Bins;
    std::vector<uint8_t> m_Covered;  // per strip: an opaque shape covers it
    std::vector<uint64_t> m_Cost;    // per strip: what drawing it may take
    std::vector<uint32_t> m_Order;   // the strips, costliest first
    std::vector<std::vector<uint32_t>> m_Scratch;  // per worker, a row long
};

} // namespace soft
} // namespace lumo

#endif
