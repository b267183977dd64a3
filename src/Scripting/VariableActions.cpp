#include "Scripting/VariableActions.h"

#include "Base/Guarded.h"
#include "Scripting/ScriptText.h"
#include "World/WorldContext.h"
#include "World/Item.h"
#include "World/Variable.h"
#include "Base/Logger.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <tinyxml.h>

namespace {

// Results beyond 32 bits wrap around instead of being undefined.
int wrap32(int64_t value)
{
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
}

// An increment given as 0 (or as text that is no number) keeps the default.
bool readNonZero(TiXmlElement* element, const char* name, int& out)
{
    // From the default, so that the reference says what an absent one keeps.
    int value = out;
    if (!ScriptText::readInt(element, name, value) || value == 0) return false;
    out = value;
    return true;
}

void bindVariable(const Action& action, Variable** slot, const char* name)
{
    if (BindingManager* bindings = action.ctx().bindings) bindings->addBinding(slot, name, const_cast<Action*>(&action));
}

} // namespace

VariableAction::VariableAction(const char* tag, const char* warning) : missingWarning(warning)
{
    tagName = tag;
    attributeName = "variable";
    bindKind = BindKind::Variable;
}

void VariableAction::execute()
{
    try {
        Variable* variable = boundVariable();
        if (!variable) {
            logger.log(Logger::MessageWarning, missingWarning);
            return;
        }
        apply(*variable);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, tagName.substr(3) + "::execute() : " + e.what());
    }
}

IncVariable::IncVariable() : VariableAction(Tag, "IncVariable::execute() : Variable is invalid!"), increment(1) {}

bool IncVariable::read(TiXmlElement* element)
{
    return guarded("IncVariable::read() : ", false, [&] {
        if (!BindableAction::read(element)) return false;
        readNonZero(element, "increment", increment);
        return true;
    });
}

bool IncVariable::write(TiXmlElement* element)
{
    return guarded("IncVariable::write() : ", false, [&] {
        if (!BindableAction::write(element)) return false;
        element->SetAttribute("increment", increment);
        return true;
    });
}

void IncVariable::apply(Variable& variable)
{
    variable.value = wrap32(static_cast<int64_t>(variable.value) + increment);
    std::printf("Variable %s is increased to %d by item %s. Step is %d\n", variable.name.c_str(), variable.value,
                parentItem ? parentItem->name.c_str() : "(none)", increment);
}

ShiftAndIncVariable::ShiftAndIncVariable()
    : VariableAction(Tag, "ShiftAndIncVariable::execute() : Variable is invalid!"), increment(0)
{
}

bool ShiftAndIncVariable::read(TiXmlElement* element)
{
    return guarded("ShiftAndIncVariable::read() : ", false, [&] {
        if (!BindableAction::read(element)) return false;
        readNonZero(element, "increment", increment);
        return true;
    });
}

bool ShiftAndIncVariable::write(TiXmlElement* element)
{
    return guarded("ShiftAndIncVariable::write() : ", false, [&] {
        if (!BindableAction::write(element)) return false;
        element->SetAttribute("increment", increment);
        return true;
    });
}

void ShiftAndIncVariable::apply(Variable& variable)
{
    // In 64 bits the product cannot overflow; % keeps the dividend's sign.
    int64_t shifted = static_cast<int64_t>(variable.value) * 10 + increment;
    variable.value = static_cast<int>(shifted % 1000000);
}

SetVariable::SetVariable() : VariableAction(Tag, "SetVariable::execute() : Variable is invalid!"), value(0) {}

bool SetVariable::read(TiXmlElement* element)
{
    return guarded("SetVariable::read() : ", false, [&] {
        if (!BindableAction::read(element)) return false;
        ScriptText::readInt(element, "value", value);
        ScriptText::readString(element, "variable", varName);
        return true;
    });
}

bool SetVariable::write(TiXmlElement* element)
{
    return guarded("SetVariable::write() : ", false, [&] {
        if (!BindableAction::write(element)) return false;
        element->SetAttribute("value", value);
        return true;
    });
}

void SetVariable::apply(Variable& variable) { variable.value = value; }

InvertVariable::InvertVariable() : VariableAction(Tag, "InvertVariable::execute() : Variable is invalid!") {}

void InvertVariable::apply(Variable& variable) { variable.value = variable.value == 0 ? 1 : 0; }

AssignVariable::AssignVariable() : var1(nullptr), var2(nullptr) { tagName = Tag; }

bool AssignVariable::read(TiXmlElement* element)
{
    try {
        if (!Action::read(element)) return false;
        if (const char* name = ScriptText::text(element, "variable1")) bindVariable(*this, &var1, name);
        if (const char* name = ScriptText::text(element, "variable2")) bindVariable(*this, &var2, name);
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "AssignVariable::read() : ", e.what());
        return false;
    }
}

bool AssignVariable::write(TiXmlElement* element)
{
    try {
        if (!Action::write(element)) return false;
        if (var1) element->SetAttribute("variable1", var1->name);
        if (var2) element->SetAttribute("variable2", var2->name);
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "AssignVariable::write() : ", e.what());
        return false;
    }
}

void AssignVariable::execute()
{
    try {
        if (!var1 || !var2) {
            logger.log(Logger::MessageWarning, "AssignVariable::execute() : Variable is invalid!");
            return;
        }
        var1->value = var2->value;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "AssignVariable::execute() : ", e.what());
    }
}
