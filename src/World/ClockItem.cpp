#include "World/ClockItem.h"

#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "Base/Point2dOperations.h"
#include "Base/XmlReader.h"
#include "Lumo/Sprite.h"
#include "Resources/Image.h"
#include "World/Frame.h"
#include "World/SavedState.h"
#include "World/WorldContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gloamery {

namespace {

const float kTwoPi = 6.2831855f;
const float kDegreesPerRadian = 57.2957763671875f;
// Where the hand pictures have their pivot, as fractions of their size.
const float kPivotX = 3.72f, kPivotY = 2.19f;

} // namespace

ClockItem::ClockItem(WorldContext* context) : Item(context) { type = KindClockItem; }

void ClockItem::markOwnAttributes(AttributeReader& attributes) const
{
    for (const char* name : {"radius", "centerX", "centerY"}) attributes.markKnown(name);
}

bool ClockItem::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "ClockItem::read() : Invalid XML element!");
        return false;
    }
    if (!readItem(element)) return false;
    AttributeReader attributes(element, "ClockItem::read()");
    if (attributes.readInt("radius", radius) && radius < 0) {
        logger.log(Logger::MessageWarning, "ClockItem::read() : Item '", name, "': radius ", radius,
                   " is negative; ", -static_cast<long long>(radius), " is used.");
        radius = static_cast<int>(std::min(-static_cast<long long>(radius), 2147483647LL));
    }
    int x = 0, y = 0;
    bool hasX = attributes.readInt("centerX", x), hasY = attributes.readInt("centerY", y);
    if (hasX && hasY)
        center = lumo::Point2d(static_cast<float>(x), static_cast<float>(y));
    else if (hasX || hasY)
        logger.log(Logger::MessageWarning, "ClockItem::read() : Item '", name,
                   "' needs both centerX and centerY; its centre stays at (0, 0).");
    return listRead();
}

void ClockItem::followHandle()
{
    const double dx = static_cast<double>(position.X) - center.X, dy = static_cast<double>(position.Y) - center.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !std::isfinite(length)) return;
    const double ux = dx / length, uy = dy / length;
    position = lumo::Point2d(static_cast<float>(center.X + radius * ux), static_cast<float>(center.Y + radius * uy));
    // Rounding can take the cosine a hair past 1, where arccos has no value.
    float a = std::acos(static_cast<float>(std::min(1.0, std::max(-1.0, -uy))));
    if (ux < 0) a = kTwoPi - a;
    angle = a;
}

bool ClockItem::update(lumo::Point2d relativePosition)
{
    if (!Item::update(relativePosition)) return false;
    followHandle();
    return true;
}

void ClockItem::draw(lumo::Point2d relativePosition)
{
    if (hidden || !image || image->type != Resource::ResImage) return;
    auto* hand = static_cast<Image*>(image);
    if (!hand->sprite) return;
    float frameScale = parentFrame ? parentFrame->scale : 1.0f;
    lumo::Point2d pivot(hand->sprite->Width() / kPivotX, hand->sprite->Height() / kPivotY);
    hand->draw(p_sub(p_add(center, relativePosition), pivot), scale * frameScale, angle * kDegreesPerRadian);
}

void ClockItem::loadSpecial(const ItemRecord&)
{
    // The saved position is the handle's: the hand takes its angle from it,
    // as it does in every pass (a handle put back at twelve o'clock would
    // turn a restored hand, and a new game's, to twelve).
    followHandle();
}

} // namespace gloamery
