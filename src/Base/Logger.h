#ifndef GLOAMERY_LOGGER_H
#define GLOAMERY_LOGGER_H

#include <string>
#include <type_traits>

namespace gloamery {

// The game's log: timestamped lines said on lumo::Trace's log levels, which
// the logger hears and writes to one text file, only while usingLog is on.
// Each line opens, appends and closes the file, so a crash loses nothing.
// The file is never written through a symbolic link, nor outside the world's
// folder when its name is relative.
class Logger {
public:
    enum MessageType { MessageInfo = 0, MessageWarning = 1, MessageError = 2 };

    // Listens on the log levels.
    Logger();

    void echo(const char* text);
    void echoBreak();
    // One line made of the pieces in order: texts, strings and numbers. A
    // null text adds nothing.
    template <class... Pieces> void log(MessageType type, const Pieces&... pieces)
    {
        if (!usingLog) return;
        std::string message;
        (append(message, pieces), ...);
        writeLine(type, message);
    }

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
};

extern Logger logger;

} // namespace gloamery

#endif
