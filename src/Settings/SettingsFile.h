#ifndef GLOAMERY_SETTINGSFILE_H
#define GLOAMERY_SETTINGSFILE_H

#include "Base/Readable.h"

// Loads a small settings file and hands its root element to `reader`,
// logging under the owner's class name ("Config", "Options").
bool loadSettingsFile(const char* owner, const char* filename, Readable& reader);

#endif
