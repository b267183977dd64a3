#include "Base/Logger.h"

#include "Lumo/Trace.h"
#include "Lumo/FileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace gloamery {

Logger logger;

namespace {

// The log for appending (emptied first when `empty`), or -1. A name relative
// to the world's folder must stay inside it; the file itself is never a
// symbolic link, whose target would be emptied and filled with the log.
int openLog(const std::string& path, bool empty, std::string& refused)
{
    if (path.empty() || (path[0] != '/' && !lumo::isWritableInside(".", path, &refused))) return -1;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | (empty ? O_TRUNC : 0), 0644);
    if (fd < 0 && errno == ELOOP) refused = "'" + path + "' is not written: it is a symbolic link";
    return fd;
}

} // namespace

void Logger::echo(const char* text)
{
    if (!usingLog) return;
    static bool initialized = false;
    static bool reported = false;
    std::string refused;
    int fd = openLog(logFile, !initialized, refused);
    initialized = true;
    if (fd < 0) {
        // Said once on standard error: there is no log to say it in.
        if (!refused.empty() && !reported) lumo::Trace::problem("gloamery: the log %s\n", refused.c_str());
        reported = reported || !refused.empty();
        return;
    }
    // Logging must never stop the game: a short or failed write is let go.
    size_t length = std::strlen(text);
    if (::write(fd, text, length) < 0) {}
    ::close(fd);
}

void Logger::echoBreak() { echo("\n"); }

Logger::Logger()
{
    for (lumo::Trace::Level level : {lumo::Trace::Level::Info, lumo::Trace::Level::Warning, lumo::Trace::Level::Error})
        lumo::Trace::listen(level, [this](const lumo::Trace::Message& m) { echo(m.text.c_str()); });
}

void Logger::writeLine(MessageType type, const std::string& message)
{
    std::time_t now = std::time(nullptr);
    char buffer[32];
    std::tm local{};
    localtime_r(&now, &local);
    // The fixed 24-character ctime() form, without its line end.
    std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y", &local);
    std::string stamp(buffer);
    if (local.tm_mday < 10) stamp[8] = ' ';
    std::string line = "[" + stamp + "] " + message;
    switch (type) {
    case MessageInfo: line += " [INFO]"; break;
    case MessageWarning: line += " [WARNING]"; break;
    case MessageError: line += " [ERROR]"; break;
    default: break;
    }
    // One write per line: a line is never interleaved with another's pieces.
    const lumo::Trace::Level level = type == MessageWarning ? lumo::Trace::Level::Warning
                                     : type == MessageError ? lumo::Trace::Level::Error
                                                            : lumo::Trace::Level::Info;
    lumo::Trace::say(level, line + "\n");
}

} // namespace gloamery
