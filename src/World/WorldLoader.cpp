// Reading the world description: the include chain, the elements of each
// file and the loading-progress estimate.
#include "World/WorldLoader.h"

#include "Base/AttributeReader.h"
#include "Base/Diagnostics.h"
#include "Base/Guarded.h"
#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Base/WorldFile.h"
#include "Base/XmlReader.h"
#include "Lumo/FilePath.h"
#include "Lumo/StopSignal.h"
#include "Lumo/Trace.h"
#include "Resources/DefaultResources.h"
#include "Resources/ResourceRegistry.h"
#include "World/BindingManager.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/World.h"
#include "World/WorldContext.h"
#include "World/WorldKinds.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace gloamery {

namespace {

// The identity of a world file for include-cycle detection: its real path,
// so that two spellings of one file are one file.
std::string fileIdentity(const std::string& resolved)
{
    // realpath follows links and removes '.' and '..', but needs a file that exists. When it
    // fails, the resolved spelling itself is the identity.
    char buffer[PATH_MAX];
    if (::realpath(resolved.c_str(), buffer)) return buffer;
    return resolved;
}

// Parses a world file; false (with the reason logged under `where` and said
// on the terminal with `ifBroken`, what the game does instead; nothing is said
// when it is empty) when it cannot be used.
bool parseWorldFile(const std::string& path, const char* where, XmlReader& document, const std::string& ifBroken)
{
    std::string error;
    if (WorldFile::parse(path, document, error)) return true;
    logger.log(Logger::MessageError, std::string(where) + " : '" + path + "' " + error);
    if (!ifBroken.empty()) lumo::Trace::notice(Notice::fileProblem(path, document, error) + "; " + ifBroken);
    return false;
}

WorldLoader::ParsedFiles* activeFiles = nullptr;

} // namespace

// Nested ones form a stack through m_Previous: the newest receives the documents, and its end puts
// the one before it back. They must be destroyed in the reverse order of their making, or
// activeFiles would point at one already gone.
WorldLoader::ParsedFiles::ParsedFiles() : m_Previous(activeFiles) { activeFiles = this; }

WorldLoader::ParsedFiles::~ParsedFiles() { activeFiles = m_Previous; }

WorldLoader::ParsedFiles* WorldLoader::ParsedFiles::active() { return activeFiles; }

const XmlReader* WorldLoader::ParsedFiles::find(const std::string& path) const
{
    auto kept = m_Documents.find(path);
    return kept == m_Documents.end() ? nullptr : kept->second.get();
}

void WorldLoader::ParsedFiles::keep(const std::string& path, std::unique_ptr<XmlReader> document)
{
    // A file included twice arrives twice with the same path. try_emplace leaves the first
    // document in place, so pointers given out by find stay valid, and the second is freed with
    // the parameter.
    m_Documents.try_emplace(path, std::move(document));
}

bool WorldLoader::loadXML(const char* file)
{
    // Each world gets the whole include budget; a direct call of loadXMLFragment goes on counting
    // from where the last load stopped.
    includesRead = 0;
    if (!loadXMLFragment(file)) return false;
    if (parts.bindings) {
        // Binding waits until the outermost file and its includes are read, so that an element can
        // name one declared in a later file.
        parts.bindings->bindAll();
        parts.bindings->dump();
    }
    return true;
}

bool WorldLoader::loadXMLFragment(const char* file)
{
    // Tested for each file, so after a stop signal no further include is opened, though read still
    // walks the remaining elements of files already begun.
    if (!file || lumo::StopSignal()) return false;
    // For a file included by the world file this is 1. If reading it fails before its pop_back,
    // cutting the list back to 1 drops that file and leaves the world file listed.
    const size_t chainLength = filesBeingRead.size();
    const bool result = guarded("Game::loadXMLFragment", false, [&] {
        std::string path = lumo::FilePath::Resolve(file);
        std::string identity = fileIdentity(path);
        if (std::find(filesBeingRead.begin(), filesBeingRead.end(), identity) != filesBeingRead.end()) {
            logger.log(Logger::MessageError, "Game::loadXMLFragment() : '" + std::string(file) +
                                                 "' is already being read (an include cycle); it is skipped.");
            return false;
        }
        // On the heap: its nodes point at it, and it may be kept after.
        auto document = std::make_unique<XmlReader>();
        // The first file is the world itself; the others are included.
        const std::string ifBroken = filesBeingRead.empty() ? "there is no world to play" : "it is skipped";
        if (!parseWorldFile(path, "Game::loadXMLFragment()", *document, ifBroken)) return false;
        // Must come after the last use of root: when the active ParsedFiles already holds this
        // path, the document handed over is freed at once.
        auto keep = [&] {
            if (ParsedFiles* files = ParsedFiles::active()) files->keep(path, std::move(document));
        };
        XmlElement* root = document->RootElement();
        if (!root || root->ValueStr() != "game") {
            logger.log(Logger::MessageError, "Game::loadXMLFragment() : The root element of '" + std::string(file) +
                                                 "' is not 'game'.");
            lumo::Trace::notice(Notice::where(path, root ? root->Row() : 0, root ? root->Column() : 0) +
                        ": the root element is not 'game'; " + ifBroken);
            // A wrong root is not a parse failure, so this document is kept for the second reader
            // too.
            keep();
            return false;
        }
        // Listed only while its elements are read: including a file twice in a row is allowed,
        // including it inside itself is a cycle.
        filesBeingRead.push_back(identity);
        Diagnostics::FileScope where(file);
        bool ok = read(root);
        filesBeingRead.pop_back();
        // Runs after each file read, the included ones before the file that includes them. The
        // defaults are set first because the inventory takes its pictures from them.
        if (parts.defaults && parts.resources) parts.defaults->setDefaultResources(*parts.resources);
        if (parts.defaults && parts.inventory) parts.inventory->takeInterfacePictures(*parts.defaults);
        keep();
        return ok;
    });
    // A failure part-way leaves the files it was reading listed no longer.
    filesBeingRead.resize(chainLength);
    return result;
}

// Takes the elements in document order, reading an include to its end before going on to the next
// element. A bad element or a failed include does not change the result: false comes only for a
// null element.
bool WorldLoader::read(XmlElement* element)
{
    if (!element) return false;
    World& world = *context.world;
    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string_view tag = child->ValueStr();
        if (tag == "include") {
            const char* path = AttributeReader(child, "Game::read()", AttributeReader::Quiet).text("filePath");
            if (!path) {
                logger.log(Logger::MessageWarning, "Game::read() : An include without 'filePath' is ignored.");
                continue;
            }
            // The first 1024 includes are let through and bring the count to 1024. The next one
            // logs and makes it 1025, which fails the equality below, so the rest pass in silence.
            // Includes refused as cycles count too; those without 'filePath' do not.
            if (includesRead >= kMaxIncludes) {
                // Reported once; the includes after it are skipped silently.
                if (includesRead == kMaxIncludes) {
                    ++includesRead;
                    logger.log(Logger::MessageError, "Game::read() : More than ", kMaxIncludes,
                               " includes in the world; '", path, "' and every later include are skipped.");
                }
                continue;
            }
            ++includesRead;
            logger.log(Logger::MessageInfo, "Game::read() : Including '", path, "'.");
            // loadXMLFragment makes the same test, but a refusal there would be followed by
            // 'Including failed!'; testing here first leaves one message for a cycle.
            std::string identity = fileIdentity(lumo::FilePath::Resolve(path));
            if (std::find(filesBeingRead.begin(), filesBeingRead.end(), identity) != filesBeingRead.end()) {
                // Reported here once; reading the file again would never end.
                logger.log(Logger::MessageError, "Game::read() : Including '" + std::string(path) +
                                                     "' would read it inside itself (an include cycle); "
                                                     "skipped.");
                continue;
            }
            if (!loadXMLFragment(path)) logger.log(Logger::MessageError, "Game::read() : Including failed!");
        } else if (tag == "resources") {
            if (parts.resources) parts.resources->read(child);
        } else if (tag == "variable") {
            AttributeReader attributes(child, "Game::read()");
            const char* variableName = attributes.text("name");
            const char* value = attributes.text("value");
            if (!variableName || !value) {
                logger.log(Logger::MessageWarning,
                           "Game::read() : A variable needs both 'name' and 'value'; the element is ignored.");
                continue;
            }
            int number = 0;
            attributes.readInt("value", number);
            attributes.reportUnknown();
            if (world.getVariable(variableName))
                logger.log(Logger::MessageWarning, "Game::read() : Variable '" + std::string(variableName) +
                                                       "' is declared again; look-ups find the first one.");
            world.addVariable(variableName, number);
        } else if (WorldKinds::isFrameTag(tag)) {
            std::unique_ptr<Frame> frame = WorldKinds::createFrame(tag, &context);
            // The world takes ownership only of a frame whose read succeeded. One that fails is
            // freed here, and the loop goes on with the next element.
            if (frame && frame->read(child)) world.addFrame(std::move(frame));
        } else {
            logger.log(Logger::MessageWarning, "Game::read() : Unknown element " +
                                                   AttributeReader::quote(child->Value()) + " ignored.");
        }
    }
    return true;
}

// Counts the entries of the first list under the root, each as 1 and a default 'flash' as 50. With
// 10 entries, 2 of them default movies, real is 10, count is 98 and the total is 98 + 10 + 150 =
// 258. A file that does not parse gives 150.
int WorldLoader::numberOfResources()
{
    int count = 0, real = 0;
    XmlReader document;
    std::string path = lumo::FilePath::Resolve("SETTINGS/resources.xml");
    // Only counted here: its problems are said when the world includes it.
    if (parseWorldFile(path, "Game::numberOfResources()", document, "") && document.RootElement()) {
        XmlElement* list = document.RootElement()->FirstChildElement();
        for (XmlElement* e = list ? list->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            ++real;
            // A default movie is loaded with 49 extra progress units.
            if (e->ValueStr() == "flash" && AttributeReader(e, "Game::numberOfResources()", AttributeReader::Quiet).has("default"))
                count += 49;
        }
    }
    // The three steps of 50 that start-up reports itself.
    int total = count + real + 150;
    lumo::Trace::out("Number of resources: %d\n", total);
    lumo::Trace::out("Real number of resources: %d\n", real);
    return total;
}

} // namespace gloamery
