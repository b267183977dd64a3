#ifndef GLOAMERY_SCRIPTTEXT_H
#define GLOAMERY_SCRIPTTEXT_H

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tinyxml.h>

#include "Base/AttributeReader.h"
#include "Base/Diagnostics.h"
#include "Base/Logger.h"

// Lenient attribute reading shared by actions and conditions: numbers as
// atoi/atof read them (text that is no number reads as 0); an absent
// attribute leaves the value untouched and answers false.
namespace ScriptText {

// While an element is read, the reader that notes which of its attributes
// were asked for (kept in the element's user data by AttributeLedger).
inline AttributeReader* ledgerOf(TiXmlElement* element)
{
    return element ? static_cast<AttributeReader*>(element->GetUserData()) : nullptr;
}

// The attribute's text, or null when absent; the name counts as known. The
// reference's listener hears how it is read (and, absent, its default).
inline const char* lookUp(TiXmlElement* element, const char* name, AttributeReader::Asked::How how,
                          const std::string& standing)
{
    if (!element) return nullptr;
    if (AttributeReader* ledger = ledgerOf(element)) ledger->markKnown(name);
    const char* value = element->Attribute(name);
    AttributeReader::tell(name, how, value != nullptr, standing);
    return value;
}

inline const char* text(TiXmlElement* element, const char* name)
{
    return lookUp(element, name, AttributeReader::Asked::Text, "");
}

inline bool readInt(TiXmlElement* element, const char* name, int& out)
{
    const char* value = lookUp(element, name, AttributeReader::Asked::Whole, std::to_string(out));
    if (!value) return false;
    // atoi's reading, but saturated: atoi itself is undefined past int's range.
    bool ok = true;
    out = AttributeReader::parseInt(value, ok);
    if (!ok) AttributeReader::reportBadNumber(element, element->ValueStr(), name, value, std::to_string(out));
    return true;
}

inline bool readFloat(TiXmlElement* element, const char* name, float& out)
{
    char standing[32];
    std::snprintf(standing, sizeof standing, "%g", out);
    const char* value = lookUp(element, name, AttributeReader::Asked::Number, standing);
    if (!value) return false;
    bool ok = true;
    out = AttributeReader::parseFloat(value, ok);
    if (!ok) AttributeReader::reportBadNumber(element, element->ValueStr(), name, value, std::to_string(out));
    return true;
}

inline bool readString(TiXmlElement* element, const char* name, std::string& out)
{
    const char* value = lookUp(element, name, AttributeReader::Asked::Text, out);
    if (!value) return false;
    out = value;
    return true;
}

// For the time an action or condition reads its element: notes the
// attributes it asks for and then reports, under `where`, those it never
// asked for. The line of the element is where the checker places the
// names it binds.
class AttributeLedger {
public:
    AttributeLedger(TiXmlElement* element, const char* where)
        : element(element), reader(element, where), line(element ? element->Row() : 0)
    {
        if (element) element->SetUserData(&reader);
    }
    ~AttributeLedger()
    {
        if (!element) return;
        element->SetUserData(nullptr);
        reader.reportUnknown();
    }
    AttributeLedger(const AttributeLedger&) = delete;
    AttributeLedger& operator=(const AttributeLedger&) = delete;

private:
    TiXmlElement* element;
    AttributeReader reader;
    Diagnostics::LineScope line;
};

} // namespace ScriptText

#endif
