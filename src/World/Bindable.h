#ifndef GLOAMERY_BINDABLE_H
#define GLOAMERY_BINDABLE_H

#include <string>

// Anything the world description can name: frames, items and variables.
// Polymorphic so that a binding can tell which kind it found.
class Bindable {
public:
    virtual ~Bindable() = default;

    std::string name;
};

#endif
