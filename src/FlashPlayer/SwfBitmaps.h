#ifndef GLOAMERY_SWFBITMAPS_H
#define GLOAMERY_SWFBITMAPS_H

#include "FlashPlayer/SwfMovie.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flash {

// Decoders of the bitmap tags. Each checks the picture's stated size against
// maxPixels before it decodes, and fills a premultiplied bitmap.

// A JPEG, PNG or GIF stream (DefineBitsJPEG2 and 3).
bool decodeEncodedImage(const uint8_t* data, size_t size, size_t maxPixels, Bitmap& out, std::string& error);
// A JPEG whose tables stand in the movie's JPEGTables tag (DefineBits).
bool decodeJpegWithTables(const std::vector<uint8_t>& tables, const uint8_t* data, size_t size, size_t maxPixels,
                          Bitmap& out, std::string& error);
// The zlib-compressed alpha plane of DefineBitsJPEG3, one byte a pixel.
bool applyAlphaPlane(const uint8_t* data, size_t size, Bitmap& bitmap, std::string& error);
// DefineBitsLossless (withAlpha false) and DefineBitsLossless2.
bool decodeLossless(const uint8_t* data, size_t size, bool withAlpha, size_t maxPixels, Bitmap& out,
                    std::string& error);

// Inflates a zlib stream, never beyond cap bytes.
bool inflateLimited(const uint8_t* src, size_t size, size_t cap, std::vector<uint8_t>& out, std::string& error);

} // namespace flash

#endif
