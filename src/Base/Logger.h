#ifndef GLOAMERY_LOGGER_H
#define GLOAMERY_LOGGER_H

#include "Lumo/NonCopyable.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <csignal>
#include <sys/types.h>

namespace gloamery {

// The game's log: timestamped lines said on lumo::Trace's log levels, which
// the logger hears and writes to one text file, only while usingLog is on.
// The file stays open; each line goes to it at once, except inside a Batch
// (the world's loading), whose lines are gathered and written in large
// pieces: at its end, when the store fills, before a fork, and when the
// program crashes. The file is never written through a symbolic link, nor
// outside the world's folder when its name is relative.
class Logger : private lumo::NonCopyable {
public:
    enum MessageType { MessageInfo = 0, MessageWarning = 1, MessageError = 2 };

    // Listens on the log levels.
    Logger();
    // Writes what is gathered.
    ~Logger();

    void echo(const char* text);
    void echoBreak();
    // One line made of the pieces in order: texts, strings and numbers. A
    // null text adds nothing. Nothing is made while the log is off.
    template <class... Pieces> void log(MessageType type, const Pieces&... pieces)
    {
        if (!usingLog) return;
        std::string message;
        (append(message, pieces), ...);
        writeLine(type, message);
    }
    // Writes the gathered lines to the file now.
    void flush();

    // While one lives, lines are gathered instead of written one by one.
    // Nests; the outermost one writes them when it ends.
    class Batch : private lumo::NonCopyable {
    public:
        Batch();
        ~Batch();
    };

    std::string logFile = "SETTINGS/halvane.log";
    bool usingLog = false;

private:
    void writeLine(MessageType type, const std::string& message);
    static void append(std::string& out, const char* text)
    {
        if (text) out += text;
    }
    static void append(std::string& out, const std::string& text) { out += text; }
    template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
    static void append(std::string& out, Number value)
    {
        out += std::to_string(value);
    }

    // The open file for logFile as it names one now, or -1.
    int file();
    // Whether logFile, looked up now, is still the open file.
    bool nameLeadsToFile() const;
    void writeOut(const char* text, size_t length);
    void flushLocked();
    void beginBatch();
    void endBatch();
    static void onCrash(int signal, siginfo_t* info, void* context);
    static void flushBeforeFork();

    std::recursive_mutex lock;
    int fd = -1;
    // What fd is: the name it was opened under and the file it reached.
    std::string openedAs;
    dev_t openedDevice = 0;
    ino_t openedInode = 0;
    // The first line of the process empties the file; a refusal is said once.
    bool emptied = false;
    bool refusalSaid = false;
    int batches = 0;
    // The gathered lines; a crash handler writes what is there, so the
    // length grows only after the bytes are in place.
    static constexpr size_t StoreSize = 64 * 1024;
    std::unique_ptr<char[]> store;
    std::atomic<size_t> stored{0};
    // The stamp of the last line, remade when the second changes.
    long long stampSecond = -1;
    std::string stamp;
};

extern Logger logger;

} // namespace gloamery

#endif
