#ifndef GLOAMERY_BINDABLE_H
#define GLOAMERY_BINDABLE_H

#include "World/Binding.h"

#include <string>

namespace gloamery {

// Anything the world description can name: frames, items and variables.
// Each says what a name bound to it stands for, so that a binding checks a
// slot's kind once and the slot's holder can rely on it.
class Bindable {
public:
    virtual ~Bindable() = default;

    // The most particular kind the object is (a scene, a rotating item...).
    virtual BindKind boundAs() const = 0;

    std::string name;
};

} // namespace gloamery

#endif
