#ifndef GLOAMERY_CONNECTTOITEM_H
#define GLOAMERY_CONNECTTOITEM_H

#include "Scripting/BindableAction.h"

namespace gloamery {

class XmlElement;

// Connects the own connectable piece to the bound one, once per loaded
// world; (deltaX, deltaY) is the own piece's position minus the bound one's
// when they fit.
class ConnectToItem : public BindableAction {
public:
    static constexpr const char* Tag = "actConnectToItem";
    ConnectToItem();
    bool read(XmlElement* element) override;
    void execute() override;

    int deltaX = 0;
    int deltaY = 0;
    bool finishedConnecting = false;
};

} // namespace gloamery

#endif
