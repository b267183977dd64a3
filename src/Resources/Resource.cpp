#include "Resources/Resource.h"

#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Sound.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tinyxml.h>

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

bool Resource::read(TiXmlElement* element)
{
    try {
        if (!element) {
            logger.log(Logger::MessageError, "Resource::read() : Invalid XML element");
            return false;
        }
        const char* n = element->Attribute("name");
        const char* p = element->Attribute("filePath");
        if (!n || !p) {
            logger.log(Logger::MessageError, "Resource::read() : 'name' or 'path' attribute missing!");
            return false;
        }
        name = n;
        filePath = p;
        logger.log(Logger::MessageInfo, "Resource::read() : Reading resource: ", n, " [", p, "]");

        const char* d = element->Attribute("default");
        defaultRes = d && std::string(d) == "true";
        std::printf("%s %d\n", n, defaultRes ? 1 : 0);

        const char* start = element->Attribute("startInChapter");
        startInChapter = start ? std::atoi(start) : -1;
        const char* end = element->Attribute("endWithChapter");
        endWithChapter = end ? std::atoi(end) : startInChapter;
        if (endWithChapter < startInChapter) endWithChapter = startInChapter;
        const char* blend = element->Attribute("blendType");
        blendType = blend ? std::atoi(blend) : 1;
        const char* once = element->Attribute("playOnce");
        playOnce = once && std::string(once) == "true";
        const char* scene = element->Attribute("useInScene");
        useInScene = scene ? scene : "";

        const std::string& kind = element->ValueStr();
        if (kind == "animation") type = ResAnimation;
        else if (kind == "sound") type = ResSound;
        else if (kind == "music") type = ResMusic;
        else if (kind == "font") type = ResFont;
        else if (kind == "flash") type = ResFlash;
        else type = ResImage;
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Resource::read() : ", e.what());
    }
    return false;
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
    return engine->SoundDevice && !engine->SoundDevice->noSound;
}

void Resource::setIdentity(const char* newName, const char* path, ResourceType kind)
{
    name = newName ? newName : "";
    filePath = path ? path : "";
    type = kind;
}

lumo::ResourceManager& Resource::engineStore()
{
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
    return ok;
}
