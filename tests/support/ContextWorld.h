#ifndef TESTS_CONTEXTWORLD_H
#define TESTS_CONTEXTWORLD_H

#include "Lumo/Engine.h"
#include "Resources/DefaultResources.h"
#include "Resources/ResourceRegistry.h"
#include "Scripting/Action.h"
#include "Settings/Config.h"
#include "World/BindingManager.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Progress.h"
#include "World/Session.h"
#include "World/Variable.h"
#include "World/World.h"
#include "World/WorldContext.h"
#include "World/WorldLoader.h"

#include "Base/XmlReader.h"

#include <memory>
#include <string>

// A world read by the real loader onto a context of its own, with no game
// above it: the world, its session and progress, a binding manager, a real
// resource registry with the interface resources, and the parking frames.
// The context's other parts stay its null objects (no game to ask, a bar
// that holds nothing, the settings' defaults) unless a test asks for the
// real ones: `useSettings` and `useBar` before the world is read,
// `useEngine` where a test draws or clicks.
class ContextWorld {
public:
    ContextWorld()
    {
        context.world = &world;
        context.session = &session;
        context.progress = &progress;
        context.bindings = &bindings;
        context.resources = &resources;
        context.defaults = &defaults;
        context.readAction = [](gloamery::XmlElement* element, gloamery::WorldContext& c)
            -> std::unique_ptr<gloamery::Reaction> { return gloamery::Action::readAction(element, c); };
        loader.parts.resources = &resources;
        loader.parts.defaults = &defaults;
        loader.parts.bindings = &bindings;
        world.createParkingFrames();
    }
    ~ContextWorld()
    {
        // The world goes before the parts it was read with, as in the game.
        world.clear();
        context.detach();
    }
    ContextWorld(const ContextWorld&) = delete;
    ContextWorld& operator=(const ContextWorld&) = delete;

    // The world file with its includes, bound.
    bool loadXML(const char* file) { return loader.loadXML(file); }

    // The settings of SETTINGS/config.xml in the working folder, read as the
    // game reads them at start (profiles in `saveFolder`, the start scene's
    // name into the progress).
    void useSettings(const std::string& saveFolder)
    {
        settings = std::make_unique<gloamery::Config>(saveFolder, nullptr, &progress.activeSceneName);
        context.config = settings.get();
    }
    // The inventory bar under the scenes, given the interface pictures as the
    // world is read; made after the settings, which it starts from.
    void useBar()
    {
        bar = std::make_unique<gloamery::Inventory>(&context);
        context.inventory = bar.get();
        loader.parts.inventory = bar.get();
    }

    // The engine's window and input for the world's drawing and mouse.
    void useEngine(lumo::Engine& engine)
    {
        context.video = engine.VideoDevice;
        context.input = engine.InputDevice;
    }

    gloamery::Item* getItem(const char* name) const { return world.getItem(name); }
    gloamery::Frame* getFrame(const char* name) const { return world.getFrame(name); }
    gloamery::Variable* getVariable(const char* name) { return world.getVariable(name); }

    gloamery::World world;
    gloamery::Session session;
    gloamery::Progress progress;
    gloamery::BindingManager bindings{&world};
    gloamery::ResourceRegistry resources;
    gloamery::DefaultResources defaults;
    gloamery::WorldContext context;
    gloamery::WorldLoader loader{context};
    // Declared after the context: they go first, the bar before the
    // resources its pictures come from, as in the game.
    std::unique_ptr<gloamery::Config> settings;
    std::unique_ptr<gloamery::Inventory> bar;
};

#endif
