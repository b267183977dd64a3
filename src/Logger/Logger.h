#ifndef GLOAMERY_LOGGER_H
#define GLOAMERY_LOGGER_H

#include <string>

// Timestamped lines in one text file, written only while usingLog is on.
// Each piece opens, appends and closes the file, so a crash loses nothing.
class Logger {
public:
    enum MessageType { MessageInfo = 0, MessageWarning = 1, MessageError = 2 };

    void echo(const char* text);
    void echoBreak();
    void log(MessageType type, int count, ...);
    void log(MessageType type, const char* message);
    void log(MessageType type, const std::string& message) { log(type, message.c_str()); }

    std::string logFile = "SETTINGS/halvane.log";
    bool usingLog = false;
};

extern Logger logger;

#endif
