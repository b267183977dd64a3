#include "World/Item.h"
#include "World/Reaction.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace gloamery;

namespace {

// A guard that answers as told (or throws), counting how often it is asked.
struct Answer : Guard {
    explicit Answer(int answer) : answer(answer) {}
    bool holds() override
    {
        ++asked;
        if (answer < 0) throw std::runtime_error("no such variable");
        return answer != 0;
    }
    const char* kindName() const override { return "VariableEquals"; }
    int answer;
    int asked = 0;
};

// A reaction guarded by a list of tests it does not own, or, without one,
// deciding by itself; `log` collects the names of those that ran.
struct Step : Reaction {
    Step(const char* name, std::string* log, std::vector<Guard*> guards = {}, bool listed = true)
        : name(name), log(log), guards(std::move(guards)), listed(listed)
    {
        className = "SetVariable";
    }
    bool conditionsFulfilled() override
    {
        ++decided;
        return decision;
    }
    void execute() override
    {
        *log += name;
        if (then) then();
    }
    bool listGuards(std::vector<Guard*>& out) override
    {
        if (!listed) return false;
        out.insert(out.end(), guards.begin(), guards.end());
        return true;
    }
    void guardWith(Guard* guard)
    {
        guards.push_back(guard);
        guardsChanged();
    }
    const char* name;
    std::string* log;
    std::vector<Guard*> guards;
    bool listed;
    bool decision = true;
    int decided = 0;
    std::function<void()> then;
};

Step* add(Item& item, Step* step)
{
    item.addAction(std::unique_ptr<Reaction>(step));
    return step;
}

} // namespace

// The item keeps its actions laid out between passes; whatever changes them
// shows in the next pass, never in a stale one.
TEST(Reactions, EachRunSeesTheActionsAndGuardsAsTheyAreNow)
{
    Item item;
    std::string log;
    Answer yes(1), no(0);
    Step* a = add(item, new Step("a", &log, {&yes}));
    item.executeActions();
    EXPECT_EQ(log, "a");

    // An action added after a run.
    add(item, new Step("b", &log));
    log.clear();
    item.executeActions();
    EXPECT_EQ(log, "ab");

    // A guard added to an action that already ran.
    a->guardWith(&no);
    log.clear();
    item.executeActions();
    EXPECT_EQ(log, "b");
    EXPECT_EQ(no.asked, 1);

    // Without conditions every action runs and no guard is asked.
    log.clear();
    item.executeActionsWithoutConditions();
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(no.asked, 1);

    // Many actions added between runs, so that the list moves in memory.
    for (int i = 0; i < 40; ++i) add(item, new Step("c", &log));
    log.clear();
    item.executeActions();
    EXPECT_EQ(log, "b" + std::string(40, 'c'));
}

TEST(Reactions, GuardsAreAskedInOrderUntilOneDoesNotHold)
{
    const struct {
        std::vector<int> answers;  // 1 holds, 0 does not, -1 throws
        bool runs;
        std::vector<int> asked;
    } cases[] = {
        {{}, true, {}},
        {{1, 1, 1}, true, {1, 1, 1}},
        {{1, 0, 1}, false, {1, 1, 0}},
        {{0, -1}, false, {1, 0}},
        // One that fails to decide does not hold, and the rest are not asked.
        {{1, -1, 1}, false, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        std::vector<Answer> tests;
        for (int answer : c.answers) tests.emplace_back(answer);
        std::vector<Guard*> guards;
        for (Answer& t : tests) guards.push_back(&t);
        Item item;
        std::string ran;
        Step* step = add(item, new Step("x", &ran, guards));
        const std::string log = logged([&] { item.executeActions(); });
        EXPECT_EQ(ran, c.runs ? "x" : "");
        for (size_t i = 0; i < tests.size(); ++i) EXPECT_EQ(tests[i].asked, c.asked[i]) << i;
        const bool threw = std::find(c.answers.begin(), c.answers.end(), -1) != c.answers.end() &&
                           c.asked[std::find(c.answers.begin(), c.answers.end(), -1) - c.answers.begin()];
        EXPECT_EQ(log.find("] VariableEquals::isFulfilled() : no such variable [ERROR]\n") != std::string::npos, threw)
            << log;
        // The list stands in for conditionsFulfilled(), which is not asked.
        EXPECT_EQ(step->decided, 0);
    }
}

TEST(Reactions, AReactionWithoutAListDecidesByItself)
{
    Item item;
    std::string log;
    Step* self = add(item, new Step("s", &log, {}, false));
    self->decision = false;
    item.executeActions();
    EXPECT_EQ(log, "");
    EXPECT_EQ(self->decided, 1);
    self->decision = true;
    item.executeActions();
    EXPECT_EQ(log, "s");
    item.executeActionsWithoutConditions();
    EXPECT_EQ(log, "ss");
    EXPECT_EQ(self->decided, 2);
}

// An action that changes its own item's actions while they run: the run goes
// on over what it began with, and the next run sees the change.
TEST(Reactions, ChangesMadeWhileTheActionsRunShowInTheNextRun)
{
    Item item;
    std::string log;
    Answer no(0);
    Step* first = add(item, new Step("a", &log));
    Step* second = add(item, new Step("b", &log));
    first->then = [&] {
        second->guardWith(&no);
        for (int i = 0; i < 40; ++i) add(item, new Step("c", &log));
        // Entering the running item again is refused, and must not lay its
        // actions out anew under the run.
        item.executeActions();
        first->then = nullptr;
    };
    const std::string warnings = logged([&] { item.executeActions(); });
    EXPECT_EQ(log, "ab");
    EXPECT_NE(warnings.find("are already running; not entered again."), std::string::npos) << warnings;
    log.clear();
    item.executeActions();
    EXPECT_EQ(log, "a" + std::string(40, 'c'));
}
