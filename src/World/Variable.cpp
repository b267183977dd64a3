/*
 * Sets up a variable; the name is assigned in the body because an initializer list cannot reach a
 * member of the base class.
 */
#include "World/Variable.h"

Variable::Variable(const std::string& variableName, int initialValue) : value(initialValue)
{
    name = variableName;
}
