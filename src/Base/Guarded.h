#ifndef GLOAMERY_GUARDED_H
#define GLOAMERY_GUARDED_H

#include "Base/Logger.h"

#include <stdexcept>

namespace gloamery {

// The game layers catch in one place only: at a boundary where the game can
// go on after a failure (start-up, a pass, shut-down, one action's or
// condition's run, one file's read or write, one resource's load). Inside
// it, code lets exceptions travel. A boundary wraps its body:
//
//     return guarded("Class::operation", false, [&] { ... });
//
// `operation` is the boundary's own name, given once; an exception is logged
// as "Class::operation() : " followed by its text, and the boundary answers
// `neutral` (nothing for a body without a result). The message type is an
// error unless one is given first. A boundary that runs one object of a kind
// family names it by the object and the operation, Operation(action,
// "execute"): the object's kindName() is asked only when it fails, so that
// the pass over many objects reads nothing for the message.
struct Operation {
    Operation(const char* qualified) : owner(qualified) {}
    Operation(const char* kind, const char* name) : owner(kind), name(name) {}
    template <class Kinded>
    Operation(const Kinded* object, const char* name)
        : name(name), subject(object), kindOf([](const void* o) { return static_cast<const Kinded*>(o)->kindName(); })
    {
    }
    const char* ownerName() const { return kindOf ? kindOf(subject) : owner; }
    const char* owner = nullptr;
    const char* name = nullptr;

private:
    const void* subject = nullptr;
    const char* (*kindOf)(const void*) = nullptr;
};

namespace guard_detail {
inline void report(Logger::MessageType type, const Operation& operation, const std::exception& e)
{
    if (operation.name) logger.log(type, operation.ownerName(), "::", operation.name, "() : ", e.what());
    else logger.log(type, operation.ownerName(), "() : ", e.what());
}
} // namespace guard_detail

template <class Body, class Neutral>
auto guarded(Logger::MessageType type, const Operation& operation, Neutral neutral, Body body)
    -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception& e) {
        guard_detail::report(type, operation, e);
        return neutral;
    }
}

template <class Body, class Neutral>
auto guarded(const Operation& operation, Neutral neutral, Body body) -> decltype(body())
{
    return guarded(Logger::MessageError, operation, neutral, body);
}

template <class Body> void guarded(Logger::MessageType type, const Operation& operation, Body body)
{
    try {
        body();
    } catch (const std::exception& e) {
        guard_detail::report(type, operation, e);
    }
}

template <class Body> void guarded(const Operation& operation, Body body)
{
    guarded(Logger::MessageError, operation, body);
}

} // namespace gloamery

#endif
