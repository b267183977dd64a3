#ifndef GLOAMERY_COMMANDLINE_H
#define GLOAMERY_COMMANDLINE_H

#include "Game/LaunchOptions.h"

#include <string>

namespace gloamery {

// Parses the program's arguments. On failure `error` says why; on --help or
// --version `exitNow` is set with the text to print in `message`.
struct CommandLine {
    bool parse(int argc, char** argv);

    LaunchOptions options;
    std::string error;
    std::string message;
    bool exitNow = false;

    // The help text; the renderer names and their descriptions come from
    // the engine's table of backends.
    static std::string usage();
};

} // namespace gloamery

#endif
