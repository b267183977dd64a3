#ifndef GLOAMERY_SAVEARCHIVE_H
#define GLOAMERY_SAVEARCHIVE_H

#include "World/SavedState.h"

#include <cstddef>
#include <string>

namespace gloamery {

// A saved game's bytes: a Boost text archive of the records, each written
// through a pointer, in the order of SavedGame and nothing else (no header
// or wrapper of ours), so that saves are exchanged with any program that
// writes the same records.
//
// The archive library trusts what it reads: a record of one kind where
// another stands makes it follow a null pointer. So a save is first walked
// here, token by token, against the shape the world implies (the text
// archive's header and library version, the class at each record, the
// counts, every field's form), and only a save that passes is handed to
// the library to decode.
namespace SaveArchive {

// What the world implies of a save of it.
struct Shape {
    size_t variables = 0;
    size_t frames = 0;
};

// Limits of what is read at all.
constexpr size_t kMaxItems = 100000;
constexpr size_t kMaxString = 65536;

// The archive of a save.
std::string encode(const SavedGame& save);

// The structure walk alone: true when `text` is an archive of this shape;
// else `why` says what is wrong and `newer` whether it was written by a
// newer archive library or record version.
struct Check {
    bool ok = false;
    bool newer = false;
    std::string why;
    size_t pages = 0;
    size_t items = 0;
};
Check check(const std::string& text, const Shape& shape);

// The walk, then the library's decoding into `save`; nothing else is
// touched. False with the reason in `why`.
bool decode(const std::string& text, const Shape& shape, SavedGame& save, std::string& why, bool* newer = nullptr);

} // namespace SaveArchive

} // namespace gloamery

#endif
