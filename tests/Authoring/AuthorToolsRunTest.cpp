#include "support/RunProgram.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

// The tools for world authors, each through a headless script that presses
// its key, then a dump (its "author" field) or a screenshot: only with
// --author, and the screenshot key in any run.

namespace {

using nlohmann::json;

class AuthorTools : public testing::Test {
protected:
    TempDir dir;

    void SetUp() override
    {
        const std::string cmd = "cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file("world") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    RunResult play(const std::string& script, const std::string& options = "--author")
    {
        return playScript(dir, script, options);
    }
    json dump(const std::string& name)
    {
        json j = json::parse(dir.read(name), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << name;
        return j;
    }
    int variable(const json& dump, const std::string& name)
    {
        for (const auto& v : dump.at("variables"))
            if (v.at("name") == name) return v.at("value").get<int>();
        ADD_FAILURE() << "no variable " << name;
        return -1;
    }
    // Pixels of exactly that colour (0xRRGGBB) in a screenshot.
    int pixelsOf(const std::string& shot, uint32_t rgb)
    {
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, dir.file(shot).c_str(), 0);
        if (!bitmap) {
            ADD_FAILURE() << "no screenshot " << shot;
            return -1;
        }
        int n = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y)
            for (unsigned x = 0; x < FreeImage_GetWidth(bitmap); ++x) {
                RGBQUAD c;
                FreeImage_GetPixelColor(bitmap, x, y, &c);
                n += ((uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue) == rgb;
            }
        FreeImage_Unload(bitmap);
        return n;
    }
};

} // namespace

// F1: every item that can take a click outlined, and in a corner the frame
// under the mouse and what a click would reach; each prediction is then
// clicked, and the click reaches just that (over the scene, a popup and the
// bar alike).
TEST_F(AuthorTools, TheHotspotViewNamesWhatAClickReaches)
{
    struct Case {
        int x, y;
        const char* under;
        const char* item;
        const char* closes;      // the popup the item closes, or ""
        std::string effect;      // a variable the click sets to 1, or "popup" / "menu"
    };
    const Case cases[] = {
        {713, 400, "study", "lamp", "", "lampOn"},
        {175, 405, "study", "curtain", "", "curtainOpen"},
        {300, 600, "study", "cat", "", "catSpot"},
        {820, 496, "study", "deskDrawer", "", "popup"},
        // The drawer's popup is open now: its close item outside it.
        {950, 200, "study", "drawerPopupClose", "drawerPopup", "closed"},
        {60, 750, "INV", "invMenuButton", "", "menu"},
    };
    std::string script = "frames 90\nscreenshot plain.png\nkey F1\nframes 40\n";
    int n = 0;
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        script += "move " + at + "\nframes 2\ndump before" + std::to_string(n) + ".json\nscreenshot shot" +
                  std::to_string(n) + ".png\nclick " + at + "\nframes 40\ndump after" + std::to_string(n) + ".json\n";
        ++n;
    }
    RunResult r = play(script, "--author --scene study");
    ASSERT_EQ(r.status, 0) << r.err;
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const json before = dump("before" + std::to_string(n) + ".json");
        const json after = dump("after" + std::to_string(n) + ".json");
        const json& hotspots = before.at("author").at("hotspots");
        EXPECT_TRUE(hotspots.at("shown").get<bool>());
        EXPECT_EQ(hotspots.at("mouse"), json::array({c.x, c.y}));
        EXPECT_EQ(hotspots.at("under"), c.under);
        EXPECT_EQ(hotspots.at("item"), c.item);
        EXPECT_EQ(hotspots.at("closes"), *c.closes ? json(c.closes) : json());
        if (c.effect == "popup" || c.effect == "closed") {
            bool open = false;
            for (const auto& p : after.at("popups"))
                if (p.at("name") == "drawerPopup") open = p.at("open").get<bool>();
            EXPECT_EQ(open, c.effect == "popup");
        } else if (c.effect == "menu") {
            EXPECT_EQ(after.at("nextScene"), "mainMenu");
        } else {
            EXPECT_EQ(variable(before, c.effect), 0);
            EXPECT_EQ(variable(after, c.effect), 1);
        }
        // The outline of the item a click goes to, thick, in its own colour;
        // none of it in the picture without the view.
        EXPECT_GT(pixelsOf("shot" + std::to_string(n) + ".png", 0xFFFF00), 100);
        ++n;
    }
    EXPECT_EQ(pixelsOf("plain.png", 0xFFFF00), 0);
    EXPECT_EQ(pixelsOf("plain.png", 0x30E0FF), 0);
    // The study's hidden note, dashed; with the popup open, the study's items
    // frozen under it, in grey.
    EXPECT_GT(pixelsOf("shot0.png", 0xFF9A20), 20);
    EXPECT_GT(pixelsOf("shot4.png", 0x8C8C8C), pixelsOf("shot0.png", 0x8C8C8C) + 200);
}

// F2: the list of scenes; Up, Down and Return (or a click on a name) enter a
// scene through the normal switch, so that its entry actions run; Escape
// closes the list, and neither the keys nor the clicks it used reach the game
// (the hall stays, though Escape goes to the main menu in the game).
TEST_F(AuthorTools, TheSceneListEntersAnyScene)
{
    RunResult r = play("frames 90\n"
                       "key F2\nframes 1\ndump open.json\nscreenshot list.png\n"
                       "key Down\nkey Return\nframes 60\ndump hall.json\n"
                       "key F2\nkey Escape\nframes 40\ndump escaped.json\n"
                       // The list's rows start at y 140, 22 apart: the fifth is the garden.
                       "key F2\nframes 1\nclick 500 239\nframes 60\ndump garden.json\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const json open = dump("open.json").at("author").at("scenes");
    EXPECT_TRUE(open.at("open").get<bool>());
    EXPECT_EQ(open.at("selected"), "mainMenu");
    EXPECT_EQ(open.at("scenes"), json::array({"mainMenu", "hall", "study", "library", "garden"}));
    const json hall = dump("hall.json");
    EXPECT_EQ(hall.at("activeScene"), "hall");
    EXPECT_FALSE(hall.at("author").at("scenes").at("open").get<bool>());
    // Its entry: the hall's own title and, later, its intro mark.
    EXPECT_EQ(hall.at("title").at("text"), "The hall of the Gloamery. Dr. Quillon is nowhere to be seen.");
    const json escaped = dump("escaped.json");
    EXPECT_EQ(escaped.at("activeScene"), "hall");
    EXPECT_EQ(escaped.at("nextScene"), "hall");
    EXPECT_FALSE(escaped.at("author").at("scenes").at("open").get<bool>());
    // A scene of another chapter comes with that chapter's pictures.
    const json garden = dump("garden.json");
    EXPECT_EQ(garden.at("activeScene"), "garden");
    EXPECT_EQ(garden.at("activeChapter"), 2);
    EXPECT_EQ(garden.at("title").at("text"), "The garden, under a full moon.");
}

// --scene enters a scene once the game runs, through the same switch; a
// name that is no scene lists the world's scenes and ends with status 2, and
// without --author the option is refused.
TEST_F(AuthorTools, TheSceneOptionEntersAtStart)
{
    RunResult r = play("frames 120\ndump start.json\n", "--author --scene hall");
    ASSERT_EQ(r.status, 0) << r.err;
    const json start = dump("start.json");
    EXPECT_EQ(start.at("activeScene"), "hall");
    EXPECT_EQ(start.at("title").at("text"), "The hall of the Gloamery. Dr. Quillon is nowhere to be seen.");

    RunResult none = play("frames 10\n", "--author --scene attic");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("gloamery: --scene: the world has no scene 'attic'; its scenes are mainMenu, hall, study, "
                            "library, garden\n"),
              std::string::npos)
        << none.err;
    RunResult player = play("frames 10\n", "--scene hall");
    EXPECT_EQ(player.status, 2);
    EXPECT_NE(player.err.find("--scene is one of the authoring tools: give --author with it"), std::string::npos)
        << player.err;
}

// F3: the variables changed lately (kept before the panel shows), the held
// item, the open popups and the hint meter, over the game.
TEST_F(AuthorTools, TheStatePanelShowsWhatChanged)
{
    RunResult r = play("frames 90\nclick 713 400\nframes 5\nclick 175 405\nframes 5\nclick 820 496\nframes 40\n"
                       "screenshot without.png\nkey F3\nframes 2\ndump state.json\nscreenshot with.png\n",
                       "--author --scene study");
    ASSERT_EQ(r.status, 0) << r.err;
    const json state = dump("state.json").at("author").at("state");
    EXPECT_TRUE(state.at("shown").get<bool>());
    std::vector<std::string> changed;
    for (const auto& c : state.at("changes")) {
        changed.push_back(c.at("name"));
        EXPECT_EQ(c.at("from"), 0);
        EXPECT_EQ(c.at("to"), 1);
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"lampOn", "curtainOpen"}));
    EXPECT_EQ(state.at("held"), json());
    EXPECT_EQ(state.at("openPopups"), json::array({"drawerPopup"}));
    // The panel's white text over the picture.
    EXPECT_GT(pixelsOf("with.png", 0xFFFFFF), pixelsOf("without.png", 0xFFFFFF) + 200);
}

// F5: the world's files are read again and the active scene entered again
// through the normal switch (the hall's entry shows its title again), the
// variables keeping their values; what the check finds is said as the
// checker says it.
TEST_F(AuthorTools, ReloadingReadsTheWorldAgainAndKeepsTheVariables)
{
    RunResult r = play("frames 490\ndump before.json\nkey F5\nframes 3\ndump after.json\n", "--author --scene hall");
    ASSERT_EQ(r.status, 0) << r.err;
    const json before = dump("before.json"), after = dump("after.json");
    EXPECT_EQ(variable(before, "hallIntro"), 1);
    EXPECT_FALSE(before.at("title").at("visible").get<bool>());
    EXPECT_EQ(after.at("activeScene"), "hall");
    EXPECT_EQ(variable(after, "hallIntro"), 1);
    EXPECT_TRUE(after.at("title").at("visible").get<bool>());
    EXPECT_EQ(after.at("title").at("text"), "The hall of the Gloamery. Dr. Quillon is nowhere to be seen.");
    const json& reload = after.at("author").at("reload");
    EXPECT_EQ(reload.at("done"), 1);
    EXPECT_EQ(reload.at("refused"), 0);
    EXPECT_EQ(reload.at("problems"), json::array());
    EXPECT_EQ(after.at("author").at("message"), "F5: the world is read again (0 errors, 0 warnings)");
    EXPECT_EQ(r.err, "gloamery: F5: the world is read again: 0 errors, 0 warnings\n");
    // Every item of the world, read again.
    EXPECT_EQ(after.at("items").size(), before.at("items").size());
}

// A world whose files no longer read as a world (here a broken file it
// includes) is not read again: the problem is said, and the world running
// stays as it was.
TEST_F(AuthorTools, AWorldThatNoLongerReadsIsNotReadAgain)
{
    dir.write("world/SETTINGS/broken.xml", "<game>\n  <variable name=\"late\" value=\"1\">\n</game>\n");
    std::string game = dir.read("world/SETTINGS/game.xml");
    game.insert(game.rfind("</game>"), "  <include filePath=\"SETTINGS/broken.xml\" />\n");
    dir.write("world/SETTINGS/game.xml", game);
    RunResult r = play("frames 90\nclick 713 400\nframes 60\ndump before.json\nkey F5\nframes 3\ndump after.json\n",
                       "--author --scene study");
    ASSERT_EQ(r.status, 0) << r.err;
    const json before = dump("before.json"), after = dump("after.json");
    EXPECT_EQ(after.at("activeScene"), "study");
    EXPECT_EQ(variable(after, "lampOn"), 1);
    EXPECT_EQ(after.at("variables"), before.at("variables"));
    const json& reload = after.at("author").at("reload");
    EXPECT_EQ(reload.at("done"), 0);
    EXPECT_EQ(reload.at("refused"), 1);
    const std::string broken = "SETTINGS/broken.xml:3:1: not well-formed XML (Error reading end tag.; <variable> of "
                               "line 2 is not closed)";
    EXPECT_EQ(reload.at("problems"), json::array({broken}));
    EXPECT_NE(r.err.find("gloamery: F5: " + broken + "\ngloamery: F5: the world's files do not read as a world; the "
                         "world running stays as it was\n"),
              std::string::npos)
        << r.err;
}

// F8: the developer's shortcut gathers the hidden-object scene's objects and
// marks the scene cheated.
TEST_F(AuthorTools, TheDevelopersShortcutGathersTheScenesItems)
{
    RunResult r = play("frames 120\nkey F8\nframes 2\ndump gathered.json\n", "--author --scene library");
    ASSERT_EQ(r.status, 0) << r.err;
    const json gathered = dump("gathered.json");
    EXPECT_EQ(gathered.at("activeScene"), "library");
    EXPECT_EQ(gathered.at("author").at("gathered"), 1);
    for (const char* object : {"libKey", "libLens", "libWatch", "libCandle", "libFeather", "libTeacup"}) {
        bool revealed = false;
        for (const auto& item : gathered.at("items"))
            if (item.at("name") == object) revealed = item.at("revealed").get<bool>();
        EXPECT_TRUE(revealed) << object;
    }
}

// F12 in any run: a PNG of the picture in the save folder, named by the date
// and time (a second one in the same second gets a number), said on the
// terminal.
TEST_F(AuthorTools, TheScreenshotKeyWorksInEveryRun)
{
    RunResult r = play("frames 90\nkey F12\nkey F12\nframes 1\n", "");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string shots = commandOutput("cd '" + dir.file("save") + "' && ls screenshot-*.png");
    std::vector<std::string> names;
    for (size_t at = 0; at < shots.size(); at = shots.find('\n', at) + 1) names.push_back(shots.substr(at, shots.find('\n', at) - at));
    ASSERT_EQ(names.size(), 2u) << shots;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // screenshot-YYYY-MM-DD-HHMMSS.png, or -2.png after it
        EXPECT_TRUE(name.size() == 32 || name.size() == 34);
        EXPECT_NE(r.err.find("gloamery: screenshot saved: " + dir.file("save/" + name) + "\n"), std::string::npos) << r.err;
        FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, dir.file("save/" + name).c_str(), 0);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(bitmap), 1024u);
        EXPECT_EQ(FreeImage_GetHeight(bitmap), 768u);
        FreeImage_Unload(bitmap);
    }
    // Nothing is left half-written beside them.
    EXPECT_EQ(commandOutput("cd '" + dir.file("save") + "' && ls -A | grep '\\.tmp$'"), "");
}

// Without --author the tools' keys do nothing: the run ends as one that
// pressed keys the game does not use, and its dump has no "author" field.
TEST_F(AuthorTools, AuthorKeysDoNothingInAPlayersRun)
{
    auto script = [](const std::vector<const char*>& keys) {
        std::string s = "frames 90\n";
        for (const char* key : keys) s += std::string("key ") + key + "\nframes 30\n";
        return s + "key Down\nkey Return\nframes 60\ndump end.json\nscreenshot end.png\n";
    };
    ASSERT_EQ(play(script({"F1", "F2", "F3", "F5", "F8"}), "").status, 0);
    const std::string authorKeys = dir.read("end.json");
    const std::string authorShot = dir.read("end.png");
    ASSERT_EQ(play(script({"F6", "F7", "F9", "F10", "F11"}), "").status, 0);
    EXPECT_EQ(authorKeys, dir.read("end.json"));
    EXPECT_EQ(authorShot, dir.read("end.png"));
    EXPECT_FALSE(dump("end.json").contains("author"));
}

// demo/scripts/author.txt, the README's walk through the tools, played as it stands.
TEST_F(AuthorTools, TheDemosAuthorScriptShowsEachTool)
{
    RunResult r = runGame(dir, "--headless --author --data world --save-dir save --script world/scripts/author.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dump("author-hotspots.json").at("author").at("hotspots").at("item"), "menuPlay");
    const json study = dump("author-study.json");
    EXPECT_EQ(study.at("activeScene"), "study");
    EXPECT_EQ(study.at("title").at("text"), "Dr. Quillon's study. His desk drawer is locked.");
    EXPECT_EQ(dump("author-popup.json").at("author").at("hotspots").at("closes"), "drawerPopup");
    const json state = dump("author-state.json").at("author").at("state");
    ASSERT_EQ(state.at("changes").size(), 1u);
    EXPECT_EQ(state.at("changes")[0].at("name"), "lampOn");
    const json reloaded = dump("author-reloaded.json");
    EXPECT_EQ(reloaded.at("author").at("reload").at("done"), 1);
    EXPECT_EQ(variable(reloaded, "lampOn"), 1);
    const json gathered = dump("author-gathered.json");
    EXPECT_EQ(gathered.at("activeScene"), "library");
    EXPECT_EQ(gathered.at("author").at("gathered"), 1);
    EXPECT_EQ(gathered.at("author").at("screenshots").size(), 0u);
    EXPECT_NE(commandOutput("ls '" + dir.file("save") + "'").find("screenshot-"), std::string::npos);
    for (const char* shot : {"author-hotspots.png", "author-scenes.png", "author-popup.png", "author-state.png",
                             "author-gathered.png"})
        EXPECT_TRUE(dir.exists(shot)) << shot;
}
