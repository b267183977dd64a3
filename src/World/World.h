#ifndef GLOAMERY_WORLD_H
#define GLOAMERY_WORLD_H

#include "Lumo/NonCopyable.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace gloamery {

class Frame;
class Item;
class Variable;

// What the world description built: the top-level frames and the variables
// (owned, in reading order), every item read (borrowed from its frame), the
// two parking frames and the look-ups by name.
class World : private lumo::NonCopyable {
public:
    World();
    ~World();

    void addVariable(const char* name, int value);
    bool addFrame(std::unique_ptr<Frame> frame);
    // Takes a top-level frame out of the world, to be placed elsewhere; null
    // when it is not one.
    std::unique_ptr<Frame> takeFrame(Frame* frame);
    // First match in reading order; "DEL" and "MOTHER" name the parking frames.
    Variable* getVariable(const char* name);
    Frame* getFrame(const char* name) const;
    // The parked consumed items first, then the frames in order.
    Item* getItem(const char* name) const;
    // The parking frames "DEL" and "MOTHER", new and empty.
    void createParkingFrames();
    // Destroys the top-level frames, the parking frames and the variables.
    void clear();

    std::list<std::unique_ptr<Frame>> frames;
    std::list<std::unique_ptr<Variable>> variables;
    std::list<Item*> allItems;
    // Parking frames, not in `frames`: "DEL" for consumed items, "MOTHER"
    // while a saved game is restored.
    std::unique_ptr<Frame> consumedItems;
    std::unique_ptr<Frame> motherFrame;

private:
    // Name -> first variable of that name, kept by addVariable so that
    // reading a world of many variables is not quadratic; rebuilt when the
    // list was changed behind its back.
    std::unordered_map<std::string, Variable*> variableIndex;
    size_t variableIndexSize = 0;
};

} // namespace gloamery

#endif
