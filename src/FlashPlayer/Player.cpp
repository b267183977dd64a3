/*
 * Plays a parsed movie: keeps the tree of objects its timelines place, steps it frame by frame,
 * tracks the buttons under the pointer and draws the tree in software into a picture that
 * display() puts on the device as one textured quad. RootAccess changes the display lists by
 * carrying out place tags; Renderer and the hit tests walk the same lists. Stepping, hit testing
 * and drawing spend from one WorkMeter that endFrame() renews, so a caller that keeps advancing
 * must also call render() or display(). Player parses the bytes and hands the movie to a Root,
 * whose instances point into it.
 */
#include "FlashPlayer/Player.h"

#include "FlashPlayer/FlashPlayer.h"
#include "FlashPlayer/Raster.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Math.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace flash {

// ---------------------------------------------------------------- handler

namespace {
// Not owned: a handler must stay alive until another, or null, is set in its place.
RenderHandler* g_Handler = nullptr;
// One counter serves all handlers, so a texture made under one handler cannot pass as current
// under another.
uint64_t g_Generations = 0;
}

RenderHandler::RenderHandler(lumo::RenderDevice* device) : m_Device(device), m_Generation(++g_Generations) {}

// Losing the device takes a new generation too, so a texture made before fails the check in
// Root::display() and is made again once reset() brings a device.
void RenderHandler::release()
{
    m_Device = nullptr;
    m_Generation = ++g_Generations;
}

void RenderHandler::reset(lumo::RenderDevice* device)
{
    m_Device = device;
    m_Generation = ++g_Generations;
}

std::unique_ptr<RenderHandler> createRenderHandler(lumo::RenderDevice* device)
{
    return std::make_unique<RenderHandler>(device);
}

void setRenderHandler(RenderHandler* handler) { g_Handler = handler; }
RenderHandler* renderHandler() { return g_Handler; }

// ---------------------------------------------------------------- runtime

struct TimelineState {
    // Borrowed from the movie; several sprites of one character share it, each with its own frame
    // and list.
    const Timeline* timeline = nullptr;
    // -1 stands before the first frame, so that the next step lands on frame 0.
    int frame = -1;
    // Keyed by depth: ascending order is the order of drawing, and a depth holds one object at
    // most.
    std::map<int, std::unique_ptr<Instance>> list;
};

// One object placed on a timeline or held by a button. It counts itself in and out of the root's
// instance count, which create() checks against the limit, so the counter has to outlive it.
// Copying is barred: a copy would be counted out without having been counted in.
struct Instance : private lumo::NonCopyable {
    explicit Instance(int* counter) : counter(counter) { ++*counter; }
    ~Instance() { --*counter; }

    int* counter;
    const Character* character = nullptr;
    uint16_t id = 0;
    Matrix matrix;
    ColorTransform cxform;
    int ratio = 0;
    // Above 0 the object is not drawn itself but clips the depths after its own, up to and
    // including this one.
    int clipDepth = 0;
    std::unique_ptr<TimelineState> sprite;
    // Buttons: the children of every record (null where one could not be
    // made) and the state shown.
    std::vector<std::unique_ptr<Instance>> children;
    int buttonState = ButtonRecord::Up;
};

// Units of work of the timeline: a tag carried out or an object stepped, an
// object made.
constexpr size_t kTagWork = 2;
constexpr size_t kCreateWork = 16;

// The parts of the player that walk the display list.
struct RootAccess {
    Root& root;

    std::unique_ptr<Instance> create(uint16_t id, int nesting);
    void executeFrame(TimelineState& state, int frame, int nesting);
    void step(TimelineState& state, int nesting);
    void stepChildren(Instance& instance, int nesting);
    void reset(TimelineState& state);
};

// Makes the object with everything inside it: a sprite carries out its frame 0 and a button makes
// a child for each record, both coming back here one level deeper. Null means an unknown id, a
// limit reached or no work left, and callers go on without the object. The nesting check also ends
// a sprite that places itself.
std::unique_ptr<Instance> RootAccess::create(uint16_t id, int nesting)
{
    const Character* c = root.m_Movie->character(id);
    if (!c) return nullptr;
    if (nesting >= root.m_Limits.maxNesting) {
        root.warnOnce("sprites and buttons nest deeper than " + std::to_string(root.m_Limits.maxNesting) +
                      " levels; the deeper ones are not shown");
        return nullptr;
    }
    // The count is of objects alive now, so removing some makes room for others.
    if (root.m_InstanceCount >= root.m_Limits.maxInstances) {
        root.warnOnce("the movie places more than " + std::to_string(root.m_Limits.maxInstances) +
                      " objects; the rest are not shown");
        return nullptr;
    }
    if (!root.m_Work.take(kCreateWork)) return nullptr;
    auto instance = std::make_unique<Instance>(&root.m_InstanceCount);
    instance->character = c;
    instance->id = id;
    if (c->kind == Character::SpriteKind) {
        instance->sprite = std::make_unique<TimelineState>();
        instance->sprite->timeline = &c->sprite;
        if (!c->sprite.frames.empty()) {
            instance->sprite->frame = 0;
            executeFrame(*instance->sprite, 0, nesting + 1);
        }
    } else if (c->kind == Character::ButtonKind) {
        for (const ButtonRecord& r : c->button.records) {
            auto child = create(r.character, nesting + 1);
            if (child) {
                child->matrix = r.matrix;
                child->cxform = r.cxform;
            }
            // Null children are kept as well, because drawing and hit tests pair children[i] with
            // records[i].
            instance->children.push_back(std::move(child));
        }
    }
    return instance;
}

// Applies one frame's tags to the list as it stands, so the result is right only after the frames
// before it were carried out in order. When work runs out the remaining tags are dropped.
void RootAccess::executeFrame(TimelineState& state, int frame, int nesting)
{
    if (!state.timeline || frame < 0 || frame >= static_cast<int>(state.timeline->frames.size())) return;
    for (const PlaceTag& tag : state.timeline->frames[frame].tags) {
        if (!root.m_Work.take(kTagWork)) return;
        auto it = state.list.find(tag.depth);
        if (tag.remove) {
            if (it != state.list.end()) state.list.erase(it);
            continue;
        }
        Instance* target = it != state.list.end() ? it->second.get() : nullptr;
        // Say depth 3 holds id 7: a move naming 7 changes that object in place, so a sprite there
        // keeps its frame, while a move naming 9, or a place without move, makes a new object.
        if (tag.hasCharacter && (!tag.move || !target || target->id != tag.character)) {
            auto made = create(tag.character, nesting);
            // When the new object cannot be made, the old one stays at this depth and the tag's
            // other settings are skipped.
            if (!made) continue;
            if (target && tag.move) {
                // Replacing the character keeps what the tag does not set.
                made->matrix = target->matrix;
                made->cxform = target->cxform;
                made->ratio = target->ratio;
                made->clipDepth = target->clipDepth;
            }
            // Taken before the move below empties made. The assignment then destroys the old
            // object, which is why its settings had to be copied first.
            target = made.get();
            state.list[tag.depth] = std::move(made);
        }
        // A move that names no character has nothing to change at an empty depth.
        if (!target) continue;
        if (tag.hasMatrix) target->matrix = tag.matrix;
        if (tag.hasCxform) target->cxform = tag.cxform;
        if (tag.hasRatio) target->ratio = tag.ratio;
        if (tag.hasClip) target->clipDepth = tag.clipDepth;
    }
}

// Steps what plays inside the object: its own timeline, then the children of all button records,
// whether their state is shown or not.
void RootAccess::stepChildren(Instance& instance, int nesting)
{
    if (!root.m_Work.take(kTagWork)) return;
    if (instance.sprite) step(*instance.sprite, nesting + 1);
    for (auto& child : instance.children)
        if (child) stepChildren(*child, nesting + 1);
}

void RootAccess::reset(TimelineState& state)
{
    state.list.clear();
    state.frame = -1;
}

// Moves a timeline on by one frame. What it already holds is stepped first, so that objects placed
// by the new frame show their own first frame rather than their second. With one frame or none the
// list stays and only its contents play. Past the end the list is emptied and frame 0 placed
// afresh: of 3 frames, 2 is followed by 0.
void RootAccess::step(TimelineState& state, int nesting)
{
    for (auto& entry : state.list) stepChildren(*entry.second, nesting);
    // Has to come before the frame number moves: with no work left the new frame's tags would be
    // skipped and the list would lack their changes from then on.
    if (root.m_Work.exhausted()) return;
    const int count = state.timeline ? static_cast<int>(state.timeline->frames.size()) : 0;
    if (count <= 1 && state.frame >= 0) return;
    int next = state.frame + 1;
    if (next >= count) {
        // Emptying the list first also gives its objects back to the instance count before frame 0
        // makes new ones.
        reset(state);
        next = 0;
    }
    state.frame = next;
    executeFrame(state, next, nesting);
}

// ---------------------------------------------------------------- drawing

namespace {

struct Point {
    double x, y;
};

// Appends the segment's points after the matrix, both ends included. Callers clear the list
// between segments, or the last point of one would be joined to the first of the next. With
// reverse the ends are swapped, which yields the same path backwards.
void flatten(const Segment& s, const Matrix& m, std::vector<Point>& out, bool reverse)
{
    Point p0, c, p1;
    m.apply(s.x0, s.y0, p0.x, p0.y);
    m.apply(s.x1, s.y1, p1.x, p1.y);
    if (reverse) std::swap(p0, p1);
    out.push_back(p0);
    if (s.curve) {
        m.apply(s.cx, s.cy, c.x, c.y);
        const double dx = p0.x - 2 * c.x + p1.x, dy = p0.y - 2 * c.y + p1.y;
        const double dd = std::sqrt(dx * dx + dy * dy);
        // dd is twice the distance from the control point to the middle of the ends, so flatter
        // curves get fewer steps: 75 gives sqrt(93.75), about 9.7, and so 10 steps. The result is
        // kept between 1 and 64.
        int n = lumo::SaturatedInt(std::ceil(std::sqrt(dd / (8 * 0.1))));
        n = std::max(1, std::min(n, 64));
        // Inner points only; the ends are pushed as transformed, so that joined segments meet in
        // exactly the same point and leave no gap.
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1 - t;
            out.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
        }
    }
    out.push_back(p1);
}

void polygon(Coverage& cov, const Point* pts, int n)
{
    // Twice the signed area, whose sign tells the direction: the square (0,0) (1,0) (1,1) (0,1)
    // gives 2 and is added as it stands, while the same corners in reverse give -2 and have their
    // edges turned round.
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // Every piece of a stroke the same way round, so that overlaps add up.
    for (int i = 0; i < n; ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % n];
        if (area >= 0) cov.line(a.x, a.y, b.x, b.y);
        else cov.line(b.x, b.y, a.x, a.y);
    }
}

void disc(Coverage& cov, Point c, double r)
{
    // Three sides for each pixel of radius, from 8 to 32, so a radius of 4 gives 12. The upper
    // bound is also the size of pts, and the two must change together.
    const int n = std::max(8, std::min(32, lumo::SaturatedInt(r * 3)));
    Point pts[32];
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / n;
        pts[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    polygon(cov, pts, n);
}

// Units of work beyond the edges they add: the sines of a round join, and
// each cell a sweep paints (more for gradients and bitmaps, which sample).
constexpr size_t kJoinWork = 1536;
constexpr size_t kSolidPixelWork = 2;
constexpr size_t kSampledPixelWork = 16;
// A style met while walking a group's paths, a path visited for a style.
constexpr size_t kStyleWork = 4;
constexpr size_t kPathWork = 1;

// Strokes runs of joined edges piece by piece, so that no run is held whole:
// a quad along each piece and, for lines wider than a pixel, round joins at
// every point and at the run's end.
struct Stroker {
    Coverage& cov;
    WorkMeter& work;
    // Half the line's width, in pixels.
    double r;
    // Set while a run has pieces whose last point is not yet rounded, so that calling end() twice
    // adds one joint.
    bool open = false;
    Point last{0, 0};

    void joint(Point c)
    {
        // Joins start at a line width above 1.5 pixels. With too little work left the disc is left
        // out.
        if (r > 0.75 && work.take(kJoinWork)) disc(cov, c, r);
    }
    // Adds a rectangle reaching r to either side of the piece and the joint at its start. The
    // joint at b is left to the next piece or to end(), so a point shared by two pieces is rounded
    // once.
    void piece(Point a, Point b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // A piece without length has no direction to widen along, and dividing by len would fail;
        // it still gets its joint, so a wide line of no length shows as a dot.
        if (len > 1e-9) {
            const double nx = -dy / len * r, ny = dx / len * r;
            const Point quad[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
            polygon(cov, quad, 4);
        }
        joint(a);
        last = b;
        open = true;
    }
    void end()
    {
        if (open) joint(last);
        open = false;
    }
};

// Takes all four corners through the matrix, since under rotation any of them can be the
// outermost, and compares their box with the canvas.
bool boundsVisible(const Rect& b, const Matrix& m, int w, int h)
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double xs[2] = {static_cast<double>(b.xmin), static_cast<double>(b.xmax)};
    const double ys[2] = {static_cast<double>(b.ymin), static_cast<double>(b.ymax)};
    for (double x : xs)
        for (double y : ys) {
            double ox, oy;
            m.apply(x, y, ox, oy);
            minX = std::min(minX, ox);
            maxX = std::max(maxX, ox);
            minY = std::min(minY, oy);
            maxY = std::max(maxY, oy);
        }
    // Strokes reach past the bounds of some writers: a margin.
    const double margin = 64;
    return maxX >= -margin && maxY >= -margin && minX <= w + margin && minY <= h + margin;
}

// The square root of the factor by which areas grow: scales of 4 across and 1 down give 2. A line
// thus has the same width in all directions even when the matrix stretches unevenly.
double matrixScale(const Matrix& m)
{
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Adds the edges of fill `index` of a group, each directed with the fill on
// the same side; false when the meter ran out on the way.
bool addFillEdges(Coverage& cov, WorkMeter& work, const StyleGroup& g, int index, const Matrix& m,
                  std::vector<Point>& pts)
{
    for (const Path& p : g.paths) {
        if (!work.take(kPathWork)) return false;
        const bool right = p.fill1 == index, left = p.fill0 == index;
        if (right == left) continue;  // neither, or both sides (cancels)
        for (const Segment& s : p.segments) {
            pts.clear();
            // A path with the fill in fill0 is walked backwards. Otherwise parts of one outline
            // could run against each other and their windings cancel.
            flatten(s, m, pts, left);
            for (size_t i = 0; i + 1 < pts.size(); ++i) cov.line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
            // The outline is not closed at this point, so the caller has to clear the coverage on
            // false.
            if (work.exhausted()) return false;
        }
    }
    return true;
}

// The work of building a paint: a gradient fills its table of 256 colours.
size_t paintWork(const FillStyle& style)
{
    // A gradient with 3 stops costs 256 * 4 = 1024 units.
    return style.kind == FillStyle::Linear || style.kind == FillStyle::Radial ? 256 * (1 + style.stops.size())
                                                                              : kStyleWork;
}

// Walks the display list, drawing into a canvas or a mask.
class Renderer {
public:
    Renderer(const Movie& movie, Canvas& canvas, WorkMeter& work, int maxClipNesting)
        : m_Movie(movie), m_Canvas(canvas), m_Work(work), m_MaxClips(maxClipNesting)
    {
        m_Cov.reset(canvas.width, canvas.height);
        // Edges added to the coverage are thus charged to the same budget as the walk.
        m_Cov.setMeter(&work);
    }
    // The most bytes of clip masks held at once.
    size_t peakMaskBytes() const { return m_PeakMaskBytes; }
    // Whether clip layers were nested deeper than allowed (what they clip was not drawn).
    bool clipsTooDeep() const { return m_ClipsTooDeep; }

    void timeline(const TimelineState& state, const Matrix& world, const ColorTransform& cx,
                  const std::vector<uint8_t>* mask);

private:
    void instance(const Instance& inst, const Matrix& world, const ColorTransform& cx,
                  const std::vector<uint8_t>* mask);
    void shape(const Shape& s, const Matrix& m, const ColorTransform& cx, const std::vector<uint8_t>* mask);
    void maskOf(const Instance& inst, const Matrix& world, std::vector<uint8_t>& mask,
                const std::vector<uint8_t>* outer);

    // Paints or masks what the coverage holds when the meter affords the
    // sweep; otherwise drops it.
    bool affordSweep(size_t perPixel)
    {
        if (m_Work.take(m_Cov.sweepWork(perPixel))) return true;
        m_Cov.clear();
        return false;
    }

    const Movie& m_Movie;
    Canvas& m_Canvas;
    WorkMeter& m_Work;
    Coverage m_Cov;
    // Points of the segment at hand, kept as a member so that flattening does not allocate anew
    // for each one.
    std::vector<Point> m_Pts;
    int m_MaxClips;
    // Layers that hold a mask, counted over all timelines being walked, nested ones included.
    int m_OpenClips = 0;
    size_t m_MaskBytes = 0, m_PeakMaskBytes = 0;
    bool m_ClipsTooDeep = false;
};

// Draws the list from the lowest depth up. An object with a clipDepth opens a layer over the
// depths after its own: at depth 2 with clipDepth 5 it clips 3 to 5, and the next object beyond 5
// closes it. A null mask clips nothing, unlike an empty one.
void Renderer::timeline(const TimelineState& state, const Matrix& world, const ColorTransform& cx,
                        const std::vector<uint8_t>* mask)
{
    // Open clip layers and their masks; an empty mask hides all it clips
    // (a layer nested too deep, or one the work budget could not afford).
    std::vector<std::pair<int, std::vector<uint8_t>>> clips;
    // Closes the innermost layer. One with an empty mask was not counted when it opened, so it is
    // not counted off here.
    auto close = [&]() {
        if (!clips.back().second.empty()) {
            --m_OpenClips;
            m_MaskBytes -= clips.back().second.size();
        }
        clips.pop_back();
    };
    const size_t area = static_cast<size_t>(m_Canvas.width) * m_Canvas.height;
    for (const auto& entry : state.list) {
        if (!m_Work.take(kPathWork)) break;
        while (!clips.empty() && entry.first > clips.back().first) close();
        // The innermost mask is enough, because maskOf() was handed the mask around it when that
        // layer was made.
        const std::vector<uint8_t>* active = clips.empty() ? mask : &clips.back().second;
        const bool hidden = active && active->empty();
        const Instance& inst = *entry.second;
        if (inst.clipDepth > 0) {
            std::vector<uint8_t> m;
            // m stays empty when the layer is hidden already, when too many are open or when the
            // work for its area is lacking.
            if (!hidden && m_OpenClips >= m_MaxClips) m_ClipsTooDeep = true;
            else if (!hidden && m_Work.take(area)) m.assign(area, 0);
            if (!m.empty()) {
                ++m_OpenClips;
                m_MaskBytes += m.size();
                m_PeakMaskBytes = std::max(m_PeakMaskBytes, m_MaskBytes);
                // Must run before the layer is added to clips: active may point at a mask in
                // there, and growing the vector would move it.
                maskOf(inst, world, m, active);
            }
            // Added even with an empty mask, so that what the layer clips stays hidden instead of
            // being drawn unclipped.
            clips.emplace_back(inst.clipDepth, std::move(m));
            continue;
        }
        if (!hidden) instance(inst, world, cx, active);
    }
    while (!clips.empty()) close();
}

// Draws one object and what is inside it. Its own matrix and colours apply first, then those
// around it, so the products are handed down.
void Renderer::instance(const Instance& inst, const Matrix& world, const ColorTransform& cx,
                        const std::vector<uint8_t>* mask)
{
    if (!m_Work.take(kPathWork)) return;
    const Matrix m = inst.matrix.then(world);
    const ColorTransform c = inst.cxform.then(cx);
    const Character& ch = *inst.character;
    if (ch.kind == Character::ShapeKind) {
        shape(ch.shape, m, c, mask);
    } else if (ch.kind == Character::SpriteKind) {
        timeline(*inst.sprite, m, c, mask);
    } else {
        // Button records draw in depth order, those of the shown state only.
        std::vector<size_t> order;
        for (size_t i = 0; i < inst.children.size(); ++i)
            if (inst.children[i] && (ch.button.records[i].states & inst.buttonState)) order.push_back(i);
        // Stable, so that records of equal depth keep the order they have in the button.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return ch.button.records[a].depth < ch.button.records[b].depth;
        });
        for (size_t i : order) instance(*inst.children[i], m, c, mask);
    }
}

// Paints group by group, in each the fills first and the lines over them, every style with edges
// and a sweep of its own. Paths number styles from 1, hence the f + 1 and l + 1 below.
void Renderer::shape(const Shape& s, const Matrix& m, const ColorTransform& cx, const std::vector<uint8_t>* mask)
{
    if (!m_Work.take(kStyleWork) || !boundsVisible(s.bounds, m, m_Canvas.width, m_Canvas.height)) return;
    m_Canvas.mask = mask;
    auto paintWith = [&](const Paint& paint) {
        if (!m_Cov.empty() && affordSweep(paint.kind == Paint::Solid ? kSolidPixelWork : kSampledPixelWork))
            m_Canvas.fill(m_Cov, paint);
    };
    for (const StyleGroup& g : s.groups) {
        for (size_t f = 0; f < g.fills.size() && !m_Work.exhausted(); ++f) {
            Paint paint;
            // The paint is made before any edge is added, so skipping a style here leaves no edges
            // behind for the next one.
            if (!m_Work.take(paintWork(g.fills[f])) || !Paint::make(g.fills[f], m_Movie, m, cx, paint)) continue;
            // A fill whose edges were cut short is dropped rather than painted, since an open
            // outline would cover the wrong area.
            if (addFillEdges(m_Cov, m_Work, g, static_cast<int>(f + 1), m, m_Pts)) paintWith(paint);
            else m_Cov.clear();
        }
        for (size_t l = 0; l < g.lines.size() && !m_Work.exhausted(); ++l) {
            const LineStyle& style = g.lines[l];
            FillStyle solid;
            solid.color = style.color;
            // A line without a fill of its own has its colour wrapped in a FillStyle, so that both
            // kinds go through Paint::make().
            const FillStyle& fill = style.hasFill ? style.fill : solid;
            Paint paint;
            if (!m_Work.take(paintWork(fill)) || !Paint::make(fill, m_Movie, m, cx, paint)) continue;
            // Hairlines and thin lines are one pixel wide at any scale.
            Stroker stroker{m_Cov, m_Work, std::max(0.5, style.width * matrixScale(m) / 2)};
            for (const Path& p : g.paths) {
                if (!m_Work.take(kPathWork)) break;
                if (p.line != static_cast<int>(l + 1) || p.segments.empty()) continue;
                for (size_t i = 0; i < p.segments.size() && !m_Work.exhausted(); ++i) {
                    const Segment& seg = p.segments[i];
                    // A run goes on when a segment starts exactly where the last one ended. After
                    // a jump the run is ended first, which gives the point before the jump its
                    // round end.
                    const bool joined = i > 0 && p.segments[i - 1].x1 == seg.x0 && p.segments[i - 1].y1 == seg.y0;
                    if (!joined) stroker.end();
                    m_Pts.clear();
                    flatten(seg, m, m_Pts, false);
                    for (size_t k = 0; k + 1 < m_Pts.size(); ++k) stroker.piece(m_Pts[k], m_Pts[k + 1]);
                }
                stroker.end();
            }
            // The pieces of all paths with this style are gathered and swept together, so that
            // overlaps within the style are not painted one over the other.
            if (m_Work.exhausted()) m_Cov.clear();
            else paintWith(paint);
        }
    }
    // The mask belongs to a layer of the caller that will be closed, so the canvas must not keep
    // pointing at it.
    m_Canvas.mask = nullptr;
}

// Marks what the object's fills cover; lines and colours play no part, and outer goes to
// fillMask() with each sweep. Objects inside a sprite that are clip layers themselves are passed
// over, as are button records outside the shown state.
void Renderer::maskOf(const Instance& inst, const Matrix& world, std::vector<uint8_t>& mask,
                      const std::vector<uint8_t>* outer)
{
    if (!m_Work.take(kPathWork)) return;
    const Matrix m = inst.matrix.then(world);
    const Character& ch = *inst.character;
    if (ch.kind == Character::ShapeKind) {
        // Outside the canvas nothing is marked: the mask keeps its full size and its zeros, unlike
        // the empty mask of a layer that could not be made.
        if (!m_Work.take(kStyleWork) || !boundsVisible(ch.shape.bounds, m, m_Canvas.width, m_Canvas.height)) return;
        for (const StyleGroup& g : ch.shape.groups)
            for (size_t f = 0; f < g.fills.size(); ++f) {
                if (!m_Work.take(kStyleWork)) return;
                if (!addFillEdges(m_Cov, m_Work, g, static_cast<int>(f + 1), m, m_Pts)) {
                    m_Cov.clear();
                    return;
                }
                // No charge per pixel here, since timeline() has already charged the mask's area.
                if (!m_Cov.empty() && affordSweep(0)) fillMask(m_Cov, mask, outer, m_Canvas.width);
            }
    } else if (ch.kind == Character::SpriteKind) {
        for (const auto& entry : inst.sprite->list)
            if (entry.second->clipDepth == 0) maskOf(*entry.second, m, mask, outer);
    } else {
        for (size_t i = 0; i < inst.children.size(); ++i)
            if (inst.children[i] && (ch.button.records[i].states & inst.buttonState))
                maskOf(*inst.children[i], m, mask, outer);
    }
}

// ---------------------------------------------------------------- hit tests

bool shapeHit(const Shape& s, double x, double y, WorkMeter& work)
{
    // The point is in the shape's own units. Running out of work, here or further on, reads as a
    // miss.
    if (!work.take(kStyleWork)) return false;
    if (x < s.bounds.xmin || x > s.bounds.xmax || y < s.bounds.ymin || y > s.bounds.ymax) return false;
    std::vector<Point> pts;
    const Matrix identity;
    for (const StyleGroup& g : s.groups) {
        for (size_t f = 1; f <= g.fills.size(); ++f) {
            // Adds up the edges that a ray going right from the point crosses, +1 where y grows
            // along the edge and -1 where it falls; not zero means inside. In a square from 0 to
            // 10, the point (5, 5) meets only the side at x = 10, while from (-5, 5) both upright
            // sides are met and cancel.
            int winding = 0;
            for (const Path& p : g.paths) {
                if (!work.take(kPathWork)) return false;
                const bool right = p.fill1 == static_cast<int>(f), left = p.fill0 == static_cast<int>(f);
                if (right == left) continue;
                for (const Segment& seg : p.segments) {
                    pts.clear();
                    flatten(seg, identity, pts, left);
                    if (!work.take(pts.size())) return false;
                    for (size_t i = 0; i + 1 < pts.size(); ++i) {
                        const Point a = pts[i], b = pts[i + 1];
                        // An end level with the point counts to one side only, so a corner shared
                        // by two edges is crossed once, not twice. Level edges are passed over as
                        // well, which keeps the division below from dividing by zero.
                        if ((a.y <= y) == (b.y <= y)) continue;
                        const double cx = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                        if (cx > x) winding += b.y > a.y ? 1 : -1;
                    }
                }
            }
            if (winding != 0) return true;
        }
    }
    return false;
}

// Tells whether a point, in the coordinates that world leads to, falls on the object. For a shape
// the point is taken back through the inverse matrix; a matrix without one has squashed the shape
// flat, which counts as a miss. stateMask chooses the records of a button and matters to no other
// kind.
bool instanceHit(const Instance& inst, const Matrix& world, double x, double y, int stateMask, WorkMeter& work)
{
    const Matrix m = inst.matrix.then(world);
    const Character& ch = *inst.character;
    if (ch.kind == Character::ShapeKind) {
        Matrix inv;
        if (!m.invert(inv)) return false;
        double lx, ly;
        inv.apply(x, y, lx, ly);
        return shapeHit(ch.shape, lx, ly, work);
    }
    if (ch.kind == Character::SpriteKind) {
        // A button inside a sprite is hit by its up and hit records, one reached through another
        // button's record by its hit records alone.
        for (const auto& entry : inst.sprite->list)
            if (entry.second->clipDepth == 0 && instanceHit(*entry.second, m, x, y, ButtonRecord::Up | ButtonRecord::Hit, work))
                return true;
        return false;
    }
    for (size_t i = 0; i < inst.children.size(); ++i)
        if (inst.children[i] && (ch.button.records[i].states & stateMask) &&
            instanceHit(*inst.children[i], m, x, y, ButtonRecord::Hit, work))
            return true;
    return false;
}

// Calls fn on the buttons of a list, then goes into sprites, also those held by button records. fn
// gets the matrix around the button without the button's own, because instanceHit() applies that
// itself; passing the product would apply it twice. Buttons not reached before work runs out keep
// their state.
template <class Fn>
void forEachButton(TimelineState& state, const Matrix& world, WorkMeter& work, Fn fn)
{
    for (auto& entry : state.list) {
        if (!work.take(kPathWork)) return;
        Instance& inst = *entry.second;
        const Matrix m = inst.matrix.then(world);
        if (inst.character->kind == Character::ButtonKind) fn(inst, world);
        if (inst.sprite) forEachButton(*inst.sprite, m, work, fn);
        for (auto& child : inst.children)
            if (child && child->sprite) forEachButton(*child->sprite, child->matrix.then(m), work, fn);
    }
}

// Goes in the same order as forEachButton() but spends no work, so the length of the result does
// not depend on the budget.
void collectStates(const TimelineState& state, std::vector<std::string>& out)
{
    for (const auto& entry : state.list) {
        const Instance& inst = *entry.second;
        if (inst.character->kind == Character::ButtonKind)
            out.push_back(inst.buttonState == ButtonRecord::Down ? "down"
                          : inst.buttonState == ButtonRecord::Over ? "over" : "up");
        if (inst.sprite) collectStates(*inst.sprite, out);
        for (const auto& child : inst.children)
            if (child && child->sprite) collectStates(*child->sprite, out);
    }
}

} // namespace

// ---------------------------------------------------------------- root

Root::Root(std::unique_ptr<Movie> movie, const Limits& limits)
    : m_Movie(std::move(movie)), m_Limits(limits), m_Main(std::make_unique<TimelineState>()),
      m_Work(limits.maxWorkPerFrame)
{
    m_Background = m_Movie->background;
    m_VpW = width();
    // Until a viewport is set, the movie shows at its own size.
    m_VpH = height();
    m_Main->timeline = &m_Movie->root;
    // Frame 0 is in place once the root is made, so the first step goes to frame 1. Its work
    // counts towards the first frame's budget.
    m_Main->frame = 0;
    RootAccess{*this}.executeFrame(*m_Main, 0, 0);
}

Root::~Root()
{
    // The instances count themselves down into this root as they go.
    m_Main.reset();
}

int Root::width() const { return m_Movie->widthPixels(); }
int Root::height() const { return m_Movie->heightPixels(); }
double Root::frameRate() const { return m_Movie->frameRate; }
int Root::frameCount() const { return static_cast<int>(m_Movie->root.frames.size()); }
int Root::currentFrame() const { return m_Main->frame; }

// Compares whole texts, which lets a limit met again and again be reported from inside the walk
// without filling the log.
void Root::warnOnce(const std::string& text)
{
    if (std::find(m_Warnings.begin(), m_Warnings.end(), text) != m_Warnings.end()) return;
    m_Warnings.push_back(text);
    log(false, text);
}

void Root::setBackgroundColor(Rgba color)
{
    m_Background = color;
    m_Dirty = true;
}

void Root::advance(float seconds)
{
    // Written with a negation so that NaN is refused too; once added to m_Time it would stay there
    // and stop the movie.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const double interval = 1.0 / m_Movie->frameRate;
    m_Time += seconds;
    // A long pause does not replay every frame it missed.
    const int maxSteps = 60;
    int steps = 0;
    // The small allowance counts a frame as due when rounding left the time just short of it.
    // m_Time can then fall slightly below zero, which the next call makes up for.
    while (m_Time + 1e-6 >= interval && steps < maxSteps) {
        m_Time -= interval;
        RootAccess{*this}.step(*m_Main, 0);
        ++steps;
    }
    // At the cap the time left over is thrown away, or the following calls would go on catching
    // up.
    if (steps == maxSteps) m_Time = 0;
    if (steps > 0) {
        m_Dirty = true;
        // Buttons can move or appear under a pointer that stands still, so they are tested without
        // waiting for a mouse report.
        updateButtons();
    }
}

// Tags only build on the frames before them, so an earlier frame is reached by emptying the list
// and playing from frame 0. Objects on the way are stepped as in normal play. When work runs out
// the movie stays at the frame reached.
void Root::gotoFrame(int frame)
{
    const int count = frameCount();
    // With no frames count - 1 is -1, and the outer max brings the result back to 0.
    frame = std::max(0, std::min(frame, count - 1));
    RootAccess access{*this};
    if (frame < m_Main->frame) {
        access.reset(*m_Main);
        m_Main->frame = 0;
        access.executeFrame(*m_Main, 0, 0);
    }
    while (m_Main->frame < frame && !m_Work.exhausted()) access.step(*m_Main, 0);
    m_Time = 0;
    m_Dirty = true;
    updateButtons();
}

void Root::notifyMouseState(int x, int y, int buttons)
{
    // A repeated report costs no hit tests; changes by the timeline are covered by advance() and
    // gotoFrame().
    if (x == m_MouseX && y == m_MouseY && buttons == m_MouseButtons) return;
    m_MouseX = x;
    m_MouseY = y;
    m_MouseButtons = buttons;
    updateButtons();
}

void Root::updateButtons()
{
    // Mouse positions are in pixels of the movie's own size, 20 units each, and are not scaled by
    // the viewport: x = 10 on a stage starting at 0 gives 200.
    const double tx = m_MouseX * 20.0 + m_Movie->stage.xmin, ty = m_MouseY * 20.0 + m_Movie->stage.ymin;
    const bool down = m_MouseButtons & 1;
    // Hit tests spend from the frame's work, as drawing does.
    forEachButton(*m_Main, Matrix(), m_Work, [&](Instance& button, const Matrix& world) {
        const bool over = instanceHit(button, world, tx, ty, ButtonRecord::Hit, m_Work);
        // Only the present position and bit 0 count, so a press begun elsewhere and dragged onto
        // the button shows it down too.
        const int state = over ? (down ? ButtonRecord::Down : ButtonRecord::Over) : ButtonRecord::Up;
        if (state != button.buttonState) {
            button.buttonState = state;
            m_Dirty = true;
        }
    });
}

std::vector<std::string> Root::buttonStates() const
{
    std::vector<std::string> out;
    collectStates(*m_Main, out);
    return out;
}

void Root::setDisplayViewport(int x0, int y0, int w, int h)
{
    // Setting the same viewport again before each display() causes no redraw.
    if (x0 == m_VpX && y0 == m_VpY && w == m_VpW && h == m_VpH) return;
    m_VpX = x0;
    m_VpY = y0;
    m_VpW = w;
    m_VpH = h;
    m_Dirty = true;
}

// Renders into m_Pixels a window of w by h pixels whose corner lies at (originX, originY) in the
// viewport's coordinates. Callers see to it that neither size is negative.
void Root::drawInto(int originX, int originY, int w, int h)
{
    m_Pixels.assign(static_cast<size_t>(w) * h, 0);
    const Rgba bg = m_Background;
    if (bg.a) {
        Rgba c = bg;
        std::fill(m_Pixels.begin(), m_Pixels.end(), applyCxform(ColorTransform(), c));
    }
    Canvas canvas;
    canvas.width = w;
    canvas.height = h;
    // The buffer is lent to the canvas and swapped back at the end, so the pixels are not copied
    // and the memory serves the next frame.
    canvas.pixels.swap(m_Pixels);
    const double stageW = m_Movie->stage.xmax - m_Movie->stage.xmin;
    const double stageH = m_Movie->stage.ymax - m_Movie->stage.ymin;
    Matrix world;
    // From stage units to pixels of the window: a stage 8000 units wide in a viewport of 400 gives
    // 0.05. A viewport at -30 drawn from origin 0 puts the stage's left edge 30 pixels left of the
    // window.
    world.a = m_VpW / stageW;
    world.d = m_VpH / stageH;
    world.tx = -m_Movie->stage.xmin * world.a + m_VpX - originX;
    world.ty = -m_Movie->stage.ymin * world.d + m_VpY - originY;
    Renderer renderer(*m_Movie, canvas, m_Work, m_Limits.maxClipNesting);
    renderer.timeline(*m_Main, world, ColorTransform(), nullptr);
    m_LastMaskBytes = renderer.peakMaskBytes();
    if (renderer.clipsTooDeep())
        warnOnce("clip layers nest deeper than " + std::to_string(m_Limits.maxClipNesting) +
                 "; what the deeper ones clip is not drawn");
    canvas.pixels.swap(m_Pixels);
}

// Notes what was spent, warns if it ran out and starts a fresh meter. The sum takes in the steps
// and hit tests made since the last call, not just the drawing.
void Root::endFrame()
{
    m_LastWork = m_Work.spent();
    if (m_Work.exhausted())
        warnOnce("a frame takes more than " + std::to_string(m_Limits.maxWorkPerFrame) +
                 " units of work to play and draw; what did not fit is left out");
    m_Work = WorkMeter(m_Limits.maxWorkPerFrame);
}

// Draws the whole movie at the given size without a device, by borrowing the viewport fields and
// putting them back. m_Pixels then no longer matches the texture, so the next display() has to
// draw again.
void Root::render(std::vector<uint32_t>& pixels, int w, int h)
{
    const int x = m_VpX, y = m_VpY, vw = m_VpW, vh = m_VpH;
    m_VpX = m_VpY = 0;
    m_VpW = w;
    m_VpH = h;
    drawInto(0, 0, std::max(0, w), std::max(0, h));
    endFrame();
    pixels = m_Pixels;
    m_VpX = x;
    m_VpY = y;
    m_VpW = vw;
    m_VpH = vh;
    m_Dirty = true;
}

// Draws anew when the movie changed, the visible box differs or the texture is out of date;
// otherwise the texture from the last call is shown again.
void Root::display()
{
    RenderHandler* handler = renderHandler();
    lumo::RenderDevice* device = handler ? handler->device() : nullptr;
    // Whatever is drawn, the frame's work ends here.
    struct FrameEnd {
        Root& root;
        // Being a destructor, it runs at each of the early returns below.
        ~FrameEnd() { root.endFrame(); }
    } frameEnd{*this};
    if (!device || m_VpW <= 0 || m_VpH <= 0) return;
    // Only the part of the viewport inside the back buffer is drawn.
    const int x0 = std::max(0, m_VpX), y0 = std::max(0, m_VpY);
    // In 64 bits: a viewport far out (saturated at the ends of int) must not overflow.
    const int x1 = static_cast<int>(std::min<long long>(device->Width(), static_cast<long long>(m_VpX) + m_VpW));
    const int y1 = static_cast<int>(std::min<long long>(device->Height(), static_cast<long long>(m_VpY) + m_VpH));
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0, h = y1 - y0;
    const bool sameBox = x0 == m_DrawnX && y0 == m_DrawnY && w == m_DrawnW && h == m_DrawnH;
    // The generation tells a texture of a lost or replaced device apart, and the size must match
    // because an update covers the whole texture.
    const bool textureValid = m_Texture && m_TextureGeneration == handler->generation() &&
                              m_Texture->Width() == w && m_Texture->Height() == h;
    if (m_Dirty || !sameBox || !textureValid) {
        drawInto(x0, y0, w, h);
        m_DrawnX = x0;
        m_DrawnY = y0;
        m_DrawnW = w;
        m_DrawnH = h;
        // If no texture can be made below, the next call finds none valid and draws again although
        // this is cleared.
        m_Dirty = false;
        if (textureValid) {
            device->UpdateTexture(m_Texture.get(), 0, 0, w, h, m_Pixels.data(), w);
        } else {
            // Let go before the new one is made, so that the two are not held at once.
            m_Texture.reset();
            m_Texture = device->CreateTexture(w, h, m_Pixels.data());
            m_TextureGeneration = handler->generation();
        }
    }
    if (!m_Texture) return;

    lumo::RenderStates& s = device->MutableStates();
    // A copy, since s refers to the device's own states, which the lines below overwrite; it is
    // set again after the quad.
    const lumo::RenderStates saved = s;
    s.alphaBlend = true;
    s.srcBlend = lumo::BlendFactor::One;  // the picture is premultiplied
    s.destBlend = lumo::BlendFactor::InvSrcAlpha;
    s.alphaTest = false;
    s.textureWrap = false;
    s.colorOp = lumo::StageOp::Modulate;
    s.alphaOp = lumo::StageOp::Modulate;
    s.magFilter = s.minFilter = lumo::Filter::Point;
    s.addressU = s.addressV = lumo::AddressMode::Clamp;
    device->SetStates(s);
    const Rgba t = handler->color();
    const uint32_t a = t.a;
    // The tint is premultiplied like the picture, or a faded one would add too much light. A
    // channel of 255 at alpha 128 becomes (255 * 128 + 127) / 255 = 128; the 127 makes the
    // division round to the nearest.
    const uint32_t tint = (a << 24) | (((t.r * a + 127) / 255) << 16) | (((t.g * a + 127) / 255) << 8) |
                          ((t.b * a + 127) / 255);
    // Moved back by half a pixel, so that where pixel centres lie at whole coordinates each texel
    // falls on one pixel and point sampling copies the picture unchanged.
    const float fx0 = x0 - 0.5f, fy0 = y0 - 0.5f, fx1 = fx0 + w, fy1 = fy0 + h;
    const lumo::Vertex quad[4] = {
        {fx0, fy0, 0.5f, 1.0f, tint, 0.0f, 0.0f},
        {fx1, fy0, 0.5f, 1.0f, tint, 1.0f, 0.0f},
        {fx1, fy1, 0.5f, 1.0f, tint, 1.0f, 1.0f},
        {fx0, fy1, 0.5f, 1.0f, tint, 0.0f, 1.0f},
    };
    device->SetTexture(m_Texture.get());
    device->DrawQuad(quad);
    device->SetStates(saved);
}

// ---------------------------------------------------------------- player

std::shared_ptr<Root> Player::loadMemory(const std::vector<uint8_t>& bytes, const std::string& name)
{
    // A failure gives null, with the reason left in m_Error and logged under the given name.
    std::unique_ptr<Movie> movie = parseMovie(bytes, name, m_Error, limits);
    if (!movie) {
        log(true, name + ": " + m_Error);
        return nullptr;
    }
    return std::make_shared<Root>(std::move(movie), limits);
}

std::shared_ptr<Root> Player::loadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!readMovieFile(path, bytes, m_Error, limits.maxFileBytes)) {
        log(true, path + ": " + m_Error);
        return nullptr;
    }
    // The path serves as the movie's name, so parse errors are logged under it as read errors are.
    return loadMemory(bytes, path);
}

} // namespace flash
