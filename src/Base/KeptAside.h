#ifndef GLOAMERY_KEPTASIDE_H
#define GLOAMERY_KEPTASIDE_H

#include <string>

namespace gloamery {

// A player's file that could not be read (a damaged saved game, a broken
// list of profiles) is renamed beside itself before anything can write over
// it, so that nothing the player had is lost and the file can be looked at.
namespace KeptAside {

// Renames `path` to `path` + ".damaged" (or ".damaged-2", "-3" ... when that
// name is taken); the new name, or empty (with the reason in `error`) when
// the file could not be moved.
std::string keep(const std::string& path, std::string* error = nullptr);

} // namespace KeptAside

} // namespace gloamery

#endif
