#include "Base/Logger.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <regex>

using namespace gloamery;

// One test: the file is emptied only by the first line of the process.
TEST(Logger, FormatTruncationAndSilence)
{
    TempDir dir;
    Logger& log = logger;
    log.logFile = dir.file("halvane.log");

    log.usingLog = false;
    log.log(Logger::MessageInfo, "nothing");
    EXPECT_FALSE(dir.exists("halvane.log"));

    dir.write("halvane.log", "left over from the previous run\n");
    log.usingLog = true;
    log.log(Logger::MessageWarning, "A", "B");
    std::string first = dir.read("halvane.log");
    EXPECT_TRUE(std::regex_match(first, std::regex(
        R"(\[(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\] AB \[WARNING\]\n)")))
        << first;

    log.log(Logger::MessageInfo, "Game::clickPenalty() : Click penalty!");
    log.log(Logger::MessageError, std::string("broken"));
    log.log(static_cast<Logger::MessageType>(7), "untagged");
    std::string all = dir.read("halvane.log");
    EXPECT_EQ(all.rfind(first, 0), 0u);  // appended, not replaced
    EXPECT_NE(all.find("] Game::clickPenalty() : Click penalty! [INFO]\n"), std::string::npos);
    EXPECT_NE(all.find("] broken [ERROR]\n"), std::string::npos);
    EXPECT_NE(all.find("] untagged\n"), std::string::npos);

    log.usingLog = false;
    log.log(Logger::MessageInfo, "after switching off");
    EXPECT_EQ(dir.read("halvane.log"), all);

    // An unwritable path is skipped silently.
    log.usingLog = true;
    log.logFile = "/nonexistent-folder/halvane.log";
    log.log(Logger::MessageInfo, "lost");
    log.usingLog = false;
}
