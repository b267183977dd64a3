/*
 * Installs lambdas as listeners in lumo::Trace, sends messages through say and out, and compares
 * what arrived. The listeners are held by the process rather than by a test object, and the
 * lambdas capture locals by reference. So a level gets a null listener once its part is done; a
 * lambda left behind could be called after its locals are gone.
 */
#include "Lumo/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumo::Trace::Level;
using lumo::Trace::Message;

// Each level goes to whoever listens to it, and only that level; a traced
// line keeps exactly the bytes its format gives.
TEST(Trace, EachLevelReachesItsListenerAlone)
{
    std::vector<std::string> heard;
    const Level levels[] = {Level::Info, Level::Warning, Level::Error, Level::Out,
                            Level::Problem, Level::Notice, Level::Finding};
    for (Level listening : levels) {
        heard.clear();
        lumo::Trace::listen(listening, [&heard](const Message& m) { heard.push_back(m.text); });
        EXPECT_TRUE(lumo::Trace::listened(listening));
        // Out, Problem and Notice are left out of the levels that must stay unheard. While Info
        // listens, Warning, Error and Finding are sent, and none of them may land in heard.
        for (Level level : levels)
            if (level != listening && level != Level::Out && level != Level::Problem && level != Level::Notice)
                lumo::Trace::say(level, "not for this listener");
        lumo::Trace::say(listening, "heard");
        lumo::Trace::listen(listening, nullptr);
        EXPECT_FALSE(lumo::Trace::listened(listening));
        EXPECT_EQ(heard, std::vector<std::string>{"heard"});
    }

    std::string out;
    lumo::Trace::listen(Level::Out, [&out](const Message& m) { out += m.text; });
    lumo::Trace::out("Loaded Texture: '%s'\n", "a.png");
    lumo::Trace::out("Deleted texture.");
    lumo::Trace::listen(Level::Out, nullptr);
    // The two texts run together because a line break comes from the format alone.
    EXPECT_EQ(out, "Loaded Texture: 'a.png'\nDeleted texture.");

    // A finding keeps its place.
    Message finding;
    lumo::Trace::listen(Level::Finding, [&finding](const Message& m) { finding = m; });
    Message m;
    m.level = Level::Finding;
    m.text = "unknown attribute";
    m.file = "SETTINGS/game.xml";
    m.line = 12;
    m.warning = true;
    lumo::Trace::say(m);
    lumo::Trace::listen(Level::Finding, nullptr);
    EXPECT_EQ(finding.file, "SETTINGS/game.xml");
    EXPECT_EQ(finding.line, 12);
    EXPECT_TRUE(finding.warning);
}
