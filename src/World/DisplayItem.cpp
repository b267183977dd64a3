/*
 * Shows one decimal digit of a world variable through a window that slides over a picture strip.
 * On each visible draw, shownDigit supplies the digit, subStart moves part of the way towards it,
 * and the tenth of the strip starting there is drawn. The decimal place is set by read and can be
 * replaced by loadSpecial with what saveSpecial stored.
 */
#include "World/DisplayItem.h"

#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "Base/Point2dOperations.h"
#include "Base/XmlReader.h"
#include "Lumo/Sprite.h"
#include "Resources/Image.h"
#include "World/Frame.h"
#include "World/SavedState.h"
#include "World/Variable.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <cstdint>
#include <cstdlib>

namespace gloamery {

namespace {

// int's largest values have ten digits: every place beyond shows 0.
const int kPlaces = 10;

} // namespace

DisplayItem::DisplayItem(WorldContext* context) : Item(context) { type = KindDisplayItem; }

void DisplayItem::markOwnAttributes(AttributeReader& attributes) const { attributes.markKnown("digit"); }

bool DisplayItem::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "DisplayItem::read() : Invalid XML element!");
        return false;
    }
    if (!readItem(element)) return false;
    AttributeReader attributes(element, "DisplayItem::read()");
    if (attributes.readInt("digit", digit) && digit < 0) {
        logger.log(Logger::MessageWarning, "DisplayItem::read() : Item '", name, "': digit ", digit,
                   " is no decimal place; it shows the units.");
        digit = 0;
    }
    return listRead();
}

int DisplayItem::shownDigit() const
{
    World* world = ctx().world;
    Variable* number = world ? world->getVariable(VariableName) : nullptr;
    if (!number) return -1;
    // Widened first: the magnitude of int's smallest value does not fit in int.
    int64_t value = std::llabs(static_cast<int64_t>(number->value));
    // For value -472 and digit 1, 472 becomes 47 and the result is 7. The kPlaces bound stops a
    // huge digit from looping on after the value has reached 0.
    for (int i = 0; i < digit && i < kPlaces; ++i) value /= 10;
    return static_cast<int>(value % 10);
}

void DisplayItem::draw(lumo::Point2d relativePosition)
{
    if (hidden) return;
    const int d = shownDigit();
    if (d < 0) {
        if (!toldNoVariable)
            logger.log(Logger::MessageWarning, "DisplayItem::draw() : Item '", name, "': the world has no variable '",
                       VariableName, "' to show; it draws nothing.");
        // Keeps the warning to one per absence: finding the variable clears the flag, so a later
        // loss is logged again.
        toldNoVariable = true;
        return;
    }
    toldNoVariable = false;
    // Covers a sixteenth of the remaining distance per draw: from 0 towards digit 8 it reaches
    // 0.05, then about 0.097. A weighted mean cannot overshoot, and a change from 9 to 0 rolls
    // back through the digits between.
    subStart = (subStart * 15 + d / 10.0f) / 16;
    if (!image) return;
    const lumo::Point2d at = p_add(position, relativePosition);
    // The cast below relies on this test; any other resource is drawn whole and unscaled.
    if (image->type != Resource::ResImage) {
        image->draw(at);
        return;
    }
    auto* strip = static_cast<Image*>(image);
    if (!strip->sprite) return;
    float frameScale = parentFrame ? parentFrame->scale : 1.0f;
    strip->sprite->setSubsection(lumo::Rect(0, subStart, 1, 0.1f));
    strip->draw(at, scale * frameScale);
    // Other users of the picture see all of it.
    strip->sprite->setSubsection(lumo::Rect(0, 0, 1, 1));
}

void DisplayItem::saveSpecial(ItemRecord& record) const { record.saveSpecial = std::to_string(digit); }

void DisplayItem::loadSpecial(const ItemRecord& record)
{
    // Text that does not begin with a number gives 0 here, which selects the units.
    const int place = std::atoi(record.saveSpecial.c_str());
    if (place < 0) {
        logger.log(Logger::MessageWarning, "DisplayItem::loadSpecial() : Item '", name, "': the saved place ", place,
                   " is no decimal place; it keeps ", digit, ".");
        return;
    }
    digit = place;
}

} // namespace gloamery
