// The software device against pixman, a well-tuned CPU compositor, on one
// reference frame at 1024 x 768 and on each of its layers alone: an opaque
// background copied 1:1, 200 alpha-blended 64 x 64 sprites, 2000 tinted
// additive 16 x 16 particles, 10 turned and scaled 256 x 256 sprites
// (bilinear), five lines of text, and, beside the frame, a full-screen
// blended picture at full and at half opacity.
//
// Fair by construction: both sides composite the same quads with the same
// filter and the same pixel centres (pixman's transforms are made from the
// quads the device is given); the text is the glyphs and
// positions the engine font hands the device, composited by pixman's glyph
// path. Formats: the device takes straight-alpha A8R8G8B8 textures into an
// X8R8G8B8 frame, pixman premultiplied a8r8g8b8 sources into an x8r8g8b8
// frame: the same bytes land in the frame. The "differ" column shows it: the
// share of pixels whose colour differs between the two by more than 4 of 255.
//
// Stable on a shared machine: every repetition makes a fresh device (or fresh
// pixman images) that draws its glyphs anew, the cases run interleaved in a
// new order each repetition, and the median of the repetitions is printed
// beside the fastest. Only ratios taken in the same run are worth comparing.
//
//   render_bench [--threads N] [--repetitions R] [--min-ms MS] [--only TEXT]
//
// --threads N: the device draws the layer table on N threads (default 1, a
// core against pixman's one), and the thread table goes up to N (and to 4
// at least, where the machine has the cores). --only TEXT runs only the cases
// whose names hold TEXT (for a profiler).

#include "Lumo/Device/GLDevice.h"
#include "Lumo/Device/RenderDeviceFactory.h"
#include "Lumo/Device/SoftwareDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/Font.h"
#include "Lumo/Graphics.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Sprite.h"
#include "Lumo/Texture.h"

#include <FreeImage.h>

#include <GL/gl.h>
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace lumo;

namespace {

// Draws one fixed scene through several renderers and compares their times. The scene, fonts and
// windows are built on first use and held in function-local statics, so the software, pixman and
// OpenGL benchmarks share the same pictures and placements. The benchmark argument is a layer
// number: it picks what DrawDeviceFrame and DrawPixmanFrame draw, and it ends up in the run's
// name. RatioReporter gathers times under those names while the library runs, and main prints the
// software to pixman comparison once all runs are over.
constexpr int kW = 1024, kH = 768;
constexpr double kPi = 3.14159265358979323846;

enum Layer : int { kAll = 0, kBackground, kSprites, kParticles, kRotated, kText, kBlended, kFaded, kLayerCount };
const char* const kLayerNames[kLayerCount] = {"frame",   "background", "sprites", "particles",
                                              "rotated", "text",       "blended", "blended 50%"};
bool InFrame(int layer, int part) { return layer == part || (layer == kAll && part <= kText); }

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;           // straight alpha, for the device
    std::vector<uint32_t> premultiplied;  // for pixman
};

// A linear congruential generator that relies on unsigned wrap-around at 32 bits. The lowest bits
// of such a generator repeat after short periods, so they are shifted out and callers get 24 bits.
// The caller's state moves on with each call.
uint32_t Rand(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// shape(x, y) in 0..1 coordinates returns the alpha; colours are gradients and noise.
template <typename Shape>
Image MakeImage(int w, int h, uint32_t seed, Shape shape) {
    Image img;
    img.w = w;
    img.h = h;
    // Widened before multiplying, so the product is formed in size_t rather than int.
    img.argb.resize(static_cast<size_t>(w) * h);
    img.premultiplied.resize(img.argb.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sampled at pixel centres, which keeps the shapes symmetric: in a 16-pixel picture
            // the coordinates run from 0.03125 to 0.96875.
            const double fx = (x + 0.5) / w, fy = (y + 0.5) / h;
            // One draw per pixel, 0 to 63, shared by the three channels, so the noise changes
            // brightness more than hue.
            const uint32_t noise = Rand(seed) & 0x3F;
            // Without the cap a bright pixel would spill into the next channel when packed: 199
            // from the gradient plus 63 of noise is 262, which needs nine bits.
            const uint32_t r = std::min<uint32_t>(255, static_cast<uint32_t>(fx * 200) + noise);
            const uint32_t g = std::min<uint32_t>(255, static_cast<uint32_t>(fy * 200) + noise);
            const uint32_t b = std::min<uint32_t>(255, static_cast<uint32_t>((1 - fx) * 150) + noise);
            // The shapes may return values outside 0..1, and the clamp turns these into fully
            // opaque or fully clear. Adding 0.5 rounds to nearest: 0.85 gives 217.25, stored as
            // 217.
            const uint32_t a = static_cast<uint32_t>(std::clamp(shape(fx, fy), 0.0, 1.0) * 255.0 + 0.5);
            const size_t i = static_cast<size_t>(y) * w + x;
            // The device multiplies by alpha while blending, but pixman's operators expect colour
            // already multiplied, so both forms are kept. The +127 rounds the division by 255: red
            // 200 at alpha 128 becomes 25727 / 255 = 100.
            img.argb[i] = (a << 24) | (r << 16) | (g << 8) | b;
            img.premultiplied[i] = (a << 24) | ((r * a + 127) / 255 << 16) | ((g * a + 127) / 255 << 8) |
                                   ((b * a + 127) / 255);
        }
    }
    return img;
}

// For sprites and particles x, y is the top left corner; for the rotated pictures it is the
// centre. The angle is in degrees, and the colour is a tint packed as ARGB.
struct Placement {
    float x, y;
    uint32_t color;
    float scale, angle;
};

struct Scene {
    Image background, sprite, particle, big, veil;
    std::vector<Placement> sprites, particles, rotated;

    Scene() {
        background = MakeImage(kW, kH, 1, [](double, double) { return 1.0; });
        sprite = MakeImage(64, 64, 2, [](double x, double y) {
            return 1.6 - 3.2 * std::hypot(x - 0.5, y - 0.5);  // opaque core, soft rim, clear corners
        });
        particle = MakeImage(16, 16, 3, [](double x, double y) {
            return 1.0 - 2.0 * std::hypot(x - 0.5, y - 0.5);
        });
        big = MakeImage(256, 256, 4, [](double x, double y) {
            return (std::fabs(x - 0.5) < 0.45 && std::fabs(y - 0.5) < 0.45) ? 0.85 : 0.0;
        });
        // A full-screen overlay: clear, half and opaque regions, and soft ramps between.
        veil = MakeImage(kW, kH, 5, [](double x, double y) { return 0.5 + 0.7 * std::sin(6 * x) * std::cos(4 * y); });
        uint32_t seed = 99;
        for (int i = 0; i < 200; ++i)
            sprites.push_back({static_cast<float>(Rand(seed) % (kW - 64)), static_cast<float>(Rand(seed) % (kH - 64)),
                               0xFFFFFFFFu, 1.0f, 0.0f});
        for (int i = 0; i < 2000; ++i) {
            const uint32_t tint = 0xFF000000u | (0x80u + Rand(seed) % 0x80u) << 16 | (0x80u + Rand(seed) % 0x80u) << 8 |
                                  (0x80u + Rand(seed) % 0x80u);
            particles.push_back({static_cast<float>(Rand(seed) % (kW - 16)), static_cast<float>(Rand(seed) % (kH - 16)),
                                 tint, 1.0f, 0.0f});
        }
        for (int i = 0; i < 10; ++i)
            rotated.push_back({static_cast<float>(150 + Rand(seed) % (kW - 300)),
                               static_cast<float>(150 + Rand(seed) % (kH - 300)), 0xFFFFFFFFu,
                               0.5f + (Rand(seed) % 100) / 100.0f, static_cast<float>(Rand(seed) % 360)});
    }
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

// ---- the quads, as both sides get them ----

// A w x h picture placed with its top-left pixel at (x, y): pixel centres lie
// on integers, so the edges are half a pixel before them.
void RectQuad(float x, float y, float w, float h, uint32_t color, Vertex q[4]) {
    q[0] = {x - 0.5f, y - 0.5f, 0.5f, 1.0f, color, 0.0f, 0.0f};
    q[1] = {x + w - 0.5f, y - 0.5f, 0.5f, 1.0f, color, 1.0f, 0.0f};
    q[2] = {x + w - 0.5f, y + h - 0.5f, 0.5f, 1.0f, color, 1.0f, 1.0f};
    q[3] = {x - 0.5f, y + h - 0.5f, 0.5f, 1.0f, color, 0.0f, 1.0f};
}

// A w x h picture turned by degrees about (cx, cy).
void TurnedQuad(const Placement& p, float w, float h, Vertex q[4]) {
    const double t = p.angle * kPi / 180.0;
    const float ax = static_cast<float>(w / 2 * std::cos(t)), ay = static_cast<float>(w / 2 * std::sin(t));
    const float bx = static_cast<float>(-h / 2 * std::sin(t)), by = static_cast<float>(h / 2 * std::cos(t));
    q[0] = {p.x - ax - bx, p.y - ay - by, 0.5f, 1.0f, p.color, 0.0f, 0.0f};
    q[1] = {p.x + ax - bx, p.y + ay - by, 0.5f, 1.0f, p.color, 1.0f, 0.0f};
    q[2] = {p.x + ax + bx, p.y + ay + by, 0.5f, 1.0f, p.color, 1.0f, 1.0f};
    q[3] = {p.x - ax + bx, p.y - ay + by, 0.5f, 1.0f, p.color, 0.0f, 1.0f};
}

float TurnedSize(const Placement& p) { return 256 * p.scale; }

// ---- text: five lines as the game draws them, one draw per line ----

#ifndef DEMO_DIR
#define DEMO_DIR "demo"
#endif
constexpr int kTextSize = 18;
constexpr uint32_t kTextColor = 0xFFFFF0D0u;

// With Center, x is the middle of the line; with TopLeft it is the left edge. In both cases y is
// the top of the line, not its baseline.
struct TextLine {
    const char* text;
    float x, y;
    DrawingAlignment::Alignment alignment;
};
// PixmanText keeps one glyph list per entry and loops to 5 as well, so the counts must change
// together.
const TextLine kTextLines[5] = {
    {"The Gloamery of Dr. Quillon", 512, 560, DrawingAlignment::Center},
    {"Click anywhere to continue...", 512, 590, DrawingAlignment::Center},
    {"Find the brass key, the sleeping owl and the green lantern", 100, 620, DrawingAlignment::TopLeft},
    {"12 / 25", 100, 650, DrawingAlignment::TopLeft},
    {"Chapter two: the greenhouse at dusk, \xC3\xA9t\xC3\xA9 1897", 100, 680, DrawingAlignment::TopLeft},
};

// The engine font, loaded from a description naming the demo's face.
struct BenchFont {
    ResourceManager store;
    Font* font = nullptr;
    BenchFont() {
        // Has to be a writable array, since mkstemp replaces the X characters in place with the
        // name it chose.
        char path[] = "/tmp/render-bench-font-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) return;
        const std::string description = std::string(DEMO_DIR) + "/FONTS/DejaVuSans.ttf\nDejaVu Sans\n" +
                                        std::to_string(kTextSize) + "\n";
        const bool written = write(fd, description.data(), description.size()) ==
                             static_cast<ssize_t>(description.size());
        // Closed before loading, so the loader opens a finished file by its name.
        close(fd);
        if (written) font = store.Load<Font>(path);
        unlink(path);
    }
};

// May return null; the text layer is then left out by both DrawDeviceFrame and PixmanText.
Font* TheFont() {
    static BenchFont font;
    return font.font;
}

void DrawText(RenderDevice& d) {
    if (Font* font = TheFont())
        for (const TextLine& line : kTextLines)
            font->DrawTextOn(d, 1.0f, 1.0f, kTextColor, line.text, Point2d(line.x, line.y), line.alignment);
}

// What the font hands a device for the five lines: its glyph pages and the
// quads cut from them. pixman composites exactly these.
class TextRecorder : public RenderDevice {
public:
    struct Page : DeviceTexture {
        int w, h;
        std::vector<uint32_t> pixels;
        Page(int w, int h, const uint32_t* p) : w(w), h(h), pixels(p, p + static_cast<size_t>(w) * h) {}
        int Width() const override { return w; }
        int Height() const override { return h; }
    };
    struct Quad {
        const Page* page;
        Vertex v[4];
    };
    std::vector<Page*> pages;
    std::vector<Quad> quads;

    const char* Name() const override { return "recorder"; }
    int Width() const override { return kW; }
    int Height() const override { return kH; }
    void Clear(uint32_t) override {}
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void Present() override {}
    void SetViewport(const Viewport&) override {}
    std::unique_ptr<DeviceTexture> CreateTexture(int w, int h, const uint32_t* pixels) override {
        auto page = std::make_unique<Page>(w, h, pixels);
        pages.push_back(page.get());
        return page;
    }
    bool UpdateTexture(DeviceTexture* texture, int x, int y, int w, int h, const uint32_t* pixels,
                       int pitch) override {
        auto* page = static_cast<Page*>(texture);
        for (int row = 0; row < h; ++row)
            std::memcpy(&page->pixels[static_cast<size_t>(y + row) * page->w + x], pixels + row * pitch, w * 4u);
        return true;
    }
    void SetTexture(DeviceTexture* texture) override { m_Bound = static_cast<Page*>(texture); }
    void DrawQuad(const Vertex quad[4]) override {
        Quad q{m_Bound, {}};
        std::copy(quad, quad + 4, q.v);
        quads.push_back(q);
    }
    bool Reset(int, int) override { return true; }
    bool ReadFrame(std::vector<uint32_t>&, int&, int&) override { return false; }

private:
    const Page* m_Bound = nullptr;
};

// ---- our device ----

struct DeviceTextures {
    std::unique_ptr<DeviceTexture> background, sprite, particle, big, veil;
    DeviceTextures(RenderDevice& d, const Scene& s)
        : background(d.CreateTexture(s.background.w, s.background.h, s.background.argb.data())),
          sprite(d.CreateTexture(s.sprite.w, s.sprite.h, s.sprite.argb.data())),
          particle(d.CreateTexture(s.particle.w, s.particle.h, s.particle.argb.data())),
          big(d.CreateTexture(s.big.w, s.big.h, s.big.argb.data())),
          veil(d.CreateTexture(s.veil.w, s.veil.h, s.veil.argb.data())) {}
};

// Sets the complete group of blending fields, because the background layer switches blending and
// testing off and the layers after it must not inherit that.
void Blend(RenderStates& st, BlendFactor src, BlendFactor dest) {
    st.alphaBlend = true;
    st.alphaTest = true;
    st.alphaRef = 0;
    st.srcBlend = src;
    st.destBlend = dest;
}

// How a frame differs from the one before it.
struct Variation {
    uint32_t clear = 0xFF000000u;
    float lastSpriteShift = 0;  // moves the last turned sprite
};

void DrawDeviceFrame(RenderDevice& d, const DeviceTextures& tex, const Scene& s, int layer,
                     const Variation& variation = Variation()) {
    Vertex q[4];
    d.BeginScene();
    d.Clear(variation.clear);
    RenderStates& st = d.MutableStates();
    st.magFilter = st.minFilter = Filter::Linear;
    st.addressU = st.addressV = AddressMode::Mirror;
    st.colorOp = st.alphaOp = StageOp::Modulate;
    if (InFrame(layer, kBackground)) {
        st.alphaBlend = st.alphaTest = false;
        d.SetTexture(tex.background.get());
        RectQuad(0, 0, kW, kH, 0xFFFFFFFFu, q);
        d.DrawQuad(q);
    }
    if (InFrame(layer, kSprites)) {
        Blend(st, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d.SetTexture(tex.sprite.get());
        for (const Placement& p : s.sprites) {
            RectQuad(p.x, p.y, 64, 64, p.color, q);
            d.DrawQuad(q);
        }
    }
    if (InFrame(layer, kParticles)) {
        Blend(st, BlendFactor::SrcAlpha, BlendFactor::One);
        d.SetTexture(tex.particle.get());
        for (const Placement& p : s.particles) {
            RectQuad(p.x, p.y, 16, 16, p.color, q);
            d.DrawQuad(q);
        }
    }
    if (InFrame(layer, kRotated)) {
        Blend(st, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d.SetTexture(tex.big.get());
        for (const Placement& p : s.rotated) {
            Placement moved = p;
            if (&p == &s.rotated.back()) moved.x += variation.lastSpriteShift;
            TurnedQuad(moved, TurnedSize(p), TurnedSize(p), q);
            d.DrawQuad(q);
        }
    }
    if (InFrame(layer, kText)) DrawText(d);
    if (layer == kBlended || layer == kFaded) {
        Blend(st, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d.SetTexture(tex.veil.get());
        RectQuad(0, 0, kW, kH, layer == kFaded ? 0x80FFFFFFu : 0xFFFFFFFFu, q);
        d.DrawQuad(q);
    }
    d.EndScene();
    d.Present();
}

// ---- pixman ----

pixman_image_t* Wrap(const Image& img, pixman_format_code_t format) {
    return pixman_image_create_bits(format, img.w, img.h, const_cast<uint32_t*>(img.premultiplied.data()),
                                    img.w * 4);
}

pixman_color_t PixmanColor(uint32_t argb) {
    auto channel = [&](int shift) { return static_cast<uint16_t>(((argb >> shift) & 0xFF) * 257); };
    return {channel(16), channel(8), channel(0), channel(24)};
}

// The glyphs the font gave the recorder, in pixman's glyph cache.
struct PixmanText {
    pixman_glyph_cache_t* cache = nullptr;
    pixman_image_t* colour = nullptr;
    std::vector<std::vector<pixman_glyph_t>> runs;  // one per colour change (one colour here)

    PixmanText() {
        TextRecorder recorder;
        DrawText(recorder);
        cache = pixman_glyph_cache_create();
        pixman_glyph_cache_freeze(cache);
        runs.emplace_back();
        std::map<std::vector<int>, const void*> known;
        for (const TextRecorder::Quad& q : recorder.quads) {
            if (!q.page) continue;
            const float size = static_cast<float>(q.page->w);
            const int tx = static_cast<int>(std::lround(q.v[0].u * size)), ty = static_cast<int>(std::lround(q.v[0].v * size));
            const int w = static_cast<int>(std::lround((q.v[2].u - q.v[0].u) * size));
            const int h = static_cast<int>(std::lround((q.v[2].v - q.v[0].v) * size));
            const int x = static_cast<int>(std::lround(q.v[0].x + 0.5f)), y = static_cast<int>(std::lround(q.v[0].y + 0.5f));
            const std::vector<int> key = {static_cast<int>(std::find(recorder.pages.begin(), recorder.pages.end(), q.page) -
                                                           recorder.pages.begin()), tx, ty, w, h};
            const void*& glyph = known[key];
            if (!glyph) {
                pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
                uint8_t* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask));
                const int stride = pixman_image_get_stride(mask);
                for (int row = 0; row < h; ++row)
                    for (int col = 0; col < w; ++col)
                        bits[row * stride + col] =
                            static_cast<uint8_t>(q.page->pixels[static_cast<size_t>(ty + row) * q.page->w + tx + col] >> 24);
                glyph = pixman_glyph_cache_insert(cache, nullptr, reinterpret_cast<void*>(known.size()), 0, 0, mask);
                pixman_image_unref(mask);
            }
            runs.back().push_back({x, y, glyph});
        }
        pixman_glyph_cache_thaw(cache);
        const pixman_color_t tint = PixmanColor(kTextColor);
        colour = pixman_image_create_solid_fill(&tint);
    }
    ~PixmanText() {
        if (colour) pixman_image_unref(colour);
        if (cache) pixman_glyph_cache_destroy(cache);
    }
    void Draw(pixman_image_t* dest) const {
        for (const auto& run : runs)
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, colour, dest, 0, 0, 0, 0, cache,
                                            static_cast<int>(run.size()), run.data());
    }
};

struct PixmanScene {
    const Scene& s;
    std::vector<uint32_t> frame, presented;
    pixman_image_t *dest, *background, *sprite, *particle, *big, *veil, *half;
    std::vector<pixman_image_t*> tints;
    struct Turned {
        pixman_transform_t transform;
        pixman_box32_t box;
    };
    std::vector<Turned> turned;
    PixmanText text;

    explicit PixmanScene(const Scene& s) : s(s), frame(static_cast<size_t>(kW) * kH), presented(frame.size()) {
        dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, frame.data(), kW * 4);
        background = Wrap(s.background, PIXMAN_x8r8g8b8);
        sprite = Wrap(s.sprite, PIXMAN_a8r8g8b8);
        particle = Wrap(s.particle, PIXMAN_a8r8g8b8);
        big = Wrap(s.big, PIXMAN_a8r8g8b8);
        veil = Wrap(s.veil, PIXMAN_a8r8g8b8);
        // Bilinear like the device's turned quads. Outside the picture
        // pixman reads clear texels, as the device's mirror addressing does
        // on this picture with its clear border; so pixman composites the
        // quad's bounding box, its fastest way to the same pixels.
        pixman_image_set_filter(big, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const pixman_color_t halfAlpha = {0x8080, 0x8080, 0x8080, 0x8080};
        half = pixman_image_create_solid_fill(&halfAlpha);
        for (const Placement& p : s.particles) {
            // The tint as a component-alpha mask: texel x colour, then added.
            const pixman_color_t tint = PixmanColor(p.color);
            tints.push_back(pixman_image_create_solid_fill(&tint));
            pixman_image_set_component_alpha(tints.back(), 1);
        }
        for (const Placement& p : s.rotated) {
            // Destination pixel centre (x + 0.5 in pixman, x for the device)
            // to texel: undo the turn and the scale about the quad's centre.
            const double t = p.angle * kPi / 180.0, c = std::cos(t), sn = std::sin(t);
            const double k = 256.0 / TurnedSize(p);
            const double cx = p.x + 0.5, cy = p.y + 0.5;
            Turned tu;
            pixman_transform_t& m = tu.transform;
            m.matrix[0][0] = pixman_double_to_fixed(c * k);
            m.matrix[0][1] = pixman_double_to_fixed(sn * k);
            m.matrix[0][2] = pixman_double_to_fixed(128.0 - (c * cx + sn * cy) * k);
            m.matrix[1][0] = pixman_double_to_fixed(-sn * k);
            m.matrix[1][1] = pixman_double_to_fixed(c * k);
            m.matrix[1][2] = pixman_double_to_fixed(128.0 - (-sn * cx + c * cy) * k);
            m.matrix[2][0] = m.matrix[2][1] = 0;
            m.matrix[2][2] = pixman_fixed_1;
            Vertex q[4];
            TurnedQuad(p, TurnedSize(p), TurnedSize(p), q);
            float x0 = kW, y0 = kH, x1 = 0, y1 = 0;
            for (const Vertex& v : q) {
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
            tu.box = {std::max(0, static_cast<int>(std::floor(x0))), std::max(0, static_cast<int>(std::floor(y0))),
                      std::min(kW, static_cast<int>(std::ceil(x1)) + 1), std::min(kH, static_cast<int>(std::ceil(y1)) + 1)};
            turned.push_back(tu);
        }
    }
    ~PixmanScene() {
        for (pixman_image_t* img : {dest, background, sprite, particle, big, veil, half})
            pixman_image_unref(img);
        for (pixman_image_t* img : tints) pixman_image_unref(img);
    }

    void Draw(int layer, uint32_t clear) {
        const pixman_color_t background = PixmanColor(clear);
        const pixman_box32_t all = {0, 0, kW, kH};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, dest, &background, 1, &all);
        if (InFrame(layer, kBackground))
            pixman_image_composite32(PIXMAN_OP_SRC, this->background, nullptr, dest, 0, 0, 0, 0, 0, 0, kW, kH);
        if (InFrame(layer, kSprites))
            for (const Placement& p : s.sprites)
                pixman_image_composite32(PIXMAN_OP_OVER, sprite, nullptr, dest, 0, 0, 0, 0, static_cast<int>(p.x),
                                         static_cast<int>(p.y), 64, 64);
        if (InFrame(layer, kParticles))
            for (size_t i = 0; i < s.particles.size(); ++i)
                pixman_image_composite32(PIXMAN_OP_ADD, particle, tints[i], dest, 0, 0, 0, 0,
                                         static_cast<int>(s.particles[i].x), static_cast<int>(s.particles[i].y), 16, 16);
        if (InFrame(layer, kRotated)) {
            for (Turned& t : turned) {
                pixman_image_set_transform(big, &t.transform);
                pixman_image_composite32(PIXMAN_OP_OVER, big, nullptr, dest, t.box.x1, t.box.y1, 0, 0, t.box.x1,
                                         t.box.y1, t.box.x2 - t.box.x1, t.box.y2 - t.box.y1);
            }
        }
        if (InFrame(layer, kText)) text.Draw(dest);
        if (layer == kBlended || layer == kFaded)
            pixman_image_composite32(PIXMAN_OP_OVER, veil, layer == kFaded ? half : nullptr, dest, 0, 0, 0, 0, 0, 0,
                                     kW, kH);
        // Presenting: the device keeps its presented frame apart from the next.
        std::copy(frame.begin(), frame.end(), presented.begin());
    }
};

// ---- the game's particle path: one sprite batch through the engine ----

// The particle layer as the game's particle systems draw it: the engine's
// software window, the particle picture loaded as a texture, and the 2000
// particles submitted as one Sprite::DrawBatch (one bind, one quad each),
// placed, scaled and tinted per particle.
struct EngineBatch {
    std::unique_ptr<Sprite> sprite;
    std::vector<SpriteInstance> particles;
    // Any failure returns early with sprite still null, which is the sign BM_ParticleBatch checks.
    EngineBatch() {
        // Set before the engine starts, since SDL reads them when it opens its video and audio.
        // They stay set for the rest of the process; BM_OpenGL, which needs a real display, is
        // registered earlier.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Graphics::rendererChoice = "soft";
        Graphics::headless = true;
        Engine* engine = Engine::Instance();
        engine->skipLogo = true;
        Graphics* video = engine->VideoDevice;
        if (!video || !video->Initialize(kW, kH, false, 0) || !video->ShowWindow("render_bench")) return;
        const Scene& s = TheScene();
        char path[] = "/tmp/render-bench-particle-XXXXXX.png";
        // The 4 is the length of ".png", which mkstemps must leave in place after the random part.
        const int fd = mkstemps(path, 4);
        if (fd < 0) return;
        close(fd);
        FIBITMAP* bitmap = FreeImage_Allocate(s.particle.w, s.particle.h, 32);
        for (int y = 0; y < s.particle.h; ++y)
            std::memcpy(FreeImage_GetScanLine(bitmap, s.particle.h - 1 - y), &s.particle.argb[static_cast<size_t>(y) * s.particle.w],
                        static_cast<size_t>(s.particle.w) * 4);
        const bool saved = FreeImage_Save(FIF_PNG, bitmap, path, 0);
        FreeImage_Unload(bitmap);
        Texture* texture = saved ? engine->Resources->Load<Texture>(path) : nullptr;
        unlink(path);
        if (!texture) return;
        sprite = std::make_unique<Sprite>(texture, Rect(0, 0, 1, 1));
        sprite->resizeTexture();
        sprite->blendType = 3;  // source alpha added, as the particle pictures are
        for (const Placement& p : s.particles)
            particles.push_back({Point2d(p.x, p.y), p.scale, p.angle,
                                 Color(((p.color >> 16) & 0xFF) / 255.0f, ((p.color >> 8) & 0xFF) / 255.0f,
                                       (p.color & 0xFF) / 255.0f, 1.0f)});
    }
};

EngineBatch& TheEngineBatch() {
    static EngineBatch batch;
    return batch;
}

// ---- OpenGL, when a window can be opened ----

struct GLWindow {
    RenderWindow window;
    bool tried = false;
};

GLWindow& TheGLWindow() {
    static GLWindow gl;
    if (!gl.tried) {
        gl.tried = true;
        if (std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            gl.window = OpenRenderWindow("gl", kW, kH, 32, 0);
    }
    return gl;
}

// ---- the harness ----

// One thing timed: prepare makes what a repetition draws with (a fresh
// device, images, textures) and returns the drawing of one frame; frame n
// must differ from frame n - 1 unless the case says otherwise.
struct Case {
    std::string name;
    std::function<std::function<void(uint32_t n)>()> prepare;
    std::vector<double> ms;  // per frame, one entry per repetition
    std::vector<uint32_t> lastFrame;  // a copy of what the last repetition drew, for comparing
    std::function<void(std::vector<uint32_t>&)> capture;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

struct Options {
    int threads = 1;
    int repetitions = 7;
    double minMs = 150;
    std::string only;
};

double TimeFrames(const std::function<void(uint32_t)>& draw, double minMs) {
    using Clock = std::chrono::steady_clock;
    // The first frames upload glyphs and touch the memory: not counted.
    draw(0);
    draw(1);
    uint32_t n = 2;
    const Clock::time_point start = Clock::now();
    double elapsed = 0;
    int frames = 0;
    do {
        draw(n++);
        ++frames;
        elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    } while (elapsed < minMs || frames < 5);
    return elapsed / frames;
}

// The share of pixels whose colour channels differ by more than 4.
double Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    size_t off = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 4) {
                ++off;
                break;
            }
    return 100.0 * off / a.size();
}

std::string Figure(const Case* c) {
    if (!c || c->ms.empty()) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f (%.3f)", Median(c->ms), Min(c->ms));
    return text;
}

std::unique_ptr<SoftwareDevice> MakeDevice(int threads) {
    auto device = std::make_unique<SoftwareDevice>(kW, kH);
    device->SetRenderThreads(threads);
    return device;
}

// Draws with our device; capture reads back what it presented last.
Case OursCase(const std::string& name, int layer, int threads, bool still = false, bool lastSpriteMoves = false) {
    Case c;
    c.name = name;
    auto device = std::make_shared<std::unique_ptr<SoftwareDevice>>();
    auto textures = std::make_shared<std::unique_ptr<DeviceTextures>>();
    c.prepare = [=] {
        textures->reset();
        *device = MakeDevice(threads);
        *textures = std::make_unique<DeviceTextures>(**device, TheScene());
        return [=](uint32_t n) {
            Variation v;
            if (lastSpriteMoves)
                v.lastSpriteShift = static_cast<float>(n & 1);
            else if (!still)
                v.clear |= n & 1;
            DrawDeviceFrame(**device, **textures, TheScene(), layer, v);
        };
    };
    c.capture = [=](std::vector<uint32_t>& pixels) {
        int w = 0, h = 0;
        if (*device) (*device)->ReadFrame(pixels, w, h);
    };
    return c;
}

Case PixmanCase(int layer) {
    Case c;
    c.name = std::string("pixman ") + kLayerNames[layer];
    auto scene = std::make_shared<std::unique_ptr<PixmanScene>>();
    c.prepare = [=] {
        scene->reset();
        *scene = std::make_unique<PixmanScene>(TheScene());
        return [=](uint32_t n) { (*scene)->Draw(layer, 0xFF000000u | (n & 1)); };
    };
    c.capture = [=](std::vector<uint32_t>& pixels) {
        if (*scene) pixels = (*scene)->presented;
    };
    return c;
}

Case EngineBatchCase() {
    Case c;
    c.name = "particles as the game draws them (one sprite batch)";
    c.prepare = [] {
        EngineBatch& batch = TheEngineBatch();
        if (!batch.sprite) return std::function<void(uint32_t)>();
        const float firstX = batch.particles[0].pos.X;
        return std::function<void(uint32_t)>([&batch, firstX](uint32_t n) {
            // The first particle moves a pixel to and fro: each frame is drawn.
            Graphics* video = Engine::Instance()->VideoDevice;
            batch.particles[0].pos.X = firstX + static_cast<float>(n & 1);
            video->ClearScreen();
            batch.sprite->DrawBatch(batch.particles.data(), batch.particles.size(), DrawingAlignment::TopLeft);
            video->SwapBuffers();
        });
    };
    return c;
}

Case OpenGLCase() {
    Case c;
    c.name = "OpenGL frame";
    auto textures = std::make_shared<std::unique_ptr<DeviceTextures>>();
    c.prepare = [=] {
        GLWindow& gl = TheGLWindow();
        if (!gl.window.device) return std::function<void(uint32_t)>();
        textures->reset();
        *textures = std::make_unique<DeviceTextures>(*gl.window.device, TheScene());
        return std::function<void(uint32_t)>([=](uint32_t n) {
            Variation v;
            v.clear |= n & 1;
            DrawDeviceFrame(*TheGLWindow().window.device, **textures, TheScene(), kAll, v);
            glFinish();
        });
    };
    return c;
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--threads" && hasValue)
            options.threads = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--repetitions" && hasValue)
            options.repetitions = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--min-ms" && hasValue)
            options.minMs = std::max(1.0, std::atof(argv[++i]));
        else if (arg == "--only" && hasValue)
            options.only = argv[++i];
        else {
            std::fprintf(stderr, "usage: render_bench [--threads N] [--repetitions R] [--min-ms MS] [--only TEXT]\n");
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options))
        return 2;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::vector<Case> cases;
    std::map<std::string, size_t> index;
    auto add = [&](Case c) {
        index[c.name] = cases.size();
        cases.push_back(std::move(c));
    };
    for (int layer = 0; layer < kLayerCount; ++layer) {
        add(OursCase(std::string("ours ") + kLayerNames[layer], layer, options.threads));
        add(PixmanCase(layer));
    }
    std::vector<int> scaling = {1};
    for (int t = 2; t <= std::max(options.threads, std::min(4, cores)); t *= 2) scaling.push_back(t);
    if (options.threads > scaling.back()) scaling.push_back(options.threads);
    for (int t : scaling)
        if (t != options.threads) add(OursCase("ours frame on " + std::to_string(t), kAll, t));
    add(OursCase("ours frame, the same again", kAll, options.threads, true));
    add(OursCase("ours frame, its last sprite moved", kAll, options.threads, false, true));
    add(EngineBatchCase());
    add(OpenGLCase());

    std::mt19937 shuffle(2024);
    std::vector<size_t> order(cases.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int rep = 0; rep < options.repetitions; ++rep) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (size_t i : order) {
            Case& c = cases[i];
            if (c.name.find(options.only) == std::string::npos) continue;
            const std::function<void(uint32_t)> draw = c.prepare();
            if (!draw) continue;
            c.ms.push_back(TimeFrames(draw, options.minMs));
            if (rep == options.repetitions - 1 && c.capture) c.capture(c.lastFrame);
        }
    }

    auto find = [&](const std::string& name) -> const Case* {
        auto it = index.find(name);
        return it == index.end() ? nullptr : &cases[it->second];
    };
    std::printf("render_bench: %d x %d, %d repetitions interleaved; ms per frame, median (fastest)\n", kW, kH,
                options.repetitions);
    std::printf("ours: the software device on %d thread%s (%d cores here); pixman %s on one\n\n", options.threads,
                options.threads == 1 ? "" : "s", cores, pixman_version_string());
    std::printf("%-12s %20s %20s %7s %7s\n", "layer", "ours ms", "pixman ms", "ratio", "differ");
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const Case* ours = find(std::string("ours ") + kLayerNames[layer]);
        const Case* px = find(std::string("pixman ") + kLayerNames[layer]);
        const double ratio = Median(ours->ms) / std::max(1e-9, Median(px->ms));
        const double off = Differing(ours->lastFrame, px->lastFrame);
        std::printf("%-12s %20s %20s %6.2fx %6.2f%%\n", kLayerNames[layer], Figure(ours).c_str(), Figure(px).c_str(),
                    ratio, off);
    }
    std::printf("\n%-12s %20s %9s\n", "threads", "ours frame ms", "speed-up");
    double one = 0;
    for (int t : scaling) {
        const Case* c = t == options.threads ? find("ours frame") : find("ours frame on " + std::to_string(t));
        if (t == 1) one = Median(c->ms);
        std::printf("%-12d %20s %8.2fx%s\n", t, Figure(c).c_str(), one / std::max(1e-9, Median(c->ms)),
                    t > cores ? "  (more threads than cores)" : "");
    }
    std::printf("\n");
    for (const char* name : {"ours frame, the same again", "ours frame, its last sprite moved",
                             "particles as the game draws them (one sprite batch)", "OpenGL frame"}) {
        const Case* c = find(name);
        std::printf("%-52s %20s\n", name, c && !c->ms.empty() ? Figure(c).c_str() : "not run (no window)");
    }
    return 0;
}
