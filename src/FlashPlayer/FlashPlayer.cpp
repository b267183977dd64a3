/*
 * Keeps one program-wide set of callbacks for the movie player: file opening falls back to a plain
 * binary fopen, while commands and log lines are dropped when no handler is registered.
 * Registering an empty function takes a hook out again.
 */
#include "FlashPlayer/FlashPlayer.h"

namespace flash {

namespace {
FileOpener g_Opener;
CommandHandler g_Commands;
LogHandler g_Log;
bool g_Verbose = false;
}

void registerFileOpener(FileOpener opener) { g_Opener = std::move(opener); }
void registerCommandHandler(CommandHandler handler) { g_Commands = std::move(handler); }
void registerLogHandler(LogHandler handler) { g_Log = std::move(handler); }
bool verboseParse() { return g_Verbose; }
void setVerboseParse(bool on) { g_Verbose = on; }

std::FILE* openFile(const std::string& path)
{
    if (g_Opener) return g_Opener(path);
    return std::fopen(path.c_str(), "rb");
}

void sendCommand(const std::string& command, const std::string& args)
{
    if (g_Commands) g_Commands(command, args);
}

void log(bool error, const std::string& text)
{
    if (g_Log) g_Log(error, text);
}

} // namespace flash
