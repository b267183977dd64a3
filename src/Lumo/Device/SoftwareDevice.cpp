/*
 * Draws clears and quads into a back buffer in memory, and leaves the drawing out when a frame
 * repeats the commands of the one last shown. Clear and DrawQuad pack their input into a Command,
 * which Record either holds back or passes to Rasterise; Present then settles whether the picture
 * changed, copies it to the surface and starts the next frame in the waiting state. The back
 * buffer is not wiped between frames, so it still holds the shown picture when a repeated frame is
 * skipped. A texture's content serial stands for its pixels in the comparison, so each change of
 * content must take a new serial.
 */
#include "Lumo/Device/SoftwareDevice.h"

#include "Lumo/Device/TextureWrap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumo {

using soft::SpanSampler;
using soft::StageColor;

// A texture's pixels. Commands of a frame whose drawing waits hold on to the
// pixels they saw: a change or the texture's end makes it a copy of its own.
struct SoftwareDevice::Texels {
    int width, height;
    std::vector<uint32_t> pixels;
};

class SoftwareDevice::Texture : public DeviceTexture {
public:
    Texture(std::weak_ptr<const Texture*> bound, int width, int height, const uint32_t* pixels, uint64_t serial)
        : m_Bound(std::move(bound)),
          texels(std::make_shared<Texels>(
              Texels{width, height, std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height)})),
          serial(serial) {}
    // A texture that dies while bound empties the device's slot, so the next DrawQuad does not
    // read a dead pointer. The slot is held weakly: when the device went first, the lock fails and
    // nothing is touched.
    ~Texture() override {
        if (auto slot = m_Bound.lock())
            if (*slot == this)
                *slot = nullptr;
    }
    int Width() const override { return texels->width; }
    int Height() const override { return texels->height; }
    // Each device has a slot of its own, so comparing slots tells whether the texture was created
    // by that device.
    bool BelongsTo(const std::shared_ptr<const Texture*>& slot) const { return m_Bound.lock() == slot; }

private:
    std::weak_ptr<const Texture*> m_Bound;

public:
    std::shared_ptr<Texels> texels;
    uint64_t serial;  // of the content: no other texture or content of the device has it
};

// What one quad needs, chosen before any pixel is touched.
struct SoftwareDevice::Pipeline {
    const Texels* texture = nullptr;
    soft::BlendSpanFn blend = nullptr;
    uint32_t alphaRef = 0;
    uint32_t flatColor = 0;      // when all four vertex colours agree
    bool flat = true;
    StageColor stage{};          // flat vertex colour applied to texels
    // True when the stage leaves texels as they are, so that CombineFlat can be skipped; worked
    // out only for a textured quad of one colour.
    bool stageIdentity = false;
    RenderStates states;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // exclusive ends
};

// One clear or quad with everything its pixels depend on; two commands draw
// the same pixels over the same back buffer when their bytes are equal.
struct SoftwareDevice::Command {
    uint64_t texture = 0;     // the content serial of the texture, 0 for none
    Vertex quad[4] = {};      // placed in the back buffer
    int32_t clip[4] = {};     // x0, y0, x1, y1, exclusive ends
    uint32_t clearColor = 0;
    RenderStates states;
    uint32_t kind = 0;        // kClear or kQuad
    uint32_t unused = 0;      // keeps the bytes free of padding

    // Comparing bytes errs towards drawing: 0.0 and -0.0 count as different, which costs a redraw
    // but cannot show a wrong picture. A new field must leave no padding, or the comparison would
    // read undefined bytes.
    bool operator==(const Command& other) const { return std::memcmp(this, &other, sizeof(Command)) == 0; }
};
static_assert(sizeof(RenderStates) == 12, "render states are 12 one-byte fields");

namespace {

constexpr uint32_t kClear = 1, kQuad = 2;
// A frame of more commands is not kept for comparison; it is always drawn.
constexpr size_t kMaxKeptCommands = 1u << 16;

constexpr int kSubBits = 8;             // vertex positions snap to 1/256 pixel
constexpr int64_t kSub = 1 << kSubBits;
// This is 2^22. Snapped to 1/256 pixel it becomes 2^30, so differences stay within 2^31 and a
// product of two differences within 2^62.
constexpr double kMaxCoordinate = 4194304.0;  // keeps the edge products inside 64 bits
constexpr double kFixedOne = 4294967296.0;    // 32.32 texel coordinates

// 10.5 becomes 2688. Quads that share a float coordinate snap to the same integer, so their common
// edge has neither gap nor overlap.
int64_t Snap(float v) { return std::llround(static_cast<double>(v) * kSub); }

// C++ division rounds towards zero, which is wrong for edges left of or above the window: -1 / 256
// gives 0, while the floor is -1. CeilDiv builds on this, so CeilDiv(257, 256) is -FloorDiv(-257,
// 256) = 2.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Texel coordinates beyond 2^28 (or not numbers, from degenerate input) are
// cut, which leaves room for stepping along a span without overflow.
int64_t ToFixed(double v) {
    const double f = std::clamp(v * kFixedOne, -1.15e18, 1.15e18);
    // f == f fails only for a NaN, which becomes 0; other values round to the nearest step.
    return f == f ? static_cast<int64_t>(f >= 0 ? f + 0.5 : f - 0.5) : 0;
}

// Colour channels in 16.16, cut to what int32 arithmetic can step through.
int32_t ToColorFixed(double v) {
    // A full channel is 255 * 65536 = 16711680, far below the cut. The cut itself leaves room
    // under the int32 maximum for the half that rampAt adds.
    const double f = std::clamp(v, -1.0e9, 1.0e9);
    return f == f ? static_cast<int32_t>(std::lround(f)) : 0;
}

// A linear function of window position, set up from a triangle.
struct Plane {
    double f0, dx, dy, x0, y0;
    double At(double x, double y) const { return f0 + (x - x0) * dx + (y - y0) * dy; }
};

// Solves for the slopes from the values at the three corners. area is twice the triangle's signed
// area in square pixels and must not be 0. With corners (0,0), (4,0), (0,4) and values 0, 8, 0 the
// area is 16, dx = 8 * 4 / 16 = 2 and dy = 0.
Plane MakePlane(const double x[3], const double y[3], double area, double f0, double f1, double f2) {
    Plane p;
    p.f0 = f0;
    p.x0 = x[0];
    p.y0 = y[0];
    p.dx = ((f1 - f0) * (y[2] - y[0]) - (f2 - f0) * (y[1] - y[0])) / area;
    p.dy = ((f2 - f0) * (x[1] - x[0]) - (f1 - f0) * (x[2] - x[0])) / area;
    return p;
}

// Channel 0 is blue, 1 green, 2 red and 3 alpha, counted from the low byte.
double Channel(uint32_t argb, int ch) { return static_cast<double>((argb >> (8 * ch)) & 0xFF); }

Filter ChooseFilter(const RenderStates& st, double dsdx, double dtdx, double dsdy, double dtdy) {
    // The square of the longer texel step per pixel along x or y. A step of 0.5 gives 0.25 and the
    // magnifying filter, a step of 2 gives 4 and the minifying one. The small tolerance keeps a
    // 1:1 copy with rounding noise on the magnifying side.
    const double rho2 = std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
    return rho2 <= 1.0 + 1e-9 ? st.magFilter : st.minFilter;
}

bool IsAxisAlignedRect(const Vertex q[4]) {
    // Exact comparisons are enough, since a quad that misses by a rounding error still draws
    // correctly as two triangles. Mirrored quads pass too; DrawRect orders the edges itself.
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x &&
           q[0].u == q[3].u && q[1].u == q[2].u && q[0].v == q[1].v && q[2].v == q[3].v;
}

} // namespace

SoftwareDevice::SoftwareDevice(int width, int height, SDL_Surface* screen, bool destinationAlpha)
    : m_DestAlpha(destinationAlpha), m_Screen(screen),
      m_FollowVideoSurface(screen != nullptr && screen == SDL_GetVideoSurface()),
      m_Bound(std::make_shared<const Texture*>(nullptr)) {
    static_assert(sizeof(Command) == 8 + 4 * sizeof(Vertex) + 16 + 4 + 12 + 8,
                  "a command has no padding, so that equal commands have equal bytes");
    // Reset refuses sizes below 1, so the size is raised first; otherwise the buffers would stay
    // empty.
    Reset(std::max(width, 1), std::max(height, 1));
}

SoftwareDevice::~SoftwareDevice() = default;

bool SoftwareDevice::Reset(int width, int height) {
    // Refused before anything is changed, so a failed Reset leaves the device as it was.
    if (m_SimulatedLevel == CooperativeLevel::Lost || width <= 0 || height <= 0)
        return false;
    m_Width = width;
    m_Height = height;
    m_Back.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    m_Front.assign(m_Back.size(), 0xFF000000u);
    m_FrameSurface = nullptr;
    // One row is enough for every span, because the clip rectangle never reaches beyond the back
    // buffer's width.
    m_Scratch.assign(static_cast<size_t>(width), 0);
    m_HasFrame = false;
    m_InScene = false;
    m_Frame.clear();
    // The back buffer has just been blackened, so the old list no longer describes it. With an
    // empty list the first command differs from it and gets drawn.
    m_Shown.clear();
    m_WaitingTexels.clear();
    m_Reusable = false;
    m_Waiting = true;
    m_Repaint = true;
    m_States = RenderStates();
    *m_Bound = nullptr;
    // Comes after the new width and height are stored, because the clip rectangle is cut to them.
    SetViewport(Viewport{0, 0, width, height});
    if (m_FollowVideoSurface)
        m_Screen = SDL_GetVideoSurface();
    m_SimulatedLevel = CooperativeLevel::Ok;
    return true;
}

void SoftwareDevice::SetViewport(const Viewport& viewport) {
    m_Viewport = viewport;
    // The clip is cut to the back buffer and its ends never fall below its starts. An x of -10
    // with a width of 100 gives columns 0 to 89; a negative width or a viewport outside the buffer
    // gives an empty clip, which Clear and DrawQuad test for.
    m_ClipX0 = std::clamp(viewport.x, 0, m_Width);
    m_ClipY0 = std::clamp(viewport.y, 0, m_Height);
    m_ClipX1 = std::clamp(viewport.x + std::max(viewport.width, 0), m_ClipX0, m_Width);
    m_ClipY1 = std::clamp(viewport.y + std::max(viewport.height, 0), m_ClipY0, m_Height);
}

void SoftwareDevice::Clear(uint32_t argb) {
    if (!Drawing() || m_ClipX0 >= m_ClipX1 || m_ClipY0 >= m_ClipY1)
        return;
    Command c;
    c.kind = kClear;
    c.clip[0] = m_ClipX0;
    c.clip[1] = m_ClipY0;
    c.clip[2] = m_ClipX1;
    c.clip[3] = m_ClipY1;
    c.clearColor = argb;
    Record(c, nullptr);
}

bool SoftwareDevice::ClipsWholeBuffer() const {
    return m_ClipX0 == 0 && m_ClipY0 == 0 && m_ClipX1 == m_Width && m_ClipY1 == m_Height;
}

// While the frame repeats the presented one, commands wait; the first one
// that differs (or the first of a frame after one that was not kept) ends the
// wait. A clear of the whole back buffer starts the frame's list afresh:
// nothing drawn before it shows.
void SoftwareDevice::Record(const Command& c, const TexelsRef& texels) {
    const bool restart = c.kind == kClear && ClipsWholeBuffer();
    if (restart) {
        m_Frame.clear();
        m_WaitingTexels.clear();
        m_Reusable = true;
    }
    if (m_Waiting) {
        // Commands are compared by position: the one about to be added at index i must equal
        // number i of the shown frame. After a restart i is 0 again, so a clear in mid-frame can
        // still match the start of the shown list.
        const size_t i = m_Frame.size();
        if (i < m_Shown.size() && m_Shown[i] == c) {
            m_Frame.push_back(c);
            m_WaitingTexels.push_back(texels);
            return;
        }
        DrawWaiting();
        m_Waiting = false;
        // A list may be kept only if it starts with a clear of the whole buffer, since otherwise
        // the picture also depends on what lay there before. Held commands matched a kept list, so
        // a list that is not empty starts with such a clear.
        m_Reusable = restart || !m_Frame.empty();
    }
    if (m_Reusable) {
        if (m_Frame.size() < kMaxKeptCommands) {
            m_Frame.push_back(c);
        } else {
            // The frame goes on being drawn, only without its list; another clear of the whole
            // buffer can start a new one.
            m_Frame.clear();
            m_Reusable = false;
        }
    }
    Rasterise(c, texels.get());
}

void SoftwareDevice::DrawWaiting() {
    if (!m_Waiting)
        return;
    // While commands wait, m_Frame and m_WaitingTexels grow together, so one index serves both.
    for (size_t i = 0; i < m_WaitingTexels.size(); ++i)
        Rasterise(m_Frame[i], m_WaitingTexels[i].get());
    // With nothing held the wait goes on, so reading the back buffer before the first command does
    // not cost the frame its chance of being reused.
    if (!m_WaitingTexels.empty())
        m_Waiting = false;
    m_WaitingTexels.clear();
}

const uint32_t* SoftwareDevice::BackBuffer() {
    // Held commands belong to the picture, so they are drawn before the buffer is handed out.
    DrawWaiting();
    return m_Back.data();
}

bool SoftwareDevice::BeginScene() {
    if (!Drawing() || m_InScene)
        return false;
    m_InScene = true;
    return true;
}

void SoftwareDevice::EndScene() { m_InScene = false; }

namespace {

bool IsFrameFormat(const SDL_PixelFormat* fmt) {
    // The alpha mask is left out of the test, so surfaces with and without alpha both take the
    // direct copy.
    return fmt->BitsPerPixel == 32 && fmt->Rmask == 0xFF0000u && fmt->Gmask == 0xFF00u && fmt->Bmask == 0xFFu;
}

// Copies between an A8R8G8B8 buffer and a surface, converting through SDL
// when the surface has another format. No alpha mask: nothing blends.
bool CopyFrame(uint32_t* frame, int w, int h, SDL_Surface* surface, bool toSurface) {
    if (IsFrameFormat(surface->format)) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return false;
        for (int y = 0; y < h; ++y) {
            // A surface row can be longer than its pixels, so rows are found by pitch, in bytes,
            // and copied one at a time.
            uint8_t* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            uint32_t* line = frame + static_cast<size_t>(y) * w;
            if (toSurface)
                std::memcpy(row, line, static_cast<size_t>(w) * 4);
            else
                std::memcpy(line, row, static_cast<size_t>(w) * 4);
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        return true;
    }
    // The wrapper uses the frame's own memory, so blitting into it fills the frame, and freeing it
    // leaves those pixels alone.
    SDL_Surface* wrapped = SDL_CreateRGBSurfaceFrom(frame, w, h, 32, w * 4, 0xFF0000u, 0xFF00u, 0xFFu, 0);
    if (!wrapped)
        return false;
    SDL_Rect area{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    const bool ok = toSurface ? SDL_BlitSurface(wrapped, &area, surface, nullptr) == 0
                              : SDL_BlitSurface(surface, &area, wrapped, nullptr) == 0;
    SDL_FreeSurface(wrapped);
    return ok;
}

} // namespace

void SoftwareDevice::Present() {
    if (!Drawing())
        return;
    SDL_Surface* target = m_FollowVideoSurface ? SDL_GetVideoSurface() : m_Screen;
    // The size is compared besides the pointer, because the same surface address with another size
    // still needs a new copy.
    const bool sameScreen =
        !m_Repaint && target == m_ShownOn && (!target || (target->w == m_ShownOnWidth && target->h == m_ShownOnHeight));
    // Waiting all along with every command matched: the picture is the one shown.
    const bool samePicture = m_Waiting && m_Frame.size() == m_Shown.size();
    if (samePicture) {
        // The back buffer holds this picture already.
        m_WaitingTexels.clear();
        if (sameScreen) {
            // The shown list and the waiting state stay as they are, so the next frame is compared
            // with the same picture.
            m_Frame.clear();
            m_Reusable = false;
            ++m_FramesReused;
            return;
        }
    } else {
        // Does work only when the frame ended while still waiting, as a shortened repeat does;
        // otherwise its commands are drawn already.
        DrawWaiting();
        if (m_Reusable)
            m_Shown.swap(m_Frame);
        else
            m_Shown.clear();
    }
    m_Frame.clear();
    m_Reusable = false;
    m_Waiting = true;
    m_Repaint = false;
    m_ShownOn = target;
    m_ShownOnWidth = target ? target->w : 0;
    m_ShownOnHeight = target ? target->h : 0;
    ++m_FramesPresented;

    m_HasFrame = true;
    m_FrameSurface = nullptr;
    if (target) {
        // Only a surface that holds the whole frame can serve ReadFrame later. A smaller one gets
        // the top left part, and m_Front keeps the full picture.
        const bool whole = target->w >= m_Width && target->h >= m_Height;
        const int w = std::min(m_Width, target->w), h = std::min(m_Height, target->h);
        if (whole) {
            // The surface keeps the presented frame; no copy of our own.
            if (CopyFrame(m_Back.data(), m_Width, m_Height, target, true))
                m_FrameSurface = target;
        } else {
            // CopyFrame takes rows of exactly w pixels, while back buffer rows are m_Width long,
            // so the visible part is packed first.
            std::vector<uint32_t> part(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                std::memcpy(part.data() + static_cast<size_t>(y) * w, m_Back.data() + static_cast<size_t>(y) * m_Width,
                            static_cast<size_t>(w) * 4);
            CopyFrame(part.data(), w, h, target, true);
        }
        if (target == SDL_GetVideoSurface())
            SDL_Flip(target);
    }
    // Reached without a surface, with one that is too small, or when the copy failed: the device
    // then keeps the frame itself.
    if (!m_FrameSurface)
        std::memcpy(m_Front.data(), m_Back.data(), m_Back.size() * sizeof(uint32_t));
}

bool SoftwareDevice::ReadFrame(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (!m_HasFrame)
        return false;
    pixels.resize(static_cast<size_t>(m_Width) * m_Height);
    if (m_FrameSurface) {
        // A video surface replaced by a new mode is gone, and its frame with it.
        if (m_FollowVideoSurface && m_FrameSurface != SDL_GetVideoSurface())
            return false;
        if (!CopyFrame(pixels.data(), m_Width, m_Height, m_FrameSurface, false))
            return false;
    } else {
        pixels = m_Front;
    }
    // Without destination alpha the stored alpha has no meaning, and a surface may not have kept
    // it, so 0x00FF8000 is returned as 0xFFFF8000.
    if (!m_DestAlpha || m_FrameSurface)
        for (uint32_t& p : pixels)
            p |= 0xFF000000u;
    width = m_Width;
    height = m_Height;
    return true;
}

std::unique_ptr<DeviceTexture> SoftwareDevice::CreateTexture(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels)
        return nullptr;
    return std::make_unique<Texture>(m_Bound, width, height, pixels, ++m_LastSerial);
}

// Pixels that do not change keep the content's serial, so that a movie
// showing the same picture again does not make the frame differ.
bool SoftwareDevice::UpdateTexture(DeviceTexture* texture, int x, int y, int width, int height,
                                   const uint32_t* pixels, int pitch) {
    auto* tex = dynamic_cast<Texture*>(texture);
    // A rectangle without width or height passes these tests, changes nothing and returns true.
    if (!tex || !tex->BelongsTo(m_Bound) || !pixels || x < 0 || y < 0 || width < 0 || height < 0 ||
        x + width > tex->Width() || y + height > tex->Height() || pitch < width)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    bool changed = false;
    for (int row = 0; row < height; ++row) {
        const uint32_t* from = pixels + static_cast<size_t>(row) * pitch;
        const size_t at = static_cast<size_t>(y + row) * tex->Width() + x;
        // Rows are compared before any write. If only row 10 of 64 differs, the first ten are
        // skipped, the serial changes once at row 10, and the later rows are skipped again.
        if (std::memcmp(tex->texels->pixels.data() + at, from, rowBytes) == 0)
            continue;
        if (!changed) {
            // A waiting command still needs the old pixels.
            if (tex->texels.use_count() > 1)
                tex->texels = std::make_shared<Texels>(*tex->texels);
            // The new serial makes later quads with this texture differ from the shown ones, while
            // commands already held keep the old serial along with the old pixels.
            tex->serial = ++m_LastSerial;
            changed = true;
        }
        std::memcpy(tex->texels->pixels.data() + at, from, rowBytes);
    }
    return true;
}

void SoftwareDevice::SetTexture(DeviceTexture* texture) {
    auto* tex = dynamic_cast<Texture*>(texture);
    *m_Bound = (tex && tex->BelongsTo(m_Bound)) ? tex : nullptr;
}

void SoftwareDevice::DrawQuad(const Vertex given[4]) {
    if (!Drawing() || m_ClipX0 >= m_ClipX1 || m_ClipY0 >= m_ClipY1)
        return;
    Command c;
    c.kind = kQuad;
    Place(given, c.quad);
    // Written as a negated "less than" so that a NaN, which fails every comparison, drops the quad
    // as well.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(c.quad[i].x) < kMaxCoordinate && std::fabs(c.quad[i].y) < kMaxCoordinate))
            return;
    c.clip[0] = m_ClipX0;
    c.clip[1] = m_ClipY0;
    c.clip[2] = m_ClipX1;
    c.clip[3] = m_ClipY1;
    // The states are copied, so changing them after this call does not affect a command that is
    // still waiting.
    c.states = m_States;
    const Texture* tex = *m_Bound;
    static const TexelsRef none;
    c.texture = tex ? tex->serial : 0;
    Record(c, tex ? tex->texels : none);
}

void SoftwareDevice::Rasterise(const Command& c, const Texels* texels) {
    Pipeline pipe;
    pipe.clipX0 = c.clip[0];
    pipe.clipY0 = c.clip[1];
    pipe.clipX1 = c.clip[2];
    pipe.clipY1 = c.clip[3];
    if (c.kind == kClear) {
        // A clear writes its colour straight into the clip rectangle; blending and the alpha test
        // do not apply.
        for (int y = pipe.clipY0; y < pipe.clipY1; ++y) {
            uint32_t* row = m_Back.data() + static_cast<size_t>(y) * m_Width;
            std::fill(row + pipe.clipX0, row + pipe.clipX1, c.clearColor);
        }
        return;
    }
    const Vertex* quad = c.quad;
    pipe.states = c.states;
    const RenderStates& st = pipe.states;
    pipe.texture = texels;
    const bool alphaTest = st.alphaTest && st.alphaRef > 0;  // a reference of 0 passes everything
    // With blending off the factors One and Zero replace the destination, so opaque and blended
    // quads share one path.
    pipe.blend = st.alphaBlend ? soft::SelectBlendSpan(st.srcBlend, st.destBlend, alphaTest, m_DestAlpha)
                               : soft::SelectBlendSpan(BlendFactor::One, BlendFactor::Zero, alphaTest, m_DestAlpha);
    pipe.alphaRef = st.alphaRef;
    pipe.flatColor = quad[0].color;
    pipe.flat = quad[1].color == quad[0].color && quad[2].color == quad[0].color &&
                quad[3].color == quad[0].color;
    // With one colour for all corners the stage is the same for each texel, so it is worked out
    // once here; otherwise DrawTriangle combines a colour ramp per span.
    if (pipe.texture && pipe.flat) {
        pipe.stage = soft::MakeStageColor(pipe.flatColor, st.colorOp, st.alphaOp);
        pipe.stageIdentity = soft::IsIdentity(pipe.stage);
    }

    // Texture wrap adjusts coordinates per triangle, so a textured quad with that flag cannot take
    // the rectangle path.
    if (pipe.flat && IsAxisAlignedRect(quad) && !(st.textureWrap && pipe.texture)) {
        DrawRect(quad, pipe);
    } else {
        // The triangles share the edge from corner 0 to corner 2. The edge rule in DrawTriangle
        // gives a pixel centre on it to one of them, so a blended convex quad has no doubled
        // diagonal.
        DrawTriangle(quad[0], quad[1], quad[2], pipe);
        DrawTriangle(quad[0], quad[2], quad[3], pipe);
    }
}

// An axis-aligned quad whose u follows x and v follows y: texel columns and
// rows are worked out once per quad, and a 1:1 copy reads the texture rows in
// place.
void SoftwareDevice::DrawRect(const Vertex q[4], const Pipeline& pipe) {
    const int64_t X0 = Snap(q[0].x), X1 = Snap(q[1].x), Y0 = Snap(q[0].y), Y1 = Snap(q[2].y);
    if (X0 == X1 || Y0 == Y1)
        return;
    // Left and top edges include centres lying on them, right and bottom do not.
    const int px0 = static_cast<int>(std::max<int64_t>(CeilDiv(std::min(X0, X1), kSub), pipe.clipX0));
    // Edges at 10 and 12.5 snap to 2560 and 3200, and rounding up gives 10 and 13: columns 10, 11
    // and 12. With the right edge at 12 exactly, column 12 is left out and falls to a neighbour
    // that starts there.
    const int px1 = static_cast<int>(std::min<int64_t>(CeilDiv(std::max(X0, X1), kSub), pipe.clipX1));
    const int py0 = static_cast<int>(std::max<int64_t>(CeilDiv(std::min(Y0, Y1), kSub), pipe.clipY0));
    const int py1 = static_cast<int>(std::min<int64_t>(CeilDiv(std::max(Y0, Y1), kSub), pipe.clipY1));
    if (px0 >= px1 || py0 >= py1)
        return;
    const int n = px1 - px0;
    uint32_t* scratch = m_Scratch.data();
    auto dstRow = [&](int y) { return m_Back.data() + static_cast<size_t>(y) * m_Width + px0; };

    if (!pipe.texture) {
        // All rows look alike, so the source row is filled once and blended into each of them.
        soft::FillFlat(scratch, n, pipe.flatColor);
        for (int y = py0; y < py1; ++y)
            pipe.blend(dstRow(y), scratch, n, pipe.alphaRef);
        return;
    }

    const Texels& tex = *pipe.texture;
    const int tw = tex.width, th = tex.height;
    const RenderStates& st = pipe.states;
    // The slopes come from the snapped edges, the same ones that chose the columns and rows, so
    // coverage and texels agree.
    const double fx0 = static_cast<double>(X0) / kSub, fx1 = static_cast<double>(X1) / kSub;
    const double fy0 = static_cast<double>(Y0) / kSub, fy1 = static_cast<double>(Y1) / kSub;
    // Texels per pixel: a 64-texel texture stretched over 128 pixels gives 0.5. A mirrored quad
    // gives a negative step.
    const double dsdx = (static_cast<double>(q[1].u) - q[0].u) * tw / (fx1 - fx0);
    const double dtdy = (static_cast<double>(q[2].v) - q[0].v) * th / (fy1 - fy0);
    const double s0 = static_cast<double>(q[0].u) * tw, t0 = static_cast<double>(q[0].v) * th;
    const Filter filter = ChooseFilter(st, dsdx, 0.0, 0.0, dtdy);

    m_Col0.resize(n);
    m_Col1.resize(n);
    m_ColWeight.resize(n);
    bool weighted = false;
    for (int i = 0; i < n; ++i) {
        double s = s0 + (px0 + i - fx0) * dsdx;
        if (filter == Filter::Linear)
            s -= 0.5;
        const int64_t fixed = ToFixed(s);
        // The shift rounds down for negative values too: 2.75 gives texel 2 and weight 192 of 256,
        // and -0.25 gives texel -1 with the same weight. The address mode then brings the index
        // into the texture.
        const int64_t whole = fixed >> 32;
        m_Col0[i] = soft::AddressTexel(whole, tw, st.addressU);
        m_Col1[i] = soft::AddressTexel(whole + 1, tw, st.addressU);
        m_ColWeight[i] = filter == Filter::Linear ? static_cast<uint8_t>((fixed >> 24) & 0xFF) : 0;
        weighted |= m_ColWeight[i] != 0;
    }
    bool contiguous = true;
    // True only when the columns run on one by one; scaling, mirroring or a jump at the texture's
    // edge ends it.
    for (int i = 1; i < n && contiguous; ++i)
        contiguous = m_Col0[i] == m_Col0[0] + i;

    for (int y = py0; y < py1; ++y) {
        double t = t0 + (y - fy0) * dtdy;
        if (filter == Filter::Linear)
            t -= 0.5;
        const int64_t fixed = ToFixed(t);
        const int64_t whole = fixed >> 32;
        const uint32_t wy = filter == Filter::Linear ? static_cast<uint32_t>((fixed >> 24) & 0xFF) : 0;
        const uint32_t* r0 = tex.pixels.data() + static_cast<size_t>(soft::AddressTexel(whole, th, st.addressV)) * tw;
        const uint32_t* src = scratch;
        // Linear filtering also gets here when samples fall on texel centres. With one texel per
        // pixel and a left edge at -0.5, column 0 has s = 0.5 - 0.5 = 0 and weight 0.
        if (!weighted && wy == 0) {
            if (contiguous) {
                src = r0 + m_Col0[0];  // 1:1: the texture row itself
            } else {
                for (int i = 0; i < n; ++i)
                    scratch[i] = r0[m_Col0[i]];
            }
        } else {
            const uint32_t* r1 =
                tex.pixels.data() + static_cast<size_t>(soft::AddressTexel(whole + 1, th, st.addressV)) * tw;
            for (int i = 0; i < n; ++i)
                scratch[i] = soft::Bilinear(r0[m_Col0[i]], r0[m_Col1[i]], r1[m_Col0[i]], r1[m_Col1[i]],
                                            m_ColWeight[i], wy);
        }
        // src may point into the texture itself, so the combined colours go to the scratch row and
        // the texture stays unchanged.
        if (!pipe.stageIdentity) {
            soft::CombineFlat(src, scratch, n, pipe.stage);
            src = scratch;
        }
        pipe.blend(dstRow(y), src, n, pipe.alphaRef);
    }
}

void SoftwareDevice::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Pipeline& pipe) {
    // Working copies, since wrapping and reordering change the corners.
    Vertex v[3] = {a, b, c};
    const RenderStates& st = pipe.states;
    if (st.textureWrap && pipe.texture)
        WrapTriangleCoordinates(v);

    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = Snap(v[i].x);
        Y[i] = Snap(v[i].y);
    }
    // Twice the signed area, in units of 1/65536 square pixel; 0 means the corners lie on a line
    // and no pixel is covered.
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0)
        return;
    if (area < 0) {  // either winding is drawn; orient clockwise on screen
        // Corners and snapped positions are swapped together, so colours and texture coordinates
        // stay with their points.
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }

    // Edge i runs from vertex i to vertex i+1; inside is E >= bias, where a top
    // or left edge (bias 0) keeps the centres on it and the others (bias 1) do not.
    struct Edge {
        // The values are whole numbers, so a bias of 1 simply means "greater than 0". With y
        // pointing down and clockwise order, an edge going up is a left edge and a level one going
        // right is a top edge.
        int64_t a, b, c, bias;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        // E(P) = dx * (Py - Yi) - dy * (Px - Xi) = a * Px + b * Py + c
        edges[i] = Edge{-dy, dx, dy * X[i] - dx * Y[i], (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1};
    }

    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int rowFirst = static_cast<int>(std::max<int64_t>(CeilDiv(minY, kSub), pipe.clipY0));
    // One row past the lowest corner's floor is the end, which may include a row lying on the
    // bottom edge; the edge test below removes it.
    const int rowEnd = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, kSub) + 1, pipe.clipY1));
    if (rowFirst >= rowEnd)
        return;

    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = static_cast<double>(X[i]) / kSub;
        y[i] = static_cast<double>(Y[i]) / kSub;
    }
    const double fArea = static_cast<double>(area) / (kSub * kSub);

    const Texels* tex = pipe.texture;
    Plane sPlane{}, tPlane{};
    Filter filter = Filter::Point;
    soft::FetchSpanFn fetchAny = nullptr, fetchInRange = nullptr;
    int64_t ds = 0, dt = 0;
    if (tex) {
        const double tw = tex->width, th = tex->height;
        // The planes are in texels, not in 0..1, so their slopes can be compared with one texel
        // per pixel to choose the filter. The half-texel shift for linear filtering changes only
        // the start value.
        sPlane = MakePlane(x, y, fArea, v[0].u * tw, v[1].u * tw, v[2].u * tw);
        tPlane = MakePlane(x, y, fArea, v[0].v * th, v[1].v * th, v[2].v * th);
        filter = ChooseFilter(st, sPlane.dx, tPlane.dx, sPlane.dy, tPlane.dy);
        if (filter == Filter::Linear) {
            sPlane.f0 -= 0.5;
            tPlane.f0 -= 0.5;
        }
        fetchAny = soft::SelectFetchSpan(filter, st.addressU, st.addressV, false);
        fetchInRange = soft::SelectFetchSpan(filter, st.addressU, st.addressV, true);
        ds = ToFixed(sPlane.dx);
        dt = ToFixed(tPlane.dx);
    }
    Plane colorPlane[4]{};
    int32_t colorStep[4]{};
    if (!pipe.flat) {
        for (int ch = 0; ch < 4; ++ch) {
            colorPlane[ch] = MakePlane(x, y, fArea, Channel(v[0].color, ch) * 65536.0,
                                       Channel(v[1].color, ch) * 65536.0, Channel(v[2].color, ch) * 65536.0);
            colorStep[ch] = ToColorFixed(colorPlane[ch].dx);
        }
    }
    auto rampAt = [&](int px, int py) {
        soft::ColorRamp ramp;
        for (int ch = 0; ch < 4; ++ch) {
            // 0x8000 is one half in 16.16, so dropping the fraction rounds to the nearest colour
            // value.
            ramp.c[ch] = ToColorFixed(colorPlane[ch].At(px, py)) + 0x8000;
            ramp.dc[ch] = colorStep[ch];
        }
        return ramp;
    };
    const int linearExtra = filter == Filter::Linear ? 1 : 0;
    uint32_t* scratch = m_Scratch.data();

    for (int py = rowFirst; py < rowEnd; ++py) {
        const int64_t Py = static_cast<int64_t>(py) * kSub;
        int64_t left = pipe.clipX0, right = pipe.clipX1 - 1;  // inclusive
        // Each edge is solved for the columns it allows in this row. For an edge at x = 10 going
        // up four pixels, a is 1024 and k is -2621440, so left = 2621440 / 262144 = 10. The same
        // edge going down bounds a neighbour at floor(2621439 / 262144) = 9, so column 10 is drawn
        // once. A level edge keeps or rejects the whole row.
        for (const Edge& e : edges) {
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
        uint32_t* dst = m_Back.data() + static_cast<size_t>(py) * m_Width + px;

        if (tex) {
            // The start is taken from the planes anew for each row, so rounding errors of the step
            // add up only along one span.
            SpanSampler sp{tex->pixels.data(), tex->width, tex->height, ToFixed(sPlane.At(px, py)),
                           ToFixed(tPlane.At(px, py)), ds, dt};
            // Coordinates change evenly along the span, so checking both ends covers it all.
            // Linear filtering also reads the next texel: in a texture 64 wide, the last whole
            // texel may be 62, or 63 for point sampling.
            const int64_t s1 = sp.s + ds * (n - 1), t1 = sp.t + dt * (n - 1);
            const bool inRange = std::min(sp.s, s1) >= 0 && std::min(sp.t, t1) >= 0 &&
                                 (std::max(sp.s, s1) >> 32) + linearExtra < sp.width &&
                                 (std::max(sp.t, t1) >> 32) + linearExtra < sp.height;
            (inRange ? fetchInRange : fetchAny)(sp, scratch, n);
            if (pipe.flat) {
                if (!pipe.stageIdentity)
                    soft::CombineFlat(scratch, scratch, n, pipe.stage);
            } else {
                soft::CombineRamp(scratch, n, rampAt(px, py), st.colorOp, st.alphaOp);
            }
        } else if (pipe.flat) {
            soft::FillFlat(scratch, n, pipe.flatColor);
        } else {
            soft::FillRamp(scratch, n, rampAt(px, py));
        }
        pipe.blend(dst, scratch, n, pipe.alphaRef);
    }
}

} // namespace lumo
