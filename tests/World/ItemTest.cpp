/*
 * Drives items in a small test world and checks the public state that hiding, fading, hit testing,
 * dragging, moving and drawing leave behind. The fixture's tests fetch an item by name, call a
 * method on it or feed the world mouse input, and then step the world with pass() or move the
 * virtual clock before looking again. Input has to be set before the call that reads it, and time
 * before the pass that should notice it. Table-driven tests often reuse one item for all rows, so
 * each row first puts back the state it depends on. The one test outside the fixture builds a
 * frame and its items by hand to check the curve and the draw colours.
 */
#include "World/WorldHarness.h"

#include "World/Frame.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "Lumo/Clock.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Resources/Image.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

class Items : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture object for each TEST_F, so every test starts with a
    // newly constructed world.
    SceneWorld w{"world-items"};
    Item* at(const char* name)
    {
        Item* i = w.item(name);
        EXPECT_NE(i, nullptr) << name;
        return i;
    }
};

// Compares channel by channel with a tolerance, because the expected colours are float products
// whose last bits depend on the order of multiplication. A NaN in any channel makes the result
// false.
bool near(const lumo::Color& a, const lumo::Color& b)
{
    return std::fabs(a.R - b.R) < 1e-6 && std::fabs(a.G - b.G) < 1e-6 && std::fabs(a.B - b.B) < 1e-6 &&
           std::fabs(a.A - b.A) < 1e-6;
}

} // namespace

TEST_F(Items, ImmediateAndUnknownEntrancesHideAtOnce)
{
    for (const char* name : {"e0", "e9"}) {
        Item* item = at(name);
        item->hide();
        EXPECT_TRUE(item->hidden) << name;
        item->show();
        EXPECT_FALSE(item->hidden) << name;
        EXPECT_FALSE(item->fader.inProgress()) << name;
    }
}

TEST_F(Items, DelayedHidesFollowTheGameClock)
{
    // The end of the delay is exclusive. For "e3" the item is still shown at start + 500 and goes
    // at start + 501.
    const struct {
        const char* name;
        uint32_t delay;
    } cases[] = {{"e2", 1000}, {"e3", 500}, {"e4", 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item* item = at(c.name);
        // Read before hide(), so the exact deadlines below hold only while the clock stands still
        // between the two calls.
        double start = lumo::Clock::Ticks();
        item->hide();
        EXPECT_TRUE(item->hideAfterWhile);
        EXPECT_FALSE(item->hidden);
        lumo::Clock::SetVirtualTime(start + c.delay);
        w.pass();  // exactly the delay: still shown, and drawn
        EXPECT_FALSE(item->hidden);
        lumo::Clock::SetVirtualTime(start + c.delay + 1);
        w.pass();  // the first pass after it
        EXPECT_TRUE(item->hidden);
        EXPECT_FALSE(item->hideAfterWhile);
    }
}

TEST_F(Items, EntranceOneFadesOutThenHides)
{
    Item* item = at("e1");
    item->hide();
    EXPECT_TRUE(item->fader.fadingOut);
    EXPECT_FLOAT_EQ(item->fader.fadeSpeed, 0.1f);
    // At 0.1 a pass a full fade takes about ten passes. Looking after 9 and again after 12
    // brackets the end without depending on float rounding or on which pass notices it.
    w.passes(9);
    EXPECT_FALSE(item->hidden);
    EXPECT_GT(item->fader.alpha, 0.0f);
    w.passes(3);
    EXPECT_TRUE(item->hidden);
    // Showing fades it in slowly.
    item->show();
    EXPECT_FALSE(item->hidden);
    EXPECT_FLOAT_EQ(item->fader.alpha, 0.0f);
    EXPECT_FLOAT_EQ(item->fader.fadeSpeed, 0.02f);
    // Ten passes at 0.02 bring alpha from 0 to 0.2.
    w.passes(10);
    EXPECT_NEAR(item->fader.alpha, 0.2f, 1e-4);
}

TEST_F(Items, FadeAwayHidesWhenTheFadeEnds)
{
    // hide() takes this item away at once, as the first test shows, so the gradual disappearance
    // here comes from fadeAway() and not from the item's entrance.
    Item* item = at("e0");
    item->fadeAway();
    w.passes(19);
    EXPECT_FALSE(item->hidden);
    w.passes(4);
    EXPECT_TRUE(item->hidden);
    // fadeIn() has to clear hidden straight away and start from alpha 0; otherwise the item would
    // stay invisible or flash up at full strength.
    item->fadeIn();
    EXPECT_FALSE(item->hidden);
    EXPECT_TRUE(item->fader.fadingIn);
    EXPECT_FLOAT_EQ(item->fader.alpha, 0.0f);
}

TEST_F(Items, HitTestBoundaries)
{
    Item* box = at("box");     // 10 x 10 at (100, 100), rectangle only
    Item* holey = at("holey");  // 64 x 64 at (200, 200), opaque right of and below (32, 32)
    Item* none = at("noPicture");
    // For the box the rows pin down 100 < x < 110 and 100 <= y <= 110, so a 10 pixel wide item is
    // hit on 9 columns but 11 rows. The extra row matters for the picture lookup: y = 264 on the
    // holey item is row 64 of a picture whose last row is 63.
    const struct {
        Item* item;
        int x, y;
        bool hit;
    } cases[] = {
        {box, 100, 100, false},  // x is strict
        {box, 101, 110, true},   // y is inclusive
        {box, 101, 100, true},
        {box, 110, 105, false},
        {box, 105, 99, false},
        {box, 105, 111, false},
        {holey, 210, 210, false},  // transparent part
        {holey, 250, 250, true},
        {holey, 250, 264, true},   // the row past the picture reads its bottom row
        {holey, 263, 240, true},
        {holey, 264, 240, false},
        {none, 300, 300, false},
        {none, 301, 301, false},
    };
    for (const auto& c : cases) {
        w.mouseAt(c.x, c.y);
        EXPECT_EQ(c.item->isMouseOver(), c.hit) << c.item->name << " at " << c.x << "," << c.y;
    }
    // A scaled item reaches past its picture: those points read the nearest cell.
    holey->scale = 2.0f;
    EXPECT_EQ(holey->getWidth(), 128);
    // The offset from the item's corner is (120, 120), outside the 64 x 64 picture, so cell (63,
    // 63) answers, which is opaque. The next point has offset (20, 100) and ends in the
    // transparent left part.
    w.mouseAt(320, 320);
    EXPECT_TRUE(holey->isMouseOver());
    w.mouseAt(220, 300);
    EXPECT_FALSE(holey->isMouseOver());
    // Never hit: frozen, not clickable, moving, or while the frame fades.
    w.mouseAt(105, 105);
    // Each condition is switched on alone and put back before the next, so every refusal has a
    // single cause.
    box->inactive = true;
    EXPECT_FALSE(box->isMouseOver());
    box->inactive = false;
    box->notClickable = true;
    EXPECT_FALSE(box->isMouseOver());
    box->notClickable = false;
    box->moving = true;
    EXPECT_FALSE(box->isMouseOver());
    box->moving = false;
    w.activeScene()->fader.fadeOut();
    EXPECT_FALSE(box->isMouseOver());
    w.activeScene()->fader.reset();
    // The same point hits again once everything is back, which shows that the refusals did not
    // come from the mouse position.
    EXPECT_TRUE(box->isMouseOver());
}

TEST_F(Items, BusyItemsSwallowClicks)
{
    Item* box = at("box");
    box->fadeAway();
    for (int i = 0; i < 2; ++i) {
        w.mouseAt(105, 105);
        w.leftReleased();
        // Cleared right before update(), so a true gotInput() afterwards can only come from the
        // item taking the click.
        w.session.input = false;
        box->update();
        EXPECT_FALSE(box->clicked);
        EXPECT_TRUE(w.session.gotInput());  // taken, so nothing else receives it
    }
    // Ends the fade, so that the reveal alone keeps the item busy in the second half.
    box->fader.reset();
    box->reveal();
    EXPECT_TRUE(box->revealed);
    w.mouseAt(105, 105);
    w.leftReleased();
    w.session.input = false;
    box->update();
    EXPECT_FALSE(box->clicked);
    EXPECT_TRUE(w.session.gotInput());
}

TEST_F(Items, GlowPulsesWithinRange)
{
    Item* glowing = at("glowing");
    Item* still = at("notGlowing");
    EXPECT_TRUE(glowing->isGlowing);
    EXPECT_FALSE(still->isGlowing);
    // Both items get a step, glowing or not. Its size lies between 0.004 and about 0.00733, as 100
    // / 30000 is about 0.00333, and its sign may be either.
    for (Item* i : {glowing, still}) {
        EXPECT_GE(std::fabs(i->transparencyChange), 0.004f);
        EXPECT_LE(std::fabs(i->transparencyChange), 0.004f + 100 / 30000.0f + 1e-6f);
        EXPECT_GE(i->transparency, 0.0f);
        EXPECT_LE(i->transparency, 1.0f);
    }
    float stillStart = still->transparency;
    float previous = glowing->transparency;
    bool changed = false;
    // Even the smallest step adds up to 400 * 0.004 = 1.6, more than the whole range from 0 to 1,
    // so the pulse must turn round at least once within the loop.
    for (int i = 0; i < 400; ++i) {
        w.pass();
        EXPECT_GE(glowing->transparency, 0.0f);
        EXPECT_LE(glowing->transparency, 1.0f);
        // An upper bound and not an equality, which leaves room for a shorter step where the value
        // meets an end of its range.
        EXPECT_LE(std::fabs(glowing->transparency - previous), std::fabs(glowing->transparencyChange) + 1e-6f);
        changed |= glowing->transparency != previous;
        previous = glowing->transparency;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(still->transparency, stillStart);
}

TEST_F(Items, ColourNeedsAllThreeComponents)
{
    EXPECT_TRUE(at("tinted")->coloredItem);
    EXPECT_TRUE(near(at("tinted")->color, lumo::Color(0.5f, 0.25f, 1.0f, 1.0f)));
    EXPECT_FALSE(at("halfTinted")->coloredItem);
    // An incomplete colour is dropped as a whole and reported exactly once.
    EXPECT_EQ(w.logCount("'halfTinted' needs all of colorR, colorG and colorB"), 1);
}

TEST_F(Items, DraggingFollowsTheMouseWithinItsBounds)
{
    Item* handle = at("handle");  // 100 x 100, bounds x 500..800, y 550..650
    w.mouseAt(650, 650);
    w.leftHeld();
    w.pass();
    EXPECT_EQ(w.value("drags"), 1);
    EXPECT_EQ(w.session.mouseDragged, handle);
    EXPECT_EQ(handle->z, 8);  // lifted over the top-most item of its frame
    EXPECT_EQ(w.activeScene()->items.back(), handle);
    // The item is centred on the mouse and then clamped on each axis separately. (700, 620) less
    // half the size gives (650, 570), while (555, 777) gives (505, 727) and only y is cut, to 650.
    const struct {
        int mx, my;
        float x, y;
    } cases[] = {{700, 620, 650, 570}, {0, 0, 500, 550}, {1000, 1000, 800, 650}, {555, 777, 505, 650}};
    for (const auto& c : cases) {
        w.mouseAt(c.mx, c.my);
        handle->moveWithMouse();
        EXPECT_EQ(handle->position, lumo::Point2d(c.x, c.y)) << c.mx << "," << c.my;
    }
}

TEST_F(Items, StraightMovesArriveExactly)
{
    Item* box = at("box");
    box->moveTo(lumo::Point2d(700, 100));
    EXPECT_TRUE(box->moving);
    EXPECT_FALSE(box->isMouseOver());
    int passes = 0;
    // The cap turns a move that never arrives into a failed check instead of an endless loop.
    while (box->moving && passes < 100) {
        w.pass();
        ++passes;
    }
    EXPECT_EQ(box->position, lumo::Point2d(700, 100));
    // 600 pixels at 30 a pass; the pass that comes within one step lands on the target.
    EXPECT_GE(passes, 19);
    EXPECT_LE(passes, 21);
    // Inside a moved frame the target is taken in screen coordinates.
    w.activeScene()->position = lumo::Point2d(50, 20);
    box->moveTo(lumo::Point2d(700, 100));
    // The frame's offset is taken off the target: 700 - 50 = 650 and 100 - 20 = 80.
    EXPECT_EQ(box->movingTo, lumo::Point2d(650, 80));
    w.session.stopMovingItems = true;
    lumo::Point2d before = box->position;
    w.pass();
    EXPECT_EQ(box->position, before);
}

TEST_F(Items, SpecialAppearanceScalesAlongTheWay)
{
    Item* box = at("box");
    box->hidden = true;
    box->startSpecialAppearance(lumo::Point2d(300, 300), 1.0f, 2.0f, 0.5f, 0.5f);
    EXPECT_FALSE(box->hidden);
    // At a step of 0.5 each half of the way takes two passes, and the first pass still shows the
    // start. The scale climbs from 1 to 2 up to the midpoint x = 200, then falls to 0.5, passing
    // (2 + 0.5) / 2 = 1.25 on the way.
    const struct {
        float scale, x;
    } steps[] = {{1.0f, 100}, {1.5f, 150}, {2.0f, 200}, {1.25f, 250}, {0.5f, 300}};
    for (const auto& s : steps) {
        ASSERT_TRUE(box->specialAppearance);
        w.mouseAt(105, 105);
        w.leftReleased();
        w.pass();
        EXPECT_FLOAT_EQ(box->scale, s.scale);
        EXPECT_FLOAT_EQ(box->position.X, s.x);
        EXPECT_FALSE(box->clicked);  // no mouse while it appears
    }
    EXPECT_FALSE(box->specialAppearance);
    // Steps that do not add up to 1 still end exactly at the end point and scale.
    box->startSpecialAppearance(lumo::Point2d(130, 170), 1.0f, 3.0f, 0.75f, 0.3f);
    // With 0.3 a half runs 0.3, 0.6, 0.9 and then past 1, so the overshoot has to be cut off for
    // the exact checks below to hold.
    for (int i = 0; i < 20 && box->specialAppearance; ++i) w.pass();
    EXPECT_FALSE(box->specialAppearance);
    EXPECT_EQ(box->position, lumo::Point2d(130, 170));
    EXPECT_FLOAT_EQ(box->scale, 0.75f);
}

TEST(ItemMath, CurveAndColours)
{
    // The expected point is that of a quadratic Bezier curve: at 0.5 the weights are 1/4, 1/2 and
    // 1/4, so x = 5 + 5 and y = 20 / 2.
    lumo::Point2d p = Item::calculatePosition(lumo::Point2d(0, 0), lumo::Point2d(10, 20), lumo::Point2d(20, 0), 0.5f);
    EXPECT_EQ(p, lumo::Point2d(10, 10));

    Frame frame;
    frame.globalLight = 0.5f;
    Image additive;
    additive.blendType = 8;
    Image plain;
    plain.blendType = 1;
    const float gl = 0.5f, t = 0.4f, a = 0.5f;
    const lumo::Color current(0.9f, 0.8f, 0.7f, 1.0f);
    // The base is white, the global light if the item is affected by it, or the item's own colour,
    // which the light does not dim. Opacity goes into alpha, but for additive images it is
    // multiplied into the colour and alpha stays 1. With light 0.5, fade 0.5 and transparency 0.4
    // an additive item gets 0.1 in each channel.
    const struct {
        bool colored, affected, isAdditive, fading;
        float transparency;
        lumo::Color expected;
    } rows[] = {
        // Opaque and not fading: the colour in force is kept.
        {false, true, false, false, 1.0f, current},
        {false, true, false, false, t, lumo::Color(gl, gl, gl, t)},
        {false, true, true, false, t, lumo::Color(gl * t, gl * t, gl * t, 1)},
        {false, false, false, false, t, lumo::Color(1, 1, 1, t)},
        {false, false, true, false, t, lumo::Color(t, t, t, 1)},
        {true, true, false, false, t, lumo::Color(0.2f, 0.3f, 0.6f, t)},
        {true, true, false, false, 1.0f, lumo::Color(0.2f, 0.3f, 0.6f, 1.0f)},
        // A running fade replaces everything, the item's own colour too.
        {false, true, false, true, t, lumo::Color(gl, gl, gl, a * t)},
        {false, true, true, true, t, lumo::Color(gl * a * t, gl * a * t, gl * a * t, 1)},
        {false, false, false, true, 1.0f, lumo::Color(1, 1, 1, a)},
        {false, false, true, true, t, lumo::Color(a * t, a * t, a * t, 1)},
        {true, false, false, true, t, lumo::Color(1, 1, 1, a * t)},
    };
    for (const auto& r : rows) {
        Item* item = new Item();
        // The item has to belong to the frame, since the expected light values come from the
        // frame's globalLight.
        frame.addItem(item);
        item->coloredItem = r.colored;
        item->color = lumo::Color(0.2f, 0.3f, 0.6f, 1.0f);
        item->affectedByGlobalLight = r.affected;
        item->image = r.isAdditive ? &additive : &plain;
        item->transparency = r.transparency;
        if (r.fading) {
            // Set before the fade starts: the expected values hold only if fadeOut() carries on
            // from the current alpha.
            item->fader.alpha = a;
            item->fader.fadeOut();
        }
        lumo::Color c = item->drawColor(current);
        EXPECT_TRUE(near(c, r.expected)) << "colored " << r.colored << " affected " << r.affected << " additive "
                                         << r.isAdditive << " fading " << r.fading << " t " << r.transparency
                                         << " -> " << c.R << "," << c.G << "," << c.B << "," << c.A;
        // These are the cases in which drawColor() departs from the colour passed in. Being
        // affected by global light is not enough on its own.
        EXPECT_EQ(item->setsOwnColor(), r.colored || r.fading || r.transparency < 1.0f);
        // The images are locals declared after the frame and so are destroyed before it. Clearing
        // the pointer keeps the frame's items from pointing at a dead image.
        item->image = nullptr;
    }
}

TEST_F(Items, StraightMovesArriveAtLowFrameRates)
{
    Item* box = at("box");  // at (100, 100); 30 pixels per 1/60 s
    // At 2.4 one step is 30 * 2.4 = 72 pixels for a distance of 35, so the move must land on the
    // target instead of jumping over it and back. The last row needs a second pass, as 31 is just
    // over one step of 30.
    const struct {
        double animScale;
        float targetX;
    } cases[] = {{2.4, 135}, {3.0, 140}, {60.0, 1000}, {1.0, 131}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animScale);
        box->position = lumo::Point2d(100, 100);
        box->moveTo(lumo::Point2d(c.targetX, 100));
        w.session.animScale = c.animScale;
        for (int i = 0; i < 10 && box->moving; ++i) w.pass();
        EXPECT_FALSE(box->moving);
        EXPECT_EQ(box->position, lumo::Point2d(c.targetX, 100));
    }
}

TEST_F(Items, DrawingSetsBackWhiteOnlyAfterSettingItsOwnColour)
{
    lumo::Graphics* video = w.context.video;
    Item* box = at("box");
    const lumo::Color tint(0.5f, 0.5f, 0.5f, 1.0f), white(1, 1, 1, 1);
    // Each reason for an own colour stands alone in one row: transparency below 1, the item's
    // colour, a running fade.
    const struct {
        float transparency;
        bool colored, fading;
        lumo::Color after;
    } rows[] = {
        {1.0f, false, false, tint},  // opaque: the frame's tint stays for the items after it
        {0.5f, false, false, white},
        {1.0f, true, false, white},
        {1.0f, false, true, white},
    };
    for (const auto& r : rows) {
        box->transparency = r.transparency;
        box->coloredItem = r.colored;
        box->fader.reset();
        if (r.fading) box->fader.fadeOut();
        // Set again for every row, because the rows that set their own colour leave white behind.
        video->SetColor(tint.R, tint.G, tint.B, tint.A);
        box->draw();
        EXPECT_TRUE(near(video->activeColor, r.after))
            << "t " << r.transparency << " colored " << r.colored << " fading " << r.fading;
    }
}
