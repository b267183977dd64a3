#include "Base/WorldFile.h"

#include "Base/XmlReader.h"

#include "Lumo/FileReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tinyxml.h>
#include <vector>

namespace gloamery {

namespace WorldFile {

namespace {

// Bytes after the text, so that a multi-byte sequence cut off by the end of
// the text makes the parser step onto padding, never past the buffer.
const size_t kPadding = 8;

// The parser's character classes: bytes from 127 up count as letters.
bool isSpace(unsigned char c) { return std::isspace(c) || c == '\n' || c == '\r'; }
bool isAlpha(unsigned char c) { return c >= 127 || std::isalpha(c); }
bool isAlnum(unsigned char c) { return c >= 127 || std::isalnum(c); }
bool isNameChar(unsigned char c) { return isAlnum(c) || c == '_' || c == '-' || c == '.' || c == ':'; }

// The named references the parser knows.
const struct {
    const char* name;
    char character;
} kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

bool startsWith(const char* p, const char* tag) { return std::strncmp(p, tag, std::strlen(tag)) == 0; }
bool startsWithNoCase(const char* p, const char* tag)
{
    for (; *tag; ++p, ++tag)
        if (!*p || std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*tag)))
            return false;
    return true;
}

// Length of the UTF-8 sequence a lead byte starts, as the parser counts it.
int sequenceLength(unsigned char c)
{
    if (c >= 0xc2 && c <= 0xdf) return 2;
    if (c >= 0xe0 && c <= 0xef) return 3;
    if (c >= 0xf0 && c <= 0xf4) return 4;
    return 1;
}

// A walk over the text that takes the same steps as the parser and counts
// the element levels it would enter. A null position is where the parser
// would stop with an error: nothing after it is parsed, so nothing after it
// can nest. The text must be followed by kPadding NUL bytes.
class Scan {
public:
    Scan(const char* text, int limit) : m_Text(text), m_Limit(limit) {}

    // The innermost element whose start tag was read but not its end, where
    // the walk stopped; null when every element it entered was closed.
    const char* unclosed() const { return m_Open.empty() ? nullptr : m_Open.back().first; }

    // The position of the first element past the limit, or null.
    const char* run()
    {
        const char* p = m_Text;
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        if (u[0] == 0xef && u[1] == 0xbb && u[2] == 0xbf) m_Utf8 = true;
        bool decided = m_Utf8;
        p = skipSpace(p);
        while (p && *p && !m_Deep) {
            if (*p != '<') break;
            bool declaration = startsWithNoCase(p, "<?xml");
            std::string encoding;
            // Only an undecided encoding is read: decoded() reads bytes as
            // the parser does outside UTF-8 mode.
            p = node(p, decided ? nullptr : &encoding);
            // The first declaration picks the encoding, as the parser's does.
            if (!decided && declaration) {
                m_Utf8 = encoding.empty() || startsWithNoCase(encoding.c_str(), "UTF-8") ||
                         startsWithNoCase(encoding.c_str(), "UTF8");
                decided = true;
            }
            p = skipSpace(p);
        }
        return m_Deep;
    }

private:
    const char* skipSpace(const char* p) const
    {
        if (!p) return p;
        if (!m_Utf8) {
            while (*p && isSpace(static_cast<unsigned char>(*p))) ++p;
            return p;
        }
        for (;;) {
            const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
            if (u[0] == 0xef && ((u[1] == 0xbb && u[2] == 0xbf) || (u[1] == 0xbf && (u[2] == 0xbe || u[2] == 0xbf)))) {
                p += 3;
            } else if (*p && isSpace(u[0])) {
                ++p;
            } else {
                return p;
            }
        }
    }

    static const char* name(const char* p)
    {
        if (!*p || !(isAlpha(static_cast<unsigned char>(*p)) || *p == '_')) return nullptr;
        while (*p && isNameChar(static_cast<unsigned char>(*p))) ++p;
        return p;
    }

    // One character of text: a multi-byte sequence, a character reference or a byte.
    const char* character(const char* p) const
    {
        int length = m_Utf8 ? sequenceLength(static_cast<unsigned char>(*p)) : 1;
        if (length > 1) return p + length;
        if (*p != '&') return p + 1;
        if (p[1] == '#' && p[2]) {
            // The parser takes the reference to the next ';' and checks the
            // digits back from there to the nearest 'x' (or '#').
            bool hex = p[2] == 'x';
            if (hex && !p[3]) return nullptr;
            const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
            if (!semicolon) return nullptr;
            for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q)
                if (!(hex ? std::isxdigit(static_cast<unsigned char>(*q)) : std::isdigit(static_cast<unsigned char>(*q))))
                    return nullptr;
            return semicolon + 1;
        }
        for (const auto& entity : kEntities)
            if (startsWith(p, entity.name)) return p + std::strlen(entity.name);
        return p + 1;
    }

    // Text up to and past `end`; null when the text ends before or right after it.
    const char* text(const char* p, char end, bool trim) const
    {
        if (trim) p = skipSpace(p);
        while (p && *p && *p != end) {
            if (trim && isSpace(static_cast<unsigned char>(*p))) ++p;
            else p = character(p);
        }
        if (p && *p) ++p;
        return p && *p ? p : nullptr;
    }

    // The value of a quoted attribute as the parser decodes it, outside UTF-8
    // mode: references become one byte each.
    static std::string decoded(const char* p, const char* end)
    {
        std::string value;
        while (p < end) {
            if (*p != '&') {
                value += *p++;
                continue;
            }
            if (p[1] == '#' && p[2]) {
                bool hex = p[2] == 'x';
                const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
                if (!semicolon) break;
                unsigned long code = 0;
                unsigned scale = 1;
                for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q, scale *= hex ? 16 : 10) {
                    unsigned char c = static_cast<unsigned char>(*q);
                    code += scale * (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
                }
                value += static_cast<char>(code);
                p = semicolon + 1;
                continue;
            }
            bool named = false;
            for (const auto& entity : kEntities) {
                if (named || !startsWith(p, entity.name)) continue;
                value += entity.character;
                p += std::strlen(entity.name);
                named = true;
            }
            if (!named) value += *p++;
        }
        return value.substr(0, value.find('\0'));
    }

    // An attribute; `value` (when given) gets a quoted value decoded, `named`
    // (when given) the name's start and length.
    const char* attribute(const char* p, std::string* value = nullptr,
                          std::pair<const char*, size_t>* named = nullptr) const
    {
        p = skipSpace(p);
        if (!*p) return nullptr;
        const char* start = p;
        p = name(p);
        if (!p || !*p) return nullptr;
        if (named) *named = {start, static_cast<size_t>(p - start)};
        p = skipSpace(p);
        if (*p != '=') return nullptr;
        p = skipSpace(p + 1);
        if (!*p) return nullptr;
        if (*p == '\'' || *p == '"') {
            const char* end = text(p + 1, *p, false);
            if (value && end) *value = decoded(p + 1, end - 1);
            return end;
        }
        const char* valueStart = p;
        while (*p && !isSpace(static_cast<unsigned char>(*p)) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"') return nullptr;
            ++p;
        }
        if (value) value->assign(valueStart, p);
        return p;
    }

    // A declaration; `encoding` (when given) gets the value of its encoding attribute.
    const char* declaration(const char* p, std::string* encoding) const
    {
        p += 5;
        while (p && *p) {
            if (*p == '>') return p + 1;
            p = skipSpace(p);
            if (startsWithNoCase(p, "version") || startsWithNoCase(p, "standalone"))
                p = attribute(p);
            else if (startsWithNoCase(p, "encoding"))
                p = attribute(p, encoding);
            else
                while (*p && *p != '>' && !isSpace(static_cast<unsigned char>(*p))) ++p;
        }
        return nullptr;
    }

    static const char* pastTerminator(const char* p, const char* terminator)
    {
        while (*p && !startsWith(p, terminator)) ++p;
        return *p ? p + std::strlen(terminator) : p;
    }

    // Any node starting at '<'; an element is walked with its whole content.
    const char* node(const char* p, std::string* encoding = nullptr)
    {
        if (startsWithNoCase(p, "<?xml")) {
            return declaration(p, encoding);
        }
        if (startsWith(p, "<!--")) return pastTerminator(p + 4, "-->");
        if (startsWith(p, "<![CDATA[")) {
            p = pastTerminator(p + 9, "]]>");
            return *p ? p : nullptr;
        }
        if (startsWith(p, "<!") || !(isAlpha(static_cast<unsigned char>(p[1])) || p[1] == '_')) {
            while (*p && *p != '>') ++p;
            return *p ? p + 1 : p;
        }
        return element(p);
    }

    // An element and everything in it, with an explicit stack of the open
    // elements' names instead of the parser's recursion.
    const char* element(const char* p)
    {
        std::vector<std::pair<const char*, size_t>>& open = m_Open;
        open.clear();
        for (;;) {
            // p is at the '<' of an element's start tag.
            // The parser enters an element's level at its '<', whatever follows.
            if (static_cast<int>(open.size()) + 1 > m_Limit) {
                m_Deep = p;
                return nullptr;
            }
            const char* start = skipSpace(p + 1);
            p = name(start);
            if (!p || !*p) return nullptr;
            std::pair<const char*, size_t> tag(start, static_cast<size_t>(p - start));
            bool content = false;
            m_Attributes.clear();
            while (!content) {
                p = skipSpace(p);
                if (!*p) return nullptr;
                if (*p == '/') {
                    if (p[1] != '>') return nullptr;
                    p += 2;
                    break;
                }
                if (*p == '>') {
                    ++p;
                    content = true;
                    open.push_back(tag);
                } else {
                    std::pair<const char*, size_t> named;
                    p = attribute(p, nullptr, &named);
                    if (!p || !*p) return nullptr;
                    // The parser refuses an attribute given twice.
                    if (!m_Attributes.add(std::string_view(named.first, named.second))) return nullptr;
                }
            }
            // The content of the innermost open element, up to the next
            // start tag of a child element or the end of the outermost one.
            bool child = false;
            while (!child) {
                if (open.empty()) return p;
                p = skipSpace(p);
                if (!*p) return nullptr;
                if (*p != '<') {
                    p = text(p, '<', true);
                    if (!p) return nullptr;
                    --p;
                } else if (p[1] == '/') {
                    const std::pair<const char*, size_t>& closing = open.back();
                    if (std::strncmp(p + 2, closing.first, closing.second) != 0) return nullptr;
                    p = skipSpace(p + 2 + closing.second);
                    if (*p != '>') return nullptr;
                    ++p;
                    open.pop_back();
                } else if (startsWithNoCase(p, "<?xml") || startsWith(p, "<!") ||
                           !(isAlpha(static_cast<unsigned char>(p[1])) || p[1] == '_')) {
                    p = node(p);
                    if (!p) return nullptr;
                } else {
                    child = true;
                }
            }
        }
    }

    const char* m_Text;
    int m_Limit;
    bool m_Utf8 = false;
    const char* m_Deep = nullptr;
    // The open elements' names (start, length), outermost first; kept as
    // they are where a walk stops.
    std::vector<std::pair<const char*, size_t>> m_Open;
    // The names of the attributes of the tag being walked.
    AttributeNames m_Attributes;
};

// The text as the parser gets it: cut at a NUL byte, line ends unified.
std::string prepared(std::string text)
{
    text.resize(std::min(text.size(), text.find('\0')));
    std::string unified;
    unified.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') unified += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n') unified += '\n';
    }
    return unified;
}

} // namespace

bool nestsDeeperThan(const std::string& text, int limit, int& line)
{
    std::string padded = text.substr(0, text.find('\0'));
    const size_t length = padded.size();
    padded.append(kPadding, '\0');
    const char* deep = Scan(padded.c_str(), limit).run();
    if (!deep || static_cast<size_t>(deep - padded.c_str()) > length) return false;
    line = 1 + static_cast<int>(std::count(padded.c_str(), deep, '\n'));
    return true;
}

bool unclosedElement(const std::string& text, std::string& name, int& line)
{
    std::string padded = prepared(text);
    padded.append(kPadding, '\0');
    Scan scan(padded.c_str(), kMaxDepth);
    scan.run();
    const char* start = scan.unclosed();
    if (!start) return false;
    const char* end = start;
    while (*end && isNameChar(static_cast<unsigned char>(*end))) ++end;
    name.assign(start, end);
    line = 1 + static_cast<int>(std::count(padded.c_str(), start, '\n'));
    return true;
}

bool readText(const std::string& path, std::string& text, std::string* error)
{
    return lumo::ReadWholeFile(path, text, error);
}

namespace {

std::string deepText(int limit, int line)
{
    return "nests elements deeper than " + std::to_string(limit) + " levels (line " + std::to_string(line) +
           "); the file is not read.";
}

std::string malformedText(const char* description, int row)
{
    return std::string("is not well-formed XML: ") + description + " (line " + std::to_string(row) + ").";
}

bool readFile(const std::string& path, std::string& text, std::string& error)
{
    if (readText(path, text, &error)) return true;
    error = "cannot be read: " + error + ".";
    return false;
}

} // namespace

bool parseText(std::string text, TiXmlDocument& document, std::string& error, int limit)
{
    // Line ends as the parser's own file loading gives them.
    text = prepared(std::move(text));
    int line = 0;
    if (nestsDeeperThan(text, limit, line)) {
        error = deepText(limit, line);
        return false;
    }
    text.append(kPadding, '\0');
    document.Parse(text.c_str());
    if (document.Error()) {
        error = malformedText(document.ErrorDesc(), document.ErrorRow());
        return false;
    }
    return true;
}

bool parseText(std::string text, XmlReader& reader, std::string& error, int limit)
{
    if (reader.parse(std::move(text), limit)) return true;
    error = reader.tooDeep() ? deepText(limit, reader.tooDeepLine()) : malformedText(reader.ErrorDesc(), reader.ErrorRow());
    return false;
}

bool parse(const std::string& path, TiXmlDocument& document, std::string& error)
{
    std::string text;
    return readFile(path, text, error) && parseText(std::move(text), document, error);
}

bool parse(const std::string& path, XmlReader& reader, std::string& error)
{
    std::string text;
    return readFile(path, text, error) && parseText(std::move(text), reader, error);
}

} // namespace WorldFile

} // namespace gloamery
