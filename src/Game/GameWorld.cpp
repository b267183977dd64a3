// The world part of the game object: reading the world description, the
// look-ups by name and the loading-progress estimate.
#include "Lumo/Trace.h"
#include "Base/Guarded.h"
#include "Game/Game.h"

#include "World/BindingManager.h"
#include "Settings/Config.h"
#include "Settings/Options.h"
#include "Base/AttributeReader.h"
#include "Base/Diagnostics.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/Reaction.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/Variable.h"
#include "Base/WorldFile.h"
#include "World/WorldKinds.h"
#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Base/XmlReader.h"
#include "Lumo/FilePath.h"
#include "Lumo/StopSignal.h"
#include "Resources/DefaultResources.h"
#include "Resources/ResourceRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

namespace gloamery {

namespace {

// The identity of a world file for include-cycle detection: its real path,
// so that two spellings of one file are one file.
std::string fileIdentity(const std::string& resolved)
{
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

} // namespace

bool Game::loadXML(const char* file)
{
    includesRead = 0;
    if (!loadXMLFragment(file)) return false;
    if (bindingManager) {
        bindingManager->bindAll();
        bindingManager->dump();
    }
    Frame* menu = getFrame("mainMenu");
    session.mainMenu = menu ? menu->asScene() : nullptr;
    if (menu) prepareOptionsControls();
    return true;
}

void Game::prepareOptionsControls()
{
    if (!options) return;
    if (Item* music = getItem("menuOptionsMusic")) music->position.X = options->musicVolume * 310 + 95;
    if (Item* sound = getItem("menuOptionsSound")) sound->position.X = options->soundVolume * 310 + 95;
    if (Item* hidden = getItem(options->fullscreen ? "menuOptionsFullscreenOn" : "menuOptionsFullscreenOff"))
        hidden->hide();
}

bool Game::loadXMLFragment(const char* file)
{
    if (!file || lumo::StopSignal()) return false;
    const size_t chainLength = filesBeingRead.size();
    const bool result = guarded("Game::loadXMLFragment", false, [&] {
        std::string path = lumo::FilePath::Resolve(file);
        std::string identity = fileIdentity(path);
        if (std::find(filesBeingRead.begin(), filesBeingRead.end(), identity) != filesBeingRead.end()) {
            logger.log(Logger::MessageError, "Game::loadXMLFragment() : '" + std::string(file) +
                                                 "' is already being read (an include cycle); it is skipped.");
            return false;
        }
        XmlReader document;
        // The first file is the world itself; the others are included.
        const std::string ifBroken = filesBeingRead.empty() ? "there is no world to play" : "it is skipped";
        if (!parseWorldFile(path, "Game::loadXMLFragment()", document, ifBroken)) return false;
        XmlElement* root = document.RootElement();
        if (!root || root->ValueStr() != "game") {
            logger.log(Logger::MessageError, "Game::loadXMLFragment() : The root element of '" + std::string(file) +
                                                 "' is not 'game'.");
            lumo::Trace::notice(Notice::where(path, root ? root->Row() : 0, root ? root->Column() : 0) +
                        ": the root element is not 'game'; " + ifBroken);
            return false;
        }
        filesBeingRead.push_back(identity);
        Diagnostics::FileScope where(file);
        bool ok = read(root);
        filesBeingRead.pop_back();
        if (defaultResources && resourceManager) defaultResources->setDefaultResources(*resourceManager);
        if (defaultResources && inventory) inventory->takeInterfacePictures(*defaultResources);
        return ok;
    });
    // A failure part-way leaves the files it was reading listed no longer.
    filesBeingRead.resize(chainLength);
    return result;
}

bool Game::read(XmlElement* element)
{
    if (!element) return false;
    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string_view tag = child->ValueStr();
        if (tag == "include") {
            const char* path = AttributeReader(child, "Game::read()", AttributeReader::Quiet).text("filePath");
            if (!path) {
                logger.log(Logger::MessageWarning, "Game::read() : An include without 'filePath' is ignored.");
                continue;
            }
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
            logger.log(Logger::MessageInfo, "Game::read() : Including '" + std::string(path) + "'.");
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
            if (resourceManager) resourceManager->read(child);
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
            if (getVariable(variableName))
                logger.log(Logger::MessageWarning, "Game::read() : Variable '" + std::string(variableName) +
                                                       "' is declared again; look-ups find the first one.");
            addVariable(variableName, number);
        } else if (WorldKinds::isFrameTag(tag)) {
            std::unique_ptr<Frame> frame = WorldKinds::createFrame(tag, &context);
            if (frame && frame->read(child)) addFrame(std::move(frame));
        } else {
            logger.log(Logger::MessageWarning, "Game::read() : Unknown element " +
                                                   AttributeReader::quote(child->Value()) + " ignored.");
        }
    }
    return true;
}

bool Game::addFrame(std::unique_ptr<Frame> frame) { return world.addFrame(std::move(frame)); }

int Game::numberOfResources()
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

bool Game::activateScene(const char* sceneName)
{
    Frame* frame = getFrame(sceneName);
    Scene* scene = frame ? frame->asScene() : nullptr;
    if (!scene) {
        if (frame)
            logger.log(Logger::MessageWarning, "Game::activateScene() : '" + std::string(sceneName) +
                                                   "' is a frame, not a scene.");
        return false;
    }
    session.activeScene = scene;
    return true;
}

void Game::destroyWorld()
{
    session.mouseDragged = nullptr;
    session.mouseHooked = nullptr;
    // Trails and glows name items: they go before the world does.
    deleteParticleSystems();
    session.activeScene = nullptr;
    session.nextScene = nullptr;
    session.mainMenu = nullptr;
    world.clear();
}

bool Game::worldFileReadable()
{
    if (!config) return false;
    std::string text, why;
    if (WorldFile::readText(lumo::FilePath::Resolve(config->gameFile.c_str()), text, &why)) return true;
    const bool here = launchOptions().dataDir.empty();
    lumo::Trace::notice(config->gameFile + " cannot be read: " + why + "; there is no world to play" +
                (here ? " (start gloamery in a world's folder, or name the folder with --data DIR)" : ""));
    logger.log(Logger::MessageError, "Game::worldFileReadable() : '" + config->gameFile + "' cannot be read: " + why);
    return false;
}

void Game::startWorld()
{
    if (!config) return;
    if (!loadXML(config->gameFile.c_str())) {
        logger.log(Logger::MessageError, "Couldn't find '" + config->gameFile + "'!");
        // Said already, with the reason.
        noWorld = true;
        quit();
        return;
    }
    noteHomeFrames();
    if (!activateScene(config->mainMenuScene.c_str())) {
        logger.log(Logger::MessageError, "Couldn;t find '" + config->mainMenuScene + "'!");
        lumo::Trace::notice("the world has no scene '" + config->mainMenuScene + "' (mainMenuScene of " +
                    "SETTINGS/config.xml) to start in; there is nothing to play");
        noWorld = true;
        quit();
        return;
    }
    fitMenuToDisplay();
    lookUpMedalPictures();
}

void Game::fitMenuToDisplay()
{
    // Fixed display modes offer no fullscreen switch; small displays get fewer effects.
    if (session.hideFullscreenButtons) {
        if (Item* on = getItem("menuOptionsFullscreenOn")) on->hide();
        if (Item* off = getItem("menuOptionsFullscreenOff")) off->hide();
    }
    if (session.oldPC) {
        for (const char* fog : {"menuFog2", "menuFog3", "menuFog4"})
            if (Item* item = getItem(fog)) item->hide();
    }
}

std::vector<Scene*> Game::scenes() const
{
    std::vector<Scene*> found;
    for (const auto& frame : world.frames)
        if (Scene* scene = frame->asScene()) found.push_back(scene);
    return found;
}

bool Game::reloadWorld()
{
    if (!config) return false;
    logger.log(Logger::MessageInfo, "Game::reloadWorld() : Reading the world again.");
    // What lasts: the variables' values, by name, and the scene to enter again.
    std::vector<std::pair<std::string, int>> values;
    for (const auto& v : world.variables) values.emplace_back(v->name, v->value);
    const std::string sceneName = session.activeScene ? session.activeScene->name : config->mainMenuScene;
    // The players' queued actions name objects of the world: written out
    // before it goes, and read again (bound to the new one) after.
    std::vector<std::string> queued;
    if (userManager)
        for (const auto& user : userManager->users) {
            TiXmlElement written("user");
            user->write(&written);
            TiXmlPrinter printer;
            written.Accept(&printer);
            queued.push_back(printer.Str());
            user->actionQueue.clear();
        }
    // The bar holds items of the world, and the effects follow them: all
    // go with the world, before it.
    if (inventory) inventory->putBackHeldItem();
    destroyWorld();
    inventory.reset();
    connectContext();
    inventory = std::make_unique<Inventory>(&context);
    connectContext();
    createParkingFrames();
    filesBeingRead.clear();
    if (!loadXML(config->gameFile.c_str())) return false;
    noteHomeFrames();
    if (userManager) {
        size_t next = 0;
        for (const auto& user : userManager->users) {
            if (next == queued.size()) break;
            XmlReader written;
            written.parse(queued[next++]);
            user->read(written.RootElement());
        }
    }
    for (const auto& kept : values)
        if (Variable* v = getVariable(kept.first.c_str())) v->value = kept.second;
    fitMenuToDisplay();
    lookUpMedalPictures();
    recenterPopups();
    Frame* named = getFrame(sceneName.c_str());
    Scene* scene = named ? named->asScene() : nullptr;
    if (!scene) scene = session.mainMenu;
    if (!scene) return false;
    switchScene(scene);
    return true;
}

} // namespace gloamery
