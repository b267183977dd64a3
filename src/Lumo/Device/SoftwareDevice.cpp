#include "Lumo/Device/SoftwareDevice.h"

#include <SDL.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumo {

using soft::Texels;
using soft::kClear;
using soft::kQuad;
using soft::kRun;

class SoftwareDevice::Texture : public DeviceTexture {
public:
    Texture(std::weak_ptr<const Texture*> bound, int width, int height, std::vector<uint32_t>&& pixels, uint64_t serial)
        : m_Bound(std::move(bound)), texels(std::make_shared<Texels>(Texels{width, height, std::move(pixels)})),
          serial(serial) {}
    ~Texture() override {
        if (auto slot = m_Bound.lock())
            if (*slot == this)
                *slot = nullptr;
    }
    int Width() const override { return texels->width; }
    int Height() const override { return texels->height; }
    // The weak pointer keeps the slot's control block, so no other device's
    // slot can share it: comparing owners needs no lock.
    bool BelongsTo(const std::shared_ptr<const Texture*>& slot) const {
        return !m_Bound.owner_before(slot) && !slot.owner_before(m_Bound);
    }

private:
    std::weak_ptr<const Texture*> m_Bound;

public:
    std::shared_ptr<Texels> texels;
    uint64_t serial;  // of the content: no other texture or content of the device has it
};

namespace {

// A frame of more commands is not kept for comparison; it is drawn as it comes.
constexpr size_t kMaxKeptCommands = 1u << 16;
// Commands waiting to be drawn, and quads of runs kept, at most.
constexpr size_t kMaxPendingCommands = 1u << 16;
constexpr size_t kMaxKeptRunQuads = 1u << 18;

constexpr double kMaxCoordinate = 4194304.0;  // keeps the edge products inside 64 bits

bool Placeable(const Vertex q[4]) {
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(q[i].x) < kMaxCoordinate && std::fabs(q[i].y) < kMaxCoordinate))
            return false;
    return true;
}

bool IsFrameFormat(const SDL_PixelFormat* fmt) {
    // The alpha mask is left out of the test, so surfaces with and without alpha both take the
    // direct copy.
    return fmt->BitsPerPixel == 32 && fmt->Rmask == 0xFF0000u && fmt->Gmask == 0xFF00u && fmt->Bmask == 0xFFu;
}

// Writes a command past the caches where the processor allows it, so that no
// line is fetched from the core that read it last; see Record.
void Stream(soft::Command* to, const soft::Command& c) {
#if defined(__x86_64__)
    static_assert(sizeof(soft::Command) % 8 == 0, "a command is streamed 8 bytes at a time");
    long long words[sizeof(soft::Command) / 8];
    std::memcpy(words, &c, sizeof(soft::Command));
    long long* slot = reinterpret_cast<long long*>(to);
    for (size_t w = 0; w < sizeof(soft::Command) / 8; ++w)
        _mm_stream_si64(slot + w, words[w]);
#else
    *to = c;
#endif
}

// Streamed commands are seen by the other threads once this is done.
void EndStreaming() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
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

SoftwareDevice::SoftwareDevice(int width, int height, SDL_Surface* screen, bool destinationAlpha)
    : m_DestAlpha(destinationAlpha), m_Screen(screen),
      m_FollowVideoSurface(screen != nullptr && screen == SDL_GetVideoSurface()),
      m_Bound(std::make_shared<const Texture*>(nullptr)) {
    Reset(std::max(width, 1), std::max(height, 1));
}

SoftwareDevice::~SoftwareDevice() = default;

void SoftwareDevice::ForgetFrame() {
    m_Frame.clear();
    m_FrameQuads.clear();
    m_FrameTexels.clear();
    m_HeldTexels.clear();
    m_Drawn = 0;
}

bool SoftwareDevice::Reset(int width, int height) {
    if (m_SimulatedLevel == CooperativeLevel::Lost || width <= 0 || height <= 0)
        return false;
    m_Width = width;
    m_Height = height;
    m_Back.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    m_Front.assign(m_Back.size(), 0xFF000000u);
    m_BackStale = false;
    m_BackLost = false;
    m_InPlace = InPlace();
    m_FrameSurface = nullptr;
    m_HasFrame = false;
    m_InScene = false;
    ForgetFrame();
    m_Shown.clear();
    m_ShownQuads.clear();
    m_Reusable = false;
    m_Waiting = true;
    m_Repaint = true;
    m_States = RenderStates();
    *m_Bound = nullptr;
    SetViewport(Viewport{0, 0, width, height});
    if (m_FollowVideoSurface)
        m_Screen = SDL_GetVideoSurface();
    m_SimulatedLevel = CooperativeLevel::Ok;
    return true;
}

void SoftwareDevice::SetRenderThreads(int threads) {
    m_Raster.SetThreads(threads);
    m_StreamCommands = m_Raster.Threads() > 1;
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
    Command c = ClippedCommand(kClear);
    c.clearColor = argb;
    Record(c, nullptr);
}

bool SoftwareDevice::ClipsWholeBuffer() const {
    return m_ClipX0 == 0 && m_ClipY0 == 0 && m_ClipX1 == m_Width && m_ClipY1 == m_Height;
}

// While the frame repeats the presented one, commands are compared as they
// come; the first one that differs (or the first of a frame after one that
// was not kept) ends the comparing. A clear of the whole back buffer starts
// the frame's list afresh: nothing drawn before it shows.
//
// The render threads read the commands; a line of the list that one of them
// read last is slow to write again (it has to be fetched from that core), so
// with threads the commands are streamed past the caches. The texture's
// pixels are held once for a run of commands on it: no count of references
// changes for each command, as the render threads read the line that count
// is on. The threads that will draw the frame are woken as soon as it is
// known to need drawing.
void SoftwareDevice::Record(Command c, const Texture* texture, const Vertex* runQuads) {
    const bool restart = c.kind == kClear && ClipsWholeBuffer();
    if (restart) {
        ForgetFrame();
        m_Reusable = true;
    }
    if (c.kind == kRun)
        c.runFirst = static_cast<uint32_t>(m_FrameQuads.size() / 4);
    if (m_Waiting) {
        const size_t i = m_Frame.size();
        const bool same = i < m_Shown.size() && m_Shown[i] == c &&
                          (c.kind != kRun || std::memcmp(m_ShownQuads.data() + 4 * static_cast<size_t>(c.runFirst), runQuads,
                                                         4 * sizeof(Vertex) * c.runLength) == 0);
        if (!same) {
            m_Waiting = false;
            m_Reusable = restart || !m_Frame.empty();
            m_Raster.WakeUp();
        }
    }
    if (m_StreamCommands) {
        m_Frame.emplace_back();  // storage only
        Stream(&m_Frame.back(), c);
    } else {
        m_Frame.push_back(c);
    }
    const Texels* texels = texture ? texture->texels.get() : nullptr;
    m_FrameTexels.push_back(texels);
    if (texels && (m_HeldTexels.empty() || m_HeldTexels.back().get() != texels))
        m_HeldTexels.push_back(texture->texels);
    if (c.kind == kRun)
        m_FrameQuads.insert(m_FrameQuads.end(), runQuads, runQuads + 4 * static_cast<size_t>(c.runLength));
    if (m_Reusable && (m_Frame.size() > kMaxKeptCommands || m_FrameQuads.size() > 4 * kMaxKeptRunQuads))
        m_Reusable = false;
    if (!m_Reusable && !m_Waiting &&
        (m_Frame.size() - m_Drawn >= kMaxPendingCommands || m_FrameQuads.size() > 4 * kMaxKeptRunQuads))
        Flush();
}

SDL_Surface* SoftwareDevice::PresentTarget() const {
    return m_FollowVideoSurface ? SDL_GetVideoSurface() : m_Screen;
}

// A surface of the frame's format, size and row length, that needs no lock:
// the frame is drawn straight into it.
SDL_Surface* SoftwareDevice::InPlaceSurface(SDL_Surface* target) const {
    if (!target || !IsFrameFormat(target->format) || target->w != m_Width || target->h != m_Height ||
        target->pitch != m_Width * 4 || SDL_MUSTLOCK(target) || !target->pixels)
        return nullptr;
    return target;
}

bool SoftwareDevice::InPlaceStillThere() const {
    const SDL_Surface* surface = m_InPlace.surface;
    return surface && surface == PresentTarget() && surface->pixels == m_InPlace.pixels &&
           surface->w == m_InPlace.w && surface->h == m_InPlace.h && surface->pitch == m_InPlace.pitch;
}

// The buffer drawing goes to. A screen surface that becomes it takes the back
// buffer's picture over first, and gives it back when it stops being it; one
// replaced by a new video mode has taken the picture with it.
uint32_t* SoftwareDevice::DrawTarget() {
    SDL_Surface* wanted = InPlaceSurface(PresentTarget());
    if (m_InPlace.surface && !(InPlaceStillThere() && wanted == m_InPlace.surface)) {
        if (InPlaceStillThere())
            std::memcpy(m_Back.data(), m_InPlace.pixels, m_Back.size() * sizeof(uint32_t));
        else
            m_BackLost = true;
        m_InPlace = InPlace();
        m_BackStale = false;
    }
    if (wanted && !m_InPlace.surface) {
        std::memcpy(wanted->pixels, m_BackStale ? m_Front.data() : m_Back.data(), m_Back.size() * sizeof(uint32_t));
        m_InPlace = InPlace{wanted, wanted->pixels, wanted->w, wanted->h, wanted->pitch};
        m_BackStale = false;
    }
    return m_InPlace.surface ? static_cast<uint32_t*>(m_InPlace.pixels) : m_Back.data();
}

// Draws every command that waits; a back buffer that lost the presented
// frame to the one before gets it back where the commands do not cover it.
void SoftwareDevice::Flush() {
    const size_t pending = m_Frame.size() - m_Drawn;
    uint32_t* target = DrawTarget();
    if (pending == 0 && !m_BackStale)
        return;
    soft::RasterTarget t;
    t.pixels = target;
    t.width = m_Width;
    t.height = m_Height;
    t.destAlpha = m_DestAlpha;
    t.restore = m_BackStale ? m_Front.data() : nullptr;
    EndStreaming();
    m_Raster.Draw(t, m_Frame.data() + m_Drawn, m_FrameTexels.data() + m_Drawn, pending, m_FrameQuads.data());
    m_BackStale = false;
    m_BackLost = false;
    m_HeldTexels.clear();
    m_Drawn = m_Frame.size();
    if (pending > 0)
        m_Waiting = false;
    if (!m_Reusable)
        ForgetFrame();
}

const uint32_t* SoftwareDevice::BackBuffer() {
    Flush();
    return DrawTarget();
}

bool SoftwareDevice::BeginScene() {
    if (!Drawing() || m_InScene)
        return false;
    m_InScene = true;
    return true;
}

void SoftwareDevice::EndScene() { m_InScene = false; }

void SoftwareDevice::Present() {
    if (!Drawing())
        return;
    SDL_Surface* target = PresentTarget();
    const bool sameScreen =
        !m_Repaint && target == m_ShownOn && (!target || (target->w == m_ShownOnWidth && target->h == m_ShownOnHeight));
    // Waiting all along with every command matched: the picture is the one shown.
    const bool samePicture = m_Waiting && m_Frame.size() == m_Shown.size();
    if (samePicture) {
        if (sameScreen) {
            ForgetFrame();
            m_Reusable = false;
            ++m_FramesReused;
            return;
        }
        // The back buffer (or, when it is stale, the presented frame) holds
        // this picture, unless a new video mode took it: then it is drawn
        // again from the commands, which all wait still.
        DrawTarget();
        if (m_BackLost)
            Flush();
    } else {
        Flush();
        if (m_Reusable) {
            m_Shown.swap(m_Frame);
            m_ShownQuads.swap(m_FrameQuads);
        } else {
            m_Shown.clear();
            m_ShownQuads.clear();
        }
    }
    ForgetFrame();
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
        if (target == m_InPlace.surface) {
            // Drawn where it is shown: no copy at all.
            m_FrameSurface = target;
        } else {
            uint32_t* frame = m_BackStale ? m_Front.data() : m_Back.data();
            const bool whole = target->w >= m_Width && target->h >= m_Height;
            const int w = std::min(m_Width, target->w), h = std::min(m_Height, target->h);
            if (whole) {
                // The surface keeps the presented frame; no copy of our own.
                if (CopyFrame(frame, m_Width, m_Height, target, true))
                    m_FrameSurface = target;
            } else {
                std::vector<uint32_t> part(static_cast<size_t>(w) * h);
                for (int y = 0; y < h; ++y)
                    std::memcpy(part.data() + static_cast<size_t>(y) * w, frame + static_cast<size_t>(y) * m_Width,
                                static_cast<size_t>(w) * 4);
                CopyFrame(part.data(), w, h, target, true);
            }
        }
        if (target == SDL_GetVideoSurface())
            SDL_Flip(target);
    }
    if (!m_FrameSurface && !m_BackStale) {
        // The presented frame goes aside as it is, and the next is drawn in
        // the other buffer, which gets the presented one back only where the
        // next frame does not cover it.
        m_Back.swap(m_Front);
        m_BackStale = true;
    }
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
    return CreateTexture(width, height, std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height));
}

std::unique_ptr<DeviceTexture> SoftwareDevice::CreateTexture(int width, int height, std::vector<uint32_t>&& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
        return nullptr;
    return std::make_unique<Texture>(m_Bound, width, height, std::move(pixels), ++m_LastSerial);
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

SoftwareDevice::Command SoftwareDevice::ClippedCommand(uint32_t kind) const {
    Command c;
    c.kind = kind;
    c.clip[0] = m_ClipX0;
    c.clip[1] = m_ClipY0;
    c.clip[2] = m_ClipX1;
    c.clip[3] = m_ClipY1;
    return c;
}

SoftwareDevice::Command SoftwareDevice::QuadCommand() const {
    Command c = ClippedCommand(kQuad);
    c.states = m_States;
    const Texture* tex = *m_Bound;
    c.texture = tex ? tex->serial : 0;
    return c;
}

void SoftwareDevice::DrawQuad(const Vertex given[4]) {
    if (!Drawing() || m_ClipX0 >= m_ClipX1 || m_ClipY0 >= m_ClipY1)
        return;
    Command c = QuadCommand();
    Place(given, c.quad);
    if (!Placeable(c.quad))
        return;
    Record(c, *m_Bound);
}

// One command for the lot; a quad too far out to place is left out, as
// DrawQuad leaves it out.
void SoftwareDevice::DrawQuads(const Vertex* quads, int count) {
    if (!Drawing() || m_ClipX0 >= m_ClipX1 || m_ClipY0 >= m_ClipY1 || count <= 0 || !quads)
        return;
    std::vector<Vertex>& placed = m_RunScratch;
    placed.resize(4 * static_cast<size_t>(count));
    size_t n = 0;
    for (int i = 0; i < count; ++i) {
        Place(quads + 4 * i, &placed[4 * n]);
        if (Placeable(&placed[4 * n]))
            ++n;
    }
    if (n == 0)
        return;
    if (n == 1) {
        Command c = QuadCommand();
        std::copy(placed.begin(), placed.begin() + 4, c.quad);
        Record(c, *m_Bound);
        return;
    }
    Command c = QuadCommand();
    c.kind = kRun;
    c.runLength = static_cast<uint32_t>(n);
    Record(c, *m_Bound, placed.data());
}

} // namespace lumo
