#ifndef LUMO_FILEPATH_H
#define LUMO_FILEPATH_H

#include <string>

namespace lumo {

// World paths are written on systems where '\' separates folders and names
// ignore case. Resolve turns one into a path of this file system: both '\'
// and '/' separate folders, and a path that does not exist as written is
// matched case-insensitively, folder by folder. Nothing else is interpreted
// ("..", "." and absolute paths stay as written).
class FilePath {
public:
    // The existing path, or the input with '/' separators when nothing matches.
    static std::string Resolve(const std::string& path);
    // '\' replaced by '/'.
    static std::string Normalize(const std::string& path);
};

} // namespace lumo

#endif
