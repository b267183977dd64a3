/*
 * Checks a player that turns a line-based script into input, one pass of the game loop at a time.
 * The earlier tests parse or load only: they pin what is accepted, how a failure is worded in
 * `error`, and how many steps and passes a script takes. The last two play scripts: beforePass()
 * queues one pass's events and the engine's Input picks them up in Update(), so the two calls must
 * alternate in that order. Both tests use the same Input, so each polls it once before its script
 * starts.
 */
#include "Authoring/ScriptPlayer.h"

#include "Game/Game.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"

#include <functional>
#include <gtest/gtest.h>

using namespace gloamery;

// Nothing is played here, so `cheat`, `screenshot` and `quit` need only be accepted. The literals
// join into one text, so every script line needs its own \n; without the one after a comment, the
// next command would become part of that comment.
TEST(ScriptPlayer, AcceptsEveryCommand)
{
    ScriptPlayer p;
    EXPECT_TRUE(p.parse("# a comment\n"
                        "frames 3\n"
                        "move 10 20   # trailing comment\n"
                        "press\npress right\nrelease middle\n"
                        "click 512 384\nclick 1 2 right\n"
                        "key Escape\nkeydown LeftAlt\nkeyup LeftAlt\n"
                        "type Hello World\n"
                        "tap 5 6\ntap 7 8 right\nkeytap LeftAlt Return\ncheat\n"
                        "focus lost\nfocus gained\n"
                        "screenshot a.png\ndump b.json\n"
                        "\n   \nquit\n",
                        "ok.txt"))
        << p.error;
}

TEST(ScriptPlayer, BadLinesNameTheirLine)
{
    const struct { const char* text; const char* where; } cases[] = {
        {"jump 1 2", "bad.txt:1:"},
        {"frames 2\nframes -1", "bad.txt:2:"},
        {"frames 1.5", "bad.txt:1:"},
        {"frames 100000001", "bad.txt:1:"},
        {"frames 3x", "bad.txt:1:"},
        {"\n\nmove 10", "bad.txt:3:"},
        {"move a b", "bad.txt:1:"},
        {"click 1 2 middle", "bad.txt:1:"},
        {"press sideways", "bad.txt:1:"},
        {"key escape", "bad.txt:1:"},
        {"key", "bad.txt:1:"},
        {"focus maybe", "bad.txt:1:"},
        {"dump", "bad.txt:1:"},
        {"quit now", "bad.txt:1:"},
        {"type", "bad.txt:1:"},
        {"move -5 3", "bad.txt:1:"},
        {"frames 1\ncheat now", "bad.txt:2:"},
        {"tap 1", "bad.txt:1:"},
        {"tap 1 2 middle", "bad.txt:1:"},
        {"keytap", "bad.txt:1:"},
        {"keytap LeftAlt Enter", "bad.txt:1:"},
    };
    for (const auto& c : cases) {
        ScriptPlayer p;
        EXPECT_FALSE(p.parse(c.text, "bad.txt")) << c.text;
        // rfind() with position 0 can match only at the very start, so a result of 0 means the
        // message begins with the file and line; a match further in gives npos.
        EXPECT_EQ(p.error.rfind(c.where, 0), 0u) << c.text << " -> " << p.error;
    }
}

TEST(ScriptPlayer, MissingFileIsReported)
{
    ScriptPlayer p;
    EXPECT_FALSE(p.load("/nonexistent/script.txt"));
    EXPECT_NE(p.error.find("/nonexistent/script.txt"), std::string::npos);
}

// The sums show the cost of each command: two passes for a click, key, tap or keytap, two for each
// typed character, one for a move or focus change, none for `dump`, `cheat` or `quit`. So the
// third script takes 2 + 2 + 4 + 1 = 9. The limit of 100000000 applies to each `frames` line, not
// to their total.
TEST(ScriptPlayer, PassCountsAreExact)
{
    const struct { const char* text; long long passes; } cases[] = {
        {"frames 3", 3},
        {"frames 16777217", 16777217},          // beyond a float's whole numbers
        {"click 1 2\nkey Return\ntype ab\nmove 3 4\ndump a.json\nquit", 2 + 2 + 4 + 1},
        {"frames 0\nfocus lost", 1},
        {"tap 1 2\nkeytap LeftAlt Return\ncheat", 2 + 2},
        {"frames 100000000\nframes 100000000\nframes 100000000", 300000000},  // long waits, little memory
    };
    for (const auto& c : cases) {
        ScriptPlayer p;
        ASSERT_TRUE(p.parse(c.text, "count.txt")) << c.text << ": " << p.error;
        EXPECT_EQ(p.passes(), c.passes) << c.text;
    }
}

// A type line is one step however long: five megabytes of text take five
// megabytes, and its keys are made pass by pass as they are typed.
TEST(ScriptPlayer, ALongTypeLineIsOneStep)
{
    const std::string text(5u << 20, 'a');
    ScriptPlayer p;
    ASSERT_TRUE(p.parse("frames 2\ntype " + text + "b # done\nquit", "long.txt")) << p.error;
    // `quit` counts as a step although it adds no pass.
    EXPECT_EQ(p.steps(), 3u);
    // The trailing `b` makes 5242881 characters; the blank and the comment after it are not typed.
    // With the two frames that is 2 + 2 * 5242881 = 10485764 passes.
    EXPECT_EQ(p.passes(), 2 + 2 * (static_cast<long long>(text.size()) + 1));
}

TEST(ScriptPlayer, TypedTextPressesAndReleasesEachKeyInTurn)
{
    int w = 0, h = 0;
    lumo::Graphics::DesktopSize(w, h);
    lumo::Input* in = lumo::Engine::Instance()->InputDevice;
    ASSERT_NE(in, nullptr);
    // Takes in whatever is already queued, so that the first pass checked below sees only its own
    // events.
    in->Update();
    ScriptPlayer p;
    ASSERT_TRUE(p.parse("type Hi 2", "type.txt")) << p.error;
    namespace Keys = lumo::Keys;
    // One row per pass: four characters, each down and then up, make eight. The capital H is
    // expected as the key 'h', and the blank is a key like the others.
    const struct {
        Keys::Key key;
        bool down;
    } passes[] = {{static_cast<Keys::Key>('h'), true}, {static_cast<Keys::Key>('h'), false},
                  {static_cast<Keys::Key>('i'), true}, {static_cast<Keys::Key>('i'), false},
                  {static_cast<Keys::Key>(' '), true}, {static_cast<Keys::Key>(' '), false},
                  {static_cast<Keys::Key>('2'), true}, {static_cast<Keys::Key>('2'), false}};
    Game game;
    for (size_t n = 0; n < sizeof passes / sizeof passes[0]; ++n) {
        SCOPED_TRACE(n + 1);
        ASSERT_TRUE(p.beforePass(game)) << p.error;
        ASSERT_TRUE(in->Update());
        // Both edges are checked in every pass, so a key that went down and up within one pass, or
        // stayed down into the next, would fail.
        EXPECT_EQ(in->WasKeyPressed(passes[n].key), passes[n].down);
        EXPECT_EQ(in->WasKeyReleased(passes[n].key), !passes[n].down);
    }
    EXPECT_TRUE(p.finished());
}

// Each pass's events reach the input state at that pass's poll, in logical
// units scaled to the window; the end of the script closes the window.
TEST(ScriptPlayer, PassesDeliverTheirInputAtThePollAndTheEndClosesTheWindow)
{
    int w = 0, h = 0;
    lumo::Graphics::DesktopSize(w, h);  // starts the video layer, whose queue input goes through
    lumo::Input* in = lumo::Engine::Instance()->InputDevice;
    ASSERT_NE(in, nullptr);
    in->Update();
    // At 0.5 a logical 100 is 50 in the window, which the first check below reads from m_MouseX.
    // At a scale of 1 both numbers would be equal and a missing conversion would go unnoticed.
    in->gameScaleX = in->gameScaleY = 0.5f;
    ScriptPlayer p;
    ASSERT_TRUE(p.parse("move 100 200\nclick 300 400 right\nkey Escape\nfocus lost\nframes 1\nfocus gained\n"
                        "tap 20 30\nkeytap LeftAlt Return\n",
                        "in.txt"))
        << p.error;
    using lumo::Input;
    // One check per pass, in script order: move 1, click 2, key 2, focus lost 1, frames 1, focus
    // gained 1, tap 2 and keytap 2 make twelve. A command added to the script needs its checks at
    // the same place here.
    const std::function<bool(const Input&)> passes[] = {
        [](const Input& i) { return i.MouseX() == 100 && i.MouseY() == 200 && i.m_MouseX == 50; },
        [](const Input& i) { return i.MouseX() == 300 && i.WasMouseButtonPressed(lumo::MouseButton::Right); },
        [](const Input& i) { return i.WasMouseButtonReleased(lumo::MouseButton::Right); },
        [](const Input& i) { return i.WasKeyPressed(lumo::Keys::Escape); },
        [](const Input& i) { return i.WasKeyReleased(lumo::Keys::Escape); },
        [](const Input& i) { return !i.HasFocus(); },
        [](const Input& i) { return !i.HasFocus() && i.GetKeyState(lumo::Keys::Escape) == lumo::KeyState::Up; },
        [](const Input& i) { return i.HasFocus(); },
        // A tap: down and up within one pass, seen as pressed, then released.
        [](const Input& i) { return i.MouseX() == 20 && i.WasMouseButtonPressed(lumo::MouseButton::Left); },
        [](const Input& i) { return i.MouseX() == 20 && i.WasMouseButtonReleased(lumo::MouseButton::Left); },
        [](const Input& i) { return i.WasKeyPressed(lumo::Keys::LeftAlt) && i.WasKeyPressed(lumo::Keys::Return); },
        [](const Input& i) { return i.WasKeyReleased(lumo::Keys::LeftAlt) && i.WasKeyReleased(lumo::Keys::Return); },
    };
    Game game;
    for (size_t n = 0; n < sizeof passes / sizeof passes[0]; ++n) {
        SCOPED_TRACE(n + 1);
        ASSERT_TRUE(p.beforePass(game)) << p.error;
        ASSERT_TRUE(in->Update());
        EXPECT_TRUE(passes[n](*in));
    }
    EXPECT_TRUE(p.finished());
    // The script is finished after its last pass, but the window closes only through this further
    // call and the poll after it, where Update() returns false.
    ASSERT_TRUE(p.beforePass(game)) << p.error;
    EXPECT_FALSE(in->Update()) << "the end of the script is the window's close button";
    // The Input belongs to the engine, not to this test, so a scale left at 0.5 would carry over
    // into later tests in the same process.
    in->gameScaleX = in->gameScaleY = 1.0f;
}
