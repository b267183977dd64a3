#include "Lumo/DecodedPicture.h"

#include "Lumo/FileReader.h"
#include "Lumo/Texture.h"
#include "Lumo/Trace.h"

#include <FreeImage.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace lumo {

namespace {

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
// Each thread decodes on its own, so the report is the thread's; a message
// outside a decode is printed at once.
struct DecodeReport {
    bool damaged = false;
    std::vector<std::string>* notes = nullptr;
};
thread_local DecodeReport* g_Report = nullptr;

void OnDecoderMessage(FREE_IMAGE_FORMAT fif, const char* message)
{
    if (!g_Report) {
        lumo::Trace::out("Image decoder: %s\n", message ? message : "");
        return;
    }
    g_Report->notes->push_back(std::string("Image decoder: ") + (message ? message : ""));
    if (!message) return;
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
                 unsigned& height, const DecodedPicture::Admit& admit, bool headerOnly, bool& admitted,
                 std::vector<std::string>& notes)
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
        DecodeReport report;
        report.notes = &notes;
        g_Report = &report;
        FIBITMAP* header = FreeImage_LoadFromMemory(fif, memory.handle, FIF_LOAD_NOPIXELS);
        g_Report = nullptr;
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
    if (headerOnly || !admit(width, height, why)) return nullptr;
    admitted = true;
    FreeImage_SeekMemory(memory.handle, 0, SEEK_SET);
    DecodeReport report;
    report.notes = &notes;
    g_Report = &report;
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

// Marks the cells of the opacity map (DecodedPicture::cells) that row `top` of the
// picture opens: a cell opens at its first pixel at least half opaque.
void MarkOpaqueCells(const uint32_t* row, int top, int width, int height,
                     bool (&cells)[DecodedPicture::Cells][DecodedPicture::Cells])
{
    const int n = DecodedPicture::Cells;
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
              bool (*cells)[DecodedPicture::Cells][DecodedPicture::Cells])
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

DecodedPicture DecodedPicture::Read(const std::string& path, const Admit& admit, bool headerOnly)
{
    // Set once: the decoder's handler is shared by every thread.
    static std::once_flag handler;
    std::call_once(handler, [] { FreeImage_SetOutputMessage(OnDecoderMessage); });

    DecodedPicture picture;
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    FIBITMAP* dib = Decode(path, fif, picture.why, picture.width, picture.height, admit, headerOnly, picture.admitted,
                           picture.notes);
    if (!dib) {
        if (headerOnly && picture.why.empty()) {
            picture.headerRead = true;
            picture.fileFormat = FileFormatNumber(fif);
        }
        return picture;
    }
    picture.why.clear();
    picture.decoded = true;
    picture.fileFormat = FileFormatNumber(fif);
    picture.pixelFormat = PixelFormatNumber(dib, fif);
    picture.transparent = FreeImage_IsTransparent(dib) != FALSE;
    for (auto& column : picture.cells)
        for (bool& cell : column) cell = !picture.transparent;
    picture.converted = ToPixels(dib, picture.pixels, picture.transparent ? &picture.cells : nullptr);
    FreeImage_Unload(dib);
    return picture;
}

} // namespace lumo
