#include "Game/LoadingScreen.h"
#include "Lumo/DrawTestSupport.h"

#include "Lumo/Input.h"
#include "Lumo/Music.h"
#include "Lumo/Sound.h"
#include "Lumo/Texture.h"

#include <SDL/SDL.h>

#include <functional>

using namespace gloamery;

using namespace lumo;
using namespace drawtest;

namespace {

const uint32_t kLoading = 0x808080u, kPublisher = 0xC04000u, kStudio = 0x0040C0u;
const uint32_t kChapter[5] = {0xE00000u, 0x00E000u, 0x0000E0u, 0xE0E000u, 0x00E0E0u};
const uint32_t kBar = 0x00FF00u, kBarRight = 0x00FFFFu, kFill = 0xFF00FFu;

// Start-up media naming these files; chapter N's picture is prefix N suffix.
struct MediaNames {
    const char *publisher, *studio, *loading, *chapterPrefix, *chapterSuffix, *bar, *fill, *frame;
};

// The engine's start-up media and the game's loading screens, named together.
struct Media {
    StartupMedia startup;
    LoadingScreen::Media screens;
};

Media mediaOf(const MediaNames& n)
{
    Media m;
    m.startup.publisherLogo = n.publisher;
    m.startup.studioLogo = n.studio;
    m.startup.loadingPicture = n.loading;
    for (int k = 1; k <= 5; ++k)
        m.screens.chapterPictures[k - 1] = n.chapterPrefix + std::to_string(k) + n.chapterSuffix;
    m.screens.loadingBar = n.bar;
    m.screens.skipMeterFull = n.fill;
    m.screens.skipMeterEmpty = n.frame;
    return m;
}

// The start-up media of a world laid out as the game's.
Media gameLikeMedia()
{
    return mediaOf({"GRAPH/GAME/splash.jpg", "GRAPH/GAME/halvane.jpg", "GRAPH/SCENES/loading.jpg",
                    "GRAPH/SCENES/loading_chapter_", ".jpg", "GRAPH/SCENES/loading_bar.png",
                    "GRAPH/GAME/skip_minigame_full.png", "GRAPH/GAME/skip_minigame_empty.png"});
}

// A world folder holding the start-up and loading pictures in plain colours,
// the working folder for the test as the world's folder is for the game (the
// pictures are decoded when first shown).
class LoadingScreenTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        writeWorld();
        inWorld = std::make_unique<InDir>(dir.path);
        useMedia(gameLikeMedia());
    }
    void writeWorld(int missingChapter = 0)
    {
        ASSERT_EQ(std::system(("mkdir -p '" + file("GRAPH/GAME") + "' '" + file("GRAPH/SCENES") + "'").c_str()), 0);
        ASSERT_TRUE(writeSolid(file("GRAPH/GAME/splash.jpg"), 64, 48, 0xFF000000u | kPublisher));
        ASSERT_TRUE(writeSolid(file("GRAPH/GAME/halvane.jpg"), 64, 48, 0xFF000000u | kStudio));
        ASSERT_TRUE(writeSolid(file("GRAPH/SCENES/loading.jpg"), 64, 48, 0xFF000000u | kLoading));
        for (int k = 1; k <= 5; ++k) {
            std::string name = file("GRAPH/SCENES/loading_chapter_" + std::to_string(k) + ".jpg");
            if (k == missingChapter) std::remove(name.c_str());
            else ASSERT_TRUE(writeSolid(name, 64, 48, 0xFF000000u | kChapter[k - 1]));
        }
        // Left half green, right half cyan: the bar shows its left part first.
        ASSERT_TRUE(writePicture(file("GRAPH/SCENES/loading_bar.png"), 64, 8,
                                 [](int x, int) { return 0xFF000000u | (x < 32 ? kBar : kBarRight); }));
        ASSERT_TRUE(writeSolid(file("GRAPH/GAME/skip_minigame_full.png"), 32, 8, 0xFF000000u | kFill));
        // A white frame two pixels wide, open in the middle.
        ASSERT_TRUE(writePicture(file("GRAPH/GAME/skip_minigame_empty.png"), 247, 49, [](int x, int y) {
            return x < 2 || y < 2 || x > 244 || y > 46 ? 0xFFFFFFFFu : 0u;
        }));
    }
    void useMedia(const Media& media)
    {
        Engine::Instance()->SetStartupMedia(media.startup);
        screensMedia = media.screens;
    }
    // The game's start-up: the engine's sequence, ending on the game's first loading screen.
    void startUp()
    {
        InDir in(dir.path);
        Engine::Instance()->skipLogo = true;
        sequence();
        video()->ClearScreen();
    }
    void sequence()
    {
        screen.name(screensMedia);
        video()->Setup2dRendering([this] { screen.DisplayLoadingScreen(*video(), 0, 0, loadFinished); });
    }
    void display(float progress, int chapter) { screen.DisplayLoadingScreen(*video(), progress, chapter, loadFinished); }
    void TearDown() override
    {
        // Later tests must not see this world's pictures.
        video()->logoPublisher.reset();
        video()->logoStudio.reset();
        video()->loadingTexture.reset();
        screen.reset();
        Engine::Instance()->SetStartupMedia(StartupMedia());
        inWorld.reset();
        DrawTest::TearDown();
    }
    std::unique_ptr<InDir> inWorld;
    LoadingScreen::Media screensMedia;
    LoadingScreen screen;
    float loadFinished = 1.0f;
};

} // namespace

TEST_F(LoadingScreenTest, PictureByChapterAndBarUpToChapter50)
{
    startUp();
    struct Case {
        int chapter;
        uint32_t picture;
        bool bar;
    };
    const Case cases[] = {
        {0, kLoading, true},       {1, kChapter[0], true},   {2, kChapter[1], true},
        {3, kChapter[2], true},    {4, kChapter[3], true},   {5, kChapter[4], true},
        {100, kPublisher, false},  {101, kStudio, false},    {6, kChapter[0], true},
        {-3, kChapter[0], true},   {50, kChapter[0], true},  {51, kChapter[0], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        video()->ClearScreen();
        display(300, c.chapter);
        EXPECT_TRUE(near(pixelAt(100, 100), c.picture, 3)) << std::hex << pixelAt(100, 100);
        EXPECT_TRUE(near(pixelAt(1023, 767), c.picture, 3));
        // Full progress: the bar runs to x 778.5, y 695.5 .. 713.5.
        EXPECT_EQ(pixelAt(240, 705) == kBar, c.bar);
        EXPECT_EQ(pixelAt(777, 705) == kBarRight, c.bar);
        EXPECT_TRUE(near(pixelAt(780, 705), c.picture, 3));
        EXPECT_TRUE(near(pixelAt(500, 694), c.picture, 3));
    }
}

TEST_F(LoadingScreenTest, BarSpanIn800x600)
{
    openWindow(800, 600);
    startUp();
    ASSERT_TRUE(screen.loadingBarTexture);
    video()->loadingTexture.reset();  // leave only the bar on black
    display(256, 0);
    // x 186.2 .. 608.1, y 543.25 .. 557.3.
    EXPECT_EQ(drawnBox(), (Box{187, 544, 608, 557}));
    video()->ClearScreen();
    display(1000, 0);  // progress beyond the end: still full
    EXPECT_EQ(drawnBox(), (Box{187, 544, 608, 557}));
    video()->ClearScreen();
    display(128, 0);   // half: the left (green) half of the bar
    EXPECT_EQ(drawnBox(), (Box{187, 544, 397, 557}));
    EXPECT_EQ(pixelAt(300, 550), kBar);
    EXPECT_EQ(pixelAt(390, 550), kBar);
}

TEST_F(LoadingScreenTest, MissingPictureIsLeftOut)
{
    writeWorld(3);
    startUp();
    EXPECT_FALSE(screen.loadingTextureChapter[2]);
    display(300, 3);
    EXPECT_EQ(pixelAt(100, 100), 0u);
    EXPECT_EQ(pixelAt(240, 705), kBar);
}

TEST_F(LoadingScreenTest, FadesByLoadFinished)
{
    startUp();
    loadFinished = 0.5f;
    display(0, 0);
    // 0x80 at alpha 127/255 over black.
    EXPECT_TRUE(near(pixelAt(100, 100), 0x404040u, 2)) << std::hex << pixelAt(100, 100);
}

TEST_F(LoadingScreenTest, SkipMeter)
{
    startUp();
    screen.DrawMinigameTimeLeft(*video(), 0.5f);
    // Fill x 777.5 .. 894, y 58.5 .. 94.5; frame x 770.5 .. 1017.5, y 51.5 .. 100.5.
    EXPECT_EQ(drawnBox(), (Box{771, 52, 1017, 100}));
    EXPECT_EQ(pixelAt(778, 59), kFill);
    EXPECT_EQ(pixelAt(893, 94), kFill);
    EXPECT_EQ(pixelAt(894, 70), 0u);
    EXPECT_EQ(pixelAt(777, 70), 0u);
    EXPECT_EQ(pixelAt(771, 52), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(1017, 100), 0xFFFFFFu);
    video()->ClearScreen();
    screen.DrawMinigameTimeLeft(*video(), 0.0f);
    EXPECT_EQ(pixelAt(800, 70), 0u);
    video()->ClearScreen();
    screen.DrawMinigameTimeLeft(*video(), 1.0f);
    EXPECT_EQ(pixelAt(1010, 70), kFill);
}

// The sequence's waits run on the engine clock: 9.5 s with the logos, 1.5 s
// without, and the last frame is the loading screen.
TEST_F(LoadingScreenTest, StartUpSequenceTimesAndLastFrame)
{
    InDir in(dir.path);
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        Engine::Instance()->skipLogo = skip;
        const uint32_t before = Clock::Ticks();
        sequence();
        EXPECT_EQ(Clock::Ticks() - before, skip ? 1500u : 9500u);
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        ASSERT_TRUE(video()->Device()->ReadFrame(frame, w, h));
        EXPECT_TRUE(near(frame[100 * w + 100] & 0xFFFFFF, kLoading, 3));
        EXPECT_EQ(frame[705 * w + 240] & 0xFFFFFF, kLoading) << "no progress yet: no bar";
        EXPECT_TRUE(video()->logoPublisher && video()->logoStudio);
    }
    video()->ClearScreen();
}

TEST_F(LoadingScreenTest, LogoCoversTheWindowAtItsOpacity)
{
    startUp();
    video()->DrawLogo(video()->logoStudio.get(), 1.0f);
    EXPECT_TRUE(near(pixelAt(0, 0), kStudio, 3));
    EXPECT_TRUE(near(pixelAt(1023, 767), kStudio, 3));
    video()->ClearScreen();
    video()->DrawLogo(video()->logoStudio.get(), 0.25f);
    // 0xC0 * 63 / 255
    EXPECT_TRUE(near(pixelAt(512, 384), 0x001030u, 2)) << std::hex << pixelAt(512, 384);
    video()->ClearScreen();
    video()->DrawLogo(nullptr, 1.0f);
    EXPECT_TRUE(drawnBox().empty());
}

// A logo of the window's own size lands texel on pixel, with no filtering;
// stretched over the window and a pixel beyond its top and left edges, as a
// logo of any other size is, it would differ by no more than the tolerance
// of the tests above.
TEST_F(LoadingScreenTest, AWindowSizedLogoLandsTexelOnPixel)
{
    const auto texel = [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x / 4) << 16 | static_cast<uint32_t>(y / 3) << 8 |
               static_cast<uint32_t>((x + y) / 7);
    };
    ASSERT_TRUE(writePicture(file("logo.png"), 1024, 768, texel));
    Texture logo;
    ASSERT_TRUE(logo.Load(file("logo.png")));
    for (float opacity : {1.0f, 0.25f}) {
        SCOPED_TRACE(opacity);
        video()->ClearScreen();
        video()->DrawLogo(&logo, opacity);
        std::vector<uint32_t> drawn(1024 * 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) drawn[y * 1024 + x] = pixelAt(x, y);
        video()->ClearScreen();
        // The stretched drawing, as the device gets it for a logo of another size.
        RenderDevice* device = video()->Device();
        const RenderStates saved = device->States();
        RenderStates& st = device->MutableStates();
        st.alphaBlend = true;
        st.srcBlend = BlendFactor::SrcAlpha;
        st.destBlend = BlendFactor::InvSrcAlpha;
        st.alphaTest = false;
        st.colorOp = st.alphaOp = StageOp::Modulate;
        st.magFilter = st.minFilter = Filter::Linear;
        const uint32_t tint = Color(1, 1, 1, opacity).ToARGB();
        const Vertex quad[4] = {{-1.0f, -1.0f, 0.5f, 1.0f, tint, 0.0f, 0.0f},
                                {1024.0f, -1.0f, 0.5f, 1.0f, tint, 1.0f, 0.0f},
                                {1024.0f, 768.0f, 0.5f, 1.0f, tint, 1.0f, 1.0f},
                                {-1.0f, 768.0f, 0.5f, 1.0f, tint, 0.0f, 1.0f}};
        device->SetTexture(logo.GetDeviceTexture());
        device->DrawQuad(quad);
        device->SetStates(saved);
        int off = 0, unlike = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                const uint32_t want = texel(x, y) & 0xFFFFFFu;
                if (opacity == 1.0f && drawn[y * 1024 + x] != want) ++unlike;
                if (!near(drawn[y * 1024 + x], pixelAt(x, y), 3)) ++off;
            }
        EXPECT_EQ(unlike, 0) << "texel on pixel";
        EXPECT_EQ(off, 0) << "within the tolerance of the stretched drawing";
    }
    video()->ClearScreen();
}

// The full-screen toggle opens the window again on the same device; what
// was loaded on it still draws.
TEST_F(LoadingScreenTest, WindowAgainKeepsTheDevice)
{
    startUp();
    RenderDevice* device = video()->Device();
    openWindow(1024, 768);
    EXPECT_EQ(video()->Device(), device);
    video()->ClearScreen();
    display(300, 4);
    EXPECT_TRUE(near(pixelAt(100, 100), kChapter[3], 3));
    EXPECT_TRUE(device->States().alphaBlend);
}

TEST_F(LoadingScreenTest, ResizeWindowRescalesTheLogicalScreen)
{
    startUp();
    RenderDevice* device = video()->Device();
    ASSERT_TRUE(video()->ResizeWindow(640, 480));
    EXPECT_EQ(video()->Device(), device);
    EXPECT_EQ(device->Width(), 640);
    EXPECT_EQ(video()->Width(), 640);
    EXPECT_FLOAT_EQ(video()->gameScaleWidth, 0.625f);
    EXPECT_FLOAT_EQ(Engine::Instance()->InputDevice->gameScaleY, 0.625f);
    video()->ClearScreen();
    display(300, 1);
    EXPECT_TRUE(near(pixelAt(639, 479), kChapter[0], 3));
    ASSERT_TRUE(video()->ResizeWindow(300, 0));  // a height of 0 becomes 1
    EXPECT_EQ(video()->Height(), 1);
    video()->ClearScreen();
}

TEST_F(LoadingScreenTest, ScreenshotsInPngAndJpeg)
{
    startUp();
    display(300, 2);
    video()->SwapBuffers();
    for (const char* name : {"shot.png", "shot.jpg", "SHOT.JPEG"}) {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(video()->MakeScreenshot(file(name).c_str(), &error)) << error;
        FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(file(name).c_str());
        EXPECT_EQ(fif, std::string(name).find("png") != std::string::npos ? FIF_PNG : FIF_JPEG);
        FIBITMAP* shot = FreeImage_Load(fif, file(name).c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(shot), 1024u);
        EXPECT_EQ(FreeImage_GetHeight(shot), 768u);
        RGBQUAD c;
        FreeImage_GetPixelColor(shot, 100, 767 - 100, &c);
        EXPECT_TRUE(near(uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue, kChapter[1], 4));
        FreeImage_Unload(shot);
    }
    std::string error;
    EXPECT_FALSE(video()->MakeScreenshot(file("no/such/folder/x.png").c_str(), &error));
    EXPECT_FALSE(error.empty());
    video()->ClearScreen();
}

// A screen that does not change is drawn and presented once; screenshots
// taken meanwhile show it, and the window's own repaints, a new picture or a
// new size show it again.
TEST_F(LoadingScreenTest, AStillScreenIsPresentedOnceAndScreenshotsStayRight)
{
    startUp();
    SoftwareDevice* device = softDevice();
    ASSERT_NE(device, nullptr);
    auto frame = [this](int chapter) {
        video()->ClearScreen();
        display(300, chapter);
        video()->SwapBuffers();
    };
    auto shot = [&](int x, int y) {
        std::string error;
        EXPECT_TRUE(video()->MakeScreenshot(file("still.png").c_str(), &error)) << error;
        FIBITMAP* picture = FreeImage_Load(FIF_PNG, file("still.png").c_str());
        if (!picture) return 0u;
        RGBQUAD c{};
        FreeImage_GetPixelColor(picture, x, FreeImage_GetHeight(picture) - 1 - y, &c);
        FreeImage_Unload(picture);
        return uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
    };
    frame(2);
    uint64_t presented = device->FramesPresented();
    frame(2);
    frame(2);
    EXPECT_EQ(device->FramesPresented(), presented);
    EXPECT_TRUE(near(shot(100, 100), kChapter[1], 3));

    frame(3);
    EXPECT_EQ(device->FramesPresented(), ++presented);
    EXPECT_TRUE(near(shot(100, 100), kChapter[2], 3));

    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    ASSERT_EQ(SDL_PushEvent(&expose), 0);
    ASSERT_TRUE(Engine::Instance()->InputDevice->Update());
    frame(3);
    EXPECT_EQ(device->FramesPresented(), ++presented) << "the window was exposed";
    frame(3);
    EXPECT_EQ(device->FramesPresented(), presented);

    ASSERT_TRUE(video()->ResizeWindow(640, 480));
    frame(3);
    EXPECT_EQ(device->FramesPresented(), ++presented) << "a new size";
    EXPECT_TRUE(near(shot(639, 479), kChapter[2], 3));
    video()->ClearScreen();
}

namespace {

// Pictures under names of their own, in colours of their own; the game-like
// files of the fixture stay beside them as decoys.
const uint32_t kArtLoading = 0x204060u, kArtPublisher = 0x602040u, kArtStudio = 0x406020u;
const uint32_t kArtChapter[5] = {0x500000u, 0x005000u, 0x000050u, 0x505000u, 0x005050u};
const uint32_t kArtBar = 0xFFC000u, kArtFill = 0x30FF90u;

class HandedMediaTest : public LoadingScreenTest {
protected:
    void SetUp() override
    {
        LoadingScreenTest::SetUp();
        ASSERT_EQ(std::system(("mkdir -p '" + file("art") + "'").c_str()), 0);
        ASSERT_TRUE(writeSolid(file("art/first.png"), 64, 48, 0xFF000000u | kArtPublisher));
        ASSERT_TRUE(writeSolid(file("art/second.png"), 64, 48, 0xFF000000u | kArtStudio));
        ASSERT_TRUE(writeSolid(file("art/wait.png"), 64, 48, 0xFF000000u | kArtLoading));
        for (int k = 1; k <= 5; ++k)
            ASSERT_TRUE(writeSolid(file("art/part" + std::to_string(k) + ".png"), 64, 48, 0xFF000000u | kArtChapter[k - 1]));
        ASSERT_TRUE(writeSolid(file("art/bar.png"), 64, 8, 0xFF000000u | kArtBar));
        ASSERT_TRUE(writeSolid(file("art/fill.png"), 32, 8, 0xFF000000u | kArtFill));
        ASSERT_TRUE(writePicture(file("art/frame.png"), 247, 49, [](int x, int y) {
            return x < 2 || y < 2 || x > 244 || y > 46 ? 0xFF808080u : 0u;
        }));
    }
    static Media artMedia()
    {
        return mediaOf({"art/first.png", "art/second.png", "art/wait.png", "art/part", ".png", "art/bar.png",
                        "art/fill.png", "art/frame.png"});
    }
    // Setup2dRendering in the world folder; its console.
    std::string startUpWith(const Media& media)
    {
        useMedia(media);
        std::string console = consoleOf([&] { startUp(); });
        video()->ClearScreen();
        return console;
    }
};

} // namespace

TEST_F(HandedMediaTest, ScreensDrawThePicturesTheMediaNameAndNoOthers)
{
    const std::string console = startUpWith(artMedia());
    // The loading picture and its bar show at once; the other pictures are
    // decoded when they first show, once each.
    EXPECT_EQ(countOf(console, "Loaded Texture: 'art/"), 2u) << console;
    EXPECT_EQ(countOf(console, "GRAPH/"), 0u) << console;
    const std::string shown = consoleOf([this] {
        struct Case {
            int chapter;
            uint32_t picture;
        };
        const Case cases[] = {{0, kArtLoading},     {1, kArtChapter[0]}, {2, kArtChapter[1]}, {3, kArtChapter[2]},
                              {4, kArtChapter[3]},  {5, kArtChapter[4]}, {7, kArtChapter[0]}, {100, kArtPublisher},
                              {101, kArtStudio}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.chapter);
            video()->ClearScreen();
            display(300, c.chapter);
            EXPECT_TRUE(near(pixelAt(100, 100), c.picture, 3)) << std::hex << pixelAt(100, 100);
            if (c.chapter <= 50) {
                EXPECT_TRUE(near(pixelAt(500, 705), kArtBar, 3)) << std::hex << pixelAt(500, 705);
            }
        }
        video()->ClearScreen();
        screen.DrawMinigameTimeLeft(*video(), 0.5f);
        EXPECT_TRUE(near(pixelAt(800, 70), kArtFill, 3));
        EXPECT_EQ(pixelAt(771, 52), 0x808080u);
        video()->ClearScreen();
        video()->DrawLogo(video()->logoPublisher.get(), 1.0f);
        EXPECT_TRUE(near(pixelAt(512, 384), kArtPublisher, 3));
    });
    EXPECT_EQ(countOf(shown, "Loaded Texture: 'art/"), 9u) << shown;
    EXPECT_EQ(countOf(shown, "GRAPH/"), 0u) << shown;
}

// A picture the media leave empty is not looked for; one they name but that
// is missing is reported. Either way nothing is drawn in its place, and the
// rest of the screen is.
TEST_F(HandedMediaTest, EmptyOrMissingPathDrawsNothingInItsPlace)
{
    struct Case {
        const char* slot;
        std::function<std::string&(Media&)> path;
        std::function<void()> draw;
        int x, y;              // where the picture would show
        uint32_t instead;      // what shows there without it
        int otherX, otherY;    // a place the rest of the screen still shows
        uint32_t other;
    };
    const Case cases[] = {
        {"loading picture", [](Media& m) -> std::string& { return m.startup.loadingPicture; },
         [this] { display(300, 0); }, 100, 100, 0u, 500, 705, kArtBar},
        {"chapter 3", [](Media& m) -> std::string& { return m.screens.chapterPictures[2]; },
         [this] { display(300, 3); }, 100, 100, 0u, 500, 705, kArtBar},
        {"loading bar", [](Media& m) -> std::string& { return m.screens.loadingBar; },
         [this] { display(300, 0); }, 500, 705, kArtLoading, 100, 100, kArtLoading},
        {"publisher logo", [](Media& m) -> std::string& { return m.startup.publisherLogo; },
         [this] { display(300, 100); }, 100, 100, 0u, 100, 100, 0u},
        {"studio logo", [](Media& m) -> std::string& { return m.startup.studioLogo; },
         [this] { display(300, 101); }, 100, 100, 0u, 100, 100, 0u},
        {"skip meter fill", [](Media& m) -> std::string& { return m.screens.skipMeterFull; },
         [this] { screen.DrawMinigameTimeLeft(*video(), 1.0f); }, 800, 70, 0u, 771, 52, 0x808080u},
        {"skip meter frame", [](Media& m) -> std::string& { return m.screens.skipMeterEmpty; },
         [this] { screen.DrawMinigameTimeLeft(*video(), 0.5f); }, 771, 52, 0u, 800, 70, kArtFill},
    };
    for (const Case& c : cases) {
        for (const char* path : {"", "art/none.png"}) {
            SCOPED_TRACE(std::string(c.slot) + " as '" + path + "'");
            Media media = artMedia();
            c.path(media) = path;
            std::string console = startUpWith(media);
            console += consoleOf(c.draw);
            EXPECT_TRUE(near(pixelAt(c.x, c.y), c.instead, 3)) << std::hex << pixelAt(c.x, c.y);
            EXPECT_TRUE(near(pixelAt(c.otherX, c.otherY), c.other, 3)) << std::hex << pixelAt(c.otherX, c.otherY);
            EXPECT_EQ(countOf(console, "Failed to load texture"), *path ? 1u : 0u) << console;
        }
    }
}

// The opening song plays once under the loading picture, at the loading
// volume; without one (or with one that does not load) the start is silent.
TEST_F(HandedMediaTest, OpeningSongIsTheOneTheMediaName)
{
    Engine* engine = Engine::Instance();
    if (!engine->SoundDevice || engine->SoundDevice->noSound) GTEST_SKIP() << "no audio device";
    const std::string tune = std::string(TEST_DATA_DIR) + "/fixtures/sound/tune.ogg";
    for (const std::string& song : {tune, std::string(), file("none.ogg")}) {
        SCOPED_TRACE(song);
        Media media = artMedia();
        media.startup.openingSong = song;
        video()->loadingMusicVolume = 40;
        const std::string console = startUpWith(media);
        EXPECT_EQ(countOf(console, "music"), 0u) << console;
        EXPECT_EQ(engine->StartSong != nullptr, song == tune);
        EXPECT_EQ(engine->SoundDevice->TestPlayingMusic() != 0, song == tune);
        if (engine->StartSong) engine->StartSong->Stop();
    }
    video()->loadingMusicVolume = 128;
}
