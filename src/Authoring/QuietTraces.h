#ifndef GLOAMERY_QUIETTRACES_H
#define GLOAMERY_QUIETTRACES_H

#include "Lumo/NonCopyable.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace gloamery {

// Sends standard output and error to /dev/null for its lifetime: the
// loader's traces are not what a tool that runs it prints (the checker's
// report, the reference page).
class QuietTraces : private lumo::NonCopyable {
public:
    QuietTraces()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut = ::dup(1);
        savedErr = ::dup(2);
        int sink = ::open("/dev/null", O_WRONLY);
        if (sink >= 0) {
            ::dup2(sink, 1);
            ::dup2(sink, 2);
            ::close(sink);
        }
    }
    ~QuietTraces()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        if (savedOut >= 0) ::dup2(savedOut, 1), ::close(savedOut);
        if (savedErr >= 0) ::dup2(savedErr, 2), ::close(savedErr);
    }

private:
    int savedOut = -1, savedErr = -1;
};

} // namespace gloamery

#endif
