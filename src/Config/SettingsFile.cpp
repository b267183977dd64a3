/*
 * Loads an XML file and hands its root element to the reader, whose verdict is returned; a failed
 * load or a std::exception thrown on the way is logged under the owner's name and turned into
 * false.
 */
#include "Config/SettingsFile.h"

#include "Logger/Logger.h"

#include <stdexcept>
#include <string>
#include <tinyxml.h>

bool loadSettingsFile(const char* owner, const char* filename, Readable& reader)
{
    std::string cls(owner);
    try {
        logger.log(Logger::MessageInfo, 3, cls.c_str(), "::loadXML : Loading ", filename);
        TiXmlDocument doc(filename);
        if (doc.LoadFile()) {
            logger.log(Logger::MessageInfo, 4, cls.c_str(), "::loadXML() : ", filename, " loaded.");
            return reader.read(doc.RootElement());
        }
        logger.log(Logger::MessageError, 4, cls.c_str(), "::loadXML() : Failed to load ", filename, "!");
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, 3, cls.c_str(), "::loadXML() : ", e.what());
    }
    return false;
}
