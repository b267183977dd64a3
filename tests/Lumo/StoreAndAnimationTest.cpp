/*
 * Exercises a store that keeps loaded objects under their file path, and the sprites and
 * animations that lean on it. The fixture writes a small coloured strip and a text description of
 * frames to a temporary directory; loading the description also loads the picture it names, as an
 * entry of its own. A sprite counts as a user of its texture, and the texture's entry goes when
 * its last user does, which the sharing, clearing and deleting tests follow from different sides.
 * Results are read from the store, from captured console text and from the drawn pixels.
 */
#include "Lumo/DrawTestSupport.h"

#include "Lumo/Font.h"
#include "Lumo/Music.h"
#include "Lumo/Sprite.h"
#include "Lumo/SpriteAnimation.h"
#include "Lumo/Texture.h"
#include "Lumo/Timer.h"

#include <memory>

using namespace lumo;
using namespace drawtest;

namespace {

// Serves both suites below: AnimationTest is an alias, so the animation tests get the same strip,
// description and store helpers under their own suite name.
class StoreTest : public DrawTest {
protected:
    // A 4-frame strip 40 x 10: frame k is a 10 x 10 square of its own colour.
    std::string strip(const std::string& name = "strip.png")
    {
        // Values are ARGB: red, green, blue, yellow. The array is static so that the captureless
        // lambda can read it; x / 10 picks the frame, so column 25 belongs to frame 2 and is blue.
        static const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
        // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(writePicture(file(name), 40, 10, [](int x, int) { return colours[x / 10]; }));
        return file(name);
    }
    // An animation description over the strip's frames.
    std::string description(const std::string& name, int delay, const std::string& picture, int frames = 4)
    {
        // The format is one value per line: the delay, the frame count, then five lines per frame
        // giving picture, x, y, width and height. Frame 2 is written as the picture followed by
        // 20, 0, 10, 10.
        std::string text = std::to_string(delay) + "\n" + std::to_string(frames) + "\n";
        for (int k = 0; k < frames; ++k)
            text += picture + "\n" + std::to_string(10 * k) + "\n0\n10\n10\n";
        dir.write(name, text);
        return file(name);
    }
};

using AnimationTest = StoreTest;

} // namespace

TEST_F(StoreTest, OneObjectPerKeyReadOnce)
{
    const std::string path = strip();
    Texture* a = nullptr;
    Texture* b = nullptr;
    // Both loads run inside one capture, so the count below covers the pair: a second reading of
    // the file would make it 2.
    std::string out = consoleOf([&] {
        a = store()->Load<Texture>(path);
        b = store()->Load<Texture>(path);
    });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(countOf(out, "Loaded Texture:"), 1u);
    EXPECT_TRUE(store()->ResourceExists(path));
    EXPECT_EQ(store()->GetResource<Texture>(path), a);
    EXPECT_EQ(store()->GetResource<Music>(path), nullptr);  // another type: not found
    EXPECT_EQ(store()->GetResource<Texture>(path + "x"), nullptr);
}

TEST_F(StoreTest, AKeyHoldsOneObjectWhateverItsType)
{
    const std::string path = strip();
    ASSERT_NE(store()->Load<Texture>(path), nullptr);
    Font* font = nullptr;
    // The texture already holds this path, so asking for a Font under it must give null and the
    // notice, not the texture's pointer cast to another type.
    std::string out = consoleOf([&] { font = store()->Load<Font>(path); });
    EXPECT_EQ(font, nullptr);
    EXPECT_NE(out.find("Name: '" + path + "' is taken, not adding\n"), std::string::npos) << out;

    // AddResource with a taken name leaves the object to the caller.
    std::unique_ptr<Texture> mine(new Texture());
    // Passed with get(), so the unique_ptr still destroys the texture after the refusal. Had the
    // store kept the pointer as well, the object would have two owners.
    out = consoleOf([&] { EXPECT_FALSE(store()->AddResource(path, mine.get())); });
    EXPECT_NE(out.find("is taken"), std::string::npos);

    // Deleting the key as another type neither destroys nor drops it.
    out = consoleOf([&] { store()->DeleteResource<Font>(path); });
    EXPECT_TRUE(store()->ResourceExists(path));
    EXPECT_NE(store()->GetResource<Texture>(path), nullptr);
}

TEST_F(StoreTest, FailuresLeaveNoEntry)
{
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce it from.
    EXPECT_FALSE(store()->AddResource<Texture>(file("any.png"), nullptr));
    EXPECT_FALSE(store()->ResourceExists(file("any.png")));
    EXPECT_EQ(store()->Load<Texture>(file("missing.png")), nullptr);
    EXPECT_FALSE(store()->ResourceExists(file("missing.png")));
    // Starts with the eight bytes of the PNG signature and then breaks off into plain text, so the
    // name and the opening look right while the contents do not.
    dir.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    EXPECT_EQ(store()->Load<Texture>(file("broken.png")), nullptr);
    // Checks the whole store and not just the three names, so an entry left under some other key
    // would show too.
    EXPECT_EQ(store()->Count(), 0u);
    store()->DeleteResource<Texture>(file("never.png"));  // absent: nothing
}

// A sprite over a stored texture releases it when it goes; one over a
// texture someone else destroyed forgets it instead of reading it.
TEST_F(StoreTest, SpritesReleaseTheirTextureOnce)
{
    const std::string path = strip();
    Texture* t = store()->Load<Texture>(path);
    // Once the texture is destroyed t dangles and must not be read. The weak pointer can still be
    // asked whether the object lives.
    std::weak_ptr<const Texture*> alive = t->Liveness();
    {
        Sprite first(t, Rect(0, 0, 1, 1));
        {
            Sprite second(t, Rect(0, 0, 0.5f, 1));
            // Two sprites over one texture count as two users, although they show different parts
            // of it.
            EXPECT_EQ(t->Users(), 2);
        }
        EXPECT_TRUE(store()->ResourceExists(path));  // still drawn by the first
        EXPECT_FALSE(alive.expired());
    }
    // The last sprite has gone out of scope, and its destructor took the entry with it; no
    // DeleteResource was called.
    EXPECT_FALSE(store()->ResourceExists(path));
    EXPECT_TRUE(alive.expired());

    {
        Texture* again = store()->Load<Texture>(path);
        Sprite orphan(again, Rect(0, 0, 1, 1));
        // Deleting by key works while a sprite still uses the texture. The sprite has to notice,
        // so it reports no texture and zero width, and drawing it leaves the screen empty.
        store()->DeleteResource<Texture>(path);
        EXPECT_EQ(orphan.getTexture(), nullptr);
        EXPECT_EQ(orphan.Width(), 0.0f);
        orphan.Draw(Point2d(10, 10), DrawingAlignment::TopLeft);
        EXPECT_TRUE(drawnBox().empty());
        // A new texture under the same key is not the orphan's to release.
        ASSERT_NE(store()->Load<Texture>(path), nullptr);
    }
    // By now the orphan's destructor has run. Had it released by file name, it would have taken
    // the new texture with it.
    EXPECT_TRUE(store()->ResourceExists(path));
}

// Clearing destroys every object once, in whichever order the keys sort
// and while the animations' sprites release their textures.
TEST_F(StoreTest, ClearWhileSpritesReleaseTextures)
{
    // The animation's name, m_anim.txt, sorts between these two, so the texture's key comes before
    // the animation's in one pass and after it in the other.
    for (const char* texName : {"a_first.png", "z_last.png"}) {
        SCOPED_TRACE(texName);
        const std::string picture = strip(texName);
        const std::string anim = description("m_anim.txt", 50, picture);
        SpriteAnimation* animation = store()->Load<SpriteAnimation>(anim);
        ASSERT_NE(animation, nullptr);
        Texture* t = store()->GetResource<Texture>(picture);
        ASSERT_NE(t, nullptr);
        std::weak_ptr<const Texture*> alive = t->Liveness();
        // One entry for the description and one for the picture that loading it brought in.
        EXPECT_EQ(store()->Count(), 2u);
        std::string out = consoleOf([&] { store()->Clear(); });
        EXPECT_EQ(countOf(out, "Deleted texture."), 1u) << out;
        EXPECT_TRUE(alive.expired());
        EXPECT_EQ(store()->Count(), 0u);
    }
}

TEST_F(StoreTest, DeletingAnAnimationReleasesItsTextures)
{
    const std::string picture = strip();
    const std::string anim = description("anim.txt", 50, picture);
    ASSERT_NE(store()->Load<SpriteAnimation>(anim), nullptr);
    ASSERT_TRUE(store()->ResourceExists(picture));
    // The animation's sprites were the only users of the picture, so deleting the animation
    // empties both keys.
    store()->DeleteResource<SpriteAnimation>(anim);
    EXPECT_FALSE(store()->ResourceExists(anim));
    EXPECT_FALSE(store()->ResourceExists(picture));
}

// Two animations naming one texture share it; the texture stays while
// either of them still draws it.
TEST_F(StoreTest, AnimationsShareTextures)
{
    const std::string picture = strip();
    SpriteAnimation* one = store()->Load<SpriteAnimation>(description("one.txt", 50, picture));
    SpriteAnimation* two = store()->Load<SpriteAnimation>(description("two.txt", 80, picture, 2));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Frame 0 of one and frame 1 of the other cut different squares from the same Texture object.
    EXPECT_EQ(one->m_Sprites[0]->getTexture(), two->m_Sprites[1]->getTexture());
    EXPECT_EQ(store()->Count(), 3u);
    store()->DeleteResource<SpriteAnimation>(file("one.txt"));
    ASSERT_TRUE(store()->ResourceExists(picture));
    // At startTime the frame is 0, the red square. The box counts both ends, so 10 pixels from 20
    // run to 29.
    two->Draw(Point2d(20.5f, 20.5f), two->startTime, DrawingAlignment::TopLeft);
    EXPECT_EQ(drawnBox(), (Box{20, 20, 29, 29}));
    EXPECT_EQ(pixelAt(25, 25), 0xFF0000u);
}

TEST_F(AnimationTest, FrameForTime)
{
    struct Case {
        uint32_t delay;
        bool playOnce;
        std::vector<std::pair<uint32_t, int>> times;  // offset from startTime -> frame
    };
    // Looping divides the offset by the delay and wraps at four frames: 1050 / 100 = 10, and 10 %
    // 4 = 2. The order of the play-once times matters: reaching 300 finishes the run, so the later
    // offset 50 still answers 3 and not 0.
    const Case cases[] = {
        {100, false, {{0, 0}, {99, 0}, {100, 1}, {250, 2}, {399, 3}, {400, 0}, {1050, 2}}},
        {100, true, {{0, 0}, {150, 1}, {299, 2}, {300, 3}, {450, 3}, {50, 3}, {100000, 3}}},
        {0, false, {{0, 0}, {1, 1}, {2, 2}, {5, 1}, {7, 3}}},  // no delay: a millisecond a frame
    };
    const std::string picture = strip();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        SpriteAnimation* a =
            store()->Load<SpriteAnimation>(description("a" + std::to_string(n++) + ".txt", c.delay, picture));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->m_Delay, c.delay);
        EXPECT_EQ(a->FrameCount(), 4);
        a->playOnce = c.playOnce;
        for (const auto& t : c.times) EXPECT_EQ(a->FrameForTime(a->startTime + t.first), t.second) << t.first;
        if (c.playOnce) {
            EXPECT_TRUE(a->playOnceFinished);
            a->Restart();
            EXPECT_FALSE(a->playOnceFinished);
            // Restart must clear the finished state, or 120 would still give the last frame;
            // instead 120 / 100 = 1.
            EXPECT_EQ(a->FrameForTime(a->startTime + 120), 1);
        }
    }
}

TEST_F(AnimationTest, StartsOnTheGameClockAndDrawsTheFrameForTheTime)
{
    // Moves the clock first, so that a startTime left at zero would not pass for the current time.
    Clock::Advance(12345);
    const uint32_t now = Timer::GetGameClock();
    SpriteAnimation* a = store()->Load<SpriteAnimation>(description("a.txt", 100, strip()));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->startTime, now);
    const uint32_t expected[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u};
    for (int k = 0; k < 4; ++k) {
        // Without clearing, a frame that drew nothing would leave the previous one's box on the
        // screen.
        video()->ClearScreen();
        // The extra 30 lands inside the frame's 100 ms: for k = 2 the offset is 230, still frame
        // 2.
        a->Draw(Point2d(50.5f, 60.5f), now + 100 * k + 30, DrawingAlignment::TopLeft);
        EXPECT_EQ(drawnBox(), (Box{50, 60, 59, 69}));
        EXPECT_EQ(pixelAt(55, 65), expected[k]) << k;
        EXPECT_EQ(a->Width(now + 100 * k), 10.0f);
        EXPECT_EQ(a->SpriteAtTime(now + 100 * k)->blendType, 1);
    }
}

TEST_F(AnimationTest, DescriptionErrors)
{
    dir.write("zero.txt", "100\n0\n");
    dir.write("flat.txt", "100\n1\n" + strip() + "\n0\n0\n10\n0\n");
    dir.write("thin.txt", "100\n1\n" + strip() + "\n0\n0\n0\n10\n");
    struct Case {
        const char* name;
        const char* message;
    };
    // The first three messages are matched from the quote onward, which leaves the temporary path
    // out; absent.txt is not written, so it fails at opening.
    const Case cases[] = {
        {"zero.txt", "': number of frames must be greater than 0\n"},
        {"flat.txt", "': width and height must be greater than 0\n"},
        {"thin.txt", "': width and height must be greater than 0\n"},
        {"absent.txt", "Failed to open file: '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteAnimation* a = nullptr;
        std::string out = consoleOf([&] { a = store()->Load<SpriteAnimation>(file(c.name)); });
        EXPECT_EQ(a, nullptr);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(store()->ResourceExists(file(c.name)));
    }
    SpriteAnimation loose;
    EXPECT_FALSE(loose.Load(file("zero.txt"), nullptr));  // no store
}

// Entries whose picture does not load add no frame; the others keep their
// place. Lines may end in CR, numbers may carry trailing text.
TEST_F(AnimationTest, MissingPicturesAndWindowsLineEnds)
{
    const std::string picture = strip();
    // Three entries with a usable one in the middle. "40 ms" must read as 40 and "10px" as 10, and
    // the CR must come off the picture's name or the strip would not open.
    dir.write("mixed.txt", "40 ms\r\n3\r\n" + file("nothing.png") + "\r\n0\r\n0\r\n10\r\n10\r\n" + picture +
                               "\r\n20\r\n0\r\n10px\r\n10\r\n" + file("nothing2.png") + "\r\n0\r\n0\r\n1\r\n1\r\n");
    SpriteAnimation* a = store()->Load<SpriteAnimation>(file("mixed.txt"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_Delay, 40u);
    ASSERT_EQ(a->FrameCount(), 1);
    a->Draw(Point2d(0.5f, 0.5f), a->startTime, DrawingAlignment::TopLeft);
    // The surviving entry starts at x = 20, and 20 / 10 = 2 is the strip's blue square.
    EXPECT_EQ(pixelAt(5, 5), 0x0000FFu);

    // No frame at all: loads, draws nothing, has no size.
    dir.write("none.txt", "40\n1\n" + file("nothing.png") + "\n0\n0\n10\n10\n");
    SpriteAnimation* empty = store()->Load<SpriteAnimation>(file("none.txt"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->FrameCount(), 0);
    // Gives 0 although there is no frame 0, so a caller has to test the sprite for null before
    // using it.
    EXPECT_EQ(empty->FrameForTime(123), 0);
    EXPECT_EQ(empty->SpriteAtTime(123), nullptr);
    EXPECT_EQ(empty->Width(123), 0.0f);
    EXPECT_EQ(empty->Height(123), 0.0f);
    video()->ClearScreen();
    empty->Draw(Point2d(0, 0), 123, DrawingAlignment::TopLeft);
    EXPECT_TRUE(drawnBox().empty());
}

TEST_F(AnimationTest, AddedFramesAreNotOwnedAndTexturesReload)
{
    const std::string picture = strip();
    // Declared outside the inner block so that it outlives the animation. It lives on the stack,
    // so an animation that deleted its added frames would destroy it wrongly.
    Sprite own(store()->Load<Texture>(picture), Rect(0, 0, 0.25f, 1));
    {
        SpriteAnimation a;
        a.AddFrame(&own);
        a.AddFrame(nullptr);
        // The null frame is skipped, not stored, so the count stays at 1.
        EXPECT_EQ(a.FrameCount(), 1);
        // Unloads the picture but keeps the Texture object, which is why the sprite can still be
        // asked for it and the reload can bring the picture back.
        a.DeleteTextures();
        EXPECT_FALSE(own.getTexture()->IsLoaded());
        a.ReloadTextures();
        EXPECT_TRUE(own.getTexture()->IsLoaded());
    }
    EXPECT_EQ(own.Width(), 10.0f);  // the animation left the sprite alone
}
