/*
 * Checks that the typed handles in DefaultResources are filled from the registry by name, and that
 * the penalty cursor is drawn centred and half transparent. Three tables pair a resource name with
 * a pointer to the member that should hold it, and the helpers walk them to compare or count
 * handles. One fixture works on a game and calls setDefaultResources itself; the other loads world
 * files and expects the loader to have done the lookup. In both, the resources must be registered
 * before the lookup, since a handle whose name is not found stays null.
 */
#include "Resources/ResourceTestSupport.h"

#include "Resources/DefaultResources.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "Resources/SoundEffect.h"
#include "support/ContextWorld.h"

#include <vector>

using namespace gloamery;

using namespace restest;

namespace {

// The member pointer lets one loop reach a different field per row: d.*i.field reads the handle
// that belongs to i.name. Images, fonts and sounds need separate structs because the pointed-to
// member types differ.
struct ImageName {
    const char* name;
    Image* DefaultResources::*field;
};
struct FontName {
    const char* name;
    FontResource* DefaultResources::*field;
};
struct SoundName {
    const char* name;
    SoundEffect* DefaultResources::*field;
};

using D = DefaultResources;
// Resource names and member names are not the same throughout: "invScrollLeft" fills invLeftArrow
// and "achievements" fills invBookAchievements. A handle missing from these tables is neither
// compared nor counted. With 34 images, 3 fonts and 18 sounds, setHandles can return at most 55.
const std::vector<ImageName> kImages = {
    {"invBackground", &D::invBackground},
    {"invScrollLeft", &D::invLeftArrow},
    {"invScrollLeft_h", &D::invLeftArrow_h},
    {"invScrollRight", &D::invRightArrow},
    {"invScrollRight_h", &D::invRightArrow_h},
    {"invMenuButton", &D::invMenuButton},
    {"invMenuButton_h", &D::invMenuButton_h},
    {"invSquareDisabledButton", &D::invSquareDisabledButton},
    {"invSquareButton", &D::invSquareButton},
    {"invSquareButton_h", &D::invSquareButton_h},
    {"invBookButton", &D::invBookButton},
    {"invBookButton_h", &D::invBookButton_h},
    {"invBook", &D::invBook},
    {"invBookPreviousPage", &D::invBookPreviousPage},
    {"invBookPreviousPage_h", &D::invBookPreviousPage_h},
    {"invBookNextPage", &D::invBookNextPage},
    {"invBookNextPage_h", &D::invBookNextPage_h},
    {"achievements", &D::invBookAchievements},
    {"invHintBar", &D::invHintBar},
    {"invHintBarFull", &D::invHintBarFull},
    {"invHintBarMask", &D::invHintBarMask},
    {"particle", &D::particle},
    {"particleAnti", &D::particleAnti},
    {"particleGlow", &D::particleGlow},
    {"particleDarken", &D::particleDarken},
    {"particleMagic", &D::particleMagic},
    {"cursorDefault", &D::cursorDefault},
    {"cursorHand", &D::cursorHand},
    {"blackSmall", &D::blackBackgroundSmall},
    {"blackLarge", &D::blackBackgroundLarge},
    {"penaltyRed", &D::penaltyRed},
    {"titleBackground", &D::titleBackground},
    {"invAchievementButton", &D::invAchievementButton},
    {"invAchievementButton_h", &D::invAchievementButton_h},
};
const std::vector<FontName> kFonts = {
    {"smallFont", &D::smallFont}, {"defaultFont", &D::defaultFont}, {"helvetica", &D::helvetica}};
const std::vector<SoundName> kSounds = {
    {"genHintFullSFX", &D::sndHintFull},
    {"genHintSparkleSFX", &D::sndHintActivated},
    {"genHoClickSFX", &D::sndHoReveal},
    {"genDialogPopupInSFX", &D::sndPopupIn},
    {"genDialogPopupOutSFX", &D::sndPopupOut},
    {"genDialogPopupMouseClickSFX", &D::sndPopupClick},
    {"genItemPickClickSFX", &D::sndItemPick},
    {"genAchivementPopupSFX", &D::sndAchivement},
    {"genBookEntryAddedSFX", &D::sndAddToGuidebook},
    {"genBookPageScroll1SFX", &D::sndBookPageScroll1},
    {"genBookPageScroll2SFX", &D::sndBookPageScroll2},
    {"genBookPageScroll3SFX", &D::sndBookPageScroll3},
    {"genBookPopupInSFX", &D::sndBookPageIn},
    {"genBookPopupOutSFX", &D::sndBookPageOut},
    {"genItemToInventorySFX", &D::sndItemToInventory},
    {"genHoSparkleSFX", &D::sndHoSparkle},
    {"genMouseClickSFX", &D::sndMouseClick},
    {"genItemUseRightSFX", &D::sndItemUsedRight},
};

// Every handle of the table against what the registry answers for its name.
void expectAllFromRegistry(const DefaultResources& d, const ResourceRegistry& r)
{
    // The null check is needed beside the comparison: if a name were unknown, a null handle and a
    // null answer from the registry would compare equal and pass.
    for (const ImageName& i : kImages) {
        EXPECT_NE(d.*i.field, nullptr) << i.name;
        EXPECT_EQ(d.*i.field, r.getImage(i.name)) << i.name;
    }
    for (const FontName& f : kFonts) {
        EXPECT_NE(d.*f.field, nullptr) << f.name;
        EXPECT_EQ(d.*f.field, r.getFont(f.name)) << f.name;
    }
    for (const SoundName& s : kSounds) {
        EXPECT_NE(d.*s.field, nullptr) << s.name;
        EXPECT_EQ(d.*s.field, r.getSound(s.name)) << s.name;
    }
}

int setHandles(const DefaultResources& d)
{
    int n = 0;
    // The comparison adds 1 for a set handle and 0 for a null one.
    for (const ImageName& i : kImages) n += d.*i.field != nullptr;
    for (const FontName& f : kFonts) n += d.*f.field != nullptr;
    for (const SoundName& s : kSounds) n += d.*s.field != nullptr;
    return n;
}

class Defaults : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The table is created before connectContext, so it already exists when the context is
        // connected.
        game->defaultResources = std::make_unique<DefaultResources>();
        game->connectContext();
        drawtest::writeSolid(dir.file("pic.png"), 4, 4, 0xFFFFFFFFu);
    }
    DefaultResources& defaults() { return *game->defaultResources; }
};

// The interface resources of a world read onto a context, without a game.
class DefaultsOfAWorld : public ResourceFolderTest {
protected:
    void SetUp() override
    {
        ResourceFolderTest::SetUp();
        world = std::make_unique<ContextWorld>();
    }
    void TearDown() override
    {
        // The world's registry goes before the store is emptied.
        world.reset();
        ResourceFolderTest::TearDown();
    }
    ResourceRegistry& registry() { return world->resources; }
    DefaultResources& defaults() { return world->defaults; }

    std::unique_ptr<ContextWorld> world;
};

} // namespace

TEST_F(Defaults, EveryHandleStartsNull)
{
    EXPECT_EQ(setHandles(defaults()), 0);
}

TEST_F(DefaultsOfAWorld, NamesAreLookedUpAgainAfterEachWorldFileAndAnInclude)
{
    // Names and paths are unique in the list: each name gets a file of its own.
    for (const ImageName& i : kImages)
        drawtest::writeSolid(dir.file(std::string("img_") + i.name + ".png"), 4, 4, 0xFFFFFFFFu);
    for (const FontName& f : kFonts) writeFontDescription(dir, std::string("font_") + f.name + ".txt");
    for (const SoundName& s : kSounds) writeWav(dir, std::string("snd_") + s.name + ".wav", 0.05);
    drawtest::writeSolid(dir.file("cursor.png"), 12, 12, 0xFFFFFFFFu);

    // Holds the entries for the tables' names except cursorDefault, which first.xml defines with a
    // 12 pixel picture. Its width of 12, against 4 for the generated images, shows that the handle
    // points to the picture from first.xml.
    std::string rest;
    for (const ImageName& i : kImages)
        if (std::string(i.name) != "cursorDefault")
            rest += std::string("<image name=\"") + i.name + "\" filePath=\"img_" + i.name +
                    ".png\" default=\"true\" />";
    for (const FontName& f : kFonts)
        rest += std::string("<font name=\"") + f.name + "\" filePath=\"font_" + f.name + ".txt\" />";
    for (const SoundName& s : kSounds)
        rest += std::string("<sound name=\"") + s.name + "\" filePath=\"snd_" + s.name + ".wav\" />";

    dir.write("first.xml", R"(<game><resources>
        <image name="cursorDefault" filePath="cursor.png" default="true" /></resources></game>)");
    dir.write("second.xml", "<game><include filePath=\"more.xml\" /></game>");
    dir.write("more.xml", "<game><resources>" + rest + "</resources></game>");

    ASSERT_TRUE(world->loader.loadXMLFragment("first.xml"));
    // The test has not called setDefaultResources yet, so this one handle was set while the
    // fragment loaded; the names still undefined stay null without failing the load. The second
    // file holds nothing but an include, and after it the whole table must be filled,
    // cursorDefault from the first file among them.
    EXPECT_EQ(setHandles(defaults()), 1);
    ASSERT_NE(defaults().cursorDefault, nullptr);
    EXPECT_EQ(defaults().cursorDefault->getWidth(), 12.0f);

    ASSERT_TRUE(world->loader.loadXMLFragment("second.xml"));
    expectAllFromRegistry(defaults(), registry());
    // One picture serves both the guidebook's medal page and the medal book.
    EXPECT_EQ(defaults().invBookAchievements, registry().getImage("achievements"));

    // Looking up again changes nothing.
    std::vector<void*> before;
    // Handles are kept in the order of kImages, so k in the loop below meets the same row again.
    for (const ImageName& i : kImages) before.push_back(defaults().*i.field);
    defaults().setDefaultResources(registry());
    size_t k = 0;
    for (const ImageName& i : kImages) EXPECT_EQ(defaults().*i.field, before[k++]) << i.name;
}

TEST_F(Defaults, ANameOfAnotherKindCountsAsUndefined)
{
    writeWav(dir, "hand.wav", 0.05);
    drawtest::writeSolid(dir.file("pop.png"), 4, 4, 0xFFFFFFFFu);
    ASSERT_TRUE(readList(R"(
        <sound name="cursorHand" filePath="hand.wav" />
        <image name="genDialogPopupInSFX" filePath="pop.png" default="true" />
        <image name="helvetica" filePath="pic.png" default="true" />
    )"));
    // The three names exist in the registry, but as a sound, an image and an image, where the
    // handles want an image, a sound and a font. The lookup must give null here, not a pointer to
    // an object of the wrong type.
    defaults().setDefaultResources(registry());
    EXPECT_EQ(defaults().cursorHand, nullptr);
    EXPECT_EQ(defaults().sndPopupIn, nullptr);
    EXPECT_EQ(defaults().helvetica, nullptr);
    EXPECT_EQ(setHandles(defaults()), 0);
}

TEST_F(Defaults, ThePenaltyCursorIsHalfSeeThroughAndCentredOnItsPosition)
{
    drawtest::writeSolid(dir.file("cursor.png"), 10, 10, 0xFFFFFFFFu);
    writeAnimation(dir, "spin.txt", "spin.png", 2);
    ASSERT_TRUE(readList(R"(
        <image name="cursorDefault" filePath="cursor.png" default="true" />
        <animation name="spinner" filePath="spin.txt" />
    )"));
    game->lumoEngineInstance = lumo::Engine::Instance();
    game->connectContext();
    game->session.clickPenaltyActive = true;
    game->session.clickPenaltyPosition = lumo::Point2d(200, 200);

    // Both ends are inclusive pixel columns. The 10 pixel cursor centred on 200 starts at 200 - 5
    // = 195 and ends at 204; the range 196 to 203 is 8 pixels wide. Picture and position are the
    // same in x and y, so x0 also serves as the expected top row.
    struct Case {
        const char* name;
        int x0, x1;
    };
    // An image's and an animation frame's hot spot is their centre.
    for (const Case& c : {Case{"cursorDefault", 195, 204}, Case{"spinner", 196, 203}}) {
        SCOPED_TRACE(c.name);
        // Without clearing, the wider box of the first case would still be on screen and hide the
        // bounds of the second.
        video()->ClearScreen();
        game->session.cursor = registry().getResource(c.name);
        game->drawCursor();
        drawtest::Box box = drawnBox();
        EXPECT_EQ(box.x0, c.x0);
        EXPECT_EQ(box.x1, c.x1);
        EXPECT_EQ(box.y0, c.x0);
        EXPECT_EQ(video()->activeColor.A, 1.0f) << "the colour is restored";
    }
    // Half alpha over the black screen.
    video()->ClearScreen();
    game->session.cursor = registry().getResource("cursorDefault");
    game->drawCursor();
    // White at half alpha over black gives 255 * 0.5 = 127.5 per channel, about 0x80; the
    // tolerance of 2 absorbs rounding. The pixel at 200, 200 lies well inside the drawn box of 195
    // to 204.
    EXPECT_TRUE(drawtest::near(pixelAt(200, 200), 0x808080u, 2)) << std::hex << pixelAt(200, 200);
    game->lumoEngineInstance = nullptr;  // this test game must not shut the engine down
}
