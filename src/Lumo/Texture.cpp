#include "Lumo/Texture.h"

#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"
#include "Lumo/Graphics.h"

#include <FreeImage.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

RenderDevice* EngineDevice()
{
    Graphics* video = Engine::Instance()->VideoDevice;
    return video ? video->Device() : nullptr;
}

int FileFormatNumber(FREE_IMAGE_FORMAT fif)
{
    switch (fif) {
    case FIF_BMP: return Texture::FormatBMP;
    case FIF_JPEG: return Texture::FormatJPEG;
    case FIF_TARGA: return Texture::FormatTGA;
    case FIF_PNG: return Texture::FormatPNG;
    case FIF_DDS: return Texture::FormatDDS;
    case FIF_PPM:
    case FIF_PPMRAW:
    case FIF_PGM:
    case FIF_PGMRAW:
    case FIF_PBM:
    case FIF_PBMRAW: return Texture::FormatPPM;
    case FIF_HDR: return Texture::FormatHDR;
    case FIF_PFM: return Texture::FormatPFM;
    default: return Texture::FormatUnknown;
    }
}

// The pixel format number the console line reports, in the numbering of
// the classic device formats (A8R8G8B8 21, X8R8G8B8 22, R8G8B8 20, ...).
int PixelFormatNumber(FIBITMAP* dib, FREE_IMAGE_FORMAT fif)
{
    if (FreeImage_GetImageType(dib) != FIT_BITMAP) return FreeImage_GetImageType(dib) == FIT_RGBA16 ? 36 : 0;
    switch (FreeImage_GetBPP(dib)) {
    case 32: return 21;
    case 24: return fif == FIF_JPEG ? 22 : 20;
    case 16: return 23;
    case 8: return FreeImage_GetColorType(dib) == FIC_MINISBLACK ? 50 : 41;
    default: return 41;
    }
}

// Messages of the decoder while one file is read: a JPEG decoder that meets
// damaged data warns and hands back a partly grey picture, which must not
// pass for the real one.
struct DecodeReport {
    bool damaged = false;
};
DecodeReport* g_Report = nullptr;

void OnDecoderMessage(FREE_IMAGE_FORMAT fif, const char* message)
{
    std::printf("Image decoder: %s\n", message ? message : "");
    if (!g_Report || !message) return;
    // The JPEG decoder only warns about damaged data (a cut file, a broken
    // scan, junk where a marker should be) and carries on with made-up pixels.
    // Lines that begin "Warning" are notes about headers and metadata (an
    // unknown header revision, an extension segment of an unknown kind):
    // the pixels are the file's own.
    if (fif == FIF_JPEG && std::strncmp(message, "Warning", 7) != 0) g_Report->damaged = true;
}

// Pictures are refused from their header beyond these: a small file must not
// make the decoder allocate gigabytes.
const unsigned kMaxPictureSide = 16384;
const unsigned long long kMaxPicturePixels = 256ull << 20;
const size_t kMaxPictureFileBytes = size_t(256) << 20;

size_t g_PictureBudget = 0;  // 0: from the machine's memory
size_t g_PictureBytes = 0;
bool g_HeadersOnly = false;
std::function<void(const std::string&)> g_BudgetNotice;

std::string Megabytes(unsigned long long bytes)
{
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// Memory that FreeImage reads a picture from.
struct PictureMemory {
    explicit PictureMemory(std::string& bytes)
        : handle(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(&bytes[0]), static_cast<DWORD>(bytes.size())))
    {
    }
    ~PictureMemory()
    {
        if (handle) FreeImage_CloseMemory(handle);
    }
    FIMEMORY* handle;
};

// Decodes a picture, or null with the reason in `why`. The file is read here
// and decoded from memory: the decoder never sees the path (it would quote
// it into a fixed-size message buffer), and the size in the header is
// checked before any pixels are allocated; `admit` then says whether the
// picture may be decoded at all. `headerOnly` stops after the header: null,
// with the size and format filled in and `why` empty.
FIBITMAP* Decode(const std::string& path, FREE_IMAGE_FORMAT& fif, std::string& why, unsigned& width,
                 unsigned& height, const std::function<bool(std::string&)>& admit, bool headerOnly)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, &why, kMaxPictureFileBytes)) return nullptr;
    if (bytes.empty()) {
        why = "the file is empty";
        return nullptr;
    }
    PictureMemory memory(bytes);
    if (!memory.handle) {
        why = "out of memory";
        return nullptr;
    }
    fif = FreeImage_GetFileTypeFromMemory(memory.handle, 0);
    if (fif == FIF_UNKNOWN) {
        // Formats without a signature (TGA) are known by their extension only.
        size_t dot = path.rfind('.');
        if (dot != std::string::npos && path.find('/', dot) == std::string::npos)
            fif = FreeImage_GetFIFFromFilename(path.substr(dot).c_str());
    }
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) {
        why = "not a picture format that can be read";
        return nullptr;
    }
    width = height = 0;
    if (fif == FIF_DDS) {
        // The decoder cannot read a DDS header alone; its size is at a fixed place.
        auto word = [&](size_t at) {
            return at + 4 <= bytes.size() ? unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8 |
                                                unsigned(uint8_t(bytes[at + 2])) << 16 | unsigned(uint8_t(bytes[at + 3])) << 24
                                          : 0u;
        };
        height = word(12);
        width = word(16);
    } else if (FreeImage_FIFSupportsNoPixels(fif)) {
        FIBITMAP* header = FreeImage_LoadFromMemory(fif, memory.handle, FIF_LOAD_NOPIXELS);
        width = header ? FreeImage_GetWidth(header) : 0;
        height = header ? FreeImage_GetHeight(header) : 0;
        if (header) FreeImage_Unload(header);
    } else {
        why = "a format whose size cannot be read before decoding";
        return nullptr;
    }
    if (width == 0 || height == 0) {
        why = "damaged header";
        return nullptr;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        static_cast<unsigned long long>(width) * height > kMaxPicturePixels) {
        why = std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
              std::to_string(kMaxPictureSide) + " on a side or " + std::to_string(kMaxPicturePixels >> 20) +
              " Mpixel";
        return nullptr;
    }
    if (headerOnly || !admit(why)) return nullptr;
    FreeImage_SeekMemory(memory.handle, 0, SEEK_SET);
    DecodeReport report;
    g_Report = &report;
    FreeImage_SetOutputMessage(OnDecoderMessage);
    FIBITMAP* dib = FreeImage_LoadFromMemory(fif, memory.handle, fif == FIF_JPEG ? JPEG_ACCURATE : 0);
    g_Report = nullptr;
    why = "damaged picture";
    if (dib && report.damaged) {
        FreeImage_Unload(dib);
        return nullptr;
    }
    // The pixels must be the size the header promised.
    if (dib && (FreeImage_GetWidth(dib) != width || FreeImage_GetHeight(dib) != height || !FreeImage_HasPixels(dib))) {
        FreeImage_Unload(dib);
        return nullptr;
    }
    return dib;
}

// Marks the cells of the opacity map (see Load) that row `top` of the
// picture opens: a cell opens at its first pixel at least half opaque.
void MarkOpaqueCells(const uint32_t* row, int top, int width, int height,
                     bool (&cells)[Texture::AlphaCells][Texture::AlphaCells])
{
    const int n = Texture::AlphaCells;
    const int fromBottom = height - 1 - top;
    const int r = n - 1 - static_cast<int>(static_cast<int64_t>(n) * fromBottom / height);
    for (int c = 0; c < n; ++c) {
        // The columns x with n * x / width == c.
        const int x0 = static_cast<int>((static_cast<int64_t>(c) * width + n - 1) / n);
        const int x1 = std::min(width, static_cast<int>((static_cast<int64_t>(c + 1) * width + n - 1) / n));
        for (int x = x0; x < x1; ++x) {
            if ((row[x] >> 24) < 128) continue;
            cells[c][r] = true;
            if (c > 0) cells[c - 1][r] = true;
            if (c < n - 1) cells[c + 1][r] = true;
            if (r > 0) cells[c][r - 1] = true;
            if (r < n - 1) cells[c][r + 1] = true;
            break;
        }
    }
}

// FreeImage's 32-bit pixels are A8R8G8B8 words already where its bytes run
// blue, green, red, alpha.
constexpr bool kRowsAreWords = FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2 && FI_RGBA_ALPHA == 3;

// A8R8G8B8 pixels, top row first, and (when `cells`) the opacity map from the
// same rows. Pictures of 24 and 32 bits are read from the decoder's rows
// straight into the pixels; others go through FreeImage's 32-bit conversion.
bool ToPixels(FIBITMAP* dib, std::vector<uint32_t>& pixels,
              bool (*cells)[Texture::AlphaCells][Texture::AlphaCells])
{
    FIBITMAP* rgba = nullptr;
    const unsigned bpp = FreeImage_GetBPP(dib);
    const bool direct = FreeImage_GetImageType(dib) == FIT_BITMAP && (bpp == 24 || bpp == 32);
    if (!direct) {
        FIBITMAP* standard = FreeImage_GetImageType(dib) == FIT_BITMAP ? dib : FreeImage_ConvertToType(dib, FIT_BITMAP);
        if (!standard) return false;
        rgba = FreeImage_ConvertTo32Bits(standard);
        if (standard != dib) FreeImage_Unload(standard);
        if (!rgba) return false;
    }
    FIBITMAP* from = direct ? dib : rgba;
    const int w = static_cast<int>(FreeImage_GetWidth(from)), h = static_cast<int>(FreeImage_GetHeight(from));
    const int step = (direct ? static_cast<int>(bpp) : 32) / 8;
    pixels.clear();
    pixels.reserve(static_cast<size_t>(w) * h);
    std::vector<uint32_t> line(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(from, h - 1 - y);
        const size_t at = pixels.size();
        if (step == 4 && kRowsAreWords) {
            pixels.insert(pixels.end(), reinterpret_cast<const uint32_t*>(row),
                          reinterpret_cast<const uint32_t*>(row) + w);
        } else {
            for (int x = 0; x < w; ++x, row += step)
                line[x] = (step == 4 ? uint32_t(row[FI_RGBA_ALPHA]) << 24 : 0xFF000000u) |
                          (uint32_t(row[FI_RGBA_RED]) << 16) | (uint32_t(row[FI_RGBA_GREEN]) << 8) |
                          uint32_t(row[FI_RGBA_BLUE]);
            pixels.insert(pixels.end(), line.begin(), line.end());
        }
        if (cells) MarkOpaqueCells(pixels.data() + at, y, w, h, *cells);
    }
    if (rgba) FreeImage_Unload(rgba);
    return true;
}

} // namespace

Texture::Texture()
    : m_Transparent(false), m_d3dDevice(nullptr), m_Width(0), m_Height(0), m_FileFormat(FormatUnknown),
      m_PixelFormat(0), m_Alive(std::make_shared<const Texture*>(this))
{
    for (auto& column : alphaValues)
        for (bool& cell : column) cell = true;
}

Texture::~Texture()
{
    Delete();
}

size_t Texture::PictureBudget()
{
    if (g_PictureBudget) return g_PictureBudget;
    const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    const unsigned long long most = 2ull << 30;
    if (pages <= 0 || page <= 0) return static_cast<size_t>(most);
    return static_cast<size_t>(std::min(most, static_cast<unsigned long long>(pages) * page / 4));
}

void Texture::SetPictureBudget(size_t bytes) { g_PictureBudget = bytes; }
size_t Texture::PictureBytes() { return g_PictureBytes; }
void Texture::SetBudgetNotice(std::function<void(const std::string&)> notice) { g_BudgetNotice = std::move(notice); }
void Texture::SetHeadersOnly(bool on) { g_HeadersOnly = on; }

void Texture::ReleaseBudget()
{
    g_PictureBytes -= std::min(g_PictureBytes, m_Charged);
    m_Charged = 0;
}

bool Texture::Load(std::string file, ResourceManager*)
{
    m_Filename = file;
    m_d3dDevice = EngineDevice();
    if (m_Texture) m_Texture.reset();
    ReleaseBudget();
    m_HeaderRead = false;

    const std::string path = FilePath::Resolve(file);
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    std::string why;
    unsigned width = 0, height = 0;
    bool overBudget = false;
    // The budget is taken before decoding and given back when the picture fails.
    auto admit = [&](std::string& reason) {
        const unsigned long long need = 4ull * width * height, budget = PictureBudget();
        if (need > budget - std::min<unsigned long long>(budget, g_PictureBytes)) {
            reason = std::to_string(width) + " x " + std::to_string(height) + " pixels (" + Megabytes(need) +
                     ") would take the pictures beyond their budget of " + Megabytes(budget) + " (" +
                     Megabytes(g_PictureBytes) + " held)";
            overBudget = true;
            return false;
        }
        m_Charged = static_cast<size_t>(need);
        g_PictureBytes += m_Charged;
        return true;
    };
    FIBITMAP* dib = Decode(path, fif, why, width, height, admit, g_HeadersOnly);
    if (!dib && g_HeadersOnly && why.empty()) {
        m_Width = static_cast<int>(width);
        m_Height = static_cast<int>(height);
        m_FileFormat = FileFormatNumber(fif);
        m_HeaderRead = true;
        std::printf("Read the header of texture: '%s': %u x %u\n", file.c_str(), width, height);
        return true;
    }
    if (!dib) {
        ReleaseBudget();
        std::printf("Failed to load texture: '%s': %s\n", file.c_str(), why.c_str());
        if (overBudget && g_BudgetNotice) g_BudgetNotice("the picture '" + file + "' is not loaded: " + why);
        return false;
    }
    m_Width = static_cast<int>(FreeImage_GetWidth(dib));
    m_Height = static_cast<int>(FreeImage_GetHeight(dib));
    m_FileFormat = FileFormatNumber(fif);
    m_PixelFormat = PixelFormatNumber(dib, fif);
    m_Transparent = m_PixelFormat == 21;
    const bool hasTransparency = FreeImage_IsTransparent(dib) != FALSE;

    // Opacity map. A cell is open when any pixel in it is at least half
    // opaque; open cells spread to their four neighbours so that the edges
    // of a picture stay easy to hit.
    bool cells[AlphaCells][AlphaCells];
    for (auto& column : cells)
        for (bool& cell : column) cell = !hasTransparency;
    std::vector<uint32_t> pixels;
    bool converted = ToPixels(dib, pixels, hasTransparency ? &cells : nullptr);
    FreeImage_Unload(dib);
    if (!converted) {
        ReleaseBudget();
        std::printf("Failed to load texture: '%s'\n", file.c_str());
        return false;
    }
    if (!m_d3dDevice) {
        ReleaseBudget();
        std::printf("Failed to load texture: '%s': there is no render device\n", file.c_str());
        return false;
    }

    RenderStates& states = m_d3dDevice->MutableStates();
    states.textureWrap = false;
    states.alphaBlend = true;
    states.srcBlend = BlendFactor::SrcAlpha;
    states.destBlend = BlendFactor::InvSrcAlpha;
    states.addressU = AddressMode::Mirror;
    states.addressV = AddressMode::Mirror;
    m_d3dDevice->SetStates(states);

    m_Texture = m_d3dDevice->CreateTexture(m_Width, m_Height, std::move(pixels));
    if (!m_Texture) {
        ReleaseBudget();
        std::printf("Failed to load texture: '%s'\n", file.c_str());
        return false;
    }
    std::printf("Loaded Texture: '%s'\n", file.c_str());
    std::printf("\t\tImage info:\tWidth: %d\tHeight %d Format %d\n", m_Width, m_Height, m_PixelFormat);
    std::memcpy(alphaValues, cells, sizeof cells);
    return true;
}

void Texture::Bind(int blendType)
{
    m_d3dDevice = EngineDevice();
    if (!m_d3dDevice) return;
    BlendFactor src = BlendFactor::SrcAlpha, dest = BlendFactor::InvSrcAlpha;
    switch (blendType) {
    case 2: src = BlendFactor::One; dest = BlendFactor::One; break;
    case 3: src = BlendFactor::SrcAlpha; dest = BlendFactor::One; break;
    case 4: src = BlendFactor::One; dest = BlendFactor::SrcColor; break;
    case 5: src = BlendFactor::SrcAlpha; dest = BlendFactor::SrcColor; break;
    case 6: src = BlendFactor::InvSrcAlpha; dest = BlendFactor::SrcColor; break;
    case 7: src = BlendFactor::InvDestColor; dest = BlendFactor::InvSrcColor; break;
    case 8: src = BlendFactor::DestColor; dest = BlendFactor::One; break;
    case 9: src = BlendFactor::Zero; dest = BlendFactor::InvSrcColor; break;
    default: break;  // 0, 1 and unknown modes: ordinary alpha blending
    }
    RenderStates& states = m_d3dDevice->MutableStates();
    states.srcBlend = src;
    states.destBlend = dest;
    states.colorOp = StageOp::Modulate;
    states.alphaOp = StageOp::Modulate;
    // Only PNG pictures carry usable alpha: everything else draws opaque,
    // whatever the colour's alpha.
    const bool png = m_FileFormat == FormatPNG;
    states.alphaBlend = png;
    states.alphaTest = png;
    m_d3dDevice->SetStates(states);
    m_d3dDevice->SetTexture(m_Texture.get());
}

void Texture::Delete()
{
    ReleaseBudget();
    m_HeaderRead = false;
    if (!m_Texture) return;
    m_Texture.reset();
    std::printf("Deleted texture.");
}

void Texture::Reload()
{
    if (!m_Filename.empty()) Load(m_Filename);
}

float Texture::ReadAlpha(int x, int y) const
{
    auto cell = [](int v, int size) {
        if (size <= 0 || v <= 0) return 0;
        int c = static_cast<int>((int64_t)AlphaCells * v / size);
        return c > AlphaCells - 1 ? AlphaCells - 1 : c;
    };
    return alphaValues[cell(x, m_Width)][cell(y, m_Height)] ? 1.0f : 0.0f;
}

} // namespace lumo
