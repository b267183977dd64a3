#include "Scripting/RotateItem.h"

#include "Base/AttributeReader.h"
#include "World/RotatingItem.h"

#include <cmath>

namespace gloamery {

RotateItem::RotateItem()
{
    tagName = Tag;
    attributeName = "item";
}

bool RotateItem::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    float increase = 0.0f;
    // Whole degrees only: 2.7 turns by 2, and 0.5 not at all.
    if (AttributeReader::on(element).readFloat("angleIncrease", increase) && std::trunc(increase) != 0.0f)
        angleIncrease = std::trunc(increase);
    return true;
}

void RotateItem::execute()
{
    // The slot only ever holds a rotating item; empty, nothing turns.
    if (auto* dial = itemAs<RotatingItem>(boundItem())) dial->turnBy(angleIncrease);
}

} // namespace gloamery
