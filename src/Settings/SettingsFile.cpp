#include "Settings/SettingsFile.h"

#include "Base/Logger.h"
#include "Base/WorldFile.h"

#include <stdexcept>
#include <string>
#include <tinyxml.h>

bool loadSettingsFile(const char* owner, const char* filename, Readable& reader)
{
    std::string cls(owner);
    try {
        logger.log(Logger::MessageInfo, cls.c_str(), "::loadXML : Loading ", filename);
        TiXmlDocument doc;
        std::string error;
        if (WorldFile::parse(filename, doc, error)) {
            logger.log(Logger::MessageInfo, cls.c_str(), "::loadXML() : ", filename, " loaded.");
            return reader.read(doc.RootElement());
        }
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : '", filename, "' ", error);
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : Failed to load ", filename, "!");
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : ", e.what());
    }
    return false;
}
