/*
 * Keeps the loaded resources in one owning list, with two maps of bare pointers for lookup by name
 * and by path. A table of kinds drives the reading: read() finds the row for an XML tag and calls
 * its function, which goes through the matching loader into load(), where duplicates are refused
 * and the object is filled, loaded, indexed and stored, in that order. The monitor supplies the
 * progress counter and the active chapter, by which clearResources() and loadMissingResources()
 * drop and load content. The other batch methods visit the resources of one kind in list order.
 */
#include "Resources/ResourceRegistry.h"

#include "Base/Guarded.h"
#include "Resources/LoadingMonitor.h"
#include "Base/Diagnostics.h"
#include "Base/Logger.h"
#include "Base/WorldFile.h"
#include "Base/XmlReader.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"
#include "Lumo/Input.h"
#include "Lumo/PicturePrefetch.h"
#include "Lumo/StopSignal.h"
#include "Resources/Animation.h"
#include "Resources/Flash.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "Resources/MusicResource.h"
#include "Resources/Resource.h"
#include "Resources/SoundEffect.h"

#include <algorithm>
#include <string>

#include <tinyxml.h>

namespace gloamery {

namespace {

// Lets input be updated in the middle of loading; does nothing if the engine has no input device.
void pollInput()
{
    if (lumo::Input* in = lumo::Engine::Instance()->InputDevice) in->Update();
}

// The pictures of a resource list that its reading loads at once (the
// default images), to be decoded ahead; only a hint, so it reads the bare
// attributes and tells nothing.
std::vector<std::string> picturesLoadedAtOnce(XmlElement* list)
{
    std::vector<std::string> files;
    // Looks at direct children only, the same level that read() walks. Movies and other kinds are
    // not gathered, whatever their default attribute says.
    for (XmlElement* child = list->FirstChildElement("image"); child; child = child->NextSiblingElement("image")) {
        const char* path = child->Attribute("filePath");
        const char* isDefault = child->Attribute("default");
        if (path && isDefault && std::string(isDefault) == "true") files.push_back(path);
    }
    return files;
}

// Every resource in the list of the given kind, in list order.
template <class Kind, class Body>
void forEach(const std::list<std::unique_ptr<Resource>>& resources, Body body)
{
    // Relies on resourceAs() giving null for a resource of another kind. The list must not change
    // while the body runs.
    for (const auto& r : resources)
        if (Kind* k = resourceAs<Kind>(r.get())) body(*k);
}

// The resource kinds, in the order the checker lists them.
const ResourceRegistry::Kind resourceKinds[] = {
    {Image::Tag, "Image", Image::Type,
     [](ResourceRegistry& m, const Resource& e) {
         // A row's function gets the registry as an argument and hands on just the fields its
         // loader takes. For images playOnce is left out, because loadImage() sets it to false.
         return m.loadImage(e.name.c_str(), e.filePath.c_str(), e.defaultRes, e.startInChapter, e.endWithChapter,
                            e.blendType);
     }},
    {SoundEffect::Tag, "SoundEffect", SoundEffect::Type,
     [](ResourceRegistry& m, const Resource& e) { return m.loadSound(e.name.c_str(), e.filePath.c_str()); }},
    {Animation::Tag, "Animation", Animation::Type,
     [](ResourceRegistry& m, const Resource& e) {
         // Of the optional fields only playOnce matters to an animation; the chapters and the
         // default flag are fixed in loadAnimation().
         return m.loadAnimation(e.name.c_str(), e.filePath.c_str(), e.playOnce);
     }},
    {FontResource::Tag, "FontResource", FontResource::Type,
     [](ResourceRegistry& m, const Resource& e) { return m.loadFont(e.name.c_str(), e.filePath.c_str()); }},
    {MusicResource::Tag, "MusicResource", MusicResource::Type,
     [](ResourceRegistry& m, const Resource& e) { return m.loadMusic(e.name.c_str(), e.filePath.c_str()); }},
    {Flash::Tag, "Flash", Flash::Type,
     [](ResourceRegistry& m, const Resource& e) {
         // The order differs from loadImage(): playOnce comes before the two chapters. The blend
         // type is not passed, since loadFlash() fixes it at 1.
         return m.loadFlash(e.name.c_str(), e.filePath.c_str(), e.defaultRes, e.playOnce, e.startInChapter,
                            e.endWithChapter);
     }},
};

// A fresh object of a kind, registered or destroyed.
template <class Kind>
bool registerNew(ResourceRegistry& registry, const char* name, const char* path, bool defaultRes, int start,
                 int end, int blendType, bool playOnce)
{
    // Ownership goes to load(); an object it does not put in the list is destroyed when its
    // parameter ends.
    return registry.load(std::make_unique<Kind>(), name, path, defaultRes, start, end, blendType, playOnce);
}

} // namespace

// Goes up by one for each resource that load() stores, so refused and failed ones are not in it.
ResourceRegistry::ResourceRegistry() : resourceCount(0) {}

ResourceRegistry::~ResourceRegistry()
{
    logger.log(Logger::MessageInfo, "ResourceManager::~ResourceManager() : Deleting the resource manager...");
    // The registry owns its resources: borrowers (frames, items, the default
    // resources, the game's cursor) are gone or cleared before it.
    resources.clear();
    // The maps point at destroyed objects until these lines have run, so nothing may be looked up
    // while the list is being cleared.
    byName.clear();
    byPath.clear();
}

// Finds the table row for a tag by exact, case-sensitive comparison, or null if there is none. The
// row lives in a constant table, so the pointer can be kept.
const ResourceRegistry::Kind* ResourceRegistry::kindOf(std::string_view tag)
{
    for (const Kind& k : resourceKinds)
        if (tag == k.tag) return &k;
    return nullptr;
}

const std::vector<std::string>& ResourceRegistry::kinds()
{
    // The lambda runs once, on the first call, and the list then stays as built. Because it is
    // copied from the table, a new row appears here without further change and in table order.
    static const std::vector<std::string> elements = [] {
        std::vector<std::string> tags;
        for (const Kind& k : resourceKinds) tags.push_back(k.tag);
        return tags;
    }();
    return elements;
}

// True means the list was walked to its end and no loader failed; unknown tags and entries that
// entry.read() turns down do not count against it. Resources registered before a stop or a bad
// entry remain in the registry.
bool ResourceRegistry::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "ResourceManager::read() : Ivalid XML element");
        return false;
    }
    bool allRegistered = true;
    // The name keeps the object alive until read() returns, so the prefetch spans the whole loop.
    const lumo::PicturePrefetch ahead(picturesLoadedAtOnce(element));
    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Asked to stop: the rest of the list is not loaded.
        if (lumo::StopSignal()) return false;
        // A string_view need not end in a zero character, which is why the warning uses
        // child->Value() and the report below makes a std::string of it.
        const std::string_view kind = child->ValueStr();
        const Kind* row = kindOf(kind);
        if (!row) {
            logger.log(Logger::MessageWarning, "ResourceManager::read() : Unknown resource kind '",
                       child->Value(), "' skipped.");
            continue;
        }
        // Opened before the loader runs, because load() stores the current Diagnostics line in the
        // resource.
        Diagnostics::LineScope line(child->Row());
        // Only a carrier for the attributes; the loader creates the object that is kept. The two
        // pointers taken below are into its strings and end with it.
        Resource entry;
        if (!entry.read(child)) continue;
        const char* name = entry.name.c_str();
        const char* path = entry.filePath.c_str();
        // The tag alone chose the row, so entry.type plays no part in picking the loader.
        const bool ok = row->add(*this, entry);
        // One bad entry costs that entry only: the rest of the list still
        // registers, so a single missing file does not empty the game.
        if (!ok) {
            // A failed object is not in the maps, so a hit in resourceExists() means the name or
            // path belongs to an earlier resource. Such duplicates are left out of the report
            // below.
            logger.log(Logger::MessageError, "ResourceManager::read() : Resource loading failed!");
            // Missing files and names or files listed twice the checker
            // names itself; this is a file that is there and would not load.
            if (Diagnostics::active() && lumo::IsRegularFile(lumo::FilePath::Resolve(path)) &&
                !resourceExists(name, path))
                Diagnostics::report(child->Row(), false,
                                    "the " + std::string(kind) + " '" + entry.name + "' cannot be read from '" +
                                        entry.filePath + "'");
            allRegistered = false;
        }
    }
    // Gives the input one update even when the list was too short for the polling in load(), or
    // there is no monitor.
    pollInput();
    return allRegistered;
}

bool ResourceRegistry::loadXML(const char* file)
{
    return guarded("ResourceManager::loadXML", false, [&] {
        if (!file) return false;
        // Holds the parsed elements, so it has to stay in scope while read() walks them.
        XmlReader doc;
        std::string error;
        XmlElement* root = WorldFile::parse(lumo::FilePath::Resolve(file), doc, error) ? doc.RootElement() : nullptr;
        // Logged whether or not a root came back. When there is no root, the general message at
        // the end follows as well.
        if (!error.empty()) logger.log(Logger::MessageError, "ResourceManager::loadXML() : '", file, "' ", error);
        if (root && root->ValueStr() == "resources") return read(root);
        if (root && root->ValueStr() == "game") {
            bool ok = true;
            // Reading before the && makes sure a failed list does not stop the ones after it:
            // false, true, true still reads three lists and returns false. With no lists at all
            // the result stays true.
            for (XmlElement* e = root->FirstChildElement("resources"); e; e = e->NextSiblingElement("resources"))
                ok = read(e) && ok;
            return ok;
        }
        logger.log(Logger::MessageError, "ResourceManager::loadXML() : Couldn't read resources from '", file,
                   "'!");
        return false;
    });
}

bool ResourceRegistry::load(std::unique_ptr<Resource> r, const char* name, const char* path, bool defaultRes, int startInChapter,
                           int endWithChapter, int blendType, bool playOnce)
{
    // The capture by reference lets the lambda replace null arguments and move r out of the
    // parameter into the list.
    return guarded("ResourceManager::load", false, [&] {
        // Nulls are replaced first, because the log line and both lookups below need real strings.
        if (!name) name = "";
        if (!path) path = "";
        logger.log(Logger::MessageInfo, "ResourceManager::load() : Loading resource: ", name, " [", path, "]");
        if (!r) {
            logger.log(Logger::MessageError, "ResourceManager::load() : Ivalid resource!");
            return false;
        }
        // One shared name or one shared path is enough. Listing the same picture under two names
        // therefore registers only the first.
        if (resourceExists(name, path)) {
            logger.log(Logger::MessageError, "ResourceManager::load() : ", name, " [", path, "] ",
                       " already loaded!");
            return false;
        }
        // Written before r->load() so that the object's own loading can see these values and can
        // still change them.
        r->defaultRes = defaultRes;
        r->startInChapter = startInChapter;
        r->endWithChapter = endWithChapter;
        r->blendType = blendType;
        r->playOnce = playOnce;
        r->loaded = true;
        if (Diagnostics::active()) {
            r->sourceFile = Diagnostics::currentFile();
            r->sourceLine = Diagnostics::currentLine();
        }

        if (monitor) {
            // The count rises before the outcome is known, so failed files are included. A count
            // of 175 is a multiple of both 7 and 25 and so both redraws and polls.
            int progress = ++monitor->loadingProgress();
            if (progress % 7 == 0) monitor->drawLoadingProgress();
            if (progress % 25 == 0) pollInput();
        }

        // A false return leaves the list and both maps as they were.
        if (!r->load(name, path)) return false;
        // Needs the name and path that the object holds after loading, and must precede the move,
        // after which r is null.
        index(r.get());
        resources.push_back(std::move(r));
        ++resourceCount;
        return true;
    });
}

// The pointers stay good as the list grows, since the objects are held through owning pointers and
// do not move.
void ResourceRegistry::index(Resource* r)
{
    // emplace keeps an existing entry, so the first in list order answers.
    byName.emplace(r->name, r);
    byPath.emplace(r->filePath, r);
}

bool ResourceRegistry::loadImage(const char* name, const char* path, bool defaultRes, int startInChapter,
                                int endWithChapter, int blendType)
{
    // Only start chapters from 0 to 5 enter the monitor's count; others are loaded without being
    // counted.
    if (monitor && startInChapter >= 0 && startInChapter <= 5) monitor->countForChapter(startInChapter);
    return registerNew<Image>(*this, name, path, defaultRes, startInChapter, endWithChapter, blendType, false);
}

// The short loaders from here to loadMusic() fix what the list cannot choose: a default resource
// for chapters 1 to 1024. They differ in blend type, and only animations pass on playOnce.
bool ResourceRegistry::loadSound(const char* name, const char* path)
{
    return registerNew<SoundEffect>(*this, name, path, true, 1, 1024, 0, false);
}

bool ResourceRegistry::loadAnimation(const char* name, const char* path, bool playOnce)
{
    return registerNew<Animation>(*this, name, path, true, 1, 1024, 1, playOnce);
}

bool ResourceRegistry::loadFont(const char* name, const char* path)
{
    return registerNew<FontResource>(*this, name, path, true, 1, 1024, 1, false);
}

bool ResourceRegistry::loadMusic(const char* name, const char* path)
{
    return registerNew<MusicResource>(*this, name, path, true, 1, 1024, 0, false);
}

bool ResourceRegistry::loadFlash(const char* name, const char* path, bool defaultRes, bool playOnce,
                                int startInChapter, int endWithChapter)
{
    // After the chapter count, the decrement below offsets the one step load() will add, so
    // registering a default movie leaves progress unchanged. Its weight of 49 comes in
    // loadDefaultFlashes().
    if (monitor && startInChapter >= 0 && startInChapter <= 5) monitor->countForChapter(startInChapter);
    // A default movie's progress is counted when it is read, not here.
    if (monitor && defaultRes) --monitor->loadingProgress();
    auto movie = std::make_unique<Flash>();
    // Must be set before load(), which calls into the movie; registerNew() leaves no room for this
    // step.
    movie->monitor = monitor;
    return load(std::move(movie), name, path, defaultRes, startInChapter, endWithChapter, 1, playOnce);
}

// Gives a borrowed pointer, or null for a null or unknown name. Callers must not delete it or use
// it once the registry has gone.
Resource* ResourceRegistry::getResource(const char* name) const
{
    if (!name) return nullptr;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

Resource* ResourceRegistry::getResourceByPath(const char* path) const
{
    if (!path) return nullptr;
    auto it = byPath.find(path);
    return it == byPath.end() ? nullptr : it->second;
}

bool ResourceRegistry::resourceExists(const char* name, const char* path) const
{
    return getResource(name) || getResourceByPath(path);
}

// Like the other typed getters, returns null when the name is unknown or belongs to another kind,
// so callers need one check for both.
Image* ResourceRegistry::getImage(const char* name) const { return resourceAs<Image>(getResource(name)); }

Animation* ResourceRegistry::getAnimation(const char* name) const { return resourceAs<Animation>(getResource(name)); }

Flash* ResourceRegistry::getFlash(const char* name) const { return resourceAs<Flash>(getResource(name)); }

FontResource* ResourceRegistry::getFont(const char* name) const { return resourceAs<FontResource>(getResource(name)); }

MusicResource* ResourceRegistry::getMusic(const char* name) const { return resourceAs<MusicResource>(getResource(name)); }

SoundEffect* ResourceRegistry::getSound(const char* name) const { return resourceAs<SoundEffect>(getResource(name)); }

// Needs a monitor for the chapter number. Progress is set to 0 and drawn before loading starts.
void ResourceRegistry::loadMissingResources()
{
    if (!monitor) return;
    monitor->loadingProgress() = 0;
    monitor->drawLoadingProgress();
    const int chapter = monitor->activeChapter();
    LoadingMonitor* m = monitor;
    // Start and end are inclusive, so a resource with start 3 and end 3 is wanted in chapter 3
    // alone.
    auto missing = [chapter](const Resource& r) {
        return !r.loaded && r.startInChapter <= chapter && chapter <= r.endWithChapter;
    };
    // The pictures among them are decoded ahead.
    std::vector<std::string> pictures;
    for (const auto& r : resources)
        if (missing(*r) && r->type == Resource::ResImage) pictures.push_back(r->filePath);
    const lumo::PicturePrefetch ahead(pictures);
    for (const auto& r : resources) {
        if (!missing(*r)) continue;
        // Called for missing resources of any kind; what loading for a chapter means is left to
        // the resource.
        r->loadForChapter(m);
    }
}

void ResourceRegistry::clearResources()
{
    if (!monitor) return;
    const int chapter = monitor->activeChapter();
    // Default images are exempt. Others lose their texture once the chapter lies outside their
    // range: with start 3 and end 5 that is up to chapter 2 and from chapter 6. Only the texture
    // goes; the object stays in the list and the maps.
    forEach<Image>(resources, [chapter](Image& image) {
        if (image.loaded && !image.defaultRes &&
            (image.startInChapter > chapter || image.endWithChapter < chapter))
            image.deleteTexture();
    });
}

void ResourceRegistry::releaseFonts()
{
    forEach<FontResource>(resources, [](FontResource& font) { font.release(); });
}

void ResourceRegistry::loadFonts()
{
    forEach<FontResource>(resources, [](FontResource& font) {
        // After releaseFonts() this restores only fonts whose loaded flag is still set.
        if (font.loaded) font.reload();
    });
}

void ResourceRegistry::loadDefaultFlashes()
{
    // Kept outside the loops so that the second one resumes where the first stopped, which is at
    // the first resource of another kind.
    auto it = resources.begin();
    for (; it != resources.end(); ++it) {
        Flash* movie = resourceAs<Flash>(it->get());
        if (!movie) break;
        if (!movie->defaultRes || movie->player) continue;
        movie->reload();
        // Makes up for the step taken back in loadFlash(): two movies read here add 98.
        if (monitor) monitor->loadingProgress() += 49;
    }
    // The order rule leaves default movies listed after other kinds
    // unread; the author learns it here.
    for (; it != resources.end(); ++it)
        if (Flash* movie = resourceAs<Flash>(it->get()))
            if (movie->defaultRes && !movie->player)
                logger.log(Logger::MessageWarning, "ResourceManager::loadDefaultFlashes() : ",
                           movie->name.c_str(),
                           " is listed after other kinds of resources and is not read at start-up; list default movies first.");
}

void ResourceRegistry::rewindAllFlashes()
{
    forEach<Flash>(resources, [](Flash& movie) {
        // Movies not read yet have no player and are passed over.
        if (movie.player) movie.rewind();
    });
}

void ResourceRegistry::changeSoundsVolume(float volume)
{
    // The same guard opens pauseSounds() and resumeSounds(): without sound no effect is touched.
    if (!Resource::soundAvailable()) return;
    forEach<SoundEffect>(resources, [volume](SoundEffect& s) { s.changeVolume(volume); });
}

void ResourceRegistry::pauseSounds()
{
    if (!Resource::soundAvailable()) return;
    forEach<SoundEffect>(resources, [](SoundEffect& s) { s.pause(); });
}

void ResourceRegistry::resumeSounds()
{
    if (!Resource::soundAvailable()) return;
    forEach<SoundEffect>(resources, [](SoundEffect& s) { s.resume(); });
}

void ResourceRegistry::stopLoopingSounds()
{
    forEach<SoundEffect>(resources, [](SoundEffect& s) {
        // Below zero means endless repetition, so only these need stopping; a sound with a finite
        // count ends by itself.
        if (s.numberOfLoops < 0) s.stop();
    });
}

} // namespace gloamery
