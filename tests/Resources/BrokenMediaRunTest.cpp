#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The demo study tour played on a copy of the demo world whose media were
// damaged the ways files get damaged on disk: cut short, replaced, missing.
class BrokenMediaRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* world : {"clean", "broken"}) {
            std::string cmd = "cp -r '" + std::string(DEMO_DIR) + "' '" + dir.file(world) + "'";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
    }

    // Keeps the first `fraction` of a file of the broken world.
    void cut(const std::string& file, double fraction)
    {
        const std::string path = dir.file("broken/" + file);
        const std::string bytes = TempDir::readFile(path);
        ASSERT_GT(bytes.size(), 100u) << file;
        std::ofstream(path.c_str(), std::ios::binary) << bytes.substr(0, static_cast<size_t>(bytes.size() * fraction));
    }

    // Plays the demo's study tour in one of the two worlds; the tour's dumps
    // land in the test folder, where the next run overwrites them.
    RunResult play(const std::string& world)
    {
        return runGame(dir, "--headless --data " + world + " --save-dir " + world + "-save --script " + world +
                                "/scripts/study.txt");
    }

    nlohmann::json dump(const std::string& name) { return nlohmann::json::parse(dir.read(name)); }

    TempDir dir;
};

} // namespace

TEST_F(BrokenMediaRun, DamagedPicturesAnimationFontAndAMissingSoundAreLoggedAndTheTourPlaysOn)
{
    cut("GRAPH/STUDY/bookcase.png", 0.5);      // a PNG cut in its pixel data
    cut("GRAPH/STUDY/study.jpg", 0.33);        // a JPEG cut in its scan
    cut("GRAPH/SCENES/loading.jpg", 0.02);     // the loading picture, cut in its header
    cut("FONTS/DejaVuSerif.ttf", 0.01);        // defaultFont's face file: no longer a font
    ASSERT_EQ(std::remove(dir.file("broken/SFX/INTERFACE/genHoClickSFX.ogg").c_str()), 0);
    // An animation whose description ends in the middle of its first frame.
    ASSERT_EQ(std::system(("cp '" + dir.file("broken/GRAPH/STUDY/cat.png") + "' '" +
                           dir.file("broken/GRAPH/STUDY/flicker.png") + "'").c_str()),
              0);
    dir.write("broken/GRAPH/STUDY/flicker.txt", "100\n2\nGRAPH/STUDY/flicker.png\n0\n0\n");
    const std::string list = dir.file("broken/SETTINGS/resources.xml");
    std::string xml = TempDir::readFile(list);
    const size_t end = xml.find("</resources>");
    ASSERT_NE(end, std::string::npos);
    xml.insert(end, "<animation name=\"studyFlicker\" filePath=\"GRAPH/STUDY/flicker.txt\" />\n");
    std::ofstream(list.c_str(), std::ios::binary) << xml;

    RunResult broken = play("broken");
    ASSERT_EQ(broken.status, 0) << broken.err;
    const nlohmann::json brokenStart = dump("study-start.json"), brokenEnd = dump("study-end.json");
    RunResult clean = play("clean");
    ASSERT_EQ(clean.status, 0) << clean.err;
    const nlohmann::json cleanEnd = dump("study-end.json");

    // Each damaged medium says so in the log, under its own kind.
    const std::string log = TempDir::readFile(dir.file("broken/SETTINGS/halvane.log"));
    const bool sound = broken.out.find("Failed to open audio device") == std::string::npos;
    for (const std::string line :
         {"Image::load() : Failed loading GRAPH/STUDY/bookcase.png! [ERROR]",
          "Image::load() : Failed loading GRAPH/STUDY/study.jpg! [ERROR]",
          "Animation::load() : Failed loading GRAPH/STUDY/flicker.txt! [ERROR]"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    if (sound) {
        EXPECT_NE(log.find("SoundEffect::load() : Failed loading SFX/INTERFACE/genHoClickSFX.ogg! [ERROR]"),
                  std::string::npos);
    }
    // The entries after a bad one still register; the font falls back to a
    // substitute face and stays usable.
    EXPECT_NE(log.find("Image::load() : GRAPH/STUDY/bookRed.png loaded. [INFO]"), std::string::npos);
    EXPECT_NE(log.find("SoundEffect::load() : SFX/INTERFACE/genDialogPopupInSFX.ogg loaded. [INFO]"),
              std::string::npos);
    EXPECT_NE(log.find("Font::load() : FONTS/default.txt loaded. [INFO]"), std::string::npos);
    EXPECT_NE(broken.out.find("Font file 'FONTS/DejaVuSerif.ttf' is missing or not a font; using a substitute face"),
              std::string::npos);
    EXPECT_NE(broken.out.find("Failed to load texture: 'GRAPH/SCENES/loading.jpg'"), std::string::npos);

    // The tour played to its end and did what it does in the intact world:
    // only the pictures are missing.
    EXPECT_EQ(brokenEnd["variables"], cleanEnd["variables"]);
    EXPECT_EQ(brokenEnd["activeScene"], cleanEnd["activeScene"]);
    EXPECT_EQ(brokenEnd["pass"], cleanEnd["pass"]);
    EXPECT_EQ(brokenStart["activeScene"], "study");
}
