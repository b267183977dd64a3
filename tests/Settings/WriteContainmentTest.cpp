// Files the program writes under names that world data gives stay inside
// the world's folder: no "..", no absolute path, no symbolic link on the way
// or as the file.
#include "Base/Logger.h"
#include "Lumo/FileWriter.h"
#include "Settings/Options.h"
#include "support/EngineGivenBack.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace gloamery;

namespace {

class WriteContainment : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("outside/victim.txt", "precious");
        dir.write("world/SETTINGS/options.xml", "<options/>");
        ASSERT_EQ(::symlink("../../outside/victim.txt", dir.file("world/SETTINGS/link.xml").c_str()), 0);
        ASSERT_EQ(::symlink("../outside", dir.file("world/OUT").c_str()), 0);
        logger.logFile = dir.file("test.log");
        logger.usingLog = true;
    }
    void TearDown() override
    {
        logger.usingLog = false;
        logger.logFile = logBefore;
    }
    // The options ask the engine for its sound device.
    EngineGivenBack engineGivenBack;
    TempDir dir;
    const std::string logBefore = logger.logFile;
};

} // namespace

TEST_F(WriteContainment, OptionsAreWrittenOnlyInsideTheWorldFolder)
{
    const struct {
        std::string name;
        const char* why;  // null: written
    } cases[] = {
        {"../outside/victim.txt", "'..' leaves the folder"},
        {"SETTINGS/../../outside/victim.txt", "'..' leaves the folder"},
        {"SETTINGS\\..\\..\\outside\\victim.txt", "'..' leaves the folder"},
        {dir.file("outside/victim.txt"), "an absolute path leaves the folder"},
        {"SETTINGS/link.xml", "'./SETTINGS/link.xml' is a symbolic link"},
        {"OUT/victim.txt", "'./OUT' is a symbolic link"},
        {"OUT/new.xml", "'./OUT' is a symbolic link"},
        {"", "the name is empty"},
        {"SETTINGS/options.xml", nullptr},
        {"./SETTINGS//new.xml", nullptr},
    };
    InDir in(dir.file("world"));
    for (const auto& c : cases) {
        Options options(nullptr);
        EXPECT_EQ(options.saveXML(c.name.c_str()), c.why == nullptr) << c.name;
        if (c.why) {
            EXPECT_NE(dir.read("test.log").find("Options::saveXML() : '" + c.name + "' is not written: " + c.why),
                      std::string::npos)
                << c.name << "\n" << dir.read("test.log");
        }
    }
    EXPECT_EQ(dir.read("outside/victim.txt"), "precious");
    EXPECT_EQ(dir.entries("outside"), std::set<std::string>{"victim.txt"});
    EXPECT_EQ(dir.read("world/SETTINGS/new.xml").rfind("<?xml", 0), 0u);
}

// A world shipping its log as a symbolic link: the target is neither emptied
// nor written, and standard error says so once.
TEST_F(WriteContainment, TheLogIsNeverWrittenThroughALink)
{
    ASSERT_EQ(::symlink("../../outside/victim.txt", dir.file("world/SETTINGS/halvane.log").c_str()), 0);
    InDir in(dir.file("world"));
    logger.logFile = "SETTINGS/halvane.log";
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) logger.log(Logger::MessageInfo, "a line");
    logger.logFile = "OUT/log.txt";
    logger.log(Logger::MessageInfo, "a line");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dir.read("outside/victim.txt"), "precious");
    EXPECT_FALSE(dir.exists("outside/log.txt"));
    EXPECT_EQ(err, "gloamery: the log 'SETTINGS/halvane.log' is not written: './SETTINGS/halvane.log' is a symbolic "
                   "link\n");
}
