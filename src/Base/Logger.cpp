#include "Base/Logger.h"

#include <ctime>
#include <fstream>

Logger logger;

void Logger::echo(const char* text)
{
    if (!usingLog) return;
    static bool initialized = false;
    try {
        if (!initialized) {
            std::ofstream truncate(logFile.c_str(), std::ios::out | std::ios::trunc);
            initialized = true;
        }
        std::ofstream out(logFile.c_str(), std::ios::out | std::ios::app);
        if (out.is_open()) out << text;
    } catch (const std::ios_base::failure&) {
        // Logging must never stop the game.
    }
}

void Logger::echoBreak() { echo("\n"); }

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
    echo("[");
    echo(stamp.c_str());
    echo("] ");

    echo(message.c_str());

    switch (type) {
    case MessageInfo: echo(" [INFO]"); break;
    case MessageWarning: echo(" [WARNING]"); break;
    case MessageError: echo(" [ERROR]"); break;
    default: break;
    }
    echoBreak();
}

