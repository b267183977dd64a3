#ifndef TESTS_WORLD_WORLDHARNESS_H
#define TESTS_WORLD_WORLDHARNESS_H

#include "support/ContextWorld.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace gloamery {
class Frame;
class Game;
class Item;
class Scene;
class Session;
class Variable;
} // namespace gloamery
using namespace gloamery;
namespace lumo {
class Graphics;
class Input;
} // namespace lumo

// Pictures for the fixture worlds, drawn when a test needs them: an RGBA
// PNG whose pixel (x, y), y from the top, gets the colour `shade` returns.
struct Rgba {
    unsigned char r, g, b, a;
};
bool writePicture(const std::string& path, int width, int height, const std::function<Rgba(int x, int y)>& shade);
// The pictures every fixture's resource list names: solid red, green and
// blue 100 x 100, grey "later" (a chapter-3 image, not loaded at start), and "holey" 64 x 64, transparent left of x = 32 and above y = 32.
void writeFixturePictures(const std::string& worldFolder);

// A fixture world copied into a fresh folder (the fixture pictures drawn,
// `prepare` may add or change files of the copy) and made the working folder
// while it lives; the log is its SETTINGS/halvane.log.
class FixtureFolder {
public:
    explicit FixtureFolder(const std::string& fixture, const std::function<void(const TempDir&)>& prepare);
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    std::string log() const;
    // How many lines of the log contain the text.
    int logCount(const std::string& text) const;

    TempDir dir;
    std::string folder;

private:
    std::string previousDir;
};

// The mouse, the update passes and the drawing of a session's active scene
// as the game's frame loop runs them, for a world started by the game or
// read onto a context.
class ScenePasses {
public:
    // Mouse state for the next pass.
    void mouseAt(int x, int y);
    void leftReleased();
    void leftHeld();
    // One update pass of the active scene as the game runs it: the click
    // token freed, the scene updated, then the button goes up.
    bool pass();
    void passes(int count);
    // A left click (button released) at (x, y) in one pass.
    void clickAt(int x, int y);
    // One draw pass of the active scene, presented; the picture's pixel at
    // (x, y) as 0xRRGGBB.
    unsigned int drawAndRead(int x, int y);

    lumo::Input* input = nullptr;

protected:
    // The world's session, its window and where the screenshot goes.
    void drive(Session* played, lumo::Graphics* window, const std::string& screenshot);

private:
    Session* played = nullptr;
    lumo::Graphics* window = nullptr;
    std::string screenshot;
};

// A fixture world started by the real game start-up (configuration,
// resources, world loader), headless on the software renderer with the
// virtual clock. One per test; the game is shut down when it goes.
class LoadedWorld : public FixtureFolder, public ScenePasses {
public:
    // `prepare` may add or change files of the copied world before start.
    explicit LoadedWorld(const std::string& fixture,
                         const std::function<void(const TempDir&)>& prepare = nullptr);
    ~LoadedWorld();
    LoadedWorld(const LoadedWorld&) = delete;
    LoadedWorld& operator=(const LoadedWorld&) = delete;

    Item* item(const char* name) const;
    Frame* frame(const char* name) const;
    Variable* variable(const char* name) const;
    int value(const char* name) const;

    Game* game = nullptr;
};

// Empties the engine's store of media when it goes: the fonts, sounds, music
// and animations a world put there would make the next world's of the same
// paths "already loaded". A base listed before the world's parts, so that
// it goes after them.
class EngineStoreEmptied {
public:
    EngineStoreEmptied() = default;
    ~EngineStoreEmptied();
    EngineStoreEmptied(const EngineStoreEmptied&) = delete;
    EngineStoreEmptied& operator=(const EngineStoreEmptied&) = delete;
};

// A fixture world read by the real loader (SETTINGS/game.xml with its
// includes, bound) onto a context of its own, without a game: a real
// resource registry over the copied files, the headless software window
// filtered as the game's, the random numbers of a game started with seed 1,
// the log switched on in the world's folder.
class ReadWorld : public FixtureFolder, private EngineStoreEmptied, public ContextWorld {
public:
    explicit ReadWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare = nullptr);
    // The real parts a test asks for beyond those: the fixture's settings
    // (SETTINGS/config.xml) and the inventory bar.
    struct Parts {
        bool settings;
        bool bar;
    };
    ReadWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare, Parts parts);
    ~ReadWorld();

    Item* item(const char* name) const { return getItem(name); }
    Frame* frame(const char* name) const { return getFrame(name); }
    Variable* variable(const char* name) { return getVariable(name); }
    int value(const char* name);

    // What the loader answered.
    bool loaded = false;

private:
    // The log as the test found it, given back at the end.
    struct {
        std::string logFile;
        bool usingLog;
    } loggedBefore;
};

// A fixture world as the game's start-up leaves it, without the game: read
// onto a context with the fixture's settings and a real inventory bar, its
// start scene (mainMenuScene of the settings) entered, the passes timed at 60
// a second; driven pass by pass like a started world. What only the game
// does (scene changes with their fades and music, saves, its particle
// effects, the piece carried by the mouse, the click penalty) gets the
// context's neutral answer.
class SceneWorld : public ReadWorld, public ScenePasses {
public:
    explicit SceneWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare = nullptr);

    // Makes the scene named the session's active one, as the game enters a
    // scene; false when there is no such scene.
    bool enter(const char* scene);
    Scene* activeScene() const;
};

// A test of one item kind on the "puzzles" fixture, read onto a context
// unless the kind's behaviour needs the game (`World` = LoadedWorld).
template <class Kind, class World = SceneWorld>
class PuzzleItems : public ::testing::Test {
protected:
    // `prepare` may add files to the copied world, as for its world type.
    explicit PuzzleItems(const std::function<void(const TempDir&)>& prepare = nullptr) : w("puzzles", prepare) {}

    // The item of this kind by name; a failure when it is missing or of another kind.
    Kind* piece(const char* name)
    {
        auto* found = dynamic_cast<Kind*>(w.item(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    World w;
};

#endif
