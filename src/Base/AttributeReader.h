#ifndef GLOAMERY_ATTRIBUTEREADER_H
#define GLOAMERY_ATTRIBUTEREADER_H

#include "Lumo/NonCopyable.h"

#include <functional>
#include <string>
#include <vector>

class TiXmlElement;

namespace gloamery {

class XmlElement;

// The one reader of element attributes: world files, resource lists,
// settings and the actions' and conditions' attributes. Values are read
// leniently (numbers as atoi/atof read them, saturated and never infinite;
// flags by their exact text); an absent attribute leaves the value alone and
// answers false. What the reader says about the element depends on what it
// reads:
//  - a world element: values that are not the numbers they claim to be, and
//    (asked) every attribute that nothing asked for, each as a warning in
//    the log and a line for the world checker;
//  - a settings file: only the attributes it expected and did not find
//    ("<where> : Attribute 'x' not found. Using default values.");
//  - quiet: nothing.
// Every reader also reports flags that are neither "true" nor "false" (as
// they are read), except a quiet one. While it lives, a world element's
// reader is the element's reader (AttributeReader::on), so code that is
// handed only the element reads through it. Look-ups allocate nothing
// unless a listener is installed.
class AttributeReader : private lumo::NonCopyable {
public:
    enum Reporting { WorldElement, SettingsFile, Quiet };

    // `where` names the reader in its messages ("Frame::read()"); a settings
    // reader names what it misses with `noun` ("Attribute", "Option").
    AttributeReader(XmlElement* element, const char* where, Reporting reporting = WorldElement,
                    const char* noun = "Attribute");
    // An element of a file the game also writes (settings, options), kept
    // as TinyXML's.
    AttributeReader(TiXmlElement* element, const char* where, Reporting reporting, const char* noun = "Attribute");
    ~AttributeReader();

    // The reader the element is being read with, else one of its own that
    // reports under the element's tag.
    static AttributeReader& on(XmlElement* element);

    // The attribute's text, or null when absent; the name counts as known.
    const char* text(const char* name);
    bool has(const char* name) { return text(name) != nullptr; }
    // Whether the attribute is there; a settings reader says when it is not.
    bool expect(const char* name);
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
    // Says that a flag's text (null: absent) is neither "true" nor "false",
    // and what the game reads it as.
    void checkFlag(const char* name, const char* value, bool readAs) const;
    // Numbers are reported under another name than the reader's own (the
    // scripts' attributes: the element's tag).
    void reportNumbersAs(const char* name) { numbersWhere = name; }
    // The attributes nothing asked for are reported when the reader goes.
    void reportUnknownWhenDone() { unknownAtEnd = true; }
    // `name` must outlive the reader (a literal, or a member of the object read).
    void markKnown(const char* name);
    bool isKnown(const std::string& name) const;
    bool isKnown(const char* name) const;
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
    static bool listening();
    static void tell(const char* name, Asked::How how, bool present, const std::string& standing);
    static void tellLookUp(const char* text, const char* what) { tell(text, Asked::LookedUp, true, what); }

private:
    void reportOne(const char* name) const;
    // "'item' 'key'": the element's tag and name, for a checker's line.
    std::string elementText() const;
    int row() const;
    void reportBadNumber(const char* name, const char* value, const std::string& readAs) const;
    void reportMissing(const char* name) const;
    // Notes the name as asked for (markKnown also tells a listener).
    void note(const char* name);
    const char* lookUp(const char* name);

    XmlElement* element;
    TiXmlElement* written = nullptr;
    const char* where;
    const char* numbersWhere;
    Reporting reporting;
    const char* noun;
    bool attached = false;
    bool unknownAtEnd = false;
    // The names asked for: most elements have few, kept without allocating.
    static constexpr int InlineNames = 48;
    const char* known[InlineNames];
    int knownCount = 0;
    std::vector<const char*> moreKnown;
};

} // namespace gloamery

#include "Base/XmlReader.h"

namespace gloamery {

template <class Filter> void AttributeReader::reportUnknown(Filter accepts) const
{
    if (!element || reporting != WorldElement) return;
    for (const XmlAttribute* a = element->attributesBegin(); a != element->attributesEnd(); ++a) {
        if (isKnown(a->Name()) || accepts(std::string(a->Name()))) continue;
        reportOne(a->Name());
    }
}

} // namespace gloamery

#endif
