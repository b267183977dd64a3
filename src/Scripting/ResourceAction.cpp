#include "Scripting/ResourceAction.h"
#include "Base/AttributeReader.h"

#include "World/WorldContext.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"
#include "Resources/Resource.h"

#include <tinyxml.h>

namespace gloamery {

ResourceAction::ResourceAction() : resource(nullptr), attributeName("resource") {}

bool ResourceAction::read(XmlElement* element)
{
    if (!Action::read(element)) return false;
    if (const char* name = AttributeReader::on(element).text(attributeName.c_str())) {
        // Resources are registered before the world is read, so they are
        // looked up at once; an unknown name leaves the action without one.
        resource = ctx().findResource(name);
    }
    return true;
}

bool ResourceAction::write(TiXmlElement* element)
{
    if (!Action::write(element)) return false;
    if (resource) element->SetAttribute(attributeName, resource->name);
    return true;
}

} // namespace gloamery
