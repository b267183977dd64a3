/*
 * Decodes the pictures of a movie into top-down, premultiplied ARGB bitmaps. JPEG, PNG and GIF
 * data goes through FreeImage in decodeEncodedImage; decodeJpegWithTables first joins separately
 * stored tables to the picture and then takes the same path, while decodeLossless unpacks inflated
 * rows itself. The decoders check the claimed size against maxPixels before taking pixel memory,
 * and report failure by returning false with a text in error. applyAlphaPlane is a second step,
 * run on a bitmap that has already been decoded.
 */
#include "FlashPlayer/SwfBitmaps.h"

#include <FreeImage.h>

namespace flash {

namespace {

uint32_t premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Closes the FreeImage stream on every return path. The stream reads straight from the caller's
// buffer, so that buffer must stay alive and unchanged as long as this object.
struct Memory {
    explicit Memory(const uint8_t* data, size_t size)
        : handle(FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) {}
    ~Memory()
    {
        if (handle) FreeImage_CloseMemory(handle);
    }
    FIMEMORY* handle;
};

// Owns one FreeImage bitmap. Conversion yields a new bitmap rather than changing the old one, so
// the loaded and the converted picture each need their own owner.
struct Picture {
    explicit Picture(FIBITMAP* b) : bitmap(b) {}
    ~Picture()
    {
        if (bitmap) FreeImage_Unload(bitmap);
    }
    FIBITMAP* bitmap;
};

} // namespace

bool decodeEncodedImage(const uint8_t* data, size_t size, size_t maxPixels, Bitmap& out, std::string& error)
{
    // Old writers put an end marker before the start marker; skip it.
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD9 && data[2] == 0xFF && data[3] == 0xD8) {
        data += 4;
        size -= 4;
        static const uint8_t soi[] = {0xFF, 0xD8};
        // All four marker bytes were skipped, so the start marker is put back: FF D9 FF D8
        // followed by data becomes FF D8 and the data. The new buffer no longer matches the test
        // above, so the call recurses only once.
        std::vector<uint8_t> fixed(soi, soi + 2);
        fixed.insert(fixed.end(), data, data + size);
        return decodeEncodedImage(fixed.data(), fixed.size(), maxPixels, out, error);
    }
    // The upper bound keeps size within the int that the file type call takes.
    if (size < 4 || size > 0x7FFFFFFF) {
        error = "the picture data is too short";
        return false;
    }
    Memory memory(data, size);
    if (!memory.handle) {
        error = "no memory for the picture";
        return false;
    }
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.handle, static_cast<int>(size));
    if (format != FIF_JPEG && format != FIF_PNG && format != FIF_GIF) {
        error = "the picture is neither JPEG, PNG nor GIF";
        return false;
    }
    if (format == FIF_GIF && size >= 10) {
        // The GIF loader reads every pixel even when asked for the header
        // only; its screen size is checked here instead.
        const size_t w = data[6] | (data[7] << 8), h = data[8] | (data[9] << 8);
        if (w * h == 0 || w * h > maxPixels) {
            error = "the GIF picture is " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels, beyond what a movie may hold";
            return false;
        }
    }
    {
        // The size first, so that a picture that claims to be enormous is
        // refused before any pixel memory is taken.
        Picture header(FreeImage_LoadFromMemory(format, memory.handle, FIF_LOAD_NOPIXELS));
        if (!header.bitmap) {
            error = "the picture header cannot be read";
            return false;
        }
        const size_t pixels = static_cast<size_t>(FreeImage_GetWidth(header.bitmap)) * FreeImage_GetHeight(header.bitmap);
        if (pixels == 0 || pixels > maxPixels) {
            error = "the picture is " + std::to_string(FreeImage_GetWidth(header.bitmap)) + " x " +
                    std::to_string(FreeImage_GetHeight(header.bitmap)) + " pixels, beyond what a movie may hold";
            return false;
        }
    }
    // Reading the header moved the stream position, and the full load starts from wherever the
    // stream stands.
    FreeImage_SeekMemory(memory.handle, 0, SEEK_SET);
    Picture loaded(FreeImage_LoadFromMemory(format, memory.handle, 0));
    if (!loaded.bitmap) {
        error = "the picture cannot be decoded";
        return false;
    }
    Picture rgba(FreeImage_ConvertTo32Bits(loaded.bitmap));
    if (!rgba.bitmap) {
        error = "the picture cannot be converted";
        return false;
    }
    out.width = static_cast<int>(FreeImage_GetWidth(rgba.bitmap));
    out.height = static_cast<int>(FreeImage_GetHeight(rgba.bitmap));
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        // FreeImage stores the bottom row first, so the rows are read in reverse to put the top
        // one at y = 0.
        const BYTE* row = FreeImage_GetScanLine(rgba.bitmap, out.height - 1 - y);
        for (int x = 0; x < out.width; ++x) {
            const BYTE* p = row + 4 * x;
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                premultiply(p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE], p[FI_RGBA_ALPHA]);
        }
    }
    return true;
}

// Builds one complete JPEG stream from two. Tables FF D8 T FF D9 and a picture FF D8 P FF D9
// become FF D8 T P FF D9, so the decoder meets the tables before the picture data that refers to
// them.
bool decodeJpegWithTables(const std::vector<uint8_t>& tables, const uint8_t* data, size_t size, size_t maxPixels,
                          Bitmap& out, std::string& error)
{
    // The tables without their end marker, then the picture without its start marker.
    std::vector<uint8_t> joined;
    size_t tablesEnd = tables.size();
    if (tablesEnd >= 2 && tables[tablesEnd - 2] == 0xFF && tables[tablesEnd - 1] == 0xD9) tablesEnd -= 2;
    if (tablesEnd >= 4 && tables[0] == 0xFF && tables[1] == 0xD9) {
        joined.assign(tables.begin() + 2, tables.begin() + tablesEnd);
    } else {
        joined.assign(tables.begin(), tables.begin() + tablesEnd);
    }
    size_t skip = 0;
    while (skip + 4 <= size && data[skip] == 0xFF && data[skip + 1] == 0xD9 && data[skip + 2] == 0xFF && data[skip + 3] == 0xD8)
        skip += 4;  // stray end-start pairs
    // Without tables the picture keeps its own start marker, as nothing else would supply one.
    if (!joined.empty() && size - skip >= 2 && data[skip] == 0xFF && data[skip + 1] == 0xD8) skip += 2;
    joined.insert(joined.end(), data + skip, data + size);
    return decodeEncodedImage(joined.data(), joined.size(), maxPixels, out, error);
}

// Expects one alpha byte per pixel, in the bitmap's own order. The bitmap must still be opaque,
// because its colours are multiplied as they stand: 200 with alpha 128 becomes 100, and a second
// run would darken it again. When it fails, the pixels are unchanged.
bool applyAlphaPlane(const uint8_t* data, size_t size, Bitmap& bitmap, std::string& error)
{
    if (size == 0) return true;  // no plane: opaque
    const size_t count = bitmap.pixels.size();
    std::vector<uint8_t> alpha;
    if (!inflateLimited(data, size, count, alpha, error)) return false;
    if (alpha.size() < count) {
        error = "the alpha plane is short";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = bitmap.pixels[i];
        bitmap.pixels[i] = premultiply((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, alpha[i]);
    }
    return true;
}

bool decodeLossless(const uint8_t* data, size_t size, bool withAlpha, size_t maxPixels, Bitmap& out,
                    std::string& error)
{
    if (size < 5) {
        error = "the bitmap header is cut";
        return false;
    }
    const int format = data[0];
    const int width = data[1] | (data[2] << 8), height = data[3] | (data[4] << 8);
    size_t pos = 5;
    if (width == 0 || height == 0 || static_cast<size_t>(width) * height > maxPixels) {
        error = "the bitmap is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, beyond what a movie may hold";
        return false;
    }
    size_t colors = 0;
    if (format == 3) {
        if (size < 6) {
            error = "the colour table size is cut";
            return false;
        }
        // The byte holds the count less one, so 255 means 256 colours.
        colors = static_cast<size_t>(data[5]) + 1;
        pos = 6;
    } else if (format != 4 && format != 5) {
        error = "bitmap format " + std::to_string(format) + " is unknown";
        return false;
    }
    if (format == 4 && withAlpha) {
        error = "15-bit pixels cannot carry alpha";
        return false;
    }
    const size_t entry = withAlpha ? 4 : 3;
    size_t rowBytes = format == 3 ? width : format == 4 ? 2 * static_cast<size_t>(width) : 4 * static_cast<size_t>(width);
    // Rows are padded to a multiple of four bytes: 5 palette pixels take 8 bytes, and 3 pixels of
    // 15 bits grow from 6 to 8.
    rowBytes = (rowBytes + 3) & ~static_cast<size_t>(3);
    if (format == 5) rowBytes = 4 * static_cast<size_t>(width);
    const size_t expected = colors * entry + rowBytes * height;
    std::vector<uint8_t> raw;
    if (!inflateLimited(data + pos, size - pos, expected, raw, error)) return false;
    // The loops below read table and rows without further length checks, so anything shorter than
    // expected must stop here.
    if (raw.size() < expected) {
        error = "the pixel data is short (" + std::to_string(raw.size()) + " of " + std::to_string(expected) + " bytes)";
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    const uint8_t* table = raw.data();
    const uint8_t* pixels = raw.data() + colors * entry;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + rowBytes * y;
        for (int x = 0; x < width; ++x) {
            uint32_t value = 0;
            if (format == 3) {
                const size_t index = row[x];
                // An index past the table gives a transparent pixel instead of a read into the row
                // data that follows it.
                if (index >= colors) {
                    value = 0;
                } else {
                    const uint8_t* c = table + index * entry;
                    value = premultiply(c[0], c[1], c[2], withAlpha ? c[3] : 255);
                }
            } else if (format == 4) {
                // The two bytes are big-endian, with the top bit ignored and five bits per
                // channel. Scaling by 255 / 31 maps 31 to 255 and 16 to 131.
                const uint32_t v = (row[2 * x] << 8) | row[2 * x + 1];
                const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                value = premultiply(r * 255 / 31, g * 255 / 31, b * 255 / 31, 255);
            } else {
                const uint8_t* p = row + 4 * x;
                if (withAlpha) {
                    // Stored premultiplied already; a colour above its alpha is clamped.
                    const uint32_t a = p[0];
                    value = (a << 24) | (std::min<uint32_t>(p[1], a) << 16) | (std::min<uint32_t>(p[2], a) << 8) |
                            std::min<uint32_t>(p[3], a);
                } else {
                    // p[0] is ignored here and the pixel is made opaque.
                    value = premultiply(p[1], p[2], p[3], 255);
                }
            }
            out.pixels[static_cast<size_t>(y) * width + x] = value;
        }
    }
    return true;
}

} // namespace flash
