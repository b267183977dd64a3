#include "FlashPlayer/FlashPlayer.h"
#include "Lumo/Trace.h"
#include "Game/CommandLine.h"
#include "Game/Game.h"
#include "Authoring/AuthorTools.h"
#include "Authoring/ScriptPlayer.h"
#include "Authoring/StateDump.h"
#include "Authoring/WorldCheck.h"
#include "Authoring/WorldReference.h"
#include "World/WorldLoader.h"
#include "Settings/Config.h"
#include "Base/Diagnostics.h"
#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/FileReader.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/StopSignal.h"
#include "Resources/ResourceRegistry.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <malloc.h>
#include <unistd.h>

using namespace gloamery;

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

// The engine's traces (standard output and error) go to stdout.txt and
// stderr.txt in the save folder, fresh each run; the terminal keeps only the
// notices, the lines a person must act on. Without a writable folder the
// traces stay on the terminal.
void sendTracesToFiles()
{
    const std::string folder = Game::saveFolderPath();
    if (!Game::makeSaveFolder(folder)) return;
    const int out = ::open((folder + "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((folder + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int terminal = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (out < 0 || err < 0 || terminal < 0) {
        lumo::Trace::notice("cannot write the traces to " + folder + "stdout.txt and stderr.txt (" + std::strerror(errno) +
                    "); they stay on the terminal");
        for (int fd : {out, err, terminal})
            if (fd >= 0) ::close(fd);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
    lumo::Trace::setTerminal(terminal);
}

void registerFlashCallbacks()
{
    // Only regular files: opening a fifo would wait for a writer for ever.
    flash::registerFileOpener([](const std::string& path) -> std::FILE* {
        return lumo::IsRegularFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
    });
    flash::registerCommandHandler([](const std::string&, const std::string&) {});
    if (flash::verboseParse()) {
        flash::registerLogHandler([](bool error, const std::string& text) {
            lumo::Trace::out("%s%s\n", error ? "Error: " : "SWF Log: ", text.c_str());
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
        lumo::Trace::problem("gloamery: %s\nTry 'gloamery --help'.\n", cli.error.c_str());
        return 2;
    }
    if (cli.exitNow) {
        lumo::Trace::say(lumo::Trace::Level::Out, cli.message.c_str());
        return 0;
    }
    if (cli.options.reference) {
        lumo::Trace::say(lumo::Trace::Level::Out, WorldReference::markdown().c_str());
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
        lumo::Trace::problem("gloamery: %s\n", script.error.c_str());
        return 2;
    }
    // The checker's report is its output: it stays on the terminal.
    if (!launch.verbose && !launch.check) sendTracesToFiles();

    if (!launch.dataDir.empty() && ::chdir(launch.dataDir.c_str()) != 0) {
        lumo::Trace::problem("gloamery: cannot enter the game folder '%s': %s\n", launch.dataDir.c_str(),
                     std::strerror(errno));
        return 2;
    }

    if (launch.check) {
        // The world as the game would read it, without a window.
        std::string firstScene;
        Config config(std::string(), nullptr, &firstScene);
        WorldCheck check;
        check.firstScene = firstScene;
        check.run(config.gameFile, config.mainMenuScene);
        check.readAsTheGameDoes();
        lumo::Trace::say(lumo::Trace::Level::Out, check.report().c_str());
        return check.errors() > 0 ? 1 : 0;
    }

    if (launch.headless) lumo::Engine::UseHeadlessDrivers();
    // A script's run is the same with or without a sound card: on the
    // virtual clock sound is silent anyway, and a missing device would
    // change what the game reads of the music.
    if (scripted) lumo::Engine::UseSilentAudio();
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
    lumo::Graphics::renderThreads = launch.renderThreads;

    registerFlashCallbacks();
    lumo::CatchStopSignals();

    // The author's slips that the game reads past without a word are heard
    // while the world loads, and said in one line.
    std::vector<Diagnostics::Report> slips;
    Diagnostics::install([&slips](const Diagnostics::Report& r) {
        if (r.silent) slips.push_back(r);
    });
    // The check walks the files the loader parsed rather than reading them again.
    auto parsed = std::make_unique<WorldLoader::ParsedFiles>();
    std::unique_ptr<Game> game(Game::instance());
    Diagnostics::install(nullptr);
    if (game->windowFailed || game->noWorld) {
        game.reset();
        return 1;
    }
    if (game->config) {
        WorldCheck check;
        check.run(game->config->gameFile, game->config->mainMenuScene, parsed.get());
        check.addLoaderReports(slips);
        const std::string said = check.silentSummary(
            "gloamery --check" + (launch.dataDir.empty() ? std::string() : " --data " + launch.dataDir));
        if (!said.empty()) lumo::Trace::notice(said);
    }
    parsed.reset();
    // The parsed documents and the loading's other scratch are freed by now:
    // their memory goes back to the system, and the world is what stays.
    malloc_trim(0);
    // The screenshot key in every run; the other author tools with --author.
    // (Its face lives on the window's device: it goes before the game.)
    auto tools = std::make_unique<AuthorTools>(*game, launch.author);
    game->overlay = tools.get();
    script.tools = tools.get();
    if (!launch.startScene.empty()) {
        std::string why;
        if (!tools->enterAtStart(launch.startScene, why)) {
            lumo::Trace::notice(why);
            game->overlay = nullptr;
            tools.reset();
            game.reset();
            return 2;
        }
    }
    // In a scripted run only the script's input counts, not the desktop's.
    if (scripted && game->lumoEngineInstance && game->lumoEngineInstance->InputDevice)
        game->lumoEngineInstance->InputDevice->IgnoreWindowSystem();
    logger.log(Logger::MessageInfo, "main() : Starting the game loop.");
    if (game->resourceManager) game->resourceManager->loadDefaultFlashes();

    int status = 0;
    long long passes = 0;
    bool quitQueued = false;
    for (;;) {
        if (int signal = lumo::StopSignal()) {
            // As the shell reports a program ended by the signal, after the normal shut-down.
            logger.log(Logger::MessageInfo, "main() : Stopping on signal ", signal, ".");
            status = 128 + signal;
            break;
        }
        if (scripted && !script.beforePass(*game)) {
            lumo::Trace::notice(script.error);
            status = 2;
            break;
        }
        if (launch.maxFrames >= 0 && passes >= launch.maxFrames && !quitQueued) {
            // As the window's close button: the game shuts down normally.
            lumo::Input* in = game->lumoEngineInstance ? game->lumoEngineInstance->InputDevice : nullptr;
            if (!in || !in->Inject(lumo::InputEvent::Quit())) {
                lumo::Trace::notice("the closing of the window after " + std::to_string(passes) +
                            " passes could not be delivered");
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
        if (!StateDump::write(*game, absoluteFrom(startDir, launch.exitDumpFile), why, tools.get())) {
            lumo::Trace::notice(why);
            if (status == 0) status = 2;
        }
    }
    game->overlay = nullptr;
    script.tools = nullptr;
    tools.reset();
    game.reset();
    logger.log(Logger::MessageInfo, "main() : Game End");
    return status;
}
