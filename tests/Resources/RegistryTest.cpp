/*
 * Checks the registry that turns a resource list into typed resources, from reading the XML to
 * drawing the result. Most tests write small media files into a temporary directory, read a list
 * that names them, and then look at the registered objects, the log and the pixels drawn.
 * Registration, streaming by chapter and drawing are separate steps, and the tests keep them in
 * that order. The progress counter and the active chapter live in the game object, so the tests
 * set or read them there. Refused entries show up in three places: the return value, the log and
 * the look-ups.
 */
#include "Resources/ResourceTestSupport.h"

#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Font.h"
#include "Lumo/Sfx.h"
#include "Lumo/Sprite.h"
#include "Lumo/SpriteAnimation.h"
#include "Lumo/Texture.h"
#include "Resources/Animation.h"
#include "Resources/FontResource.h"
#include "Resources/Flash.h"
#include "Resources/Image.h"
#include "Resources/MusicResource.h"
#include "Resources/SoundEffect.h"

#include <vector>

using namespace gloamery;

using namespace restest;

namespace {

// Fixture with a file for each media entry in the lists below, so that an entry fails only where a
// test means it to. The exception is movie.swf, which is left out on purpose because movies
// register without their file.
class Registration : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Each image entry needs a path of its own, since the registry refuses a path that is
        // already taken.
        for (const char* png : {"a.png", "c3.png", "c3b.png", "c24.png", "x.png"})
            drawtest::writeSolid(dir.file(png), 4, 4, 0xFFFFFFFFu);
        writeWav(dir, "s.wav", 0.1);
        writeWav(dir, "m.wav", 0.1);
        writeAnimation(dir, "anim.txt", "sheet.png", 2);
        writeFontDescription(dir, "f.txt");
    }
};

} // namespace

// One list with all the kinds, compared row by row with what each entry became. The attributes do
// not count alike for every kind: images and movies follow them, while the other kinds have fixed
// defaults and chapters.
TEST_F(Registration, EachKindGetsItsChaptersFlagsAndBlendMode)
{
    bool ok = readList(R"(
        <image name="a" filePath="a.png" default="true" />
        <image name="ch3" filePath="c3.png" startInChapter="3" />
        <image name="ch3b" filePath="c3b.png" startInChapter="3" endWithChapter="2" />
        <image name="ch24" filePath="c24.png" startInChapter="2" endWithChapter="4" blendType="3" />
        <image name="notDefault" filePath="x.png" default="yes" />
        <sound name="s" filePath="s.wav" default="false" startInChapter="7" />
        <music name="m" filePath="m.wav" />
        <animation name="anim" filePath="anim.txt" playOnce="true" blendType="5" />
        <font name="f" filePath="f.txt" startInChapter="3" />
        <flash name="movie" filePath="movie.swf" default="true" />
        <bogus name="b" filePath="b.png" />
        <image filePath="nameless.png" default="true" />
    )");
    // An unknown element and an entry without a name are logged and skipped, but they do not make
    // the read fail. A refused duplicate or an unreadable file does.
    EXPECT_TRUE(ok);

    // What a registered resource should look like after its attributes have been read and
    // corrected.
    struct Row {
        const char* name;
        Resource::ResourceType type;
        bool defaultRes;
        int start, end, blend;
        bool playOnce, loaded;
    };
    // Several values differ from the list. ch3b ends before it starts (3 to 2), so its end is
    // raised to 3. A default of "yes" does not count as true. The sound and the font ignore
    // default and startInChapter and get chapters 1 to 1024, and the animation keeps blend mode 1
    // in spite of blendType="5". An image without chapters has -1 for both ends.
    const std::vector<Row> rows = {
        {"a", Resource::ResImage, true, -1, -1, 1, false, true},
        {"ch3", Resource::ResImage, false, 3, 3, 1, false, false},
        {"ch3b", Resource::ResImage, false, 3, 3, 1, false, false},
        {"ch24", Resource::ResImage, false, 2, 4, 3, false, false},
        {"notDefault", Resource::ResImage, false, -1, -1, 1, false, false},
        {"s", Resource::ResSound, true, 1, 1024, 0, false, true},
        {"m", Resource::ResMusic, true, 1, 1024, 0, false, true},
        {"anim", Resource::ResAnimation, true, 1, 1024, 1, true, true},
        {"f", Resource::ResFont, true, 1, 1024, 1, false, true},
        // A movie registers without its file: it is read on demand.
        {"movie", Resource::ResFlash, true, -1, -1, 1, false, false},
    };
    // The size is asserted before the loop, because the iterator below is advanced once per row
    // and must not run past the end.
    ASSERT_EQ(registry().resourceCount, static_cast<int>(rows.size()));
    ASSERT_EQ(registry().resources.size(), rows.size());
    auto it = registry().resources.begin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes the next list entry, so the rows have to stand in the order of the XML.
        Resource* r = (it++)->get();
        EXPECT_EQ(r->name, row.name);  // list order is file order
        EXPECT_EQ(registry().getResource(row.name), r);
        EXPECT_EQ(r->type, row.type);
        EXPECT_EQ(r->defaultRes, row.defaultRes);
        EXPECT_EQ(r->startInChapter, row.start);
        EXPECT_EQ(r->endWithChapter, row.end);
        EXPECT_EQ(r->blendType, row.blend);
        EXPECT_EQ(r->playOnce, row.playOnce);
        EXPECT_EQ(r->loaded, row.loaded);
    }

    // The kind's engine object is there, with what the entry asked for.
    EXPECT_EQ(registry().getImage("ch24")->sprite->blendType, 3);
    // Comes from the 4 x 4 picture that the fixture wrote, which shows that the default image has
    // really been read.
    EXPECT_EQ(registry().getImage("a")->getWidth(), 4.0f);
    EXPECT_TRUE(registry().getAnimation("anim")->spriteAnimation->playOnce);
    EXPECT_NE(registry().getFont("f")->font, nullptr);
    // On a machine without working sound there are no engine objects to look at. The entries are
    // still registered, as the rows above show.
    if (soundWorks()) {
        EXPECT_NE(registry().getSound("s")->sfx, nullptr);
        EXPECT_NE(registry().getMusic("m")->music, nullptr);
    }

    // Look-ups are exact and typed.
    EXPECT_EQ(registry().getResource("A"), nullptr);
    // The name exists but belongs to another kind, so the typed look-up gives null rather than a
    // wrongly cast pointer.
    EXPECT_EQ(registry().getImage("movie"), nullptr);
    ASSERT_NE(registry().getFlash("movie"), nullptr);
    EXPECT_EQ(registry().getFlash("movie")->player, nullptr);
    EXPECT_EQ(registry().getImage("s"), nullptr);
    EXPECT_EQ(registry().getSound("a"), nullptr);
    EXPECT_EQ(registry().getResourceByPath("c24.png")->name, "ch24");
    // One match is enough, by name or by path: here the name is unknown and the path belongs to
    // anim.
    EXPECT_TRUE(registry().resourceExists("nobody", "anim.txt"));
    EXPECT_FALSE(registry().resourceExists("nobody", "nothing.png"));

    // Every registration counts towards the loading bar (a default movie
    // when it is read instead); images also count for the chapter they start in.
    EXPECT_EQ(game->session.loadingProgress, 9);
    // ch3 and ch3b start in chapter 3. The font asks for chapter 3 as well but is not an image, so
    // it is not counted here.
    EXPECT_EQ(game->session.itemsInChapter[3], 2);
    EXPECT_EQ(game->session.itemsInChapter[2], 1);
    EXPECT_EQ(game->session.itemsInChapter[0], 0);

    EXPECT_FALSE(logged("ResourceManager::read() : Unknown resource kind 'flash' skipped. [WARNING]"));
    EXPECT_TRUE(logged("ResourceManager::read() : Unknown resource kind 'bogus' skipped. [WARNING]"));
    EXPECT_TRUE(logged("Resource::read() : 'name' or 'path' attribute missing! [ERROR]"));
    EXPECT_TRUE(logged("Resource::read() : Reading resource: ch24 [c24.png] [INFO]"));
}

// Names and paths must both be unique in the registry. An entry that repeats either one is refused
// with an error, the first one stays untouched, and reading goes on with the next entry.
TEST_F(Registration, DuplicateNameOrPathKeepsTheFirstAndTheRestOfTheList)
{
    bool ok = readList(R"(
        <image name="a" filePath="a.png" default="true" />
        <image name="a" filePath="c3.png" default="true" />
        <image name="other" filePath="a.png" default="true" />
        <sound name="noise" filePath="a.png" />
        <image name="later" filePath="x.png" default="true" />
    )");
    // One refused entry is enough to make the whole read report false, even though later entries
    // were registered.
    EXPECT_FALSE(ok);
    // Of the five entries, "a" and "later" remain.
    ASSERT_EQ(registry().resourceCount, 2);
    EXPECT_EQ(registry().getResource("a")->filePath, "a.png");
    EXPECT_NE(registry().getImage("later"), nullptr);
    EXPECT_EQ(registry().getResource("other"), nullptr);
    // Paths are compared across kinds: a sound may not use the path of an image.
    EXPECT_EQ(registry().getResource("noise"), nullptr);

    std::string text = log();
    EXPECT_NE(text.find("ResourceManager::load() : a [c3.png]  already loaded! [ERROR]"), std::string::npos);
    EXPECT_NE(text.find("ResourceManager::load() : other [a.png]  already loaded! [ERROR]"), std::string::npos);
    EXPECT_NE(text.find("ResourceManager::load() : noise [a.png]  already loaded! [ERROR]"), std::string::npos);
    EXPECT_EQ(drawtest::countOf(text, "ResourceManager::read() : Resource loading failed! [ERROR]"), 3u);
}

// Null input is refused with a logged error and a false result at each of the three entry points,
// and nothing is added to the registry.
TEST_F(RegistryTest, NullElementsAndResourcesAreRefused)
{
    EXPECT_FALSE(registry().read(nullptr));
    EXPECT_TRUE(logged("ResourceManager::read() : Ivalid XML element [ERROR]"));
    EXPECT_FALSE(registry().load(nullptr, "n", "p", true, 1, 1, 1, false));
    EXPECT_TRUE(logged("ResourceManager::load() : Ivalid resource! [ERROR]"));
    // A bare Resource that belongs to no registry, to reach Resource::read() itself.
    Resource plain;
    EXPECT_FALSE(plain.read(nullptr));
    EXPECT_TRUE(logged("Resource::read() : Invalid XML element [ERROR]"));
    EXPECT_EQ(registry().resourceCount, 0);
}

// Follows chapter images through chapters 3, 2 and 3 again. clearResources() empties pictures
// whose chapter range does not include the active one, and loadMissingResources() fills those that
// are due. The Image objects stay registered throughout, so the pointers taken here remain usable.
TEST_F(RegistryTest, ChapterImagesStreamInAndOutWithTheActiveChapter)
{
    drawtest::writeSolid(dir.file("d34.png"), 6, 6, 0xFF0000FFu);
    drawtest::writeSolid(dir.file("c34.png"), 10, 8, 0xFFFF0000u);
    drawtest::writeSolid(dir.file("c2.png"), 5, 5, 0xFF00FF00u);
    ASSERT_TRUE(readList(R"(
        <image name="d34" filePath="d34.png" default="true" startInChapter="3" endWithChapter="4" />
        <image name="c34" filePath="c34.png" startInChapter="3" endWithChapter="4" />
        <image name="c2" filePath="c2.png" startInChapter="2" />
        <image name="lost" filePath="lost.png" startInChapter="3" />
    )"));
    Image* d34 = registry().getImage("d34");
    Image* c34 = registry().getImage("c34");
    Image* c2 = registry().getImage("c2");
    Image* lost = registry().getImage("lost");
    ASSERT_TRUE(d34 && c34 && c2 && lost);
    // A registered chapter image has no picture before its chapter comes, and reports a size of 0.
    EXPECT_FALSE(c34->loaded);
    EXPECT_EQ(c34->realWidth(), 0.0f);

    game->progress.activeChapter = 3;
    // Any value other than 0 will do: without the reset the counter would go on from 123 and not
    // end at 2.
    game->session.loadingProgress = 123;
    registry().loadMissingResources();
    EXPECT_TRUE(c34->loaded);
    EXPECT_EQ(c34->realWidth(), 10.0f);
    EXPECT_EQ(c34->realHeight(), 8.0f);
    // c2 belongs to chapter 2 alone, as an entry without endWithChapter ends with the chapter it
    // starts in.
    EXPECT_FALSE(c2->loaded);
    // The progress starts again at 0 and counts each picture read.
    EXPECT_EQ(game->session.loadingProgress, 2);
    // A chapter picture whose file is missing says so, and draws nothing.
    EXPECT_TRUE(logged("Image::loadTexture() : Failed loading lost.png! [ERROR]"));
    // Drawing an image whose file was not found must be harmless, since the entry stays registered
    // and a scene may still use it.
    lost->draw(lumo::Point2d(10, 10));
    EXPECT_TRUE(drawnBox().empty());
    c34->draw(lumo::Point2d(100, 100));
    // The picture covers 100 to 109 across and 100 to 107 down, so this pixel lies inside it.
    EXPECT_EQ(pixelAt(105, 104), 0xFF0000u);

    game->progress.activeChapter = 2;
    // Chapter 2 lies outside the range 3 to 4 of c34, so its picture is dropped.
    registry().clearResources();
    EXPECT_FALSE(c34->loaded);
    // The texture object itself is kept and only emptied, so it can be asked here and filled again
    // later.
    EXPECT_FALSE(c34->getTexture()->IsLoaded());
    EXPECT_TRUE(d34->loaded) << "a default image stays";
    EXPECT_TRUE(d34->getTexture()->IsLoaded());
    EXPECT_FALSE(c2->loaded) << "clearing loads nothing";
    registry().loadMissingResources();
    EXPECT_TRUE(c2->loaded);
    EXPECT_FALSE(c34->loaded);

    // Back in chapter 3 the emptied picture fills again.
    game->progress.activeChapter = 3;
    // The same order as for a change of chapter forwards: first drop what is no longer needed,
    // then read what is missing.
    registry().clearResources();
    registry().loadMissingResources();
    EXPECT_TRUE(c34->loaded);
    EXPECT_FALSE(c2->loaded);
    // Removes the red left by the first draw, which would otherwise satisfy the check below.
    video()->ClearScreen();
    c34->draw(lumo::Point2d(100, 100));
    EXPECT_EQ(pixelAt(105, 104), 0xFF0000u);
}

// Media read at registration must be usable, or the entry is dropped. Each failure is logged with
// its kind and path, and the entries after it are still handled.
TEST_F(RegistryTest, MissingOrCorruptMediaIsLoggedSkippedAndTheListGoesOn)
{
    dir.write("garbage.png", "this is not a picture");
    dir.write("garbage.wav", "RIFF but nothing after it");
    // The second line is the number of frames. An animation without any frame counts as a failed
    // load.
    dir.write("empty.txt", "100\n0\n");
    drawtest::writeSolid(dir.file("good.png"), 4, 4, 0xFFFFFFFFu);
    bool ok = readList(R"(
        <image name="missingImage" filePath="missing.png" default="true" />
        <image name="corruptImage" filePath="garbage.png" default="true" />
        <animation name="missingAnimation" filePath="nope.txt" />
        <animation name="emptyAnimation" filePath="empty.txt" />
        <font name="missingFont" filePath="nofont.txt" />
        <sound name="missingSound" filePath="nosound.wav" />
        <sound name="corruptSound" filePath="garbage.wav" />
        <music name="missingMusic" filePath="nomusic.ogg" />
        <image name="good" filePath="good.png" default="true" />
    )");
    // At least one entry failed, so the result is false although the last image was registered.
    EXPECT_FALSE(ok);
    // A faulty entry, the log line it must leave, and whether that line depends on working sound.
    struct Bad {
        const char* name;
        const char* line;
        bool needsSound;
    };
    const std::vector<Bad> bad = {
        {"missingImage", "Image::load() : Failed loading missing.png! [ERROR]", false},
        {"corruptImage", "Image::load() : Failed loading garbage.png! [ERROR]", false},
        {"missingAnimation", "Animation::load() : Failed loading nope.txt! [ERROR]", false},
        {"emptyAnimation", "Animation::load() : Failed loading empty.txt! [ERROR]", false},
        {"missingFont", "Font::load() : Failed loading nofont.txt! [ERROR]", false},
        {"missingSound", "SoundEffect::load() : Failed loading nosound.wav! [ERROR]", true},
        {"corruptSound", "SoundEffect::load() : Failed loading garbage.wav! [ERROR]", true},
        {"missingMusic", "Music::load() : Failed loading nomusic.ogg! [ERROR]", true},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // Without working sound the sound files are not judged, so there is no failure to look
        // for.
        if (b.needsSound && !soundWorks()) continue;
        EXPECT_TRUE(logged(b.line));
        // Unlike a chapter image with a missing file, which stays registered, these entries are
        // gone and cannot be found by name.
        EXPECT_EQ(registry().getResource(b.name), nullptr);
    }
    // The entry after the bad ones is registered and draws.
    Image* good = registry().getImage("good");
    ASSERT_NE(good, nullptr);
    good->draw(lumo::Point2d(20, 30));
    drawtest::Box box = drawnBox();
    EXPECT_EQ(box.x0, 20);
    EXPECT_EQ(box.y0, 30);
    // 4 pixels from 20 on end at 23, as the corners of a box are inclusive.
    EXPECT_EQ(box.x1, 23);
}

// Covers what an image answers about its own pixels and where it lands on the screen, at its own
// size and scaled, and then the same for an animation.
TEST_F(RegistryTest, ImagesDrawTheirPictureAndAnswerOpacity)
{
    // Left half opaque red, right half transparent.
    drawtest::writePicture(dir.file("half.png"), 16, 16,
                           [](int x, int) { return x < 8 ? 0xFFFF0000u : 0x00000000u; });
    drawtest::writeSolid(dir.file("solid.jpg"), 16, 16, 0xFF00FF00u);
    ASSERT_TRUE(readList(R"(
        <image name="half" filePath="half.png" default="true" />
        <image name="solid" filePath="solid.jpg" default="true" />
    )"));
    Image* half = registry().getImage("half");
    Image* solid = registry().getImage("solid");
    ASSERT_TRUE(half && solid);
    EXPECT_TRUE(half->hasTransparency());
    EXPECT_FALSE(solid->hasTransparency());
    // Column 2 is in the opaque left half and column 14 in the clear right half, with 1.0 for
    // opaque and 0.0 for clear.
    EXPECT_EQ(half->readAlpha(2, 8), 1.0f);
    EXPECT_EQ(half->readAlpha(14, 8), 0.0f);
    EXPECT_EQ(half->getWidth(), 16.0f);
    EXPECT_EQ(half->getHeight(), 16.0f);

    half->draw(lumo::Point2d(100, 100));
    // 104 is column 4 of the picture and shows red. 112 is column 12, which is transparent, so the
    // black background stays.
    EXPECT_EQ(pixelAt(104, 108), 0xFF0000u);
    EXPECT_EQ(pixelAt(112, 108), 0x000000u);
    // Twice the size, about the same centre.
    video()->ClearScreen();
    solid->draw(lumo::Point2d(200, 200), 2.0f);
    drawtest::Box box = drawnBox();
    // 16 pixels at scale 2 give 32. The centre stays at 200 + 16 / 2 = 208, so the picture grows
    // to both sides and not only right and down from the given point. One pixel of rounding is
    // allowed.
    EXPECT_NEAR(box.x1 - box.x0 + 1, 32, 1);
    EXPECT_NEAR((box.x0 + box.x1) / 2.0, 208, 1);
    // An animation draws its frame at the game clock.
    writeAnimation(dir, "anim.txt", "sheet.png", 2);
    // Registers directly, without an XML list.
    ASSERT_TRUE(registry().loadAnimation("anim", "anim.txt", false));
    video()->ClearScreen();
    registry().getAnimation("anim")->draw(lumo::Point2d(300, 300));
    EXPECT_EQ(pixelAt(303, 303), 0x20A040u);
    EXPECT_EQ(registry().getAnimation("anim")->getWidth(), 8.0f);
}

// Finds out which registrations present a frame by looking at the front of the screen after each
// one. The loading screen is not asked directly.
TEST_F(RegistryTest, TheLoadingScreenIsRedrawnEverySeventhResource)
{
    // Which registrations present a frame: a marker presented before each one
    // survives until the loading screen is drawn over it.
    drawtest::writeSolid(dir.file("marker.png"), 8, 8, 0xFFFFFFFFu);
    // The marker is itself a registered resource and takes the progress to 1, which is why the
    // loop below starts at 2.
    ASSERT_TRUE(registry().loadImage("marker", "marker.png", true, -1, -1, 1));
    Image* marker = registry().getImage("marker");
    // The game needs an engine and a connected context before the registry can draw the loading
    // screen through it.
    game->lumoEngineInstance = lumo::Engine::Instance();
    game->connectContext();
    game->session.itemsNeedsToBeLoaded = 100;
    // The swap matters: the marker has to be in the presented frame, since that is the one read
    // back.
    auto presentMarker = [&] {
        video()->ClearScreen();
        marker->draw(lumo::Point2d(4, 4));
        video()->SwapBuffers();
    };
    // The marker covers 4 to 11 in both directions, so pixel (6, 6) lies inside it. The mask drops
    // the alpha byte before the comparison with white.
    auto markerShown = [&] {
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        EXPECT_TRUE(video()->Device()->ReadFrame(frame, w, h));
        return (frame[static_cast<size_t>(6) * w + 6] & 0xFFFFFFu) == 0xFFFFFFu;
    };
    std::vector<int> redrawnAt;
    // Fourteen registrations take the progress from 2 to 15, which passes two multiples of seven.
    for (int i = 2; i <= 15; ++i) {
        presentMarker();
        std::string png = "p" + std::to_string(i) + ".png";
        drawtest::writeSolid(dir.file(png), 2, 2, 0xFFFFFFFFu);
        ASSERT_TRUE(registry().loadImage(png.c_str(), png.c_str(), true, -1, -1, 1));
        // A vanished marker means that this registration presented a frame of its own. The
        // progress at that moment is noted.
        if (!markerShown()) redrawnAt.push_back(game->session.loadingProgress);
    }
    game->lumoEngineInstance = nullptr;  // this test game must not shut the engine down
    EXPECT_EQ(redrawnAt, (std::vector<int>{7, 14}));
}

// A frame whose picture is missing or unreadable is left out with a warning, and the animation is
// still registered. This differs from a description with no frames at all, which is refused.
TEST_F(RegistryTest, AnimationFramesWithoutAPictureAreLoggedAndLeftOut)
{
    drawtest::writeSolid(dir.file("sheet.png"), 16, 8, 0xFF20A040u);
    dir.write("corrupt.png", "not a picture");
    // Each case has its own description file, named after the animation, so its log lines can be
    // told apart.
    struct Case {
        const char* name;
        std::string description;
        const char* warning;  // null: nothing to report
        float width;          // of what the animation shows
    };
    // After the first two lines each frame takes five: the picture file, then x, y, width and
    // height of the part to show. The sheet is 16 x 8, so 0 0 8 8 is its left half and 8 0 8 8 its
    // right half.
    const std::vector<Case> cases = {
        {"whole", "100\n2\nsheet.png\n0\n0\n8\n8\nsheet.png\n8\n0\n8\n8\n", nullptr, 8.0f},
        {"oneMissing", "100\n2\nsheet.png\n0\n0\n8\n8\ngone.png\n8\n0\n8\n8\n",
         "Animation::load() : oneMissing.txt: 1 of its 2 frames has no picture! [WARNING]", 8.0f},
        {"noneLeft", "100\n2\ngone.png\n0\n0\n8\n8\ncorrupt.png\n8\n0\n8\n8\n",
         "Animation::load() : noneLeft.txt: 2 of its 2 frames have no picture! [WARNING]", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".txt";
        dir.write(file, c.description);
        // Loading succeeds in all three cases, even when no frame is left.
        ASSERT_TRUE(registry().loadAnimation(c.name, file.c_str(), false));
        Animation* animation = registry().getAnimation(c.name);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getWidth(), c.width);
        // The warning is in the singular for one lost frame and in the plural for two, so each
        // case carries its full text.
        if (c.warning) EXPECT_TRUE(logged(c.warning)) << log();
        else EXPECT_EQ(log().find("Animation::load() : " + file + ":"), std::string::npos);
        video()->ClearScreen();
        animation->draw(lumo::Point2d(300, 300));
        // Width 0 and an empty screen go together: with no frame left there is nothing to measure
        // or draw.
        EXPECT_EQ(drawnBox().empty(), c.width == 0.0f);
    }
}

// One row a resource kind: the element, and the type code its class carries.
TEST(ResourceKinds, EachElementMakesTheKindOfItsRow)
{
    // The order is part of the check, so a new kind has to be added here at its place in the
    // table.
    const std::vector<std::string> expected = {"image", "sound", "animation", "font", "music", "flash"};
    EXPECT_EQ(ResourceRegistry::kinds(), expected);
    EXPECT_EQ(ResourceRegistry::kindOf("image")->type, Image::Type);
    EXPECT_EQ(ResourceRegistry::kindOf("sound")->type, SoundEffect::Type);
    EXPECT_EQ(ResourceRegistry::kindOf("animation")->type, Animation::Type);
    EXPECT_EQ(ResourceRegistry::kindOf("font")->type, FontResource::Type);
    EXPECT_EQ(ResourceRegistry::kindOf("music")->type, MusicResource::Type);
    EXPECT_EQ(ResourceRegistry::kindOf("flash")->type, Flash::Type);
    // An unknown element gives null, so a caller has to test the result before using it.
    EXPECT_EQ(ResourceRegistry::kindOf("picture"), nullptr);
    Image image;
    Flash movie;
    // The cast goes by the type the object carries: a match gives back the same pointer, any other
    // kind gives null. The objects are made without a registry or a file, so the type is set on
    // construction.
    EXPECT_EQ(resourceAs<Image>(&image), &image);
    EXPECT_EQ(resourceAs<Flash>(&image), nullptr);
    EXPECT_EQ(resourceAs<Flash>(&movie), &movie);
}
