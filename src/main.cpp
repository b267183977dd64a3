#include "FlashPlayer/FlashPlayer.h"
#include "Game/CommandLine.h"
#include "Game/Game.h"
#include "Tools/ScriptPlayer.h"
#include "Tools/StateDump.h"
#include "Base/Logger.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"

#include <cerrno>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string currentDirectory()
{
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer)) return std::string();
    return buffer;
}

std::string absoluteFrom(const std::string& base, const std::string& path)
{
    if (path.empty() || path[0] == '/' || base.empty()) return path;
    return base + "/" + path;
}

void registerFlashCallbacks()
{
    flash::registerFileOpener([](const std::string& path) { return std::fopen(path.c_str(), "rb"); });
    flash::registerCommandHandler([](const std::string&, const std::string&) {});
    if (flash::verboseParse()) {
        flash::registerLogHandler([](bool error, const std::string& text) {
            std::printf("%s%s\n", error ? "Error: " : "SWF Log: ", text.c_str());
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Line by line, so that a trace is there when the program stops early
    // and a watcher of the file sees it at once.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CommandLine cli;
    if (!cli.parse(argc, argv)) {
        std::fprintf(stderr, "gloamery: %s\nTry 'gloamery --help'.\n", cli.error.c_str());
        return 2;
    }
    if (cli.exitNow) {
        std::fputs(cli.message.c_str(), stdout);
        return 0;
    }
    LaunchOptions& launch = Game::launchOptions();
    launch = cli.options;
    std::string startDir = currentDirectory();
    launch.saveDir = absoluteFrom(startDir, launch.saveDir);

    ScriptPlayer script;
    script.baseDir = startDir;
    bool scripted = !launch.scriptFile.empty();
    if (scripted && !script.load(absoluteFrom(startDir, launch.scriptFile))) {
        std::fprintf(stderr, "gloamery: %s\n", script.error.c_str());
        return 2;
    }

    if (!launch.dataDir.empty() && ::chdir(launch.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "gloamery: cannot enter the game folder '%s': %s\n", launch.dataDir.c_str(),
                     std::strerror(errno));
        return 2;
    }

    if (launch.headless) lumo::Engine::UseHeadlessDrivers();
    if (launch.headless || scripted) {
        // Scripted and headless runs play on the virtual clock, so that a
        // script sees the same game in a window as without one.
        lumo::Clock::UseVirtual(launch.stepMs);
        if (!launch.seedGiven) {
            launch.seedGiven = true;
            launch.seed = 1;
        }
    }
    lumo::Graphics::rendererChoice = launch.headless ? "soft" : launch.renderer;
    lumo::Graphics::headless = launch.headless;

    registerFlashCallbacks();

    std::unique_ptr<Game> game(Game::instance());
    if (game->windowFailed) {
        game.reset();
        return 1;
    }
    // In a scripted run only the script's input counts, not the desktop's.
    if (scripted && game->lumoEngineInstance && game->lumoEngineInstance->InputDevice)
        game->lumoEngineInstance->InputDevice->IgnoreWindowSystem();
    logger.log(Logger::MessageInfo, "main() : Starting the game loop.");

    int status = 0;
    long long passes = 0;
    bool quitQueued = false;
    for (;;) {
        if (scripted && !script.beforePass(*game)) {
            std::fprintf(stderr, "gloamery: %s\n", script.error.c_str());
            status = 2;
            break;
        }
        if (launch.maxFrames >= 0 && passes >= launch.maxFrames && !quitQueued) {
            // As the window's close button: the game shuts down normally.
            lumo::Input* in = game->lumoEngineInstance ? game->lumoEngineInstance->InputDevice : nullptr;
            if (!in || !in->Inject(lumo::InputEvent::Quit())) {
                std::fprintf(stderr, "gloamery: the closing of the window after %lld passes could not be delivered\n",
                             passes);
                status = 2;
                break;
            }
            quitQueued = true;
        }
        lumo::Clock::Step();
        if (!game->update()) break;
        game->draw();
        ++passes;
    }

    logger.log(Logger::MessageInfo, "main() : Ending the game loop.");
    if (!launch.exitDumpFile.empty()) {
        std::string why;
        if (!StateDump::write(*game, absoluteFrom(startDir, launch.exitDumpFile), why)) {
            std::fprintf(stderr, "gloamery: %s\n", why.c_str());
            if (status == 0) status = 2;
        }
    }
    game.reset();
    logger.log(Logger::MessageInfo, "main() : Game End");
    return status;
}
