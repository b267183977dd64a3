#ifndef LUMO_DECODEDPICTURE_H
#define LUMO_DECODEDPICTURE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumo {

// A picture file decoded once: its A8R8G8B8 pixels, top row first, and the
// coarse map of where it is opaque, both from the same rows of the decoder;
// or why it could not be. Nothing is printed: the decoder's own messages are
// kept in `notes`, in their order. A picture may be decoded on any thread.
struct DecodedPicture {
    static const int Cells = 32;

    // Asked with the size the header gives before any pixel is decoded;
    // false (with the reason) leaves the picture undecoded.
    using Admit = std::function<bool(unsigned width, unsigned height, std::string& why)>;

    // The file at `path` (a resolved path). headerOnly: stops after the
    // header, which `headerRead` then tells passed.
    static DecodedPicture Read(const std::string& path, const Admit& admit, bool headerOnly);

    std::string why;             // when not decoded: the reason
    unsigned width = 0, height = 0;  // from the header, when it was read
    bool headerRead = false;     // headerOnly: the header passed
    bool admitted = false;       // admit said yes: a decode was tried
    bool decoded = false;        // the decoder gave the pixels the header promised
    bool converted = false;      // and they are in `pixels`
    int fileFormat = -1;         // Texture::FileFormat
    int pixelFormat = 0;         // the classic device format number (A8R8G8B8 21, ...)
    bool transparent = false;    // the picture has an alpha channel or a transparent colour
    std::vector<uint32_t> pixels;
    // [column][row], rows from the top: a cell is open when any pixel in it
    // is at least half opaque, and open cells open their four neighbours
    // (so that the edges of a picture stay easy to hit); every cell is open
    // in a picture without transparency.
    bool cells[Cells][Cells] = {};
    std::vector<std::string> notes;
};

} // namespace lumo

#endif
