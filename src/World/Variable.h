#ifndef GLOAMERY_VARIABLE_H
#define GLOAMERY_VARIABLE_H

#include "World/Bindable.h"

namespace gloamery {

// A named integer of the story state.
class Variable : public Bindable {
public:
    Variable() = default;
    Variable(const std::string& variableName, int initialValue);

    BindKind boundAs() const override { return BindKind::Variable; }

    int value = 0;
};

} // namespace gloamery

#endif
