/*
 * Checks, against real files on disk, how a path with foreign separators or letter case becomes
 * the name that exists there. The first test compares resolved strings directly; the second goes
 * through the store's texture and animation loaders, for which the DrawTest fixture opens a window
 * first. Both ask with relative paths, so each creates its files and then enters its own temporary
 * folder.
 */
#include "Lumo/DrawTestSupport.h"

#include "Lumo/FilePath.h"
#include "Lumo/Sprite.h"
#include "Lumo/SpriteAnimation.h"
#include "Lumo/Texture.h"

using namespace lumo;
using namespace drawtest;

TEST(FilePath, SeparatorsAndCase)
{
    TempDir dir;
    dir.write("Graph/Scenes/Loading.JPG", "x");
    dir.write("Graph/Scenes/a.png", "x");
    dir.write("Graph/Scenes/A.png", "x");
    InDir in(dir.path);
    struct Case {
        const char* asked;
        const char* found;
    };
    // Byte order puts 'A' (0x41) before 'a' (0x61), so graph/scenes/a.PNG, which fits both
    // pictures, gives A.png. If a part is not found, the letters stay as asked, even those of
    // folders that do exist, as in GRAPH/SCENES/none.jpg.
    const Case cases[] = {
        {"Graph/Scenes/Loading.JPG", "Graph/Scenes/Loading.JPG"},   // as written
        {"Graph\\Scenes\\Loading.JPG", "Graph/Scenes/Loading.JPG"}, // backslashes
        {"GRAPH\\SCENES\\loading.jpg", "Graph/Scenes/Loading.JPG"}, // and case
        {"graph/scenes/LOADING.jpg", "Graph/Scenes/Loading.JPG"},
        {"GRAPH/Scenes\\/loading.jpg", "Graph/Scenes/Loading.JPG"},
        {"./graph/scenes/loading.jpg", "./Graph/Scenes/Loading.JPG"},
        {"Graph/Scenes/a.png", "Graph/Scenes/a.png"},               // exact names win
        {"Graph/Scenes/A.png", "Graph/Scenes/A.png"},
        {"graph/scenes/a.PNG", "Graph/Scenes/A.png"},               // several: the first in byte order
        {"GRAPH\\SCENES\\none.jpg", "GRAPH/SCENES/none.jpg"},       // nothing: separators only
        {"NOPE\\Scenes\\Loading.JPG", "NOPE/Scenes/Loading.JPG"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FilePath::Resolve(c.asked), c.found) << c.asked;

    // Absolute prefixes stay; ".." is kept as written, never matched or added.
    EXPECT_EQ(FilePath::Resolve(dir.path + "\\GRAPH\\scenes\\loading.jpg"), dir.path + "/Graph/Scenes/Loading.JPG");
    EXPECT_EQ(FilePath::Resolve("graph\\..\\Graph\\SCENES\\LOADING.JPG"), "Graph/../Graph/Scenes/Loading.JPG");
    EXPECT_EQ(FilePath::Resolve("..\\secret.txt"), "../secret.txt");
}

class WorldPathTest : public DrawTest {};

TEST_F(WorldPathTest, LoadersFindPicturesAndDescriptionsWrittenOnOtherSystems)
{
    ASSERT_TRUE(writeSolid(file("Pic.PNG"), 8, 8, 0xFFFFFFFFu));
    dir.write("Anims/Walk.txt", "10\n1\nGRAPH\\PIC.png\n0\n0\n8\n8\n");
    // Saving with FreeImage creates no folders, so the picture is written at the top and then
    // moved into Graph.
    ASSERT_EQ(std::system(("mkdir -p '" + file("Graph") + "' && mv '" + file("Pic.PNG") + "' '" + file("Graph/") + "'").c_str()), 0);
    InDir in(dir.path);
    Texture* t = store()->Load<Texture>("graph\\pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_Filename, "graph\\pic.png");  // the key stays as the world wrote it
    SpriteAnimation* a = store()->Load<SpriteAnimation>("ANIMS\\walk.TXT");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FrameCount(), 1);
}
