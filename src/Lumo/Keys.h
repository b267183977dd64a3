/*
 * Defines the numbers by which keys, key and button states and mouse buttons are identified, plus
 * the lookups between key names and values. The enums are unscoped, so each sits in its own
 * namespace; that lets Up be 273 as a key and 0 as a state.
 */
#ifndef LUMO_KEYS_H
#define LUMO_KEYS_H

namespace lumo {

// Values are the SDL 1.2 key symbols, so an event's symbol indexes the
// key-state table directly.
namespace Keys {
// The largest value is Menu at 319, so a table indexed by key needs at least 320 entries.
enum Key {
    Unknown = 0, First = 0,
    Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27,
    Space = 32, Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Ampersand = 38,
    Quote = 39, LeftParen = 40, RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44,
    Minus = 45, Period = 46, Slash = 47,
    // Names without a number count up from the one before, here to Num_9 = 57. Inserting a name
    // inside such a run would shift all the later ones in it.
    Num_0 = 48, Num_1, Num_2, Num_3, Num_4, Num_5, Num_6, Num_7, Num_8, Num_9,
    Colon = 58, SemiColon = 59, LessThan = 60, Equals = 61, GreaterThan = 62,
    Question = 63, At = 64,
    LeftBracket = 91, BackSlash = 92, RightBracket = 93, Caret = 94, UnderScore = 95,
    BackQuote = 96,
    // Letters run from 97 to 122, the lower-case ASCII codes; the upper-case codes 65 to 90 have
    // no enumerator.
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    NumPad_0 = 256, NumPad_1, NumPad_2, NumPad_3, NumPad_4, NumPad_5, NumPad_6,
    NumPad_7, NumPad_8, NumPad_9,
    NumPad_Period = 266, NumPad_Divide = 267, NumPad_Multiply = 268, NumPad_Minus = 269,
    NumPad_Plus = 270, NumPad_Enter = 271, NumPad_Equals = 272,
    Up = 273, Down = 274, Right = 275, Left = 276, Insert = 277, Home = 278, End = 279,
    PageUp = 280, PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    NumLock = 300, CapsLock = 301, ScrollLock = 302, RightShift = 303, LeftShift = 304,
    RightCtrl = 305, LeftCtrl = 306, RightAlt = 307, LeftAlt = 308, RightMeta = 309,
    LeftMeta = 310, LeftSuper = 311, RightSuper = 312,
    Help = 315, Print = 316, SysReq = 317, Break = 318, Menu = 319
};

// Name <-> value, for scripts and diagnostics. Returns false / nullptr when unknown.
bool FromName(const char* name, Key& key);
const char* Name(Key key);
} // namespace Keys

namespace KeyState {
enum State { Up = 0, Pressed = 1, Released = 2, Held = 3 };
}

namespace ButtonState {
enum State { Up = 0, Pressed = 1, Released = 2, Held = 3 };
}

namespace MouseButton {
// Numbering starts at 1, so the default button 0 of an InputEvent matches none of these.
enum Button { Left = 1, Middle = 2, Right = 3 };
}

} // namespace lumo

#endif
