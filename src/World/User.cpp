/*
 * Moves one player profile between its XML element and memory, together with the actions stored
 * under it. Reading takes the attributes first, then turns each child element into an action
 * through the context's readAction and queues it; writing walks the queue in the same order. The
 * queue owns its actions, and addAction refuses null because write dereferences each entry
 * unchecked.
 */
#include "World/User.h"

#include "Base/AttributeReader.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"
#include "World/BindingManager.h"
#include "World/Reaction.h"
#include "World/WorldContext.h"

#include <tinyxml.h>

namespace gloamery {

User::User(WorldContext* context) : context(context) {}

User::~User() { actionQueue.clear(); }

bool User::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "User::read() : Invalid XML element!");
        return false;
    }
    AttributeReader attributes(element, "User::read()");
    if (!attributes.readString("name", name)) {
        logger.log(Logger::MessageWarning, "User::read() : Attribute 'name' not found! Skipping user.");
        return false;
    }
    logger.log(Logger::MessageInfo, "User::read() : Reading user: '", name, "'.");
    if (!attributes.readInt("id", ID)) return false;
    if (!attributes.readInt("difficulty", difficulty)) return false;
    attributes.reportUnknown();

    // Without a context the null one is used; detach gives it a readAction that returns null, so
    // no action is queued.
    WorldContext* c = context ? context : &WorldContext::none();
    int read = 0;
    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Child elements are counted, not the actions made from them: the 101st child stops the
        // loop even if some of the first 100 gave no action.
        if (++read > kMaxActions) {
            logger.log(Logger::MessageWarning, "User::read() : User '", name, "' keeps more than ", kMaxActions,
                       " actions; the rest are dropped.");
            break;
        }
        std::unique_ptr<Reaction> action = c->readAction(child, *c);
        if (action) addAction(std::move(action));
    }
    c->bindings->bindAll();
    c->bindings->dump();
    return true;
}

bool User::write(TiXmlElement* element)
{
    if (!element) return false;
    logger.log(Logger::MessageInfo, "User::write() : Writing user: ", name);
    element->SetAttribute("name", name);
    element->SetAttribute("id", ID);
    element->SetAttribute("difficulty", difficulty);
    for (const auto& action : actionQueue) {
        TiXmlElement child(action->tagName);
        // InsertEndChild stores a copy, so the local element may go out of scope.
        if (action->write(&child)) element->InsertEndChild(child);
    }
    return true;
}

bool User::addAction(std::unique_ptr<Reaction> action)
{
    if (!action) {
        logger.log(Logger::MessageError, "User::addAction() : Invalid action!");
        return false;
    }
    actionQueue.push_back(std::move(action));
    return true;
}

std::string User::getFileName() const { return saveFolder + std::to_string(ID) + ".s"; }

} // namespace gloamery
