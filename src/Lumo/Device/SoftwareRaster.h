#ifndef LUMO_SOFTWARERASTER_H
#define LUMO_SOFTWARERASTER_H

#include "Lumo/NonCopyable.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Device/SoftwareSpans.h"

#include <atomic>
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
// SoftwareDevice.h): the list is sorted into strips of rows, and the strips
// are drawn in any order, on as many threads as it is given. A strip draws
// its commands in their order, so the pixels are the same for every number
// of threads. Within a strip, the commands before one that covers it with
// opaque pixels are left out.
//
// The threads sort the commands in chunks into short lists of the commands
// each strip holds, then draw their strips from the chunks sorted so far: a
// thread that has drawn a strip as far as the sorted chunks go takes another
// strip on, and comes back to it later. The thread drawing a strip sets each
// of its commands up itself, in memory of its own: what one thread writes
// and another reads is only the commands and the lists, since lines moving
// between cores cost more than setting a quad up again. A strip whose
// covering command is in a chunk not sorted yet may draw what that command
// then paints over; the pixels are the same.
class SoftwareRaster : private lumo::NonCopyable {
public:
    SoftwareRaster();
    ~SoftwareRaster();

    // 1 draws on the caller's thread alone; more start a pool that stays.
    void SetThreads(int threads);
    int Threads() const;
    // False, keeping the current set, when the processor lacks it.
    bool SetInstructionSet(InstructionSet set);
    InstructionSet CurrentInstructionSet() const { return m_Set; }

    // A Draw comes soon: the threads wake while the caller gets it ready.
    void WakeUp();

    // Draws commands[0..count) in order; texels[i] are those of commands[i],
    // runQuads the quads of the run commands, four vertices each.
    void Draw(const RasterTarget& target, const Command* commands, const Texels* const* texels, size_t count,
              const Vertex* runQuads);

private:
    struct Pipeline;
    struct Shape;
    struct RectShape;
    struct TriangleShape;
    struct Setup;
    struct Chunk;
    struct Worker;

    // A place in the command list: quad `quad` of a run, 0 for other commands.
    struct Position {
        uint32_t command, quad;
        bool operator==(const Position& other) const { return command == other.command && quad == other.quad; }
    };
    // What sorting works out of a command: the rows and columns it may
    // draw, and whether it surely covers them with pixels of its own.
    struct Extent {
        Position at;
        int rowFirst, rowEnd, x0, x1;
        bool opaqueRect, triangles;
    };

    void Split(size_t count);
    const Vertex* QuadAt(Position at) const;
    Extent ExtentOf(Position at) const;
    void PrepareQuad(Setup& setup, const Vertex quad[4], const Command& command, const Texels* texels) const;
    void PrepareRect(Setup& setup, const Vertex q[4], const Command& command, uint32_t pipe) const;
    void PrepareTriangle(Setup& setup, const Vertex& a, const Vertex& b, const Vertex& c, const Command& command,
                         uint32_t pipe) const;
    static int StripRows(int height, int threads);
    void Bin(Chunk& chunk, Position from, Position to, Worker& worker) const;
    void SortChunks(Worker& worker);
    void DrawStrips(int worker);
    bool DrawReady(size_t strip, size_t ready, Worker& worker);
    void Prefetch(Position at) const;
    void DrawItem(Position at, int y0, int y1, Worker& worker) const;
    void Restore(int y0, int y1) const;
    void DrawRect(const Setup& setup, const Shape& shape, int y0, int y1, uint32_t* scratch) const;
    void DrawTriangle(const Setup& setup, const Shape& shape, int y0, int y1, uint32_t* scratch) const;

    InstructionSet m_Set;
    const SpanKernels* m_Kernels;
    std::unique_ptr<RenderPool> m_Pool;

    // The frame being drawn: set before the threads start, then only read.
    RasterTarget m_Target;
    const Command* m_Commands = nullptr;
    const Texels* const* m_Texels = nullptr;
    const Vertex* m_RunQuads = nullptr;
    int m_StripRows = 0, m_Strips = 0;
    // Every other frame in the other set: the lines a thread sorts into were
    // read by the others two frames ago, not just now.
    std::vector<Chunk> m_ChunkSets[2];
    int m_FrameParity = 0;
    Chunk* m_Chunks = nullptr;         // the first m_ChunkCount hold this frame's lists
    size_t m_ChunkCount = 0;
    std::vector<Position> m_Splits;    // chunk c: from m_Splits[c] to m_Splits[c + 1]
    std::vector<uint32_t> m_Order;     // the strips, costliest of the frame before first
    // A strip is drawn by one thread at a time, as far as the chunks ready
    // go; then any thread may take it on. Each on a line of its own.
    struct alignas(64) StripState {
        std::atomic<bool> busy{false}, done{false};
        std::atomic<size_t> next{0};  // the chunk it draws next
        bool settled = false;         // restored, or covered: nothing to restore
        // The thread that drew it last: its rows are in that core's cache,
        // so that thread takes it first.
        std::atomic<int> owner{0};
    };
    std::unique_ptr<StripState[]> m_StripStates;
    std::vector<std::unique_ptr<Worker>> m_Workers;  // what each thread sets up and draws with

    // Written while the threads draw, each on a line of its own, apart from
    // what they only read: the next chunk to sort, the chunks sorted from
    // the first on (the others wait for the next one), the strips not drawn.
    alignas(64) std::atomic<size_t> m_NextToSort{0};
    alignas(64) std::atomic<size_t> m_Ready{0};
    alignas(64) std::atomic<int> m_StripsLeft{0};
    std::vector<uint64_t> m_Cost;  // per strip, of this frame: what drawing it may take
};

} // namespace soft
} // namespace lumo

#endif
