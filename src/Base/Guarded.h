#ifndef GLOAMERY_GUARDED_H
#define GLOAMERY_GUARDED_H

#include "Base/Logger.h"

#include <stdexcept>
#include <type_traits>

// The game layer's one way to fail: runs `body`; an exception is logged as
// `where` ("Class::operation() : ") followed by its text, and the operation
// answers its neutral value instead (nothing for a body without a result).
template <class Body, class Neutral>
auto guarded(Logger::MessageType type, const char* where, Neutral neutral, Body body) -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception& e) {
        logger.log(type, where, e.what());
        return neutral;
    }
}

template <class Body, class Neutral>
auto guarded(const char* where, Neutral neutral, Body body) -> decltype(body())
{
    return guarded(Logger::MessageError, where, neutral, body);
}

template <class Body> void guarded(const char* where, Body body)
{
    try {
        body();
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, where, e.what());
    }
}

#endif
