#include "Base/Notice.h"

#include "Base/WorldFile.h"
#include "Base/XmlReader.h"
#include "Lumo/FilePath.h"

#include <tinyxml.h>

namespace gloamery {

namespace Notice {

std::string where(const std::string& file, int line, int column)
{
    std::string at = file;
    if (line > 0) at += ":" + std::to_string(line);
    // A column means nothing without a line, so ("a.xml", 0, 5) gives just "a.xml".
    if (line > 0 && column > 0) at += ":" + std::to_string(column);
    return at;
}

namespace {

// "file:line:column: not well-formed XML (...)" for a parse error, else the
// file and the reason parse gave. `unclosed` is the element an end tag was
// not found for, when that is the error ("; <x> of line 3 is not closed").
std::string problem(const std::string& file, bool parseError, int row, int column, const char* description,
                    const std::string& unclosed, const std::string& error)
{
    if (parseError) return where(file, row, column) + ": not well-formed XML (" + description + unclosed + ")";
    std::string why = error;
    const std::string notRead = "; the file is not read.";
    if (why.size() >= notRead.size() && why.compare(why.size() - notRead.size(), notRead.size(), notRead) == 0)
        why.erase(why.size() - notRead.size());
    while (!why.empty() && why.back() == '.') why.pop_back();
    return file + " " + why;
}

std::string notClosed(const std::string& tag, int line) { return "; <" + tag + "> of line " + std::to_string(line) + " is not closed"; }

} // namespace

std::string fileProblem(const std::string& file, const TiXmlDocument& document, const std::string& error)
{
    // An end tag the parser did not find is wanted by a start tag that
    // may stand many lines up: it is named with its line.
    std::string open, text;
    int line = 0;
    if (document.Error() && document.ErrorId() == TiXmlBase::TIXML_ERROR_READING_END_TAG &&
        WorldFile::readText(lumo::FilePath::Resolve(file), text) && WorldFile::unclosedElement(text, open, line))
        open = notClosed(open, line);
    else
        open.clear();
    return problem(file, document.Error(), document.ErrorRow(), document.ErrorCol(), document.ErrorDesc(), open, error);
}

std::string fileProblem(const std::string& file, const XmlReader& reader, const std::string& error)
{
    std::string open;
    int line = 0;
    if (reader.Error() && reader.ErrorId() == XmlReader::ReadingEndTag && reader.unclosed(open, line))
        open = notClosed(open, line);
    else
        open.clear();
    return problem(file, reader.Error(), reader.ErrorRow(), reader.ErrorCol(), reader.ErrorDesc(), open, error);
}

} // namespace Notice

} // namespace gloamery
