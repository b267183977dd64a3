/*
 * Checks the world checker against worlds that are sound, very large or deliberately broken. Most
 * tests write a world into a temporary folder, run the program with --check and compare its exit
 * status and report; the scene-chain test calls WorldCheck directly, because it also needs the
 * count of work done. Reports name file and line, so the XML written here and the expected
 * messages belong together: a line added to or taken from a world moves the numbers after it.
 * Status 0 goes with a report without errors, status 1 with one that has some.
 */
#include "support/RunProgram.h"

#include "Authoring/WorldCheck.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace gloamery;

// `gloamery --check` on the demo world: clean. On a copy with one broken file
// of each sort, every problem on its line, and status 1.

TEST(WorldCheck, TheDemoIsClean)
{
    TempDir dir;
    // The demo is checked where it lies, without a copy; `dir` only gives the program a folder to
    // run in. The whole output is compared below, so a single extra line of any kind fails the
    // test.
    RunResult r = runGame(dir, "--check --data '" + std::string(DEMO_DIR) + "'", "", "", true);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "0 errors, 0 warnings\n");
}

// Twenty thousand scenes, each leading to the next (written last to first,
// so that no walk in reading order finds them early): the checks cost a few
// units of work a scene, and every scene is reached.
TEST(WorldCheck, TwentyThousandChainedScenesTakeWorkInProportion)
{
    const int scenes = 20000;
    TempDir dir;
    std::string game = "<game>\n<scene name=\"mainMenu\"><item name=\"go\"><actChangeScene scene=\"s0\" /></item></scene>\n";
    // Counting down puts s19999 first in the file and s0 last, while the links run upwards: s0
    // leads to s1, and s19999 wraps round to s0. A search that swept the file in order would find
    // one more scene per sweep, about 20000 sweeps over 20000 scenes.
    for (int i = scenes - 1; i >= 0; --i)
        game += "<scene name=\"s" + std::to_string(i) + "\"><item name=\"i" + std::to_string(i) +
                "\"><actChangeScene scene=\"s" + std::to_string(i + 1 < scenes ? i + 1 : 0) + "\"><condClicked />"
                "</actChangeScene></item></scene>\n";
    dir.write("SETTINGS/game.xml", game + "</game>\n");
    // The world path given to `run` is relative, so the test has to stand in the folder first.
    // Being declared after `dir`, this object is also destroyed before it.
    InDir in(dir.path);
    WorldCheck check;
    check.run("SETTINGS/game.xml", "mainMenu");
    EXPECT_EQ(check.errors(), 0) << check.report();
    // An unreached scene is a warning and does not show in errors(), so the report is searched for
    // the wording of that warning.
    EXPECT_EQ(check.report().find("no scene change reaches"), std::string::npos);
    // The limit is 12 * 20000 = 240000 units. Counting work instead of seconds keeps the result
    // the same on a slow or busy machine; a quadratic walk would need hundreds of millions.
    EXPECT_LT(check.work(), 12LL * scenes);
}

// Files the game refuses to read, the checker reports: a folder, a device
// and a FIFO (which it never opens, so nothing waits on it).
TEST(WorldCheck, ResourceFilesTheGameRefusesAreErrors)
{
    TempDir dir;
    // Writing a file below it turns folder.png into a folder. This also creates world/GRAPH, which
    // has to exist before the next step, as mkfifo makes no parent folders.
    dir.write("world/GRAPH/folder.png/inside.txt", "");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a checker that opened it would hang. Mode 0600 lets the owner read it, so the refusal is
    // due to the kind of file and not to its permissions.
    ASSERT_EQ(::mkfifo(dir.file("world/GRAPH/fifo.png").c_str(), 0600), 0);
    dir.write("world/SETTINGS/game.xml",
              "<game>\n"
              "  <resources>\n"
              "    <image name=\"folder\" filePath=\"GRAPH/folder.png\" />\n"
              "    <image name=\"zero\" filePath=\"/dev/zero\" />\n"
              "    <image name=\"fifo\" filePath=\"GRAPH/fifo.png\" default=\"true\" />\n"
              "  </resources>\n"
              "  <scene name=\"mainMenu\" />\n"
              "</game>\n");
    RunResult r = runGame(dir, "--check --data world", "", "", true);
    EXPECT_EQ(r.status, 1);
    for (const char* line : {"SETTINGS/game.xml:3: the image 'folder' names 'GRAPH/folder.png', which",
                             "SETTINGS/game.xml:4: the image 'zero' names '/dev/zero', which",
                             "SETTINGS/game.xml:5: the image 'fifo' names 'GRAPH/fifo.png', which"})
        EXPECT_NE(r.out.find(std::string(line) + " is not a readable regular file (a folder, a device or a FIFO); the "
                                                 "game refuses it\n"),
                  std::string::npos)
            << line << "\n" << r.out;
    // The warning is only counted here, its text is not compared. The totals use the singular for
    // exactly one, hence "1 warning" beside "3 errors".
    EXPECT_NE(r.out.find("3 errors, 1 warning\n"), std::string::npos) << r.out;
}

// A folder without a world: that one error, not a list of everything it lacks.
TEST(WorldCheck, AFolderWithoutAWorldSaysSoOnce)
{
    TempDir dir;
    ASSERT_EQ(std::system(("mkdir -p '" + dir.file("empty") + "'").c_str()), 0);
    RunResult r = runGame(dir, "--check --data empty", "", "", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "SETTINGS/game.xml: the world file 'SETTINGS/game.xml' is missing\n1 error, 0 warnings\n");
    // An ordinary run keeps its log in the world's SETTINGS folder; a check must not create that
    // folder.
    EXPECT_FALSE(dir.exists("empty/SETTINGS"));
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
              // What only reading the world as the game does finds:
              "  <resources>\n"
              "    <image name=\"cracked\" filePath=\"GRAPH/cracked.png\" default=\"true\" />\n"
              "    <image name=\"later\" filePath=\"GRAPH/later.png\" startInChapter=\"3\" defualt=\"true\" />\n"
              "    <animation name=\"flicker\" filePath=\"GRAPH/flicker.txt\" />\n"
              "    <font name=\"scrawl\" filePath=\"FONTS/scrawl.txt\" />\n"
              "  </resources>\n"
              "  <scene name=\"crypt\" hiden=\"true\">\n"
              "    <item name=\"crate\" x=\"ten\" y=\"12\">\n"
              "      <actSetVariable variable=\"curtainOpen\" valeu=\"1\"><condClicked negtive=\"true\" /></actSetVariable>\n"
              "      <actShowPopup popup=\"crate\"><condClicked /></actShowPopup>\n"
              "      <actIncVariable variable=\"curtainOpen\" increment=\"2x\" />\n"
              "      <actShowPopup popup=\"cupboard\" />\n"
              "    </item>\n"
              "  </scene>\n"
              "</game>\n");
    // The PNG signature is correct and only what follows is not, so the picture has to be really
    // decoded to be found bad; a look at the first bytes would accept it. later.png does the same
    // with a bare GIF header.
    dir.write("world/GRAPH/cracked.png", "\x89PNG\r\n\x1a\nnot a picture at all");
    dir.write("world/GRAPH/later.png", "GIF89a but no more");
    // The animation lists two pictures, each followed by four numbers. The first exists in the
    // demo and the second does not, which gives "1 of its 2 frames" in the report.
    dir.write("world/GRAPH/flicker.txt", "100\n2\nGRAPH/STUDY/lamp.png\n0\n0\n10\n10\nGRAPH/gone.png\n0\n0\n10\n10\n");
    // Only this description is written, not the scrawl.ttf it names, so the report concerns the
    // font file and not the description.
    dir.write("world/FONTS/scrawl.txt", "FONTS/scrawl.ttf\nScrawl\n20\n");
    // The text stops inside a start tag. The report gives 2:13: after two spaces, "<variable"
    // fills columns 3 to 11 and a space column 12, so the attribute `name` begins at column 13.
    dir.write("world/SETTINGS/truncated.xml", "<game>\n  <variable name=\"a\"");
    std::string game = dir.read("world/SETTINGS/game.xml");
    const std::string library = "  <include filePath=\"SETTINGS/library.xml\" />\n";
    // Without this check a missing line would go unnoticed: npos plus the 46 characters of
    // `library` wraps round to 45, and the include would land in the middle of some other text.
    ASSERT_NE(game.find(library), std::string::npos);
    game.insert(game.find(library) + library.size(), "  <include filePath=\"SETTINGS/broken.xml\" />\n");
    dir.write("world/SETTINGS/game.xml", game);
    std::string resources = dir.read("world/SETTINGS/resources.xml");
    // The 17 characters replaced are name="cursorHand" with its quotes. Renaming the image leaves
    // the interface without it, which the report gives as a warning. Were the name not there,
    // replace would throw and fail the test.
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
              "SETTINGS/game.xml: warning: the resource list leaves out the interface's image 'cursorHand'\n"
              "SETTINGS/broken.xml:18: warning: the popup 'safe' has no item 'safeClose' to close by\n"
              "SETTINGS/game.xml: warning: chapter 4 has no song: no music 'song4'\n"
              "SETTINGS/game.xml: warning: no scene change reaches the scene 'attic' from 'mainMenu'\n"
              "SETTINGS/game.xml: warning: no scene change reaches the scene 'vault' from 'mainMenu'\n"
              "SETTINGS/game.xml: warning: no scene change reaches the scene 'crypt' from 'mainMenu'\n"
              // Found by the game's own loader:
              "SETTINGS/broken.xml:21: the image 'cracked' cannot be read from 'GRAPH/cracked.png'\n"
              "SETTINGS/broken.xml:22: unknown attribute 'defualt' of 'image' 'later' (did you mean default?)\n"
              "SETTINGS/broken.xml:26: unknown attribute 'hiden' of 'scene' 'crypt' (did you mean hidden?)\n"
              "SETTINGS/broken.xml:27: the attribute 'x' of 'item' 'crate' is not a number: 'ten' (read as 0)\n"
              "SETTINGS/broken.xml:28: unknown attribute 'negtive' of 'condClicked' (did you mean negative?)\n"
              "SETTINGS/broken.xml:28: unknown attribute 'valeu' of 'actSetVariable' (did you mean value?)\n"
              "SETTINGS/broken.xml:30: the attribute 'increment' of 'actIncVariable' is not a number: '2x' (read as "
              "2)\n"
              "SETTINGS/broken.xml:15: actChangeScene of item 'door' needs a scene, but 'cellar' names nothing\n"
              "SETTINGS/broken.xml:29: actShowPopup of item 'crate' needs a popup, but 'crate' is an item\n"
              "SETTINGS/broken.xml:31: actShowPopup of item 'crate' needs a popup, but 'cupboard' names nothing\n"
              "SETTINGS/broken.xml:22: the picture 'GRAPH/later.png' of the image 'later' cannot be decoded\n"
              "SETTINGS/broken.xml:23: the animation 'flicker' misses the pictures of 1 of its 2 frames\n"
              "SETTINGS/broken.xml:24: the font 'scrawl' names the font file 'FONTS/scrawl.ttf', which is missing or "
              "no font (a substitute face is drawn)\n"
              "24 errors, 6 warnings\n");
    // Nothing was drawn or written: no window, no traces, no save folder.
    EXPECT_FALSE(dir.exists("save"));
}

// A flag that is neither "true" nor "false" is read as the game reads it and
// reported where it stands, in every kind of element and in config.xml; a tag
// left open is reported at the line of its start tag too, by the checker as
// by the game at start-up.
TEST(WorldCheck, FlagsThatAreNeitherTrueNorFalseAndTagsLeftOpen)
{
    TempDir dir;
    ASSERT_EQ(std::system(("cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'").c_str()), 0);
    // The values are "1", "yes", "TRUE" and "True", all of which the report gives as read as
    // false: only the exact lower-case word counts as true. They sit on an image, a scene, an item
    // and a condition to cover the different kinds of element.
    dir.write("world/SETTINGS/flags.xml",
              "<game>\n"
              "  <resources>\n"
              "    <image name=\"porchIcon\" filePath=\"GRAPH/GAME/icon.bmp\" default=\"1\" />\n"
              "  </resources>\n"
              "  <scene name=\"porch\" hasInventory=\"yes\">\n"
              "    <item name=\"bell\" x=\"1\" y=\"2\" hidden=\"yes\" pixelCheckSkip=\"TRUE\">\n"
              "      <actHide><condClicked negative=\"True\" /></actHide>\n"
              "    </item>\n"
              "  </scene>\n"
              "</game>\n");
    dir.write("world/SETTINGS/open.xml",
              "<game>\n"
              "  <scene name=\"cellar\">\n"
              "    <item name=\"jar\" x=\"1\">\n"
              "      <actHide><condClicked /></actHide>\n"
              "  </scene>\n"
              "</game>\n");
    std::string game = dir.read("world/SETTINGS/game.xml");
    const std::string library = "  <include filePath=\"SETTINGS/library.xml\" />\n";
    ASSERT_NE(game.find(library), std::string::npos);
    // Both files go in by one insertion behind the library's include. open.xml cannot be parsed,
    // yet the flags in the other file must still be reported.
    game.insert(game.find(library) + library.size(),
                "  <include filePath=\"SETTINGS/flags.xml\" />\n  <include filePath=\"SETTINGS/open.xml\" />\n");
    dir.write("world/SETTINGS/game.xml", game);
    std::string config = dir.read("world/SETTINGS/config.xml");
    ASSERT_NE(config.find("skipLogo=\"false\""), std::string::npos);
    // The 16 characters replaced are skipLogo="false" with its quotes; the assertion above makes
    // sure they are there.
    config.replace(config.find("skipLogo=\"false\""), 16, "skipLogo=\"no\"");
    dir.write("world/SETTINGS/config.xml", config);

    const std::string open =
        "SETTINGS/open.xml:5:3: not well-formed XML (Error reading end tag.; <item> of line 3 is not closed)";
    RunResult r = runGame(dir, "--check --data world", "", "", true);
    EXPECT_EQ(r.status, 1) << r.out;
    // The entries are spelt out as std::string because a braced list in a range-for needs a single
    // element type; a bare literal next to `open` would not compile. Unlike the test before, this
    // one only asks that each line is present, so order, totals and other messages are left open.
    for (const std::string& line : {
             open,
             std::string("SETTINGS/config.xml:2: the attribute 'skipLogo' of 'config' is neither true nor false: 'no' "
                         "(read as false)"),
             std::string("SETTINGS/flags.xml:3: the attribute 'default' of 'image' 'porchIcon' is neither true nor "
                         "false: '1' (read as false)"),
             std::string("SETTINGS/flags.xml:5: the attribute 'hasInventory' of 'scene' 'porch' is neither true nor "
                         "false: 'yes' (read as false)"),
             std::string("SETTINGS/flags.xml:6: the attribute 'hidden' of 'item' 'bell' is neither true nor false: "
                         "'yes' (read as false)"),
             std::string("SETTINGS/flags.xml:6: the attribute 'pixelCheckSkip' of 'item' 'bell' is neither true nor "
                         "false: 'TRUE' (read as false)"),
             std::string("SETTINGS/flags.xml:7: the attribute 'negative' of 'condClicked' is neither true nor false: "
                         "'True' (read as false)"),
         })
        EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
    // The game says the broken file at start-up in the same words.
    RunResult play = runGame(dir, "--headless --data world --save-dir save --frames 2", "", "", true);
    // The start-up message wraps the checker's text, with the program's name in front and "it is
    // skipped" behind, so a change of wording in only one of the two fails here.
    EXPECT_NE(play.err.find("gloamery: " + open + "; it is skipped\n"), std::string::npos) << play.err;
}
