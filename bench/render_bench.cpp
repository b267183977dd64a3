// One reference frame at 1024 x 768: an opaque background, 200 alpha-blended
// 64 x 64 sprites, 2000 additive 16 x 16 particles and 10 rotated, scaled
// 256 x 256 sprites, and five lines of text in an 18-pixel face. Drawn by the software device, by pixman as a yardstick
// for a well-tuned CPU compositor, and by the OpenGL device when a display is
// there. Each layer is also timed alone. The software device is also timed
// showing the same frame again (what a still scene costs it) and a frame that
// differs from the last only in its last sprite.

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
#include <ft2build.h>
#include FT_FREETYPE_H
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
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

// The values serve as benchmark arguments, as indexes into kLayerNames and as the suffix Summary
// looks up, so a new layer goes before kLayerCount, with its name at the same place in the table.
enum Layer : int { kAll = 0, kBackground, kSprites, kParticles, kRotated, kText, kLayerCount };
const char* const kLayerNames[kLayerCount] = {"frame", "background", "sprites", "particles", "rotated", "text"};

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
    Image background, sprite, particle, big;
    std::vector<Placement> sprites, particles, rotated;

    // Fixed seeds give each picture its own noise. The positions are whole numbers, which lets the
    // pixman side cast them to int without moving anything.
    Scene() {
        background = MakeImage(kW, kH, 1, [](double, double) { return 1.0; });
        // Alpha reaches 1 at a distance of 0.1875 from the middle (12 of 64 pixels) and 0 at 0.5,
        // so one sprite holds opaque, partly clear and empty texels.
        sprite = MakeImage(64, 64, 2, [](double x, double y) {
            return 1.6 - 3.2 * std::hypot(x - 0.5, y - 0.5);  // opaque core, soft rim, clear corners
        });
        particle = MakeImage(16, 16, 3, [](double x, double y) {
            return 1.0 - 2.0 * std::hypot(x - 0.5, y - 0.5);
        });
        // A flat 0.85 inside a clear border 13 pixels wide. The border keeps the visible edge
        // inside the picture, where bilinear filtering softens it when the sprite is turned.
        big = MakeImage(256, 256, 4, [](double x, double y) {
            return (std::fabs(x - 0.5) < 0.45 && std::fabs(y - 0.5) < 0.45) ? 0.85 : 0.0;
        });
        uint32_t seed = 99;
        // The modulus leaves room for the sprite's own size: the largest x is 959, and 959 + 64
        // still lies within 1024, so no sprite is clipped.
        for (int i = 0; i < 200; ++i)
            sprites.push_back({static_cast<float>(Rand(seed) % (kW - 64)), static_cast<float>(Rand(seed) % (kH - 64)),
                               0xFFFFFFFFu, 1.0f, 0.0f});
        for (int i = 0; i < 2000; ++i) {
            // Each colour channel falls in 128 to 255, so no particle is tinted near black and
            // every one adds visible light. Alpha stays at 255.
            const uint32_t tint = 0xFF000000u | (0x80u + Rand(seed) % 0x80u) << 16 | (0x80u + Rand(seed) % 0x80u) << 8 |
                                  (0x80u + Rand(seed) % 0x80u);
            particles.push_back({static_cast<float>(Rand(seed) % (kW - 16)), static_cast<float>(Rand(seed) % (kH - 16)),
                                 tint, 1.0f, 0.0f});
        }
        // Centres keep 150 pixels from the edges and scales run from 0.5 to 1.49. A large turned
        // sprite can still reach past the edge, which DrawPixmanFrame allows for when it limits
        // its box.
        for (int i = 0; i < 10; ++i)
            rotated.push_back({static_cast<float>(150 + Rand(seed) % (kW - 300)),
                               static_cast<float>(150 + Rand(seed) % (kH - 300)), 0xFFFFFFFFu,
                               0.5f + (Rand(seed) % 100) / 100.0f, static_cast<float>(Rand(seed) % 360)});
    }
};

// Built on the first call and never changed afterwards. The pixman images point straight into its
// pixels, so it has to outlive them, which a static does.
const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

// ---- text: five lines as the game draws them, one draw per line ----

#ifndef DEMO_DIR
#define DEMO_DIR "demo"
#endif
constexpr int kTextSize = 18;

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

// ---- the render device ----

struct DeviceTextures {
    std::unique_ptr<DeviceTexture> background, sprite, particle, big;
    DeviceTextures(RenderDevice& d, const Scene& s)
        : background(d.CreateTexture(s.background.w, s.background.h, s.background.argb.data())),
          sprite(d.CreateTexture(s.sprite.w, s.sprite.h, s.sprite.argb.data())),
          particle(d.CreateTexture(s.particle.w, s.particle.h, s.particle.argb.data())),
          big(d.CreateTexture(s.big.w, s.big.h, s.big.argb.data())) {}
};

// Moves the rectangle half a pixel up and left. With pixel centres at whole coordinates, x = 100
// and a width of 64 span 99.5 to 163.5, which covers pixels 100 to 163 and puts each texel centre
// on a pixel centre.
void DrawRect(RenderDevice& d, float x, float y, float w, float h, uint32_t color) {
    const Vertex q[4] = {{x - 0.5f, y - 0.5f, 0.5f, 1.0f, color, 0.0f, 0.0f},
                         {x + w - 0.5f, y - 0.5f, 0.5f, 1.0f, color, 1.0f, 0.0f},
                         {x + w - 0.5f, y + h - 0.5f, 0.5f, 1.0f, color, 1.0f, 1.0f},
                         {x - 0.5f, y + h - 0.5f, 0.5f, 1.0f, color, 0.0f, 1.0f}};
    d.DrawQuad(q);
}

// Turns the half-width and half-height vectors, a and b, and reaches the four corners as the
// centre plus or minus each. With y pointing down the turn is clockwise: at 90 degrees and 256 x
// 256, a is (0, 128) and b is (-128, 0), so the picture's top left lands at (cx + 128, cy - 128).
void DrawTurned(RenderDevice& d, float cx, float cy, float w, float h, float degrees, uint32_t color) {
    const double t = degrees * kPi / 180.0;
    const float ax = static_cast<float>(w / 2 * std::cos(t)), ay = static_cast<float>(w / 2 * std::sin(t));
    const float bx = static_cast<float>(-h / 2 * std::sin(t)), by = static_cast<float>(h / 2 * std::cos(t));
    const Vertex q[4] = {{cx - ax - bx, cy - ay - by, 0.5f, 1.0f, color, 0.0f, 0.0f},
                         {cx + ax - bx, cy + ay - by, 0.5f, 1.0f, color, 1.0f, 0.0f},
                         {cx + ax + bx, cy + ay + by, 0.5f, 1.0f, color, 1.0f, 1.0f},
                         {cx - ax + bx, cy - ay + by, 0.5f, 1.0f, color, 0.0f, 1.0f}};
    d.DrawQuad(q);
}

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
    float lastSpriteShift = 0;  // moves the last rotated sprite
};

// Draws one layer, or with kAll all of them from back to front; blending depends on what is
// already there, so the order is part of the picture. The states are set anew each frame and
// changed through a live reference, so each layer sets its own before its first quad.
void DrawDeviceFrame(RenderDevice& d, const DeviceTextures& tex, const Scene& s, int layer,
                     const Variation& variation = Variation()) {
    d.BeginScene();
    d.Clear(variation.clear);
    RenderStates& st = d.MutableStates();
    st.magFilter = st.minFilter = Filter::Linear;
    // Mirroring makes filtering at a picture's edge read the same edge again instead of the
    // opposite one.
    st.addressU = st.addressV = AddressMode::Mirror;
    st.colorOp = st.alphaOp = StageOp::Modulate;
    if (layer == kAll || layer == kBackground) {
        st.alphaBlend = st.alphaTest = false;
        d.SetTexture(tex.background.get());
        DrawRect(d, 0, 0, kW, kH, 0xFFFFFFFFu);
    }
    if (layer == kAll || layer == kSprites) {
        Blend(st, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d.SetTexture(tex.sprite.get());
        for (const Placement& p : s.sprites)
            DrawRect(d, p.x, p.y, 64, 64, p.color);
    }
    if (layer == kAll || layer == kParticles) {
        Blend(st, BlendFactor::SrcAlpha, BlendFactor::One);
        d.SetTexture(tex.particle.get());
        for (const Placement& p : s.particles)
            DrawRect(d, p.x, p.y, 16, 16, p.color);
    }
    if (layer == kAll || layer == kRotated) {
        Blend(st, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d.SetTexture(tex.big.get());
        // The loop goes by reference, so comparing addresses finds the last sprite. Only that one
        // takes the shift, and the sprites before it stay identical from frame to frame.
        for (const Placement& p : s.rotated)
            DrawTurned(d, p.x + (&p == &s.rotated.back() ? variation.lastSpriteShift : 0.0f), p.y, 256 * p.scale,
                       256 * p.scale, p.angle, p.color);
    }
    if (layer == kAll || layer == kText) {
        if (Font* font = TheFont())
            for (const TextLine& line : kTextLines)
                font->DrawTextOn(d, 1.0f, 1.0f, 0xFFFFF0D0u, line.text, Point2d(line.x, line.y), line.alignment);
    }
    d.EndScene();
    d.Present();
}

// Every frame differs from the last (the clear colour alternates), so the
// device draws each in full.
void BM_Software(benchmark::State& state) {
    const Scene& scene = TheScene();
    SoftwareDevice device(kW, kH);
    DeviceTextures tex(device, scene);
    uint32_t frame = 0;
    for (auto _ : state) {
        Variation v;
        // Flips the lowest blue bit: 0xFF000001, then 0xFF000000, and so on. In the whole frame
        // the opaque background covers it, so the drawing work stays the same.
        v.clear |= ++frame & 1;
        DrawDeviceFrame(device, tex, scene, static_cast<int>(state.range(0)), v);
        benchmark::DoNotOptimize(device.BackBuffer());
    }
    state.SetLabel(kLayerNames[state.range(0)]);
}

// The same frame again and again: after the first, the device only compares.
void BM_SoftwareStill(benchmark::State& state) {
    const Scene& scene = TheScene();
    SoftwareDevice device(kW, kH);
    DeviceTextures tex(device, scene);
    for (auto _ : state) {
        DrawDeviceFrame(device, tex, scene, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(device.BackBuffer());
    }
    // Divided by the number of iterations, so a value close to 1 says that nearly every frame was
    // reused; 999 reused out of 1000 shows as 0.999.
    state.counters["reused"] = benchmark::Counter(static_cast<double>(device.FramesReused()),
                                                  benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(kLayerNames[state.range(0)]) + ", the same frame again");
}

// Frames the same as the last up to their last rotated sprite: everything
// before it waits, then is drawn. The cost over BM_Software/0 is that of
// waiting.
void BM_SoftwareLastSpriteMoved(benchmark::State& state) {
    const Scene& scene = TheScene();
    SoftwareDevice device(kW, kH);
    DeviceTextures tex(device, scene);
    uint32_t frame = 0;
    for (auto _ : state) {
        Variation v;
        // Alternates between 1 and 0 pixels, so neighbouring frames always differ. The text is
        // drawn after this sprite, so it too follows the first difference.
        v.lastSpriteShift = static_cast<float>(++frame & 1);
        DrawDeviceFrame(device, tex, scene, kAll, v);
        benchmark::DoNotOptimize(device.BackBuffer());
    }
    state.SetLabel("frame, its last sprite moved");
}

// ---- pixman ----

struct PixmanScene {
    // The order matters: presented takes its size from frame, which must be constructed first.
    std::vector<uint32_t> frame, presented;
    pixman_image_t *dest, *background, *sprite, *particle, *big;
    explicit PixmanScene(const Scene& s) : frame(static_cast<size_t>(kW) * kH), presented(frame.size()) {
        dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, frame.data(), kW * 4);
        background = Wrap(s.background, PIXMAN_x8r8g8b8);
        sprite = Wrap(s.sprite, PIXMAN_a8r8g8b8);
        particle = Wrap(s.particle, PIXMAN_a8r8g8b8);
        big = Wrap(s.big, PIXMAN_a8r8g8b8);
        // Only this picture is scaled and turned, so only it needs filtering, in line with the
        // linear filter set on the device.
        pixman_image_set_filter(big, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    ~PixmanScene() {
        for (pixman_image_t* img : {dest, background, sprite, particle, big})
            pixman_image_unref(img);
    }
    // The cast is there because pixman takes a non-const pointer; these images are used only as
    // sources. The stride is given in bytes, four per pixel.
    static pixman_image_t* Wrap(const Image& img, pixman_format_code_t format) {
        return pixman_image_create_bits(format, img.w, img.h, const_cast<uint32_t*>(img.premultiplied.data()),
                                        img.w * 4);
    }
};

// The same lines through pixman's glyph cache, glyphs rendered by FreeType
// from the same face at the same pixel size.
struct PixmanText {
    pixman_glyph_cache_t* cache = nullptr;
    pixman_image_t* colour = nullptr;
    std::vector<pixman_glyph_t> glyphs[5];

    PixmanText() {
        Font* font = TheFont();
        FT_Library library = nullptr;
        // FreeType gives the descender as a negative number, so subtracting it below adds its
        // depth. With 1000 units per em, an ascender of 900 and a descender of -300, a height of
        // 18 asks for 18 * 1000 / 1200 = 15 pixels.
        FT_Face face = nullptr;
        if (!font || FT_Init_FreeType(&library) != 0) return;
        if (FT_New_Face(library, font->FaceFile().c_str(), 0, &face) != 0) {
            FT_Done_FreeType(library);
            return;
        }
        // The face's cell (ascent + descent) is the font's height in pixels.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->m_FontSize * face->units_per_EM /
                                                         (face->ascender - face->descender)));
        cache = pixman_glyph_cache_create();
        // Pixman accepts new glyphs only while the cache is frozen, and freezing also keeps it
        // from dropping any during the loop.
        pixman_glyph_cache_freeze(cache);
        for (int i = 0; i < 5; ++i) {
            // UTF-8 never has more characters than bytes, so the byte length plus one is always
            // enough; the vector is then cut to the count returned.
            std::vector<Uint32> codes(std::strlen(kTextLines[i].text) + 1);
            codes.resize(static_cast<size_t>(Utf8ToUnicodeStr(kTextLines[i].text, codes.data(), codes.size())));
            int pen = 0;
            for (Uint32 c : codes) {
                // Loaded even when the glyph is already cached, because the advance is read from
                // the slot. A character that fails to load is skipped and the pen stays put.
                if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
                const FT_GlyphSlot slot = face->glyph;
                // One face at one size fills the cache, so the character code alone identifies a
                // glyph and the font key can be null.
                void* key = reinterpret_cast<void*>(static_cast<uintptr_t>(c));
                const void* glyph = pixman_glyph_cache_lookup(cache, nullptr, key);
                if (!glyph && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
                    const int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
                    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
                    uint8_t* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask));
                    // Pixman pads rows to four bytes, so a mask 10 pixels wide has a stride of 12.
                    // The two bitmaps can differ in row length and are copied row by row.
                    const int stride = pixman_image_get_stride(mask);
                    for (int y = 0; y < h; ++y)
                        std::memcpy(bits + y * stride, slot->bitmap.buffer + y * slot->bitmap.pitch, w);
                    // Pixman subtracts this origin from the glyph's position, hence the minus
                    // sign: a glyph with left 1 and top 13 starts one pixel right of the pen and
                    // 13 above the baseline. The cache keeps its own copy, so the mask is released
                    // at once.
                    glyph = pixman_glyph_cache_insert(cache, nullptr, key, -slot->bitmap_left, slot->bitmap_top, mask);
                    pixman_image_unref(mask);
                }
                // A space has no bitmap and adds no glyph, but its advance still moves the pen.
                if (glyph) glyphs[i].push_back({pen, 0, glyph});
                // The advance is in 1/64 pixel, so 640 moves the pen by 10.
                pen += static_cast<int>(slot->advance.x >> 6);
            }
            // The pen now holds the whole width of the line, which centring needs; that is why the
            // glyphs are first placed from 0 and moved afterwards.
            const int x = static_cast<int>(kTextLines[i].alignment == DrawingAlignment::Center
                                               ? kTextLines[i].x - pen / 2.0f
                                               : kTextLines[i].x);
            for (pixman_glyph_t& g : glyphs[i]) {
                g.x += x;
                // Glyphs hang from the baseline, while the table gives the top of the line: with
                // an ascent of 14, a line at 560 has its baseline at 574.
                g.y = static_cast<int>(kTextLines[i].y) + font->Ascent();
            }
        }
        pixman_glyph_cache_thaw(cache);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        // The device's text colour 0xFFFFF0D0 with each byte doubled to 16 bits, in the order red,
        // green, blue, alpha.
        const pixman_color_t tint = {0xFFFF, 0xF0F0, 0xD0D0, 0xFFFF};
        colour = pixman_image_create_solid_fill(&tint);
    }
    ~PixmanText() {
        if (colour) pixman_image_unref(colour);
        if (cache) pixman_glyph_cache_destroy(cache);
    }
    void Draw(pixman_image_t* dest) const {
        if (!cache) return;
        for (const auto& line : glyphs)
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, colour, dest, 0, 0, 0, 0, cache,
                                            static_cast<int>(line.size()), line.data());
    }
};

// Built by the first frame that draws text and shared by the later ones; it needs TheFont for the
// face and the metrics.
const PixmanText& ThePixmanText() {
    static const PixmanText text;
    return text;
}

// Follows DrawDeviceFrame layer by layer: SRC for the opaque background, OVER for source alpha
// blending and ADD for additive blending, the last two on premultiplied pictures.
void DrawPixmanFrame(PixmanScene& px, const Scene& s, int layer) {
    const pixman_color_t black = {0, 0, 0, 0xFFFF};
    const pixman_box32_t all = {0, 0, kW, kH};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, px.dest, &black, 1, &all);
    if (layer == kAll || layer == kBackground)
        pixman_image_composite32(PIXMAN_OP_SRC, px.background, nullptr, px.dest, 0, 0, 0, 0, 0, 0, kW, kH);
    if (layer == kAll || layer == kSprites)
        for (const Placement& p : s.sprites)
            pixman_image_composite32(PIXMAN_OP_OVER, px.sprite, nullptr, px.dest, 0, 0, 0, 0,
                                     static_cast<int>(p.x), static_cast<int>(p.y), 64, 64);
    if (layer == kAll || layer == kParticles) {
        // Multiplying by 257 widens a byte to 16 bits exactly: 0x80 becomes 0x8080 and 0xFF
        // becomes 0xFFFF. Without component alpha only the mask's alpha would count and the tint
        // would be lost.
        for (const Placement& p : s.particles) {
            // The tint as a component-alpha mask: texel x colour, then added.
            const pixman_color_t tint = {static_cast<uint16_t>(((p.color >> 16) & 0xFF) * 257),
                                         static_cast<uint16_t>(((p.color >> 8) & 0xFF) * 257),
                                         static_cast<uint16_t>((p.color & 0xFF) * 257),
                                         static_cast<uint16_t>((p.color >> 24) * 257)};
            pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
            pixman_image_set_component_alpha(mask, 1);
            pixman_image_composite32(PIXMAN_OP_ADD, px.particle, mask, px.dest, 0, 0, 0, 0,
                                     static_cast<int>(p.x), static_cast<int>(p.y), 16, 16);
            pixman_image_unref(mask);
        }
    }
    if (layer == kAll || layer == kRotated) {
        for (const Placement& p : s.rotated) {
            // Destination pixel to texel: undo the turn and the scale about the centre.
            const double t = p.angle * kPi / 180.0, c = std::cos(t), sn = std::sin(t);
            // Pixman's matrix runs from destination to source, so it holds the inverse scale. At
            // angle 0 and scale 0.5, k is 2: with the centre at x = 400, pixel 410 reads texel 410
            // * 2 + 128 - 800 = 148, twenty texels from the middle.
            const double k = 1.0 / p.scale;
            pixman_transform_t m;
            m.matrix[0][0] = pixman_double_to_fixed(c * k);
            m.matrix[0][1] = pixman_double_to_fixed(sn * k);
            m.matrix[0][2] = pixman_double_to_fixed(128.0 - (c * p.x + sn * p.y) * k);
            m.matrix[1][0] = pixman_double_to_fixed(-sn * k);
            m.matrix[1][1] = pixman_double_to_fixed(c * k);
            m.matrix[1][2] = pixman_double_to_fixed(128.0 - (-sn * p.x + c * p.y) * k);
            m.matrix[2][0] = m.matrix[2][1] = 0;
            m.matrix[2][2] = pixman_fixed_1;
            pixman_image_set_transform(px.big, &m);
            // Half the side of the upright box around the turned square. At scale 1 it is 128 at 0
            // degrees and about 181 at 45.
            const double half = 128.0 * p.scale * (std::fabs(c) + std::fabs(sn));
            // The box is cut to the frame, and the extra 1 makes up for truncation on the far
            // side. The same x0, y0 is passed as source and destination origin, because the matrix
            // expects frame coordinates.
            const int x0 = std::max(0, static_cast<int>(p.x - half)), y0 = std::max(0, static_cast<int>(p.y - half));
            const int x1 = std::min(kW, static_cast<int>(p.x + half) + 1), y1 = std::min(kH, static_cast<int>(p.y + half) + 1);
            pixman_image_composite32(PIXMAN_OP_OVER, px.big, nullptr, px.dest, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        }
    }
    if (layer == kAll || layer == kText) ThePixmanText().Draw(px.dest);
    // Presenting: the software device copies its finished frame aside as well.
    std::copy(px.frame.begin(), px.frame.end(), px.presented.begin());
}

void BM_Pixman(benchmark::State& state) {
    const Scene& scene = TheScene();
    PixmanScene px(scene);
    for (auto _ : state) {
        DrawPixmanFrame(px, scene, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(px.frame.data());
    }
    state.SetLabel(kLayerNames[state.range(0)]);
}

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

void BM_ParticleBatch(benchmark::State& state) {
    // Static, so the engine and its window are set up once, however often the library calls this
    // function to settle on an iteration count.
    static EngineBatch batch;
    if (!batch.sprite) {
        state.SkipWithError("no engine window");
        return;
    }
    Graphics* video = Engine::Instance()->VideoDevice;
    const float firstX = batch.particles[0].pos.X;
    uint32_t frame = 0;
    for (auto _ : state) {
        // The first particle moves a pixel to and fro: each frame is drawn.
        batch.particles[0].pos.X = firstX + static_cast<float>(++frame & 1);
        video->ClearScreen();
        batch.sprite->DrawBatch(batch.particles.data(), batch.particles.size(), DrawingAlignment::TopLeft);
        video->SwapBuffers();
    }
    state.SetLabel("particles as the game draws them");
}

// ---- OpenGL, when a window can be opened ----

struct GLWindow {
    RenderWindow window;
    std::unique_ptr<DeviceTextures> textures;
    bool tried = false;
};

GLWindow& TheGLWindow() {
    static GLWindow gl;
    // Marked before the attempt, so a failure is remembered and not tried again. DISPLAY is tested
    // first, and without it SDL's video is not started.
    if (!gl.tried) {
        gl.tried = true;
        if (std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            gl.window = OpenRenderWindow("gl", kW, kH, 32, 0);
            if (gl.window.device)
                gl.textures = std::make_unique<DeviceTextures>(*gl.window.device, TheScene());
        }
    }
    return gl;
}

void BM_OpenGL(benchmark::State& state) {
    GLWindow& gl = TheGLWindow();
    if (!gl.window.device) {
        state.SkipWithError("no OpenGL window (needs an X display)");
        return;
    }
    for (auto _ : state) {
        DrawDeviceFrame(*gl.window.device, *gl.textures, TheScene(), static_cast<int>(state.range(0)));
        // OpenGL may return before the work is done; waiting here puts the drawing itself into the
        // measured time.
        glFinish();
    }
    state.SetLabel(kLayerNames[state.range(0)]);
}

// DenseRange includes its upper end, hence the minus one. BM_Pixman uses the same range, which
// gives each layer a partner in the summary.
BENCHMARK(BM_Software)->DenseRange(kAll, kLayerCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareStill)->Arg(kAll)->Arg(kText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareLastSpriteMoved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pixman)->DenseRange(kAll, kLayerCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGL)->Arg(kAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleBatch)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the software/pixman ratio per layer. Run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true on a
// busy machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Failed or skipped runs and aggregates such as mean and median are left out of the map. Times
    // come in each benchmark's own unit, so the summary's "ms" depends on the kMillisecond in the
    // registrations.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                // With repetitions the fastest one counts: the others met more noise.
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                // Keys look like "BM_Software/0"; Summary builds the same form.
                auto it = m_Ms.find(name);
                if (it == m_Ms.end() || run.GetAdjustedRealTime() < it->second)
                    m_Ms[name] = run.GetAdjustedRealTime();
            }
    }
    // A layer gets a row only if both sides were timed, so a filtered run prints fewer. A ratio
    // above 1 means the software device is slower: 3 ms against 2 ms gives 1.50.
    void Summary() const {
        std::printf("\n%-12s %12s %12s %8s\n", "layer", "software ms", "pixman ms", "ratio");
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::string arg = "/" + std::to_string(layer);
            const auto s = m_Ms.find("BM_Software" + arg), p = m_Ms.find("BM_Pixman" + arg);
            if (s != m_Ms.end() && p != m_Ms.end())
                std::printf("%-12s %12.3f %12.3f %8.2f\n", kLayerNames[layer], s->second, p->second,
                            s->second / p->second);
        }
        const auto g = m_Ms.find("BM_OpenGL/0");
        if (g != m_Ms.end())
            std::printf("%-12s %12s %12.3f (OpenGL frame, ms)\n", "frame", "", g->second);
    }

private:
    std::map<std::string, double> m_Ms;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistake and stops the
    // program before any timing.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
