#ifndef GLOAMERY_ATTRIBUTEREADER_H
#define GLOAMERY_ATTRIBUTEREADER_H

#include <functional>
#include <set>
#include <string>

class TiXmlElement;

// Reads the attributes of one world element leniently (numbers as atoi/atof
// read them, flags by their exact text) and reports, under the reader's
// name, every value that is not what it claims to be and every attribute
// that nothing asked for.
class AttributeReader {
public:
    AttributeReader(TiXmlElement* element, const char* where);

    // The attribute's text, or null when absent; the name counts as known.
    const char* text(const char* name);
    bool has(const char* name) { return text(name) != nullptr; }
    bool readString(const char* name, std::string& out);
    // Decimal integer; text that is not one reads as its numeric prefix (0
    // without one) and is reported; values beyond int saturate.
    bool readInt(const char* name, int& out);
    bool readFloat(const char* name, float& out);
    // A decimal integer into a coordinate kept as a number, read as readInt
    // reads it; absent, the coordinate stays (and is what the reference says).
    bool readWhole(const char* name, float& out);
    // True only for the exact text "true".
    bool readTrue(const char* name, bool& out);
    // False only for the exact text "false".
    bool readNotFalse(const char* name, bool& out);
    // (Both report a text that is neither "true" nor "false", as it is read.)
    void markKnown(const char* name)
    {
        known.insert(name);
        tell(name, Asked::Known, false, "");
    }
    bool isKnown(const std::string& name) const { return known.count(name) != 0; }
    // Every attribute of the element that was never asked for, except those
    // the filter accepts, as one warning each.
    template <class Filter> void reportUnknown(Filter accepts) const;
    void reportUnknown() const
    {
        reportUnknown([](const std::string&) { return false; });
    }

    // The value as atoi reads it, saturated to int; ok false when the text is
    // not entirely a decimal integer.
    static int parseInt(const char* text, bool& ok);
    // The value as atof reads it; non-finite values read as 0; ok as above.
    static float parseFloat(const char* text, bool& ok);
    // Text for a log line: long values are cut.
    static std::string quote(const char* text);
    // Says that an attribute's value is not the number it should be (also
    // for readers that do not go through an AttributeReader).
    static void reportBadNumber(TiXmlElement* element, const std::string& where, const char* name, const char* value,
                                const std::string& readAs);
    // Says that a flag's value is neither "true" nor "false" (what the game
    // reads it as is `readAs`); nothing when it is one of them.
    static void checkBoolean(TiXmlElement* element, const std::string& where, const char* name, const char* value,
                             bool readAs);

    // While a listener is installed, every reader tells it of each attribute
    // it asks for: how it reads it and, when the attribute is absent, the
    // value that stays (its default). The reference of the world files is
    // made from what the readers themselves say, so it cannot drift.
    struct Asked {
        // LookedUp: `name` is a text looked up as `standing` names (a resource).
        enum How { Known, Text, Whole, Number, TrueSets, FalseClears, Flag, LookedUp } how;
        std::string name;
        bool present = false;
        std::string standing;   // the value kept when absent
    };
    using Listener = std::function<void(const Asked&)>;
    static void listen(Listener listener);
    static void tell(const char* name, Asked::How how, bool present, const std::string& standing);
    static void tellLookUp(const char* text, const char* what) { tell(text, Asked::LookedUp, true, what); }

private:
    void reportOne(const char* name) const;
    // The attribute's text, noted as known, without telling the listener.
    const char* lookUp(const char* name);
    // "'item' 'key'": the element's tag and name, for a checker's line.
    static std::string elementText(const TiXmlElement* element);
    void reportBadNumber(const char* name, const char* value, const std::string& readAs) const;

    TiXmlElement* element;
    std::string where;
    std::set<std::string> known;
};

#include <tinyxml.h>

template <class Filter> void AttributeReader::reportUnknown(Filter accepts) const
{
    if (!element) return;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        std::string n = a->Name();
        if (isKnown(n) || accepts(n)) continue;
        reportOne(a->Name());
    }
}

#endif
