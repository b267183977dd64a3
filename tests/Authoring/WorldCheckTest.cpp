/*
 * Runs the world check twice over the same files, once reading them itself and once walking the
 * documents kept from a load, and requires equal results. Small helpers build the XML, and each
 * case writes its files into a temporary directory that is entered before anything is read,
 * because the paths are relative. The order matters: the independent check comes first, then a
 * ParsedFiles object must be alive while the world loads, and the second check is handed that
 * object.
 */
#include "support/ContextWorld.h"
#include "support/TempDir.h"

#include "Authoring/WorldCheck.h"
#include "Base/WorldFile.h"
#include "Lumo/FilePath.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace gloamery;

namespace {

struct File {
    const char* path;
    std::string text;
};

// Each include stands on a line of its own; zero times gives an empty string.
std::string includes(const char* file, int times)
{
    std::string xml;
    for (int i = 0; i < times; ++i) xml += std::string("<include filePath=\"") + file + "\"/>\n";
    return xml;
}

// A world file nesting elements `depth` levels inside its root.
std::string nested(int depth)
{
    std::string xml = "<game>";
    for (int i = 0; i < depth; ++i) xml += "<a>";
    // As many closing tags as opening ones keep the text well-formed, so only its depth can be the
    // reason to refuse it: nested(2) gives <game><a><a></a></a></game>.
    for (int i = 0; i < depth; ++i) xml += "</a>";
    return xml + "</game>\n";
}

} // namespace

// The start-up's check walks the documents the loader parsed instead of
// reading the files again: whatever the files, it says what a check reading
// them itself says, line for line, with the same work; and only the files
// the loader parsed whole are taken from it.
TEST(WorldCheck, WalkingTheLoadersDocumentsSaysWhatReadingTheFilesSays)
{
    // Well-formed XML, so it parses whole, but with tags such as `itme` that give the check
    // something to report.
    const std::string slips = "<game>\n<variable name=\"v\" value=\"1\"/>\n<scene name=\"porch\">\n"
                              "  <itme name=\"x\"/>\n"
                              "  <item name=\"bell\"><actHide><conClicked/></actHide></item>\n"
                              "</scene>\n</game>\n";
    struct Case {
        const char* name;
        std::vector<File> files;
        // Paths that must, and must not, be found among the parsed documents after the load. A
        // file with another root, such as other.xml with its `options`, still counts as kept
        // because it parsed to the end.
        std::vector<const char*> kept, notKept;
    };
    const Case cases[] = {
        {"one file", {{"SETTINGS/game.xml", slips}}, {"SETTINGS/game.xml"}, {}},
        {"a file included three times",
         {{"SETTINGS/game.xml", "<game>\n" + includes("SETTINGS/lib.xml", 3) + "<scene name=\"mainMenu\"/>\n</game>\n"},
          {"SETTINGS/lib.xml", slips}},
         {"SETTINGS/game.xml", "SETTINGS/lib.xml"},
         {}},
        {"an include cycle",
         {{"SETTINGS/game.xml", "<game>\n<include filePath=\"SETTINGS/a.xml\"/>\n<scene name=\"mainMenu\"/>\n</game>\n"},
          {"SETTINGS/a.xml", "<game>\n<include filePath=\"SETTINGS/b.xml\"/>\n<variable name=\"a\" value=\"1\"/>\n</game>\n"},
          {"SETTINGS/b.xml", "<game>\n<include filePath=\"SETTINGS/a.xml\"/>\n<variable name=\"a\" value=\"2\"/>\n</game>\n"}},
         {"SETTINGS/game.xml", "SETTINGS/a.xml", "SETTINGS/b.xml"},
         {}},
        {"files missing, not well-formed, too deep and not a world",
         {{"SETTINGS/game.xml", "<game>\n" + includes("SETTINGS/missing.xml", 1) + includes("SETTINGS/broken.xml", 2) +
                                    includes("SETTINGS/deep.xml", 1) + includes("SETTINGS/other.xml", 1) +
                                    "<scene name=\"mainMenu\"><itme/></scene>\n</game>\n"},
          {"SETTINGS/broken.xml", "<game>\n  <variable name=\"a\""},
          {"SETTINGS/deep.xml", nested(WorldFile::kMaxDepth + 10)},
          {"SETTINGS/other.xml", "<options>\n<itme/>\n</options>\n"}},
         {"SETTINGS/game.xml", "SETTINGS/other.xml"},
         {"SETTINGS/missing.xml", "SETTINGS/broken.xml", "SETTINGS/deep.xml"}},
        // The loader stops at its include limit; the check reads on.
        {"more includes than the loader reads",
         {{"SETTINGS/game.xml", "<game>\n" + includes("SETTINGS/lib.xml", WorldLoader::kMaxIncludes + 20) +
                                    "<scene name=\"mainMenu\"/>\n</game>\n"},
          {"SETTINGS/lib.xml", slips}},
         {"SETTINGS/game.xml", "SETTINGS/lib.xml"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const File& f : c.files) dir.write(f.path, f.text);
        // Declared after `dir`, so it is destroyed first, before the temporary directory goes.
        InDir in(dir.path);

        WorldCheck alone;
        // The baseline: it runs before any ParsedFiles exists, so it has only the files to go by.
        alone.run("SETTINGS/game.xml", "mainMenu");

        WorldLoader::ParsedFiles parsed;
        // Constructing the object is enough to make it the active one. loadXML() below is given
        // only a path, so this is how the loader's documents reach it.
        EXPECT_EQ(WorldLoader::ParsedFiles::active(), &parsed);
        {
            // The inner scope destroys the world before the second check, so the documents walked
            // there must outlive the world that loaded them.
            ContextWorld world;
            world.loadXML("SETTINGS/game.xml");
        }
        // Documents are looked up by resolved path, so the relative names of the case go through
        // Resolve() first.
        for (const char* file : c.kept)
            EXPECT_NE(parsed.find(lumo::FilePath::Resolve(file)), nullptr) << file;
        for (const char* file : c.notKept)
            EXPECT_EQ(parsed.find(lumo::FilePath::Resolve(file)), nullptr) << file;
        WorldCheck walked;
        walked.run("SETTINGS/game.xml", "mainMenu", &parsed);

        // Guards the comparisons below: two empty reports would be equal and prove nothing.
        EXPECT_GT(alone.problems().size(), 0u);
        EXPECT_EQ(walked.report(), alone.report());
        EXPECT_EQ(walked.work(), alone.work());
        EXPECT_EQ(walked.readable(), alone.readable());
        EXPECT_EQ(walked.silentSummary("check"), alone.silentSummary("check"));
    }
    // Each case's ParsedFiles is a local of the loop, so a pointer still set here would refer to a
    // destroyed object.
    EXPECT_EQ(WorldLoader::ParsedFiles::active(), nullptr);
}
