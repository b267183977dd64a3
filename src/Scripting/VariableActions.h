#ifndef GLOAMERY_VARIABLEACTIONS_H
#define GLOAMERY_VARIABLEACTIONS_H

#include "Scripting/BindableAction.h"

namespace gloamery {

class XmlElement;

class Variable;

// Actions that change the story variables.

// Common shape of the kinds acting on the variable bound to `variable`.
class VariableAction : public BindableAction {
public:
    void execute() override;

protected:
    VariableAction(const char* tag, const char* missingWarning);
    virtual void apply(Variable& variable) = 0;

private:
    const char* missingWarning;
};

// Adds the increment (1 unless a non-zero one is given).
class IncVariable : public VariableAction {
public:
    static constexpr const char* Tag = "actIncVariable";
    IncVariable();
    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element) override;

    int increment;

protected:
    void apply(Variable& variable) override;
};

// Appends the increment as a decimal digit, keeping the last six digits.
class ShiftAndIncVariable : public VariableAction {
public:
    static constexpr const char* Tag = "actShiftAndIncVariable";
    ShiftAndIncVariable();
    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element) override;

    int increment;

protected:
    void apply(Variable& variable) override;
};

class SetVariable : public VariableAction {
public:
    static constexpr const char* Tag = "actSetVariable";
    SetVariable();
    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element) override;

    int value;
    // The text of the `variable` attribute as read.
    std::string varName;

protected:
    void apply(Variable& variable) override;
};

// 0 becomes 1, any other value 0.
class InvertVariable : public VariableAction {
public:
    static constexpr const char* Tag = "actInvertVariable";
    InvertVariable();

protected:
    void apply(Variable& variable) override;
};

// Copies variable2's value into variable1; binds both slots itself.
class AssignVariable : public Action {
public:
    static constexpr const char* Tag = "actAssignVariable";
    AssignVariable();
    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element) override;
    void execute() override;

    Variable* var1;
    Variable* var2;
};

} // namespace gloamery

#endif
