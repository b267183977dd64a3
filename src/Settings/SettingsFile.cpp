/*
 * Parses a settings file, passes its root to the given reader and returns the reader's answer.
 * When parsing fails the reader is not called, so its fields keep their values, and the failure is
 * logged.
 */
#include "Settings/SettingsFile.h"

#include "Lumo/Trace.h"
#include "Base/Diagnostics.h"
#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Base/WorldFile.h"

#include <string>
#include <tinyxml.h>
#include <unistd.h>

namespace gloamery {

bool loadSettingsFile(const char* owner, const char* filename, SettingsReadable& reader, bool required,
                      const std::string& fallback)
{
    // One settings file: its failure leaves the defaults in force.
    return guarded(Operation(owner, "loadXML"), false, [&] {
        logger.log(Logger::MessageInfo, owner, "::loadXML : Loading ", filename);
        TiXmlDocument doc;
        std::string error;
        if (WorldFile::parse(filename, doc, error)) {
            logger.log(Logger::MessageInfo, owner, "::loadXML() : ", filename, " loaded.");
            // What the checker hears of the file is placed in it.
            Diagnostics::FileScope where(filename);
            // The root may be null, so each reader must test it. The document lives only until
            // this block ends, so a reader must not keep the element.
            return reader.read(doc.RootElement());
        }
        logger.log(Logger::MessageError, owner, "::loadXML() : '", filename, "' ", error);
        logger.log(Logger::MessageError, owner, "::loadXML() : Failed to load ", filename, "!");
        // An existing file that failed to parse is announced even when optional; a missing one
        // only when required.
        if (::access(filename, F_OK) == 0)
            lumo::Trace::notice(Notice::fileProblem(filename, doc, error) + "; " + fallback);
        else if (required)
            lumo::Trace::notice(std::string(filename) + " is missing; " + fallback);
        return false;
    });
}

} // namespace gloamery
