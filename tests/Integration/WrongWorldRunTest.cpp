#include "support/RunProgram.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// What a world author sees on the terminal when the world is wrong: one line
// per problem, naming the file (with line and column for broken XML) and what
// the game does instead; the engine's traces go to the save folder's files.

namespace {

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

void copyDemo(const TempDir& dir)
{
    std::string cmd = "cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

} // namespace

TEST(WrongWorld, EachProblemIsOneLineOnTheTerminal)
{
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> make;
        std::vector<std::string> lines;
        // Without a world to play the program ends at once with status 1.
        int status;
        std::string data = "--data world ";
    };
    const Case cases[] = {
        {"an empty folder",
         [](const TempDir& d) { d.write("world/.keep", ""); },
         {"gloamery: SETTINGS/config.xml is missing; the game runs on its default settings\n",
          "gloamery: SETTINGS/game.xml cannot be read: No such file or directory; there is no world to play\n"},
         1},
        {"no --data, started outside a world",
         [](const TempDir& d) { d.write("notes.txt", ""); },
         {"gloamery: SETTINGS/game.xml cannot be read: No such file or directory; there is no world to play (start "
          "gloamery in a world's folder, or name the folder with --data DIR)\n"},
         1, ""},
        {"no game.xml",
         [](const TempDir& d) {
             copyDemo(d);
             std::remove(d.file("world/SETTINGS/game.xml").c_str());
         },
         {"gloamery: SETTINGS/game.xml cannot be read: No such file or directory; there is no world to play\n"},
         1},
        {"no start scene",
         [](const TempDir& d) {
             copyDemo(d);
             std::string cmd = "sed -i 's/mainMenuScene=\"mainMenu\"/mainMenuScene=\"attic\"/' '" +
                               d.file("world/SETTINGS/config.xml") + "'";
             ASSERT_EQ(std::system(cmd.c_str()), 0);
         },
         {"gloamery: the world has no scene 'attic' (mainMenuScene of SETTINGS/config.xml) to start in; there is "
          "nothing to play\n"},
         1},
        {"a truncated config.xml",
         [](const TempDir& d) {
             copyDemo(d);
             d.write("world/SETTINGS/config.xml", "<?xml version=\"1.0\" ?>\n<config usingLog=\"true\" skipLo");
         },
         {"gloamery: SETTINGS/config.xml:2:25: not well-formed XML (Error reading Attributes.); the game runs on its "
          "default settings\n"},
         0},
        {"a broken included file",
         [](const TempDir& d) {
             copyDemo(d);
             d.write("world/SETTINGS/study.xml", "<game>\n  <variable name=\"a\" value=\"1\">\n</game>\n");
         },
         {"gloamery: SETTINGS/study.xml:3:1: not well-formed XML (Error reading end tag.; <variable> of line 2 is "
          "not closed); it is skipped\n"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        RunResult r = runGame(dir, "--headless " + c.data + "--save-dir save --frames 5", "", "", true);
        EXPECT_EQ(r.status, c.status) << r.err;
        for (const std::string& line : c.lines) EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
        // Nothing but notices on the terminal; the traces are in the files.
        EXPECT_EQ(r.out, "");
        for (size_t at = 0; at < r.err.size(); at = r.err.find('\n', at) + 1)
            EXPECT_EQ(r.err.compare(at, 10, "gloamery: "), 0) << r.err.substr(at, r.err.find('\n', at) - at);
        std::string traces = dir.read("save/stdout.txt");
        EXPECT_NE(traces.find("Save folder:"), std::string::npos);
        EXPECT_LE(count(traces, "No active frame"), 1u);
        // The error file holds the notices too.
        EXPECT_NE(dir.read("save/stderr.txt").find(c.lines[0].substr(0, 30)), std::string::npos);
        // Nothing is played; without a world file no window is even opened.
        if (c.status == 1) {
            EXPECT_EQ(traces.find("Number of loaded resources:"), std::string::npos);
        }
        if (c.status == 1 && c.lines[0].find("game.xml") != std::string::npos) {
            EXPECT_EQ(traces.find("Render device:"), std::string::npos);
        }
    }
}

// --verbose keeps the traces on the terminal, and no trace files are written.
TEST(WrongWorld, VerboseKeepsTheTracesOnTheTerminal)
{
    TempDir dir;
    copyDemo(dir);
    RunResult quiet = runGame(dir, "--headless --data world --save-dir save --frames 5", "", "", true);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(dir.read("save/stdout.txt").find("Loaded Texture: '"), std::string::npos);
    TempDir dir2;
    copyDemo(dir2);
    RunResult loud = runGame(dir2, "--headless --data world --save-dir save --frames 5");
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.out.find("Loaded Texture: '"), std::string::npos);
    EXPECT_FALSE(dir2.exists("save/stdout.txt"));
}

// A display that is named but does not answer: said with its name, and the
// program ends with status 1 before reading the world.
TEST(WrongWorld, AnUnreachableDisplayEndsTheProgram)
{
    TempDir dir;
    copyDemo(dir);
    RunResult r = runGame(dir, "--data world --save-dir save --frames 5", "SDL_VIDEODRIVER= DISPLAY=:4999", "", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("gloamery: cannot open the display ':4999' (no X server answers there); the game needs a "
                         "window (--headless plays a script without one)\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.read("save/stdout.txt").find("Failed to load texture"), std::string::npos);
}

// A script's clicks and keys during the loading screen's fade are lost; the
// script player says so, naming each such line once, and nothing for later ones.
TEST(WrongWorld, AnEarlyScriptedClickIsWarnedOf)
{
    TempDir dir;
    copyDemo(dir);
    // Started in the study, whose curtain takes the later click.
    std::string config = dir.read("world/SETTINGS/config.xml");
    const std::string menu = "mainMenuScene=\"mainMenu\"";
    config.replace(config.find(menu), menu.size(), "mainMenuScene=\"study\"");
    dir.write("world/SETTINGS/config.xml", config);
    dir.write("script.txt", "click 200 250\nmove 10 10\nkey A\nframes 90\nclick 200 250\ndump end.json\n");
    RunResult r = runGame(dir, "--headless --data world --save-dir save --script script.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("config.xml"), std::string::npos) << r.err;
    const std::string warning = ": warning: this click comes while the loading screen fades out";
    EXPECT_EQ(count(r.err, warning), 1u) << r.err;
    EXPECT_NE(r.err.find("script.txt:1" + warning), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("script.txt:3: warning: this key comes while"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("script.txt:2:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("script.txt:5:"), std::string::npos) << r.err;
    // The later click did reach the curtain.
    EXPECT_NE(dir.read("end.json").find("\"name\": \"curtainOpen\",\n      \"value\": 1"), std::string::npos);
}

// What the game reads past without a word (a misspelt condition keeps its
// action running every pass, as worlds may rely on) is counted while the world
// loads and said in one line: how many, the first with its file and line, and
// the check to run for the rest. A clean world says nothing (above).
TEST(WrongWorld, SlipsTheGameReadsPastAreSaidInOneLine)
{
    struct Case {
        const char* name;
        const char* scene;
        std::string line;
    };
    const Case cases[] = {
        {"a misspelt condition",
         "  <scene name=\"porch\">\n"
         "    <item name=\"bell\"><actIncVariable variable=\"rings\"><conClicked /></actIncVariable></item>\n"
         "  </scene>\n",
         "gloamery: the world's files hold 1 problem that the game reads past without a word; it is "
         "SETTINGS/slips.xml:4: unknown element 'conClicked' among the conditions of an action (did you mean "
         "condClicked?); run 'gloamery --check --data world' for the whole check\n"},
        {"a value, a name, an attribute and a flag",
         "  <scene name=\"porch\">\n"
         "    <item name=\"bell\" x=\"1O\" hiden=\"true\">\n"
         "      <actIncVariable variable=\"rinsg\"><condClicked negative=\"yes\" /></actIncVariable>\n"
         "    </item>\n"
         "  </scene>\n",
         "gloamery: the world's files hold 4 problems that the game reads past without a word; the first: "
         "SETTINGS/slips.xml:4: the attribute 'x' of 'item' 'bell' is not a number: '1O' (read as 1); run "
         "'gloamery --check --data world' for the rest\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        copyDemo(dir);
        dir.write("world/SETTINGS/slips.xml",
                  std::string("<game>\n  <variable name=\"rings\" value=\"0\" />\n") + c.scene + "</game>\n");
        std::string game = dir.read("world/SETTINGS/game.xml");
        game.insert(game.rfind("</game>"), "  <include filePath=\"SETTINGS/slips.xml\" />\n");
        dir.write("world/SETTINGS/game.xml", game);
        dir.write("play.txt", "frames 5\ndump end.json\n");
        RunResult r = runGame(dir, "--headless --data world --save-dir save --script play.txt", "", "", true);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.line);
    }
}
