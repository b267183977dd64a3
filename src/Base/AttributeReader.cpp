/*
 * Turns the attributes of one XML element into strings, numbers and flags, and warns about text
 * that does not read cleanly. The typed reads share one path: lookUp() notes the name and fetches
 * the text, an installed listener hears of it while the caller's variable still holds its default,
 * and only then is the text converted. An absent attribute leaves that variable as it was. The
 * noted names later feed the suggestion for an unknown attribute, so the reads have to come before
 * that report. The listener and the loose reader of on() are shared by the whole program.
 */
#include "Base/AttributeReader.h"

#include "Base/Diagnostics.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gloamery {

namespace {
const size_t kQuoteLimit = 60;

// True at the end of the text too, so "12" and "12 " pass while "12px" does not. The cast is
// needed because isspace() is undefined for negative char values.
bool onlySpaceFrom(const char* p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return *p == '\0';
}

AttributeReader::Listener& listener()
{
    static AttributeReader::Listener installed;
    return installed;
}

// A number as a default reads in the reference: 0.05, not 0.050000.
std::string shortNumber(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

// Passing nullptr empties the slot. Survey::of does so right after its read, since its listener
// refers to a local list.
void AttributeReader::listen(Listener l) { listener() = std::move(l); }

bool AttributeReader::listening() { return static_cast<bool>(listener()); }

// The reads ask listening() first, to spare building the `standing` string on an ordinary load.
// checkFlag() does not, so the test here has to stay.
void AttributeReader::tell(const char* name, Asked::How how, bool present, const std::string& standing)
{
    if (!listener()) return;
    Asked asked;
    asked.how = how;
    asked.name = name ? name : "";
    asked.present = present;
    asked.standing = standing;
    listener()(asked);
}

AttributeReader::AttributeReader(TiXmlElement* e, const char* w, Reporting r, const char* n)
    : element(nullptr), written(e), where(w ? w : ""), numbersWhere(nullptr), reporting(r), noun(n ? n : "Attribute")
{
}

AttributeReader::AttributeReader(XmlElement* e, const char* w, Reporting r, const char* n)
    : element(e), where(w ? w : ""), numbersWhere(nullptr), reporting(r), noun(n ? n : "Attribute")
{
    // The first world reader of an element is the one code handed only the
    // element reads through.
    if (element && reporting == WorldElement && !element->GetUserData()) {
        // The element now holds a bare pointer to this reader, so it must outlive the reader,
        // whose destructor clears it. A second reader of the same element stays unattached and
        // leaves the first one's pointer alone.
        element->SetUserData(this);
        attached = true;
    }
}

AttributeReader::~AttributeReader()
{
    if (unknownAtEnd) reportUnknown();
    if (attached) element->SetUserData(nullptr);
}

// Without an attached reader the result is one shared object: the next such call turns it to
// another element, so use the reference before calling again. With null, look-ups find nothing.
AttributeReader& AttributeReader::on(XmlElement* e)
{
    if (e && e->GetUserData()) return *static_cast<AttributeReader*>(e->GetUserData());
    // An element read on its own: the one loose reader, turned to it, which
    // reports its numbers under its tag.
    static AttributeReader* loose = new AttributeReader(static_cast<XmlElement*>(nullptr), "", WorldElement);
    loose->element = e;
    loose->written = nullptr;
    loose->numbersWhere = e ? e->Value() : "";
    // Forgets the previous element's names, which would otherwise be suggested for this one.
    loose->knownCount = 0;
    loose->moreKnown.clear();
    return *loose;
}

void AttributeReader::markKnown(const char* name)
{
    note(name);
    if (listening()) tell(name, Asked::Known, false, "");
}

// Keeps the pointer, not a copy, so the name must live as long as the reader, as a literal does.
void AttributeReader::note(const char* name)
{
    if (!name) return;
    // A name asked for again is nearly always the same literal, so pointers
    // are enough to keep the list short; one asked under another pointer
    // only stands in it twice, which saves comparing text on every look-up.
    for (int i = 0; i < knownCount; ++i)
        if (known[i] == name) return;
    for (const char* k : moreKnown)
        if (k == name) return;
    if (knownCount < InlineNames) known[knownCount++] = name;
    else moreKnown.push_back(name);
}

bool AttributeReader::isKnown(const char* name) const
{
    // The same literal asked for again is the same pointer: found without comparing text.
    for (int i = 0; i < knownCount; ++i)
        if (known[i] == name) return true;
    for (const char* k : moreKnown)
        if (k == name) return true;
    // A name that came from elsewhere has another address even when its text is equal, so text is
    // compared once the pointers have failed.
    for (int i = 0; i < knownCount; ++i)
        if (std::strcmp(known[i], name) == 0) return true;
    for (const char* k : moreKnown)
        if (std::strcmp(k, name) == 0) return true;
    return false;
}

bool AttributeReader::isKnown(const std::string& name) const { return isKnown(name.c_str()); }

const char* AttributeReader::lookUp(const char* name)
{
    // Noted before the look-up, so an attribute the element lacks still counts as a known name.
    note(name);
    if (element) return element->Attribute(name);
    return written ? written->Attribute(name) : nullptr;
}

const char* AttributeReader::text(const char* name)
{
    const char* v = lookUp(name);
    if (listening()) tell(name, Asked::Text, v != nullptr, "");
    return v;
}

// False for an absent attribute under every kind of reporting, though reportMissing() speaks only
// for a settings file.
bool AttributeReader::expect(const char* name)
{
    if (has(name)) return true;
    reportMissing(name);
    return false;
}

bool AttributeReader::readString(const char* name, std::string& out)
{
    const char* v = lookUp(name);
    if (listening()) tell(name, Asked::Text, v != nullptr, out);
    if (!v) {
        reportMissing(name);
        return false;
    }
    out = v;
    return true;
}

// True means the attribute was there, not that it was a number: "12px" stores 12 and "abc" stores
// 0, not the default, both with a warning.
bool AttributeReader::readInt(const char* name, int& out)
{
    const char* v = lookUp(name);
    if (listening()) tell(name, Asked::Whole, v != nullptr, std::to_string(out));
    if (!v) {
        reportMissing(name);
        return false;
    }
    bool ok = true;
    out = parseInt(v, ok);
    if (!ok) reportBadNumber(name, v, std::to_string(out));
    return true;
}

bool AttributeReader::readFloat(const char* name, float& out)
{
    const char* v = lookUp(name);
    if (listening()) tell(name, Asked::Number, v != nullptr, shortNumber(out));
    if (!v) {
        reportMissing(name);
        return false;
    }
    bool ok = true;
    out = parseFloat(v, ok);
    if (!ok) reportBadNumber(name, v, std::to_string(out));
    return true;
}

// Reads a whole number into a float: "2.7" stops at the point, stores 2 and is reported. When
// absent, a default of 0.5 stays 0.5, although the listener hears 0.
bool AttributeReader::readWhole(const char* name, float& out)
{
    int value = static_cast<int>(out);
    if (!readInt(name, value)) return false;
    out = static_cast<float>(value);
    return true;
}

bool AttributeReader::readTrue(const char* name, bool& out)
{
    const char* v = lookUp(name);
    if (listening()) tell(name, Asked::TrueSets, v != nullptr, out ? "true" : "false");
    if (!v) {
        reportMissing(name);
        return false;
    }
    // Exact text only: "True" or "1" clears the flag, even one that was set by default.
    out = std::strcmp(v, "true") == 0;
    checkFlag(name, v, out);
    return true;
}

bool AttributeReader::readNotFalse(const char* name, bool& out)
{
    const char* v = lookUp(name);
    if (listening()) tell(name, Asked::FalseClears, v != nullptr, out ? "true" : "false");
    if (!v) {
        reportMissing(name);
        return false;
    }
    // The mirror of readTrue(): "False", "0" or an empty value sets the flag.
    out = std::strcmp(v, "false") != 0;
    checkFlag(name, v, out);
    return true;
}

int AttributeReader::parseInt(const char* t, bool& ok)
{
    ok = false;
    if (!t) return 0;
    // strtoll sets errno on overflow but never resets it, so an old ERANGE would spoil a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t, &end, 10);
    bool overflow = errno == ERANGE;
    if (end == t) return 0;
    ok = !overflow && onlySpaceFrom(end);
    // Out of range is clamped, not wrapped: "3000000000" gives INT_MAX with `ok` false.
    if (v > INT_MAX) { ok = false; return INT_MAX; }
    if (v < INT_MIN) { ok = false; return INT_MIN; }
    return static_cast<int>(v);
}

float AttributeReader::parseFloat(const char* t, bool& ok)
{
    ok = false;
    if (!t) return 0.0f;
    char* end = nullptr;
    double v = std::strtod(t, &end);
    if (end == t) return 0.0f;
    float f = static_cast<float>(v);
    // Unlike parseInt(), a number too large is not clamped: "1e39" fits a double but not a float,
    // and reads as 0 with `ok` false. So do "inf" and "nan", which strtod accepts.
    if (!std::isfinite(f)) return 0.0f;
    ok = onlySpaceFrom(end);
    return f;
}

std::string AttributeReader::quote(const char* t)
{
    std::string s = t ? t : "";
    // A value of 61 characters shows its first 60, then "... (61 characters)".
    if (s.size() > kQuoteLimit) s = s.substr(0, kQuoteLimit) + "... (" + std::to_string(s.size()) + " characters)";
    return "'" + s + "'";
}

std::string AttributeReader::elementText() const
{
    if (!element && !written) return "the element";
    const char* name = element ? element->Attribute("name") : written->Attribute("name");
    const std::string tag = element ? std::string(element->ValueStr()) : written->ValueStr();
    return "'" + tag + "'" + (name ? " " + quote(name) : std::string());
}

int AttributeReader::row() const
{
    if (element) return element->Row();
    return written ? written->Row() : 0;
}

void AttributeReader::reportOne(const char* name) const
{
    logger.log(Logger::MessageWarning, where, " : Unknown attribute ", quote(name), " ignored.");
    // The log line above is written regardless; the name list and the search for a near one are
    // spared when nobody collects reports.
    if (!Diagnostics::active()) return;
    // In name order, each once: the order a tie between suggestions is broken by.
    std::vector<std::string> names(known, known + knownCount);
    names.insert(names.end(), moreKnown.begin(), moreKnown.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::string best = Diagnostics::nearest(name, names);
    Diagnostics::report(row(), false,
                        "unknown attribute " + quote(name) + " of " + elementText() +
                            (best.empty() ? "" : " (did you mean " + best + "?)"),
                        true);
}

void AttributeReader::reportMissing(const char* name) const
{
    // In a world element an absent attribute is ordinary and passes without a word.
    if (reporting != SettingsFile) return;
    logger.log(Logger::MessageWarning, where, " : ", noun, " '", name, "' not found. Using default values.");
}

void AttributeReader::reportBadNumber(const char* name, const char* value, const std::string& readAs) const
{
    if (reporting != WorldElement) return;
    // The loose reader has an empty `where`, so its element's tag stands in through
    // `numbersWhere`.
    logger.log(Logger::MessageWarning, numbersWhere ? numbersWhere : where, " : Attribute '", name,
               "' is not a number: ", quote(value), ", read as ", readAs, ".");
    if (!Diagnostics::active()) return;
    Diagnostics::report(row(), false,
                        "the attribute '" + std::string(name) + "' of " + elementText() +
                            " is not a number: " + quote(value) + " (read as " + readAs + ")",
                        true);
}

void AttributeReader::checkFlag(const char* name, const char* value, bool readAs) const
{
    if (reporting == Quiet || !value || std::strcmp(value, "true") == 0 || std::strcmp(value, "false") == 0) return;
    // A flag that was first fetched as plain text is known as a flag only from this call. Survey's
    // "@name" markers are neither true nor false, so its later passes get here.
    tell(name, Asked::Flag, true, readAs ? "true" : "false");
    const std::string as = readAs ? "true" : "false";
    logger.log(Logger::MessageWarning, where, " : Attribute '", name, "' is neither true nor false: ", quote(value),
               ", read as ", as, ".");
    if (!Diagnostics::active()) return;
    Diagnostics::report(row(), false,
                        "the attribute '" + std::string(name) + "' of " + elementText() +
                            " is neither true nor false: " + quote(value) + " (read as " + as + ")",
                        true);
}

} // namespace gloamery
