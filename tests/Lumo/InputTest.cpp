#include "Lumo/Input.h"
#include "support/VideoDriver.h"

#include <SDL/SDL.h>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>

using namespace lumo;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Only the video: SDL_Quit would take down the audio of a sound device
    // that lives on past these tests.
    static void SetUpTestSuite()
    {
        video.reset(new test::VideoOnDriver("dummy"));
        ASSERT_TRUE(video->ok) << video->error;
        ASSERT_NE(SDL_SetVideoMode(1024, 768, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
    }
    static void TearDownTestSuite() { video.reset(); }
    static std::unique_ptr<test::VideoOnDriver> video;

    void SetUp() override
    {
        // Start every case from an empty queue and a settled state.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
    }

    // SDL copies the event into its queue, so callers may change the same variable and push it
    // again. A failed assertion here leaves only this helper, and the calling test goes on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
    static SDL_Event keyEvent(int sym, bool down)
    {
        // Zeroing also sets the event's device number to 0, and the script-only cases rely on that
        // value counting as the desktop's.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = static_cast<SDLKey>(sym);
        return e;
    }
    // The event's own x and y stay 0. AClickActsWhereTheButtonCameUp still expects 100, 200 after
    // such events, so a button event must not move the pointer.
    static SDL_Event buttonEvent(int b, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(b);
        return e;
    }
    static SDL_Event motionEvent(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        return e;
    }
};

std::unique_ptr<test::VideoOnDriver> InputTest::video;

} // namespace

// One press and release plays out over four passes: pressed, held, released, up. The second and
// fourth passes find no new event for the key; it is Update itself that moves the state on.
TEST_F(InputTest, KeyHeldAcrossPasses)
{
    Input in;
    push(keyEvent(Keys::A, true));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyPressed(Keys::A));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.IsKeyHeld(Keys::A));
    EXPECT_FALSE(in.WasKeyPressed(Keys::A));
    push(keyEvent(Keys::A, false));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyReleased(Keys::A));
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.GetKeyState(Keys::A), KeyState::Up);
}

// A tap (pressed and released between two updates, as a touchpad or a
// synthetic click sends it) reads Pressed in that pass and Released in the
// next; the events behind it wait for the pass after, so nothing hides the
// release.
TEST_F(InputTest, ATapReadsPressedThenReleased)
{
    struct Case {
        const char* what;
        std::function<void()> send;
        std::function<KeyState::State(const Input&)> state;
    };
    const Case cases[] = {
        {"key",
         [] {
             push(keyEvent(Keys::Space, true));
             push(keyEvent(Keys::Space, false));
         },
         [](const Input& in) { return in.GetKeyState(Keys::Space); }},
        {"left button",
         [] {
             push(buttonEvent(1, true));
             push(buttonEvent(1, false));
         },
         [](const Input& in) { return static_cast<KeyState::State>(in.GetKeyState(MouseButton::Left)); }},
        {"right button",
         [] {
             push(buttonEvent(3, true));
             push(buttonEvent(3, false));
         },
         [](const Input& in) { return static_cast<KeyState::State>(in.GetKeyState(MouseButton::Right)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        c.send();
        ASSERT_TRUE(in.Update());
        EXPECT_EQ(c.state(in), KeyState::Pressed);
        ASSERT_TRUE(in.Update());
        EXPECT_EQ(c.state(in), KeyState::Released);
        ASSERT_TRUE(in.Update());
        EXPECT_EQ(c.state(in), KeyState::Up);
    }
}

// A key that was already down and comes up reads Released at once; a quick
// Alt+Enter (both down, both up in one poll) reads both pressed, then both
// released, and the next key waits its turn.
TEST_F(InputTest, HeldKeysReleaseAtOnceAndTapsOfSeveralKeysKeepTheirOrder)
{
    Input in;
    push(keyEvent(Keys::A, true));
    ASSERT_TRUE(in.Update());
    ASSERT_TRUE(in.Update());
    ASSERT_TRUE(in.IsKeyHeld(Keys::A));
    push(keyEvent(Keys::A, false));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyReleased(Keys::A));

    push(keyEvent(Keys::LeftAlt, true));
    push(keyEvent(Keys::Return, true));
    push(keyEvent(Keys::Return, false));
    push(keyEvent(Keys::LeftAlt, false));
    push(keyEvent(Keys::B, true));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyPressed(Keys::LeftAlt));
    EXPECT_TRUE(in.WasKeyPressed(Keys::Return));
    EXPECT_TRUE(in.WasKeyPressed(Keys::B));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyReleased(Keys::LeftAlt));
    EXPECT_TRUE(in.WasKeyReleased(Keys::Return));
    EXPECT_TRUE(in.IsKeyHeld(Keys::B));
    // Down, up and down again within one poll is one press that stays down.
    push(keyEvent(Keys::C, true));
    push(keyEvent(Keys::C, false));
    push(keyEvent(Keys::C, true));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyPressed(Keys::C));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.IsKeyHeld(Keys::C));
}

// A release ends the pass's events: the pointer's later moves (and anything
// else after it) wait, so the click is where it came up.
TEST_F(InputTest, AClickActsWhereTheButtonCameUp)
{
    Input in;
    push(motionEvent(100, 200));
    push(buttonEvent(1, true));
    push(buttonEvent(1, false));
    push(motionEvent(700, 50));
    push(keyEvent(Keys::A, true));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasMouseButtonPressed(MouseButton::Left));
    EXPECT_EQ(in.MouseX(), 100);
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasMouseButtonReleased(MouseButton::Left));
    EXPECT_EQ(in.MouseX(), 100);
    EXPECT_EQ(in.MouseY(), 200);
    EXPECT_FALSE(in.WasKeyPressed(Keys::A));
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.GetKeyState(MouseButton::Left), ButtonState::Up);
    EXPECT_EQ(in.MouseX(), 700);
    EXPECT_EQ(in.MouseY(), 50);
    EXPECT_TRUE(in.WasKeyPressed(Keys::A));
    // A button held over passes ends the poll where it comes up too.
    push(buttonEvent(1, true));
    ASSERT_TRUE(in.Update());
    push(motionEvent(300, 300));
    push(buttonEvent(1, false));
    push(motionEvent(10, 20));
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasMouseButtonReleased(MouseButton::Left));
    EXPECT_EQ(in.MouseX(), 300);
    // The wheel's buttons end nothing.
    push(buttonEvent(4, false));
    push(motionEvent(10, 20));
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.MouseX(), 10);
}

TEST_F(InputTest, MouseButtonsAndUnknownButtons)
{
    Input in;
    push(buttonEvent(MouseButton::Right, true));
    push(buttonEvent(4, true));  // the wheel is ignored
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasMouseButtonPressed(MouseButton::Right));
    EXPECT_FALSE(in.WasMouseButtonPressed(MouseButton::Left));
    // Asking about a number that is no known button, such as 4 or 0, has to give a plain answer of
    // not pressed.
    EXPECT_FALSE(in.WasMouseButtonPressed(static_cast<MouseButton::Button>(4)));
    EXPECT_EQ(in.GetKeyState(static_cast<MouseButton::Button>(0)), ButtonState::Up);
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.IsMouseButtonHeld(MouseButton::Right));
}

TEST_F(InputTest, MouseScalesToLogicalUnitsAt800x600)
{
    Input in;
    // The scale is window pixels per logical unit, 0.78125 on both axes here, and reading divides
    // by it: 400 / 0.78125 = 512. The fraction is dropped, so the last pixel, 799, gives 1022.72
    // and reads as 1022.
    in.gameScaleX = 800 / 1024.0f;
    in.gameScaleY = 600 / 768.0f;
    push(motionEvent(400, 300));
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.MouseX(), 512);
    EXPECT_EQ(in.MouseY(), 384);
    push(motionEvent(799, 599));
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.MouseX(), 1022);
    EXPECT_EQ(in.MouseY(), 766);
}

TEST_F(InputTest, QuitMidQueueLeavesLaterEventsQueued)
{
    Input in;
    push(keyEvent(Keys::B, true));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    push(keyEvent(Keys::C, true));
    // The false return belongs to this pass alone. B was read before the quit and counts as
    // pressed, while C waits behind it. The next pass returns true, reads C and moves B on to
    // held.
    EXPECT_FALSE(in.Update());
    EXPECT_TRUE(in.WasKeyPressed(Keys::B));
    EXPECT_EQ(in.GetKeyState(Keys::C), KeyState::Up);
    EXPECT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyPressed(Keys::C));
    EXPECT_TRUE(in.IsKeyHeld(Keys::B));
}

// The mouse-only pass takes key events off the queue without applying them, so the press of E is
// lost, not postponed. It does not advance states either: D stays pressed, where Update would have
// made it held.
TEST_F(InputTest, MouseMoveOnlyDropsKeysButHonoursAQuitRequest)
{
    Input in;
    push(keyEvent(Keys::D, true));
    ASSERT_TRUE(in.Update());
    push(keyEvent(Keys::E, true));
    push(motionEvent(10, 20));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    push(motionEvent(30, 40));
    EXPECT_FALSE(in.UpdateMouseMove());  // a close request ends the pass
    EXPECT_EQ(in.MouseX(), 10);
    EXPECT_EQ(in.GetKeyState(Keys::E), KeyState::Up);
    EXPECT_TRUE(in.WasKeyPressed(Keys::D));  // states did not advance
    EXPECT_TRUE(in.UpdateMouseMove());       // later events stayed queued
    EXPECT_EQ(in.MouseX(), 30);
}

TEST_F(InputTest, ScriptOnlyInputIgnoresTheDesktop)
{
    Input in;
    in.IgnoreWindowSystem();
    SDL_Event desk = motionEvent(5, 6);
    SDL_Event scripted = motionEvent(50, 60);
    // After IgnoreWindowSystem the device number decides which motions and keys count. The desk
    // event keeps 0 and is dropped, so the pointer stays at 50 although 5, 6 arrives last.
    scripted.motion.which = Input::ScriptDevice;
    push(scripted);
    push(desk);  // the desktop's pointer arrives after the script's
    SDL_Event key = keyEvent(Keys::K, true);
    push(key);
    key.key.which = Input::ScriptDevice;
    key.key.keysym.sym = static_cast<SDLKey>(Keys::L);
    push(key);
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.MouseX(), 50);
    EXPECT_EQ(in.GetKeyState(Keys::K), KeyState::Up);
    EXPECT_TRUE(in.WasKeyPressed(Keys::L));
    // SDL's quit event has no device field, so its sender cannot be told and it is honoured either
    // way.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(in.Update());  // closing the window still counts
}

TEST_F(InputTest, ScriptOnlyFocusObeysOnlyItsOwnFocusEvents)
{
    Input in;
    in.IgnoreWindowSystem();
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.state = SDL_APPINPUTFOCUS;
    e.active.gain = 0;
    push(e);
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.HasFocus());  // the desktop's word does not count
    // SDL's focus event has no device field, so a script's focus change goes through Inject to
    // count. Both kinds of pass read it: Update takes the loss here and UpdateMouseMove the gain.
    ASSERT_TRUE(in.Inject(InputEvent::Focus(false)));
    ASSERT_TRUE(in.Update());
    EXPECT_FALSE(in.HasFocus());
    ASSERT_TRUE(in.Inject(InputEvent::Focus(true)));
    ASSERT_TRUE(in.UpdateMouseMove());
    EXPECT_TRUE(in.HasFocus());
}

TEST_F(InputTest, FocusEventsAreTracked)
{
    Input in;
    // An Input counts as focused until an event says otherwise.
    EXPECT_TRUE(in.HasFocus());
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.state = SDL_APPINPUTFOCUS;
    e.active.gain = 0;
    push(e);
    ASSERT_TRUE(in.Update());
    EXPECT_FALSE(in.HasFocus());
    e.active.gain = 1;
    push(e);
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.HasFocus());
}

// Injected events wait in the queue with the window's own and take effect,
// in arrival order, at the next poll.
TEST_F(InputTest, InjectedEventsTakeEffectAtTheNextPollInOrderWithWindowEvents)
{
    Input in;
    push(keyEvent(Keys::A, true));
    ASSERT_TRUE(in.Inject(InputEvent::Key(Keys::B, true)));
    push(motionEvent(10, 10));
    ASSERT_TRUE(in.Inject(InputEvent::Motion(20, 20)));
    push(motionEvent(30, 30));
    ASSERT_TRUE(in.Inject(InputEvent::Key(Keys::A, false)));  // after the window's press of A
    push(keyEvent(Keys::B, false));                           // after the injected press of B
    EXPECT_EQ(in.GetKeyState(Keys::B), KeyState::Up) << "nothing happens before the poll";
    EXPECT_EQ(in.MouseX(), 0);
    ASSERT_TRUE(in.Update());
    // Both keys were tapped within the poll: pressed now, released next pass.
    EXPECT_TRUE(in.WasKeyPressed(Keys::A));
    EXPECT_TRUE(in.WasKeyPressed(Keys::B));
    EXPECT_EQ(in.MouseX(), 30) << "the last motion in the queue wins";
    ASSERT_TRUE(in.Update());
    EXPECT_TRUE(in.WasKeyReleased(Keys::A));
    EXPECT_TRUE(in.WasKeyReleased(Keys::B));
    ASSERT_TRUE(in.Inject(InputEvent::Motion(40, 50)));
    push(motionEvent(60, 70));
    ASSERT_TRUE(in.Inject(InputEvent::Motion(80, 90)));
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.MouseX(), 80);
    EXPECT_EQ(in.MouseY(), 90);
}

TEST_F(InputTest, EveryInjectedKindReachesThePassState)
{
    struct Case {
        const char* name;
        InputEvent event;
        std::function<bool(const Input&)> holds;
    };
    const Case cases[] = {
        {"key down", InputEvent::Key(Keys::F2, true), [](const Input& i) { return i.WasKeyPressed(Keys::F2); }},
        {"key up", InputEvent::Key(Keys::F3, false), [](const Input& i) { return i.WasKeyReleased(Keys::F3); }},
        {"typed character", InputEvent::Key(Keys::Q, true, 'Q'),
         [](const Input& i) { return i.WasKeyPressed(Keys::Q); }},
        {"left down", InputEvent::Button(MouseButton::Left, true, 1, 1),
         [](const Input& i) { return i.WasMouseButtonPressed(MouseButton::Left); }},
        {"middle up", InputEvent::Button(MouseButton::Middle, false, 1, 1),
         [](const Input& i) { return i.WasMouseButtonReleased(MouseButton::Middle); }},
        {"button events leave the pointer", InputEvent::Button(MouseButton::Right, true, 900, 700),
         [](const Input& i) { return i.WasMouseButtonPressed(MouseButton::Right) && i.MouseX() == 0; }},
        {"the wheel is ignored", InputEvent::Button(4, true, 0, 0),
         [](const Input& i) {
             // The wheel's number must not turn up as one of the real buttons, so all three are
             // asked.
             for (auto b : {MouseButton::Left, MouseButton::Middle, MouseButton::Right})
                 if (i.GetKeyState(b) != ButtonState::Up) return false;
             return true;
         }},
        {"motion", InputEvent::Motion(321, 123), [](const Input& i) { return i.MouseX() == 321 && i.MouseY() == 123; }},
        {"focus lost", InputEvent::Focus(false), [](const Input& i) { return !i.HasFocus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input for each row starts with the buttons up, the pointer at 0 and the focus
        // held. The wheel, pointer and focus rows would prove nothing on an object that an earlier
        // row had changed.
        Input in;
        ASSERT_TRUE(in.Inject(c.event));
        ASSERT_TRUE(in.Update());
        EXPECT_TRUE(c.holds(in));
    }
}

// The injected close request ends the pass as the window's close button
// does, and what was queued after it waits for the next poll.
TEST_F(InputTest, InjectedQuitEndsThePassAsTheCloseButton)
{
    // Both kinds of pass must stop at the quit. The pass after it is a full Update in either round
    // and finds the motion to 7, 7 still queued.
    for (bool mouseOnly : {false, true}) {
        SCOPED_TRACE(mouseOnly);
        Input in;
        ASSERT_TRUE(in.Inject(InputEvent::Motion(5, 5)));
        ASSERT_TRUE(in.Inject(InputEvent::Quit()));
        ASSERT_TRUE(in.Inject(InputEvent::Motion(7, 7)));
        EXPECT_FALSE(mouseOnly ? in.UpdateMouseMove() : in.Update());
        EXPECT_EQ(in.MouseX(), 5);
        EXPECT_TRUE(in.Update());
        EXPECT_EQ(in.MouseX(), 7);
    }
}

// Injected positions are logical units, scaled to the window when queued.
TEST_F(InputTest, InjectedPositionsScaleToTheWindow)
{
    Input in;
    in.gameScaleX = 800 / 1024.0f;
    in.gameScaleY = 600 / 768.0f;
    ASSERT_TRUE(in.Inject(InputEvent::Motion(512, 384)));
    ASSERT_TRUE(in.Update());
    // m_MouseX and m_MouseY are in window pixels, MouseX and MouseY in logical units: 512 *
    // 0.78125 = 400 is stored, and 400 / 0.78125 = 512 is read back.
    EXPECT_EQ(in.m_MouseX, 400);
    EXPECT_EQ(in.m_MouseY, 300);
    EXPECT_EQ(in.MouseX(), 512);
    EXPECT_EQ(in.MouseY(), 384);
    // Rounding to a whole pixel can lose a unit on the way back: 1023 is stored as 799, which
    // reads as 1022. This step can therefore hold only for the pixels, not for MouseX.
    ASSERT_TRUE(in.Inject(InputEvent::Motion(1023, 767)));  // 799.2 x 599.2: to the nearest pixel
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.m_MouseX, 799);
    EXPECT_EQ(in.m_MouseY, 599);
}

// Once only the script counts, injected input still does and the desktop's
// does not, whatever arrives first.
TEST_F(InputTest, InjectedInputSurvivesIgnoreWindowSystem)
{
    Input in;
    in.IgnoreWindowSystem();
    ASSERT_TRUE(in.Inject(InputEvent::Motion(50, 60)));
    push(motionEvent(5, 6));
    ASSERT_TRUE(in.Inject(InputEvent::Key(Keys::L, true)));
    push(keyEvent(Keys::K, true));
    push(buttonEvent(MouseButton::Left, true));
    ASSERT_TRUE(in.Inject(InputEvent::Button(MouseButton::Right, true, 50, 60)));
    ASSERT_TRUE(in.Inject(InputEvent::Focus(false)));
    // Presses do not end a pass, so one Update reads all seven events and drops the desktop's
    // motion, key K and left press from between the script's own.
    ASSERT_TRUE(in.Update());
    EXPECT_EQ(in.MouseX(), 50);
    EXPECT_EQ(in.MouseY(), 60);
    EXPECT_TRUE(in.WasKeyPressed(Keys::L));
    EXPECT_EQ(in.GetKeyState(Keys::K), KeyState::Up);
    EXPECT_TRUE(in.WasMouseButtonPressed(MouseButton::Right));
    EXPECT_EQ(in.GetKeyState(MouseButton::Left), ButtonState::Up);
    EXPECT_FALSE(in.HasFocus());
    ASSERT_TRUE(in.Inject(InputEvent::Quit()));
    EXPECT_FALSE(in.Update());
}

// A window of another shape: the logical screen sits between bars, and the
// pointer maps through the same scale and origin both ways.
TEST_F(InputTest, PointerMapsThroughTheLetterbox)
{
    // The mapping is (window - origin) / scale, rounded down. A 1280 x 480 window fits the 1024 x
    // 768 screen at 0.625, which leaves a picture 640 pixels wide and a bar of (1280 - 640) / 2 =
    // 320 on either side. Rounding down matters over a bar: window y 31 with origin 32 gives -1 /
    // 1.25 = -0.8, which must read as -1. Cutting off the fraction would give 0, the first row of
    // the screen.
    struct Case {
        float scale;
        int originX, originY;
        int windowX, windowY;
        int logicalX, logicalY;
    };
    const Case cases[] = {
        {0.625f, 320, 0, 320, 0, 0, 0},        // 1280 x 480: bars left and right
        {0.625f, 320, 0, 319, 479, -2, 766},   // over the left bar: outside the screen
        {0.625f, 320, 0, 960, 240, 1024, 384}, // just past the right edge
        {1.25f, 0, 32, 640, 512, 512, 384},    // 1280 x 1024: bars above and below
        {1.25f, 0, 32, 0, 31, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowX << "," << c.windowY);
        Input in;
        in.gameScaleX = in.gameScaleY = c.scale;
        in.gameOriginX = c.originX;
        in.gameOriginY = c.originY;
        push(motionEvent(c.windowX, c.windowY));
        ASSERT_TRUE(in.Update());
        EXPECT_EQ(in.MouseX(), c.logicalX);
        EXPECT_EQ(in.MouseY(), c.logicalY);
        // Rows with a negative coordinate are checked in one direction only. Logical x 1024, just
        // past the right edge, still goes on and maps back to 1024 * 0.625 + 320 = 960.
        if (c.logicalX < 0 || c.logicalY < 0) continue;
        // Injected logical positions land on the same window pixel.
        ASSERT_TRUE(in.Inject(InputEvent::Motion(c.logicalX, c.logicalY)));
        ASSERT_TRUE(in.Update());
        EXPECT_EQ(in.MouseX(), c.logicalX);
        EXPECT_EQ(in.MouseY(), c.logicalY);
    }
}

// The window system wiping the window's picture (an expose, the window
// restored) asks for the next frame to be shown again, whichever update
// reads the event; other events do not.
TEST_F(InputTest, ExposedOrRestoredWindowAsksForARepaintOnce)
{
    // One SDL_ACTIVEEVENT can report several changes at once, as bits in its state. The row with
    // two bits set needs the SDL_APPACTIVE bit tested by itself, because comparing the whole value
    // would miss the restore.
    auto active = [](Uint8 state, Uint8 gain) {
        SDL_Event e{};
        e.type = SDL_ACTIVEEVENT;
        e.active.state = state;
        e.active.gain = gain;
        return e;
    };
    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    const struct {
        const char* what;
        SDL_Event event;
        bool repaint;
    } cases[] = {
        {"expose", expose, true},
        {"restored", active(SDL_APPACTIVE, 1), true},
        {"restored with the focus", active(SDL_APPACTIVE | SDL_APPINPUTFOCUS, 1), true},
        {"minimised", active(SDL_APPACTIVE, 0), false},
        {"focus gained", active(SDL_APPINPUTFOCUS, 1), false},
        {"pointer came in", active(SDL_APPMOUSEFOCUS, 1), false},
        {"motion", motionEvent(3, 4), false},
        {"key", keyEvent(SDLK_a, true), false},
    };
    // Either kind of pass takes the event off the queue, so either has to note the expose. One
    // that the mouse-only pass merely dropped would not be seen again.
    for (bool mouseOnly : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mouseOnly ? ", mouse-only update" : ""));
            Input in;
            push(c.event);
            ASSERT_TRUE(mouseOnly ? in.UpdateMouseMove() : in.Update());
            EXPECT_EQ(in.TakeRepaintRequest(), c.repaint);
            EXPECT_FALSE(in.TakeRepaintRequest()) << "taken once";
        }
    }
}
