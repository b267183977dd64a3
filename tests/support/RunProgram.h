#ifndef TESTS_RUNPROGRAM_H
#define TESTS_RUNPROGRAM_H

#include "support/TempDir.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs the game program with the given arguments, capturing both streams.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// `wrapper` (a tool such as valgrind, with its options) runs the program.
// Traces stay on the captured streams (--verbose) unless `quiet`, where they
// go to the files of the save folder as in a player's run.
inline RunResult runGame(const TempDir& dir, const std::string& args, const std::string& env = "",
                         const std::string& wrapper = "", bool quiet = false)
{
    std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    // A hung run fails its test instead of stalling the whole suite.
    std::string cmd = "cd '" + dir.path + "' && timeout 300 env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env +
                      " " + wrapper + " '" + GLOAMERY_EXE + "' " + (quiet ? "" : "--verbose ") + args + " >'" + out +
                      "' 2>'" + err + "'";
    int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = TempDir::readFile(out);
    r.err = TempDir::readFile(err);
    return r;
}

// Plays script (saved as script.txt) headless on the world in the folder's
// "world", with the save folder "save" beside it.
inline RunResult playScript(const TempDir& dir, const std::string& script, const std::string& extra = "")
{
    dir.write("script.txt", script);
    return runGame(dir, "--headless --data world --save-dir save --script script.txt " + extra);
}

// What a shell command prints on its standard output.
inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// Copies a fixture world into the folder.
inline void copyFixture(const TempDir& dir, const std::string& name, const std::string& as = "world")
{
    std::string cmd = "cp -r '" + std::string(TEST_DATA_DIR) + "/fixtures/" + name + "' '" + dir.file(as) + "'";
    if (std::system(cmd.c_str()) != 0) {}
}

#endif
