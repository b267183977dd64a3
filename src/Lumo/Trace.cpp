/*
 * Routes each line of program output by its level, either to the listener set for that level or to
 * a default stream. The printf-style calls format first and, like notice, end in say, except that
 * an unheard trace is printed directly. The listeners and the terminal descriptor are shared by
 * the whole process.
 */
#include "Lumo/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

namespace lumo {
namespace Trace {

namespace {

// Finding must stay the last level, since the listener array is sized from it.
constexpr int kLevels = static_cast<int>(Level::Finding) + 1;

Listener& listenerOf(Level level)
{
    // Built on first use, so tracing works even from the constructors of other static objects.
    static Listener listeners[kLevels];
    return listeners[static_cast<int>(level)];
}

int terminalFd = -1;

} // namespace

// Unheard, a traced line goes straight to its stream, as printf writes it.
static void sayFormatted(Level level, std::FILE* stream, const char* format, va_list arguments)
{
    if (!listened(level)) {
        std::vfprintf(stream, format, arguments);
        return;
    }
    // A listener gets at most 1023 bytes of a formatted line; the unheard path has no such limit.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    say(level, buffer);
}

void listen(Level level, Listener listener) { listenerOf(level) = std::move(listener); }

bool listened(Level level) { return static_cast<bool>(listenerOf(level)); }

void say(const Message& message)
{
    if (Listener& listener = listenerOf(message.level)) {
        listener(message);
        return;
    }
    switch (message.level) {
    case Level::Out: std::fputs(message.text.c_str(), stdout); break;
    case Level::Problem: std::fputs(message.text.c_str(), stderr); break;
    case Level::Notice: {
        const std::string line = "gloamery: " + message.text + "\n";
        // Flushed before the direct write so that earlier error output comes first. A failed write
        // is ignored, as the line still goes to stderr.
        std::fflush(stderr);
        if (terminalFd >= 0 && ::write(terminalFd, line.data(), line.size()) < 0) {}
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        break;
    }
    default: break;  // the log and the findings: nobody listens
    }
}

void say(Level level, const std::string& text)
{
    Message message;
    message.level = level;
    message.text = text;
    say(message);
}

void out(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    sayFormatted(Level::Out, stdout, format, arguments);
    va_end(arguments);
}

void problem(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    sayFormatted(Level::Problem, stderr, format, arguments);
    va_end(arguments);
}

void notice(const std::string& text) { say(Level::Notice, text); }

void setTerminal(int fd) { terminalFd = fd; }

} // namespace Trace
} // namespace lumo
