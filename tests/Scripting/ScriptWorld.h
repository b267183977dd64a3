#ifndef TESTS_SCRIPTING_SCRIPTWORLD_H
#define TESTS_SCRIPTING_SCRIPTWORLD_H

#include "Scripting/Action.h"
#include "World/BindingManager.h"
#include "World/Frame.h"
#include "World/Item.h"
#include "World/Variable.h"
#include "Base/Logger.h"
#include "support/ContextWorld.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "Base/XmlReader.h"

using namespace gloamery;

// A world on a context of its own (no game, no window, no engine): read
// through the real loader, bound, and its scripts run. The log goes to a
// file of the test's own folder.
class ScriptWorld : public ContextWorld {
public:
    ScriptWorld()
    {
        logger.logFile = dir.file("test.log");
        logger.usingLog = true;
    }
    ~ScriptWorld() { logger.usingLog = false; }
    ScriptWorld(const ScriptWorld&) = delete;
    ScriptWorld& operator=(const ScriptWorld&) = delete;

    // Writes a world file (and any others the test wrote before) and loads it.
    bool load(const std::string& gameXml, const std::string& fileName = "game.xml")
    {
        dir.write(fileName, gameXml);
        return loadXML(dir.file(fileName).c_str());
    }
    void writeFile(const std::string& name, const std::string& text) { dir.write(name, text); }

    std::string log() const { return dir.read("test.log"); }
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
    size_t logCount(const std::string& text) const
    {
        std::string l = log();
        size_t n = 0;
        for (size_t p = l.find(text); p != std::string::npos; p = l.find(text, p + 1)) ++n;
        return n;
    }

    Item* item(const char* name)
    {
        Item* i = getItem(name);
        EXPECT_NE(i, nullptr) << "no item " << name;
        return i;
    }
    int value(const char* variable)
    {
        Variable* v = getVariable(variable);
        EXPECT_NE(v, nullptr) << "no variable " << variable;
        return v ? v->value : 0;
    }

    TempDir dir;
};

// One action element read from text for the world's context, owned by the test.
inline std::unique_ptr<Action> readActionText(ScriptWorld& world, const std::string& xml)
{
    XmlReader doc;
    doc.parse(xml);
    return Action::readAction(doc.RootElement(), world.context);
}

#endif
