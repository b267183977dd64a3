#ifndef LUMO_TRACE_H
#define LUMO_TRACE_H

#include <functional>
#include <string>

namespace lumo {

// The one channel for everything the program says, each line with its level:
//  - Info, Warning, Error: the game's log (written by whoever listens, when
//    the log is on);
//  - Out, Problem: the traces, on standard output and standard error (which a
//    normal run sends to stdout.txt and stderr.txt);
//  - Notice: a line a person must act on, "gloamery: " and the text, on the
//    terminal even when the traces go to files (and in the error traces);
//  - Finding: a problem of a world file at its place, for the world checker.
// A level that somebody listens to goes to the listener instead of its
// stream; the log and the findings have no stream and go nowhere unheard.
namespace Trace {

enum class Level { Info, Warning, Error, Out, Problem, Notice, Finding };

struct Message {
    Level level = Level::Out;
    std::string text;
    // A finding's place and kind.
    std::string file;
    int line = 0;
    bool warning = false;
    // A slip the game reads past without a word (counted for the author).
    bool silent = false;
};

using Listener = std::function<void(const Message&)>;

// One listener a level (an empty one removes it).
void listen(Level level, Listener listener);
bool listened(Level level);

void say(const Message& message);
void say(Level level, const std::string& text);
// The traces as printf writes them: exactly the bytes the format gives.
void out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void problem(const char* format, ...) __attribute__((format(printf, 1, 2)));
void notice(const std::string& text);

// Where the terminal is once standard error goes to a file (a descriptor the
// caller keeps open); -1: standard error is the terminal.
void setTerminal(int fd);

} // namespace Trace
} // namespace lumo

#endif
