#include "Base/XmlReader.h"

#include <algorithm>
#include <cstring>

namespace gloamery {

namespace {

// Bytes after the text: a multi-byte sequence cut off by the end of the text
// makes the parser step onto them, never past the buffer.
const size_t kPadding = 8;

const char* const kErrorTexts[] = {"No error",
                                   "Error",
                                   "Failed to open file",
                                   "Error parsing Element.",
                                   "Failed to read Element name",
                                   "Error reading Element value.",
                                   "Error reading Attributes.",
                                   "Error: empty tag.",
                                   "Error reading end tag.",
                                   "Error parsing Unknown.",
                                   "Error parsing Comment.",
                                   "Error parsing Declaration.",
                                   "Error document empty.",
                                   "Error null (0) or unexpected EOF found in input stream.",
                                   "Error parsing CDATA."};

// The parser's character classes in the C locale: bytes from 127 up count as
// letters, so any UTF-8 sequence is part of a name.
enum : unsigned char { White = 1, NameStart = 2, NameChar = 4 };

struct Classes {
    unsigned char of[256];
    unsigned char length[256];   // of the UTF-8 sequence a lead byte starts
    Classes()
    {
        for (int c = 0; c < 256; ++c) {
            const bool alpha = c >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            of[c] = 0;
            if (c == ' ' || (c >= '\t' && c <= '\r')) of[c] |= White;
            if (alpha || c == '_') of[c] |= NameStart;
            if (alpha || digit || c == '_' || c == '-' || c == '.' || c == ':') of[c] |= NameChar;
            length[c] = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 1;
        }
    }
};
const Classes kClasses;

inline unsigned char byteAt(const char* p) { return static_cast<unsigned char>(*p); }
inline bool isWhite(char c) { return kClasses.of[static_cast<unsigned char>(c)] & White; }

// Whether p starts with the lower-case ASCII `tag`, in either case.
bool startsWithNoCase(const char* p, const char* tag)
{
    for (; *tag; ++p, ++tag) {
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!c || c != *tag) return false;
    }
    return true;
}

const struct {
    const char* text;
    size_t length;
    char character;
} kEntities[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};

enum Encoding { Undecided, Utf8, Legacy };

} // namespace

// The walk over one text. Every step is the one TinyXML takes (its rules for
// entities, UTF-8 lead bytes, byte order marks and what ends a node), so that
// the same bytes are accepted and the same place is blamed; the row and
// column are counted by the same incremental walk it makes.
class XmlParse {
public:
    XmlParse(XmlReader& reader, int limit) : r(reader), m_Limit(limit) {}

    void run(const char* p);

private:
    struct Open {
        uint32_t node;
        uint32_t lastChild;
    };

    bool utf8() const { return m_Encoding == Utf8; }

    // Moves the row and column to `now`. Stops (keeping the old place) at a
    // NUL; a multi-byte sequence may step past `now`, and the next walk then
    // starts where this one ended.
    void stamp(const char* now)
    {
        int row = m_Row, col = m_Col;
        const char* p = m_Stamp;
        const bool multi = utf8();
        while (p < now) {
            const unsigned char c = byteAt(p);
            // Most bytes are printable ASCII: one column each.
            if (c >= 0x20 && c < 0x80) {
                ++p;
                ++col;
                continue;
            }
            switch (c) {
            case 0:
                return;
            case '\r':
                ++row;
                col = 0;
                ++p;
                if (*p == '\n') ++p;
                break;
            case '\n':
                ++row;
                col = 0;
                ++p;
                if (*p == '\r') ++p;
                break;
            case '\t':
                ++p;
                col = (col / 4 + 1) * 4;
                break;
            case 0xef:
                if (!multi) {
                    ++p;
                    ++col;
                } else if (p[1] && p[2]) {
                    const unsigned char c1 = byteAt(p + 1), c2 = byteAt(p + 2);
                    // Byte order marks and the two non-characters take no column.
                    if (!((c1 == 0xbb && c2 == 0xbf) || (c1 == 0xbf && (c2 == 0xbe || c2 == 0xbf)))) ++col;
                    p += 3;
                } else {
                    ++p;
                }
                break;
            default:
                p += multi ? kClasses.length[c] : 1;
                ++col;
                break;
            }
        }
        m_Row = row;
        m_Col = col;
        m_Stamp = p;
    }

    // The first error is the one kept; `at` null gives no place.
    void fail(int id, const char* at)
    {
        if (r.m_ErrorId != XmlReader::NoError) return;
        r.m_ErrorId = id;
        r.m_ErrorRow = r.m_ErrorCol = 0;
        if (at) {
            stamp(at);
            r.m_ErrorRow = m_Row + 1;
            r.m_ErrorCol = m_Col + 1;
        }
        if (!m_Open.empty()) {
            const XmlElement& e = r.m_Nodes[m_Open.back().node];
            r.m_UnclosedAt = static_cast<size_t>(e.m_Value - m_Base);
            r.m_UnclosedLength = e.m_ValueLength;
        }
    }

    const char* skip(const char* p) const
    {
        if (!p || !*p) return nullptr;
        if (!utf8()) {
            while (*p && isWhite(*p)) ++p;
            return p;
        }
        while (*p) {
            const unsigned char c0 = byteAt(p), c1 = byteAt(p + 1), c2 = byteAt(p + 2);
            if (c0 == 0xef && ((c1 == 0xbb && c2 == 0xbf) || (c1 == 0xbf && (c2 == 0xbe || c2 == 0xbf)))) {
                p += 3;
            } else if (isWhite(*p)) {
                ++p;
            } else {
                break;
            }
        }
        return p;
    }

    static const char* name(const char* p)
    {
        if (!*p || !(kClasses.of[byteAt(p)] & NameStart)) return nullptr;
        while (kClasses.of[byteAt(p)] & NameChar) ++p;
        return p;
    }

    // One character reference or entity at the '&' p is at; appends what it
    // stands for to `out` (when given). Null where the parser gives up.
    const char* entity(const char* p, std::string* out) const
    {
        if (p[1] == '#' && p[2]) {
            unsigned long code = 0;
            unsigned scale = 1;
            const char* semicolon;
            if (p[2] == 'x') {
                if (!p[3]) return nullptr;
                semicolon = std::strchr(p + 3, ';');
                if (!semicolon) return nullptr;
                // The digits are taken back from the ';' to the nearest 'x'.
                for (const char* q = semicolon - 1; *q != 'x'; --q, scale *= 16) {
                    if (*q >= '0' && *q <= '9') code += scale * static_cast<unsigned>(*q - '0');
                    else if (*q >= 'a' && *q <= 'f') code += scale * static_cast<unsigned>(*q - 'a' + 10);
                    else if (*q >= 'A' && *q <= 'F') code += scale * static_cast<unsigned>(*q - 'A' + 10);
                    else return nullptr;
                }
            } else {
                semicolon = std::strchr(p + 2, ';');
                if (!semicolon) return nullptr;
                for (const char* q = semicolon - 1; *q != '#'; --q, scale *= 10) {
                    if (*q >= '0' && *q <= '9') code += scale * static_cast<unsigned>(*q - '0');
                    else return nullptr;
                }
            }
            if (out) {
                if (utf8()) appendUtf8(code, *out);
                else *out += static_cast<char>(code);
            }
            return semicolon + 1;
        }
        for (const auto& e : kEntities) {
            if (std::strncmp(e.text, p, e.length) == 0) {
                if (out) *out += e.character;
                return p + e.length;
            }
        }
        // An unknown one: the '&' is dropped.
        return p + 1;
    }

    static void appendUtf8(unsigned long code, std::string& out)
    {
        int length;
        if (code < 0x80) length = 1;
        else if (code < 0x800) length = 2;
        else if (code < 0x10000) length = 3;
        else if (code < 0x200000) length = 4;
        else return;
        static const unsigned long firstMark[5] = {0x00, 0x00, 0xc0, 0xe0, 0xf0};
        char bytes[4];
        for (int i = length - 1; i > 0; --i) {
            bytes[i] = static_cast<char>((code | 0x80) & 0xbf);
            code >>= 6;
        }
        bytes[0] = static_cast<char>(code | firstMark[length]);
        out.append(bytes, static_cast<size_t>(length));
    }

    // One character of text; appends it (decoded) to `out` when given.
    const char* character(const char* p, std::string* out) const
    {
        const int length = utf8() ? kClasses.length[byteAt(p)] : 1;
        if (length == 1) {
            if (*p == '&') return entity(p, out);
            if (out) *out += *p;
            return p + 1;
        }
        if (out) {
            // The parser copies up to a NUL and pads the rest with NULs.
            char bytes[4] = {0, 0, 0, 0};
            for (int i = 0; i < length && p[i]; ++i) bytes[i] = p[i];
            out->append(bytes, static_cast<size_t>(length));
        }
        return p + length;
    }

    // A quoted value up to its closing `quote`: null where the parser fails
    // (also when the text ends right after the quote); `end` is the quote.
    const char* quoted(const char* p, char quote, const char*& end, bool& references) const
    {
        references = false;
        while (p && *p && *p != quote) {
            if (*p == '&') references = true;
            p = character(p, nullptr);
        }
        end = p;
        if (p && *p) ++p;
        return p && *p ? p : nullptr;
    }

    void decodeQuoted(const char* p, const char* end, std::string& out) const
    {
        out.clear();
        while (p < end) p = character(p, &out);
    }

    // Text up to the next '<', white space condensed; null at the end.
    const char* text(const char* p, std::string& out) const
    {
        out.clear();
        bool white = false;
        p = skip(p);
        while (p && *p && *p != '<') {
            if (isWhite(*p)) {
                white = true;
                ++p;
            } else {
                if (white) {
                    out += ' ';
                    white = false;
                }
                p = character(p, &out);
            }
        }
        if (p && *p) ++p;
        return p && *p ? p : nullptr;
    }

    // An attribute at p: name, '=', value. `report` says whether its errors
    // count (those of a declaration do not). The value is given raw, with
    // whether it has references to decode and its quote (0: none).
    const char* attribute(const char* p, bool report, const char*& nameStart, const char*& nameEnd,
                          const char*& value, const char*& valueEnd, bool& references, char& quote)
    {
        references = false;
        quote = 0;
        p = skip(p);
        if (!p || !*p) return nullptr;
        stamp(p);
        nameStart = p;
        p = name(p);
        if (!p || !*p) {
            if (report) fail(XmlReader::ReadingAttributes, nameStart);
            return nullptr;
        }
        nameEnd = p;
        p = skip(p);
        if (!p || !*p || *p != '=') {
            if (report) fail(XmlReader::ReadingAttributes, p);
            return nullptr;
        }
        p = skip(p + 1);
        if (!p || !*p) {
            if (report) fail(XmlReader::ReadingAttributes, p);
            return nullptr;
        }
        if (*p == '\'' || *p == '"') {
            quote = *p;
            value = p + 1;
            return quoted(p + 1, *p, valueEnd, references);
        }
        // Without quotes, the value runs to white space or the tag's end.
        value = p;
        while (*p && !isWhite(*p) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"') {
                if (report) fail(XmlReader::ReadingAttributes, p);
                return nullptr;
            }
            ++p;
        }
        valueEnd = p;
        return p;
    }

    enum Kind { None, Declaration, Comment, CData, Unknown, Element };

    Kind identify(const char* p) const
    {
        p = skip(p);
        if (!p || !*p || *p != '<') return None;
        if (startsWithNoCase(p, "<?xml")) return Declaration;
        if (std::strncmp(p, "<!--", 4) == 0) return Comment;
        if (std::strncmp(p, "<![CDATA[", 9) == 0) return CData;
        if (std::strncmp(p, "<!", 2) == 0) return Unknown;
        if (kClasses.of[byteAt(p + 1)] & NameStart) return Element;
        return Unknown;
    }

    const char* declaration(const char* p, std::string* encoding)
    {
        p = skip(p);
        stamp(p);
        p += 5;
        while (p && *p) {
            if (*p == '>') return p + 1;
            p = skip(p);
            if (!p || !*p) break;
            const bool isEncoding = startsWithNoCase(p, "encoding");
            if (isEncoding || startsWithNoCase(p, "version") || startsWithNoCase(p, "standalone")) {
                const char *nameStart, *nameEnd, *value = nullptr, *valueEnd = nullptr;
                bool references;
                char quote;
                p = attribute(p, false, nameStart, nameEnd, value, valueEnd, references, quote);
                // Only a value read whole decides anything: a failure ends the document.
                if (p && isEncoding && encoding) {
                    if (quote) decodeQuoted(value, valueEnd, *encoding);
                    else encoding->assign(value, valueEnd);
                }
            } else {
                while (p && *p && *p != '>' && !isWhite(*p)) ++p;
            }
        }
        return nullptr;
    }

    const char* comment(const char* p)
    {
        p = skip(p);
        stamp(p);
        p += 4;
        while (*p && std::strncmp(p, "-->", 3) != 0) ++p;
        return *p ? p + 3 : p;
    }

    const char* unknown(const char* p)
    {
        p = skip(p);
        stamp(p);
        ++p;
        while (*p && *p != '>') ++p;
        return *p == '>' ? p + 1 : p;
    }

    // A CDATA section, kept as a text of `parent` even when it fails.
    const char* cdata(const char* p, uint32_t parent, uint32_t& last)
    {
        stamp(p);
        const int row = m_Row + 1, col = m_Col + 1;
        p += 9;
        const char* start = p;
        while (*p && std::strncmp(p, "]]>", 3) != 0) ++p;
        addNode(parent, last, true, start, static_cast<size_t>(p - start), row, col);
        if (!*p) return nullptr;
        p += 3;
        return *p ? p : nullptr;
    }

    uint32_t addNode(uint32_t parent, uint32_t& last, bool text, const char* value, size_t length, int row, int col)
    {
        const uint32_t index = static_cast<uint32_t>(r.m_Nodes.size());
        r.m_Nodes.emplace_back();
        XmlElement& e = r.m_Nodes.back();
        e.m_Owner = &r;
        e.m_Text = text;
        e.m_Value = value;
        e.m_ValueLength = static_cast<uint32_t>(length);
        e.m_Row = row;
        e.m_Column = col;
        e.m_FirstAttribute = static_cast<uint32_t>(r.m_Attributes.size());
        if (last) r.m_Nodes[last].m_Next = index;
        else r.m_Nodes[parent].m_FirstChild = index;
        last = index;
        return index;
    }

    // A decoded value, kept by the reader.
    const char* keep(const std::string& value)
    {
        char* copy = r.allocate(value.size() + 1);
        std::memcpy(copy, value.data(), value.size());
        copy[value.size()] = '\0';
        return copy;
    }

    const char* element(const char* p);

    XmlReader& r;
    const char* m_Base = nullptr;
    int m_Limit;
    Encoding m_Encoding = Undecided;
    const char* m_Stamp = nullptr;
    int m_Row = 0;
    int m_Col = 0;
    uint32_t m_DocumentLast = 0;
    std::vector<Open> m_Open;
    std::string m_Scratch;
    AttributeNames m_Names;
};

void XmlParse::run(const char* p)
{
    m_Base = p;
    m_Stamp = p;
    if (!*p) {
        fail(XmlReader::DocumentEmpty, nullptr);
        return;
    }
    if (byteAt(p) == 0xef && byteAt(p + 1) == 0xbb && byteAt(p + 2) == 0xbf) m_Encoding = Utf8;
    p = skip(p);
    bool any = false;
    std::string encoding;
    while (p && *p) {
        const Kind kind = identify(p);
        if (kind == None) break;   // text at the top ends the document, silently
        any = true;
        encoding.clear();
        switch (kind) {
        case Declaration:
            p = declaration(p, m_Encoding == Undecided ? &encoding : nullptr);
            break;
        case Comment:
            p = comment(p);
            break;
        case CData:
            p = cdata(p, 0, m_DocumentLast);
            break;
        case Unknown:
            p = unknown(p);
            break;
        default:
            p = element(p);
            break;
        }
        // The first declaration decides the encoding.
        if (m_Encoding == Undecided && kind == Declaration) {
            const char* e = encoding.c_str();
            m_Encoding = !*e || startsWithNoCase(e, "utf-8") || startsWithNoCase(e, "utf8") ? Utf8 : Legacy;
        }
        if (r.m_DeepLine) return;
        p = skip(p);
    }
    if (!any) fail(XmlReader::DocumentEmpty, nullptr);
}

// An element at the top and everything in it, with an explicit stack of the
// open elements instead of the parser's recursion.
const char* XmlParse::element(const char* p)
{
    m_Open.clear();
    for (;;) {
        // p is at the '<' of a start tag; the element's level counts from there.
        if (static_cast<int>(m_Open.size()) + 1 > m_Limit) {
            r.m_DeepLine = 1 + static_cast<int>(std::count(m_Base, p, '\n'));
            return nullptr;
        }
        p = skip(p);
        stamp(p);
        const int row = m_Row + 1, col = m_Col + 1;
        p = skip(p + 1);
        const char* tag = p;
        p = p ? name(p) : nullptr;
        if (!p || !*p) {
            fail(XmlReader::FailedToReadElementName, tag);
            return nullptr;
        }
        uint32_t& parentLast = m_Open.empty() ? m_DocumentLast : m_Open.back().lastChild;
        const uint32_t parent = m_Open.empty() ? 0 : m_Open.back().node;
        const uint32_t node = addNode(parent, parentLast, false, tag, static_cast<size_t>(p - tag), row, col);
        m_Names.clear();
        bool content = false;
        for (;;) {
            const char* before = p;
            p = skip(p);
            if (!p || !*p) {
                fail(XmlReader::ReadingAttributes, before);
                return nullptr;
            }
            if (*p == '/') {
                ++p;
                if (*p != '>') {
                    fail(XmlReader::ParsingEmpty, p);
                    return nullptr;
                }
                ++p;
                break;
            }
            if (*p == '>') {
                ++p;
                content = true;
                break;
            }
            const char *nameStart = nullptr, *nameEnd = nullptr, *value = nullptr, *valueEnd = nullptr;
            bool references = false;
            char quote = 0;
            const char* next = attribute(p, true, nameStart, nameEnd, value, valueEnd, references, quote);
            if (!next || !*next) {
                fail(XmlReader::ParsingElement, p);
                return nullptr;
            }
            XmlElement& e = r.m_Nodes[node];
            const size_t length = static_cast<size_t>(nameEnd - nameStart);
            if (!m_Names.add(std::string_view(nameStart, length))) {
                fail(XmlReader::ParsingElement, p);
                return nullptr;
            }
            XmlAttribute a;
            a.m_Name = nameStart;
            a.m_NameLength = static_cast<uint32_t>(length);
            if (references) {
                decodeQuoted(value, valueEnd, m_Scratch);
                a.m_Value = keep(m_Scratch);
                a.m_ValueLength = static_cast<uint32_t>(m_Scratch.size());
            } else {
                a.m_Value = value;
                a.m_ValueLength = static_cast<uint32_t>(valueEnd - value);
            }
            r.m_Attributes.push_back(a);
            ++e.m_AttributeCount;
            p = next;
        }
        if (content) {
            m_Open.push_back(Open{node, 0});
        } else if (m_Open.empty()) {
            return p;
        }
        // The content of the innermost open element, up to the start tag of
        // a child element (then round again) or the end of the outermost one.
        bool child = false;
        while (!child) {
            p = skip(p);
            if (!p || !*p) {
                if (!p) fail(XmlReader::ReadingElementValue, nullptr);
                fail(XmlReader::ReadingEndTag, p);
                return nullptr;
            }
            Open& open = m_Open.back();
            if (*p != '<') {
                stamp(p);
                const int textRow = m_Row + 1, textCol = m_Col + 1;
                const char* next = text(p, m_Scratch);
                bool blank = true;
                for (char c : m_Scratch) blank = blank && isWhite(c);
                if (!blank) addNode(open.node, open.lastChild, true, keep(m_Scratch), m_Scratch.size(), textRow, textCol);
                p = next ? next - 1 : nullptr;
            } else if (p[1] == '/') {
                const XmlElement& e = r.m_Nodes[open.node];
                if (std::strncmp(p + 2, e.m_Value, e.m_ValueLength) != 0) {
                    fail(XmlReader::ReadingEndTag, p);
                    return nullptr;
                }
                p = skip(p + 2 + e.m_ValueLength);
                if (!p || *p != '>') {
                    fail(XmlReader::ReadingEndTag, p);
                    return nullptr;
                }
                ++p;
                m_Open.pop_back();
                if (m_Open.empty()) return p;
            } else {
                switch (identify(p)) {
                case Declaration:
                    p = declaration(p, nullptr);
                    break;
                case Comment:
                    p = comment(p);
                    break;
                case CData:
                    p = cdata(p, open.node, open.lastChild);
                    break;
                case Element:
                    child = true;
                    break;
                default:
                    p = unknown(p);
                    break;
                }
            }
        }
    }
}

XmlReader::XmlReader()
{
    m_Nodes.emplace_back();
    m_Nodes.back().m_Owner = this;
}
XmlReader::~XmlReader() = default;

char* XmlReader::allocate(size_t bytes)
{
    if (bytes > m_BlockLeft) {
        const size_t size = std::max<size_t>(bytes, 16384);
        m_Blocks.emplace_back(new char[size]);
        m_BlockNext = m_Blocks.back().get();
        m_BlockLeft = size;
    }
    char* at = m_BlockNext;
    m_BlockNext += bytes;
    m_BlockLeft -= bytes;
    return at;
}

bool XmlReader::parse(std::string text, int depthLimit)
{
    m_Text = std::move(text);
    m_Nodes.clear();
    m_Attributes.clear();
    m_Blocks.clear();
    m_BlockLeft = 0;
    m_Parsed = false;
    m_ErrorId = NoError;
    m_ErrorRow = m_ErrorCol = m_DeepLine = 0;
    m_UnclosedLength = 0;

    // Cut at a NUL (the parser stops there anyway); line ends made "\n" in
    // place, as the parser's own file loading makes them.
    size_t size = m_Text.size();
    if (const void* nul = std::memchr(m_Text.data(), 0, size))
        size = static_cast<size_t>(static_cast<const char*>(nul) - m_Text.data());
    char* s = &m_Text[0];
    if (char* cr = static_cast<char*>(std::memchr(s, '\r', size))) {
        size_t to = static_cast<size_t>(cr - s);
        for (size_t from = to; from < size; ++from) {
            if (s[from] != '\r') {
                s[to++] = s[from];
                continue;
            }
            s[to++] = '\n';
            if (from + 1 < size && s[from + 1] == '\n') ++from;
        }
        size = to;
    }
    m_Text.resize(size);
    m_Text.append(kPadding, '\0');
    m_Nodes.reserve(size / 48 + 2);
    m_Attributes.reserve(size / 24 + 2);
    m_Nodes.emplace_back();
    m_Nodes.back().m_Owner = this;

    XmlParse(*this, depthLimit).run(m_Text.c_str());
    if (Error() || tooDeep()) return false;
    // Every name and plain value ends where a delimiter stands in the text:
    // those become NULs now that nothing reads the text any more.
    for (size_t i = 1; i < m_Nodes.size(); ++i) const_cast<char*>(m_Nodes[i].m_Value)[m_Nodes[i].m_ValueLength] = '\0';
    for (XmlAttribute& a : m_Attributes) {
        const_cast<char*>(a.m_Name)[a.m_NameLength] = '\0';
        const_cast<char*>(a.m_Value)[a.m_ValueLength] = '\0';
    }
    m_Parsed = true;
    return true;
}

XmlElement* XmlReader::document() const { return const_cast<XmlElement*>(&m_Nodes.front()); }

XmlElement* XmlReader::RootElement() const
{
    return m_Parsed ? document()->FirstChildElement() : nullptr;
}

const char* XmlReader::ErrorDesc() const
{
    const size_t count = sizeof kErrorTexts / sizeof kErrorTexts[0];
    return m_ErrorId >= 0 && static_cast<size_t>(m_ErrorId) < count ? kErrorTexts[m_ErrorId] : "";
}

bool XmlReader::unclosed(std::string& tag, int& line) const
{
    if (!m_UnclosedLength) return false;
    tag.assign(m_Text, m_UnclosedAt, m_UnclosedLength);
    line = 1 + static_cast<int>(std::count(m_Text.begin(), m_Text.begin() + static_cast<long>(m_UnclosedAt), '\n'));
    return true;
}

const char* XmlElement::Attribute(const char* name) const
{
    for (const XmlAttribute* a = attributesBegin(); a != attributesEnd(); ++a)
        if (std::strcmp(a->Name(), name) == 0) return a->Value();
    return nullptr;
}

XmlElement* XmlElement::FirstChildElement() const
{
    XmlElement* e = FirstChild();
    while (e && e->m_Text) e = e->NextSibling();
    return e;
}

XmlElement* XmlElement::FirstChildElement(const char* tag) const
{
    XmlElement* e = FirstChildElement();
    while (e && std::strcmp(e->m_Value, tag) != 0) e = e->NextSiblingElement();
    return e;
}

XmlElement* XmlElement::NextSiblingElement() const
{
    XmlElement* e = NextSibling();
    while (e && e->m_Text) e = e->NextSibling();
    return e;
}

XmlElement* XmlElement::NextSiblingElement(const char* tag) const
{
    XmlElement* e = NextSiblingElement();
    while (e && std::strcmp(e->m_Value, tag) != 0) e = e->NextSiblingElement();
    return e;
}

} // namespace gloamery
