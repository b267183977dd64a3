#include "Base/Logger.h"

#include "Lumo/Trace.h"
#include "Lumo/FileWriter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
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

// Logging must never stop the game: a short or failed write is let go.
void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

// The signals a crash ends the program with, and what they did before.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction crashBefore[sizeof kCrashSignals / sizeof kCrashSignals[0]];

} // namespace

Logger::Logger()
{
    for (lumo::Trace::Level level : {lumo::Trace::Level::Info, lumo::Trace::Level::Warning, lumo::Trace::Level::Error})
        lumo::Trace::listen(level, [this](const lumo::Trace::Message& m) { echo(m.text.c_str()); });
    // A forked child must neither lose the parent's gathered lines nor write them twice.
    pthread_atfork(&Logger::flushBeforeFork, nullptr, nullptr);
}

Logger::~Logger()
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    flushLocked();
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int Logger::file()
{
    // Inside a batch the name and the folder stay as they are; otherwise the
    // name is looked at again, so that a log removed, replaced or named from
    // another folder is written where the name now leads, as it always was.
    if (fd >= 0 && openedAs == logFile && (batches > 0 || nameLeadsToFile())) return fd;
    flushLocked();
    if (fd >= 0) ::close(fd);
    std::string refused;
    fd = openLog(logFile, !emptied, refused);
    emptied = true;
    openedAs = logFile;
    struct stat opened;
    if (fd >= 0 && ::fstat(fd, &opened) == 0) {
        openedDevice = opened.st_dev;
        openedInode = opened.st_ino;
    }
    if (fd < 0 && !refused.empty() && !refusalSaid) {
        // Said once on standard error: there is no log to say it in.
        refusalSaid = true;
        lumo::Trace::problem("gloamery: the log %s\n", refused.c_str());
    }
    return fd;
}

bool Logger::nameLeadsToFile() const
{
    struct stat now;
    return fd >= 0 && openedAs == logFile && ::lstat(logFile.c_str(), &now) == 0 && now.st_dev == openedDevice &&
           now.st_ino == openedInode;
}

void Logger::echo(const char* text)
{
    if (!usingLog || !text) return;
    std::lock_guard<std::recursive_mutex> hold(lock);
    writeOut(text, std::strlen(text));
}

void Logger::writeOut(const char* text, size_t length)
{
    const int out = file();
    if (out < 0) return;
    if (batches == 0 || length > StoreSize) {
        flushLocked();
        writeAll(out, text, length);
        return;
    }
    if (stored.load(std::memory_order_relaxed) + length > StoreSize) flushLocked();
    const size_t at = stored.load(std::memory_order_relaxed);
    std::memcpy(store.get() + at, text, length);
    stored.store(at + length, std::memory_order_release);
}

void Logger::echoBreak() { echo("\n"); }

void Logger::flush()
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    flushLocked();
}

void Logger::flushLocked()
{
    const size_t length = stored.load(std::memory_order_acquire);
    if (length == 0) return;
    if (fd >= 0) writeAll(fd, store.get(), length);
    stored.store(0, std::memory_order_release);
}

void Logger::flushBeforeFork() { logger.flush(); }

Logger::Batch::Batch() { logger.beginBatch(); }

Logger::Batch::~Batch() { logger.endBatch(); }

void Logger::beginBatch()
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (batches++ > 0) return;
    // The batch keeps the file the name leads to when it starts, not one
    // removed or left in another folder since the last line.
    if (fd >= 0 && !nameLeadsToFile()) {
        ::close(fd);
        fd = -1;
    }
    if (!store) store.reset(new char[StoreSize]);
    // A crash while lines are gathered still leaves them in the file.
    struct sigaction action {};
    action.sa_sigaction = &Logger::onCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        ::sigaction(kCrashSignals[i], &action, &crashBefore[i]);
}

void Logger::endBatch()
{
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (batches == 0 || --batches > 0) return;
    flushLocked();
    for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        ::sigaction(kCrashSignals[i], &crashBefore[i], nullptr);
}

// Only what is safe in a signal handler: the bytes written as they are and
// the earlier handling put back. A fault then happens again and meets it
// with its own details; a signal that was sent is sent again.
void Logger::onCrash(int signal, siginfo_t* info, void*)
{
    const size_t length = logger.stored.exchange(0);
    if (length > 0 && logger.fd >= 0) writeAll(logger.fd, logger.store.get(), length);
    for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        if (kCrashSignals[i] == signal) ::sigaction(signal, &crashBefore[i], nullptr);
    if (!info || info->si_code <= 0) ::raise(signal);
}

void Logger::writeLine(MessageType type, const std::string& message)
{
    lumo::Trace::Message line;
    std::unique_lock<std::recursive_mutex> hold(lock);
    const std::time_t now = std::time(nullptr);
    if (now != stampSecond) {
        char buffer[32];
        std::tm local{};
        localtime_r(&now, &local);
        // The fixed 24-character ctime() form, without its line end.
        std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y", &local);
        stamp = buffer;
        if (local.tm_mday < 10) stamp[8] = ' ';
        stampSecond = now;
    }
    line.text.reserve(stamp.size() + message.size() + 16);
    line.text += '[';
    line.text += stamp;
    hold.unlock();
    line.text += "] ";
    line.text += message;
    switch (type) {
    case MessageInfo: line.text += " [INFO]"; break;
    case MessageWarning: line.text += " [WARNING]"; break;
    case MessageError: line.text += " [ERROR]"; break;
    default: break;
    }
    line.text += '\n';
    // One write per line: a line is never interleaved with another's pieces.
    line.level = type == MessageWarning ? lumo::Trace::Level::Warning
                 : type == MessageError ? lumo::Trace::Level::Error
                                        : lumo::Trace::Level::Info;
    lumo::Trace::say(line);
}

} // namespace gloamery
