#ifndef GLOAMERY_FLASHPLAYER_H
#define GLOAMERY_FLASHPLAYER_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// Hooks the movie player calls back into the game: how to open a movie's
// files, what to do with commands a movie sends, and where its log goes.
namespace flash {

using FileOpener = std::function<std::FILE*(const std::string& path)>;
using CommandHandler = std::function<void(const std::string& command, const std::string& args)>;
using LogHandler = std::function<void(bool error, const std::string& text)>;

void registerFileOpener(FileOpener opener);
void registerCommandHandler(CommandHandler handler);
void registerLogHandler(LogHandler handler);
bool verboseParse();
void setVerboseParse(bool on);

// Used by the player: open through the registered opener (binary read when
// none is registered), forward a command, write a log line.
std::FILE* openFile(const std::string& path);
void sendCommand(const std::string& command, const std::string& args);
void log(bool error, const std::string& text);

} // namespace flash

#endif
