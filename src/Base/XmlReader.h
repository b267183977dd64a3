#ifndef GLOAMERY_XMLREADER_H
#define GLOAMERY_XMLREADER_H

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gloamery {

class XmlReader;

// The names one element's attributes were given so far, to refuse a name
// given twice: a short list compared in turn, and a hash set once there are
// many, so that an element of very many attributes costs time in proportion
// to them rather than to their square.
class AttributeNames {
public:
    void clear()
    {
        m_List.clear();
        // Clearing a set walks its buckets: only once after a large element.
        if (!m_Set.empty()) m_Set.clear();
    }
    // False when the name was given before.
    bool add(std::string_view name)
    {
        if (!m_Set.empty()) return m_Set.insert(name).second;
        for (std::string_view given : m_List)
            if (given == name) return false;
        m_List.push_back(name);
        if (m_List.size() > kListed) m_Set.insert(m_List.begin(), m_List.end());
        return true;
    }

private:
    static constexpr size_t kListed = 16;
    std::vector<std::string_view> m_List;
    std::unordered_set<std::string_view> m_Set;
};

// One attribute of an element read by XmlReader. Name and value end in a
// NUL; a character reference can put a NUL inside a value, where Value()
// ends and ValueStr() does not.
class XmlAttribute {
public:
    const char* Name() const { return m_Name; }
    const char* Value() const { return m_Value; }
    std::string_view NameStr() const { return {m_Name, m_NameLength}; }
    std::string_view ValueStr() const { return {m_Value, m_ValueLength}; }

private:
    friend class XmlReader;
    friend class XmlParse;
    const char* m_Name;
    const char* m_Value;
    uint32_t m_NameLength;
    uint32_t m_ValueLength;
};

// An element of a document read by XmlReader, or a run of text inside one.
// The accessors are named as the TinyXML ones the world readers used, so
// that a reader reads the same either way. The tree belongs to its reader
// and cannot change, except for the one pointer a reader may attach.
class XmlElement {
public:
    bool isText() const { return m_Text; }
    // The tag (a text: its text).
    const char* Value() const { return m_Value; }
    std::string_view ValueStr() const { return {m_Value, m_ValueLength}; }
    // Where it starts, counted as the parser counts (tabs to columns of 4).
    int Row() const { return m_Row; }
    int Column() const { return m_Column; }

    // The attribute's value, or null.
    const char* Attribute(const char* name) const;
    const XmlAttribute* attributesBegin() const;
    const XmlAttribute* attributesEnd() const { return attributesBegin() + m_AttributeCount; }

    // The elements inside it (texts are skipped), optionally of one tag.
    XmlElement* FirstChildElement() const;
    XmlElement* FirstChildElement(const char* tag) const;
    XmlElement* NextSiblingElement() const;
    XmlElement* NextSiblingElement(const char* tag) const;
    // Every node inside it, texts included.
    XmlElement* FirstChild() const { return at(m_FirstChild); }
    XmlElement* NextSibling() const { return at(m_Next); }

    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) const { m_UserData = data; }

private:
    friend class XmlReader;
    friend class XmlParse;
    XmlElement* at(uint32_t index) const;

    const XmlReader* m_Owner = nullptr;
    const char* m_Value = "";
    uint32_t m_ValueLength = 0;
    int m_Row = 0;
    int m_Column = 0;
    // Indices into the reader's nodes and attributes; node 0 is the document.
    uint32_t m_FirstChild = 0;
    uint32_t m_Next = 0;
    uint32_t m_FirstAttribute = 0;
    uint32_t m_AttributeCount = 0;
    bool m_Text = false;
    mutable void* m_UserData = nullptr;
};

// A reader of XML text that accepts exactly what TinyXML (the build the
// game links, condensing white space) accepts, builds the same tree and
// refuses the rest with TinyXML's error, row and column; but in one pass,
// with every node and attribute in two arrays, names and plain values
// pointing into the text itself, and without recursion: nesting deeper than
// the limit stops it at the element past the limit.
class XmlReader {
public:
    // TinyXML's error numbers, which the texts are indexed by.
    enum ErrorId {
        NoError = 0,
        ParsingElement = 3,
        FailedToReadElementName = 4,
        ReadingElementValue = 5,
        ReadingAttributes = 6,
        ParsingEmpty = 7,
        ReadingEndTag = 8,
        ParsingUnknown = 9,
        ParsingComment = 10,
        ParsingDeclaration = 11,
        DocumentEmpty = 12,
        ParsingCData = 14,
    };

    XmlReader();
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Reads the text, which the reader keeps: it is cut at a NUL byte, its
    // line ends are made "\n" in place, and the names and values point into
    // it. False on an error or when elements nest deeper than `depthLimit`.
    bool parse(std::string text, int depthLimit = INT_MAX);

    // The first element at the top, or null (also after an error).
    XmlElement* RootElement() const;
    // The document itself: its children are the elements (and CDATA texts)
    // at the top.
    XmlElement* document() const;

    bool Error() const { return m_ErrorId != NoError; }
    int ErrorId() const { return m_ErrorId; }
    const char* ErrorDesc() const;
    // 0 when the parser gives no place.
    int ErrorRow() const { return m_ErrorRow; }
    int ErrorCol() const { return m_ErrorCol; }
    // Past the depth limit: the line of the '<' of the first element past it.
    bool tooDeep() const { return m_DeepLine > 0; }
    int tooDeepLine() const { return m_DeepLine; }
    // Where an error stopped the reader, the innermost element whose start
    // tag it read and whose end it did not: its tag and the line of the tag.
    bool unclosed(std::string& tag, int& line) const;

private:
    friend class XmlElement;
    friend class XmlParse;
    char* allocate(size_t bytes);

    std::string m_Text;
    std::vector<XmlElement> m_Nodes;
    std::vector<XmlAttribute> m_Attributes;
    // Values that had to be decoded (entities, condensed white space).
    std::vector<std::unique_ptr<char[]>> m_Blocks;
    size_t m_BlockLeft = 0;
    char* m_BlockNext = nullptr;
    bool m_Parsed = false;
    int m_ErrorId = NoError;
    int m_ErrorRow = 0;
    int m_ErrorCol = 0;
    int m_DeepLine = 0;
    size_t m_UnclosedAt = 0;
    size_t m_UnclosedLength = 0;
};

inline XmlElement* XmlElement::at(uint32_t index) const
{
    return index ? const_cast<XmlElement*>(&m_Owner->m_Nodes[index]) : nullptr;
}

inline const XmlAttribute* XmlElement::attributesBegin() const
{
    return m_Owner->m_Attributes.data() + m_FirstAttribute;
}

} // namespace gloamery

#endif
