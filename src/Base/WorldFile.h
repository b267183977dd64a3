#ifndef GLOAMERY_WORLDFILE_H
#define GLOAMERY_WORLDFILE_H

#include <string>

// Reading one world file safely: the parser recurses once per element level,
// so a document is measured before it is parsed and refused when it nests
// deeper than any world needs.
namespace WorldFile {

// Deepest element nesting a world file may have.
const int kMaxDepth = 256;

// Whether the text nests elements more than `limit` levels deep; when it
// does, `line` is the line of the first element past the limit. Comments,
// CDATA, processing instructions, declarations and quoted attribute values
// are skipped, so their contents never count. Linear in the text length.
bool nestsDeeperThan(const std::string& text, int limit, int& line);

// The whole file, or false when it cannot be read.
bool readText(const std::string& path, std::string& text);

} // namespace WorldFile

#endif
