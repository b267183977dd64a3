/*
 * Reads, writes and runs the script actions that change variables. Reading an element stores its
 * numbers and leaves the variables to bindings made by name; a later execute() works on whatever
 * those bindings supplied and logs a warning when a variable is missing. The kinds that touch one
 * variable share a single execute(), which does the null check and hands a valid reference to
 * their apply(). Copying needs two variables, so that kind binds and checks its own slots.
 */
#include "Scripting/VariableActions.h"

#include "Lumo/Trace.h"
#include "Base/AttributeReader.h"
#include "World/WorldContext.h"
#include "World/Item.h"
#include "World/Variable.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

#include <cstdint>
#include <cstdio>

#include <tinyxml.h>

namespace gloamery {

namespace {

// Results beyond 32 bits wrap around instead of being undefined.
int wrap32(int64_t value)
{
    // Going through unsigned keeps just the low 32 bits: 2147483647 + 1 arrives as 2147483648 and
    // leaves as -2147483648.
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
}

// An increment given as 0 (or as text that is no number) keeps the default.
bool readNonZero(XmlElement* element, const char* name, int& out)
{
    // From the default, so that the reference says what an absent one keeps.
    int value = out;
    if (!AttributeReader::on(element).readInt(name, value) || value == 0) return false;
    out = value;
    return true;
}

void bindVariable(const Action& action, Variable** slot, const char* name)
{
    // The slot's address is passed, not its content, so the action must stay where it is in memory
    // while the binding can still write to it.
    action.ctx().bindings->addBinding(slot, name, const_cast<Action*>(&action));
}

} // namespace

VariableAction::VariableAction(const char* tag, const char* warning) : missingWarning(warning)
{
    // These two members are inherited, so they cannot stand in the initialiser list.
    tagName = tag;
    attributeName = "variable";
}

void VariableAction::execute()
{
    Variable* variable = boundVariable();
    if (!variable) {
        logger.log(Logger::MessageWarning, missingWarning);
        return;
    }
    apply(*variable);
}

IncVariable::IncVariable() : VariableAction(Tag, "IncVariable::execute() : Variable is invalid!"), increment(1) {}

bool IncVariable::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    readNonZero(element, "increment", increment);
    return true;
}

bool IncVariable::write(TiXmlElement* element)
{
    if (!BindableAction::write(element)) return false;
    element->SetAttribute("increment", increment);
    return true;
}

void IncVariable::apply(Variable& variable)
{
    // One operand is widened before the addition; adding two ints first would overflow before
    // wrap32() could act.
    variable.value = wrap32(static_cast<int64_t>(variable.value) + increment);
    lumo::Trace::out("Variable %s is increased to %d by item %s. Step is %d\n", variable.name.c_str(), variable.value,
                parentItem ? parentItem->name.c_str() : "(none)", increment);
}

ShiftAndIncVariable::ShiftAndIncVariable()
    : VariableAction(Tag, "ShiftAndIncVariable::execute() : Variable is invalid!"), increment(0)
{
}

bool ShiftAndIncVariable::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    readNonZero(element, "increment", increment);
    return true;
}

bool ShiftAndIncVariable::write(TiXmlElement* element)
{
    if (!BindableAction::write(element)) return false;
    element->SetAttribute("increment", increment);
    return true;
}

void ShiftAndIncVariable::apply(Variable& variable)
{
    // In 64 bits the product cannot overflow; % keeps the dividend's sign.
    int64_t shifted = static_cast<int64_t>(variable.value) * 10 + increment;
    // The result stays between -999999 and 999999: 123456 with increment 7 gives 1234567, stored
    // as 234567. An increment above 9 carries into the tens, so 3 with 12 gives 42.
    variable.value = static_cast<int>(shifted % 1000000);
}

SetVariable::SetVariable() : VariableAction(Tag, "SetVariable::execute() : Variable is invalid!"), value(0) {}

bool SetVariable::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    // Zero is a valid value to set, so this does not go through readNonZero() as the increments
    // do.
    AttributeReader::on(element).readInt("value", value);
    AttributeReader::on(element).readString("variable", varName);
    return true;
}

bool SetVariable::write(TiXmlElement* element)
{
    if (!BindableAction::write(element)) return false;
    element->SetAttribute("value", value);
    return true;
}

void SetVariable::apply(Variable& variable) { variable.value = value; }

InvertVariable::InvertVariable() : VariableAction(Tag, "InvertVariable::execute() : Variable is invalid!") {}

// Running it twice restores only 0 and 1: a 7 becomes 0 and then 1.
void InvertVariable::apply(Variable& variable) { variable.value = variable.value == 0 ? 1 : 0; }

AssignVariable::AssignVariable() : var1(nullptr), var2(nullptr) { tagName = Tag; }

bool AssignVariable::read(XmlElement* element)
{
    if (!Action::read(element)) return false;
    // Each name is bound independently. If one is absent its slot stays null, and execute() then
    // changes nothing.
    if (const char* name = AttributeReader::on(element).text("variable1")) bindVariable(*this, &var1, name);
    if (const char* name = AttributeReader::on(element).text("variable2")) bindVariable(*this, &var2, name);
    return true;
}

bool AssignVariable::write(TiXmlElement* element)
{
    if (!Action::write(element)) return false;
    // The name comes from the bound variable, so a slot that is still null writes no attribute.
    if (var1) element->SetAttribute("variable1", var1->name);
    if (var2) element->SetAttribute("variable2", var2->name);
    return true;
}

void AssignVariable::execute()
{
    if (!var1 || !var2) {
        logger.log(Logger::MessageWarning, "AssignVariable::execute() : Variable is invalid!");
        return;
    }
    var1->value = var2->value;
}

} // namespace gloamery
