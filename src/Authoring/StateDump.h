#ifndef GLOAMERY_STATEDUMP_H
#define GLOAMERY_STATEDUMP_H

#include <nlohmann/json.hpp>
#include <string>

namespace gloamery {

class AuthorTools;
class Game;

// The observable state of the running game as one JSON object, for scripted
// playback and the tests built on it; with the author tools running, their
// state too (the "author" field).
namespace StateDump {
nlohmann::ordered_json build(const Game& game, const AuthorTools* tools = nullptr);
bool write(const Game& game, const std::string& path, std::string& error, const AuthorTools* tools = nullptr);
}

} // namespace gloamery

#endif
