#include "Base/Notice.h"

#include "Base/WorldFile.h"
#include "Lumo/FilePath.h"

#include <tinyxml.h>

namespace gloamery {

namespace Notice {

std::string where(const std::string& file, int line, int column)
{
    std::string at = file;
    if (line > 0) at += ":" + std::to_string(line);
    if (line > 0 && column > 0) at += ":" + std::to_string(column);
    return at;
}

std::string fileProblem(const std::string& file, const TiXmlDocument& document, const std::string& error)
{
    if (document.Error()) {
        // An end tag the parser did not find is wanted by a start tag that
        // may stand many lines up: it is named with its line.
        std::string open, text;
        int line = 0;
        if (document.ErrorId() == TiXmlBase::TIXML_ERROR_READING_END_TAG && WorldFile::readText(lumo::FilePath::Resolve(file), text) &&
            WorldFile::unclosedElement(text, open, line))
            open = "; <" + open + "> of line " + std::to_string(line) + " is not closed";
        else
            open.clear();
        return where(file, document.ErrorRow(), document.ErrorCol()) + ": not well-formed XML (" +
               document.ErrorDesc() + open + ")";
    }
    std::string why = error;
    const std::string notRead = "; the file is not read.";
    if (why.size() >= notRead.size() && why.compare(why.size() - notRead.size(), notRead.size(), notRead) == 0)
        why.erase(why.size() - notRead.size());
    while (!why.empty() && why.back() == '.') why.pop_back();
    return file + " " + why;
}

} // namespace Notice

} // namespace gloamery
