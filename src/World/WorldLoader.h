#ifndef GLOAMERY_WORLDLOADER_H
#define GLOAMERY_WORLDLOADER_H

#include "Base/Readable.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace gloamery {

class BindingManager;
class DefaultResources;
class Inventory;
class ResourceRegistry;
class WorldContext;
class XmlElement;
class XmlReader;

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

    // While one lives, the world files the loaders parse are kept, parsed, for
    // a second reader of the same files (the start-up's check of the author's
    // slips), which then need not read and parse them again. One document a
    // file (the first); a file that failed to parse is not kept, so that its
    // second reader parses it itself and says why. Freed with it.
    class ParsedFiles {
    public:
        ParsedFiles();
        ~ParsedFiles();
        ParsedFiles(const ParsedFiles&) = delete;
        ParsedFiles& operator=(const ParsedFiles&) = delete;
        // The document of the file at `path` (resolved as the loader
        // resolves it), or null when none was kept.
        const XmlReader* find(const std::string& path) const;
        // The one alive, or null.
        static ParsedFiles* active();
        void keep(const std::string& path, std::unique_ptr<XmlReader> document);

    private:
        std::unordered_map<std::string, std::unique_ptr<XmlReader>> m_Documents;
        ParsedFiles* m_Previous;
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
