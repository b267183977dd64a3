// The world part of the game object: reading the world through its loader,
// the look-ups by name and the scenes of the world read.
#include "Lumo/Trace.h"
#include "Game/Game.h"

#include "World/BindingManager.h"
#include "Settings/Config.h"
#include "Settings/Options.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/Reaction.h"
#include "World/User.h"
#include "World/UserManager.h"
#include "World/Variable.h"
#include "Base/WorldFile.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"
#include "Lumo/FilePath.h"
#include "Resources/DefaultResources.h"
#include "Resources/ResourceRegistry.h"

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

namespace gloamery {

WorldLoader& Game::worldLoader()
{
    // The parts are those of the moment: the bar and the managers are made
    // again as the game starts and reloads.
    loader.parts.resources = resourceManager.get();
    loader.parts.defaults = defaultResources.get();
    loader.parts.inventory = inventory.get();
    loader.parts.bindings = bindingManager.get();
    return loader;
}

bool Game::loadXML(const char* file)
{
    if (!worldLoader().loadXML(file)) return false;
    Frame* menu = getFrame("mainMenu");
    session.mainMenu = menu ? menu->asScene() : nullptr;
    if (menu) prepareOptionsControls();
    return true;
}

void Game::prepareOptionsControls()
{
    if (!options) return;
    // The volume is spread over 310 units starting at 95: 0 gives 95, 0.5 gives 250 and 1 gives
    // 405. The sound slider below uses the same scale.
    if (Item* music = getItem("menuOptionsMusic")) music->position.X = options->musicVolume * 310 + 95;
    if (Item* sound = getItem("menuOptionsSound")) sound->position.X = options->soundVolume * 310 + 95;
    // The button for the state the game is already in is the one hidden, so in fullscreen the On
    // button goes.
    if (Item* hidden = getItem(options->fullscreen ? "menuOptionsFullscreenOn" : "menuOptionsFullscreenOff"))
        hidden->hide();
}

bool Game::read(XmlElement* element) { return worldLoader().read(element); }

bool Game::addFrame(std::unique_ptr<Frame> frame) { return world.addFrame(std::move(frame)); }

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
    loader.filesBeingRead.clear();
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
