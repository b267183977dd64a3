#ifndef TESTS_LOGCAPTURE_H
#define TESTS_LOGCAPTURE_H

#include "Base/Logger.h"
#include "support/TempDir.h"

#include <string>

using namespace gloamery;

// The log lines `body` writes, in a fresh file; the log is as it was after.
template <class Body> std::string logged(Body body)
{
    TempDir dir;
    const std::string before = logger.logFile;
    const bool wasOn = logger.usingLog;
    logger.logFile = dir.file("halvane.log");
    logger.usingLog = true;
    body();
    logger.usingLog = wasOn;
    logger.logFile = before;
    return dir.read("halvane.log");
}

#endif
