/*
 * Turns a direction word from the XML into a number while reading, and hands that number to the
 * bound labyrinth item when the action runs.
 */
#include "Scripting/MoveThroughLabyrinth.h"

#include "Lumo/Trace.h"
#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "World/LabyrinthItem.h"

#include <cstdio>
#include <string>

namespace gloamery {

MoveThroughLabyrinth::MoveThroughLabyrinth()
{
    tagName = Tag;
    attributeName = "item";
}

bool MoveThroughLabyrinth::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    std::string move;
    if (AttributeReader::on(element).readString("whatMove", move)) {
        const char* names[] = {"right", "down", "left", "up"};
        // The code is the list position plus one: "right" gives 1, "up" gives 4. An unmatched word
        // leaves whatMove at its default 0.
        for (int i = 0; i < 4; ++i)
            if (move == names[i]) whatMove = i + 1;
    }
    return true;
}

void MoveThroughLabyrinth::execute()
{
    auto* token = itemAs<LabyrinthItem>(boundItem());
    if (!token) {
        lumo::Trace::out("FAILED!\n");
        logger.log(Logger::MessageWarning, "MoveThroughLabyrinth::execute() : Item doesn't exist!");
        return;
    }
    token->moveLabyrinthItem(whatMove);
}

} // namespace gloamery
