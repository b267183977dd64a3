#ifndef GLOAMERY_ROTATEITEM_H
#define GLOAMERY_ROTATEITEM_H

#include "Scripting/BindableAction.h"

namespace gloamery {

class XmlElement;

// Turns the bound rotating item's destination by a whole number of degrees;
// the item then turns there by itself.
class RotateItem : public BindableAction {
public:
    static constexpr const char* Tag = "actRotateItem";
    RotateItem();
    bool read(XmlElement* element) override;
    void execute() override;

    float angleIncrease = 0.0f;
};

} // namespace gloamery

#endif
