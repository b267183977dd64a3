#include "Lumo/Device/SoftwareRaster.h"

#include "Lumo/Device/RenderPool.h"
#include "Lumo/Device/TextureWrap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

namespace lumo {
namespace soft {

bool Command::operator==(const Command& other) const { return std::memcmp(this, &other, sizeof(Command)) == 0; }

static_assert(sizeof(RenderStates) == 12, "render states are 12 one-byte fields");
static_assert(sizeof(Command) == 8 + 4 * sizeof(Vertex) + 16 + 4 + 12 + 4 * 4,
              "a command has no padding, so that equal commands have equal bytes");

namespace {

constexpr int kSubBits = 8;             // vertex positions snap to 1/256 pixel
constexpr int64_t kSub = 1 << kSubBits;
constexpr double kFixedOne = 4294967296.0;    // 32.32 texel coordinates

// Rounds half away from zero, as llround does: a float times 256 has at most
// 24 significant bits, so adding a half is exact for the coordinates placed
// (below 2^22), and truncating then rounds.
int64_t Snap(float v) {
    const double d = static_cast<double>(v) * kSub;
    return d >= 0 ? static_cast<int64_t>(d + 0.5) : -static_cast<int64_t>(0.5 - d);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Texel coordinates beyond 2^28 (or not numbers, from degenerate input) are
// cut, which leaves room for stepping along a span without overflow.
int64_t ToFixed(double v) {
    const double f = std::clamp(v * kFixedOne, -1.15e18, 1.15e18);
    return f == f ? static_cast<int64_t>(f >= 0 ? f + 0.5 : f - 0.5) : 0;
}

// Colour channels in 16.16, cut to what int32 arithmetic can step through.
int32_t ToColorFixed(double v) {
    const double f = std::clamp(v, -1.0e9, 1.0e9);
    return f == f ? static_cast<int32_t>(std::lround(f)) : 0;
}

// A linear function of window position, set up from a triangle.
struct Plane {
    double f0, dx, dy, x0, y0;
    double At(double x, double y) const { return f0 + (x - x0) * dx + (y - y0) * dy; }
};

Plane MakePlane(const double x[3], const double y[3], double area, double f0, double f1, double f2) {
    Plane p;
    p.f0 = f0;
    p.x0 = x[0];
    p.y0 = y[0];
    p.dx = ((f1 - f0) * (y[2] - y[0]) - (f2 - f0) * (y[1] - y[0])) / area;
    p.dy = ((f2 - f0) * (x[1] - x[0]) - (f1 - f0) * (x[2] - x[0])) / area;
    return p;
}

double Channel(uint32_t argb, int ch) { return static_cast<double>((argb >> (8 * ch)) & 0xFF); }

Filter ChooseFilter(const RenderStates& st, double dsdx, double dtdx, double dsdy, double dtdy) {
    const double rho2 = std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
    return rho2 <= 1.0 + 1e-9 ? st.magFilter : st.minFilter;
}

bool IsAxisAlignedRect(const Vertex q[4]) {
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x &&
           q[0].u == q[3].u && q[1].u == q[2].u && q[0].v == q[1].v && q[2].v == q[3].v;
}

// The pixels i of [0, n) whose coordinate (c + i * dc) >> 32 lies in
// [0, limit): an interval, as the coordinate moves one way along the span.
void InRange(int64_t c, int64_t dc, int64_t limit, int n, int& lo, int& hi) {
    if (limit <= 0) {
        lo = hi = 0;
        return;
    }
    const int64_t end = limit << 32;  // c must lie in [0, end)
    int64_t first = 0, last = n - 1;
    if (dc == 0) {
        if (c < 0 || c >= end)
            last = -1;
    } else if (dc > 0) {
        first = std::max<int64_t>(first, CeilDiv(-c, dc));
        last = std::min<int64_t>(last, FloorDiv(end - 1 - c, dc));
    } else {
        const int64_t e = -dc;
        last = std::min<int64_t>(last, FloorDiv(c, e));
        first = std::max<int64_t>(first, FloorDiv(c - end, e) + 1);
    }
    if (first > last) {
        lo = hi = 0;
        return;
    }
    lo = static_cast<int>(first);
    hi = static_cast<int>(last + 1);
}

bool IsFlat(const Vertex q[4]) {
    return q[1].color == q[0].color && q[2].color == q[0].color && q[3].color == q[0].color;
}

// Blending that writes the source without reading the frame.
bool Overwrites(const RenderStates& st) {
    const bool alphaTest = st.alphaTest && st.alphaRef > 0;  // a reference of 0 passes everything
    return !alphaTest && (!st.alphaBlend || (st.srcBlend == BlendFactor::One && st.destBlend == BlendFactor::Zero));
}

// A quad drawn as a rect rather than as two triangles.
bool DrawnAsRect(const Vertex q[4], const RenderStates& st, bool textured) {
    return IsFlat(q) && IsAxisAlignedRect(q) && !(st.textureWrap && textured);
}

// The pixels of a rect: left and top edges include centres lying on them,
// right and bottom do not.
struct RectPixels {
    int64_t X0, X1, Y0, Y1;  // its corners, snapped
    int px0, px1, py0, py1;  // the pixels drawn, clipped; none when px0 >= px1 or py0 >= py1
};

RectPixels PixelsOfRect(const Vertex q[4], const int32_t clip[4]) {
    RectPixels r;
    r.X0 = Snap(q[0].x);
    r.X1 = Snap(q[1].x);
    r.Y0 = Snap(q[0].y);
    r.Y1 = Snap(q[2].y);
    r.px0 = static_cast<int>(std::max<int64_t>(CeilDiv(std::min(r.X0, r.X1), kSub), clip[0]));
    r.px1 = static_cast<int>(std::min<int64_t>(CeilDiv(std::max(r.X0, r.X1), kSub), clip[2]));
    r.py0 = static_cast<int>(std::max<int64_t>(CeilDiv(std::min(r.Y0, r.Y1), kSub), clip[1]));
    r.py1 = static_cast<int>(std::min<int64_t>(CeilDiv(std::max(r.Y0, r.Y1), kSub), clip[3]));
    if (r.X0 == r.X1 || r.Y0 == r.Y1)
        r.px1 = r.px0;
    return r;
}

// Rough costs for ordering strips: a shape's set-up in a strip, in pixels,
// and a pixel of a triangle (sampled along both axes) against one of a rect.
constexpr uint64_t kShapeCost = 64;
constexpr uint64_t kTrianglePixelCost = 3;

} // namespace

// What one quad's pixels need, chosen before any pixel is touched.
struct SoftwareRaster::Pipeline {
    const Texels* texture = nullptr;
    BlendRowsFn blend = nullptr;
    SpanParams params;
    uint32_t flatColor = 0;   // when all four vertex colours agree
    bool flat = true;
    StageOp colorOp = StageOp::Modulate, alphaOp = StageOp::Modulate;
};

struct SoftwareRaster::Shape {
    enum Kind : uint8_t { Rect, Triangle } kind;
    int rowFirst, rowEnd;  // rows drawn
    int x0, x1;            // columns drawn (Rect), or those the shape lies in (Triangle)
    uint32_t pipe;
    uint32_t data;         // its set-up
};

// An axis-aligned quad whose u follows x and v follows y: texel columns are
// worked out once, as a table, or as a first column when they follow one
// another texel by texel.
struct SoftwareRaster::RectShape {
    double t0 = 0, fy0 = 0, dtdy = 0;
    bool linear = false;
    AddressMode addressV = AddressMode::Wrap;
    bool rowsInOrder = false; // row y samples texel row row0 + y - py0 with weight fy, all inside
    int row0 = 0;
    uint32_t fy = 0;
    bool contiguous = false;  // column i is col0 + i, all inside the texture
    bool weighted = false;    // the columns' horizontal weights are not all 0
    int col0 = 0;
    uint32_t fx = 0;          // contiguous: the weight of every column
    size_t table = 0;         // not contiguous: n entries each of cols0, cols1, weights
};

struct SoftwareRaster::TriangleShape {
    struct Edge {
        int64_t a, b, c, bias;
    } edges[3];
    int clipX0, clipX1;
    Plane s{}, t{};
    FetchSpanFn fetchAny = nullptr, fetchInRange = nullptr;
    int64_t ds = 0, dt = 0;
    int linearExtra = 0;
    Plane color[4]{};
    int32_t colorStep[4]{};
};

// One quad set up, by the thread drawing it.
struct SoftwareRaster::Setup {
    std::vector<Shape> shapes;
    std::vector<Pipeline> pipes;
    std::vector<RectShape> rects;
    std::vector<TriangleShape> triangles;
    std::vector<int32_t> cols;
    std::vector<uint8_t> weights;
    void Clear() {
        shapes.clear();
        pipes.clear();
        rects.clear();
        triangles.clear();
        cols.clear();
        weights.clear();
    }
};

// A line of its own: one thread fills a chunk while the others read other
// chunks.
struct alignas(64) SoftwareRaster::Chunk {
    // The commands (and quads of runs) in strip s: bin[binStart[s] ..
    // binStart[s + 1]), from the last one of the chunk that covers the strip
    // (covers[s]) on, and what drawing them may take.
    std::vector<uint32_t> binStart;
    std::vector<Position> bin;
    std::vector<uint8_t> covers;
    std::vector<uint64_t> cost;
    // Set once the lists are made. Chunks are made and moved only while no
    // thread draws.
    struct Flag {
        std::atomic<bool> set{false};
        Flag() = default;
        Flag(const Flag&) {}
        Flag& operator=(const Flag&) { return *this; }
    } sorted;
};

struct alignas(64) SoftwareRaster::Worker {
    Setup setup;
    std::vector<uint32_t> row;  // a row long
    // Sorting a chunk: its commands' extents; per strip, where its list
    // starts and is filled up to.
    std::vector<Extent> extents;
    std::vector<uint32_t> keptFrom, fill;
};

SoftwareRaster::SoftwareRaster() : m_Set(BestInstructionSet()), m_Kernels(&KernelsFor(m_Set)) { SetThreads(1); }

SoftwareRaster::~SoftwareRaster() = default;

void SoftwareRaster::SetThreads(int threads) {
    threads = std::clamp(threads, 1, 64);
    if (m_Pool && m_Pool->Threads() == threads)
        return;
    m_Pool.reset();
    m_Pool = std::make_unique<RenderPool>(threads);
    m_Workers.resize(static_cast<size_t>(threads));
    for (auto& worker : m_Workers)
        if (!worker)
            worker = std::make_unique<Worker>();
}

int SoftwareRaster::Threads() const { return m_Pool->Threads(); }

void SoftwareRaster::WakeUp() { m_Pool->WakeUp(); }

bool SoftwareRaster::SetInstructionSet(InstructionSet set) {
    if (!IsSupported(set))
        return false;
    m_Set = set;
    m_Kernels = &KernelsFor(set);
    return true;
}

void SoftwareRaster::Draw(const RasterTarget& target, const Command* commands, const Texels* const* texels,
                          size_t count, const Vertex* runQuads) {
    m_Target = target;
    m_Commands = commands;
    m_Texels = texels;
    m_RunQuads = runQuads;
    const int threads = Threads();
    const int stripRows = StripRows(target.height, threads);
    const int strips = (target.height + stripRows - 1) / stripRows;
    if (stripRows != m_StripRows || strips != m_Strips) {
        m_StripRows = stripRows;
        m_Strips = strips;
        m_StripStates = std::make_unique<StripState[]>(static_cast<size_t>(strips));
        for (int i = 0; i < strips; ++i)
            m_StripStates[static_cast<size_t>(i)].owner.store(i * threads / strips, std::memory_order_relaxed);
        m_Order.resize(static_cast<size_t>(strips));
        for (int i = 0; i < strips; ++i)
            m_Order[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    }
    Split(count);
    const size_t chunks = m_Splits.size() - 1;
    std::vector<Chunk>& set = m_ChunkSets[m_FrameParity];
    m_FrameParity ^= 1;
    if (set.size() < chunks)
        set.resize(chunks);
    m_Chunks = set.data();
    m_ChunkCount = chunks;
    for (size_t c = 0; c < chunks; ++c)
        m_Chunks[c].sorted.set.store(false, std::memory_order_relaxed);
    m_NextToSort.store(0, std::memory_order_relaxed);
    m_Ready.store(0, std::memory_order_relaxed);
    for (int i = 0; i < strips; ++i) {
        StripState& state = m_StripStates[static_cast<size_t>(i)];
        state.done.store(false, std::memory_order_relaxed);
        state.next.store(0, std::memory_order_relaxed);
        state.settled = !target.restore;
    }
    m_StripsLeft.store(strips, std::memory_order_relaxed);
    for (auto& worker : m_Workers)
        if (worker->row.size() < static_cast<size_t>(target.width))
            worker->row.assign(static_cast<size_t>(target.width), 0);
    m_Pool->Run(threads, [this](int, int worker) { DrawStrips(worker); });
    // Frames change little from one to the next: the next one starts on the
    // strips costliest in this one, and the threads finish together.
    m_Cost.assign(static_cast<size_t>(strips), 0);
    for (size_t s = 0; s < static_cast<size_t>(strips); ++s)
        for (size_t c = chunks; c-- > 0;) {
            m_Cost[s] += m_Chunks[c].cost[s];
            if (m_Chunks[c].covers[s])
                break;
        }
    for (int i = 0; i < strips; ++i)
        m_Order[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
    const std::vector<uint64_t>& cost = m_Cost;
    std::stable_sort(m_Order.begin(), m_Order.end(), [&cost](uint32_t a, uint32_t b) { return cost[a] > cost[b]; });
}

// Strips short enough that the threads share them out evenly: a strip's
// set-up costs little, and the last strip taken holds the others up.
int SoftwareRaster::StripRows(int height, int threads) {
    if (threads == 1)
        return 128;
    return height / threads >= 128 ? 32 : 16;
}

// Chunks of about the same number of quads, a long run cut into pieces, so
// that the other threads start drawing soon.
void SoftwareRaster::Split(size_t count) {
    constexpr uint32_t kChunkQuads = 128;
    m_Splits.clear();
    m_Splits.push_back(Position{0, 0});
    uint32_t quads = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t command = static_cast<uint32_t>(i);
        if (m_Commands[i].kind != kRun) {
            if (++quads >= kChunkQuads) {
                m_Splits.push_back(Position{command + 1, 0});
                quads = 0;
            }
            continue;
        }
        const uint32_t length = m_Commands[i].runLength;
        for (uint32_t q = 0; q < length;) {
            const uint32_t take = std::min(length - q, kChunkQuads - quads);
            q += take;
            quads += take;
            if (quads >= kChunkQuads) {
                m_Splits.push_back(q == length ? Position{command + 1, 0} : Position{command, q});
                quads = 0;
            }
        }
    }
    const Position end{static_cast<uint32_t>(count), 0};
    if (!(m_Splits.back() == end))
        m_Splits.push_back(end);
}

const Vertex* SoftwareRaster::QuadAt(Position at) const {
    const Command& c = m_Commands[at.command];
    return c.kind == kRun ? m_RunQuads + 4 * (static_cast<size_t>(c.runFirst) + at.quad) : c.quad;
}

// Rows and columns as the set-up finds them, or more (never fewer); a quad
// drawn as a rect is worked out exactly, so that it may cover strips.
SoftwareRaster::Extent SoftwareRaster::ExtentOf(Position at) const {
    const Command& c = m_Commands[at.command];
    Extent e{at, c.clip[1], c.clip[3], c.clip[0], c.clip[2], false, false};
    if (c.kind == kClear)
        return e;
    const Vertex* q = QuadAt(at);
    if (DrawnAsRect(q, c.states, m_Texels[at.command] != nullptr)) {
        const RectPixels r = PixelsOfRect(q, c.clip);
        e.rowFirst = r.py0;
        e.rowEnd = r.py1;
        e.x0 = r.px0;
        e.x1 = r.px1;
        e.opaqueRect = Overwrites(c.states);
        return e;
    }
    int64_t minX = Snap(q[0].x), maxX = minX, minY = Snap(q[0].y), maxY = minY;
    for (int i = 1; i < 4; ++i) {
        const int64_t x = Snap(q[i].x), y = Snap(q[i].y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    e.rowFirst = static_cast<int>(std::max<int64_t>(CeilDiv(minY, kSub), c.clip[1]));
    e.rowEnd = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, kSub) + 1, c.clip[3]));
    e.x0 = static_cast<int>(std::max<int64_t>(CeilDiv(minX, kSub), c.clip[0]));
    e.x1 = static_cast<int>(std::clamp<int64_t>(FloorDiv(maxX, kSub) + 1, e.x0, c.clip[2]));
    e.triangles = true;
    return e;
}

void SoftwareRaster::PrepareQuad(Setup& setup, const Vertex quad[4], const Command& c, const Texels* texels) const {
    const RenderStates& st = c.states;
    Pipeline pipe;
    pipe.texture = texels;
    pipe.colorOp = st.colorOp;
    pipe.alphaOp = st.alphaOp;
    const bool alphaTest = st.alphaTest && st.alphaRef > 0;  // a reference of 0 passes everything
    const BlendFactor src = st.alphaBlend ? st.srcBlend : BlendFactor::One;
    const BlendFactor dest = st.alphaBlend ? st.destBlend : BlendFactor::Zero;
    pipe.params.alphaRef = st.alphaRef;
    pipe.flatColor = quad[0].color;
    pipe.flat = IsFlat(quad);
    bool tint = false;
    if (pipe.texture && pipe.flat) {
        pipe.params.stage = MakeStageColor(pipe.flatColor, st.colorOp, st.alphaOp);
        tint = !IsIdentity(pipe.params.stage);
    }
    pipe.blend = m_Kernels->selectBlend(src, dest, alphaTest, m_Target.destAlpha, tint);
    const uint32_t index = static_cast<uint32_t>(setup.pipes.size());
    setup.pipes.push_back(pipe);

    if (DrawnAsRect(quad, st, pipe.texture != nullptr)) {
        PrepareRect(setup, quad, c, index);
    } else {
        PrepareTriangle(setup, quad[0], quad[1], quad[2], c, index);
        PrepareTriangle(setup, quad[0], quad[2], quad[3], c, index);
    }
}

void SoftwareRaster::PrepareRect(Setup& setup, const Vertex q[4], const Command& c, uint32_t pipeIndex) const {
    const RectPixels pixels = PixelsOfRect(q, c.clip);
    const int64_t X0 = pixels.X0, X1 = pixels.X1, Y0 = pixels.Y0, Y1 = pixels.Y1;
    const int px0 = pixels.px0, px1 = pixels.px1, py0 = pixels.py0, py1 = pixels.py1;
    if (px0 >= px1 || py0 >= py1)
        return;
    const Pipeline& pipe = setup.pipes[pipeIndex];
    RectShape r;
    if (const Texels* tex = pipe.texture) {
        const RenderStates& st = c.states;
        const int tw = tex->width, th = tex->height, n = px1 - px0;
        const double fx0 = static_cast<double>(X0) / kSub, fx1 = static_cast<double>(X1) / kSub;
        const double fy0 = static_cast<double>(Y0) / kSub, fy1 = static_cast<double>(Y1) / kSub;
        const double dsdx = (static_cast<double>(q[1].u) - q[0].u) * tw / (fx1 - fx0);
        const double dtdy = (static_cast<double>(q[2].v) - q[0].v) * th / (fy1 - fy0);
        const double s0 = static_cast<double>(q[0].u) * tw, t0 = static_cast<double>(q[0].v) * th;
        const Filter filter = ChooseFilter(st, dsdx, 0.0, 0.0, dtdy);
        r.linear = filter == Filter::Linear;
        r.addressV = st.addressV;
        r.t0 = t0;
        r.fy0 = fy0;
        r.dtdy = dtdy;
        // The rows, as the columns below: one texel a pixel from a 1/256
        // step on, each row's coordinate is exact.
        const double rowSteps = t0 * 256.0;
        if (dtdy == 1.0 && std::fabs(t0) < 1e9 && rowSteps == std::floor(rowSteps)) {
            double t = t0 + (py0 - fy0) * dtdy;
            if (r.linear)
                t -= 0.5;
            const int64_t fixed = ToFixed(t);
            const int64_t whole = fixed >> 32;
            const uint32_t fy = r.linear ? static_cast<uint32_t>((fixed >> 24) & 0xFF) : 0;
            if (whole >= 0 && whole + (py1 - py0 - 1) + (fy != 0 ? 1 : 0) < th) {
                r.rowsInOrder = true;
                r.row0 = static_cast<int>(whole) - py0;
                r.fy = fy;
            }
        }
        // Column i samples at s0 + (px0 + i - fx0) * dsdx. With one texel a
        // pixel and s0 on a 1/256 step, every term is exact: the columns
        // follow one another with one weight, and no table is needed.
        const double steps = s0 * 256.0;
        if (dsdx == 1.0 && std::fabs(s0) < 1e9 && steps == std::floor(steps)) {
            double s = s0 + (px0 - fx0) * dsdx;
            if (r.linear)
                s -= 0.5;
            const int64_t fixed = ToFixed(s);
            const int64_t whole = fixed >> 32;
            const uint32_t fx = r.linear ? static_cast<uint32_t>((fixed >> 24) & 0xFF) : 0;
            if (whole >= 0 && whole + n - 1 + (fx != 0 ? 1 : 0) < tw) {
                r.contiguous = true;
                r.weighted = fx != 0;
                r.col0 = static_cast<int>(whole);
                r.fx = fx;
            }
        }
        if (!r.contiguous) {
            r.table = setup.cols.size();
            setup.cols.resize(r.table + 2 * static_cast<size_t>(n));
            setup.weights.resize(r.table / 2 + static_cast<size_t>(n));
            int32_t* cols0 = setup.cols.data() + r.table;
            int32_t* cols1 = cols0 + n;
            uint8_t* weights = setup.weights.data() + r.table / 2;
            bool inOrder = true;
            for (int i = 0; i < n; ++i) {
                double s = s0 + (px0 + i - fx0) * dsdx;
                if (r.linear)
                    s -= 0.5;
                const int64_t fixed = ToFixed(s);
                const int64_t whole = fixed >> 32;
                cols0[i] = AddressTexel(whole, tw, st.addressU);
                cols1[i] = AddressTexel(whole + 1, tw, st.addressU);
                weights[i] = r.linear ? static_cast<uint8_t>((fixed >> 24) & 0xFF) : 0;
                r.weighted |= weights[i] != 0;
                inOrder &= cols0[i] == cols0[0] + i;
            }
            if (inOrder && !r.weighted) {
                // 1:1 after all: rows are read in place.
                r.contiguous = true;
                r.col0 = cols0[0];
                r.fx = 0;
                setup.cols.resize(r.table);
                setup.weights.resize(r.table / 2);
            }
        }
    }
    setup.rects.push_back(r);
    setup.shapes.push_back(Shape{Shape::Rect, py0, py1, px0, px1, pipeIndex,
                                 static_cast<uint32_t>(setup.rects.size() - 1)});
}

void SoftwareRaster::PrepareTriangle(Setup& setup, const Vertex& a, const Vertex& b, const Vertex& c0,
                                     const Command& c, uint32_t pipeIndex) const {
    const Pipeline& pipe = setup.pipes[pipeIndex];
    const RenderStates& st = c.states;
    Vertex v[3] = {a, b, c0};
    if (st.textureWrap && pipe.texture)
        WrapTriangleCoordinates(v);

    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = Snap(v[i].x);
        Y[i] = Snap(v[i].y);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0)
        return;
    if (area < 0) {  // either winding is drawn; orient clockwise on screen
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }

    TriangleShape tri;
    // Edge i runs from vertex i to vertex i+1; inside is E >= bias, where a top
    // or left edge (bias 0) keeps the centres on it and the others (bias 1) do not.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        // E(P) = dx * (Py - Yi) - dy * (Px - Xi) = a * Px + b * Py + c
        tri.edges[i] = TriangleShape::Edge{-dy, dx, dy * X[i] - dx * Y[i], (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1};
    }
    tri.clipX0 = c.clip[0];
    tri.clipX1 = c.clip[2];

    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int rowFirst = static_cast<int>(std::max<int64_t>(CeilDiv(minY, kSub), c.clip[1]));
    const int rowEnd = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, kSub) + 1, c.clip[3]));
    if (rowFirst >= rowEnd)
        return;

    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = static_cast<double>(X[i]) / kSub;
        y[i] = static_cast<double>(Y[i]) / kSub;
    }
    const double fArea = static_cast<double>(area) / (kSub * kSub);

    if (const Texels* tex = pipe.texture) {
        const double tw = tex->width, th = tex->height;
        tri.s = MakePlane(x, y, fArea, v[0].u * tw, v[1].u * tw, v[2].u * tw);
        tri.t = MakePlane(x, y, fArea, v[0].v * th, v[1].v * th, v[2].v * th);
        const Filter filter = ChooseFilter(st, tri.s.dx, tri.t.dx, tri.s.dy, tri.t.dy);
        if (filter == Filter::Linear) {
            tri.s.f0 -= 0.5;
            tri.t.f0 -= 0.5;
        }
        tri.fetchAny = SelectFetchSpan(filter, st.addressU, st.addressV);
        tri.fetchInRange = filter == Filter::Point ? &FetchPointInRange : m_Kernels->linearInRange;
        tri.ds = ToFixed(tri.s.dx);
        tri.dt = ToFixed(tri.t.dx);
        tri.linearExtra = filter == Filter::Linear ? 1 : 0;
    }
    if (!pipe.flat) {
        for (int ch = 0; ch < 4; ++ch) {
            tri.color[ch] = MakePlane(x, y, fArea, Channel(v[0].color, ch) * 65536.0, Channel(v[1].color, ch) * 65536.0,
                                      Channel(v[2].color, ch) * 65536.0);
            tri.colorStep[ch] = ToColorFixed(tri.color[ch].dx);
        }
    }
    setup.triangles.push_back(tri);
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int x0 = static_cast<int>(std::max<int64_t>(CeilDiv(minX, kSub), c.clip[0]));
    const int x1 = static_cast<int>(std::clamp<int64_t>(FloorDiv(maxX, kSub) + 1, x0, c.clip[2]));
    setup.shapes.push_back(Shape{Shape::Triangle, rowFirst, rowEnd, x0, x1, pipeIndex,
                                 static_cast<uint32_t>(setup.triangles.size() - 1)});
}

void SoftwareRaster::Bin(Chunk& chunk, Position from, Position to, Worker& worker) const {
    const int stripRows = m_StripRows, height = m_Target.height, width = m_Target.width;
    const size_t strips = static_cast<size_t>(m_Strips);
    std::vector<Extent>& extents = worker.extents;
    std::vector<uint32_t>& keptFrom = worker.keptFrom;
    std::vector<uint32_t>& fill = worker.fill;
    std::vector<uint64_t>& cost = chunk.cost;
    cost.assign(strips, 0);
    extents.clear();
    const size_t last = to.quad > 0 ? to.command + 1 : to.command;
    for (size_t i = from.command; i < last; ++i) {
        const Command& c = m_Commands[i];
        const uint32_t command = static_cast<uint32_t>(i);
        if (c.kind != kRun) {
            extents.push_back(ExtentOf(Position{command, 0}));
            continue;
        }
        const uint32_t q0 = i == from.command ? from.quad : 0, q1 = i == to.command ? to.quad : c.runLength;
        for (uint32_t q = q0; q < q1; ++q)
            extents.push_back(ExtentOf(Position{command, q}));
    }
    chunk.binStart.assign(strips + 1, 0);
    chunk.covers.assign(strips, 0);
    keptFrom.assign(strips, 0);
    // First the count in each strip from the last command covering it; then
    // the lists.
    const uint32_t items = static_cast<uint32_t>(extents.size());
    for (uint32_t i = 0; i < items; ++i) {
        const Extent& e = extents[i];
        if (e.rowFirst >= e.rowEnd || e.x0 >= e.x1)
            continue;
        // A full-width clear or opaque rect hides whatever the strips it
        // covers held before it.
        const bool fullWidth =
            e.x0 == 0 && e.x1 == width && (m_Commands[e.at.command].kind == kClear || e.opaqueRect);
        const int first = e.rowFirst / stripRows, lastStrip = (e.rowEnd - 1) / stripRows;
        for (int st = first; st <= lastStrip; ++st) {
            const size_t s = static_cast<size_t>(st);
            const int rows = std::min(e.rowEnd, (st + 1) * stripRows) - std::max(e.rowFirst, st * stripRows);
            if (fullWidth && rows == std::min((st + 1) * stripRows, height) - st * stripRows) {
                chunk.binStart[s + 1] = 0;
                chunk.covers[s] = 1;
                keptFrom[s] = i;
                cost[s] = 0;
            }
            ++chunk.binStart[s + 1];
            cost[s] += kShapeCost + static_cast<uint64_t>(rows) * static_cast<uint64_t>(e.x1 - e.x0) *
                                        (e.triangles ? kTrianglePixelCost : 1);
        }
    }
    for (size_t s = 0; s < strips; ++s)
        chunk.binStart[s + 1] += chunk.binStart[s];
    chunk.bin.resize(chunk.binStart[strips]);
    fill.assign(chunk.binStart.begin(), chunk.binStart.end() - 1);
    for (uint32_t i = 0; i < items; ++i) {
        const Extent& e = extents[i];
        if (e.rowFirst >= e.rowEnd || e.x0 >= e.x1)
            continue;
        const int first = e.rowFirst / stripRows, lastStrip = (e.rowEnd - 1) / stripRows;
        for (int st = first; st <= lastStrip; ++st) {
            const size_t s = static_cast<size_t>(st);
            if (i >= keptFrom[s])
                chunk.bin[fill[s]++] = e.at;
        }
    }
}

void SoftwareRaster::Restore(int y0, int y1) const {
    const size_t width = static_cast<size_t>(m_Target.width);
    std::memcpy(m_Target.pixels + static_cast<size_t>(y0) * width, m_Target.restore + static_cast<size_t>(y0) * width,
                static_cast<size_t>(y1 - y0) * width * sizeof(uint32_t));
}

// Every thread sorts chunks first, the next not taken, so that the strips
// soon have all their lists; the chunks sorted from the first on are ready
// to draw. The flags and the count of chunks ready are written and read in
// one order for all threads: of two threads finishing chunks side by side,
// one surely sees the other's, and counts it.
void SoftwareRaster::SortChunks(Worker& worker) {
    for (size_t c = m_NextToSort.fetch_add(1, std::memory_order_relaxed); c < m_ChunkCount;
         c = m_NextToSort.fetch_add(1, std::memory_order_relaxed)) {
        Bin(m_Chunks[c], m_Splits[c], m_Splits[c + 1], worker);
        m_Chunks[c].sorted.set.store(true);
        size_t ready = m_Ready.load();
        while (ready < m_ChunkCount && m_Chunks[ready].sorted.set.load())
            if (m_Ready.compare_exchange_weak(ready, ready + 1))
                ++ready;
    }
}

// Until every strip is drawn: the first strip, costliest first, that no
// other thread holds and that has chunks ready to draw; of the strips this
// thread drew last, and of the others only once every chunk is ready and
// this thread's own strips are all taken. A thread that takes another's
// strip keeps it the next frame: the threads share the strips out evenly by
// themselves, and each strip's rows mostly stay in one core's cache.
void SoftwareRaster::DrawStrips(int index) {
    Worker& worker = *m_Workers[static_cast<size_t>(index)];
    SortChunks(worker);
    for (unsigned idle = 1; m_StripsLeft.load(std::memory_order_acquire) > 0;) {
        const size_t ready = m_Ready.load(std::memory_order_acquire);
        const bool all = ready == m_ChunkCount;
        bool drew = false;
        for (int pass = 0; pass < (all ? 2 : 1) && !drew; ++pass)
            for (uint32_t s : m_Order) {
                StripState& state = m_StripStates[s];
                if ((pass == 0) != (state.owner.load(std::memory_order_relaxed) == index) ||
                    state.done.load(std::memory_order_relaxed) ||
                    (!all && state.next.load(std::memory_order_relaxed) >= ready))
                    continue;
                if (state.busy.exchange(true, std::memory_order_acquire))
                    continue;
                drew = DrawReady(s, ready, worker);
                if (drew)
                    state.owner.store(index, std::memory_order_relaxed);
                state.busy.store(false, std::memory_order_release);
                if (drew)
                    break;
            }
        if (drew) {
            idle = 1;
        } else if (idle++ % 1024 == 0) {
            std::this_thread::yield();  // a thread sorting may have lost its core
        } else {
            SpinPause();
        }
    }
}

// Draws a strip the worker holds from its next chunk up to ready; false when
// there was nothing to do.
bool SoftwareRaster::DrawReady(size_t s, size_t ready, Worker& worker) {
    StripState& state = m_StripStates[s];
    size_t c = state.next.load(std::memory_order_relaxed);
    if (state.done.load(std::memory_order_relaxed) || (c >= ready && ready < m_ChunkCount))
        return false;
    const int y0 = static_cast<int>(s) * m_StripRows, y1 = std::min(y0 + m_StripRows, m_Target.height);
    // A chunk ready that covers the strip hides what those before it draw.
    for (size_t k = ready; k-- > c + 1;)
        if (m_Chunks[k].covers[s]) {
            c = k;
            break;
        }
    for (; c < ready; ++c) {
        const Chunk& chunk = m_Chunks[c];
        const Position* i = chunk.bin.data() + chunk.binStart[s];
        const Position* end = chunk.bin.data() + chunk.binStart[s + 1];
        // The frame to restore goes in before the first command drawn,
        // unless a command covering the strip comes first.
        if (chunk.covers[s]) {
            state.settled = true;
        } else if (i != end && !state.settled) {
            Restore(y0, y1);
            state.settled = true;
        }
        // The commands come from memory or another core's cache: asking for
        // those a few items on while drawing this one hides most of the wait.
        constexpr ptrdiff_t kAhead = 6;
        for (const Position* p = i; p != end && p < i + kAhead; ++p)
            Prefetch(*p);
        for (; i != end; ++i) {
            if (end - i > kAhead)
                Prefetch(i[kAhead]);
            DrawItem(*i, y0, y1, worker);
        }
    }
    state.next.store(c, std::memory_order_relaxed);
    if (c == m_ChunkCount) {
        if (!state.settled)
            Restore(y0, y1);
        state.done.store(true, std::memory_order_relaxed);
        m_StripsLeft.fetch_sub(1, std::memory_order_release);
    }
    return true;
}

// Asks for the lines of a command without waiting for them: each line it
// lies in (it starts anywhere in a line), and its texels' pointer.
void SoftwareRaster::Prefetch(Position at) const {
    const uintptr_t first = reinterpret_cast<uintptr_t>(m_Commands + at.command);
    for (uintptr_t line = first & ~uintptr_t{63}; line < first + sizeof(Command); line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    __builtin_prefetch(m_Texels + at.command);
}

// One command, or one quad of a run, in rows [y0, y1).
void SoftwareRaster::DrawItem(Position at, int y0, int y1, Worker& worker) const {
    const Command& c = m_Commands[at.command];
    if (c.kind == kClear) {
        const int ya = std::max(c.clip[1], y0), yb = std::min(c.clip[3], y1);
        for (int y = ya; y < yb; ++y)
            m_Kernels->fill(m_Target.pixels + static_cast<size_t>(y) * m_Target.width + c.clip[0], c.clip[2] - c.clip[0],
                            c.clearColor);
        return;
    }
    Setup& setup = worker.setup;
    setup.Clear();
    PrepareQuad(setup, QuadAt(at), c, m_Texels[at.command]);
    for (const Shape& shape : setup.shapes) {
        const int ya = std::max(shape.rowFirst, y0), yb = std::min(shape.rowEnd, y1);
        if (ya >= yb)
            continue;
        if (shape.kind == Shape::Rect)
            DrawRect(setup, shape, ya, yb, worker.row.data());
        else
            DrawTriangle(setup, shape, ya, yb, worker.row.data());
    }
}

void SoftwareRaster::DrawRect(const Setup& setup, const Shape& shape, int y0, int y1, uint32_t* scratch) const {
    const Pipeline& pipe = setup.pipes[shape.pipe];
    const RectShape& r = setup.rects[shape.data];
    const int n = shape.x1 - shape.x0;
    auto dstRow = [&](int y) { return m_Target.pixels + static_cast<size_t>(y) * m_Target.width + shape.x0; };

    if (!pipe.texture) {
        m_Kernels->fill(scratch, n, pipe.flatColor);
        pipe.blend(dstRow(y0), m_Target.width, scratch, 0, n, y1 - y0, pipe.params);
        return;
    }

    const Texels& tex = *pipe.texture;
    const int tw = tex.width, th = tex.height;
    const int32_t* cols0 = r.contiguous ? nullptr : setup.cols.data() + r.table;
    const int32_t* cols1 = cols0 ? cols0 + n : nullptr;
    const uint8_t* weights = r.contiguous ? nullptr : setup.weights.data() + r.table / 2;
    if (r.rowsInOrder && r.contiguous && !r.weighted && r.fy == 0) {
        // 1:1: the texture's rows themselves, in one go.
        pipe.blend(dstRow(y0), m_Target.width, tex.pixels.data() + static_cast<size_t>(r.row0 + y0) * tw + r.col0, tw,
                   n, y1 - y0, pipe.params);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        int64_t whole;
        uint32_t wy;
        const uint32_t* r0;
        if (r.rowsInOrder) {
            whole = r.row0 + y;
            wy = r.fy;
            r0 = tex.pixels.data() + static_cast<size_t>(whole) * tw;
        } else {
            double t = r.t0 + (y - r.fy0) * r.dtdy;
            if (r.linear)
                t -= 0.5;
            const int64_t fixed = ToFixed(t);
            whole = fixed >> 32;
            wy = r.linear ? static_cast<uint32_t>((fixed >> 24) & 0xFF) : 0;
            r0 = tex.pixels.data() + static_cast<size_t>(AddressTexel(whole, th, r.addressV)) * tw;
        }
        const uint32_t* src = scratch;
        if (!r.weighted && wy == 0) {
            if (r.contiguous) {
                src = r0 + r.col0;  // 1:1: the texture row itself
            } else {
                for (int i = 0; i < n; ++i)
                    scratch[i] = r0[cols0[i]];
            }
        } else {
            // In order, the row below is inside when it has weight.
            const uint32_t* r1 = r.rowsInOrder && r.fy != 0 ? r0 + tw
                                               : tex.pixels.data() +
                                                     static_cast<size_t>(AddressTexel(whole + 1, th, r.addressV)) * tw;
            if (r.contiguous) {
                m_Kernels->lerpColumns(r0 + r.col0, r1 + r.col0, scratch, n, r.fx, wy);
            } else {
                for (int i = 0; i < n; ++i)
                    scratch[i] = Bilinear(r0[cols0[i]], r0[cols1[i]], r1[cols0[i]], r1[cols1[i]], weights[i], wy);
            }
        }
        pipe.blend(dstRow(y), 0, src, 0, n, 1, pipe.params);
    }
}

void SoftwareRaster::DrawTriangle(const Setup& setup, const Shape& shape, int y0, int y1,
                                  uint32_t* scratch) const {
    const Pipeline& pipe = setup.pipes[shape.pipe];
    const TriangleShape& tri = setup.triangles[shape.data];
    const Texels* tex = pipe.texture;
    auto rampAt = [&](int px, int py) {
        ColorRamp ramp;
        for (int ch = 0; ch < 4; ++ch) {
            ramp.c[ch] = ToColorFixed(tri.color[ch].At(px, py)) + 0x8000;
            ramp.dc[ch] = tri.colorStep[ch];
        }
        return ramp;
    };

    for (int py = y0; py < y1; ++py) {
        const int64_t Py = static_cast<int64_t>(py) * kSub;
        int64_t left = tri.clipX0, right = tri.clipX1 - 1;  // inclusive
        for (const TriangleShape::Edge& e : tri.edges) {
            const int64_t k = e.b * Py + e.c;
            if (e.a > 0)
                left = std::max(left, CeilDiv(e.bias - k, e.a * kSub));
            else if (e.a < 0)
                right = std::min(right, FloorDiv(k - e.bias, -e.a * kSub));
            else if (k < e.bias)
                right = left - 1;
        }
        if (left > right)
            continue;
        const int px = static_cast<int>(left);
        const int n = static_cast<int>(right - left + 1);
        uint32_t* dst = m_Target.pixels + static_cast<size_t>(py) * m_Target.width + px;

        if (tex) {
            SpanSampler sp{tex->pixels.data(), tex->width, tex->height, ToFixed(tri.s.At(px, py)),
                           ToFixed(tri.t.At(px, py)), tri.ds, tri.dt};
            // The pixels whose footprint lies inside the texture need no
            // addressing; on a turned sprite that is all but its rim.
            int sLo, sHi, tLo, tHi;
            InRange(sp.s, sp.ds, sp.width - tri.linearExtra, n, sLo, sHi);
            InRange(sp.t, sp.dt, sp.height - tri.linearExtra, n, tLo, tHi);
            const int lo = std::max(sLo, tLo), hi = std::min(sHi, tHi);
            if (lo >= hi) {
                tri.fetchAny(sp, scratch, n);
            } else {
                if (lo > 0)
                    tri.fetchAny(sp, scratch, lo);
                SpanSampler mid = sp;
                mid.s += sp.ds * lo;
                mid.t += sp.dt * lo;
                tri.fetchInRange(mid, scratch + lo, hi - lo);
                if (hi < n) {
                    SpanSampler tail = sp;
                    tail.s += sp.ds * hi;
                    tail.t += sp.dt * hi;
                    tri.fetchAny(tail, scratch + hi, n - hi);
                }
            }
            if (!pipe.flat)
                CombineRamp(scratch, n, rampAt(px, py), pipe.colorOp, pipe.alphaOp);
        } else if (pipe.flat) {
            m_Kernels->fill(scratch, n, pipe.flatColor);
        } else {
            FillRamp(scratch, n, rampAt(px, py));
        }
        pipe.blend(dst, 0, scratch, 0, n, 1, pipe.params);
    }
}

} // namespace soft
} // namespace lumo
