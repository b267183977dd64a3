#ifndef TESTS_RUNPROGRAM_H
#define TESTS_RUNPROGRAM_H

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

// Runs the game program with the given arguments, capturing both streams.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// With GLOAMERY_RECORD_DIR set (scripts/record-outputs does), each run's
// files are copied there, one folder per run named after the test, so that
// two builds' outputs can be compared file for file.
inline void recordRun(const TempDir& dir)
{
    const char* record = std::getenv("GLOAMERY_RECORD_DIR");
    if (!record || !*record) return;
    static std::string lastTest;
    static int count = 0;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A suite's set-up runs before any test: it is named after the filter,
    // which under ctest names the one test the process runs.
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name()
                            : ::testing::GTEST_FLAG(filter) + ".SetUp";
    count = test == lastTest ? count + 1 : 1;
    lastTest = test;
    for (char& c : test)
        if (c == '/') c = '_';
    std::string into = std::string(record) + "/" + test + "-" + std::to_string(count);
    std::string cmd = "mkdir -p '" + into + "' && cd '" + dir.path +
                      "' && for f in *.json *.png *.txt; do [ -f \"$f\" ] && cp \"$f\" '" + into +
                      "/'; done; for f in save/stdout.txt save/stderr.txt; do [ -f \"$f\" ] && cp \"$f\" '" + into +
                      "/save-'$(basename $f); done; for f in world/SETTINGS/*.log; do [ -f \"$f\" ] && cp \"$f\" '" +
                      into + "/log-'$(basename $f); done; true";
    if (std::system(cmd.c_str()) != 0) {}
}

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
    recordRun(dir);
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
