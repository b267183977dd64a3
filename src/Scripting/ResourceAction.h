#ifndef GLOAMERY_RESOURCEACTION_H
#define GLOAMERY_RESOURCEACTION_H

#include "Scripting/Action.h"

namespace gloamery {

class XmlElement;

class Resource;

// An action whose object attribute names a registered resource, looked up
// while reading.
class ResourceAction : public Action {
public:
    ResourceAction();

    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element) override;

    Resource* resource;
    std::string attributeName;
};

} // namespace gloamery

#endif
