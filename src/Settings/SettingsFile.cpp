#include "Settings/SettingsFile.h"

#include "Base/Diagnostics.h"
#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Base/WorldFile.h"

#include <stdexcept>
#include <string>
#include <tinyxml.h>
#include <unistd.h>

bool loadSettingsFile(const char* owner, const char* filename, Readable& reader, bool required,
                      const std::string& fallback)
{
    std::string cls(owner);
    try {
        logger.log(Logger::MessageInfo, cls.c_str(), "::loadXML : Loading ", filename);
        TiXmlDocument doc;
        std::string error;
        if (WorldFile::parse(filename, doc, error)) {
            logger.log(Logger::MessageInfo, cls.c_str(), "::loadXML() : ", filename, " loaded.");
            // What the checker hears of the file is placed in it.
            Diagnostics::FileScope where(filename);
            return reader.read(doc.RootElement());
        }
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : '", filename, "' ", error);
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : Failed to load ", filename, "!");
        if (::access(filename, F_OK) == 0)
            Notice::say(Notice::fileProblem(filename, doc, error) + "; " + fallback);
        else if (required)
            Notice::say(std::string(filename) + " is missing; " + fallback);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, cls.c_str(), "::loadXML() : ", e.what());
    }
    return false;
}
