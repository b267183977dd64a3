#include "Scripting/Conditions.h"

#include "Base/AttributeReader.h"
#include "World/Progress.h"
#include "World/Session.h"
#include "World/WorldContext.h"
#include "World/InventoryBar.h"
#include "World/Item.h"
#include "World/LabyrinthItem.h"
#include "World/RotatingItem.h"
#include "World/Scene.h"
#include "World/UserManager.h"
#include "World/Variable.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

#include <cmath>

namespace gloamery {

namespace {

void bindVariable(const Condition& condition, Variable** slot, const char* name, BindingOwner* owner)
{
    condition.ctx().bindings->addBinding(slot, name, owner);
}

} // namespace

bool Clicked::getBool()
{
    Item* own = getItem();
    return own && own->clicked;
}

bool MouseClicked::getBool()
{
    return ctx().leftReleased();
}

bool MouseOver::getBool()
{
    Item* own = getItem();
    return own && own->isMouseOver();
}

bool Dragged::getBool()
{
    Item* own = getItem();
    return own && own->dragged;
}

bool Revealed::getBool()
{
    Item* own = getItem();
    return own && own->revealed && own->targetReached();
}

// The profile manager, which holds the typed name, is not part of the game yet.
bool UserNameAlreadyExist::getBool()
{
    // True for a free name: no profile has the name being typed.
    const UserManager* users = ctx().users;
    return !users || !users->checkIfNameAlreadyExist(users->newUsername.c_str());
}

// The inventory, which holds the menu button, is not part of the game yet.
bool MainMenu::getBool() { return false; }

bool InitScene::getBool()
{
    const Session* s = ctx().session;
    return s->activeScene && s->activeScene->initialize;
}

bool InitGame::getBool()
{
    const Session* s = ctx().session;
    return s && s->initialize;
}

bool MovingItem::getBool()
{
    const Session* s = ctx().session;
    return s && s->mouseDragged;
}

ItemSlotCondition::ItemSlotCondition(const char* tag, bool trace) : traceReading(trace)
{
    tagName = tag;
}

bool ItemSlotCondition::read(XmlElement* element)
{
    if (!Condition::read(element)) return false;
    if (traceReading) logger.log(Logger::MessageInfo, "Reading condition.");
    if (const char* name = AttributeReader::on(element).text("item"))
        ctx().bindings->addBinding(&item, name, expected, this);
    return true;
}

bool ItemExists::getBool() { return item && !item->hidden; }

// Landed in the bar: listed there and its flight over.
bool ItemInInventory::getBool()
{
    return item && ctx().inventory->holds(*item) && item->bezierT > 1.0f;
}

bool ItemUsed::getBool()
{
    Item* held = ctx().inventory->getSelectedInvItem();
    return item ? held == item : held != nullptr;
}

bool ItemHintable::getBool() { return item && item->hintable && !item->hidden; }

bool ItemNear::read(XmlElement* element)
{
    if (!ItemSlotCondition::read(element)) return false;
    AttributeReader::on(element).readInt("deltaX", deltaX);
    AttributeReader::on(element).readInt("deltaY", deltaY);
    return true;
}

bool ItemNear::getBool()
{
    Item* own = getItem();
    if (!own || !item) return false;
    // Truncated toward zero before squaring: within 3.99 units per axis.
    // Squared as a number, not a whole-number type, so that an offset too
    // large for one (or no number at all) is far instead of overflowing.
    double dx = std::trunc(own->position.X - deltaX - item->position.X);
    double dy = std::trunc(own->position.Y - deltaY - item->position.Y);
    return dx * dx <= 9 && dy * dy <= 9;
}

bool AngleNear::read(XmlElement* element)
{
    if (!ItemSlotCondition::read(element)) return false;
    AttributeReader::on(element).readFloat("angle", specifiedAngle);
    return true;
}

bool AngleNear::getBool()
{
    if (!item) return false;
    // Radians to degrees by this exact factor, in single precision so that
    // an angle turned to whole degrees comes back as those degrees; no
    // wrap-around at 360. Squared as a number, as in ItemNear.
    float degrees = item->angle * 57.2957763671875f;
    double d = std::trunc(degrees - specifiedAngle);
    return d * d < 20;
}

// Only a rotating item fills the slot.
bool DestinationReached::getBool()
{
    auto* dial = itemAs<RotatingItem>(item);
    return dial && dial->reachedDestination;
}

// Only a labyrinth item fills the slot.
bool LabyrinthFinished::getBool()
{
    auto* token = itemAs<LabyrinthItem>(item);
    return token && token->finished();
}

bool RotatingItemClicked::getBool() { return item && item->clicked; }

bool VariableEquals::read(XmlElement* element)
{
    if (!Condition::read(element)) return false;
    if (const char* name = AttributeReader::on(element).text("variable")) bindVariable(*this, &variable, name, this);
    AttributeReader::on(element).readInt("value", value);
    return true;
}

bool VariableEquals::getBool() { return variable && variable->value == value; }

bool VariablesEqual::read(XmlElement* element)
{
    if (!Condition::read(element)) return false;
    const char* first = AttributeReader::on(element).text("variable1");
    const char* second = AttributeReader::on(element).text("variable2");
    // A comparison needs both sides: with one missing nothing is bound.
    if (first && second) {
        bindVariable(*this, &variable1, first, this);
        bindVariable(*this, &variable2, second, this);
    }
    return true;
}

bool VariablesEqual::getBool() { return variable1 && variable2 && variable1->value == variable2->value; }

bool ItemNearPosition::read(XmlElement* element)
{
    if (!Condition::read(element)) return false;
    // Each from the field, so that the reference says what an absent one keeps.
    int value = static_cast<int>(position.X);
    if (AttributeReader::on(element).readInt("x", value)) position.X = static_cast<float>(value);
    value = static_cast<int>(position.Y);
    if (AttributeReader::on(element).readInt("y", value)) position.Y = static_cast<float>(value);
    AttributeReader::on(element).readInt("distance", distance);
    return true;
}

bool ItemNearPosition::getBool()
{
    Item* own = getItem();
    if (!own) return false;
    const lumo::Point2d& p = own->position;
    return position.X - distance <= p.X && p.X <= position.X + distance && position.Y - distance <= p.Y &&
           p.Y <= position.Y + distance;
}

bool MinigameSkipTimeFinished::read(XmlElement* element)
{
    if (!Condition::read(element)) return false;
    AttributeReader::on(element).readInt("minigameNumber", minigameNumber);
    return true;
}

bool MinigameSkipTimeFinished::getBool()
{
    const Progress* p = ctx().progress;
    if (!p || minigameNumber < 0 || minigameNumber > 11) return false;
    return p->minigameTimeLeft[minigameNumber] == 0;
}

bool SceneTimeReached::read(XmlElement* element)
{
    if (!Condition::read(element)) return false;
    int value = 0;
    if (AttributeReader::on(element).readInt("time", value)) time = static_cast<uint32_t>(value);
    return true;
}

bool SceneTimeReached::getBool()
{
    const Session* s = ctx().session;
    return s && s->activeScene && s->activeScene->timeSpent > time;
}

} // namespace gloamery
