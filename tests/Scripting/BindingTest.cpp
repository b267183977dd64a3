/*
 * Checks how names in script XML become pointers: addBinding registers a slot with a name, bindAll
 * looks the name up and writes the slot, and dump forgets what was pending. The fixture tests load
 * one world and read the outcome from the actions of a single item, addressed by position. Further
 * tests register slots by hand to pin down registration order, repeated passes and owners that die
 * early, and one loads a large generated world. The last test builds a small world per typed slot
 * and looks for the refusal in the log.
 */
#include "Scripting/BindableAction.h"
#include "Scripting/ItemActions.h"
#include "Scripting/VariableActions.h"
#include "Scripting/Conditions.h"
#include "Scripting/ScriptWorld.h"

#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

using namespace gloamery;

namespace {

// The world of tests/fixtures/script-binding, read through the real loader.
class FixtureBinding : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use lamp without
    // checking it again.
    void SetUp() override
    {
        InDir in(std::string(TEST_DATA_DIR) + "/fixtures/script-binding");
        ASSERT_TRUE(world.loadXML("SETTINGS/game.xml"));
        lamp = world.getItem("lamp");
        ASSERT_NE(lamp, nullptr);
        // The tests pick actions by position, 0 to 6. A fixture with fewer actions would send
        // std::next past the end of the list.
        ASSERT_EQ(lamp->actions.size(), 7u);
    }
    // Walks the list from its start, without a bounds check. The cast gives null when the reaction
    // at that position is not an Action.
    Action* action(size_t index)
    {
        return dynamic_cast<Action*>(std::next(lamp->actions.begin(), static_cast<long>(index))->get());
    }
    // Gives null for an action that has no bindable slot, as well as when action() itself gives
    // null.
    BindableAction* bindableAction(size_t index) { return dynamic_cast<BindableAction*>(action(index)); }

    ScriptWorld world;
    // Borrowed from world, which lives as long as the fixture object; gtest makes a new one for
    // each test.
    Item* lamp = nullptr;
};

} // namespace

TEST_F(FixtureBinding, ForwardReferencesAcrossIncludesResolve)
{
    BindableAction* hide = bindableAction(0);
    ASSERT_NE(hide, nullptr);
    // Compares addresses: the slot must hold the very object the world knows as 'vase', not an
    // equal one.
    EXPECT_EQ(hide->bindable, world.getItem("vase"));
    auto* equals = dynamic_cast<VariableEquals*>(hide->conditions.front().get());
    ASSERT_NE(equals, nullptr);
    EXPECT_EQ(equals->variable, world.getVariable("late"));
    // Evaluating the condition reads through the slot just compared, so this covers the use of a
    // late binding too.
    EXPECT_TRUE(equals->isFulfilled());
    // Everything pending was resolved and then forgotten.
    EXPECT_TRUE(world.bindings.getBindings().empty());
}

TEST_F(FixtureBinding, SlotOfTheWrongKindStaysEmptyWithAWarning)
{
    // Pairs the position of an action in lamp with the warning its refused name must leave in the
    // log. The level suffix is added when the log is searched.
    struct Case {
        size_t action;
        const char* warning;
    } cases[] = {
        {1, "actExecItem of item 'lamp' needs an item, but 'cellar' is a frame; left empty."},
        {2, "actShow of item 'lamp' needs an item, but 'score' is a variable; left empty."},
        {3, "actIncVariable of item 'lamp' needs a variable, but 'lamp' is an item; left empty."},
    };
    for (const Case& c : cases) {
        BindableAction* a = bindableAction(c.action);
        ASSERT_NE(a, nullptr);
        // The warning is streamed so that a failure tells which of the three cases it belongs to.
        EXPECT_EQ(a->bindable, nullptr) << c.warning;
        EXPECT_TRUE(world.logHas(c.warning + std::string(" [WARNING]"))) << world.log();
    }
    // The show falls back on its own item; the other two only warn.
    lamp->hidden = true;
    // lamp was hidden just before, so becoming visible again can only come from this call.
    action(2)->execute();
    EXPECT_FALSE(lamp->hidden);
    // Both actions run with a null slot here and must return after logging.
    action(1)->execute();
    action(3)->execute();
    EXPECT_TRUE(world.logHas("ExecItem::execute() : Item doesn't exist! [WARNING]"));
    EXPECT_TRUE(world.logHas("IncVariable::execute() : Variable is invalid! [WARNING]"));
    // The refused increment must not reach the variable that the neighbouring action names either.
    EXPECT_EQ(world.value("score"), 0);
}

TEST_F(FixtureBinding, MisspeltNameEmptiesTheSlotAndOwnItemKindsFallBack)
{
    // A name that matches nothing is logged as plain information, while a name of the wrong kind
    // gives a warning. The slot is null in both cases.
    BindableAction* hide = bindableAction(4);
    EXPECT_EQ(hide->bindable, nullptr);
    EXPECT_TRUE(world.logHas("BindingManager::bindAll() : Bound 'vsae' to nothing. [INFO]"));
    // With the slot empty, hiding acts on the item that owns the action, which is lamp.
    hide->execute();
    EXPECT_TRUE(lamp->hidden);
}

TEST_F(FixtureBinding, ParentItemAttributeReplacesOrEmptiesTheOwner)
{
    // Action 5 has its owner replaced by another item although it sits in lamp's list; action 6
    // ends up with no owner at all.
    EXPECT_EQ(action(5)->parentItem, world.getItem("vase"));
    EXPECT_EQ(action(6)->parentItem, nullptr);
    // Without an owner the variable actions still act on their variable.
    action(6)->execute();
    EXPECT_EQ(world.value("score"), 9);
}

TEST_F(FixtureBinding, FrameBeatsItemBeatsVariableAndTheFirstOfANameWins)
{
    BindingManager& manager = world.bindings;
    const char* names[] = {"twin", "both", "onlyVariable", "lamp", "hall", "cellar", "DEL", "MOTHER", "none"};
    // Runs parallel to names: slots[i] receives what names[i] resolves to. The manager is given
    // the addresses of these elements, so the array has to stay in place until bindAll has run.
    Bindable* slots[std::size(names)];
    // A local object that no look-up in the world can return, so a slot still holding its address
    // was not written.
    Variable sentinel;
    for (size_t i = 0; i < std::size(names); ++i) {
        slots[i] = &sentinel;  // binding must overwrite whatever the slot held
        ASSERT_TRUE(manager.addBinding(&slots[i], names[i]));
    }
    manager.bindAll();
    manager.dump();
    for (size_t i = 0; i < std::size(names); ++i) {
        // The same object the world's own look-ups give, in the same order.
        Bindable* expected = world.getFrame(names[i]);
        if (!expected) expected = world.getItem(names[i]);
        if (!expected) expected = world.getVariable(names[i]);
        EXPECT_EQ(slots[i], expected) << names[i];
    }
    // The loop above compares with the world's own look-ups; these checks fix the actual kinds, so
    // an error shared by both sides still shows.
    EXPECT_NE(dynamic_cast<Frame*>(slots[0]), nullptr);
    EXPECT_NE(dynamic_cast<Item*>(slots[1]), nullptr);
    ASSERT_NE(dynamic_cast<Variable*>(slots[2]), nullptr);
    // The type alone would not tell which variable was bound, so its value is compared; the next
    // line does the same with an item's position.
    EXPECT_EQ(static_cast<Variable*>(slots[2])->value, 5);
    EXPECT_EQ(static_cast<Item*>(slots[3])->position.X, 10.0f);
    // 'DEL' and 'MOTHER' resolve to two objects the world holds in members of its own, the
    // consumed items and the mother frame.
    EXPECT_EQ(slots[6], world.world.consumedItems.get());
    EXPECT_EQ(slots[7], world.world.motherFrame.get());
    // An unknown name writes null over the sentinel instead of leaving the slot alone.
    EXPECT_EQ(slots[8], nullptr);
}

TEST(BindingManager, RegistrationOrderDecidesAndAManagerWithoutAGameBindsNothing)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load("<game><variable name='a' value='1'/><variable name='b' value='2'/></game>"));
    BindingManager& manager = world.bindings;
    Variable* slot = nullptr;
    // Two names are registered for one slot. bindAll works in registration order, so 'a' is
    // written first and 'b' then replaces it.
    manager.addBinding(&slot, "a", nullptr);
    manager.addBinding(&slot, "b", nullptr);
    manager.bindAll();
    EXPECT_EQ(slot, world.getVariable("b"));
    // A second pass before dump resolves the same bindings again.
    slot = nullptr;
    // bindAll keeps its list; only dump clears it. The slot was set to null first, so the pass has
    // to write it again to succeed.
    manager.bindAll();
    EXPECT_EQ(slot, world.getVariable("b"));
    manager.dump();
    // Registered after the phase ended: waits for the next pass.
    manager.addBinding(&slot, "a", nullptr);
    // addBinding only records the request, so the slot keeps 'b' although 'a' is now pending.
    EXPECT_EQ(slot, world.getVariable("b"));

    BindingManager alone(nullptr);
    // Starts at 'b' while asking for 'a', so a write of either null or 'a' would be noticed. A
    // manager without a game leaves the slot as it was, unlike a failed look-up in a world.
    Variable* untouched = world.getVariable("b");
    alone.addBinding(&untouched, "a", nullptr);
    alone.bindAll();
    EXPECT_EQ(untouched, world.getVariable("b"));

    // The cast gives the null pointer a type, which the call needs. A null slot or a null name is
    // refused with false.
    EXPECT_FALSE(manager.addBinding(static_cast<Variable**>(nullptr), "a", nullptr));
    EXPECT_FALSE(manager.addBinding(&slot, nullptr, nullptr));
    EXPECT_TRUE(world.logHas("BindingManager::addBinding() : Invalid data pointer or name! [ERROR]"));
}

TEST(BindingManager, AnOwnerDestroyedBeforeBindingWithdrawsItsSlots)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load("<game><scene name='s'><item name='x'/></scene></game>"));
    BindingManager& manager = world.bindings;
    // Taken as a baseline, because loading the world may have left bindings pending.
    size_t before = manager.getBindings().size();
    {
        std::unique_ptr<Action> hide = readActionText(world, "<actHide item='x' parentItem='x'><condItemExists item='x'/>"
                                                      "</actHide>");
        ASSERT_NE(hide, nullptr);
        // One binding for each name in the text: the action's item, its parentItem and the item of
        // the nested condition.
        EXPECT_EQ(manager.getBindings().size(), before + 3);
    }
    // Leaving the block destroyed the action together with its condition, and the bindings of both
    // are gone.
    EXPECT_EQ(manager.getBindings().size(), before);
    manager.bindAll();  // writes into no freed slot
    // Empties the manager, so that the absolute counts below start from zero.
    manager.dump();

    // Slots of one owner pending in two managers: both forget them.
    BindingManager other(&world.world);
    {
        std::unique_ptr<Condition> exists(Condition::create("condItemExists"));
        // Points into the condition, so it dangles once the condition is destroyed at the end of
        // this block.
        auto* slot = &static_cast<ItemSlotCondition*>(exists.get())->item;
        // The same slot goes to this manager twice, with the other manager in between. Duplicates
        // are kept, which gives counts of 2 and 1, and the owner has to withdraw every one of
        // them.
        manager.addBinding(slot, "x", BindKind::Item, exists.get());
        other.addBinding(slot, "x", BindKind::Item, exists.get());
        manager.addBinding(slot, "x", BindKind::Item, exists.get());
        EXPECT_EQ(manager.getBindings().size(), 2u);
        EXPECT_EQ(other.getBindings().size(), 1u);
    }
    EXPECT_TRUE(manager.getBindings().empty());
    EXPECT_TRUE(other.getBindings().empty());
    // After a dump the owner holds nothing there any more.
    std::unique_ptr<Condition> kept(Condition::create("condItemExists"));
    other.addBinding(&static_cast<ItemSlotCondition*>(kept.get())->item, "x", BindKind::Item, kept.get());
    other.bindAll();
    other.dump();
    // dump forgets the request but leaves the bound pointer in the slot.
    EXPECT_EQ(static_cast<ItemSlotCondition*>(kept.get())->item, world.getItem("x"));
}

TEST(BindingManager, FiftyThousandNamesBind)
{
    // Forward references from every item to the next one and to a variable
    // declared after all frames; the index keeps the pass linear.
    const int scenes = 250, perScene = 200, total = scenes * perScene;
    std::ostringstream xml;
    xml << "<game>";
    for (int s = 0; s < scenes; ++s) {
        xml << "<scene name='s" << s << "'>";
        // Item i shows item (i + 1) % total, so i199 in scene s0 points into s1, and the last
        // item, i49999, points back to i0.
        for (int i = s * perScene; i < (s + 1) * perScene; ++i)
            xml << "<item name='i" << i << "'><actShow item='i" << (i + 1) % total << "'/>"
                << "<actIncVariable variable='v" << i << "'/></item>";
        xml << "</scene>";
    }
    // Written after the scenes, so every variable is still unknown when the item that names it is
    // read.
    for (int i = 0; i < total; ++i) xml << "<variable name='v" << i << "' value='" << i << "'/>";
    xml << "</game>";

    ScriptWorld world;
    logger.usingLog = false;  // a line per binding would dominate the run
    ASSERT_TRUE(world.load(xml.str()));
    ASSERT_EQ(world.world.allItems.size(), static_cast<size_t>(total));
    // Samples both ends and the middle: 0, 1, 25000 and 49999. The last one covers the wrap to i0.
    for (int i : {0, 1, total / 2, total - 1}) {
        std::string name = "i" + std::to_string(i);
        Item* item = world.getItem(name.c_str());
        ASSERT_NE(item, nullptr);
        // Actions keep the order of the XML: the show comes first, the increment last.
        auto* show = dynamic_cast<BindableAction*>(item->actions.front().get());
        auto* inc = dynamic_cast<BindableAction*>(item->actions.back().get());
        std::string next = "i" + std::to_string((i + 1) % total);
        std::string variable = "v" + std::to_string(i);
        EXPECT_EQ(show->bindable, world.getItem(next.c_str()));
        EXPECT_EQ(inc->bindable, world.getVariable(variable.c_str()));
    }
}

// The kind a name must bind to comes with the kind of action or condition,
// from its row: a plain item or a variable in a typed slot is refused.
TEST(SlotKinds, EachKindSaysWhatItsNameMustBindTo)
{
    // The element is placed inside item 'own'; the warning is the part of the log text to look
    // for. For a condition that text names the condition, then its action, then the item.
    struct Case {
        const char* element;
        const char* warning;
    } cases[] = {
        {"<actRotateItem item='plain'/>", "actRotateItem of item 'own' needs a rotating item, but 'plain' is"},
        {"<actConnectToItem item='plain'/>", "actConnectToItem of item 'own' needs a connectable item, but 'plain' is"},
        {"<actMoveThroughLabyrinth item='plain'/>",
         "actMoveThroughLabyrinth of item 'own' needs a labyrinth item, but 'plain' is"},
        {"<actHookToMouse item='plain'/>", "actHookToMouse of item 'own' needs a selectable item, but 'plain' is"},
        {"<actChangeScene scene='v'/>", "actChangeScene of item 'own' needs a scene, but 'v' is a variable"},
        {"<actShowPopup popup='room'/>", "actShowPopup of item 'own' needs a popup, but 'room' is"},
        {"<actHide item='v'/>", "actHide of item 'own' needs an item, but 'v' is a variable"},
        {"<actSetVariable variable='plain' value='1'/>",
         "actSetVariable of item 'own' needs a variable, but 'plain' is"},
        {"<actHide><condDestinationReached item='plain'/></actHide>",
         "condDestinationReached in actHide of item 'own' needs a rotating item, but 'plain' is"},
        {"<actHide><condLabyrinthFinished item='plain'/></actHide>",
         "condLabyrinthFinished in actHide of item 'own' needs a labyrinth item, but 'plain' is"},
        {"<actHide><condRotatingItemClicked item='plain'/></actHide>",
         "condRotatingItemClicked in actHide of item 'own' needs a rotating item, but 'plain' is"},
        {"<actHide><condItemUsed item='v'/></actHide>",
         "condItemUsed in actHide of item 'own' needs an item, but 'v' is a variable"},
    };
    for (const Case& c : cases) {
        ScriptWorld world;
        // Both 'v' and 'plain' exist in this world, so an empty slot comes from the wrong kind and
        // not from a missing name. 'plain' follows 'own', which makes it a forward reference.
        ASSERT_TRUE(world.load("<game><variable name='v' value='0'/><scene name='room'><item name='own'>" +
                               std::string(c.element) + "</item><item name='plain'/></scene></game>"));
        EXPECT_TRUE(world.logHas(c.warning)) << c.element << "\n" << world.log();
    }
}
