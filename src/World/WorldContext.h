#ifndef GLOAMERY_WORLDCONTEXT_H
#define GLOAMERY_WORLDCONTEXT_H

#include <functional>
#include <memory>

class BindingManager;
class Config;
class DefaultResources;
class GameControl;
class Image;
class Inventory;
class Options;
class Progress;
class Reaction;
class Resource;
class ResourceManager;
class Scene;
class Session;
class TiXmlElement;
class UserManager;
class World;
namespace lumo {
class Graphics;
class Input;
}

// Everything a world object, action or condition reaches beyond itself,
// handed to it when it is made: the game fills one and keeps it alive while
// the world lives. Every part may be absent (a test's world, a parking
// frame); the questions below then give the neutral answer.
class WorldContext {
public:
    World* world = nullptr;
    Session* session = nullptr;
    Progress* progress = nullptr;
    const Config* config = nullptr;
    ResourceManager* resources = nullptr;
    DefaultResources* defaults = nullptr;
    BindingManager* bindings = nullptr;
    Options* options = nullptr;
    // The game above the world; absent in a world built on its own.
    GameControl* game = nullptr;
    // The inventory bar; absent in a world built on its own.
    Inventory* inventory = nullptr;
    // The player profiles; absent in a world built on its own.
    UserManager* users = nullptr;
    lumo::Graphics* video = nullptr;
    lumo::Input* input = nullptr;
    // Makes the action an element of an item describes; without it items
    // read no actions.
    std::function<std::unique_ptr<Reaction>(TiXmlElement*, WorldContext&)> readAction;

    // A context with nothing in it.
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

    // The click token of this pass; without a session it is never free.
    bool clickTokenFree() const;
    void takeClickToken() const;

    // The drawing colour of every later draw.
    void setColor(float r, float g, float b, float a) const;

    // Registry look-ups by name; null without a registry.
    Resource* findResource(const char* name) const;
    Image* findImage(const char* name) const;

    // Configuration values world objects start from (defaults without one).
    float itemFadeSpeed() const;
    float itemMoveSpeed() const;
    float popupFadeSpeed() const;
    float particleGrowSpeed() const;
    // The active scene, or null.
    Scene* activeScene() const;
    int titleTime() const;
};

#endif
