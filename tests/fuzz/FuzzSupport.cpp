/*
 * Gives the fuzz targets one throwaway world folder and one running game. worldFolder() makes the
 * folder and moves the process into it, writeWorldFile() puts input bytes there, and play() drives
 * the game pass by pass. Folder and game are function statics, so the inputs of a process share
 * them, along with whatever state earlier inputs left.
 */
#include "FuzzSupport.h"

#include "Game/Game.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace gloamery;

namespace fuzz {

const std::string& worldFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/gloamery-fuzz-XXXXXX";
        std::string made = ::mkdtemp(pattern) ? pattern : "/tmp";
        // FUZZ_SKELETON is joined to its neighbours at compile time, so it must be defined as a
        // string literal.
        std::string cmd = "cp -r '" FUZZ_SKELETON "/SETTINGS' '" + made + "/'";
        if (std::system(cmd.c_str()) != 0) std::abort();
        if (::chdir(made.c_str()) != 0) std::abort();
        // Removed at exit, with everything the inputs made.
        static struct Remover {
            std::string path;
            ~Remover()
            {
                std::string rm = "rm -rf '" + path + "'";
                if (std::system(rm.c_str()) != 0) {}
            }
        } remover{made};
        return made;
    }();
    return folder;
}

void writeWorldFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = worldFolder() + "/" + name;
    // For "save/fuzz.s" the cut at the last slash leaves the world folder plus "/save"; for a bare
    // "p.png", the world folder itself.
    std::string cmd = "mkdir -p '" + path.substr(0, path.rfind('/')) + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Game& game()
{
    static Game* started = [] {
        worldFolder();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Clock, renderer and launch options must be in place before Game::instance() is called
        // below.
        lumo::Clock::UseVirtual(16.667);
        lumo::Graphics::rendererChoice = "soft";
        lumo::Graphics::headless = true;
        LaunchOptions& launch = Game::launchOptions();
        launch.headless = true;
        launch.saveDir = worldFolder() + "/save";
        launch.seedGiven = true;
        launch.seed = 1;
        launch.windowWidth = 320;
        launch.windowHeight = 240;
        return Game::instance();
    }();
    return *started;
}

void play(Game& game, int passes)
{
    for (int i = 0; i < passes; ++i) {
        lumo::Clock::Step();
        if (!game.update()) break;
        game.draw();
    }
}

} // namespace fuzz
