#ifndef GLOAMERY_MOVETHROUGHLABYRINTH_H
#define GLOAMERY_MOVETHROUGHLABYRINTH_H

#include "Scripting/BindableAction.h"

namespace gloamery {

class XmlElement;

// Moves the bound labyrinth token one cell: `whatMove` "right", "down",
// "left" or "up" (any other text moves nothing).
class MoveThroughLabyrinth : public BindableAction {
public:
    static constexpr const char* Tag = "actMoveThroughLabyrinth";
    MoveThroughLabyrinth();
    bool read(XmlElement* element) override;
    void execute() override;

    int whatMove = 0;
};

} // namespace gloamery

#endif
