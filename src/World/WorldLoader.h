#ifndef GLOAMERY_WORLDLOADER_H
#define GLOAMERY_WORLDLOADER_H

#include "Base/Readable.h"

#include <list>
#include <string>

namespace gloamery {

class BindingManager;
class DefaultResources;
class Inventory;
class ResourceRegistry;
class WorldContext;
class XmlElement;

// Reads a world description with its includes into the world of a context:
// its frames and items (made for that context), its variables and its
// resources; then binds the names they reference. The log names it as the
// world's author knows it, "Game::".
class WorldLoader : public Readable {
public:
    // What the files fill beside the world; a part left null is not filled
    // (its elements are read past).
    struct Parts {
        ResourceRegistry* resources = nullptr;
        DefaultResources* defaults = nullptr;
        Inventory* inventory = nullptr;
        BindingManager* bindings = nullptr;
    };

    explicit WorldLoader(WorldContext& context) : context(context) {}
    WorldLoader(const WorldLoader&) = delete;
    WorldLoader& operator=(const WorldLoader&) = delete;

    // The world file and its includes, then every name bound.
    bool loadXML(const char* file);
    // One file and its includes; false when it cannot be read or its root
    // is not 'game'.
    bool loadXMLFragment(const char* file);
    // The elements of a 'game' element.
    bool read(XmlElement* element) override;
    // The loading-progress estimate of SETTINGS/resources.xml.
    static int numberOfResources();

    WorldContext& context;
    Parts parts;
    // Files being read by loadXMLFragment, outermost first (include cycles).
    std::list<std::string> filesBeingRead;
    // Includes read since the world started loading: a file may be included
    // any number of times, and a few files including each other twice each
    // would otherwise take exponential time.
    static constexpr int kMaxIncludes = 1024;
    int includesRead = 0;
};

} // namespace gloamery

#endif
