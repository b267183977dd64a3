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
// family names it by the kind and the operation, Operation(kind, "execute"),
// so that nothing is built unless it fails.
struct Operation {
    Operation(const char* qualified) : owner(qualified) {}
    Operation(const char* kind, const char* name) : owner(kind), name(name) {}
    const char* owner;
    const char* name = nullptr;
};

namespace guard_detail {
inline void report(Logger::MessageType type, const Operation& operation, const std::exception& e)
{
    if (operation.name) logger.log(type, operation.owner, "::", operation.name, "() : ", e.what());
    else logger.log(type, operation.owner, "() : ", e.what());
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
