#ifndef GLOAMERY_STATEDUMP_H
#define GLOAMERY_STATEDUMP_H

#include <nlohmann/json.hpp>
#include <string>

class Game;

// The observable state of the running game as one JSON object, for scripted
// playback and the tests built on it.
namespace StateDump {
nlohmann::ordered_json build(const Game& game);
bool write(const Game& game, const std::string& path, std::string& error);
}

#endif
