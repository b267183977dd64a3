#ifndef GLOAMERY_WORLDCONTEXT_H
#define GLOAMERY_WORLDCONTEXT_H

#include "Lumo/NonCopyable.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace lumo {
class Graphics;
class Input;
}

namespace gloamery {

class XmlElement;

class BindingManager;
class Config;
class DefaultResources;
class GameControl;
class Image;
class InventoryBar;
class Progress;
class Reaction;
class Resource;
class ResourceRegistry;
class Scene;
class Session;
class UserManager;
class World;

// Everything a world object, action or condition reaches beyond itself,
// handed to it when it is made. Every part is always there: the game points
// them at its own once it has made them all, and a context made on its own
// (a test's world, the parking frames of a bare game) starts with null
// objects of its own that give the neutral answers: no game to ask, a bar
// that holds nothing, no resources, the settings' defaults without titles or
// waits, no input, a session whose click token is never free. A test points
// a part at a real one to see it work.
class WorldContext : private lumo::NonCopyable {
public:
    WorldContext();
    ~WorldContext();

    World* world;
    Session* session;
    Progress* progress;
    const Config* config;
    ResourceRegistry* resources;
    DefaultResources* defaults;
    BindingManager* bindings;
    // The game above the world.
    GameControl* game;
    // The bar under the scenes.
    InventoryBar* inventory;
    // The player profiles.
    UserManager* users;
    lumo::Graphics* video;
    lumo::Input* input;
    // Makes the action an element of an item describes (null: none).
    std::function<std::unique_ptr<Reaction>(XmlElement*, WorldContext&)> readAction;

    // Every part back at this context's null objects (the game's parts are
    // about to go).
    void detach();

    // A context of null objects only, for objects made without one.
    static WorldContext& none();

    // The mouse of this pass: nothing pressed at (0, 0) without input.
    int mouseX() const;
    int mouseY() const;
    bool leftReleased() const;
    bool leftPressed() const;
    bool leftHeld() const;
    // animScale of this pass (1.0 at 60 passes per second), 0 without a session.
    double animScale() const;
    uint32_t frameLength() const;

    // The click token of this pass.
    bool clickTokenFree() const;
    void takeClickToken() const;

    // The drawing colour of every later draw.
    void setColor(float r, float g, float b, float a) const;

    // Registry look-ups by name, or null.
    Resource* findResource(const char* name) const;
    Image* findImage(const char* name) const;

    // Configuration values world objects start from.
    float itemFadeSpeed() const;
    float itemMoveSpeed() const;
    float popupFadeSpeed() const;
    float particleGrowSpeed() const;
    // The active scene, or null.
    Scene* activeScene() const;
    int titleTime() const;

private:
    struct NullParts;
    std::unique_ptr<NullParts> own;
};

} // namespace gloamery

#endif
