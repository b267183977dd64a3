#include "Base/Notice.h"

#include <cstdio>
#include <unistd.h>

namespace Notice {

namespace {
int terminalFd = -1;
}

void setTerminal(int fd) { terminalFd = fd; }

void say(const std::string& text)
{
    const std::string line = "gloamery: " + text + "\n";
    std::fflush(stderr);
    if (terminalFd >= 0 && ::write(terminalFd, line.data(), line.size()) < 0) {}
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

std::string where(const std::string& file, int line, int column)
{
    std::string at = file;
    if (line > 0) at += ":" + std::to_string(line);
    if (line > 0 && column > 0) at += ":" + std::to_string(column);
    return at;
}

} // namespace Notice
