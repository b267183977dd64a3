#include "support/RunProgram.h"

#include "Resources/ResourceRegistry.h"
#include "Scripting/Action.h"
#include "Scripting/Condition.h"
#include "World/WorldKinds.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gloamery;

// `gloamery --reference`: the page of every element the loader knows, made
// from its tables and readers. The committed page is what it prints.

namespace {

RunResult reference(const TempDir& dir) { return runGame(dir, "--reference", "", "", true); }

// The rows of an element's section, from its heading to the next one.
std::string sectionOf(const std::string& page, const std::string& tag)
{
    const size_t at = page.find("### `" + tag + "`\n");
    if (at == std::string::npos) return "";
    return page.substr(at, page.find("\n### ", at + 1) - at);
}

} // namespace

TEST(WorldReference, TheCommittedPageIsWhatTheProgramPrints)
{
    TempDir dir;
    const RunResult r = reference(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string committed = TempDir::readFile(std::string(DEMO_DIR) + "/../docs/world-reference.md");
    ASSERT_FALSE(committed.empty()) << "docs/world-reference.md is missing";
    EXPECT_TRUE(r.out == committed) << "docs/world-reference.md differs from `gloamery --reference`: run `make reference`";
}

// Every kind of every table has its section, and what its reader asks is
// there as the reader asks it: a number, a flag with what stays when it is
// absent, a name bound to the right kind, a resource looked up.
TEST(WorldReference, EveryKindWithItsAttributesAsTheirReadersReadThem)
{
    TempDir dir;
    const RunResult r = reference(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& page = r.out;
    std::vector<std::string> tags = WorldKinds::frameTags();
    for (const std::string& t : WorldKinds::itemTags()) tags.push_back(t);
    tags.push_back(WorldKinds::hoItemTag());
    for (const std::string& t : ResourceRegistry::kinds()) tags.push_back(t);
    for (const std::string& t : Action::tags()) tags.push_back(t);
    for (const std::string& t : Condition::tags()) tags.push_back(t);
    for (const std::string& tag : tags) EXPECT_NE(sectionOf(page, tag), "") << tag;
    EXPECT_NE(page.find("## Actions (" + std::to_string(Action::tags().size()) + ")"), std::string::npos);
    EXPECT_NE(page.find("## Conditions (" + std::to_string(Condition::tags().size()) + ")"), std::string::npos);

    struct Row {
        const char* where;   // "" for the rows every kind of the family shares
        const char* row;
    };
    const Row rows[] = {
        {"", "| `hidden` | flag: only `true` sets it | `false` |"},
        {"", "| `standardClose` | flag: only `false` clears it | `true` |"},
        {"", "| `background` | name of an image | (none) |"},
        {"", "| `maxX` | whole number | `1024` |"},
        {"", "| `image` | name of a resource | (none) |"},
        {"", "| `parentItem` | name of an item | (none) |"},
        {"", "| `negative` | flag: only `true` sets it | `false` |"},
        {"scene", "| `chapter` | whole number | `0` |"},
        {"actHide", "| `item` | name of an item | (none) |"},
        {"actChangeScene", "| `scene` | name of a scene | (none) |"},
        {"actShowPopup", "| `popup` | name of a popup | (none) |"},
        {"actIncVariable", "| `increment` | whole number | `1` |"},
        {"condVariablesEqual", "| `variable2` | name of a variable | (none) |"},
        {"condItemNear", "| `deltaX` | whole number | `0` |"},
        {"condAngleNear", "| `angle` | number | `0` |"},
    };
    for (const Row& row : rows) {
        const std::string in = *row.where ? sectionOf(page, row.where) : page;
        EXPECT_NE(in.find(std::string(row.row) + "\n"), std::string::npos) << row.where << ": " << row.row;
    }
}
