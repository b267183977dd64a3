#include "Lumo/Device/SoftwareRaster.h"

#include "Lumo/Device/RenderPool.h"
#include "Lumo/Device/TextureWrap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

int64_t Snap(float v) { return std::llround(static_cast<double>(v) * kSub); }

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
    bool opaque = false;      // writes its pixels without reading the frame
    StageOp colorOp = StageOp::Modulate, alphaOp = StageOp::Modulate;
};

struct SoftwareRaster::Shape {
    enum Kind : uint8_t { Clear, Rect, Triangle } kind;
    int rowFirst, rowEnd;  // rows drawn
    int x0, x1;            // columns drawn (Clear, Rect), or those the shape lies in (Triangle)
    uint32_t pipe;         // Rect, Triangle
    uint32_t data;         // Clear: the colour; Rect, Triangle: its set-up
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

struct SoftwareRaster::Chunk {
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

SoftwareRaster::SoftwareRaster() : m_Set(BestInstructionSet()), m_Kernels(&KernelsFor(m_Set)) { SetThreads(1); }

SoftwareRaster::~SoftwareRaster() = default;

void SoftwareRaster::SetThreads(int threads) {
    threads = std::clamp(threads, 1, 64);
    if (m_Pool && m_Pool->Threads() == threads)
        return;
    m_Pool.reset();
    m_Pool = std::make_unique<RenderPool>(threads);
    m_Scratch.resize(static_cast<size_t>(threads));
}

int SoftwareRaster::Threads() const { return m_Pool->Threads(); }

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
    const int threads = Threads();
    // Sleeping threads wake while the caller starts on the set-up.
    m_Pool->WakeUp();
    // Commands are set up in chunks, in parallel when there are threads.
    constexpr size_t kChunkCommands = 256;
    const size_t chunks = threads == 1 ? 1 : std::clamp<size_t>((count + kChunkCommands - 1) / kChunkCommands, 1,
                                                                static_cast<size_t>(threads) * 4);
    if (m_Chunks.size() < chunks)
        m_Chunks.resize(chunks);
    for (size_t c = 0; c < chunks; ++c)
        m_Chunks[c].Clear();
    m_Pool->Run(
        static_cast<int>(chunks),
        [&](int c, int) {
            const size_t first = count * c / chunks, end = count * (c + 1) / chunks;
            Prepare(m_Chunks[c], commands, texels, first, end, runQuads);
        },
        true);
    for (size_t c = chunks; c < m_Chunks.size(); ++c)
        m_Chunks[c].Clear();
    // A strip's set-up costs every shape in it, and a thread waits for the
    // last strip: about three strips a thread, of 16 to 128 rows.
    Bin(StripRows(target.height, threads));
    for (auto& scratch : m_Scratch)
        if (scratch.size() < static_cast<size_t>(target.width))
            scratch.assign(static_cast<size_t>(target.width), 0);
    m_Pool->Run(static_cast<int>(m_Order.size()),
                [this](int job, int worker) { DrawStrip(static_cast<int>(m_Order[job]), worker); });
}

int SoftwareRaster::StripRows(int height, int threads) {
    const int rows = height / (3 * std::max(threads, 1));
    return std::clamp(rows / 16 * 16, 16, 128);
}

void SoftwareRaster::Prepare(Chunk& chunk, const Command* commands, const Texels* const* texels, size_t first,
                             size_t end, const Vertex* runQuads) const {
    for (size_t i = first; i < end; ++i) {
        const Command& c = commands[i];
        if (c.kind == kClear) {
            chunk.shapes.push_back(Shape{Shape::Clear, c.clip[1], c.clip[3], c.clip[0], c.clip[2], 0, c.clearColor});
        } else if (c.kind == kQuad) {
            PrepareQuad(chunk, c.quad, c, texels[i]);
        } else if (c.kind == kRun) {
            for (uint32_t q = 0; q < c.runLength; ++q)
                PrepareQuad(chunk, runQuads + 4 * (static_cast<size_t>(c.runFirst) + q), c, texels[i]);
        }
    }
}

void SoftwareRaster::PrepareQuad(Chunk& chunk, const Vertex quad[4], const Command& c, const Texels* texels) const {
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
    pipe.flat = quad[1].color == quad[0].color && quad[2].color == quad[0].color && quad[3].color == quad[0].color;
    bool tint = false;
    if (pipe.texture && pipe.flat) {
        pipe.params.stage = MakeStageColor(pipe.flatColor, st.colorOp, st.alphaOp);
        tint = !IsIdentity(pipe.params.stage);
    }
    pipe.blend = m_Kernels->selectBlend(src, dest, alphaTest, m_Target.destAlpha, tint);
    pipe.opaque = src == BlendFactor::One && dest == BlendFactor::Zero && !alphaTest;
    const uint32_t index = static_cast<uint32_t>(chunk.pipes.size());
    chunk.pipes.push_back(pipe);

    if (pipe.flat && IsAxisAlignedRect(quad) && !(st.textureWrap && pipe.texture)) {
        PrepareRect(chunk, quad, c, index);
    } else {
        PrepareTriangle(chunk, quad[0], quad[1], quad[2], c, index);
        PrepareTriangle(chunk, quad[0], quad[2], quad[3], c, index);
    }
}

void SoftwareRaster::PrepareRect(Chunk& chunk, const Vertex q[4], const Command& c, uint32_t pipeIndex) const {
    const int64_t X0 = Snap(q[0].x), X1 = Snap(q[1].x), Y0 = Snap(q[0].y), Y1 = Snap(q[2].y);
    if (X0 == X1 || Y0 == Y1)
        return;
    // Left and top edges include centres lying on them, right and bottom do not.
    const int px0 = static_cast<int>(std::max<int64_t>(CeilDiv(std::min(X0, X1), kSub), c.clip[0]));
    const int px1 = static_cast<int>(std::min<int64_t>(CeilDiv(std::max(X0, X1), kSub), c.clip[2]));
    const int py0 = static_cast<int>(std::max<int64_t>(CeilDiv(std::min(Y0, Y1), kSub), c.clip[1]));
    const int py1 = static_cast<int>(std::min<int64_t>(CeilDiv(std::max(Y0, Y1), kSub), c.clip[3]));
    if (px0 >= px1 || py0 >= py1)
        return;
    const Pipeline& pipe = chunk.pipes[pipeIndex];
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
            r.table = chunk.cols.size();
            chunk.cols.resize(r.table + 2 * static_cast<size_t>(n));
            chunk.weights.resize(r.table / 2 + static_cast<size_t>(n));
            int32_t* cols0 = chunk.cols.data() + r.table;
            int32_t* cols1 = cols0 + n;
            uint8_t* weights = chunk.weights.data() + r.table / 2;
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
                chunk.cols.resize(r.table);
                chunk.weights.resize(r.table / 2);
            }
        }
    }
    chunk.rects.push_back(r);
    chunk.shapes.push_back(Shape{Shape::Rect, py0, py1, px0, px1, pipeIndex,
                                 static_cast<uint32_t>(chunk.rects.size() - 1)});
}

void SoftwareRaster::PrepareTriangle(Chunk& chunk, const Vertex& a, const Vertex& b, const Vertex& c0,
                                     const Command& c, uint32_t pipeIndex) const {
    const Pipeline& pipe = chunk.pipes[pipeIndex];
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
    chunk.triangles.push_back(tri);
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int x0 = static_cast<int>(std::max<int64_t>(CeilDiv(minX, kSub), c.clip[0]));
    const int x1 = static_cast<int>(std::clamp<int64_t>(FloorDiv(maxX, kSub) + 1, x0, c.clip[2]));
    chunk.shapes.push_back(Shape{Shape::Triangle, rowFirst, rowEnd, x0, x1, pipeIndex,
                                 static_cast<uint32_t>(chunk.triangles.size() - 1)});
}

void SoftwareRaster::Bin(int stripRows) {
    m_StripRows = stripRows;
    const int height = m_Target.height, width = m_Target.width;
    const size_t strips = static_cast<size_t>((height + stripRows - 1) / stripRows);
    m_Bins.resize(strips);
    for (auto& bin : m_Bins)
        bin.clear();
    m_Covered.assign(strips, 0);
    m_Cost.assign(strips, 0);
    for (uint32_t c = 0; c < m_Chunks.size(); ++c) {
        const Chunk& chunk = m_Chunks[c];
        for (uint32_t i = 0; i < chunk.shapes.size(); ++i) {
            const Shape& shape = chunk.shapes[i];
            if (shape.rowFirst >= shape.rowEnd)
                continue;
            // A full-width clear or opaque rect hides whatever the strips it
            // covers held before it.
            const bool fullWidth =
                shape.x0 == 0 && shape.x1 == width &&
                (shape.kind == Shape::Clear || (shape.kind == Shape::Rect && chunk.pipes[shape.pipe].opaque));
            const int first = shape.rowFirst / stripRows, last = (shape.rowEnd - 1) / stripRows;
            for (int s = first; s <= last; ++s) {
                const int rows = std::min(shape.rowEnd, (s + 1) * stripRows) - std::max(shape.rowFirst, s * stripRows);
                if (fullWidth && rows == std::min((s + 1) * stripRows, height) - s * stripRows) {
                    m_Bins[s].clear();
                    m_Covered[s] = 1;
                    m_Cost[s] = 0;
                }
                m_Bins[s].push_back(Ref{c, i});
                m_Cost[s] += kShapeCost + static_cast<uint64_t>(rows) * (shape.x1 - shape.x0) *
                                              (shape.kind == Shape::Triangle ? kTrianglePixelCost : 1);
            }
        }
    }
    // The costliest strips first: the last strips taken are then short ones,
    // and the threads finish together.
    m_Order.resize(strips);
    for (size_t i = 0; i < strips; ++i)
        m_Order[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_Order.begin(), m_Order.end(), [this](uint32_t a, uint32_t b) { return m_Cost[a] > m_Cost[b]; });
}

void SoftwareRaster::DrawStrip(int strip, int worker) {
    const int width = m_Target.width;
    const int y0 = strip * m_StripRows, y1 = std::min(y0 + m_StripRows, m_Target.height);
    if (m_Target.restore && !m_Covered[strip])
        std::memcpy(m_Target.pixels + static_cast<size_t>(y0) * width, m_Target.restore + static_cast<size_t>(y0) * width,
                    static_cast<size_t>(y1 - y0) * width * sizeof(uint32_t));
    uint32_t* scratch = m_Scratch[worker].data();
    for (const Ref& ref : m_Bins[strip]) {
        const Chunk& chunk = m_Chunks[ref.chunk];
        const Shape& shape = chunk.shapes[ref.index];
        const int ya = std::max(shape.rowFirst, y0), yb = std::min(shape.rowEnd, y1);
        switch (shape.kind) {
        case Shape::Clear:
            for (int y = ya; y < yb; ++y)
                m_Kernels->fill(m_Target.pixels + static_cast<size_t>(y) * width + shape.x0, shape.x1 - shape.x0,
                                shape.data);
            break;
        case Shape::Rect: DrawRect(chunk, shape, ya, yb, scratch); break;
        case Shape::Triangle: DrawTriangle(chunk, shape, ya, yb, scratch); break;
        }
    }
}

void SoftwareRaster::DrawRect(const Chunk& chunk, const Shape& shape, int y0, int y1, uint32_t* scratch) const {
    const Pipeline& pipe = chunk.pipes[shape.pipe];
    const RectShape& r = chunk.rects[shape.data];
    const int n = shape.x1 - shape.x0;
    auto dstRow = [&](int y) { return m_Target.pixels + static_cast<size_t>(y) * m_Target.width + shape.x0; };

    if (!pipe.texture) {
        m_Kernels->fill(scratch, n, pipe.flatColor);
        pipe.blend(dstRow(y0), m_Target.width, scratch, 0, n, y1 - y0, pipe.params);
        return;
    }

    const Texels& tex = *pipe.texture;
    const int tw = tex.width, th = tex.height;
    const int32_t* cols0 = r.contiguous ? nullptr : chunk.cols.data() + r.table;
    const int32_t* cols1 = cols0 ? cols0 + n : nullptr;
    const uint8_t* weights = r.contiguous ? nullptr : chunk.weights.data() + r.table / 2;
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

void SoftwareRaster::DrawTriangle(const Chunk& chunk, const Shape& shape, int y0, int y1,
                                  uint32_t* scratch) const {
    const Pipeline& pipe = chunk.pipes[shape.pipe];
    const TriangleShape& tri = chunk.triangles[shape.data];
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
