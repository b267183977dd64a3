/*
 * Turns a picture step by step towards a destination angle while it still takes clicks and runs
 * actions. read() takes the angles and speed from the world's XML, turnBy() moves the destination,
 * and update() makes one stepTurn() per pass before the actions run. The flag reachedDestination
 * links them: once stepTurn() has set it, the piece rests until turnBy() clears it.
 */
#include "World/RotatingItem.h"

#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "Base/Point2dOperations.h"
#include "Base/XmlReader.h"
#include "Resources/Image.h"
#include "World/Frame.h"
#include "World/SavedState.h"
#include "World/WorldContext.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gloamery {

namespace {

const float kDefaultSpeed = 20.0f;

std::string text(float number)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", number);
    return buffer;
}

// An angle read from the world, brought within the limit by whole turns.
float withinLimit(float degrees, const std::string& item, const char* attribute)
{
    // fmod keeps the sign of the angle: 1000090 becomes 10 and -1000090 becomes -10.
    if (std::fabs(degrees) <= RotatingItem::AngleLimit) return degrees;
    float turned = std::fmod(degrees, 360.0f);
    logger.log(Logger::MessageWarning, "RotatingItem::read() : Item '", item, "': ", attribute, " ", text(degrees),
               " is beyond ", text(RotatingItem::AngleLimit), " degrees; ", text(turned),
               " is used, the same way round.");
    return turned;
}

} // namespace

RotatingItem::RotatingItem(WorldContext* context) : Item(context) { type = KindRotatingItem; }

void RotatingItem::markOwnAttributes(AttributeReader& attributes) const
{
    for (const char* name : {"angle", "destinationAngle", "speedOfRotation"}) attributes.markKnown(name);
}

bool RotatingItem::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "RotatingItem::read() : Invalid XML element!");
        return false;
    }
    if (!readItem(element)) return false;
    AttributeReader attributes(element, "RotatingItem::read()");
    float number = 0.0f;
    // Sets both angles, so a piece without a destinationAngle stands still. That attribute then
    // replaces the destination alone: angle 90 with destinationAngle 0 starts at 90 and turns back
    // to 0.
    if (attributes.readFloat("angle", number)) angle = destinationAngle = withinLimit(number, name, "angle");
    if (attributes.readFloat("destinationAngle", number))
        destinationAngle = withinLimit(number, name, "destinationAngle");
    if (attributes.readFloat("speedOfRotation", number)) {
        // stepTurn() divides by the speed, so zero must not get through; it becomes the default
        // without a warning.
        if (number == 0.0f) {
            number = kDefaultSpeed;
        } else if (number < 0.0f) {
            logger.log(Logger::MessageWarning, "RotatingItem::read() : Item '", name, "': speedOfRotation ",
                       text(number), " would turn it away from its destination; ", text(kDefaultSpeed),
                       " is used.");
            number = kDefaultSpeed;
        }
        speedOfRotation = number;
    }
    return listRead();
}

void RotatingItem::turnBy(float increase)
{
    float destination = destinationAngle + increase;
    if (std::fabs(destination) > AngleLimit) {
        // Both angles move by the same whole turns, so the picture and the
        // remaining turn stay as they are.
        float turns = std::round(destination / 360.0f) * 360.0f;
        // With both angles at 999990, an increase of 90 gives 1000080, which is 2778 whole turns:
        // the destination becomes 0 and the angle -90, still 90 apart.
        destination -= turns;
        angle -= turns;
    }
    if (!std::isfinite(destination) || !std::isfinite(angle)) return;
    destinationAngle = destination;
    reachedDestination = false;
}

void RotatingItem::stepTurn()
{
    if (reachedDestination) return;
    // The flag is set before the step, so one last step still follows in this pass. The piece may
    // then rest up to half a degree from its destination.
    if (std::fabs(angle - destinationAngle) < 0.5f) reachedDestination = true;
    const double diff = static_cast<double>(destinationAngle) - angle;
    // The square root shrinks the step as the piece comes nearer: with animScale() 1 and speed 20,
    // 100 degrees to go give a step of 0.5, and 25 degrees one of 0.25.
    double step = std::sqrt(std::fabs(diff)) * ctx().animScale() / speedOfRotation;
    // A step never passes the destination: a very fast turn would swing past
    // it further each pass instead of settling.
    if (step > std::fabs(diff)) step = std::fabs(diff);
    angle = static_cast<float>(diff > 0 ? angle + step : angle - step);
}

bool RotatingItem::update(lumo::Point2d)
{
    // Cleared even for a hidden piece, so a click lasts for one pass.
    clicked = false;
    if (hidden) return true;
    stepTurn();
    const WorldContext& c = ctx();
    if (c.clickTokenFree() && c.leftReleased() && isMouseOver()) {
        c.takeClickToken();
        clicked = true;
    }
    // Runs after clicked is set, so the actions can see the click in the same pass. A turnBy()
    // they call shows from the next pass's step on.
    executeActions();
    return true;
}

void RotatingItem::draw(lumo::Point2d relativePosition)
{
    if (hidden || !image || image->type != Resource::ResImage) return;
    float frameScale = parentFrame ? parentFrame->scale : 1.0f;
    static_cast<Image*>(image)->draw(p_add(position, relativePosition), scale * frameScale, angle);
}

// Only the destination is set here. Once angle equals it, stepTurn() finds nothing left to turn.
void RotatingItem::loadSpecial(const ItemRecord& record) { destinationAngle = record.angle; }

} // namespace gloamery
