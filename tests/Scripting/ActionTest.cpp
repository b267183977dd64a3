/*
 * Loads small XML worlds, runs an item's action list and checks the variables, items and log lines
 * that result. Tables hold many of the cases, and where a row runs actions it gets a ScriptWorld
 * of its own, so log counts and values start fresh. Other cases read single actions from text, and
 * the round trip takes them through reading, binding, writing and reading again. Actions name
 * variables and items by text, so a good part of the checks is about names that match nothing and
 * the fallback or warning that follows.
 */
#include "Scripting/ConnectToItem.h"
#include "Scripting/ItemActions.h"
#include "Scripting/MoveThroughLabyrinth.h"
#include "Scripting/RotateItem.h"
#include "Scripting/VariableActions.h"
#include "Scripting/Condition.h"
#include "Scripting/ScriptWorld.h"

#include <climits>
#include "Base/XmlReader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <map>

using namespace gloamery;

namespace {

// A world whose item 'own' carries the given actions.
std::string worldWith(const std::string& ownActions, const std::string& more = "")
{
    // The tests rely on these numbers: 'own' starts at (1, 2) with z 0, 'other' at (10, 20) with z
    // 5, and all the variables at 0. The extra text lands inside the scene, after both items.
    return "<game><variable name='v' value='0'/><variable name='w' value='0'/>"
           "<variable name='count' value='0'/>"
           "<scene name='room'><item name='own' x='1' y='2' z='0'>" +
           ownActions + "</item><item name='other' x='10' y='20' z='5'/>" + more + "</scene></game>";
}

// Collects the attributes into a map, so that comparing two elements does not depend on the order
// in which attributes were written.
std::map<std::string, std::string> attributesOf(TiXmlElement& element)
{
    std::map<std::string, std::string> out;
    for (TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) out[a->Name()] = a->Value();
    return out;
}

} // namespace

TEST(Actions, EarlierEffectsAreSeenByLaterConditionsInTheSamePass)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(worldWith(
        // Conditioned on w before w is set: not in this pass.
        "<actIncVariable variable='count' increment='100'><condVariableEquals variable='w' value='1'/>"
        "</actIncVariable>"
        "<actSetVariable variable='w' value='1'/>"
        "<actIncVariable variable='count'><condVariableEquals variable='w' value='1'/></actIncVariable>"
        "<actIncVariable variable='count'><condVariableEquals variable='w' value='1'/></actIncVariable>"
        // Without conditions: every pass.
        "<actIncVariable variable='v'/>")));
    Item* own = world.item("own");
    // In the first pass w is still 0 when the +100 is checked, so it is skipped; w then becomes 1
    // and the two single steps give 2.
    own->executeActions();
    EXPECT_EQ(world.value("count"), 2);
    EXPECT_EQ(world.value("v"), 1);
    // Now w is 1 from the start, so the whole list applies: 2 + 100 + 1 + 1 = 104.
    own->executeActions();
    EXPECT_EQ(world.value("count"), 104);
    EXPECT_EQ(world.value("v"), 2);
}

// A pass keeps the actions laid out between passes: conditions added or
// dropped after one are what the next goes by.
TEST(Actions, ConditionsAddedOrDroppedAfterAPassGuardTheNext)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(worldWith("<actIncVariable variable='v'/>")));
    Item* own = world.item("own");
    own->executeActions();
    EXPECT_EQ(world.value("v"), 1);
    // A condition that is never met, so any change of v after it is added would mean that it was
    // not asked.
    struct Never : Condition {
        bool getBool() override { return false; }
    };
    auto* action = dynamic_cast<Action*>(own->actions.front().get());
    ASSERT_NE(action, nullptr);
    // The action takes ownership of the condition. The pass before has already run without it, so
    // this catches a layout that is kept and not refreshed.
    action->addCondition(std::make_unique<Never>());
    own->executeActions();
    EXPECT_EQ(world.value("v"), 1);
    // After dump() the action is unconditional again, and the next pass takes v from 1 to 2.
    action->dump();
    own->executeActions();
    EXPECT_EQ(world.value("v"), 2);
}

// Each row sets v, runs one action once and compares v. An increment of 0 counts as 1 for
// actIncVariable, also when the 0 comes from text that is no number, and going past INT_MAX wraps
// to INT_MIN.
TEST(Actions, VariableKinds)
{
    // The shift keeps the last five digits, moves them one place left and adds the increment:
    // 123456 becomes 234560, plus 7 is 234567. INT_MAX ends in 83647, giving 836470 + 9 = 836479,
    // and -12 gives -120 + 3 = -117. Without an increment the shift adds 0, not 1.
    struct Case {
        const char* action;
        int before;
        int after;
        unsigned warnings = 0;  // a value that is not a number is said
    } cases[] = {
        {"<actIncVariable variable='v'/>", 5, 6},
        {"<actIncVariable variable='v' increment='0'/>", 5, 6},
        {"<actIncVariable variable='v' increment='zero'/>", 5, 6, 1},
        {"<actIncVariable variable='v' increment='-2'/>", 5, 3},
        {"<actIncVariable variable='v'/>", INT_MAX, INT_MIN},
        {"<actShiftAndIncVariable variable='v' increment='7'/>", 123456, 234567},
        {"<actShiftAndIncVariable variable='v' increment='5'/>", 0, 5},
        {"<actShiftAndIncVariable variable='v'/>", 12, 120},
        {"<actShiftAndIncVariable variable='v'/>", 123456, 234560},
        {"<actShiftAndIncVariable variable='v' increment='3'/>", -12, -117},
        {"<actShiftAndIncVariable variable='v' increment='9'/>", INT_MAX, 836479},
        {"<actSetVariable variable='v'/>", 5, 0},
        {"<actSetVariable variable='v' value='-42'/>", 5, -42},
        {"<actInvertVariable variable='v'/>", 0, 1},
        {"<actInvertVariable variable='v'/>", 1, 0},
        {"<actInvertVariable variable='v'/>", 5, 0},
        {"<actInvertVariable variable='v'/>", -1, 0},
        {"<actAssignVariable variable1='v' variable2='w'/>", 5, 9},
        {"<actAssignVariable variable1='v' variable2='v'/>", 5, 5},
    };
    for (const Case& c : cases) {
        ScriptWorld world;
        ASSERT_TRUE(world.load(worldWith(c.action)));
        // The start values are put in after loading, over the zeros of the XML. The 9 in w matters
        // only to the row that assigns w to v.
        world.getVariable("v")->value = c.before;
        world.getVariable("w")->value = 9;
        world.item("own")->executeActions();
        EXPECT_EQ(world.value("v"), c.after) << c.action << " from " << c.before;
        // Counting the bare tag also proves that the rows expecting no warning are quiet.
        EXPECT_EQ(world.logCount("[WARNING]"), c.warnings) << c.action << "\n" << world.log();
        if (c.warnings) {
            EXPECT_EQ(world.logCount("actIncVariable : Attribute 'increment' is not a number: 'zero', read as 0."), 1u);
        }
    }
}

TEST(Actions, VariableKindsWithoutTheirVariableWarnEveryTime)
{
    // The rows cover a name that exists nowhere, a missing attribute, and names that belong to an
    // item or a scene instead of a variable. An assignment needs both sides, so either one missing
    // is enough for the warning.
    struct Case {
        const char* action;
        const char* warning;
    } cases[] = {
        {"<actIncVariable variable='nope'/>", "IncVariable::execute() : Variable is invalid!"},
        {"<actShiftAndIncVariable/>", "ShiftAndIncVariable::execute() : Variable is invalid!"},
        {"<actSetVariable variable='own' value='3'/>", "SetVariable::execute() : Variable is invalid!"},
        {"<actInvertVariable variable='room'/>", "InvertVariable::execute() : Variable is invalid!"},
        {"<actAssignVariable variable1='v'/>", "AssignVariable::execute() : Variable is invalid!"},
        {"<actAssignVariable variable2='v'/>", "AssignVariable::execute() : Variable is invalid!"},
    };
    for (const Case& c : cases) {
        ScriptWorld world;
        ASSERT_TRUE(world.load(worldWith(c.action)));
        world.getVariable("v")->value = 5;
        world.item("own")->executeActions();
        // The second run must warn again: a count of 2 shows that the message is not held back
        // after the first time.
        world.item("own")->executeActions();
        EXPECT_EQ(world.logCount(c.warning + std::string(" [WARNING]")), 2u) << c.action << "\n" << world.log();
        // In the assignment rows v itself is bound, yet it keeps its 5 because the other side is
        // missing.
        EXPECT_EQ(world.value("v"), 5) << c.action;
    }
}

TEST(Actions, ItemKindsActOnTheBoundItemOrTheirOwn)
{
    // The misspelt 'otehr' matches no item on purpose. Hide and show then fall back on the parent
    // item, which is the one named by parentItem or else the item carrying the action; when both
    // are given, the item wins over the parent.
    struct Case {
        const char* action;
        // Checks the items after one run; the log is given for warnings.
        void (*check)(Item& own, Item& other, ScriptWorld& world);
    } cases[] = {
        {"<actHide item='own' parentItem='other'/>", [](Item& own, Item&, ScriptWorld&) {
             EXPECT_TRUE(own.hidden);
         }},
        {"<actHide item='otehr'/>", [](Item& own, Item& other, ScriptWorld&) {
             EXPECT_TRUE(own.hidden);
             EXPECT_TRUE(other.hidden);  // as it was
         }},
        {"<actShow item='otehr' parentItem='other'/>", [](Item&, Item& other, ScriptWorld&) {
             EXPECT_FALSE(other.hidden);
         }},
        {"<actShow item='other'/>", [](Item&, Item& other, ScriptWorld&) { EXPECT_FALSE(other.hidden); }},
        {"<actFadeAway item='other'/>", [](Item&, Item& other, ScriptWorld&) {
             EXPECT_TRUE(other.fader.fadingOut);
         }},
        {"<actFadeIn parentItem='other'/>", [](Item&, Item& other, ScriptWorld&) {
             EXPECT_FALSE(other.hidden);
             EXPECT_TRUE(other.fader.fadingIn);
         }},
        {"<actSetHintable item='other'/>", [](Item&, Item& other, ScriptWorld&) { EXPECT_TRUE(other.hintable); }},
        {"<actSetUnhintable/>", [](Item& own, Item&, ScriptWorld&) { EXPECT_FALSE(own.hintable); }},
        {"<actGiveSuperGlow/>", [](Item& own, Item&, ScriptWorld&) { EXPECT_TRUE(own.hasSuperGlow); }},
        {"<actTakeSuperGlow item='other'/>", [](Item&, Item& other, ScriptWorld&) {
             EXPECT_FALSE(other.hasSuperGlow);
         }},
        {"<actMoveItem item='other' x='7' y='8'/>", [](Item&, Item& other, ScriptWorld&) {
             EXPECT_EQ(other.position, lumo::Point2d(7, 8));
         }},
        {"<actMoveItem x='7' y='8'/>", [](Item& own, Item&, ScriptWorld& world) {
             // Moving has no such fallback: without a bound item the carrier stays at (1, 2) and a
             // warning is logged.
             EXPECT_EQ(own.position, lumo::Point2d(1, 2));
             EXPECT_TRUE(world.logHas("MoveItem::execute() : Item is invalid! [WARNING]"));
         }},
        {"<actSpecialAppearance item='other' endPointX='300' startScale='0.5'/>",
         [](Item&, Item& other, ScriptWorld&) {
             // Only both coordinates together set the end point.
             EXPECT_TRUE(other.specialAppearance);
             // Only endPointX was given, so the end point is left at the origin, while startScale
             // is taken on its own. The missing speed leaves deltaT at 1.
             EXPECT_EQ(other.P2, lumo::Point2d(0, 0));
             EXPECT_FLOAT_EQ(other.scale, 0.5f);
             EXPECT_FLOAT_EQ(other.deltaT, 1.0f);
         }},
        {"<actSpecialAppearance endPointX='300' endPointY='40' speed='0.25'/>", [](Item& own, Item&, ScriptWorld&) {
             EXPECT_EQ(own.P2, lumo::Point2d(300, 40));
             EXPECT_FLOAT_EQ(own.deltaT, 0.25f);
         }},
        {"<actRestartAnimation parentItem='nobody'/>", [](Item&, Item&, ScriptWorld& world) {
             EXPECT_TRUE(world.logHas("RestartAnimation::execute() : Parent item doesn't exist! [WARNING]"));
         }},
        {"<actHide parentItem='nobody'/>", [](Item& own, Item&, ScriptWorld& world) {
             // A parentItem that names nobody does not turn into the carrier: nothing is hidden
             // and the warning tells why.
             EXPECT_FALSE(own.hidden);
             EXPECT_TRUE(world.logHas("Hide::execute() : Parent item doesn't exist! [WARNING]"));
         }},
        {"<actExecItem item='otehr'/>", [](Item&, Item&, ScriptWorld& world) {
             EXPECT_TRUE(world.logHas("ExecItem::execute() : Item doesn't exist! [WARNING]"));
         }},
        {"<actSimulateClick/>", [](Item& own, Item&, ScriptWorld& world) {
             // A simulated click does not fall back on the carrier either.
             EXPECT_FALSE(own.clicked);
             EXPECT_TRUE(world.logHas("SimulateClick::execute() : Item is invalid! [WARNING]"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ScriptWorld world;
        ASSERT_TRUE(world.load(worldWith(c.action)));
        Item* own = world.item("own");
        Item* other = world.item("other");
        // These flags start opposite to what the rows expect, so that showing, fading in, taking
        // the glow and clearing hintable each have something to change.
        own->hintable = true;
        other->hidden = true;
        other->hasSuperGlow = true;
        own->executeActions();
        c.check(*own, *other, world);
    }
}

TEST(Actions, MoveWithMouseDragsTheOwnItemOnTop)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(worldWith("<actMoveWithMouse item='ignored'/>",
                                     "<item name='third' z='5'><actMoveWithMouse/></item>")));
    Item* own = world.item("own");
    Frame* room = world.getFrame("room");
    // The item attribute names nothing in this world, and the drag still picks up the item
    // carrying the action.
    own->executeActions();
    EXPECT_EQ(world.session.mouseDragged, own);
    // The highest z in the room is 5, shared by 'other' and 'third', so the dragged item gets 5 +
    // 1 = 6. The scene's list moves it to the end as well.
    EXPECT_EQ(own->z, 6);
    EXPECT_EQ(room->items.back(), own);
    // While something is dragged another drag does nothing.
    world.item("third")->executeActions();
    EXPECT_EQ(world.session.mouseDragged, own);
    // Already on top: stays where it is.
    world.session.mouseDragged = nullptr;
    own->executeActions();
    // A second drag of the topmost item leaves z at 6 instead of raising it to 7.
    EXPECT_EQ(own->z, 6);
    world.session.mouseDragged = nullptr;
}

// Each row closes a loop back to 'own' while its actions are still running. The inner call is
// refused with one warning, and the rest of the list goes on.
TEST(Actions, ItemsTriggeringThemselvesDoNotRecurseWithoutEnd)
{
    struct Case {
        const char* own;
        const char* other;
        int count;
        const char* warning;
    } cases[] = {
        {"<actIncVariable variable='count'/><actExecItem item='own'/>", "", 1,
         "ExecItem::execute() : The actions of item 'own' are already running; not entered again."},
        {"<actIncVariable variable='count'/><actExecItem item='other'/>",
         "<actIncVariable variable='count'/><actExecItem item='own'/>", 2,
         "ExecItem::execute() : The actions of item 'own' are already running; not entered again."},
        {"<actSimulateClick item='own'><condClicked/></actSimulateClick>"
         "<actIncVariable variable='count'><condClicked/></actIncVariable>",
         "", 1, "SimulateClick::execute() : The actions of item 'own' are already running; not entered again."},
        {"<actSimulateClick item='other'/>",
         "<actIncVariable variable='count'><condClicked/></actIncVariable><actSimulateClick item='own'/>", 1,
         "SimulateClick::execute() : The actions of item 'own' are already running; not entered again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        ScriptWorld world;
        // A separate name is needed because worldWith() already defines an item 'other' that has
        // no actions.
        std::string other = std::string("<item name='other2'>") + c.other + "</item>";
        // The 12 below is the length of item='other'. The search cannot find its own replacement
        // again, since the 2 comes before the closing quote.
        std::string own = c.own;
        // The second item of each case is 'other2' in the world; the cases say 'other'.
        for (std::string* s : {&own, &other})
            for (size_t p = s->find("item='other'"); p != std::string::npos; p = s->find("item='other'", p + 1))
                s->replace(p, 12, "item='other2'");
        ASSERT_TRUE(world.load(worldWith(own, other)));
        Item* item = world.item("own");
        // The rows with condClicked need the click to be set beforehand. In the third one the
        // simulated click on 'own' is refused, and the increment after it still runs once.
        item->clicked = true;
        item->executeActions();
        // In the second row 'own' adds 1 and enters 'other2', which adds 1 more; its call back to
        // 'own' is refused, so the count stays at 2.
        EXPECT_EQ(world.value("count"), c.count);
        EXPECT_EQ(world.logCount(c.warning + std::string(" [WARNING]")), 1u) << world.log();
    }
}

TEST(Actions, SimulateClickRunsTheClickActionsOfTheBoundItemAtOnce)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(worldWith("<actSimulateClick item='target'><condClicked/></actSimulateClick>",
                                     "<item name='target'><actIncVariable variable='count'><condClicked/>"
                                     "</actIncVariable><actSetVariable variable='v' value='3'/></item>")));
    Item* own = world.item("own");
    // Without a click on 'own' the condition fails, so the target's actions are not entered.
    own->executeActions();
    EXPECT_EQ(world.value("count"), 0);
    own->clicked = true;
    // The target's list runs inside this call, including its action without a condition, which
    // sets v to 3. The target's clicked flag is still set afterwards.
    own->executeActions();
    EXPECT_EQ(world.value("count"), 1);
    EXPECT_EQ(world.value("v"), 3);
    EXPECT_TRUE(world.item("target")->clicked);
}

// The expected maps hold what survives writing: the bound names and the numbers of the variable
// actions. Names that matched nothing are left out, as are the coordinates and speed of the moving
// kinds. A default is written out too, so a missing increment comes back as 1.
TEST(Actions, WriteAndReadBack)
{
    struct Case {
        const char* action;
        bool attached;  // read as an item's action, or as a queued one without item
        std::map<std::string, std::string> written;
    } cases[] = {
        {"<actIncVariable variable='v' increment='3' parentItem='other'><condClicked/></actIncVariable>", true,
         {{"parentItem", "other"}, {"variable", "v"}, {"increment", "3"}}},
        {"<actIncVariable variable='v'/>", false, {{"variable", "v"}, {"increment", "1"}}},
        {"<actShiftAndIncVariable variable='v' increment='4'/>", true,
         {{"parentItem", "own"}, {"variable", "v"}, {"increment", "4"}}},
        {"<actSetVariable variable='v' value='-8'><condMouseClicked/></actSetVariable>", true,
         {{"parentItem", "own"}, {"variable", "v"}, {"value", "-8"}}},
        {"<actAssignVariable variable1='v' variable2='w'/>", false, {{"variable1", "v"}, {"variable2", "w"}}},
        {"<actAssignVariable variable1='v' variable2='nothing'/>", false, {{"variable1", "v"}}},
        {"<actInvertVariable variable='w'/>", false, {{"variable", "w"}}},
        {"<actHide item='other'/>", true, {{"parentItem", "own"}, {"item", "other"}}},
        {"<actHide item='nothing'/>", true, {{"parentItem", "own"}}},
        {"<actMoveItem item='other' x='3' y='4'/>", false, {{"item", "other"}}},
        {"<actSpecialAppearance endPointX='3' endPointY='4' speed='2'/>", true, {{"parentItem", "own"}}},
        {"<actMoveWithMouse item='other'/>", false, {{"item", "other"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ScriptWorld world;
        ASSERT_TRUE(world.load(worldWith("")));
        BindingManager& manager = world.bindings;
        Item* own = world.item("own");

        std::unique_ptr<Action> read = readActionText(world, c.action);
        ASSERT_NE(read, nullptr);
        // The raw pointer stays good on both paths: the action is owned either by the item after
        // the move or by the local pointer.
        Action* first = read.get();
        if (c.attached) own->addAction(std::move(read));
        // Binding has to come before writing, because names are written only if they found their
        // variable or item.
        manager.bindAll();
        manager.dump();

        TiXmlElement written(first->tagName);
        ASSERT_TRUE(first->write(&written));
        EXPECT_EQ(attributesOf(written), c.written);
        EXPECT_EQ(written.FirstChild(), nullptr);  // conditions are not written

        // Read back as a saved game's is: from the text TinyXML writes.
        TiXmlPrinter printer;
        written.Accept(&printer);
        XmlReader text;
        ASSERT_TRUE(text.parse(printer.Str()));
        // This copy is not attached to an item, so its parentItem can only come from the written
        // text.
        std::unique_ptr<Action> again(Action::readAction(text.RootElement(), world.context));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->tagName, first->tagName);
        EXPECT_TRUE(again->conditions.empty());
        manager.bindAll();
        manager.dump();
        TiXmlElement rewritten(again->tagName);
        ASSERT_TRUE(again->write(&rewritten));
        // Writing the copy must give the same attributes as the first time, so repeated saving and
        // loading does not drift.
        EXPECT_EQ(attributesOf(rewritten), c.written);
    }
}

TEST(Actions, ReadingSkipsWhatIsNotAnActionOrACondition)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(worldWith("")));
    // Measured after loading, so that lines logged by the load itself do not count.
    size_t linesBefore = world.log().size();
    // Unknown tags, and tags in another letter case, give no action and no log line.
    EXPECT_EQ(readActionText(world, "<actNoSuchThing item='own'/>"), nullptr);
    EXPECT_EQ(readActionText(world, "<acthide/>"), nullptr);
    EXPECT_EQ(readActionText(world, "<actPlaygame/>"), nullptr);
    EXPECT_EQ(world.log().size(), linesBefore);

    std::unique_ptr<Action> a =
        readActionText(world, "<actHide><note/><condClicked/><actShow/><condNoSuchCondition/><condDragged/></actHide>");
    ASSERT_NE(a, nullptr);
    // Of the five children only the two known conditions are kept, in document order. The note,
    // the nested action and the unknown condition are skipped.
    ASSERT_EQ(a->conditions.size(), 2u);
    EXPECT_EQ(a->conditions.front()->tagName, "condClicked");
    EXPECT_EQ(a->conditions.back()->tagName, "condDragged");
    // Each condition points back at the action that holds it.
    EXPECT_EQ(a->conditions.front()->parentAction, a.get());

    // Null arguments are refused with a null or false result and an error line, not with a crash.
    EXPECT_EQ(Action::readAction(nullptr, world.context), nullptr);
    EXPECT_TRUE(world.logHas("Action::readAction() : Invalid XML element! [ERROR]"));
    EXPECT_FALSE(a->write(nullptr));
    EXPECT_TRUE(world.logHas("Action::write() : Invalid XML element! [ERROR]"));
    EXPECT_FALSE(a->addCondition(nullptr));
    EXPECT_TRUE(world.logHas("Action::addCondition() : Invalid condition! [ERROR]"));
}

TEST(Actions, PuzzleKindsReadTheirOwnAttributes)
{
    ScriptWorld world;
    ASSERT_TRUE(world.load(worldWith("")));
    // Fractions are cut toward zero, so 2.7 gives 2, -15.5 gives -15 and 0.9 gives 0. The value
    // 1e39 is too large for a float and reads as 0, like a missing attribute.
    const struct {
        const char* text;
        float angleIncrease;
    } turns[] = {{"<actRotateItem angleIncrease='2.7'/>", 2},  {"<actRotateItem angleIncrease='0.5'/>", 0},
                 {"<actRotateItem angleIncrease='-15.5'/>", -15}, {"<actRotateItem angleIncrease='0.9'/>", 0},
                 {"<actRotateItem angleIncrease='1e39'/>", 0},    {"<actRotateItem/>", 0}};
    for (const auto& c : turns) {
        std::unique_ptr<Action> a = readActionText(world, c.text);
        // The cast also proves that the tag produced the right class.
        auto* turn = dynamic_cast<RotateItem*>(a.get());
        ASSERT_NE(turn, nullptr) << c.text;
        EXPECT_EQ(turn->angleIncrease, c.angleIncrease) << c.text;
    }
    // The directions are numbered clockwise from right, 1 to 4. Matching is by exact letter case,
    // and 0 stands for a missing or unknown word.
    const struct {
        const char* text;
        int whatMove;
    } moves[] = {{"<actMoveThroughLabyrinth whatMove='right'/>", 1}, {"<actMoveThroughLabyrinth whatMove='down'/>", 2},
                 {"<actMoveThroughLabyrinth whatMove='left'/>", 3},  {"<actMoveThroughLabyrinth whatMove='up'/>", 4},
                 {"<actMoveThroughLabyrinth whatMove='Up'/>", 0},    {"<actMoveThroughLabyrinth whatMove=''/>", 0},
                 {"<actMoveThroughLabyrinth/>", 0}};
    for (const auto& c : moves) {
        std::unique_ptr<Action> a = readActionText(world, c.text);
        auto* move = dynamic_cast<MoveThroughLabyrinth*>(a.get());
        ASSERT_NE(move, nullptr) << c.text;
        EXPECT_EQ(move->whatMove, c.whatMove) << c.text;
    }
    // Each offset is read on its own: the one not given stays 0.
    std::unique_ptr<Action> a = readActionText(world, "<actConnectToItem deltaX='12'/>");
    auto* connect = dynamic_cast<ConnectToItem*>(a.get());
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->deltaX, 12);
    EXPECT_EQ(connect->deltaY, 0);
    EXPECT_FALSE(connect->finishedConnecting);
    // Without a bound item the puzzle actions say so; the turn does nothing, silently.
    std::unique_ptr<Action> turn = readActionText(world, "<actRotateItem angleIncrease='5'/>");
    // The log size is compared around the call, since a silent action leaves no line to search
    // for.
    size_t before = world.log().size();
    turn->execute();
    EXPECT_EQ(world.log().size(), before);
    connect->execute();
    EXPECT_TRUE(world.logHas("ConnectToItem::execute() : Item doesn't exist!"));
    // A failed attempt must not count as connected.
    EXPECT_FALSE(connect->finishedConnecting);
}
