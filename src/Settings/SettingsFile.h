#ifndef GLOAMERY_SETTINGSFILE_H
#define GLOAMERY_SETTINGSFILE_H

#include "Base/Readable.h"

#include <string>

namespace gloamery {

// Loads a small settings file and hands its root element to `reader`,
// logging under the owner's class name ("Config", "Options"). A broken file,
// or a missing one that is `required`, is also said on the terminal, with
// `fallback`: what the game does instead.
bool loadSettingsFile(const char* owner, const char* filename, SettingsReadable& reader, bool required,
                      const std::string& fallback);

} // namespace gloamery

#endif
