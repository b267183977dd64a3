// Every XML file goes through one guarded parse whose depth measure agrees
// with the parser's own tokenisation.
#include "Base/Logger.h"
#include "Base/WorldFile.h"
#include "Settings/Config.h"
#include "Settings/Options.h"
#include "Game/Game.h"
#include "support/EngineGivenBack.h"
#include "support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <tinyxml.h>

using namespace gloamery;

namespace {

std::string opens(int levels)
{
    std::string s;
    for (int i = 0; i < levels; ++i) s += "<a>";
    return s;
}

// The text with control and high bytes as \xNN, for failure messages.
std::string escaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += c < 32 || c >= 127 ? std::string(hex) : std::string(1, static_cast<char>(c));
    }
    return out;
}

int domDepth(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
        deepest = std::max(deepest, domDepth(c));
    return deepest + (node->ToElement() ? 1 : 0);
}

} // namespace

// Text the parser ends at a different place than a naive scan would: each
// starts a run of opening tags that the parser really nests.
TEST(XmlGuard, ConstructsThatHidNestingAreMeasuredAsTheParserReadsThem)
{
    const char* prefixes[] = {
        "<?x >",                                  // an unknown "<?" ends at its first '>'
        "<!DOCTYPE game [ >",                     // so does a declaration, brackets or not
        "<?xml version='1.0' encoding='UTF-8'?><g a='&#x<zz>x;'>",   // a hex reference runs to the next "x;"
        "<?xml version='1.0'?><g>&#<q>#1;",       // a decimal one back to the nearest '#'
        "<?xml version='1.0' encoding='UTF-8'?><g>\xe0<a",            // a lead byte swallows what follows
        "<?xml version='1.0' encoding='UTF-8'?><g>\xef\xbb\xbf",
        "<g><!-- --->",
        "<g><![CDATA[ ]] ]]>",
    };
    for (const char* prefix : prefixes) {
        std::string text = prefix + opens(50000);
        int line = 0;
        EXPECT_TRUE(WorldFile::nestsDeeperThan(text, WorldFile::kMaxDepth, line)) << prefix;
    }
}

// Random documents from the pieces the tokenisation turns on: whatever the
// parser builds, the measure is never shallower; for well-formed documents
// it is exact.
TEST(XmlGuard, TheMeasureAgreesWithTheParserOnRandomDocuments)
{
    const char* pieces[] = {"<a>", "</a>", "<b c='1'>", "</b>", "<d/>", "<?xml version='1.0'?>",
                            "<?xml encoding='UTF-8'?>", "<?xml encoding='latin1'?>", "<!--", "-->", "<![CDATA[",
                            "]]>", "<!DOCTYPE g [", "]>", "&#x", "x;", "&#", "#", ";", "&amp;", "\"", "'", " ", "\n",
                            "\xe0", "\xc3", "\xf0", "\xef\xbb\xbf", "/>", ">", "<", "t", "=", "<?", "?>", "<e f=",
                            "\"g>h\"", "'/>'", "<_", "<\xc3\xa9>", "</\xc3\xa9>", "</a", "\r\n"};
    const int count = sizeof pieces / sizeof *pieces;
    std::mt19937 random(12);
    int wellFormed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) text += pieces[random() % count];
        std::string padded = text + std::string(8, '\0');
        TiXmlDocument doc;
        doc.Parse(padded.c_str());
        int depth = domDepth(&doc);
        int line = 0;
        if (depth > 0) {
            ASSERT_TRUE(WorldFile::nestsDeeperThan(text, depth - 1, line)) << depth << " " << escaped(text);
        }
        if (!doc.Error()) {
            ++wellFormed;
            ASSERT_FALSE(WorldFile::nestsDeeperThan(text, depth, line)) << depth << " " << escaped(text);
        }
    }
    EXPECT_GT(wellFormed, 100);
}

// The settings files and the message list go through the same guard as
// world files: 100 000 levels are refused, with a log line, and the
// defaults stay.
TEST(XmlGuard, SettingsFilesNestedTooDeeplyAreRefused)
{
    // The options ask the engine for its sound device.
    EngineGivenBack engineGivenBack;
    TempDir dir;
    std::string deep = opens(100000);
    dir.write("SETTINGS/config.xml", "<config titleTime=\"5\">" + deep);
    dir.write("SETTINGS/options.xml", "<options musicVolume=\"0.5\">" + deep);
    logger.logFile = dir.file("test.log");
    logger.usingLog = true;
    {
        InDir in(dir.path);
        Game game;
        Config config(dir.path + "/save/", &game.thresholds, &game.progress.activeSceneName);
        EXPECT_EQ(config.titleTime, 3000);
        Options options(nullptr);
        EXPECT_FALSE(options.loadXML("SETTINGS/options.xml"));
        EXPECT_EQ(options.musicVolume, 1.0f);
        dir.write("SETTINGS/config.xml", "<config/>");
        dir.write("SETTINGS/errorMessages.xml", "<errorMessages>" + deep);
        Config messages(dir.path + "/save/", &game.thresholds, &game.progress.activeSceneName);
        EXPECT_EQ(messages.errorMessagesCount, 0);
    }
    logger.usingLog = false;
    std::string log = dir.read("test.log");
    for (const char* file : {"'SETTINGS/config.xml' nests elements deeper than 256 levels (line 1)",
                             "'SETTINGS/options.xml' nests elements deeper than 256 levels (line 1)",
                             "'SETTINGS/errorMessages.xml' nests elements deeper than 256 levels (line 1)"})
        EXPECT_NE(log.find(file), std::string::npos) << file << "\n" << log.substr(0, 4000);
}

// Where the parser misses an end tag, the element left open is the one
// named, with the line of its start tag; a file whose elements all close, or
// that breaks elsewhere than at an end tag, names none.
TEST(XmlGuard, TheElementLeftOpenIsNamedWithItsLine)
{
    struct Case {
        const char* name;
        const char* text;
        bool endTag;        // the parser stops at an end tag
        const char* open;   // "" when none is named
        int line;
    };
    const Case cases[] = {
        {"closed by its parent's end tag", "<game>\n  <scene name=\"a\">\n    <item name=\"b\">\n  </scene>\n</game>\n",
         true, "item", 3},
        {"a misspelt end tag", "<game>\n  <scene>\n    <item></itm>\n  </scene>\n</game>\n", true, "item", 3},
        {"the file ends inside", "<game>\n  <scene name=\"a\">\n    <item name=\"b\">\n", true, "item", 3},
        {"the root never closed", "<game>\n  <scene>\n    <item />\n  </scene>\n", true, "game", 1},
        {"CR LF line ends", "<game>\r\n<!-- note -->\r\n  <scene>\r\n</game>\r\n", true, "scene", 3},
        {"all closed", "<game>\n  <scene><item /></scene>\n</game>\n", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiXmlDocument document;
        document.Parse(c.text);
        EXPECT_EQ(document.ErrorId() == TiXmlBase::TIXML_ERROR_READING_END_TAG, c.endTag) << document.ErrorDesc();
        std::string name;
        int line = 0;
        EXPECT_EQ(WorldFile::unclosedElement(c.text, name, line), *c.open != '\0');
        EXPECT_EQ(name, c.open);
        EXPECT_EQ(line, c.line);
    }
}
