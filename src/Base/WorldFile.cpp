#include "Base/WorldFile.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace WorldFile {

namespace {

// Position just past `terminator` at or after `from`, or the end of the text.
size_t skipPast(const std::string& text, size_t from, const char* terminator, int& line)
{
    size_t found = text.find(terminator, from);
    size_t end = found == std::string::npos ? text.size() : found + std::strlen(terminator);
    for (size_t i = from; i < end; ++i)
        if (text[i] == '\n') ++line;
    return end;
}

// Past the '>' that closes a tag, honouring quoted attribute values; sets
// selfClosing when the tag ends with "/>".
size_t skipTag(const std::string& text, size_t from, bool& selfClosing, int& line)
{
    char quote = 0;
    char last = 0;
    for (size_t i = from; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = last == '/';
            return i + 1;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') last = c;
    }
    selfClosing = true;
    return text.size();
}

// Past a "<!" declaration, including a bracketed internal subset.
size_t skipDeclaration(const std::string& text, size_t from, int& line)
{
    int brackets = 0;
    for (size_t i = from; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (c == '[') ++brackets;
        else if (c == ']' && brackets > 0) --brackets;
        else if (c == '>' && brackets == 0) return i + 1;
    }
    return text.size();
}

} // namespace

bool nestsDeeperThan(const std::string& text, int limit, int& line)
{
    int depth = 0;
    int current = 1;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string::npos) break;
        for (size_t k = i; k < open; ++k)
            if (text[k] == '\n') ++current;
        i = open;
        if (text.compare(i, 4, "<!--") == 0) {
            i = skipPast(text, i + 4, "-->", current);
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(text, i + 9, "]]>", current);
        } else if (text.compare(i, 2, "<?") == 0) {
            i = skipPast(text, i + 2, "?>", current);
        } else if (text.compare(i, 2, "<!") == 0) {
            i = skipDeclaration(text, i + 2, current);
        } else if (text.compare(i, 2, "</") == 0) {
            if (depth > 0) --depth;
            i = skipPast(text, i + 2, ">", current);
        } else {
            int tagLine = current;
            bool selfClosing = false;
            i = skipTag(text, i + 1, selfClosing, current);
            if (!selfClosing && ++depth > limit) {
                line = tagLine;
                return true;
            }
        }
    }
    return false;
}

bool readText(const std::string& path, std::string& text)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    text = s.str();
    return true;
}

} // namespace WorldFile
