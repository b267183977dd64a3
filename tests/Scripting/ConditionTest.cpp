/*
 * Evaluates script conditions against a small world kept in a string and compares the answers with
 * a table. For each row evaluate() builds a new world, reads the condition inside a carrier
 * action, gives that action to an item, binds the names, lets the row change the state and only
 * then asks for the answer. Each row runs four times with different texts for the negative
 * attribute. The other tests cover the factory, the refusal of plain items in puzzle slots and the
 * order in which an action asks its conditions.
 */
#include "Scripting/Conditions.h"
#include "World/LabyrinthItem.h"
#include "World/RotatingItem.h"
#include "World/Scene.h"
#include "Lumo/Engine.h"
#include "Lumo/Input.h"
#include "Scripting/ScriptWorld.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

// The table relies on these numbers. 'own' covers 100 to 110 by 200 to 210, so a mouse at (105,
// 205) is over it and one at x 300 is not. 'own' minus 'other' is (50, 140), the offset the
// condItemNear rows ask for. The maze is two cells wide with its end at column 1, so one step
// right finishes it and a step left does not.
const char* const kWorld = R"(<game>
    <variable name="three" value="3"/>
    <variable name="alsoThree" value="3"/>
    <variable name="four" value="4"/>
    <scene name="room">
        <item name="own" x="100" y="200" width="10" height="10" pixelCheckSkip="true"/>
        <item name="other" x="50" y="60" hintable="true"/>
        <item name="hiddenOne" hidden="true" hintable="true"/>
        <rotatingItem name="dial" destinationAngle="90"/>
        <labyrinthItem name="maze" labyrinthWidth="2" labyrinthHeight="1" labyrinthData="11" endPosX="1" endPosY="0"/>
    </scene>
</game>)";

// The state a case sets up before the test is evaluated.
struct State {
    // References into the world that evaluate() holds on its stack, so a State must not outlive
    // that call.
    ScriptWorld& world;
    Item& own;
    Item& other;
    Scene& room;
    // The engine's own input device, not a copy: what a setup writes here is what the conditions
    // read.
    lumo::Input& input;
};

// One row of the table: a condition as XML, the state it is tested in and the answer it should
// give.
struct Case {
    const char* tag;
    // Pasted unchanged into the element, hence the single quotes. Limits are tested from both
    // sides: 'own' at (100, 200) is 3 away from x 103 and from y 197, which passes with distance 3
    // and fails with 2. Each axis counts by itself, as the straight distance would be about 4.2.
    const char* attributes;
    // Runs after the names are bound and just before the evaluation, so it can change any state
    // the condition looks at.
    std::function<void(State&)> setup;
    // The answer without inversion. Some limits are exclusive: an offset of 53.9 against a deltaX
    // of 50 is near and 54 is not, an angle 4.9 degrees off is near and 5 is not, and a scene time
    // of 500 has not reached 500 while 501 has. Angles do not wrap, so 359 degrees is far from 0.
    bool expected;
};

// For rows that are evaluated in the state the world has right after loading.
void nothing(State&) {}

// The result is dereferenced unchecked, so 'dial' has to stay a rotatingItem in kWorld.
RotatingItem& dial(State& s) { return *dynamic_cast<RotatingItem*>(s.world.item("dial")); }
// Depends in the same way on 'maze' being a labyrinthItem. The rows move through it with
// moveLabyrinthItem instead of setting a finished state directly.
LabyrinthItem& maze(State& s) { return *dynamic_cast<LabyrinthItem*>(s.world.item("maze")); }

// Every kind, true and false where the kind can be true; kinds whose state
// lives in objects the world does not have (the inventory) are false, as are
// puzzle slots given a plain item; without profiles every typed name is free.
const Case kCases[] = {
    {"condClicked", "", [](State& s) { s.own.clicked = true; }, true},
    {"condClicked", "", nothing, false},
    {"condMouseClicked", "", [](State& s) { s.input.m_MouseButtons[0] = lumo::ButtonState::Released; }, true},
    {"condMouseClicked", "", [](State& s) { s.input.m_MouseButtons[0] = lumo::ButtonState::Held; }, false},
    {"condUsernameAlreadyExist", "", nothing, true},
    {"condMainMenu", "", nothing, false},
    {"condMouseOver", "", [](State& s) { s.input.m_MouseX = 105, s.input.m_MouseY = 205; }, true},
    {"condMouseOver", "", [](State& s) { s.input.m_MouseX = 300, s.input.m_MouseY = 205; }, false},
    {"condItemExists", "item='other'", nothing, true},
    {"condItemExists", "item='hiddenOne'", nothing, false},
    {"condItemExists", "item='nothingOfThatName'", nothing, false},
    {"condItemInInventory", "item='other'", nothing, false},
    {"condVariableEquals", "variable='three' value='3'", nothing, true},
    {"condVariableEquals", "variable='three' value='4'", nothing, false},
    {"condVariableEquals", "variable='thre' value='0'", nothing, false},
    {"condVariablesEqual", "variable1='three' variable2='alsoThree'", nothing, true},
    {"condVariablesEqual", "variable1='three' variable2='four'", nothing, false},
    {"condVariablesEqual", "variable1='three'", nothing, false},
    {"condInitScene", "", [](State& s) { s.world.session.activeScene = &s.room; }, true},
    {"condInitScene", "", [](State& s) { s.world.session.activeScene = &s.room, s.room.initialize = false; }, false},
    {"condInitScene", "", nothing, false},
    {"condInitGame", "", [](State& s) { s.world.session.initialize = true; }, true},
    {"condInitGame", "", [](State& s) { s.world.session.initialize = false; }, false},
    {"condItemUsed", "", nothing, false},
    {"condItemUsed", "item='other'", nothing, false},
    {"condRevealed", "", [](State& s) { s.own.revealed = true, s.own.movingTo = s.own.position; }, true},
    {"condRevealed", "", [](State& s) { s.own.movingTo = s.own.position; }, false},
    {"condDragged", "", [](State& s) { s.own.dragged = true; }, true},
    {"condDragged", "", nothing, false},
    {"condItemNearPosition", "x='103' y='197' distance='3'", nothing, true},
    {"condItemNearPosition", "x='103' y='197' distance='2'", nothing, false},
    {"condItemNearPosition", "", nothing, false},
    {"condItemNearPosition", "", [](State& s) { s.own.position = lumo::Point2d(-1000, -1000); }, true},
    {"condDestinationReached", "item='other'", nothing, false},
    {"condMinigameSkipTimeFinished", "minigameNumber='2'", [](State& s) { s.world.progress.minigameTimeLeft[2] = 0; },
     true},
    {"condMinigameSkipTimeFinished", "minigameNumber='2'", nothing, false},
    {"condMinigameSkipTimeFinished", "", nothing, false},
    {"condMinigameSkipTimeFinished", "minigameNumber='12'", nothing, false},
    {"condSceneTimeReached", "time='0'", [](State& s) { s.world.session.activeScene = &s.room, s.room.timeSpent = 1; },
     true},
    {"condSceneTimeReached", "time='0'", [](State& s) { s.world.session.activeScene = &s.room; }, false},
    {"condSceneTimeReached", "time='500'",
     [](State& s) { s.world.session.activeScene = &s.room, s.room.timeSpent = 500; }, false},
    {"condSceneTimeReached", "time='500'",
     [](State& s) { s.world.session.activeScene = &s.room, s.room.timeSpent = 501; }, true},
    {"condItemHintable", "item='other'", nothing, true},
    {"condItemHintable", "item='hiddenOne'", nothing, false},
    {"condItemNear", "item='other' deltaX='50' deltaY='140'", [](State& s) { s.own.position.X = 103.9f; }, true},
    {"condItemNear", "item='other' deltaX='50' deltaY='140'", [](State& s) { s.own.position.X = 104.0f; }, false},
    {"condItemNear", "item='other' deltaX='50' deltaY='140'", [](State& s) { s.own.position.Y = 196.1f; }, true},
    {"condItemNear", "deltaX='50' deltaY='140'", nothing, false},
    {"condAngleNear", "item='other' angle='-4.9'", nothing, true},
    {"condAngleNear", "item='other' angle='-5'", nothing, false},
    {"condAngleNear", "item='other' angle='0'", [](State& s) { s.other.angle = 359.0f / 57.2957763671875f; }, false},
    // Degrees computed in single precision: an item turned to 6 degrees is 5 away from 1, not 4.99.
    {"condAngleNear", "item='other' angle='1'", [](State& s) { s.other.angle = 6.0f / 57.2957763671875f; }, false},
    {"condAngleNear", "item='other' angle='2'", [](State& s) { s.other.angle = 6.0f / 57.2957763671875f; }, true},
    {"condAngleNear", "item='other' angle='-355'", [](State& s) { s.other.angle = -360.0f / 57.2957763671875f; },
     false},
    // Distances too large for a whole number are far, not near.
    {"condAngleNear", "item='other' angle='1e30'", nothing, false},
    {"condAngleNear", "item='other' angle='0'", [](State& s) { s.other.angle = NAN; }, false},
    {"condItemNear", "item='other' deltaX='50' deltaY='140'", [](State& s) { s.own.position.X = 1e30f; }, false},
    {"condItemNear", "item='other' deltaX='50' deltaY='140'", [](State& s) { s.own.position.Y = -1e30f; }, false},
    {"condItemNear", "item='other' deltaX='50' deltaY='140'", [](State& s) { s.own.position.X = NAN; }, false},
    {"condMovingItem", "", [](State& s) { s.world.session.mouseDragged = &s.other; }, true},
    {"condMovingItem", "", nothing, false},
    {"condLabyrinthFinished", "item='other'", nothing, false},
    {"condRotatingItemClicked", "item='other'", [](State& s) { s.other.clicked = true; }, false},
    {"condDestinationReached", "item='dial'", [](State& s) { dial(s).reachedDestination = true; }, true},
    {"condDestinationReached", "item='dial'", nothing, false},
    {"condRotatingItemClicked", "item='dial'", [](State& s) { dial(s).clicked = true; }, true},
    {"condRotatingItemClicked", "item='dial'", nothing, false},
    {"condLabyrinthFinished", "item='maze'", [](State& s) { maze(s).moveLabyrinthItem(LabyrinthItem::Right); }, true},
    {"condLabyrinthFinished", "item='maze'", nothing, false},
    {"condLabyrinthFinished", "item='maze'", [](State& s) { maze(s).moveLabyrinthItem(LabyrinthItem::Left); }, false},
    // The angle of a clock hand, in radians, near a number of degrees.
    {"condAngleNear", "item='dial' angle='90'", [](State& s) { dial(s).angle = 1.5708f; }, true},
};

// Evaluates one case with the given `negative` attribute text (null: none).
void evaluate(const Case& c, const char* negative, bool expected)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(kWorld));
    // The engine is a single shared object, so its input survives from one row to the next.
    // Assigning a fresh Input below clears the buttons and mouse position an earlier row has set.
    lumo::Engine* engine = lumo::Engine::Instance();
    ASSERT_NE(engine->InputDevice, nullptr);
    *engine->InputDevice = lumo::Input();
    world.useEngine(*engine);
    // A fixed starting point; the condInitGame row that expects true has to switch this on itself.
    world.session.initialize = false;

    // Builds, for example, <condItemExists item='other' negative='true'/>. With a null negative
    // the attribute is left out altogether, which is a different case from an unknown text.
    std::string condition = std::string("<") + c.tag + " " + c.attributes;
    if (negative) condition += std::string(" negative='") + negative + "'";
    condition += "/>";
    // The action only carries the condition and is never executed here.
    std::unique_ptr<Action> owned = readActionText(world, "<actRestartAnimation>" + condition + "</actRestartAnimation>");
    ASSERT_NE(owned, nullptr);
    // A condition the reader did not accept would leave the list empty, and front() below needs an
    // element.
    ASSERT_EQ(owned->conditions.size(), 1u) << condition;
    // The raw pointer stays usable after ownership moves to the item, because the item lives in
    // world until the end of this function.
    Action* action = owned.release();
    Item* own = world.item("own");
    // Conditions without an item attribute, such as condClicked, are judged by the state of 'own',
    // so the action has to belong to it before the evaluation.
    own->addAction(std::unique_ptr<Reaction>(action));  // the item owns it from here on
    // The action was read after the world had loaded, so its names are still pending and need a
    // pass of their own.
    world.bindings.bindAll();
    world.bindings.dump();

    auto* room = dynamic_cast<Scene*>(world.getFrame("room"));
    ASSERT_NE(room, nullptr);
    State state{world, *own, *world.item("other"), *room, *engine->InputDevice};
    c.setup(state);
    // Asks the condition directly, then through its action. With a single condition both must give
    // the same answer, inversion included.
    EXPECT_EQ(action->conditions.front()->isFulfilled(), expected) << condition;
    EXPECT_EQ(action->conditionsFulfilled(), expected) << condition;
    // A setup may have pointed these at the room or an item of this world, which is destroyed on
    // return.
    world.session.activeScene = nullptr;
    world.session.mouseDragged = nullptr;
}

} // namespace

TEST(Conditions, EveryKindWithAndWithoutNegative)
{
    for (const Case& c : kCases) {
        // Names the row in any failure inside evaluate(). A failed ASSERT there leaves only that
        // call, and the loop goes on.
        SCOPED_TRACE(std::string(c.tag) + " " + c.attributes);
        evaluate(c, nullptr, c.expected);
        // Inversion applies to the final answer, whatever made it false. The row with the misspelt
        // variable 'thre' is false, so with negative='true' it is fulfilled.
        evaluate(c, "true", !c.expected);
        // Only the exact text inverts.
        evaluate(c, "TRUE", c.expected);
        evaluate(c, "1", c.expected);
    }
}

TEST(Conditions, FactoryKnowsExactlyTheTwentyFourTags)
{
    // Written out by hand instead of taken from Condition::tags(), so a tag that disappears from
    // the factory is noticed.
    const char* tags[] = {"condClicked", "condMouseClicked", "condUsernameAlreadyExist", "condMainMenu",
                          "condMouseOver", "condItemExists", "condItemInInventory", "condVariableEquals",
                          "condVariablesEqual", "condInitScene", "condInitGame", "condItemUsed", "condRevealed",
                          "condDragged", "condItemNearPosition", "condDestinationReached",
                          "condMinigameSkipTimeFinished", "condSceneTimeReached", "condItemHintable",
                          "condItemNear", "condAngleNear", "condMovingItem", "condLabyrinthFinished",
                          "condRotatingItemClicked"};
    for (const char* tag : tags) {
        std::unique_ptr<Condition> c(Condition::create(tag));
        ASSERT_NE(c, nullptr) << tag;
        // The created object has to carry the tag it was made from.
        EXPECT_EQ(c->tagName, tag);
    }
    // Near misses: wrong case, the bare prefix, an action's tag, an empty text and a trailing
    // space. The factory matches the whole tag exactly and gives null otherwise.
    for (const char* tag : {"condclicked", "cond", "actHide", "", "condClicked "})
        EXPECT_EQ(Condition::create(tag), nullptr) << tag;
}

TEST(Conditions, PuzzleSlotsRefusePlainItemsWithAWarning)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(kWorld));
    for (const char* tag : {"condDestinationReached", "condLabyrinthFinished", "condRotatingItemClicked"}) {
        // This action is not added to any item, which is why the expected warning says 'without an
        // item'.
        std::unique_ptr<Action> a = readActionText(world, std::string("<actRestartAnimation><") + tag +
                                                   " item='other'/></actRestartAnimation>");
        ASSERT_NE(a, nullptr);
        // The kind is judged here and not while reading, so the warning appears only after this
        // call.
        world.bindings.bindAll();
        world.bindings.dump();
        auto* slot = dynamic_cast<ItemSlotCondition*>(a->conditions.front().get());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->item, nullptr) << tag;
        // The kind that is wanted stands between the two fragments and differs by tag, so they are
        // searched for separately.
        EXPECT_TRUE(world.logHas(std::string(tag) + " in actRestartAnimation without an item needs a") &&
                    world.logHas("but 'other' is an item of another kind; left empty. [WARNING]"))
            << world.log();
    }
}

TEST(Conditions, AnUnmetConditionStopsTheEvaluation)
{
    // Counts its evaluations; answers as told.
    struct Probe : Condition {
        explicit Probe(bool a) : answer(a) {}
        // The comma operator counts the call first and then returns answer.
        bool getBool() override { return ++calls, answer; }
        bool answer;
        int calls = 0;
    };
    Action action;
    // Raw pointers are kept because addCondition takes ownership; they stay valid as long as
    // action does.
    auto* first = new Probe(false);
    auto* second = new Probe(true);
    action.addCondition(std::unique_ptr<Condition>(first));
    action.addCondition(std::unique_ptr<Condition>(second));
    EXPECT_FALSE(action.conditionsFulfilled());
    EXPECT_EQ(first->calls, 1);
    // Conditions are asked in the order they were added, and the first false ends the evaluation,
    // so the second probe is not reached.
    EXPECT_EQ(second->calls, 0);
    first->answer = true;
    EXPECT_TRUE(action.conditionsFulfilled());
    // Once the first probe answers true the second is asked, for the first time, and both together
    // fulfil the action.
    EXPECT_EQ(second->calls, 1);
    // addCondition also sets the back pointer from the condition to its action.
    EXPECT_EQ(first->parentAction, &action);
}
