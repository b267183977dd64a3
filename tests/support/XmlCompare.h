/*
 * Parses one text twice, into a TinyXML document and into an XmlReader, and describes the first
 * difference found. Control enters at differences(), which compares the outcome and the error
 * details first and walks the trees only after a successful parse. The walk is a mutual recursion:
 * node() checks one pair, children() pairs up what lies beneath it. An empty string means
 * agreement at each level, so a non-empty one is handed straight up and ends the walk.
 */
#ifndef GLOAMERY_TESTS_XMLCOMPARE_H
#define GLOAMERY_TESTS_XMLCOMPARE_H

// XmlReader against TinyXML on one text, both read through WorldFile: what
// differs, in words, or nothing.
#include "Base/WorldFile.h"
#include "Base/XmlReader.h"

#include <cstdio>
#include <string>
#include <tinyxml.h>

namespace xmlcompare {

// Bytes outside printable ASCII, and the backslash itself, become \xNN, so a newline reads \x0a
// and cannot be mistaken for a typed backslash sequence.
inline std::string shown(const std::string& s)
{
    std::string out;
    // Unsigned matters: where char is signed, byte 0xe9 would widen to a negative int and print as
    // ffffffe9, cut off by the buffer.
    for (unsigned char c : s) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += c < 32 || c >= 127 || c == '\\' ? std::string(hex) : std::string(1, static_cast<char>(c));
    }
    return out;
}

inline std::string children(const TiXmlNode* t, const gloamery::XmlElement* x, const std::string& at);

inline std::string node(const TiXmlNode* t, const gloamery::XmlElement* x, const std::string& path)
{
    const TiXmlElement* te = t->ToElement();
    const std::string at = path + "/" + shown(t->ValueStr());
    // children() passes only elements and texts, so a null te means a text here.
    if (!te != x->isText()) return at + ": element against text";
    if (t->ValueStr() != std::string(x->ValueStr())) return at + ": value '" + shown(std::string(x->ValueStr())) + "'";
    if (t->Row() != x->Row() || t->Column() != x->Column())
        return at + ": at " + std::to_string(x->Row()) + ":" + std::to_string(x->Column()) + ", TinyXML " +
               std::to_string(t->Row()) + ":" + std::to_string(t->Column());
    if (te) {
        const gloamery::XmlAttribute* xa = x->attributesBegin();
        // Attributes are walked in step, so their order counts: a, b against b, a differs at the
        // first.
        for (const TiXmlAttribute* ta = te->FirstAttribute(); ta; ta = ta->Next(), ++xa) {
            if (xa == x->attributesEnd()) return at + ": attribute " + shown(ta->NameTStr()) + " missing";
            if (ta->NameTStr() != std::string(xa->NameStr()) || ta->ValueStr() != std::string(xa->ValueStr()))
                return at + ": attribute " + shown(std::string(xa->NameStr())) + "='" +
                       shown(std::string(xa->ValueStr())) + "', TinyXML " + shown(ta->NameTStr()) + "='" +
                       shown(ta->ValueStr()) + "'";
            // Reads the values up to their terminating zero, which catches a string that has the
            // right length above but no terminator right behind it.
            if (std::string(xa->Value()) != ta->Value() || std::string(xa->Name()) != ta->Name())
                return at + ": attribute " + shown(ta->NameTStr()) + " ends elsewhere";
        }
        if (xa != x->attributesEnd()) return at + ": attribute " + shown(std::string(xa->NameStr())) + " more";
        if (std::string(x->Value()) != te->Value()) return at + ": name ends elsewhere";
    }
    return children(t, x, at);
}

// Elements and texts; declarations, comments and unknowns are not kept.
inline std::string children(const TiXmlNode* t, const gloamery::XmlElement* x, const std::string& at)
{
    const gloamery::XmlElement* xc = x->FirstChild();
    for (const TiXmlNode* tc = t->FirstChild(); tc; tc = tc->NextSibling()) {
        // Skipping moves TinyXML's side only: in <a/><!-- c --><b/> the reader's second child
        // still meets b.
        if (!tc->ToElement() && !tc->ToText()) continue;
        if (!xc) return at + ": child " + shown(tc->ValueStr()) + " missing";
        const std::string d = node(tc, xc, at);
        if (!d.empty()) return d;
        xc = xc->NextSibling();
    }
    if (xc) return at + ": child " + shown(std::string(xc->ValueStr())) + " more";
    return "";
}

// Nesting is limited to `limit` levels on both sides.
inline std::string differences(const std::string& text, int limit)
{
    TiXmlDocument document;
    gloamery::XmlReader reader;
    std::string tinyError, ourError;
    const bool tiny = gloamery::WorldFile::parseText(text, document, tinyError, limit);
    const bool ours = gloamery::WorldFile::parseText(text, reader, ourError, limit);
    if (tiny != ours || tinyError != ourError) return "'" + ourError + "', TinyXML '" + tinyError + "'";
    if (document.Error() != reader.Error() || (document.Error() && document.ErrorId() != reader.ErrorId()))
        return "error " + std::to_string(reader.ErrorId()) + ", TinyXML " + std::to_string(document.ErrorId());
    if (document.Error() && (document.ErrorRow() != reader.ErrorRow() || document.ErrorCol() != reader.ErrorCol()))
        return "error at " + std::to_string(reader.ErrorRow()) + ":" + std::to_string(reader.ErrorCol()) +
               ", TinyXML " + std::to_string(document.ErrorRow()) + ":" + std::to_string(document.ErrorCol());
    // For a missing end tag the open element must agree too: WorldFile finds it from the text
    // again, the reader from its own parse.
    if (document.Error() && document.ErrorId() == TiXmlBase::TIXML_ERROR_READING_END_TAG) {
        std::string tinyOpen, ourOpen;
        int tinyLine = 0, ourLine = 0;
        const bool a = gloamery::WorldFile::unclosedElement(text, tinyOpen, tinyLine);
        const bool b = reader.unclosed(ourOpen, ourLine);
        if (a != b || tinyOpen != ourOpen || tinyLine != ourLine)
            return "open <" + ourOpen + "> of line " + std::to_string(ourLine) + ", TinyXML's <" + tinyOpen +
                   "> of line " + std::to_string(tinyLine);
    }
    // Both sides failed alike by now; trees of a failed parse are not compared.
    if (!tiny) return "";
    const TiXmlElement* tinyRoot = document.RootElement();
    if ((tinyRoot == nullptr) != (reader.RootElement() == nullptr)) return "a root on one side only";
    // Starting at children() leaves the document node's own value and position out of the
    // comparison.
    return children(&document, reader.document(), "");
}

} // namespace xmlcompare

#endif
