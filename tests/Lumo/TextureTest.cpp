#include "Lumo/DrawTestSupport.h"

#include "Lumo/Sprite.h"
#include "Lumo/Texture.h"

#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <vector>

using namespace lumo;
using namespace drawtest;

namespace {

class TextureTest : public DrawTest {};

// A 4 x 4 uncompressed 32-bit DDS file, written by hand (FreeImage reads
// the format but cannot write it).
void writeDds(const std::string& path, uint32_t argb)
{
    std::vector<uint32_t> words(32, 0);
    words[0] = 0x20534444u;               // "DDS "
    words[1] = 124;                       // header size
    words[2] = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000;
    words[3] = 4;                         // height
    words[4] = 4;                         // width
    words[5] = 16;                        // pitch
    words[19] = 32;                       // pixel format size
    words[20] = 0x40 | 0x1;               // RGB with alpha
    words[22] = 32;
    words[23] = 0x00FF0000u;
    words[24] = 0x0000FF00u;
    words[25] = 0x000000FFu;
    words[26] = 0xFF000000u;
    words[27] = 0x1000;                   // a texture
    for (int i = 0; i < 16; ++i) words.push_back(argb);
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
}

std::string readBytes(const std::string& path)
{
    return TempDir::readFile(path);
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << bytes;
}

} // namespace

TEST_F(TextureTest, FormatsSizesAndTransparency)
{
    struct Case {
        const char* name;
        int format;
        bool transparent;
    };
    const Case cases[] = {
        {"p.bmp", Texture::FormatBMP, false},
        {"p.jpg", Texture::FormatJPEG, false},
        {"p.tga", Texture::FormatTGA, true},
        {"p.png", Texture::FormatPNG, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeSolid(file(c.name), 24, 10, 0x80336699u));  // alpha where the format keeps it
        Texture t;
        std::string out = consoleOf([&] { EXPECT_TRUE(t.Load(file(c.name))); });
        EXPECT_TRUE(t.IsLoaded());
        EXPECT_EQ(t.Width(), 24);
        EXPECT_EQ(t.Height(), 10);
        EXPECT_EQ(t.m_FileFormat, c.format);
        EXPECT_EQ(t.m_Transparent, c.transparent);
        EXPECT_EQ(t.m_Filename, file(c.name));
        EXPECT_NE(out.find("Loaded Texture: '" + file(c.name) + "'\n"), std::string::npos) << out;
        EXPECT_NE(out.find("\t\tImage info:\tWidth: 24\tHeight 10 Format "), std::string::npos) << out;
    }
    writeDds(file("p.dds"), 0xFF00FF00u);
    Texture dds;
    ASSERT_TRUE(dds.Load(file("p.dds")));
    EXPECT_EQ(dds.m_FileFormat, Texture::FormatDDS);
    EXPECT_EQ(dds.Width(), 4);
}

TEST_F(TextureTest, OpacityMapOfOneOpaquePixel)
{
    ASSERT_TRUE(writePicture(file("dot.png"), 64, 64,
                             [](int x, int y) { return x == 0 && y == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu; }));
    Texture t;
    ASSERT_TRUE(t.Load(file("dot.png")));
    struct Case {
        int x, y;
        float alpha;
    };
    const Case cases[] = {
        {0, 0, 1}, {1, 1, 1}, {2, 0, 1},    // its cell and the neighbour to the right
        {0, 2, 1},                          // the neighbour below
        {2, 2, 0},                          // diagonal cells stay closed
        {4, 0, 0}, {0, 63, 0}, {63, 0, 0},
        {-1, -1, 1}, {-100, 0, 1},          // before the edge: the first cell
    };
    for (const Case& c : cases) EXPECT_EQ(t.ReadAlpha(c.x, c.y), c.alpha) << c.x << "," << c.y;
}

TEST_F(TextureTest, OpacityMapClampsAtAndPastTheFarEdge)
{
    ASSERT_TRUE(writePicture(file("corner.png"), 64, 48,
                             [](int x, int y) { return x == 63 && y == 47 ? 0xFF000000u : 0u; }));
    Texture t;
    ASSERT_TRUE(t.Load(file("corner.png")));
    EXPECT_EQ(t.ReadAlpha(63, 47), 1.0f);
    EXPECT_EQ(t.ReadAlpha(64, 48), 1.0f);      // on the edge
    EXPECT_EQ(t.ReadAlpha(5000, 9000), 1.0f);  // far past it
    EXPECT_EQ(t.ReadAlpha(64, 0), 0.0f);
    EXPECT_EQ(t.ReadAlpha(0, 48), 0.0f);
}

TEST_F(TextureTest, OpacityThresholdIsHalf)
{
    // Left half alpha 127, right half 128.
    ASSERT_TRUE(writePicture(file("half.png"), 64, 64,
                             [](int x, int) { return x < 32 ? 0x7F000000u : 0x80000000u; }));
    Texture t;
    ASSERT_TRUE(t.Load(file("half.png")));
    EXPECT_EQ(t.ReadAlpha(10, 10), 0.0f);
    EXPECT_EQ(t.ReadAlpha(31, 10), 1.0f);  // neighbour of the first open column
    EXPECT_EQ(t.ReadAlpha(40, 10), 1.0f);
}

TEST_F(TextureTest, PicturesWithoutAlphaAreOpaqueEverywhere)
{
    for (const char* name : {"o.jpg", "o.bmp"}) {
        ASSERT_TRUE(writeSolid(file(name), 64, 64, 0xFF202020u));
        Texture t;
        ASSERT_TRUE(t.Load(file(name)));
        for (int y = 0; y < 64; y += 9)
            for (int x = 0; x < 64; x += 9) EXPECT_EQ(t.ReadAlpha(x, y), 1.0f) << name;
    }
    Texture empty;
    EXPECT_EQ(empty.ReadAlpha(3, 3), 1.0f);  // a texture without a file
}

TEST_F(TextureTest, DeleteAndReloadKeepTheFileName)
{
    ASSERT_TRUE(writeSolid(file("r.png"), 8, 8, 0xFFFF0000u));
    Texture t;
    ASSERT_TRUE(t.Load(file("r.png")));
    std::string out = consoleOf([&] { t.Delete(); });
    EXPECT_EQ(out, "Deleted texture.");
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_EQ(t.m_Filename, file("r.png"));
    t.Reload();
    EXPECT_TRUE(t.IsLoaded());

    Texture blank;
    blank.Reload();  // no file: nothing happens
    EXPECT_FALSE(blank.IsLoaded());
    blank.m_Filename = file("r.png");
    blank.Reload();
    EXPECT_TRUE(blank.IsLoaded());
    EXPECT_EQ(blank.Width(), 8);
}

// Damaged files: every cut and every corruption fails the load cleanly, and a
// sprite over the failed texture draws nothing.
TEST_F(TextureTest, TruncatedAndCorruptPicturesNeverCrash)
{
    ASSERT_TRUE(writePicture(file("good.png"), 128, 96,
                             [](int x, int y) { return 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 2) << 8 | uint32_t((x * y) & 0xFF); }));
    ASSERT_TRUE(writePicture(file("good.jpg"), 128, 96,
                             [](int x, int y) { return 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 2) << 8 | uint32_t((x ^ y) & 0xFF); }));
    int variant = 0;
    for (const char* name : {"good.png", "good.jpg"}) {
        const std::string bytes = readBytes(file(name));
        ASSERT_GT(bytes.size(), 200u);
        const std::string ext = std::string(name).substr(4);
        std::vector<std::string> damaged;
        for (size_t cut : {size_t(0), size_t(1), size_t(8), size_t(40), bytes.size() / 3, bytes.size() / 2,
                           bytes.size() - 30, bytes.size() - 2})
            damaged.push_back(bytes.substr(0, cut));
        for (size_t at : {bytes.size() / 4, bytes.size() / 2}) {
            std::string c = bytes;
            for (size_t i = at; i < at + 64 && i < c.size(); ++i) c[i] = static_cast<char>(c[i] ^ 0x5A);
            damaged.push_back(c);
        }
        damaged.push_back(std::string("this is not a picture at all"));
        for (const std::string& d : damaged) {
            const std::string path = file("bad" + std::to_string(variant++) + ext);
            writeBytes(path, d);
            SCOPED_TRACE(path + " (" + std::to_string(d.size()) + " bytes)");
            Texture* t = new Texture();
            std::string out = consoleOf([&] { EXPECT_FALSE(t->Load(path)); });
            EXPECT_NE(out.find("Failed to load texture: '" + path + "'"), std::string::npos) << out;
            EXPECT_FALSE(t->IsLoaded());
            Sprite sprite(std::unique_ptr<Texture>(t), Rect(0, 0, 1, 1));
            video()->ClearScreen();
            sprite.Draw(Point2d(10, 10), DrawingAlignment::TopLeft);
            sprite.DrawScaledAndRotated(Point2d(10, 10), DrawingAlignment::Center, 2, 30);
            EXPECT_TRUE(drawnBox().empty());
        }
    }
    Texture missing;
    EXPECT_FALSE(missing.Load(file("absent.png")));
}

// Sound JPEGs that make the decoder talk: notes about their metadata are not
// damage, and the picture loads with its own pixels.
TEST_F(TextureTest, JpegMetadataNotesAreNotDamage)
{
    ASSERT_TRUE(writeSolid(file("plain.jpg"), 32, 16, 0xFF3060C0u));
    const std::string bytes = readBytes(file("plain.jpg"));
    ASSERT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5)) << "the writer starts with a JFIF header";

    struct Case {
        const char* name;
        std::string bytes;
    };
    // An extension segment of a kind the decoder does not know, after the header.
    const std::string jfxx = std::string("\xFF\xE0\x00\x10JFXX\0\x13", 10) + std::string(8, '\0');
    std::string revision = bytes;
    revision[11] = 2;  // JFIF major revision 2: unknown, still readable
    const Case cases[] = {
        {"jfxx.jpg", bytes.substr(0, 2) + jfxx + bytes.substr(2)},
        {"revision.jpg", revision},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(c.name), c.bytes);
        Texture t;
        std::string out = consoleOf([&] { EXPECT_TRUE(t.Load(file(c.name))); });
        EXPECT_NE(out.find("Image decoder: "), std::string::npos) << "the decoder did have something to say";
        EXPECT_TRUE(t.IsLoaded()) << out;
        EXPECT_EQ(t.Width(), 32);
        EXPECT_EQ(t.Height(), 16);
    }
}

namespace {

void putLittle(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit BMP of the given size; only `rows` rows of pixels follow the header.
std::string bmp(uint32_t width, uint32_t height, uint32_t rows)
{
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    std::string b = "BM";
    putLittle(b, 54 + stride * height, 4);
    putLittle(b, 0, 4);
    putLittle(b, 54, 4);
    putLittle(b, 40, 4);
    putLittle(b, width, 4);
    putLittle(b, height, 4);
    putLittle(b, 1, 2);
    putLittle(b, 24, 2);
    for (int i = 0; i < 6; ++i) putLittle(b, 0, 4);
    b += std::string(static_cast<size_t>(stride) * rows, '\x40');
    return b;
}

uint32_t crc32(const std::string& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG of about 70 bytes declaring the size: its header, a few compressed
// bytes and the end.
std::string pngHeader(uint32_t width, uint32_t height)
{
    auto big = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return big(static_cast<uint32_t>(data.size())) + type + data + big(crc32(type + data));
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", big(width) + big(height) + std::string("\x08\x06\x00\x00\x00", 5)) +
           chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", "");
}

} // namespace

// Pictures too large are refused from the header, before any pixels are
// allocated: a 100-byte file must not cost gigabytes.
TEST_F(TextureTest, OversizedPicturesAreRefusedFromTheirHeader)
{
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"bomb.png", pngHeader(60000, 60000), false},
        {"bomb.bmp", bmp(60000, 60000, 0), false},
        {"wide.bmp", bmp(16385, 1, 1), false},
        {"tall.bmp", bmp(1, 16385, 16385), false},
        {"widest.bmp", bmp(16384, 1, 1), true},
    };
    for (const auto& c : cases) {
        writeBytes(file(c.name), c.bytes);
        Texture t;
        std::string out = consoleOf([&] { EXPECT_EQ(t.Load(file(c.name)), c.loads) << c.name; });
        if (!c.loads) {
            EXPECT_NE(out.find("is larger than 16384 on a side or 256 Mpixel"), std::string::npos) << c.name << out;
        }
    }
}

// A long path is never handed to the decoder, which quotes paths into a
// fixed-size message buffer: missing or damaged, it fails with a message.
TEST_F(TextureTest, LongPathsFailCleanly)
{
    std::string folder = file("");
    while (folder.size() < 700) {
        folder += std::string(60, 'd') + "/";
        ::mkdir(folder.c_str(), 0700);
    }
    const std::string damaged = folder + std::string(200, 'p') + ".png";
    writeBytes(damaged, "\x89PNG\r\n\x1a\n this is not the rest of a picture");
    for (const std::string& path : {damaged, folder + "missing.png", folder + std::string(3000, 'q') + ".jpg"}) {
        Texture t;
        std::string out = consoleOf([&] { EXPECT_FALSE(t.Load(path)); });
        EXPECT_NE(out.find("Failed to load texture: '" + path + "'"), std::string::npos) << out.substr(0, 300);
    }
}

// All decoded pictures share one budget: beyond it a picture is refused from
// its header (never decoded), with a notice naming it; what a deleted
// picture held comes back. A header alone claims the size the budget sees.
TEST_F(TextureTest, DecodedPicturesShareOneBudget)
{
    struct BudgetScope {
        ~BudgetScope()
        {
            Texture::SetPictureBudget(0);
            Texture::SetBudgetNotice(nullptr);
        }
    } scope;
    EXPECT_GE(Texture::PictureBudget(), size_t(256) << 20);
    EXPECT_LE(Texture::PictureBudget(), size_t(2) << 30);
    const size_t before = Texture::PictureBytes();
    const size_t picture = 4 * 256 * 256;
    Texture::SetPictureBudget(before + 3 * picture + picture / 2);
    std::vector<std::string> notices;
    Texture::SetBudgetNotice([&](const std::string& text) { notices.push_back(text); });
    std::vector<std::unique_ptr<Texture>> held;
    for (int i = 0; i < 4; ++i) {
        const std::string name = file("p" + std::to_string(i) + ".png");
        ASSERT_TRUE(writeSolid(name, 256, 256, 0xFF336699u));
        held.push_back(std::make_unique<Texture>());
        consoleOf([&] { EXPECT_EQ(held.back()->Load(name), i < 3) << i; });
    }
    EXPECT_EQ(Texture::PictureBytes(), before + 3 * picture);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "the picture '" + file("p3.png") +
                              "' is not loaded: 256 x 256 pixels (1 MB) would take the pictures beyond their budget "
                              "of 1 MB (1 MB held)");
    held[0]->Delete();
    EXPECT_EQ(Texture::PictureBytes(), before + 2 * picture);
    consoleOf([&] { EXPECT_TRUE(held[3]->Load(file("p3.png"))); });
    held.clear();
    EXPECT_EQ(Texture::PictureBytes(), before);

    // Six headers of 16000 x 16000 in files of a hundred bytes: refused
    // before anything is decoded, each named.
    Texture::SetPictureBudget(size_t(512) << 20);
    notices.clear();
    for (int i = 0; i < 6; ++i) {
        const std::string name = file("huge" + std::to_string(i) + ".png");
        writeBytes(name, pngHeader(16000, 16000));
        Texture t;
        std::string out = consoleOf([&] { EXPECT_FALSE(t.Load(name)); });
        EXPECT_NE(out.find("16000 x 16000 pixels (977 MB) would take the pictures beyond their budget of 512 MB"),
                  std::string::npos)
            << out;
    }
    EXPECT_EQ(notices.size(), 6u);
    EXPECT_EQ(Texture::PictureBytes(), before);

    // Reading headers only, as the checker does: the size, and nothing decoded or held.
    Texture::SetHeadersOnly(true);
    Texture header, broken;
    writeBytes(file("cut.png"), "\x89PNG\r\n\x1a\n and no header");
    consoleOf([&] {
        EXPECT_TRUE(header.Load(file("huge0.png")));
        EXPECT_FALSE(broken.Load(file("cut.png")));
    });
    Texture::SetHeadersOnly(false);
    EXPECT_TRUE(header.IsReadable());
    EXPECT_FALSE(header.IsLoaded());
    EXPECT_EQ(header.Width(), 16000);
    EXPECT_FALSE(broken.IsReadable());
    EXPECT_EQ(Texture::PictureBytes(), before);
}
