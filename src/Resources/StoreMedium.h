#ifndef GLOAMERY_STOREMEDIUM_H
#define GLOAMERY_STOREMEDIUM_H

#include "Lumo/ResourceManager.h"
#include "Resources/Resource.h"

namespace gloamery {

// The engine store holds the object under the resource's file path; a path
// it already holds belongs to another user and is refused.
template <class T>
bool Resource::loadMedium(T*& medium, const char* prefix)
{
    medium = nullptr;
    if (pathTaken(prefix)) return false;
    medium = engineStore().template Load<T>(filePath);
    return reportLoad(prefix, medium != nullptr);
}

} // namespace gloamery

#endif
