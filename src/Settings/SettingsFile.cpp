#include "Settings/SettingsFile.h"

#include "Base/Logger.h"
#include "Base/Notice.h"

#include <stdexcept>
#include <string>
#include <tinyxml.h>

bool loadSettingsFile(const char* owner, const char* filename, Readable& reader, bool required,
                      const std::string& fallback)
{
    std::string cls(owner);
    try {
        logger.log(Logger::MessageInfo, cls.c_str(), "::loadXML : Loading ", filename);
        TiXmlDocument doc(filename);
        if (doc.LoadFile()) {
            logger.log(Logger::MessageInfo, cls.c_str(), "::loadXML() : ", filename, " loaded.");
            return reader.read(doc.RootElement());
        }
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : Failed to load ", filename, "!");
        if (doc.ErrorId() != TiXmlBase::TIXML_ERROR_OPENING_FILE)
            Notice::say(Notice::where(filename, doc.ErrorRow(), doc.ErrorCol()) + ": not well-formed XML (" +
                        doc.ErrorDesc() + "); " + fallback);
        else if (required)
            Notice::say(std::string(filename) + " is missing; " + fallback);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : ", e.what());
    }
    return false;
}
