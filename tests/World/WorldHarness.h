#ifndef TESTS_WORLD_WORLDHARNESS_H
#define TESTS_WORLD_WORLDHARNESS_H

#include "support/ContextWorld.h"
#include "support/TempDir.h"

#include <functional>
#include <string>

namespace gloamery {
class Frame;
class Game;
class Item;
class Variable;
} // namespace gloamery
using namespace gloamery;
namespace lumo { class Input; }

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

// A fixture world started by the real game start-up (configuration,
// resources, world loader), headless on the software renderer with the
// virtual clock. One per test; the game is shut down when it goes.
class LoadedWorld : public FixtureFolder {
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

    Game* game = nullptr;
    lumo::Input* input = nullptr;
};

// A fixture world read by the real loader (SETTINGS/game.xml with its
// includes, bound) onto a context of its own, without a game: a real
// resource registry over the copied files, the headless software window,
// the log switched on in the world's folder.
class ReadWorld : public FixtureFolder, public ContextWorld {
public:
    explicit ReadWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare = nullptr);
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

#endif
