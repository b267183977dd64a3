/*
 * Checks how the configuration and the player's options are read from XML files and how the
 * options are written back. A test writes its input into a temporary folder, enters that folder
 * with InDir, and only then builds a Config or calls loadXML or saveXML, because the paths used
 * are relative to the working directory. Results are read from the object's fields, from the medal
 * thresholds and start scene that Config fills through pointers, and from the text of the log. The
 * logger is shared by the whole program, so the fixture redirects it before a test and puts its
 * path back afterwards.
 */
#include "Settings/Config.h"
#include "Settings/Options.h"
#include "Settings/MedalThresholds.h"
#include "Base/Logger.h"
#include "support/EngineGivenBack.h"
#include "support/TempDir.h"

#include <climits>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace gloamery;

namespace {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash matters: the expected usersFile is this string with "users.xml"
        // appended directly.
        saveFolder = dir.path + "/save/";
        logger.logFile = dir.file("test.log");
        logger.usingLog = true;
    }
    // The redirected log path lies inside this test's temporary folder, so a later test must not
    // inherit it.
    void TearDown() override
    {
        logger.usingLog = false;
        logger.logFile = logBefore;
    }
    // Reads the file afresh on each call, so a string taken earlier does not show lines logged
    // later.
    std::string logText() { return dir.read("test.log"); }

    // The options ask the engine for its sound device.
    EngineGivenBack engineGivenBack;
    TempDir dir;
    // Initialised while the fixture is constructed, which comes before SetUp, so it holds the path
    // from before the redirection.
    const std::string logBefore = logger.logFile;
    // What a configuration is made for and fills in: the save folder, the
    // medal levels and the start scene's name.
    std::string saveFolder;
    MedalThresholds thresholds;
    std::string startScene;
};

} // namespace

TEST_F(ConfigTest, MissingFileKeepsEveryDefault)
{
    InDir in(dir.path);
    Config c(saveFolder, &thresholds, &startScene);
    EXPECT_EQ(c.hintStartPercentage, 100.0f);
    EXPECT_EQ(c.titleTime, 3000);
    EXPECT_EQ(c.mainMenuScene, "mainMenu");
    EXPECT_EQ(c.gameFile, "SETTINGS/game.xml");
    EXPECT_EQ(c.optionsFile, "SETTINGS/options.xml");
    EXPECT_EQ(c.usersFile, saveFolder + "users.xml");
    // This is the configuration's own field. The logger was switched on by the fixture, which is
    // why the load error below still reaches the log.
    EXPECT_FALSE(c.usingLog);
    EXPECT_TRUE(c.pauseUntilItemReachesInventory);
    EXPECT_FALSE(c.skipLogo);
    EXPECT_EQ(c.getErrorMessage(), nullptr);
    EXPECT_NE(logText().find("Config::loadXML() : Failed to load SETTINGS/config.xml! [ERROR]"), std::string::npos);
}

TEST_F(ConfigTest, Table)
{
    // A row's check must match one of the branches below exactly; a row with any other string
    // would build the Config and assert nothing.
    const struct {
        const char* xml;
        const char* check;  // what to look at
    } cases[] = {
        {"<config usingLog=\"TRUE\"/>", "usingLog-false"},
        {"<config usingLog=\"1\"/>", "usingLog-false"},
        {"<config usingLog=\"true\"/>", "usingLog-true"},
        {"<config usersFile=\"elsewhere.xml\"/>", "users-in-save-folder"},
        {"<config titleTime=\"abc\" itemMoveSpeed=\"2.5x\"/>", "lenient-numbers"},
        {"<config chapterTimeSpent1=\"90\" hoItemsFoundNumber2=\"7\"/>", "thresholds"},
        {"<config skipLogo=\"true\" enableHintPreview=\"yes\" activeSceneName=\"hall\"/>", "flags"},
        {"<notconfig/>", "wrong-root"},
        {"<config titleTime=\"99999999999\" sceneBorder=\"-99999999999\" hoItemsFoundTime1=\"3000000\""
         " hoSceneFinishedIn2=\"-3000000\" chapterTimeSpent3=\"99999999999\"/>", "saturated-integers"},
        {"<config itemFadeSpeed=\"nan\" popupFadeSpeed=\"1e999\" itemMoveSpeed=\"-inf\"/>", "finite-floats"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // A fresh folder per row keeps one row's config.xml from reaching the next. The log still
        // goes to the fixture's own folder.
        TempDir world;
        world.write("SETTINGS/config.xml", c.xml);
        InDir in(world.path);
        // The thresholds outlive the rows, so both are set again each time. In the "thresholds"
        // row the 5 must be replaced by 90 * 1000 = 90000, while 42 must survive because its
        // attribute is absent.
        thresholds.chapterTimeSpent1 = 5;
        thresholds.hoSceneFinishedIn1 = 42;
        Config cfg(saveFolder, &thresholds, &startScene);
        std::string check = c.check;
        if (check == "usingLog-false") {
            EXPECT_FALSE(cfg.usingLog);
        }
        if (check == "usingLog-true") {
            EXPECT_TRUE(cfg.usingLog);
        }
        if (check == "users-in-save-folder") {
            EXPECT_EQ(cfg.usersFile, saveFolder + "users.xml");
        }
        if (check == "lenient-numbers") {
            // Text without a number gives 0, not the default of 3000, whereas "2.5x" keeps its
            // leading number.
            EXPECT_EQ(cfg.titleTime, 0);
            EXPECT_EQ(cfg.itemMoveSpeed, 2.5f);
        }
        if (check == "thresholds") {
            EXPECT_EQ(thresholds.chapterTimeSpent1, 90000);  // seconds to milliseconds
            EXPECT_EQ(thresholds.hoItemsFoundNumber2, 7);
            EXPECT_EQ(thresholds.hoSceneFinishedIn1, 42);   // absent: left alone
        }
        if (check == "flags") {
            EXPECT_TRUE(cfg.skipLogo);
            // Only "true" is shown to switch a flag on; "yes" reads as false and raises no
            // failure.
            EXPECT_FALSE(cfg.enableHintPreview);
            EXPECT_EQ(startScene, "hall");
        }
        if (check == "wrong-root") {
            // The root element has the wrong name, so the default stays.
            EXPECT_EQ(cfg.titleTime, 3000);
        }
        if (check == "saturated-integers") {
            // Beyond int, and seconds whose milliseconds are beyond int, stop at the limit.
            EXPECT_EQ(cfg.titleTime, INT_MAX);
            EXPECT_EQ(cfg.sceneBorder, INT_MIN);
            // 3000000 fits in an int, but as milliseconds it would be 3000000000, beyond the limit
            // of 2147483647. The saturation must therefore cover the multiplication as well as the
            // parsing.
            EXPECT_EQ(thresholds.hoItemsFoundTime1, INT_MAX);
            EXPECT_EQ(thresholds.hoSceneFinishedIn2, INT_MIN);
            EXPECT_EQ(thresholds.chapterTimeSpent3, INT_MAX);
        }
        if (check == "finite-floats") {
            // 1e999 is too large for a float, so it is treated like the written nan and -inf: the
            // result is 0, not the default.
            EXPECT_EQ(cfg.itemFadeSpeed, 0.0f);
            EXPECT_EQ(cfg.popupFadeSpeed, 0.0f);
            EXPECT_EQ(cfg.itemMoveSpeed, 0.0f);
        }
    }
}

TEST_F(ConfigTest, WarningsNameTheMissingAttributeButNotUsingLogOrThresholds)
{
    dir.write("SETTINGS/config.xml", "<config hintStartPercentage=\"50\"/>");
    InDir in(dir.path);
    Config c(saveFolder, &thresholds, &startScene);
    EXPECT_EQ(c.hintStartPercentage, 50.0f);
    std::string log = logText();
    EXPECT_EQ(log.find("Attribute 'hintStartPercentage' not found"), std::string::npos);
    EXPECT_NE(log.find("Config::read() : Attribute 'itemFadeSpeed' not found. Using default values. [WARNING]"),
              std::string::npos);
    EXPECT_NE(log.find("Attribute 'usersFile' not found"), std::string::npos);
    // The search text stops before "not found", so any message that names the attribute this way
    // would fail the test.
    EXPECT_EQ(log.find("Attribute 'usingLog'"), std::string::npos);
    EXPECT_EQ(log.find("Attribute 'chapterTimeSpent1'"), std::string::npos);
}

TEST_F(ConfigTest, ErrorMessagesInFileOrder)
{
    dir.write("SETTINGS/config.xml", "<config errorMessagesFile=\"SETTINGS/err.xml\"/>");
    dir.write("SETTINGS/err.xml",
              "<errorMessages><message value=\"one\"/><message/><other value=\"x\"/>"
              "<message value=\"two\"/></errorMessages>");
    InDir in(dir.path);
    Config c(saveFolder, &thresholds, &startScene);
    // Of the four children only two count: the message without a value is skipped with a warning,
    // and the element named "other" is not a message. The assertion stops the test here because
    // front() and back() need a list that is not empty.
    ASSERT_EQ(c.errorMessagesCount, 2);
    EXPECT_EQ(c.errorMessages.front(), "one");
    EXPECT_EQ(c.errorMessages.back(), "two");
    EXPECT_NE(logText().find("Attribute 'value' not found. Skipping... [WARNING]"), std::string::npos);
    // Which message comes back is left open, so repeated calls check only that each result belongs
    // to the pool.
    for (int i = 0; i < 20; ++i) {
        std::string m = c.getErrorMessage();
        EXPECT_TRUE(m == "one" || m == "two");
    }
}

TEST_F(ConfigTest, MalformedErrorMessagesLeaveThePoolEmpty)
{
    // In turn: a document cut off inside a tag, a well-formed one with the wrong root, and an
    // empty file.
    const char* bad[] = {"<errorMessages><message value=\"x\"", "<wrong><message value=\"x\"/></wrong>", ""};
    for (const char* text : bad) {
        TempDir world;
        world.write("SETTINGS/config.xml", "<config/>");
        world.write("SETTINGS/errorMessages.xml", text);
        InDir in(world.path);
        Config c(saveFolder, &thresholds, &startScene);
        EXPECT_EQ(c.errorMessagesCount, 0) << text;
        EXPECT_EQ(c.getErrorMessage(), nullptr);
    }
}

TEST_F(ConfigTest, OptionsReadWithWarningsAndLenientFullscreen)
{
    dir.write("SETTINGS/options.xml", "<options musicVolume=\"0.25\" fullscreen=\"yes\" gameWidth=\"800\"/>");
    InDir in(dir.path);
    Options o(nullptr);
    ASSERT_TRUE(o.loadXML("SETTINGS/options.xml"));
    EXPECT_EQ(o.musicVolume, 0.25f);
    EXPECT_EQ(o.soundVolume, 1.0f);
    // As in the configuration, "yes" does not count as true.
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.gameWidth, 800);
    EXPECT_EQ(o.gameHeight, 768);
    std::string log = logText();
    EXPECT_NE(log.find("Options::read() : Option 'soundVolume' not found. Using default values. [WARNING]"),
              std::string::npos);
    // A missing gameHeight falls back to 768 without a warning, unlike a missing soundVolume.
    EXPECT_EQ(log.find("Option 'gameHeight'"), std::string::npos);

    TiXmlElement wrong("notoptions");
    EXPECT_FALSE(o.read(&wrong));
    EXPECT_FALSE(o.write(nullptr));
}

TEST_F(ConfigTest, OptionsRoundTripThroughATemporaryFile)
{
    InDir in(dir.path);
    Options o(nullptr);
    // Volumes are saved with three decimals, so 0.9996 is rounded to "1.000" and comes back below
    // as exactly 1.0f, not as the value set here.
    o.musicVolume = 0.9996f;
    o.soundVolume = 0.5f;
    o.fullscreen = true;
    o.gameWidth = 800;
    o.gameHeight = 600;
    // Puts an older file in place, so the save has to replace it; this also creates the SETTINGS
    // folder.
    dir.write("SETTINGS/options.xml", "<options musicVolume=\"0.1\"/>");
    ASSERT_TRUE(o.saveXML("SETTINGS/options.xml"));
    std::string text = dir.read("SETTINGS/options.xml");
    EXPECT_NE(text.find("<?xml version=\"1.0\" ?>"), std::string::npos);
    EXPECT_NE(text.find("musicVolume=\"1.000\""), std::string::npos);
    EXPECT_NE(text.find("soundVolume=\"0.500\""), std::string::npos);
    EXPECT_NE(text.find("fullscreen=\"true\""), std::string::npos);
    EXPECT_FALSE(dir.exists("SETTINGS/options.xml.tmp"));

    Options back(nullptr);
    ASSERT_TRUE(back.loadXML("SETTINGS/options.xml"));
    EXPECT_EQ(back.musicVolume, 1.0f);
    EXPECT_EQ(back.soundVolume, 0.5f);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.gameWidth, 800);
    EXPECT_EQ(back.gameHeight, 600);

    // A target that cannot be written leaves the old file whole, and says why.
    EXPECT_FALSE(o.saveXML("no-such-folder/options.xml"));
    EXPECT_EQ(dir.read("SETTINGS/options.xml"), text);
    std::string why;
    // The optional second argument receives the reason. A missing folder is reported with the
    // system's own error text, and saving does not create it.
    EXPECT_FALSE(o.saveXML("no-such-folder/options.xml", &why));
    EXPECT_EQ(why, "cannot write 'no-such-folder/options.xml': " + std::string(std::strerror(ENOENT)));
    EXPECT_FALSE(o.saveXML("../options.xml", &why));
    EXPECT_EQ(why, "'../options.xml' is not written: '..' leaves the folder");
}

TEST_F(ConfigTest, OptionsThatAreNoNumberAreWrittenBackAsNumbers)
{
    // Not-a-number volumes read as 0, out-of-range sizes saturate; what is
    // saved again is a plain number either way, never garbage.
    dir.write("SETTINGS/options.xml",
              "<options musicVolume=\"nan\" soundVolume=\"1e999\" gameWidth=\"99999999999\" gameHeight=\"-7\"/>");
    InDir in(dir.path);
    Options o(nullptr);
    ASSERT_TRUE(o.loadXML("SETTINGS/options.xml"));
    EXPECT_EQ(o.musicVolume, 0.0f);
    EXPECT_EQ(o.soundVolume, 0.0f);
    EXPECT_EQ(o.gameWidth, INT_MAX);
    // A negative size that fits in an int is kept as it is; reading limits the value to the int
    // range only.
    EXPECT_EQ(o.gameHeight, -7);
    ASSERT_TRUE(o.saveXML("SETTINGS/options.xml"));
    std::string text = dir.read("SETTINGS/options.xml");
    EXPECT_NE(text.find("musicVolume=\"0.000\""), std::string::npos) << text;
    EXPECT_NE(text.find("soundVolume=\"0.000\""), std::string::npos) << text;
    EXPECT_NE(text.find("gameWidth=\"2147483647\""), std::string::npos) << text;
}

TEST_F(ConfigTest, OptionsFileHasItsExactLayout)
{
    // Players' files written by earlier versions look like this; a save must
    // not change one byte of it, line ends included.
    InDir in(dir.path);
    Options o(nullptr);
    o.musicVolume = 0.25f;
    o.soundVolume = 0.0f;
    o.gameWidth = 1024;
    o.gameHeight = 768;
    // The old content is not XML, which shows that saving does not depend on being able to read
    // the file it replaces. Fullscreen is not set above, so the "false" expected below is its
    // default.
    dir.write("SETTINGS/options.xml", "old");
    ASSERT_TRUE(o.saveXML("SETTINGS/options.xml"));
    EXPECT_EQ(dir.read("SETTINGS/options.xml"),
              "<?xml version=\"1.0\" ?>\n"
              "<options musicVolume=\"0.250\" soundVolume=\"0.000\" fullscreen=\"false\" gameWidth=\"1024\" "
              "gameHeight=\"768\" />\n");
}

TEST_F(ConfigTest, OptionsSaveThatFailsSaysSoAndKeepsWhatWasThere)
{
    // The target is a folder: the rename fails after the bytes were written.
    dir.write("SETTINGS/options.xml/inside.txt", "kept");
    InDir in(dir.path);
    Options o(nullptr);
    EXPECT_FALSE(o.saveXML("SETTINGS/options.xml"));
    EXPECT_EQ(dir.read("SETTINGS/options.xml/inside.txt"), "kept");
    // The folder holds nothing but the target, so the temporary file must be removed when the
    // rename fails too.
    EXPECT_EQ(dir.entries("SETTINGS"), std::set<std::string>{"options.xml"});
    EXPECT_NE(logText().find("Options::saveXML() : Failed to save SETTINGS/options.xml! [ERROR]"), std::string::npos)
        << logText();
    // A failed save must not also log the success message.
    EXPECT_EQ(logText().find("saved."), std::string::npos) << logText();
}
