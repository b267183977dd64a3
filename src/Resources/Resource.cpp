/*
 * Holds what the resource kinds share: reading a resource's description from XML, and the helper
 * steps their load() methods are built from. read() only fills in fields; the medium is read later
 * by the kind's own load(). Those methods call setIdentity() first, because pathTaken() and
 * reportLoad() work with the stored filePath.
 */
#include "Resources/Resource.h"

#include "Lumo/Trace.h"
#include "Base/AttributeReader.h"

#include "Base/Logger.h"
#include "Base/XmlReader.h"
#include "Lumo/Engine.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Sound.h"
#include "Resources/ResourceRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace gloamery {

Resource::Resource()
    : type(ResImage),
      defaultRes(false),
      playOnce(false),
      blendType(1),
      loaded(false),
      startInChapter(-1),
      endWithChapter(-1)
{
}

bool Resource::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "Resource::read() : Invalid XML element");
        return false;
    }
    AttributeReader attributes(element, "Resource::read()");
    const char* n = attributes.text("name");
    const char* p = attributes.text("filePath");
    if (!n || !p) {
        logger.log(Logger::MessageError, "Resource::read() : 'name' or 'path' attribute missing!");
        return false;
    }
    name = n;
    filePath = p;
    logger.log(Logger::MessageInfo, "Resource::read() : Reading resource: ", n, " [", p, "]");

    // This and the later fields get their default before the attribute is read, so nothing is
    // carried over from an earlier read() of the same object.
    defaultRes = false;
    attributes.readTrue("default", defaultRes);
    lumo::Trace::out("%s %d\n", n, defaultRes ? 1 : 0);

    startInChapter = -1;
    attributes.readInt("startInChapter", startInChapter);
    // The start chapter is the default end, so a resource with start 2 and no end covers chapter 2
    // alone.
    endWithChapter = startInChapter;
    attributes.readInt("endWithChapter", endWithChapter);
    // An end before the start is raised to it: start 3 with end 1 becomes 3 to 3.
    if (endWithChapter < startInChapter) endWithChapter = startInChapter;
    blendType = 1;
    attributes.readInt("blendType", blendType);
    playOnce = false;
    attributes.readTrue("playOnce", playOnce);
    useInScene.clear();
    attributes.readString("useInScene", useInScene);
    attributes.reportUnknown();

    const ResourceRegistry::Kind* kind = ResourceRegistry::kindOf(element->ValueStr());
    // An element name that matches no known kind is treated as an image.
    type = kind ? kind->type : ResImage;
    return true;
}

bool Resource::load(const char*, const char*)
{
    return false;
}

void Resource::draw(lumo::Point2d)
{
}

bool Resource::soundAvailable()
{
    lumo::Engine* engine = lumo::Engine::Instance();
    // A sound device can exist and still be marked as having no sound, so both are checked.
    return engine->SoundDevice && !engine->SoundDevice->noSound;
}

void Resource::setIdentity(const char* newName, const char* path, ResourceType kind)
{
    // A null name or path is stored as an empty string, since building a std::string from null is
    // not allowed.
    name = newName ? newName : "";
    filePath = path ? path : "";
    type = kind;
}

lumo::ResourceManager& Resource::engineStore()
{
    // A missing store is thrown rather than returned, so callers can use the reference without a
    // check. pathTaken() can throw for the same reason.
    lumo::ResourceManager* store = lumo::Engine::Instance()->Resources;
    if (!store) throw std::runtime_error("the engine has no resource store");
    return *store;
}

bool Resource::pathTaken(const char* prefix) const
{
    if (!engineStore().ResourceExists(filePath)) return false;
    logger.log(Logger::MessageError, prefix, filePath.c_str(), " already loaded!");
    return true;
}

bool Resource::reportLoad(const char* prefix, bool ok) const
{
    if (ok) logger.log(Logger::MessageInfo, prefix, filePath.c_str(), " loaded.");
    else logger.log(Logger::MessageError, prefix, "Failed loading ", filePath.c_str(), "!");
    // The result is handed back unchanged so that a load() can end by returning this call.
    return ok;
}

} // namespace gloamery
