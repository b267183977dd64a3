/*
 * Owns the loaded resources in one list and finds them by name or file path through two maps of
 * bare pointers into that list. An XML list passes from loadXML() through read() to the loader for
 * the entry's kind, and the loaders meet in load(), which refuses duplicates, fills the common
 * fields, lets the object load itself and only then indexes and stores it. When the monitor's
 * active chapter changes, clearResources() drops textures out of range and loadMissingResources()
 * loads what is in range but not loaded. The remaining batch methods walk the same list and act on
 * fonts, movies or sounds.
 */
#include "Resources/ResourceManager.h"

#include "Resources/LoadingMonitor.h"
#include "Base/Diagnostics.h"
#include "Base/Logger.h"
#include "Base/WorldFile.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"
#include "Lumo/Input.h"
#include "Lumo/PicturePrefetch.h"
#include "Lumo/StopSignal.h"
#include "Resources/Animation.h"
#include "Resources/Flash.h"
#include "Resources/Font.h"
#include "Resources/Image.h"
#include "Resources/Music.h"
#include "Resources/Resource.h"
#include "Resources/SoundEffect.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tinyxml.h>

namespace {

// Called between resources so that the input device keeps being updated during a long load. With
// no input device it does nothing.
void pollInput()
{
    if (lumo::Input* in = lumo::Engine::Instance()->InputDevice) in->Update();
}

// The pictures of a resource list that its reading loads at once (the
// default images), to be decoded ahead; only a hint, so it reads the bare
// attributes and tells nothing.
std::vector<std::string> picturesLoadedAtOnce(TiXmlElement* list)
{
    std::vector<std::string> files;
    for (TiXmlElement* child = list->FirstChildElement("image"); child; child = child->NextSiblingElement("image")) {
        const char* path = child->Attribute("filePath");
        const char* isDefault = child->Attribute("default");
        // Only the exact text "true" counts, and an image lacking either attribute is passed over.
        // A list without default images gives an empty vector.
        if (path && isDefault && std::string(isDefault) == "true") files.push_back(path);
    }
    return files;
}

// Every resource in the list of the given kind, in list order.
template <class Kind, class Body>
void forEach(const std::list<std::unique_ptr<Resource>>& resources, Body body)
{
    // The cast gives null for another kind, so the body sees only matching objects. The body must
    // not add to or remove from the list, because the loop is still walking it.
    for (const auto& r : resources)
        if (Kind* k = dynamic_cast<Kind*>(r.get())) body(*k);
}

// A fresh object of a kind, registered or destroyed.
template <class Kind>
bool registerNew(ResourceManager& registry, const char* name, const char* path, bool defaultRes, int start,
                 int end, int blendType, bool playOnce)
{
    // load() takes the pointer by value: if it returns false without moving the object into the
    // list, the object dies with that parameter.
    return registry.load(std::make_unique<Kind>(), name, path, defaultRes, start, end, blendType, playOnce);
}


} // namespace

ResourceManager::ResourceManager() : resourceCount(0) {}

ResourceManager::~ResourceManager()
{
    logger.log(Logger::MessageInfo, "ResourceManager::~ResourceManager() : Deleting the resource manager...");
    // The registry owns its resources: borrowers (frames, items, the default
    // resources, the game's cursor) are gone or cleared before it.
    resources.clear();
    // Until the maps are emptied they still point at resources already destroyed, so a resource's
    // destructor must not look anything up here.
    byName.clear();
    byPath.clear();
}

// The tags read() accepts, built on the first call and shared afterwards. A new kind needs its tag
// here and also a case in the switch in read(), or its entries end in the default branch and count
// as failed.
const std::vector<std::string>& ResourceManager::kinds()
{
    static const std::vector<std::string> elements = {"image", "sound", "animation", "font", "music", "flash"};
    return elements;
}

// Returns true only when the list was walked to its end and no loader failed. Unknown tags and
// entries that entry.read() turns down are skipped without making the result false. After a stop
// or a failure the resources registered so far stay: of ten entries with one bad file, nine are
// usable and the result is false.
bool ResourceManager::read(TiXmlElement* element)
{
    try {
        if (!element) {
            logger.log(Logger::MessageError, "ResourceManager::read() : Ivalid XML element");
            return false;
        }
        bool allRegistered = true;
        // Kept in a named local so that it lives through the whole loop; a temporary would be gone
        // before the first image is loaded.
        const lumo::PicturePrefetch ahead(picturesLoadedAtOnce(element));
        for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            // Asked to stop: the rest of the list is not loaded.
            if (lumo::StopSignal()) return false;
            const std::string& kind = child->ValueStr();
            const std::vector<std::string>& known = kinds();
            if (std::find(known.begin(), known.end(), kind) == known.end()) {
                logger.log(Logger::MessageWarning, "ResourceManager::read() : Unknown resource kind '",
                           kind.c_str(), "' skipped.");
                continue;
            }
            // load() copies the current line from Diagnostics into the resource, so the scope has
            // to be open before a loader is called.
            Diagnostics::LineScope line(child->Row());
            // A plain Resource that only carries the parsed attributes. Its type picks the loader,
            // which creates the real object, and name and path below point into its strings, so
            // they hold for this pass of the loop only.
            Resource entry;
            if (!entry.read(child)) continue;
            const char* name = entry.name.c_str();
            const char* path = entry.filePath.c_str();
            bool ok = false;
            switch (entry.type) {
            case Resource::ResImage:
                ok = loadImage(name, path, entry.defaultRes, entry.startInChapter, entry.endWithChapter,
                               entry.blendType);
                break;
            case Resource::ResSound: ok = loadSound(name, path); break;
            case Resource::ResAnimation: ok = loadAnimation(name, path, entry.playOnce); break;
            case Resource::ResFont: ok = loadFont(name, path); break;
            case Resource::ResMusic: ok = loadMusic(name, path); break;
            case Resource::ResFlash:
                ok = loadFlash(name, path, entry.defaultRes, entry.playOnce, entry.startInChapter,
                               entry.endWithChapter);
                break;
            default: break;
            }
            // One bad entry costs that entry only: the rest of the list still
            // registers, so a single missing file does not empty the game.
            if (!ok) {
                // load() indexes an object only after it has loaded, so if resourceExists() finds
                // this name or path, an earlier entry holds it. That is how the test below tells a
                // duplicate from a file that failed to load.
                logger.log(Logger::MessageError, "ResourceManager::read() : Resource loading failed!");
                // Missing files and names or files listed twice the checker
                // names itself; this is a file that is there and would not load.
                if (Diagnostics::active() && lumo::IsRegularFile(lumo::FilePath::Resolve(path)) &&
                    !resourceExists(name, path))
                    Diagnostics::report(child->Row(), false,
                                        "the " + kind + " '" + entry.name + "' cannot be read from '" +
                                            entry.filePath + "'");
                allRegistered = false;
            }
        }
        // load() polls only at multiples of 25 and only with a monitor, so this gives short lists
        // one poll too.
        pollInput();
        return allRegistered;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::read() : ", e.what());
    }
    return false;
}

// Accepts two shapes of document: a root "resources", which is one list, or a root "game" with any
// number of "resources" children. A "game" root without such children counts as success.
bool ResourceManager::loadXML(const char* file)
{
    try {
        if (!file) return false;
        // The document owns the elements, so it must outlive the read() calls that walk them.
        TiXmlDocument doc;
        std::string error;
        TiXmlElement* root = WorldFile::parse(lumo::FilePath::Resolve(file), doc, error) ? doc.RootElement() : nullptr;
        if (!error.empty()) logger.log(Logger::MessageError, "ResourceManager::loadXML() : '", file, "' ", error);
        if (root && root->ValueStr() == "resources") return read(root);
        if (root && root->ValueStr() == "game") {
            bool ok = true;
            // read() stands on the left so that it runs even after an earlier list failed; with
            // the operands swapped, && would skip the remaining lists. Results of true, false,
            // true read three lists and return false.
            for (TiXmlElement* e = root->FirstChildElement("resources"); e; e = e->NextSiblingElement("resources"))
                ok = read(e) && ok;
            return ok;
        }
        logger.log(Logger::MessageError, "ResourceManager::loadXML() : Couldn't read resources from '", file,
                   "'!");
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::loadXML() : ", e.what());
    }
    return false;
}

bool ResourceManager::load(std::unique_ptr<Resource> r, const char* name, const char* path, bool defaultRes, int startInChapter,
                           int endWithChapter, int blendType, bool playOnce)
{
    // An exception from the object's own loading becomes a plain false here, so read() can carry
    // on with the next entry.
    try {
        if (!name) name = "";
        if (!path) path = "";
        logger.log(Logger::MessageInfo, "ResourceManager::load() : Loading resource: ", name, " [", path, "]");
        if (!r) {
            logger.log(Logger::MessageError, "ResourceManager::load() : Ivalid resource!");
            return false;
        }
        // A match on either name or path is enough to refuse. With "door" registered from a.png,
        // both "door" from b.png and "gate" from a.png are turned down.
        if (resourceExists(name, path)) {
            logger.log(Logger::MessageError, "ResourceManager::load() : ", name, " [", path, "] ",
                       " already loaded!");
            return false;
        }
        // The fields are set before r->load() runs, so the object can use them while loading, and
        // whatever it does to them, loaded included, has the last word.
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

        // Counted before the object loads, so a file that then fails still moves the count, while
        // a refused duplicate does not. The screen is redrawn at 7, 14, 21 and so on, and input is
        // polled at 25, 50, 75.
        if (monitor) {
            int progress = ++monitor->loadingProgress();
            if (progress % 7 == 0) monitor->drawLoadingProgress();
            if (progress % 25 == 0) pollInput();
        }

        // On failure nothing has been indexed or stored yet, so there is nothing to undo.
        if (!r->load(name, path)) return false;
        // Has to come after r->load(), since the keys are taken from the object's own name and
        // filePath, and before the move below, which leaves r null.
        index(r.get());
        resources.push_back(std::move(r));
        ++resourceCount;
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::load() : ", e.what());
    }
    return false;
}

// The maps keep bare pointers. They stay valid while the list grows, because the list holds owning
// pointers and the objects themselves do not move.
void ResourceManager::index(Resource* r)
{
    // emplace keeps an existing entry, so the first in list order answers.
    byName.emplace(r->name, r);
    byPath.emplace(r->filePath, r);
}

bool ResourceManager::loadImage(const char* name, const char* path, bool defaultRes, int startInChapter,
                                int endWithChapter, int blendType)
{
    // Chapters 0 to 5 are counted, both ends included. An image starting in chapter 6 is loaded
    // all the same but not counted.
    if (monitor && startInChapter >= 0 && startInChapter <= 5) monitor->countForChapter(startInChapter);
    return registerNew<Image>(*this, name, path, defaultRes, startInChapter, endWithChapter, blendType, false);
}

// Sounds, animations, fonts and music take no chapter range or default flag from the list: they
// register as default resources for chapters 1 to 1024.
bool ResourceManager::loadSound(const char* name, const char* path)
{
    return registerNew<SoundEffect>(*this, name, path, true, 1, 1024, 0, false);
}

bool ResourceManager::loadAnimation(const char* name, const char* path, bool playOnce)
{
    return registerNew<Animation>(*this, name, path, true, 1, 1024, 1, playOnce);
}

bool ResourceManager::loadFont(const char* name, const char* path)
{
    return registerNew<Font>(*this, name, path, true, 1, 1024, 1, false);
}

bool ResourceManager::loadMusic(const char* name, const char* path)
{
    return registerNew<Music>(*this, name, path, true, 1, 1024, 0, false);
}

bool ResourceManager::loadFlash(const char* name, const char* path, bool defaultRes, bool playOnce,
                                int startInChapter, int endWithChapter)
{
    // Same chapter count as for images. The decrement that follows cancels the increment in
    // load(): a progress of 10 goes to 9 and back to 10, and loadDefaultFlashes() adds the movie's
    // share later.
    if (monitor && startInChapter >= 0 && startInChapter <= 5) monitor->countForChapter(startInChapter);
    // A default movie's progress is counted when it is read, not here.
    if (monitor && defaultRes) --monitor->loadingProgress();
    // Built here and not through registerNew(), because the movie must have its monitor before
    // load() calls into it.
    auto movie = std::make_unique<Flash>();
    movie->monitor = monitor;
    return load(std::move(movie), name, path, defaultRes, startInChapter, endWithChapter, 1, playOnce);
}

// The result is borrowed: the registry keeps ownership, and the pointer is good only as long as
// the registry holds the resource. Unknown names give null.
Resource* ResourceManager::getResource(const char* name) const
{
    // A null must be stopped here, as the map lookup would read it as text.
    if (!name) return nullptr;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

Resource* ResourceManager::getResourceByPath(const char* path) const
{
    if (!path) return nullptr;
    auto it = byPath.find(path);
    return it == byPath.end() ? nullptr : it->second;
}

bool ResourceManager::resourceExists(const char* name, const char* path) const
{
    return getResource(name) || getResourceByPath(path);
}

// This and the getters below give null both for an unknown name and for a name that belongs to
// another kind, since dynamic_cast passes null through.
Image* ResourceManager::getImage(const char* name) const { return dynamic_cast<Image*>(getResource(name)); }

Animation* ResourceManager::getAnimation(const char* name) const
{
    return dynamic_cast<Animation*>(getResource(name));
}

Flash* ResourceManager::getFlash(const char* name) const { return dynamic_cast<Flash*>(getResource(name)); }

Font* ResourceManager::getFont(const char* name) const { return dynamic_cast<Font*>(getResource(name)); }
Music* ResourceManager::getMusic(const char* name) const { return dynamic_cast<Music*>(getResource(name)); }

SoundEffect* ResourceManager::getSound(const char* name) const
{
    return dynamic_cast<SoundEffect*>(getResource(name));
}

// Loads what the active chapter needs and does not have. Progress restarts at 0 and is drawn once
// before the work begins; without a monitor there is no chapter to go by and nothing happens.
void ResourceManager::loadMissingResources()
{
    try {
        if (!monitor) return;
        monitor->loadingProgress() = 0;
        monitor->drawLoadingProgress();
        const int chapter = monitor->activeChapter();
        LoadingMonitor* m = monitor;
        // Both ends belong to the range: start 2 and end 4 match chapters 2, 3 and 4.
        auto missing = [chapter](const Resource& r) {
            return !r.loaded && r.startInChapter <= chapter && chapter <= r.endWithChapter;
        };
        // The paths are gathered in a pass of their own so that the prefetch knows them before the
        // first texture is asked for.
        std::vector<std::string> pictures;
        for (const auto& r : resources)
            if (missing(*r) && dynamic_cast<Image*>(r.get())) pictures.push_back(r->filePath);
        const lumo::PicturePrefetch ahead(pictures);
        for (const auto& r : resources) {
            // Tested again, since the first pass only gathered paths. Of the missing resources
            // only images and movies are loaded.
            if (!missing(*r)) continue;
            if (Image* image = dynamic_cast<Image*>(r.get())) image->loadTexture(m);
            else if (Flash* movie = dynamic_cast<Flash*>(r.get())) movie->reload();
        }
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::loadMissingResources() : ", e.what());
    }
}

void ResourceManager::clearResources()
{
    try {
        if (!monitor) return;
        const int chapter = monitor->activeChapter();
        // The opposite of the range test in loadMissingResources(): an image for chapters 2 to 4
        // is kept in chapter 3 and loses its texture in chapter 5. Default images keep theirs in
        // any chapter. The Image object stays registered, so pointers to it remain valid.
        forEach<Image>(resources, [chapter](Image& image) {
            if (image.loaded && !image.defaultRes &&
                (image.startInChapter > chapter || image.endWithChapter < chapter))
                image.deleteTexture();
        });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::clearResources() : ", e.what());
    }
}

void ResourceManager::releaseFonts()
{
    try {
        forEach<Font>(resources, [](Font& font) { font.release(); });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::releaseFonts() : ", e.what());
    }
}

// Counterpart of releaseFonts(). Only fonts still marked loaded are reloaded, so a font comes back
// only if its flag outlived the release.
void ResourceManager::loadFonts()
{
    try {
        forEach<Font>(resources, [](Font& font) {
            if (font.loaded) font.reload();
        });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::loadFonts() : ", e.what());
    }
}

void ResourceManager::loadDefaultFlashes()
{
    try {
        // Shared by both loops: the first stops at the first resource that is not a movie, and the
        // second goes on from there. For movie, movie, image, movie the first two are read and the
        // last gets the warning if it is a default one without a player.
        auto it = resources.begin();
        for (; it != resources.end(); ++it) {
            Flash* movie = dynamic_cast<Flash*>(it->get());
            if (!movie) break;
            // Movies that are not default are stepped over without ending the run, and one that
            // has a player is left as it is.
            if (!movie->defaultRes || movie->player) continue;
            movie->reload();
            if (monitor) monitor->loadingProgress() += 49;
        }
        // The order rule leaves default movies listed after other kinds
        // unread; the author learns it here.
        for (; it != resources.end(); ++it)
            if (Flash* movie = dynamic_cast<Flash*>(it->get()))
                if (movie->defaultRes && !movie->player)
                    logger.log(Logger::MessageWarning, "ResourceManager::loadDefaultFlashes() : ",
                               movie->name.c_str(),
                               " is listed after other kinds of resources and is not read at start-up; list default movies first.");
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::loadDefaultFlashes() : ", e.what());
    }
}

void ResourceManager::rewindAllFlashes()
{
    try {
        // A movie without a player has nothing to rewind.
        forEach<Flash>(resources, [](Flash& movie) {
            if (movie.player) movie.rewind();
        });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::rewindAllFlashes() : ", e.what());
    }
}

void ResourceManager::changeSoundsVolume(float volume)
{
    try {
        if (!Resource::soundAvailable()) return;
        forEach<SoundEffect>(resources, [volume](SoundEffect& s) { s.changeVolume(volume); });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::changeSoundsVolume() : ", e.what());
    }
}

void ResourceManager::pauseSounds()
{
    try {
        // Without sound the effects are left untouched, as in the pause and resume methods below.
        if (!Resource::soundAvailable()) return;
        forEach<SoundEffect>(resources, [](SoundEffect& s) { s.pause(); });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::pauseSounds() : ", e.what());
    }
}

void ResourceManager::resumeSounds()
{
    try {
        if (!Resource::soundAvailable()) return;
        forEach<SoundEffect>(resources, [](SoundEffect& s) { s.resume(); });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::resumeSounds() : ", e.what());
    }
}

void ResourceManager::stopLoopingSounds()
{
    try {
        forEach<SoundEffect>(resources, [](SoundEffect& s) {
            // A negative loop count marks a sound that repeats without end. Sounds with zero or a
            // positive count are left to play out.
            if (s.numberOfLoops < 0) s.stop();
        });
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "ResourceManager::stopLoopingSounds() : ", e.what());
    }
}
