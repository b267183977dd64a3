// XML files ending in a cut-off UTF-8 sequence: the parser steps past the
// last byte of such text, so it must get padding there. Valgrind sees the
// real program's reads.
#include "support/RunProgram.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

TEST(TruncatedUtf8Run, NoFileIsReadPastItsEnd)
{
#ifdef LUMO_SANITIZED
    GTEST_SKIP() << "valgrind does not run programs built with sanitizers";
#endif
    if (std::system("command -v valgrind >/dev/null 2>&1") != 0) GTEST_SKIP() << "valgrind is not installed";
    TempDir dir;
    copyFixture(dir, "skeleton");
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string config = TempDir::readFile(dir.file("world/SETTINGS/config.xml"));
    dir.write("world/SETTINGS/config.xml", declaration + config.substr(config.find("<config")) + "\xe0");
    dir.write("world/SETTINGS/options.xml", declaration + "<options musicVolume=\"0.5\"/>\xf0\x9f");
    dir.write("world/SETTINGS/errorMessages.xml", declaration + "<errorMessages>\xe2\x82");
    dir.write("world/SETTINGS/game.xml", declaration + "<game><scene name=\"mainMenu\"/></game>\xe0");
    dir.write("script.txt", "frames 2\n");
    RunResult r = runGame(dir, "--headless --data world --save-dir save --script script.txt", "",
                          "valgrind -q --error-exitcode=99");
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 3000);
    EXPECT_EQ(r.err.find("Invalid read"), std::string::npos) << r.err.substr(0, 3000);
}
