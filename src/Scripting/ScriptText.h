#ifndef GLOAMERY_SCRIPTTEXT_H
#define GLOAMERY_SCRIPTTEXT_H

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tinyxml.h>

#include "Base/Logger.h"

// Lenient attribute reading shared by actions and conditions: numbers as
// atoi/atof read them (text that is no number reads as 0); an absent
// attribute leaves the value untouched and answers false.
namespace ScriptText {

inline bool readInt(TiXmlElement* element, const char* name, int& out)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return false;
    // atoi's reading, but saturated: atoi itself is undefined past int's range.
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    out = static_cast<int>(v);
    return true;
}

inline bool readFloat(TiXmlElement* element, const char* name, float& out)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return false;
    double v = std::atof(text);
    out = std::isfinite(v) && std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;
    return true;
}

inline bool readString(TiXmlElement* element, const char* name, std::string& out)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) return false;
    out = text;
    return true;
}

} // namespace ScriptText

#endif
