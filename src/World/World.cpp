/*
 * Owns the top-level frames and the variables and finds them, and the items inside the frames, by
 * name. Frame and item look-ups walk the frames in reading order, while variables go through a
 * hash index that addVariable extends and getVariable rebuilds when it is out of step.
 */
#include "World/World.h"

#include "Base/Logger.h"
#include "Base/OwnedList.h"
#include "World/Frame.h"
#include "World/Item.h"
#include "World/Variable.h"

namespace gloamery {

// Defined here, where Frame and Variable are complete, because the owning pointers in the class
// need that to destroy them.
World::World() = default;

World::~World() = default;

void World::addVariable(const char* variableName, int value)
{
    if (!variableName) return;
    logger.log(Logger::MessageInfo, "Game::addVariable() : Declaring variable '", variableName, "'.");
    variables.push_back(std::make_unique<Variable>(variableName, value));
    Variable* v = variables.back().get();
    // The index is extended only if it covered the list before this push: 3 indexed and 4 now
    // listed is in step; 3 and 6 is not, and getVariable then rebuilds it.
    if (variableIndexSize + 1 == variables.size()) {
        variableIndex.emplace(v->name, v);  // the first of a name stays
        variableIndexSize = variables.size();
    }
}

bool World::addFrame(std::unique_ptr<Frame> frame)
{
    if (!frame) return false;
    frames.push_back(std::move(frame));
    return true;
}

std::unique_ptr<Frame> World::takeFrame(Frame* frame) { return takeOwned(frames, frame); }

Variable* World::getVariable(const char* variableName)
{
    if (!variableName) return nullptr;
    if (variableIndexSize != variables.size()) {
        variableIndex.clear();
        for (const auto& v : variables) variableIndex.emplace(v->name, v.get());
        variableIndexSize = variables.size();
    }
    auto found = variableIndex.find(variableName);
    return found == variableIndex.end() ? nullptr : found->second;
}

Frame* World::getFrame(const char* frameName) const
{
    if (!frameName) return nullptr;
    for (const auto& frame : frames) {
        if (frame->name == frameName) return frame.get();
        if (Frame* child = frame->getFrame(frameName)) return child;
    }
    std::string n = frameName;
    // Checked last, so a frame in the list that carries one of these names wins. Before
    // createParkingFrames both pointers are null.
    if (n == "DEL") return consumedItems.get();
    if (n == "MOTHER") return motherFrame.get();
    return nullptr;
}

Item* World::getItem(const char* itemName) const
{
    if (!itemName) return nullptr;
    if (consumedItems)
        if (Item* item = consumedItems->getItem(itemName)) return item;
    for (const auto& frame : frames)
        if (Item* item = frame->getItem(itemName)) return item;
    return nullptr;
}

void World::createParkingFrames()
{
    consumedItems = std::make_unique<Frame>();
    consumedItems->name = "DEL";
    motherFrame = std::make_unique<Frame>();
    motherFrame->name = "MOTHER";
}

void World::clear()
{
    logger.log(Logger::MessageInfo, "Game::dump() : Deleting frames...");
    frames.clear();
    consumedItems.reset();
    motherFrame.reset();
    // These pointers are borrowed from frames, so they must go with them; the same holds for
    // variableIndex and the variables.
    allItems.clear();
    logger.log(Logger::MessageInfo, "Game::dump() : Deleting variables...");
    variables.clear();
    variableIndex.clear();
    variableIndexSize = 0;
}

} // namespace gloamery
