#include "World/MovableItem.h"

#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "Base/Point2dOperations.h"
#include "Base/XmlReader.h"
#include "World/WorldContext.h"

namespace gloamery {

namespace {

const uint32_t kDefaultWait = 1000;

} // namespace

MovableItem::MovableItem(WorldContext* context) : Item(context)
{
    type = KindMovableItem;
    position = movingTo = lumo::Point2d(512, 384);
    moveSpeed = 1.0f;
    waitTimer.SetInterval(kDefaultWait);
    waitTimer.Pause();
}

void MovableItem::markOwnAttributes(AttributeReader& attributes) const
{
    for (const char* name : {"startX", "startY", "endX", "endY", "speed", "waitTime", "scale"})
        attributes.markKnown(name);
}

bool MovableItem::read(XmlElement* element)
{
    if (!readItem(element)) return false;
    AttributeReader attributes(element, "MovableItem::read()");
    attributes.readWhole("startX", start.X);
    attributes.readWhole("startY", start.Y);
    attributes.readWhole("endX", movingTo.X);
    attributes.readWhole("endY", movingTo.Y);
    int number = 0;
    float speed = moveSpeed;
    if (attributes.readFloat("speed", speed)) {
        if (speed > 0.0f) {
            moveSpeed = speed;
        } else {
            // It would never arrive (or go the other way for ever).
            logger.log(Logger::MessageWarning, "MovableItem::read() : Item '", name, "': speed ",
                       attributes.text("speed"), " does not move it; 1 is used.");
        }
    }
    if (attributes.readInt("waitTime", number)) {
        if (number < 0) {
            logger.log(Logger::MessageWarning, "MovableItem::read() : Item '", name, "': waitTime ", number,
                       " is negative; it does not wait.");
            number = 0;
        }
        waitTimer.SetInterval(static_cast<uint32_t>(number));
        waitTimer.Resume();
        waitTimer.Reset();
        waitActive = true;
    }
    attributes.readFloat("scale", scale);
    position = movingTo;
    return listRead();
}

bool MovableItem::update(lumo::Point2d)
{
    if (hidden) return true;
    if (waitActive) {
        // (A timer of no length never runs out: no wait at all.)
        if (waitTimer.GetInterval() == 0 || waitTimer.IsTimeUp()) {
            waitActive = false;
            position = start;
        }
        return true;
    }
    const lumo::Point2d remaining = p_sub(movingTo, position);
    const float stride = static_cast<float>(ctx().animScale() * moveSpeed);
    // A stride that reaches the end stops on it: at low frame rates one
    // stride can pass the end by more than the speed, and the item would
    // swing around it for ever.
    if (stride >= p_length(remaining))
        position = movingTo;
    else
        position = p_add(position, p_mul(p_normalize(remaining), stride));
    if (p_length(p_sub(movingTo, position)) < moveSpeed) {
        waitActive = true;
        waitTimer.Resume();
        waitTimer.Reset();
    }
    return true;
}

} // namespace gloamery
