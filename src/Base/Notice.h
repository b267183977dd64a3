#ifndef GLOAMERY_NOTICE_H
#define GLOAMERY_NOTICE_H

#include <string>

class TiXmlDocument;

// One line on the terminal for something a person must act on (a missing or
// broken world file, a display that cannot be opened), beginning "gloamery: ".
// It reaches the terminal even when the engine's traces go to files, and is
// copied into the traces' error file then, so that the file tells the whole
// story.
namespace Notice {

void say(const std::string& text);

// Where the terminal is, once standard error has been sent to a file (a
// descriptor kept open by the caller); -1: standard error is the terminal.
void setTerminal(int fd);

// "file:line:column" of a document's parse error, for the start of a notice.
std::string where(const std::string& file, int line, int column);

// What is wrong with an XML file that WorldFile::parse refused, as the start
// of a notice: "file:line:column: not well-formed XML (...)" when the parser
// saw it, else the file and the reason parse gave.
std::string fileProblem(const std::string& file, const TiXmlDocument& document, const std::string& error);

} // namespace Notice

#endif
