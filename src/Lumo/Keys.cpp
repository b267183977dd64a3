/*
 * Translates between key names and key values by walking one constant table in either direction.
 * FromName matches on the text and Name on the value, and both stop at the first hit, so row order
 * matters where two rows share a value. The table never changes at run time, and the names handed
 * out are string literals that callers must not free.
 */
#include "Lumo/Keys.h"

#include <cstring>

namespace lumo {
namespace Keys {

namespace {
struct Entry { const char* name; Key key; };
// The text of a row repeats the enumerator's spelling in Keys.h. An enumerator without a row still
// compiles, but Name then returns null for it and FromName rejects its name, so a new key needs a
// row here as well.
const Entry kEntries[] = {
    {"Unknown", Unknown},
    {"First", First},
    {"Backspace", Backspace},
    {"Tab", Tab},
    {"Clear", Clear},
    {"Return", Return},
    {"Pause", Pause},
    {"Escape", Escape},
    {"Space", Space},
    {"Exclaim", Exclaim},
    {"DoubleQuote", DoubleQuote},
    {"Hash", Hash},
    {"Dollar", Dollar},
    {"Ampersand", Ampersand},
    {"Quote", Quote},
    {"LeftParen", LeftParen},
    {"RightParen", RightParen},
    {"Asterisk", Asterisk},
    {"Plus", Plus},
    {"Comma", Comma},
    {"Minus", Minus},
    {"Period", Period},
    {"Slash", Slash},
    {"Num_0", Num_0},
    {"Num_1", Num_1},
    {"Num_2", Num_2},
    {"Num_3", Num_3},
    {"Num_4", Num_4},
    {"Num_5", Num_5},
    {"Num_6", Num_6},
    {"Num_7", Num_7},
    {"Num_8", Num_8},
    {"Num_9", Num_9},
    {"Colon", Colon},
    {"SemiColon", SemiColon},
    {"LessThan", LessThan},
    {"Equals", Equals},
    {"GreaterThan", GreaterThan},
    {"Question", Question},
    {"At", At},
    {"LeftBracket", LeftBracket},
    {"BackSlash", BackSlash},
    {"RightBracket", RightBracket},
    {"Caret", Caret},
    {"UnderScore", UnderScore},
    {"BackQuote", BackQuote},
    {"A", A},
    {"B", B},
    {"C", C},
    {"D", D},
    {"E", E},
    {"F", F},
    {"G", G},
    {"H", H},
    {"I", I},
    {"J", J},
    {"K", K},
    {"L", L},
    {"M", M},
    {"N", N},
    {"O", O},
    {"P", P},
    {"Q", Q},
    {"R", R},
    {"S", S},
    {"T", T},
    {"U", U},
    {"V", V},
    {"W", W},
    {"X", X},
    {"Y", Y},
    {"Z", Z},
    {"Delete", Delete},
    {"NumPad_0", NumPad_0},
    {"NumPad_1", NumPad_1},
    {"NumPad_2", NumPad_2},
    {"NumPad_3", NumPad_3},
    {"NumPad_4", NumPad_4},
    {"NumPad_5", NumPad_5},
    {"NumPad_6", NumPad_6},
    {"NumPad_7", NumPad_7},
    {"NumPad_8", NumPad_8},
    {"NumPad_9", NumPad_9},
    {"NumPad_Period", NumPad_Period},
    {"NumPad_Divide", NumPad_Divide},
    {"NumPad_Multiply", NumPad_Multiply},
    {"NumPad_Minus", NumPad_Minus},
    {"NumPad_Plus", NumPad_Plus},
    {"NumPad_Enter", NumPad_Enter},
    {"NumPad_Equals", NumPad_Equals},
    {"Up", Up},
    {"Down", Down},
    {"Right", Right},
    {"Left", Left},
    {"Insert", Insert},
    {"Home", Home},
    {"End", End},
    {"PageUp", PageUp},
    {"PageDown", PageDown},
    {"F1", F1},
    {"F2", F2},
    {"F3", F3},
    {"F4", F4},
    {"F5", F5},
    {"F6", F6},
    {"F7", F7},
    {"F8", F8},
    {"F9", F9},
    {"F10", F10},
    {"F11", F11},
    {"F12", F12},
    {"F13", F13},
    {"F14", F14},
    {"F15", F15},
    {"NumLock", NumLock},
    {"CapsLock", CapsLock},
    {"ScrollLock", ScrollLock},
    {"RightShift", RightShift},
    {"LeftShift", LeftShift},
    {"RightCtrl", RightCtrl},
    {"LeftCtrl", LeftCtrl},
    {"RightAlt", RightAlt},
    {"LeftAlt", LeftAlt},
    {"RightMeta", RightMeta},
    {"LeftMeta", LeftMeta},
    {"LeftSuper", LeftSuper},
    {"RightSuper", RightSuper},
    {"Help", Help},
    {"Print", Print},
    {"SysReq", SysReq},
    {"Break", Break},
    {"Menu", Menu},
};
} // namespace

// name must be a terminated string, since strcmp reads it unchecked. On failure key keeps the
// value the caller gave it.
bool FromName(const char* name, Key& key)
{
    for (const Entry& e : kEntries) {
        // The match is exact and case-sensitive: "Escape" gives 27, while "escape" runs through
        // the whole table and fails.
        if (std::strcmp(e.name, name) == 0) {
            key = e.key;
            return true;
        }
    }
    return false;
}

const char* Name(Key key)
{
    // Unknown and First are both 0 and Unknown has the earlier row, so FromName("First") gives 0
    // but Name(0) gives "Unknown".
    for (const Entry& e : kEntries) {
        if (e.key == key) return e.name;
    }
    // Values in the gaps of the enum end up here, such as 37 between Dollar and Ampersand.
    return nullptr;
}

} // namespace Keys
} // namespace lumo
