#ifndef LUMO_FILEREADER_H
#define LUMO_FILEREADER_H

#include <cstddef>
#include <string>

namespace lumo {

// The largest text file the program reads whole: world files, settings,
// font and animation descriptions, scripts. Far above anything a world needs,
// far below what would exhaust the memory.
constexpr size_t kMaxTextFileBytes = size_t(64) << 20;

// The one way a file is read whole (text files with the default cap,
// pictures with their own). Only a regular file of at most
// maxBytes is read: a device, a fifo or a folder is refused without reading
// (or waiting on) it. On failure error (when given) gets the reason ("not a
// regular file", "larger than N bytes", the system's message) and text is
// left alone.
bool ReadWholeFile(const std::string& path, std::string& text, std::string* error = nullptr,
                  size_t maxBytes = kMaxTextFileBytes);

// Whether path names a regular file (after links). Libraries that open files
// themselves (sound, music, font faces) get only those: opening a fifo waits
// for a writer for ever, and a device never ends.
bool IsRegularFile(const std::string& path);

} // namespace lumo

#endif
