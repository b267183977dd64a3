// Movies as resources: registration, reading on demand, drawing once per
// game frame at the item's place, the mouse, the tint, and the registry's
// movie operations.

#include "Resources/ResourceTestSupport.h"

#include "FlashPlayer/MovieFixtures.h"
#include "FlashPlayer/Player.h"
#include "Lumo/Input.h"
#include "Lumo/InputEvent.h"
#include "Resources/Flash.h"

#include <cstdio>

using namespace gloamery;

using namespace restest;

namespace {

// A movie of w x h pixels filled with one colour.
swfw::Bytes solidMovie(int w, int h, swfw::Color c, int frames = 1)
{
    // One shape is placed once and then shown frame after frame, so the picture stays the same
    // through the whole movie and a pixel test need not care which frame is up. The movie is w x h
    // pixels at 12 frames a second.
    swfw::Tags t;
    t.shape(1, fixtures::rectangleShape(3, 0, 0, w, h, c));
    swfw::Place p;
    p.character = 1;
    t.place(p);
    for (int i = 0; i < frames; ++i) t.showFrame();
    return swfw::movie(t, w, h, 12, frames, false);
}

// Fixture for movies registered from a resource list. A test writes the movie file, reads the
// list, calls loadDefaultFlashes() or loadMissingResources() to have it read, and then draws it
// through the Flash object.
class FlashResource : public RegistryTest {
protected:
    // The bytes go through an iterator pair rather than a C string, because a movie holds zero
    // bytes that would cut it short.
    void writeMovie(const std::string& name, const swfw::Bytes& bytes)
    {
        dir.write(name, std::string(bytes.begin(), bytes.end()));
    }
    Flash* movie(const char* name) { return registry().getFlash(name); }
    // Pretends that the game has finished one drawn frame. Without it a further draw() counts as
    // the same game frame and the movie does not advance.
    void frameDrawn()
    {
        // The changed counter is what lets draw() tell a new game frame from a second item showing
        // the movie in the same frame.
        ++game->session.gameDrawFrame;
        // One movie frame lasts 1000 / 12 = 83.3 ms, so 84 ms is enough for one step and too
        // little for two.
        game->session.frameLength = 84;  // a little over one frame of a 12-frame movie
    }
    lumo::Input* input() { return lumo::Engine::Instance()->InputDevice; }
};

} // namespace

// A chapter movie goes through two stages: the list entry makes the Flash object, and
// loadMissingResources() reads the file once its chapter is active.
TEST_F(FlashResource, RegistrationTouchesNoFileAndReadingCountsProgress)
{
    // The movie file is not written yet, so the entry can be accepted only if registration does
    // not open it.
    ASSERT_TRUE(readList(R"(<flash name="later" filePath="later.swf" startInChapter="2" />)"));
    Flash* m = movie("later");
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->loaded);
    // Until the file is read there is no player, and the size is reported as 0 instead of failing.
    EXPECT_EQ(m->player, nullptr);
    EXPECT_EQ(m->getWidth(), 0.0f);
    EXPECT_FALSE(logged("couldn't be loaded"));  // the file does not exist, and nobody asked

    writeMovie("later.swf", solidMovie(200, 100, fixtures::kRed));
    const int before = game->session.loadingProgress;
    // Matches startInChapter="2" of the entry, which makes the movie due for streaming.
    game->progress.activeChapter = 2;
    registry().loadMissingResources();
    EXPECT_TRUE(m->loaded);
    ASSERT_NE(m->m, nullptr);
    EXPECT_EQ(m->getWidth(), 200.0f);
    EXPECT_EQ(m->getHeight(), 100.0f);
    EXPECT_EQ(game->session.loadingProgress, 1) << before;  // reset by the streaming, then one for the movie
}

// Four ways for a file to be unusable, each with its own reason in the log. The Flash object stays
// registered after the failure and has to answer size and draw calls without a movie.
TEST_F(FlashResource, FilesThatAreNoMovieAreReportedOnceAndDrawNothing)
{
    dir.write("empty.swf", "");
    drawtest::writeSolid(dir.file("picture.png"), 8, 8, 0xFFFF0000u);
    swfw::Bytes cut = solidMovie(50, 50, fixtures::kRed);
    // Twelve bytes end inside the movie's header, so the file still begins like a movie but its
    // header cannot be read.
    cut.resize(12);
    writeMovie("cut.swf", cut);
    ASSERT_TRUE(readList(R"(
        <flash name="missing" filePath="missing.swf" default="true" />
        <flash name="empty" filePath="empty.swf" default="true" />
        <flash name="picture" filePath="picture.png" default="true" />
        <flash name="cut" filePath="cut.swf" default="true" />)"));
    registry().loadDefaultFlashes();
    struct Case {
        const char* name;
        const char* reason;
    };
    // The order follows the list above, and each reason is a part of the text that the log gives
    // in brackets after the failure line.
    for (const Case& c : {Case{"missing", "cannot be opened"}, Case{"empty", "empty"},
                          Case{"picture", "not a movie"}, Case{"cut", "header is damaged"}}) {
        SCOPED_TRACE(c.name);
        Flash* m = movie(c.name);
        ASSERT_NE(m, nullptr);
        // Here loaded means that reading was tried, not that it worked: it is true while the movie
        // pointer m->m stays null. That is how a bad file avoids being read again at each later
        // request.
        EXPECT_TRUE(m->loaded);
        EXPECT_EQ(m->m, nullptr);
        EXPECT_EQ(m->getWidth(), 0.0f);
        const std::string line = std::string("Flash::load() : ") + m->filePath + " couldn't be loaded! (";
        EXPECT_TRUE(logged(line)) << log();
        EXPECT_NE(log().find(c.reason), std::string::npos);
        // Clearing first makes the box below measure this draw alone.
        video()->ClearScreen();
        m->draw(lumo::Point2d(10, 10), 1.0f);
        EXPECT_TRUE(drawnBox().empty());
        // Not tried again.
        registry().loadDefaultFlashes();
        // Both ways of loading are asked again in each round, so the missing file gets eight
        // further chances to be reported twice.
        registry().loadMissingResources();
    }
    // Steps one character past each hit, so the same line is not found again and the search ends
    // at npos.
    size_t count = 0, at = 0;
    const std::string line = "Flash::load() : missing.swf couldn't be loaded!";
    while ((at = log().find(line, at)) != std::string::npos) ++count, ++at;
    EXPECT_EQ(count, 1u);
}

// Item positions are given in the game's 1024 x 768 space, while the movie is drawn into a
// viewport of real window pixels. The test uses a smaller window so that the two differ.
TEST_F(FlashResource, ViewportInWindowPixelsAndTintFromTheActiveColour)
{
    // 800 / 1024 and 600 / 768 are both 0.78125, so the scale is the same in both directions.
    drawtest::openWindow(800, 600);
    writeMovie("box.swf", solidMovie(200, 100, fixtures::kRed));
    ASSERT_TRUE(readList(R"(<flash name="box" filePath="box.swf" default="true" />)"));
    registry().loadDefaultFlashes();
    Flash* m = movie("box");
    ASSERT_NE(m->m, nullptr);
    video()->ClearScreen();
    // The active colour reaches the movie as its tint. An alpha of 0.5 becomes 0.5 * 255 = 127.5,
    // cut to 127.
    video()->SetColor(1, 1, 1, 0.5f);
    m->draw(lumo::Point2d(100, 50), 1.0f);
    // 0.78125 of (100, 50, 200, 100), truncated: (78, 39, 156, 78).
    const drawtest::Box box = drawnBox();
    // The corners of a Box are inclusive, hence the - 1: 156 pixels from 78 on end at 233, and 78
    // pixels from 39 on end at 116.
    EXPECT_EQ(box, (drawtest::Box{78, 39, 78 + 156 - 1, 39 + 78 - 1}));
    ASSERT_NE(flash::renderHandler(), nullptr);
    const flash::Rgba tint = flash::renderHandler()->color();
    EXPECT_EQ(tint.r, 255);
    EXPECT_EQ(tint.a, 127);
    // Half-transparent red over black.
    EXPECT_TRUE(drawtest::near(drawtest::pixelAt(150, 70), 0x7F0000u, 2)) << std::hex << drawtest::pixelAt(150, 70);
    // Colour and window size belong to the shared engine and outlive this test, so both are put
    // back for the tests that follow.
    video()->SetColor(1, 1, 1, 1);
    drawtest::openWindow(1024, 768);
}

// An item far out of int's range (x="2147483647" and beyond, either way):
// its place and the mouse relative to it saturate, and nothing is drawn.
TEST_F(FlashResource, AMovieFarOutsideTheWindowDrawsNothing)
{
    writeMovie("box.swf", solidMovie(200, 100, fixtures::kRed));
    ASSERT_TRUE(readList(R"(<flash name="box" filePath="box.swf" default="true" />)"));
    registry().loadDefaultFlashes();
    Flash* m = movie("box");
    ASSERT_NE(m->m, nullptr);
    // As a float 2147483647 rounds up to 2147483648, one more than int can hold. Converting such a
    // value to int directly is undefined in C++, which is why the place has to be limited first.
    for (const lumo::Point2d at : {lumo::Point2d(2147483647.0f, 0), lumo::Point2d(0, 2147483647.0f),
                                   lumo::Point2d(-3e9f, 10), lumo::Point2d(1e30f, -1e30f)}) {
        SCOPED_TRACE(at.X);
        video()->ClearScreen();
        m->draw(at, 1.0f);
        // A huge scale overflows the size as well as the place.
        m->draw(at, 1e30f);
        EXPECT_TRUE(drawnBox().empty()) << drawnBox();
    }
    EXPECT_TRUE(m->m->warnings().empty());
}

// The clock of a movie is its drawing: draw() advances it at most once per game frame, and frames
// in which it is not drawn leave it where it was.
TEST_F(FlashResource, AdvancesOncePerDrawnGameFrameAndStandsStillWhenNotDrawn)
{
    writeMovie("two.swf", fixtures::twoFrameMove());
    ASSERT_TRUE(readList(R"(<flash name="two" filePath="two.swf" default="true" />)"));
    registry().loadDefaultFlashes();
    Flash* m = movie("two");
    ASSERT_NE(m->m, nullptr);
    m->draw(lumo::Point2d(0, 0), 1.0f);
    EXPECT_EQ(m->m->currentFrame(), 0);  // the first draw shows the first frame
    frameDrawn();
    // Two items showing the movie in one frame: it advances once.
    m->draw(lumo::Point2d(0, 0), 1.0f);
    // The second draw is at another place but in the same game frame, so it shows frame 1 again.
    m->draw(lumo::Point2d(300, 0), 1.0f);
    EXPECT_EQ(m->m->currentFrame(), 1);
    // Hidden for ten frames: not drawn, not advanced; it resumes where it stood.
    for (int i = 0; i < 10; ++i) frameDrawn();
    EXPECT_EQ(m->m->currentFrame(), 1);
    m->draw(lumo::Point2d(0, 0), 1.0f);
    // The movie has two frames, so one step from frame 1 wraps round to frame 0.
    EXPECT_EQ(m->m->currentFrame(), 0);
}

// draw() passes the mouse on to the movie, with the item's place taken off and the scale divided
// out. The button state can therefore change only when the movie is drawn after an input update.
TEST_F(FlashResource, MouseRelativeToTheMovieAndHeldFromTheSecondFrameOfAPress)
{
    // The button's hit area is (20, 20)-(60, 50) of the movie.
    writeMovie("button.swf", fixtures::button());
    ASSERT_TRUE(readList(R"(<flash name="button" filePath="button.swf" default="true" />)"));
    registry().loadDefaultFlashes();
    Flash* m = movie("button");
    ASSERT_NE(m->m, nullptr);
    const lumo::Point2d at(100, 50);
    input()->Inject(lumo::InputEvent::Motion(150, 80));  // (50, 30) in the movie: over
    input()->Update();
    m->draw(at, 1.0f);
    EXPECT_EQ(m->m->buttonStates(), std::vector<std::string>{"over"});
    input()->Inject(lumo::InputEvent::Button(lumo::MouseButton::Left, true, 150, 80));
    input()->Update();
    m->draw(at, 1.0f);
    EXPECT_EQ(m->m->buttonStates(), std::vector<std::string>{"over"});  // pressed, not yet held
    // An update without a new event turns the fresh press into a held button, and the movie sees
    // the button as down from here on.
    input()->Update();
    m->draw(at, 1.0f);
    EXPECT_EQ(m->m->buttonStates(), std::vector<std::string>{"down"});
    input()->Inject(lumo::InputEvent::Button(lumo::MouseButton::Left, false, 150, 80));
    input()->Inject(lumo::InputEvent::Motion(110, 60));  // (10, 10): outside
    input()->Update();
    input()->Update();
    m->draw(at, 1.0f);
    EXPECT_EQ(m->m->buttonStates(), std::vector<std::string>{"up"});
    // Drawn twice as large, the button answers where it is drawn: (160, 100)
    // is (30, 25) of the movie, inside; (115, 60) is (7, 5), outside.
    input()->Inject(lumo::InputEvent::Motion(160, 100));
    // With scale 2 the place is taken off first and the rest halved: (160 - 100) / 2 = 30 and (100
    // - 50) / 2 = 25.
    input()->Update();
    m->draw(at, 2.0f);
    EXPECT_EQ(m->m->buttonStates(), std::vector<std::string>{"over"});
    input()->Inject(lumo::InputEvent::Motion(115, 60));
    input()->Update();
    m->draw(at, 2.0f);
    EXPECT_EQ(m->m->buttonStates(), std::vector<std::string>{"up"});
}

// An image entry between two default movies ends the head of the list. The movie behind it is left
// unread and named in the log, although it is marked default too.
TEST_F(FlashResource, DefaultMoviesAreReadOnlyAtTheHeadOfTheList)
{
    writeMovie("a.swf", solidMovie(10, 10, fixtures::kRed));
    writeMovie("b.swf", solidMovie(10, 10, fixtures::kBlue));
    drawtest::writeSolid(dir.file("img.png"), 4, 4, 0xFF00FF00u);
    ASSERT_TRUE(readList(R"(
        <flash name="first" filePath="a.swf" default="true" />
        <image name="img" filePath="img.png" default="true" />
        <flash name="second" filePath="b.swf" default="true" />)"));
    // Registering the image has already counted, so the counter is cleared to measure
    // loadDefaultFlashes() alone.
    game->session.loadingProgress = 0;
    registry().loadDefaultFlashes();
    EXPECT_NE(movie("first")->player, nullptr);
    EXPECT_EQ(movie("second")->player, nullptr);
    EXPECT_EQ(game->session.loadingProgress, 1 + 49);
    EXPECT_TRUE(logged("second is listed after other kinds of resources"));
}

// Rewinding works on the whole list, including movies that have no player yet. Those must be
// passed over without being read.
TEST_F(FlashResource, RewindSkipsMoviesNeverRead)
{
    writeMovie("two.swf", fixtures::twoFrameMove());
    ASSERT_TRUE(readList(R"(
        <flash name="two" filePath="two.swf" default="true" />
        <flash name="unread" filePath="unread.swf" startInChapter="3" />)"));
    registry().loadDefaultFlashes();
    Flash* m = movie("two");
    // Moves off the first frame, so that the rewind has something to undo.
    m->m->gotoFrame(1);
    registry().rewindAllFlashes();
    EXPECT_EQ(m->m->currentFrame(), 0);
    EXPECT_EQ(movie("unread")->player, nullptr);
    EXPECT_FALSE(movie("unread")->loaded);
}

// The render handler must be released before the device is reset and set up again on the device
// afterwards. Between the two, draw() is allowed and shows nothing. The movie itself survives and
// is not read again.
TEST_F(FlashResource, AroundADeviceResetMoviesDrawNothingThenDrawAgain)
{
    writeMovie("box.swf", solidMovie(50, 50, fixtures::kRed));
    ASSERT_TRUE(readList(R"(<flash name="box" filePath="box.swf" default="true" />)"));
    registry().loadDefaultFlashes();
    Flash* m = movie("box");
    // Returns whether a fresh draw leaves any pixel on a cleared screen.
    auto drawn = [&]() {
        video()->ClearScreen();
        m->draw(lumo::Point2d(10, 10), 1.0f);
        return !drawnBox().empty();
    };
    EXPECT_TRUE(drawn());
    Flash::releaseRenderHandler();
    EXPECT_FALSE(drawn());
    ASSERT_TRUE(video()->ResetDevice(1024, 768));
    Flash::resetRenderHandler(video()->Device());
    EXPECT_TRUE(drawn());
    // 50 pixels from 10 on end at 59, so the movie comes back at the same place and in full size.
    EXPECT_EQ(drawnBox(), (drawtest::Box{10, 10, 59, 59}));
}
