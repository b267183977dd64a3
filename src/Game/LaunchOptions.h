#ifndef GLOAMERY_LAUNCHOPTIONS_H
#define GLOAMERY_LAUNCHOPTIONS_H

#include <string>

namespace gloamery {

// What the command line asked for; read by the game during start-up.
struct LaunchOptions {
    std::string dataDir;          // empty: the working directory
    std::string saveDir;          // empty: the per-user data folder
    std::string renderer = "auto";
    int renderThreads = 0;        // 0: one a core, at most four
    int windowWidth = 0;          // 0: the size chosen from the display
    int windowHeight = 0;
    bool headless = false;
    double stepMs = 1000.0 / 60.0;
    bool seedGiven = false;
    unsigned int seed = 0;
    std::string scriptFile;
    long long maxFrames = -1;     // -1: no limit
    std::string exitDumpFile;     // the state dump written when the game ends
    bool verbose = false;         // traces stay on the terminal
    bool check = false;           // check the world and end, without a window
    bool author = false;          // the authoring tools (F1 to F8)
    std::string startScene;       // the scene to enter at start (an authoring tool)
    bool reference = false;       // print the world files' reference and end
};

} // namespace gloamery

#endif
