#ifndef TESTS_FUZZ_FUZZSUPPORT_H
#define TESTS_FUZZ_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace gloamery {
class Game;
} // namespace gloamery
using namespace gloamery;

namespace fuzz {

// A world folder of its own (the skeleton settings), made once per process;
// the working directory is it from then on.
const std::string& worldFolder();

// Writes bytes to a file of the world folder (folders made as needed).
void writeWorldFile(const std::string& name, const uint8_t* data, size_t size);

// The game, started once, headless on SDL's dummy drivers, the software
// renderer and the virtual clock, in worldFolder().
Game& game();

// Runs `passes` passes as the program's loop does (update, then draw).
void play(Game& game, int passes);

} // namespace fuzz

#endif
