#ifndef TESTS_OWNPROCESS_H
#define TESTS_OWNPROCESS_H

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// For what holds only at the start of a process (the log's first line, for
// one), which the tests run before it in the same program have used up: the
// test runs again in a process of its own, this program started anew with
// only that test, and passes when it passes there.
//
//     if (!ownProcess::inside()) {
//         EXPECT_TRUE(ownProcess::passes());
//         return;
//     }
namespace ownProcess {

constexpr const char* kMark = "GLOAMERY_TEST_OWN_PROCESS";

inline bool inside() { return std::getenv(kMark) != nullptr; }

inline testing::AssertionResult passes()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return testing::AssertionFailure() << "not inside a test";
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) return testing::AssertionFailure() << "the test program is not found";
    exe[length] = '\0';
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const std::string mark = std::string(kMark) + "=1";
    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(mark.c_str()));
    env.push_back(nullptr);
    char* argv[] = {exe, const_cast<char*>(filter.c_str()), nullptr};

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return testing::AssertionFailure() << "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return testing::AssertionFailure() << "no fork";
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execve(exe, argv, env.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) said.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // The count makes sure the test ran at all, not that a filter matched nothing.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.find("[  PASSED  ] 1 test.") != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "in a process of its own:\n" << said;
}

} // namespace ownProcess

#endif
