/*
 * Checks the --renderer option of the command line against the engine's backend table, so a
 * backend added to the table but left out of the parser, the help or the error text fails here.
 */
#include "Game/CommandLine.h"
#include "Lumo/Device/RenderDeviceFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gloamery;

namespace {

bool parse(CommandLine& cli, std::vector<std::string> args)
{
    args.insert(args.begin(), "gloamery");
    // The pointers lead into the strings of args, so the program name must go in first: a later
    // insertion could move them.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    return cli.parse(static_cast<int>(argv.size()), argv.data());
}

} // namespace

// The command line knows the backends from the engine's table: each one is
// taken, in both spellings, and the help names it with its description.
TEST(RendererOption, EveryBackendOfTheTableIsTakenAndListedInTheHelp)
{
    CommandLine help;
    ASSERT_TRUE(parse(help, {"--help"}));
    ASSERT_TRUE(help.exitNow);
    EXPECT_NE(help.message.find("  --renderer auto|gl|soft    drawing backend (default: auto)\n"), std::string::npos)
        << help.message;
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(lumo::RenderBackends().empty());
    for (const lumo::RenderBackend& b : lumo::RenderBackends()) {
        SCOPED_TRACE(b.name);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--renderer", b.name}, {std::string("--renderer=") + b.name}}) {
            CommandLine cli;
            ASSERT_TRUE(parse(cli, args)) << cli.error;
            EXPECT_EQ(cli.options.renderer, b.name);
        }
        // The spaces on both sides skip the usage line, where gl stands between bars, and find the
        // backend's own line.
        const size_t at = help.message.find(std::string(" ") + b.name + " ");
        ASSERT_NE(at, std::string::npos) << help.message;
        const size_t lineEnd = help.message.find('\n', at);
        EXPECT_NE(help.message.substr(at, lineEnd - at).find(b.description), std::string::npos) << help.message;
    }
}

TEST(RendererOption, UnknownNameIsRefusedNamingTheValidOnes)
{
    // Names match whole and case-sensitively: a trailing space or a list of two valid names is
    // refused too.
    for (const char* bad : {"vulkan", "", "GL", "auto ", "soft,gl"}) {
        SCOPED_TRACE(bad);
        CommandLine cli;
        EXPECT_FALSE(parse(cli, {"--renderer", bad}));
        EXPECT_EQ(cli.error, std::string("--renderer must be auto, gl or soft, not '") + bad + "'");
        for (const lumo::RenderBackend& b : lumo::RenderBackends())
            EXPECT_NE(cli.error.find(b.name), std::string::npos) << cli.error;
    }
}
