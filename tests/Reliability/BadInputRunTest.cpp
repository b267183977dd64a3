// Whole runs of the program on hostile worlds and settings: each ends its
// script with status 0 or reports the problem, without writing outside.
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BadInputRun : public ::testing::Test {
protected:
    void SetUp() override { copyFixture(dir, "skeleton"); }
    void world(const std::string& body)
    {
        dir.write("world/SETTINGS/game.xml", "<game><scene name=\"mainMenu\">" + body + "</scene></game>");
    }
    TempDir dir;
};

} // namespace

// Names that are not UTF-8 reach the dump with U+FFFD in place of each bad
// sequence; the run goes on.
TEST_F(BadInputRun, ADumpReplacesInvalidUtf8)
{
    dir.write("world/SETTINGS/game.xml",
              "<game><variable name=\"v\xff\" value=\"1\"/><scene name=\"mainMenu\"><frame name=\"f\xc3\">"
              "<item name=\"cut\xe2\x82\" x=\"1\" y=\"2\"/></frame></scene></game>");
    RunResult r = playScript(dir, "frames 2\ndump d.json\nframes 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string dump = dir.read("d.json");
    for (const char* name : {"\"v\xef\xbf\xbd\"", "\"f\xef\xbf\xbd\"", "\"cut\xef\xbf\xbd\""})
        EXPECT_NE(dump.find(name), std::string::npos) << name << "\n" << dump;
}
