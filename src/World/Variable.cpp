/*
 * Gives a variable its starting value and its inherited name.
 */
#include "World/Variable.h"

namespace gloamery {

Variable::Variable(const std::string& variableName, int initialValue) : value(initialValue)
{
    name = variableName;
}

} // namespace gloamery
