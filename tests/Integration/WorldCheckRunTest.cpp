#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <string>

// `gloamery --check` on the demo world: clean. On a copy with one broken file
// of each sort, every problem on its line, and status 1.

TEST(WorldCheck, TheDemoIsClean)
{
    TempDir dir;
    RunResult r = runGame(dir, "--check --data '" + std::string(DEMO_DIR) + "'", "", "", true);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "0 errors, 0 warnings\n");
}

TEST(WorldCheck, EveryProblemOfABrokenCopyOnItsLine)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    dir.write("world/SETTINGS/broken.xml",
              "<game>\n"
              "  <include filePath=\"SETTINGS/missing.xml\" />\n"
              "  <include filePath=\"SETTINGS/broken.xml\" />\n"
              "  <include filePath=\"SETTINGS/truncated.xml\" />\n"
              "  <variable name=\"curtainOpen\" value=\"0\" />\n"
              "  <resources>\n"
              "    <image name=\"studyRoom\" filePath=\"GRAPH/STUDY/lamp.png\" />\n"
              "    <image name=\"nothing\" filePath=\"GRAPH/none.png\" />\n"
              "    <imag name=\"typo\" filePath=\"GRAPH/STUDY/lamp.png\" />\n"
              "  </resources>\n"
              "  <scene name=\"attic\" background=\"studyRoom\">\n"
              "    <frame name=\"INV\" />\n"
              "    <item name=\"box\"><actHide><conClicked /></actHide></item>\n"
              "    <itme name=\"x\" />\n"
              "    <item name=\"door\"><actChangeScene scene=\"cellar\" /></item>\n"
              "  </scene>\n"
              "  <scene name=\"vault\" chapter=\"4\">\n"
              "    <popup name=\"safe\" />\n"
              "  </scene>\n"
              "</game>\n");
    dir.write("world/SETTINGS/truncated.xml", "<game>\n  <variable name=\"a\"");
    std::string game = dir.read("world/SETTINGS/game.xml");
    const std::string library = "  <include filePath=\"SETTINGS/library.xml\" />\n";
    ASSERT_NE(game.find(library), std::string::npos);
    game.insert(game.find(library) + library.size(), "  <include filePath=\"SETTINGS/broken.xml\" />\n");
    dir.write("world/SETTINGS/game.xml", game);
    std::string resources = dir.read("world/SETTINGS/resources.xml");
    resources.replace(resources.find("name=\"cursorHand\""), 17, "name=\"cursorHnd\"");
    dir.write("world/SETTINGS/resources.xml", resources);

    RunResult r = runGame(dir, "--check --data world", "", "", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "SETTINGS/broken.xml:2: the included file 'SETTINGS/missing.xml' is missing\n"
              "SETTINGS/broken.xml:3: 'SETTINGS/broken.xml' includes itself (an include cycle)\n"
              "SETTINGS/truncated.xml:2:13: not well-formed XML (Error parsing Element.)\n"
              "SETTINGS/broken.xml:5: the variable 'curtainOpen' is declared twice\n"
              "SETTINGS/broken.xml:7: the resource name 'studyRoom' is used twice\n"
              "SETTINGS/broken.xml:7: the file 'GRAPH/STUDY/lamp.png' is listed twice\n"
              "SETTINGS/broken.xml:8: the image 'nothing' has no file 'GRAPH/none.png'\n"
              "SETTINGS/broken.xml:9: unknown element 'imag' in 'resources' (did you mean image?)\n"
              "SETTINGS/broken.xml:12: the frame name 'INV' is the game's own; choose another\n"
              "SETTINGS/broken.xml:13: unknown element 'conClicked' among the conditions of an action (did you "
              "mean condClicked?)\n"
              "SETTINGS/broken.xml:14: unknown element 'itme' in the scene 'attic' (did you mean item?)\n"
              "SETTINGS/game.xml: warning: the interface's image 'cursorHand' is not in the resource list\n"
              "SETTINGS/broken.xml:18: warning: the popup 'safe' has no item 'safeClose' to close by\n"
              "SETTINGS/game.xml: warning: chapter 4 has no song: no music 'song4'\n"
              "SETTINGS/broken.xml:15: the scene change names 'cellar', which is no scene\n"
              "SETTINGS/game.xml: warning: no scene change reaches the scene 'attic' from 'mainMenu'\n"
              "SETTINGS/game.xml: warning: no scene change reaches the scene 'vault' from 'mainMenu'\n"
              "12 errors, 5 warnings\n");
    // Nothing was drawn or written: no window, no traces, no save folder.
    EXPECT_FALSE(dir.exists("save"));
}
