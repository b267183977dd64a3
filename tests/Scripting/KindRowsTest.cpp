// The kind tables of actions and conditions: each row names the class that
// its tag makes, as failures are logged under that name.
#include "Scripting/Action.h"
#include "Scripting/Condition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace gloamery;

TEST(KindRows, EveryActionAndConditionIsNamedAfterItsClass)
{
    for (const std::string& tag : Action::tags()) {
        std::unique_ptr<Action> action = Action::create(tag);
        ASSERT_NE(action, nullptr) << tag;
        // "actHide" is made by Hide.
        EXPECT_EQ(std::string(action->kindName()), tag.substr(3)) << tag;
    }
    for (const std::string& tag : Condition::tags()) {
        std::unique_ptr<Condition> condition = Condition::create(tag);
        ASSERT_NE(condition, nullptr) << tag;
        const std::string expected = tag == "condUsernameAlreadyExist" ? "UserNameAlreadyExist" : tag.substr(4);
        EXPECT_EQ(std::string(condition->kindName()), expected) << tag;
    }
    EXPECT_EQ(Action::create("actNothing"), nullptr);
    EXPECT_EQ(Condition::create("condNothing"), nullptr);
}
