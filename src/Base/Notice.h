#ifndef GLOAMERY_NOTICE_H
#define GLOAMERY_NOTICE_H

#include <string>

class TiXmlDocument;

namespace gloamery {

class XmlReader;

// The texts of the lines a person must act on (said through lumo::Trace's
// notices): where in a file a problem stands, and what is wrong with it.
namespace Notice {

// "file:line:column" of a document's parse error, for the start of a notice.
std::string where(const std::string& file, int line, int column);

// What is wrong with an XML file that WorldFile::parse refused, as the start
// of a notice: "file:line:column: not well-formed XML (...)" when the parser
// saw it, else the file and the reason parse gave.
std::string fileProblem(const std::string& file, const TiXmlDocument& document, const std::string& error);
std::string fileProblem(const std::string& file, const XmlReader& reader, const std::string& error);

} // namespace Notice

} // namespace gloamery

#endif
