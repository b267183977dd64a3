#ifndef GLOAMERY_RESOURCEMANAGER_H
#define GLOAMERY_RESOURCEMANAGER_H

#include "Lumo/NonCopyable.h"
#include "Base/Readable.h"
#include "Resources/Resource.h"

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <unordered_map>

namespace gloamery {

class XmlElement;

class LoadingMonitor;
class Image;
class Animation;
class FontResource;
class MusicResource;
class SoundEffect;
class Flash;

// The game's registry of named resources, read from `resources` elements of
// the world description. Names and file paths are unique across the list;
// resources stay registered until the registry is destroyed, which destroys
// them. Chapter images stream in and out with the active chapter.
class ResourceRegistry : public Readable, private lumo::NonCopyable {
public:
    ResourceRegistry();
    ~ResourceRegistry() override;

    // Registers the children of a `resources` element, in document order.
    // An entry that cannot be registered is logged and skipped; the result
    // is false when any entry failed.
    bool read(XmlElement* element) override;
    // One row a resource kind: its element, its class as messages name it,
    // its type code, and how an entry of the list registers.
    struct Kind {
        const char* tag;
        const char* className;
        Resource::ResourceType type;
        bool (*add)(ResourceRegistry& registry, const Resource& entry);
    };
    // The row of the element name, or null.
    static const Kind* kindOf(std::string_view tag);
    // The element names of the resource kinds a resource list may hold.
    static const std::vector<std::string>& kinds();
    // Reads a file whose root is `resources`, or a `game` root holding
    // `resources` elements.
    bool loadXML(const char* file);

    // Registers one resource; one that cannot be registered is destroyed.
    bool load(std::unique_ptr<Resource> r, const char* name, const char* path, bool defaultRes, int startInChapter,
              int endWithChapter, int blendType, bool playOnce);
    bool loadImage(const char* name, const char* path, bool defaultRes, int startInChapter, int endWithChapter,
                   int blendType);
    bool loadSound(const char* name, const char* path);
    bool loadAnimation(const char* name, const char* path, bool playOnce);
    bool loadFont(const char* name, const char* path);
    bool loadMusic(const char* name, const char* path);
    // Registers a movie; its file is read later (loadDefaultFlashes, or when
    // its chapter becomes active).
    bool loadFlash(const char* name, const char* path, bool defaultRes, bool playOnce, int startInChapter,
                   int endWithChapter);

    // First registered resource of that name / path, or null.
    Resource* getResource(const char* name) const;
    Resource* getResourceByPath(const char* path) const;
    bool resourceExists(const char* name, const char* path) const;
    // The same look-up, null also when the resource is of another kind.
    Image* getImage(const char* name) const;
    Animation* getAnimation(const char* name) const;
    FontResource* getFont(const char* name) const;
    MusicResource* getMusic(const char* name) const;
    SoundEffect* getSound(const char* name) const;
    Flash* getFlash(const char* name) const;

    // Chapter streaming for the game's active chapter; movies are read but
    // never dropped.
    void loadMissingResources();
    void clearResources();

    // Around a device reset.
    void releaseFonts();
    void loadFonts();

    // Reads the default movies that stand at the head of the list, before
    // any other kind (start-up); one listed later is reported.
    void loadDefaultFlashes();
    // Every movie that was read goes back to its first frame (after a
    // saved game is restored).
    void rewindAllFlashes();

    // Sound effects: volume 0 to 1; pause and resume with the window focus;
    // stop those playing in an endless loop.
    void changeSoundsVolume(float volume);
    void pauseSounds();
    void resumeSounds();
    void stopLoopingSounds();

    int resourceCount;
    std::list<std::unique_ptr<Resource>> resources;
    // Told of every resource loaded and asked for the active chapter; without
    // one nothing is counted and chapters do not stream.
    LoadingMonitor* monitor = nullptr;

private:
    void index(Resource* r);

    // Name and path indexes; since both are unique in the list, each maps to
    // the one (first) resource that has it.
    std::unordered_map<std::string, Resource*> byName;
    std::unordered_map<std::string, Resource*> byPath;
};

} // namespace gloamery

#endif
