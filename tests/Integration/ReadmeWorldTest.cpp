#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <string>

// The README's minimal world runs as it stands: its shell block, run in a
// folder that sees the demo, makes a world that loads without a notice and
// whose lamp takes a click.
TEST(ReadmeWorld, RunsAsItStands)
{
    const std::string root = std::string(DEMO_DIR) + "/..";
    const std::string readme = TempDir::readFile(root + "/README.md");
    const size_t marker = readme.find("<!-- minimal-world");
    ASSERT_NE(marker, std::string::npos) << "the README lost its minimal world";
    const size_t start = readme.find("```sh\n", marker);
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("\n```", start + 6);
    ASSERT_NE(end, std::string::npos);
    TempDir dir;
    dir.write("make-world.sh", readme.substr(start + 6, end - start - 6) + "\n");
    std::string make = "cd '" + dir.path + "' && ln -s '" + std::string(DEMO_DIR) + "' demo && sh -e make-world.sh";
    ASSERT_EQ(std::system(make.c_str()), 0);
    dir.write("play.txt", "frames 90\nclick 713 400\ndump end.json\n");
    RunResult r = runGame(dir, "--headless --data myworld --save-dir save --script play.txt", "", "", true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(dir.read("end.json").find("\"name\": \"lampClicks\",\n      \"value\": 1"), std::string::npos)
        << dir.read("end.json");
}
