// A picture decoded once gives the pixels and the opacity map that
// FreeImage's own 32-bit conversion and a pixel-by-pixel scan give, in every
// layout the decoders hand over; and a picture decoded ahead on another
// thread loads as one decoded on the spot, messages and budget included.

#include "DrawTestSupport.h"

#include "Lumo/DecodedPicture.h"
#include "Lumo/Engine.h"
#include "Lumo/PicturePrefetch.h"
#include "Lumo/Texture.h"

#include <fstream>
#include <memory>
#include <vector>

using namespace lumo;
using namespace drawtest;

namespace {

class DecodedPictureTest : public DrawTest {};

// A 24-bit row takes 37 * 3 = 111 bytes and is padded to 112, so a reader that steps through the
// rows without the padding comes out skewed. Both sizes are small enough for Pattern to keep red
// and green within a byte.
constexpr int kW = 37, kH = 23;  // rows of 24 bits end in padding

// Packs a colour as 0xAARRGGBB. Red reaches at most 36 * 6 = 216 and green 22 * 10 = 220, so
// neither spills into the next channel; blue can pass 255 and is masked.
uint32_t Pattern(int x, int y)
{
    // Clear, solid and in-between alphas are mixed closely, and the first rule wins: (1,4) gives
    // 0, (2,1) gives 255, and (3,1) gives 21 + 11 = 32.
    const uint32_t a = (x + y) % 5 == 0 ? 0u : (x * 3 + y) % 7 == 0 ? 255u : static_cast<uint32_t>(x * 7 + y * 11) & 0xFF;
    return a << 24 | static_cast<uint32_t>(x * 6) << 16 | static_cast<uint32_t>(y * 10) << 8 |
           static_cast<uint32_t>((x * y) & 0xFF);
}

// One picture of each layout, saved in a format that keeps it.
struct Layout {
    // Doubles as the file name in the test's folder and as the trace label when a check fails.
    const char* name;
    FREE_IMAGE_FORMAT format;
    std::function<FIBITMAP*()> make;
};

// Makes a kW by kH bitmap of 1, 8, 16, 24 or 32 bits, or null if it cannot be allocated. The masks
// matter only for 16 bits, and the caller must unload the result.
FIBITMAP* Bits(int bpp, unsigned red = 0, unsigned green = 0, unsigned blue = 0)
{
    FIBITMAP* dib = FreeImage_Allocate(kW, kH, bpp, red, green, blue);
    if (!dib) return nullptr;
    if (bpp <= 8) {
        RGBQUAD* palette = FreeImage_GetPalette(dib);
        const unsigned colours = 1u << bpp;
        for (unsigned i = 0; i < colours; ++i) {
            // The multipliers are odd, so even where the values wrap at 256 no two of the 256
            // entries share a red, and a wrong index shows as a wrong colour.
            palette[i].rgbRed = static_cast<BYTE>(i * 37);
            palette[i].rgbGreen = static_cast<BYTE>(255 - i * 11);
            palette[i].rgbBlue = static_cast<BYTE>(i * 5);
        }
    }
    for (int y = 0; y < kH; ++y) {
        // FreeImage keeps the bottom row first; counting from kH - 1 makes y run from the top, as
        // it does in the reference and in the drawn frame.
        BYTE* row = FreeImage_GetScanLine(dib, kH - 1 - y);
        for (int x = 0; x < kW; ++x) {
            const uint32_t c = Pattern(x, y);
            switch (bpp) {
            // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x40 in byte 1. Bits
            // are only ever set here, which relies on a new bitmap starting zeroed.
            case 1: if ((x + y) % 3 == 0) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8)); break;
            case 8: row[x] = static_cast<BYTE>(c); break;
            // The product wraps at 32 bits and its upper half is kept, so all three fields of a
            // 16-bit pixel vary.
            case 16: reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(c * 2654435761u >> 16); break;
            default:
                // The FI_RGBA_ offsets follow the platform's byte order and hold for 3-byte and
                // 4-byte pixels alike; only the 32-bit layout has a fourth byte to fill.
                row[x * (bpp / 8) + FI_RGBA_RED] = static_cast<BYTE>(c >> 16);
                row[x * (bpp / 8) + FI_RGBA_GREEN] = static_cast<BYTE>(c >> 8);
                row[x * (bpp / 8) + FI_RGBA_BLUE] = static_cast<BYTE>(c);
                if (bpp == 32) row[x * 4 + FI_RGBA_ALPHA] = static_cast<BYTE>(c >> 24);
            }
        }
    }
    return dib;
}

// Makes the 16-bit-per-channel bitmaps, whose channels lie in red, green, blue order whatever the
// platform. Null if allocation fails; the caller unloads the result.
FIBITMAP* Wide(FREE_IMAGE_TYPE type)
{
    FIBITMAP* dib = FreeImage_AllocateT(type, kW, kH);
    if (!dib) return nullptr;
    for (int y = 0; y < kH; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, kH - 1 - y);
        for (int x = 0; x < kW; ++x) {
            const uint32_t c = Pattern(x, y);
            uint16_t* p = reinterpret_cast<uint16_t*>(row) + x * (type == FIT_RGBA16 ? 4 : 3);
            // Multiplying by 257 spreads a byte over 16 bits (255 becomes 65535); the added x and
            // y give the low bytes content of their own. At (25,10) blue is 250 * 257 + 10 =
            // 64260, whose high byte is 251 although it rounds to 250, so the way of narrowing to
            // 8 bits matters.
            p[0] = static_cast<uint16_t>((c >> 16 & 0xFF) * 257 + x);
            p[1] = static_cast<uint16_t>((c >> 8 & 0xFF) * 257);
            p[2] = static_cast<uint16_t>((c & 0xFF) * 257 + y);
            if (type == FIT_RGBA16) p[3] = static_cast<uint16_t>((c >> 24) * 257);
        }
    }
    return dib;
}

// The tests pick entries by position: 0 is the 24-bit BMP, 2 the 32-bit PNG and 3 the TGA. New
// layouts therefore belong at the end.
const std::vector<Layout>& Layouts()
{
    static const std::vector<Layout> layouts = {
        {"rgb24.bmp", FIF_BMP, [] { return Bits(24); }},
        {"rgb24.jpg", FIF_JPEG, [] { return Bits(24); }},
        {"rgba32.png", FIF_PNG, [] { return Bits(32); }},
        {"rgba32.tga", FIF_TARGA, [] { return Bits(32); }},
        {"grey8.bmp", FIF_BMP,
         [] {
             FIBITMAP* colour = Bits(24);
             // The conversion returns a new bitmap, so the colour one has to be unloaded
             // separately.
             FIBITMAP* grey = FreeImage_ConvertToGreyscale(colour);
             FreeImage_Unload(colour);
             return grey;
         }},
        {"mono1.bmp", FIF_BMP, [] { return Bits(1); }},
        {"rgb565.bmp", FIF_BMP, [] { return Bits(16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK); }},
        {"palette8.png", FIF_PNG,
         [] {
             FIBITMAP* dib = Bits(8);
             BYTE table[256];
             // Every third index is fully clear and the others fade: 1 gives 254, 127 gives 128
             // and 128 gives 127. The last two fall on either side of the opacity map's limit of
             // 128.
             for (int i = 0; i < 256; ++i) table[i] = static_cast<BYTE>(i % 3 == 0 ? 0 : 255 - i);
             FreeImage_SetTransparencyTable(dib, table, 256);
             return dib;
         }},
        {"rgb48.png", FIF_PNG, [] { return Wide(FIT_RGB16); }},
        {"rgba64.png", FIF_PNG, [] { return Wide(FIT_RGBA16); }},
    };
    return layouts;
}

// What loading gave before pictures were read straight from the decoder's
// rows: FreeImage's 32-bit conversion, and the opacity map scanned pixel by
// pixel.
struct Reference {
    // 0xAARRGGBB, row by row from the top, the order in which TexelsOf returns them too.
    std::vector<uint32_t> pixels;
    // Indexed by column first, then by row.
    bool cells[DecodedPicture::Cells][DecodedPicture::Cells];
};

// Works from the saved file, not from the bitmap that was saved, so JPEG losses and whatever the
// format changes are part of the expected values.
Reference ReferenceOf(const std::string& path)
{
    Reference r;
    FIBITMAP* dib = FreeImage_Load(FreeImage_GetFileType(path.c_str()), path.c_str(),
                                   FreeImage_GetFileType(path.c_str()) == FIF_JPEG ? JPEG_ACCURATE : 0);
    // An ASSERT needs a function that returns void, hence the check followed by an early return.
    EXPECT_NE(dib, nullptr);
    if (!dib) return r;
    // Asked of the bitmap as decoded, since after the conversion to 32 bits every picture has an
    // alpha channel.
    const bool transparent = FreeImage_IsTransparent(dib) != FALSE;
    FIBITMAP* standard = FreeImage_GetImageType(dib) == FIT_BITMAP ? dib : FreeImage_ConvertToType(dib, FIT_BITMAP);
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(standard);
    const int w = static_cast<int>(FreeImage_GetWidth(rgba)), h = static_cast<int>(FreeImage_GetHeight(rgba));
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgba, h - 1 - y);
        for (int x = 0; x < w; ++x, row += 4)
            r.pixels.push_back(uint32_t(row[FI_RGBA_ALPHA]) << 24 | uint32_t(row[FI_RGBA_RED]) << 16 |
                               uint32_t(row[FI_RGBA_GREEN]) << 8 | uint32_t(row[FI_RGBA_BLUE]));
    }
    const int n = DecodedPicture::Cells;
    // A picture without transparency is solid everywhere, and the scan below is skipped for it.
    for (auto& column : r.cells)
        for (bool& cell : column) cell = !transparent;
    for (int top = 0; transparent && top < h; ++top) {
        // The row is divided counting from the bottom edge, which rounds differently from n * top
        // / h. With 4 cells and 6 rows, top = 1 gives 3 - 4 * 4 / 6 = 1, where the plain formula
        // gives 0.
        const int cr = n - 1 - static_cast<int>(static_cast<int64_t>(n) * (h - 1 - top) / h);
        for (int x = 0; x < w; ++x) {
            // A pixel counts as solid from alpha 128 up. It marks its own cell and the four beside
            // it, not the diagonal ones, so the map reaches one cell beyond the solid pixels.
            if ((r.pixels[static_cast<size_t>(top) * w + x] >> 24) < 128) continue;
            const int c = static_cast<int>(static_cast<int64_t>(n) * x / w);
            r.cells[c][cr] = true;
            if (c > 0) r.cells[c - 1][cr] = true;
            if (c < n - 1) r.cells[c + 1][cr] = true;
            if (cr > 0) r.cells[c][cr - 1] = true;
            if (cr < n - 1) r.cells[c][cr + 1] = true;
        }
    }
    FreeImage_Unload(rgba);
    // Ordinary bitmaps are used without a first conversion, so standard may be dib itself and must
    // not be unloaded twice.
    if (standard != dib) FreeImage_Unload(standard);
    FreeImage_Unload(dib);
    return r;
}

// Unloads the bitmap it makes, whether or not the save succeeds; false means that it could not be
// made or written.
bool Save(const Layout& layout, const std::string& path)
{
    FIBITMAP* dib = layout.make();
    if (!dib) return false;
    const bool ok = FreeImage_Save(layout.format, dib, path.c_str(), layout.format == FIF_JPEG ? JPEG_QUALITYSUPERB : 0);
    FreeImage_Unload(dib);
    return ok;
}

const DecodedPicture::Admit kAdmitAll = [](unsigned, unsigned, std::string&) { return true; };

// The texels of a loaded texture, drawn 1:1 with blending off: the frame
// keeps their alpha bytes as they are.
std::vector<uint32_t> TexelsOf(Texture& t)
{
    RenderDevice* d = video()->Device();
    d->Clear(0);
    RenderStates& st = d->MutableStates();
    // Starts from default states so that nothing set by an earlier draw counts. The alpha test has
    // to be off as well, or texels of low alpha could be dropped and read back as the cleared 0.
    st = RenderStates();
    st.alphaBlend = false;
    st.alphaTest = false;
    d->SetStates(st);
    d->SetTexture(t.GetDeviceTexture());
    const float w = static_cast<float>(t.Width()), h = static_cast<float>(t.Height());
    // With pixel centres at whole coordinates, the half-pixel shift puts each pixel on the middle
    // of its texel: pixel 0 of 37 samples u = 0.5 / 37.
    const Vertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                            {w - 0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                            {w - 0.5f, h - 0.5f, 0.5f, 1, 0xFFFFFFFFu, 1, 1},
                            {-0.5f, h - 0.5f, 0.5f, 1, 0xFFFFFFFFu, 0, 1}};
    d->DrawQuad(quad);
    std::vector<uint32_t> texels;
    const uint32_t* frame = softDevice()->BackBuffer();
    // Frame rows are as long as the device is wide, so each is copied on its own. The texture must
    // fit in the frame; a wider one would read into the next row.
    for (int y = 0; y < t.Height(); ++y)
        texels.insert(texels.end(), frame + static_cast<size_t>(y) * d->Width(),
                      frame + static_cast<size_t>(y) * d->Width() + t.Width());
    return texels;
}

} // namespace

TEST_F(DecodedPictureTest, EveryLayoutGivesFreeImagesOwnPixelsAndTheScannedOpacityMap)
{
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        const std::string path = file(layout.name);
        ASSERT_TRUE(Save(layout, path));
        const Reference expected = ReferenceOf(path);
        const DecodedPicture picture = DecodedPicture::Read(path, kAdmitAll, false);
        ASSERT_TRUE(picture.decoded && picture.converted) << picture.why;
        EXPECT_EQ(picture.width, unsigned(kW));
        EXPECT_EQ(picture.height, unsigned(kH));
        // Compared inside EXPECT_TRUE so that a failure does not print all 851 pixels.
        EXPECT_TRUE(picture.pixels == expected.pixels);
        EXPECT_EQ(std::memcmp(picture.cells, expected.cells, sizeof expected.cells), 0);
        // And so does the texture on the device.
        Texture t;
        ASSERT_TRUE(t.Load(path));
        EXPECT_TRUE(TexelsOf(t) == expected.pixels);
    }
}

TEST_F(DecodedPictureTest, TheAdmissionComesAfterTheHeaderAndBeforeAnyPixel)
{
    ASSERT_TRUE(Save(Layouts()[2], file("p.png")));
    unsigned askedW = 0, askedH = 0;
    // The callback's refusal text has to come back in the picture, with no pixels held.
    const DecodedPicture refused = DecodedPicture::Read(
        file("p.png"),
        [&](unsigned w, unsigned h, std::string& why) {
            askedW = w;
            askedH = h;
            why = "no room";
            return false;
        },
        false);
    EXPECT_EQ(askedW, unsigned(kW));
    EXPECT_EQ(askedH, unsigned(kH));
    EXPECT_FALSE(refused.admitted);
    EXPECT_FALSE(refused.decoded);
    EXPECT_EQ(refused.why, "no room");
    EXPECT_TRUE(refused.pixels.empty());

    // A file that cannot be opened has no size to ask about, so the admission is never called, yet
    // a reason is still given.
    bool asked = false;
    const DecodedPicture missing = DecodedPicture::Read(file("absent.png"), [&](unsigned, unsigned, std::string&) {
        asked = true;
        return true;
    }, false);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(missing.decoded);
    EXPECT_FALSE(missing.why.empty());

    // With true as the last argument the read stops after the header: the format is known but
    // nothing is decoded.
    const DecodedPicture header = DecodedPicture::Read(file("p.png"), kAdmitAll, true);
    EXPECT_TRUE(header.headerRead);
    EXPECT_FALSE(header.decoded);
    EXPECT_EQ(header.fileFormat, Texture::FormatPNG);
}

// Pictures loaded in a prefetch scope print, return, hold and charge what
// they do without one, whether their decodes ahead are done or under way
// when they are loaded: good ones, a missing one, a damaged one, one the
// budget refuses, one listed twice and loaded twice, one listed and never
// loaded, and one loaded but not listed; and a picture admitted ahead that
// the budget no longer has room for when it is loaded.
TEST_F(DecodedPictureTest, PicturesDecodedAheadLoadAsPicturesDecodedOnTheSpot)
{
    for (const Layout& layout : Layouts()) ASSERT_TRUE(Save(layout, file(layout.name)));
    // BMP data under a .png name. It is expected to load, so the type has to come from the content
    // and not from the extension.
    ASSERT_TRUE(Save(Layouts()[0], file("unlisted.png")));
    {
        std::string bytes = TempDir::readFile(file("rgb24.jpg"));
        // Changes 64 bytes in the middle, leaving the start of the file intact, so the damage is
        // met only once decoding is under way.
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        std::ofstream(file("damaged.jpg"), std::ios::binary) << bytes;
    }
    FIBITMAP* big = FreeImage_Allocate(512, 512, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, big, file("big.png").c_str(), 0));
    FreeImage_Unload(big);
    // What the pictures take at four bytes a pixel: 3404 and 1048576.
    const size_t small = 4 * kW * kH, bigBytes = 4 * 512 * 512;

    struct Result {
        std::string console;
        std::vector<bool> loaded;
        std::vector<std::vector<uint32_t>> texels;
        std::vector<size_t> held;
    };
    enum Mode { Plain, Ahead, AheadFinished };
    const size_t before = Texture::PictureBytes();
    auto run = [&](const std::vector<std::string>& loads, std::vector<std::string> listed, size_t room, Mode mode) {
        for (std::string& name : listed) name = file(name);
        // The budget is set relative to what is already held, so pictures loaded before the test
        // do not change the outcome.
        Texture::SetPictureBudget(before + room);
        Result r;
        // Kept outside the captured block so that every texture lives until its texels are drawn;
        // the byte counts in held therefore add up from load to load.
        std::vector<std::unique_ptr<Texture>> textures;
        r.console = consoleOf([&] {
            std::unique_ptr<PicturePrefetch> scope;
            if (mode != Plain) scope = std::make_unique<PicturePrefetch>(listed);
            // Finish waits for the listed decodes. Without it the loads run alongside them, and
            // the result must be the same.
            if (mode == AheadFinished) scope->Finish();
            for (const std::string& name : loads) {
                textures.push_back(std::make_unique<Texture>());
                r.loaded.push_back(textures.back()->Load(file(name)));
                r.held.push_back(Texture::PictureBytes());
            }
        });
        for (auto& t : textures) r.texels.push_back(t->IsLoaded() ? TexelsOf(*t) : std::vector<uint32_t>());
        // The textures go first, so the check below also catches bytes still charged for pictures
        // that were listed but never loaded.
        textures.clear();
        Texture::SetPictureBudget(0);
        EXPECT_EQ(Texture::PictureBytes(), before);
        return r;
    };
    struct Case {
        const char* what;
        std::vector<std::string> loads, listed;
        size_t room;
        std::vector<bool> loaded;
    };
    const Case cases[] = {
        {"a world's list",
         {"rgb24.bmp", "absent.png", "damaged.jpg", "rgba32.png", "big.png", "palette8.png", "rgba32.png", "rgb48.png",
          "unlisted.png"},
         {"rgb24.bmp", "absent.png", "damaged.jpg", "rgba32.png", "big.png", "palette8.png", "rgba32.png", "rgb48.png",
          "never.png", "mono1.bmp"},
         16 * small + bigBytes / 4,
         {true, false, false, true, false, true, true, true, true}},
        {"room taken by a load not listed", {"unlisted.png", "big.png"}, {"big.png"}, bigBytes + small / 2,
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result plain = run(c.loads, c.listed, c.room, Plain);
        EXPECT_EQ(plain.loaded, c.loaded);
        EXPECT_NE(plain.console.find("would take the pictures beyond their budget"), std::string::npos) << plain.console;
        for (Mode mode : {Ahead, AheadFinished}) {
            SCOPED_TRACE(mode == Ahead ? "loaded as they are decoded" : "loaded once all are decoded");
            const Result ahead = run(c.loads, c.listed, c.room, mode);
            // The whole text is compared, so messages of decodes made ahead must appear at the
            // load, in load order.
            EXPECT_EQ(ahead.console, plain.console);
            EXPECT_EQ(ahead.loaded, plain.loaded);
            EXPECT_EQ(ahead.held, plain.held);
            EXPECT_TRUE(ahead.texels == plain.texels);
        }
    }
    if (PicturePrefetch::Threads() == 0) std::printf("(one core: nothing was decoded ahead)\n");
}

// A scope made while another lives does nothing; a picture is taken once;
// a Take outside any scope finds nothing.
TEST_F(DecodedPictureTest, OnePrefetchScopeAtATimeAndEachDecodeTakenOnce)
{
    ASSERT_TRUE(Save(Layouts()[2], file("a.png")));
    ASSERT_TRUE(Save(Layouts()[3], file("b.tga")));
    EXPECT_EQ(PicturePrefetch::Take(file("a.png")), nullptr);
    if (PicturePrefetch::Threads() == 0) return;
    PicturePrefetch outer({file("b.tga")});
    {
        // The inner scope's end must leave the outer one working: b.tga is still taken from it
        // afterwards.
        PicturePrefetch inner({file("a.png")});
        inner.Finish();
        EXPECT_EQ(PicturePrefetch::Take(file("a.png")), nullptr);
    }
    outer.Finish();
    std::unique_ptr<DecodedPicture> b = PicturePrefetch::Take(file("b.tga"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->decoded && b->converted);
    EXPECT_EQ(b->pixels.size(), static_cast<size_t>(kW) * kH);
    EXPECT_EQ(PicturePrefetch::Take(file("b.tga")), nullptr);
}

// The start-up sequence's pictures decode while the window opens; once the
// sequence is over the world's loading decodes ahead in a scope of its own,
// which it could not while the sequence's lived.
TEST_F(DecodedPictureTest, TheStartupDecodesGiveWayWhenTheSequenceEnds)
{
    if (PicturePrefetch::Threads() == 0) GTEST_SKIP() << "one core: nothing is decoded ahead";
    ASSERT_TRUE(Save(Layouts()[2], file("logo.png")));
    ASSERT_TRUE(Save(Layouts()[3], file("loading.tga")));
    ASSERT_TRUE(Save(Layouts()[2], file("world.png")));
    Engine* engine = Engine::Instance();
    StartupMedia media;
    media.publisherLogo = file("logo.png");
    media.loadingPicture = file("loading.tga");
    engine->SetStartupMedia(media);
    // The second round also shows that the decodes can be started again after they were ended, and
    // that skipping the logos still leaves a scope in place.
    for (const bool skipLogo : {false, true}) {
        SCOPED_TRACE(skipLogo ? "logos skipped" : "logos shown");
        engine->skipLogo = skipLogo;
        engine->StartStartupDecodes();
        {
            PicturePrefetch world({file("world.png")});
            world.Finish();
            EXPECT_EQ(PicturePrefetch::Take(file("world.png")), nullptr) << "decoded beside the sequence's";
        }
        engine->EndStartupDecodes();
        // This scope ends with the round, before the next StartStartupDecodes, which needs to find
        // no other scope alive.
        PicturePrefetch world({file("world.png")});
        world.Finish();
        EXPECT_NE(PicturePrefetch::Take(file("world.png")), nullptr);
    }
    // The engine is a shared instance, so the media paths into this test's folder are cleared for
    // whatever runs next.
    engine->SetStartupMedia(StartupMedia());
}
