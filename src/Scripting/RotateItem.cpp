#include "Scripting/RotateItem.h"

#include "Base/Guarded.h"
#include "Scripting/ScriptText.h"
#include "World/RotatingItem.h"

#include <cmath>

RotateItem::RotateItem()
{
    tagName = Tag;
    attributeName = "item";
    bindKind = BindKind::RotatingItem;
}

bool RotateItem::read(TiXmlElement* element)
{
    return guarded("RotateItem::read() : ", false, [&] {
        if (!BindableAction::read(element)) return false;
        float increase = 0.0f;
        // Whole degrees only: 2.7 turns by 2, and 0.5 not at all.
        if (ScriptText::readFloat(element, "angleIncrease", increase) && std::trunc(increase) != 0.0f)
            angleIncrease = std::trunc(increase);
        return true;
    });
}

void RotateItem::execute()
{
    guarded("RotateItem::execute() : ", [&] {
        // The slot only ever holds a rotating item; empty, nothing turns.
        if (auto* dial = dynamic_cast<RotatingItem*>(boundItem())) dial->turnBy(angleIncrease);
    });
}
