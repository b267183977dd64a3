#include "Base/Logger.h"
#include "Lumo/Trace.h"
#include "support/OwnProcess.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gloamery;

// One test: the file is emptied only by the first line of the process.
TEST(Logger, FormatTruncationAndSilence)
{
    // The first line is this test's only in a process of its own.
    if (!ownProcess::inside()) {
        EXPECT_TRUE(ownProcess::passes());
        return;
    }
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

namespace {

// The lines without their stamps, which change with the second.
std::string unstamped(const std::string& log)
{
    return std::regex_replace(log, std::regex(R"(^\[[^\]]*\] )", std::regex::multiline), "");
}

// The log starts on in a fresh file, is off and named as before after.
struct FreshLog {
    TempDir dir;
    std::string before = logger.logFile;
    FreshLog()
    {
        logger.logFile = dir.file("halvane.log");
        logger.usingLog = true;
    }
    ~FreshLog()
    {
        logger.usingLog = false;
        logger.logFile = before;
    }
    std::string text() const { return unstamped(dir.read("halvane.log")); }
};

} // namespace

// Gathered lines reach the file whole and in order, the same bytes as lines
// written one by one, however many there are and however batches nest.
TEST(Logger, BatchedLinesAreTheSameBytesInTheSameOrder)
{
    FreshLog log;
    std::string expected;
    auto line = [&expected](int i) {
        logger.log(Logger::MessageInfo, "line ", i, " of the batch");
        expected += "line " + std::to_string(i) + " of the batch [INFO]\n";
    };
    line(-1);
    {
        Logger::Batch outer;
        // Far more than the store holds, with one line longer than all of it.
        for (int i = 0; i < 5000; ++i) line(i);
        logger.log(Logger::MessageWarning, std::string(100000, 'x'));
        expected += std::string(100000, 'x') + " [WARNING]\n";
        {
            Logger::Batch inner;
            line(5000);
        }
        line(5001);
        lumo::Trace::say(lumo::Trace::Level::Error, "said straight to the log\n");
        expected += "said straight to the log\n";
    }
    EXPECT_EQ(log.text(), expected);
    line(5002);
    EXPECT_EQ(log.text(), expected);
}

// Outside a batch each line is in the file at once, where the name leads
// now: the file removed, or a relative name from another folder.
TEST(Logger, EachLineGoesWhereTheNameNowLeads)
{
    FreshLog log;
    logger.log(Logger::MessageInfo, "one");
    EXPECT_EQ(log.text(), "one [INFO]\n");
    ASSERT_EQ(::unlink(log.dir.file("halvane.log").c_str()), 0);
    logger.log(Logger::MessageInfo, "two");
    EXPECT_EQ(log.text(), "two [INFO]\n");

    TempDir first, second;
    first.write("SETTINGS/keep", "");
    second.write("SETTINGS/keep", "");
    logger.logFile = "SETTINGS/halvane.log";
    {
        InDir in(first.path);
        logger.log(Logger::MessageInfo, "in the first");
    }
    {
        InDir in(second.path);
        logger.log(Logger::MessageInfo, "in the second");
    }
    EXPECT_EQ(unstamped(first.read("SETTINGS/halvane.log")), "in the first [INFO]\n");
    EXPECT_EQ(unstamped(second.read("SETTINGS/halvane.log")), "in the second [INFO]\n");

    // A batch keeps the file the name leads to when it starts: not the one
    // of the folder left, nor a removed one.
    {
        InDir in(first.path);
        Logger::Batch batch;
        logger.log(Logger::MessageInfo, "batched in the first");
    }
    EXPECT_EQ(unstamped(first.read("SETTINGS/halvane.log")), "in the first [INFO]\nbatched in the first [INFO]\n");
    EXPECT_EQ(unstamped(second.read("SETTINGS/halvane.log")), "in the second [INFO]\n");
    {
        InDir in(first.path);
        ASSERT_EQ(::unlink("SETTINGS/halvane.log"), 0);
        Logger::Batch batch;
        logger.log(Logger::MessageInfo, "batched after the removal");
    }
    EXPECT_EQ(unstamped(first.read("SETTINGS/halvane.log")), "batched after the removal [INFO]\n");
}

// A process that dies while lines are gathered still leaves them in the
// file; a forked child neither loses nor repeats its parent's lines.
TEST(Logger, CrashesAndForksInsideABatchLoseAndRepeatNothing)
{
    const struct {
        const char* how;
        void (*die)();
    } deaths[] = {
        {"abort", [] { std::abort(); }},
        {"a fault", [] {
             volatile int* nowhere = nullptr;
             *nowhere = 1;
         }},
        {"a sent signal", [] { ::kill(::getpid(), SIGBUS); }},
    };
    for (const auto& death : deaths) {
        FreshLog log;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            struct rlimit none {};
            ::setrlimit(RLIMIT_CORE, &none);
            Logger::Batch batch;
            for (int i = 0; i < 100; ++i) logger.log(Logger::MessageInfo, "before the end ", i);
            death.die();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << death.how;
        const std::string text = log.text();
        EXPECT_NE(text.find("before the end 0 [INFO]\n"), std::string::npos) << death.how;
        EXPECT_NE(text.find("before the end 99 [INFO]\n"), std::string::npos) << death.how;
    }

    FreshLog log;
    {
        Logger::Batch batch;
        logger.log(Logger::MessageInfo, "parent before");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            logger.log(Logger::MessageInfo, "child");
            std::exit(0);  // the normal end, which writes what the child gathered
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        logger.log(Logger::MessageInfo, "parent after");
    }
    EXPECT_EQ(log.text(), "parent before [INFO]\nchild [INFO]\nparent after [INFO]\n");
}
