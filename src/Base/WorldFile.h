#ifndef GLOAMERY_WORLDFILE_H
#define GLOAMERY_WORLDFILE_H

#include <string>

class TiXmlDocument;

namespace gloamery {

class XmlReader;

// Reading one XML file safely. The parser recurses once per element level,
// so a document is measured before it is parsed and refused when it nests
// deeper than any world needs; it reads a few bytes past a truncated UTF-8
// sequence at the very end, so the text it gets ends in padding.
namespace WorldFile {

// Deepest element nesting an XML file may have.
const int kMaxDepth = 256;

// Whether the parser, given the text, would nest elements more than `limit`
// levels deep; when it would, `line` is the line of the first element past
// the limit. The scan follows the parser's own tokenisation (where comments,
// declarations, CDATA, quoted values and character references end), without
// recursing, in time linear in the text.
bool nestsDeeperThan(const std::string& text, int limit, int& line);

// Where the parser stops with an error, the innermost element whose start
// tag it read and whose end it did not find (a tag left open): its name and
// the line of its start tag. False when the parser saw every element closed.
bool unclosedElement(const std::string& text, std::string& name, int& line);

// The whole file (a regular file within lumo's size cap), or false.
bool readText(const std::string& path, std::string& text, std::string* error = nullptr);

// The one way the program parses an XML file: read through readText, cut at
// a NUL byte (the parser stops there anyway), measured, padded and parsed.
// False with the reason in `error` ("cannot be read: ...", "nests elements
// deeper than ...", "is not well-formed XML: ...").
bool parse(const std::string& path, TiXmlDocument& document, std::string& error);

// The same for the world's files, read by XmlReader in one pass (the depth
// measured as it reads): the same texts for the same files.
bool parse(const std::string& path, XmlReader& reader, std::string& error);

// Both on text already read, nesting limited to `limit` levels.
bool parseText(std::string text, TiXmlDocument& document, std::string& error, int limit = kMaxDepth);
bool parseText(std::string text, XmlReader& reader, std::string& error, int limit = kMaxDepth);

} // namespace WorldFile

} // namespace gloamery

#endif
