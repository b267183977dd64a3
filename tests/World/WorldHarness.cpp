/*
 * Sets up throw-away worlds for tests and drives their scenes. A fixture is copied to a temporary
 * folder, given its pictures and made the working folder; on top of that either a whole game is
 * started or the world file is read onto a context without one. An empty `folder` means the copy
 * failed, and the constructors above it then stop early. Working folder, environment, clock,
 * engine and logger belong to the whole process, so the order of set-up and of destructors
 * matters. Scenes are then run by `pass` and looked at through `drawAndRead`, which need `drive`
 * and `input` set first.
 */
#include "World/WorldHarness.h"

#include "World/Frame.h"
#include "Game/Game.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/Variable.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/ResourceManager.h"
#include "Base/Logger.h"
#include "Lumo/DrawTestSupport.h"

#include <FreeImage.h>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

using namespace gloamery;

bool writePicture(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& shade)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
    if (!bitmap) return false;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            Rgba c = shade(x, y);
            // The FI_RGBA_* offsets follow FreeImage's byte order on the platform, so the channels
            // are not written in a hard-coded order.
            row[x * 4 + FI_RGBA_RED] = c.r;
            row[x * 4 + FI_RGBA_GREEN] = c.g;
            row[x * 4 + FI_RGBA_BLUE] = c.b;
            row[x * 4 + FI_RGBA_ALPHA] = c.a;
        }
    }
    bool ok = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0);
    FreeImage_Unload(bitmap);
    return ok;
}

void writeFixturePictures(const std::string& worldFolder)
{
    std::string folder = worldFolder + "/GRAPH";
    std::string cmd = "mkdir -p '" + folder + "'";
    if (std::system(cmd.c_str()) != 0) return;
    writePicture(folder + "/red.png", 100, 100, [](int, int) { return Rgba{255, 0, 0, 255}; });
    writePicture(folder + "/green.png", 100, 100, [](int, int) { return Rgba{0, 255, 0, 255}; });
    writePicture(folder + "/blue.png", 100, 100, [](int, int) { return Rgba{0, 0, 255, 255}; });
    writePicture(folder + "/later.png", 100, 100, [](int, int) { return Rgba{128, 128, 128, 255}; });
    writePicture(folder + "/holey.png", 64, 64, [](int x, int y) {
        bool opaque = x >= 32 && y >= 32;
        return Rgba{255, 255, 255, static_cast<unsigned char>(opaque ? 255 : 0)};
    });
}

FixtureFolder::FixtureFolder(const std::string& fixture, const std::function<void(const TempDir&)>& prepare)
{
    // The target must not exist yet: cp -r then makes the copy itself "world" instead of putting
    // the fixture inside it.
    std::string cmd = "cp -r '" + std::string(TEST_DATA_DIR) + "/fixtures/" + fixture + "' '" + dir.file("world") + "'";
    if (std::system(cmd.c_str()) != 0) return;
    folder = dir.file("world");
    writeFixturePictures(folder);
    // Runs after the pictures are drawn, so it can replace them too. It gets the temporary folder,
    // not the world, which is why its callers' paths begin with "world/".
    if (prepare) prepare(dir);

    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer)) previousDir = buffer;
    // Relative paths such as "SETTINGS/game.xml" now reach the copy. Clearing `folder` on failure
    // is what tells the derived constructors to stop.
    if (::chdir(folder.c_str()) != 0) folder.clear();
}

// Runs after the derived destructors and before the member `dir` goes: the world is shut down in
// its own folder, and the process has left that folder by the time the temporary one is given up.
FixtureFolder::~FixtureFolder()
{
    if (!previousDir.empty() && ::chdir(previousDir.c_str()) != 0) {}
}

std::string FixtureFolder::log() const { return TempDir::readFile(folder + "/SETTINGS/halvane.log"); }

// Counts lines, not occurrences: a line holding the text twice adds one. The log is read anew at
// each call.
int FixtureFolder::logCount(const std::string& text) const
{
    std::istringstream lines(log());
    std::string line;
    int n = 0;
    while (std::getline(lines, line))
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

namespace {

// No screen and no sound card: SDL's dummy drivers and the software
// renderer, drawing into memory, on the virtual clock.
void goHeadless()
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    lumo::Clock::UseVirtual(16.667);
    lumo::Clock::SetVirtualTime(0);
    lumo::Graphics::rendererChoice = "soft";
    lumo::Graphics::headless = true;
}

} // namespace

LoadedWorld::LoadedWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare)
    : FixtureFolder(fixture, prepare)
{
    if (folder.empty()) return;
    goHeadless();
    LaunchOptions& launch = Game::launchOptions();
    // The options are shared by reference, so a fresh value is assigned first; otherwise settings
    // of an earlier test would carry over into this one.
    launch = LaunchOptions();
    launch.headless = true;
    launch.saveDir = dir.file("save");
    launch.seedGiven = true;
    launch.seed = 1;
    launch.windowWidth = 1024;
    launch.windowHeight = 768;

    // The engine outlives a game: a previous test's shut-down left it without devices.
    startedEngine();
    // Fetched only when options and engine are ready. This object owns the game from here on and
    // deletes it in its destructor.
    game = Game::instance();
    game->session.animScale = 1.0;
    game->session.frameLength = 17;
    lumo::Engine* engine = game->lumoEngineInstance;
    if (engine) drive(&game->session, engine->VideoDevice, dir.file("shot.png"));
    input = engine ? engine->InputDevice : nullptr;
}

LoadedWorld::~LoadedWorld() { delete game; }

ReadWorld::ReadWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare)
    : ReadWorld(fixture, prepare, Parts{false, false})
{
}

// `loggedBefore` is filled before the body touches the logger, so the destructor can put the old
// values back even after the early return. The log is switched on before `loadXML`, so that the
// loader's reports land in the file `log` reads.
ReadWorld::ReadWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare, Parts parts)
    : FixtureFolder(fixture, prepare), loggedBefore{logger.logFile, logger.usingLog}
{
    if (folder.empty()) return;
    goHeadless();
    lumo::Engine& engine = startedEngine();
    drawtest::openWindow(1024, 768);
    // Filtered as the game's window is, before the fonts make their pictures
    // (an earlier test may have left the window either way).
    engine.VideoDevice->SetLinearFiltering();
    useEngine(engine);
    if (parts.settings) useSettings(dir.file("save/"));
    if (parts.bar) useBar();
    logger.logFile = "SETTINGS/halvane.log";
    logger.usingLog = true;
    // The random numbers the world is read with, as a game started with seed 1.
    std::srand(1);
    loaded = loadXML("SETTINGS/game.xml");
}

EngineStoreEmptied::~EngineStoreEmptied()
{
    if (lumo::ResourceManager* store = lumo::Engine::Instance()->Resources) store->Clear();
}

ReadWorld::~ReadWorld()
{
    logger.logFile = loggedBefore.logFile;
    logger.usingLog = loggedBefore.usingLog;
}

// -999999 stands for "no such variable", which keeps a missing one apart from one whose value is
// 0.
int ReadWorld::value(const char* name)
{
    Variable* v = variable(name);
    return v ? v->value : -999999;
}

Item* LoadedWorld::item(const char* name) const { return game ? game->getItem(name) : nullptr; }

Frame* LoadedWorld::frame(const char* name) const { return game ? game->getFrame(name) : nullptr; }

Variable* LoadedWorld::variable(const char* name) const { return game ? game->getVariable(name) : nullptr; }

int LoadedWorld::value(const char* name) const
{
    Variable* v = variable(name);
    return v ? v->value : -999999;
}

// Keeps plain pointers and owns nothing: session and window must outlive the passes.
void ScenePasses::drive(Session* session, lumo::Graphics* video, const std::string& shot)
{
    played = session;
    window = video;
    screenshot = shot;
}

void ScenePasses::mouseAt(int x, int y)
{
    input->m_MouseX = x;
    input->m_MouseY = y;
}

void ScenePasses::leftReleased() { input->m_MouseButtons[0] = lumo::ButtonState::Released; }

void ScenePasses::leftHeld() { input->m_MouseButtons[0] = lumo::ButtonState::Held; }

// The order matters: the token is freed before the update so that this pass can take a click, and
// Released becomes Up only afterwards, so a release is seen in exactly one pass. Held stays until
// a test changes it. Without an active scene the answer is true and the clock still steps.
bool ScenePasses::pass()
{
    played->input = false;
    bool result = played->activeScene ? played->activeScene->update() : true;
    if (input->m_MouseButtons[0] == lumo::ButtonState::Released) input->m_MouseButtons[0] = lumo::ButtonState::Up;
    lumo::Clock::Step();
    return result;
}

void ScenePasses::passes(int count)
{
    for (int i = 0; i < count; ++i) pass();
}

void ScenePasses::clickAt(int x, int y)
{
    mouseAt(x, y);
    leftReleased();
    pass();
}

// Goes through a PNG file to read what was really presented. 0xFFFFFFFF means failure and cannot
// be mistaken for white, which is 0x00FFFFFF; solid red reads as 0xFF0000.
unsigned int ScenePasses::drawAndRead(int x, int y)
{
    window->ClearScreen();
    if (played->activeScene) played->activeScene->draw();
    window->SwapBuffers();
    if (!window->MakeScreenshot(screenshot.c_str())) return 0xFFFFFFFFu;
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, screenshot.c_str(), 0);
    if (!bitmap) return 0xFFFFFFFFu;
    RGBQUAD c;
    unsigned int height = FreeImage_GetHeight(bitmap);
    // Rows count from the bottom here as well: with a height of 768, y = 0 is read from row 767.
    FreeImage_GetPixelColor(bitmap, x, height - 1 - y, &c);
    FreeImage_Unload(bitmap);
    return (unsigned(c.rgbRed) << 16) | (unsigned(c.rgbGreen) << 8) | unsigned(c.rgbBlue);
}

SceneWorld::SceneWorld(const std::string& fixture, const std::function<void(const TempDir&)>& prepare)
    : ReadWorld(fixture, prepare, Parts{true, true})
{
    lumo::Engine& engine = *lumo::Engine::Instance();
    input = engine.InputDevice;
    drive(&session, engine.VideoDevice, dir.file("shot.png"));
    // After a failed read the mouse and window are set, but no scene is entered.
    if (!loaded) return;
    // As the game starts: the clock stepping as a started game's, a pass of
    // 1/60 s, every top-level frame centred across the screen, the main menu
    // known and the start scene entered.
    lumo::Clock::UseVirtual(16.667);
    session.animScale = 1.0;
    session.frameLength = 17;
    for (const auto& top : world.frames) top->centerX();
    Frame* menu = frame("mainMenu");
    session.mainMenu = menu ? menu->asScene() : nullptr;
    enter(settings->mainMenuScene.c_str());
}

// A name that is unknown, or belongs to a frame that is no scene, leaves the active scene as it
// was.
bool SceneWorld::enter(const char* name)
{
    Frame* named = frame(name);
    Scene* scene = named ? named->asScene() : nullptr;
    if (scene) session.activeScene = scene;
    return scene != nullptr;
}

Scene* SceneWorld::activeScene() const { return session.activeScene; }
