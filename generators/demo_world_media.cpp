// Paints the pictures of the demo's study room:
// demo_world_media OUTPUT_FOLDER writes OUTPUT_FOLDER/GRAPH/STUDY/*.
#include "Painting.h"

#include <cstdio>

namespace {

using namespace painting;

// The room behind everything: wallpaper, wainscot, floor, the night window,
// a portrait above the desk, the desk itself and the rug.
Picture study()
{
    // Later fills lie over earlier ones, so the room is painted from back to front.
    Picture p(1024, 768, rgb(0x000000));
    Colour wallTop = rgb(0x1d3a3a), wallBottom = rgb(0x2c5148);
    p.fill(box(0, 0, 1024, 440), [&](float x, float y) {
        Colour base = lerp(wallTop, wallBottom, y / 440);
        // Moves the cosine from -1..1 to 0..1, so the stripe only ever brightens, by up to 0.06.
        // One stripe spans about 31 pixels (2 pi / 0.2), while the motif repeats every 63 or so
        // both ways.
        float stripe = 0.5f + 0.5f * std::cos(x * 0.2f);
        float motif = std::sin(x * 0.1f) * std::sin(y * 0.1f);
        return shade(base, 0.9f + 0.06f * stripe + 0.05f * motif + 0.05f * fbm(x * 0.05f, y * 0.05f));
    });
    // Wainscot panels and the rail above them.
    p.fill(box(0, 430, 1024, 570), wood(rgb(0x4a2c19), 1.0f));
    // The panels are 150 wide at a step of 170: the first starts at x 20 and the sixth at 870,
    // ending at 1020, just inside the 1024 wide room.
    for (int i = 0; i < 6; ++i) {
        float x0 = 20 + i * 170.0f;
        p.fill(box(x0, 452, x0 + 150, 552, 4), wood(rgb(0x3b2213), 1.3f));
        // The inner box is inset by 4 pixels, so the cut leaves only a thin dark outline and the
        // wood filled before it stays visible inside.
        p.fill(cut(box(x0, 452, x0 + 150, 552, 4), box(x0 + 4, 456, x0 + 146, 548, 3)), solid(rgb(0x25150b, 0.8f)));
    }
    p.fill(box(0, 424, 1024, 436), solid(rgb(0x6b4428)));
    // Floor planks with seams.
    p.fill(box(0, 570, 1024, 768), [](float x, float y) {
        // Planks are rows 28 pixels high: y 600 gives 30 / 28, so plank 1. Everything hashed from
        // this number is the same along the whole row.
        int plank = static_cast<int>((y - 570) / 28);
        // Shifts the grain and the end seams of each plank by its own amount, so that the seams of
        // neighbouring rows do not line up.
        float offset = hash(plank, 7) * 300;
        Colour base = lerp(rgb(0x5a3519), rgb(0x6e4322), hash(plank, 3));
        Colour c = wood(base, 0.8f)(x + offset, y);
        // Both remainders count pixels from the last seam, and values below 1.5 are darkened. At y
        // 598 the remainder is 0, the top edge of plank 1; end seams come every 260 pixels along
        // the shifted row.
        float seamY = std::fmod(y - 570, 28.0f);
        float seamX = std::fmod(x + offset, 260.0f);
        if (seamY < 1.5f || seamX < 1.5f) c = shade(c, 0.55f);
        return c;
    });
    // A strip of shadow where the floor meets the wall.
    p.fill(box(0, 570, 1024, 578), solid(rgb(0x1a0e06, 0.6f)));
    // The night window: sky, stars, moon, then the sash bars and sill.
    p.fill(box(96, 112, 324, 396), vertical(rgb(0x0c1330), rgb(0x2a2f5a), 112, 396));
    // The second argument of hash keeps a star's place, size and brightness independent of each
    // other. For hash values from 0 to 1 the centres stay at x 100 to 320 and y 116 to 386, inside
    // the glass.
    for (int i = 0; i < 40; ++i) {
        float sx = 100 + hash(i, 1) * 220, sy = 116 + hash(i, 2) * 270, r = 0.6f + hash(i, 3) * 1.1f;
        p.fill(ellipse(sx, sy, r, r), solid(rgb(0xf5f0d8, 0.5f + 0.5f * hash(i, 4))));
    }
    // The faint halo goes down before the moon, which would otherwise be tinted by it.
    p.fill(ellipse(258, 176, 40, 40), solid(rgb(0xfff3c4, 0.18f)));
    // The cutting circle sits 12 to the right and 8 higher, which leaves a crescent lit on its
    // lower left.
    p.fill(cut(ellipse(258, 176, 26, 26), ellipse(270, 168, 22, 22)), solid(rgb(0xf7e7a6)));
    // A skyline of rounded humps whose edge moves between y 340 and 360. Above it the colour has
    // no opacity, so sky and stars stay. The box runs 6 pixels past the glass, which ends at x
    // 324; the sash frame painted next covers that strip.
    p.fill(box(150, 330, 330, 396), [](float x, float y) {
        float roof = 360 - 20 * std::fabs(std::sin(x * 0.05f));
        return y > roof ? rgb(0x070a18) : Colour{0, 0, 0, 0};
    });
    Colour sash = rgb(0x6b4428);
    p.fill(cut(box(84, 100, 336, 408, 3), box(96, 112, 324, 396)), wood(sash, 1.2f));
    // The two bars cross at the middle of the glass, x 210 and y 254.
    p.fill(box(206, 112, 214, 396), wood(sash, 1.2f));
    p.fill(box(96, 250, 324, 258), wood(sash, 1.2f));
    p.fill(box(72, 404, 348, 420, 3), wood(rgb(0x7a4e2d), 1.0f));
    // A portrait above the desk: a gilt frame around a dim landscape.
    p.fill(box(706, 132, 914, 318, 4), [](float x, float y) {
        return lerp(rgb(0xb8902e), rgb(0x6e5217), 0.5f + 0.5f * std::sin((x + y) * 0.15f));
    });
    p.fill(box(720, 146, 900, 304), vertical(rgb(0x3d4a63), rgb(0x8a7350), 146, 304));
    // Clips the two hills, whose ellipses reach well below the picture's lower edge at y 304 and
    // would otherwise paint over frame and wall.
    Distance canvas = box(720, 146, 900, 304);
    p.fill(within(ellipse(780, 330, 130, 80), canvas), solid(rgb(0x2f3d27)));
    p.fill(within(ellipse(880, 320, 90, 50), canvas), solid(rgb(0x3c4a2c)));
    p.fill(ellipse(860, 190, 12, 12), solid(rgb(0xe8d9a0, 0.9f)));
    // The desk: top, apron and legs, in darker wood.
    p.fill(box(648, 452, 992, 472, 3), wood(rgb(0x5c3417), 1.0f));
    p.fill(box(660, 472, 980, 520), wood(rgb(0x4a2911), 1.1f));
    p.fill(box(790, 482, 850, 510, 3), solid(rgb(0x2e1a0b)));
    p.fill(ellipse(820, 496, 5, 5), solid(rgb(0xc9a046)));
    p.fill(box(668, 520, 692, 650), wood(rgb(0x41240f), 1.0f));
    p.fill(box(948, 520, 972, 650), wood(rgb(0x41240f), 1.0f));
    // Painted after the legs, which end at y 650, so that the shadow also darkens their feet.
    p.fill(ellipse(820, 655, 190, 14), solid(rgb(0x000000, 0.25f)));
    // The rug, with a border.
    // Above the inventory bar (y 644 on), where the cat can be seen on it.
    p.fill(ellipse(360, 610, 250, 58), solid(rgb(0x000000, 0.3f)));
    // The woven pattern and the noise are weighted 0.6 and 0.4, so together they choose a point
    // between the two reds.
    p.fill(ellipse(360, 604, 246, 54), [](float x, float y) {
        float pattern = 0.5f + 0.5f * std::sin(x * 0.12f) * std::cos(y * 0.3f);
        return lerp(rgb(0x6d1a1f), rgb(0x8e2a26), pattern * 0.6f + 0.4f * fbm(x * 0.1f, y * 0.1f));
    });
    // The ring is 20 pixels wide at the sides but 10 at the top and bottom, matching the flattened
    // view of the rug.
    p.fill(cut(ellipse(360, 604, 246, 54), ellipse(360, 604, 226, 44)), solid(rgb(0xc59a4a, 0.8f)));
    p.vignette(0.55f);
    return p;
}

// The bookcase, the background of the shelf frame (220 x 440).
Picture bookcase()
{
    Picture p(220, 440);
    p.fill(box(0, 0, 220, 440, 4), wood(rgb(0x4f2d15), 1.0f));
    // Each value is the top of a recess 124 high with a 12 pixel board under it: 20 gives a recess
    // to 144 and a board to 156, 4 short of the next recess.
    for (float y : {20.0f, 160.0f, 300.0f}) {
        p.fill(box(14, y, 206, y + 124), vertical(rgb(0x1b0f07), rgb(0x2d1a0c), y, y + 124));
        p.fill(box(10, y + 124, 210, y + 136), wood(rgb(0x6e4424), 1.4f));
    }
    p.fill(box(0, 0, 220, 12, 3), wood(rgb(0x7a4e2d), 1.0f));
    // A few books that are part of the furniture.
    const int colours[] = {0x4b2a4f, 0x2a4b3c, 0x7c5a1c, 0x3a3f6b, 0x5b1f1f, 0x2f4f5f};
    // These stand on the first board (y 144), in the right half, with heights of 90, 100 and 110
    // in turn. The last one ends at x 198, inside the recess that ends at 206.
    for (int i = 0; i < 6; ++i) {
        float x = 110 + i * 15.0f, h = 90 + (i % 3) * 10.0f;
        p.fill(box(x, 144 - h, x + 13, 144, 2), solid(rgb(colours[i])));
        p.fill(box(x, 144 - h + 12, x + 13, 144 - h + 15), solid(rgb(0xc9a046, 0.8f)));
    }
    // These stand on the lowest board, y 424 (300 + 124). The colours start two further on and
    // wrap, so the fifth book takes the first colour.
    for (int i = 0; i < 5; ++i) {
        float x = 20 + i * 17.0f, h = 100 - (i % 2) * 12.0f;
        p.fill(box(x, 424 - h, x + 15, 424, 2), solid(rgb(colours[(i + 2) % 6])));
    }
    return p;
}

// A book spine that can be taken from the shelf.
Picture book(int colour)
{
    Picture p(22, 104);
    // Across the spine the sine makes about half a wave, which rounds it: the factor is about 0.84
    // at x 1, 1.1 in the middle and 0.8 at x 21.
    p.fill(box(1, 1, 21, 103, 3), [colour](float x, float y) { return shade(rgb(colour), 0.8f + 0.3f * std::sin(x * 0.15f)); });
    p.fill(box(1, 14, 21, 18), solid(rgb(0xd8b25a)));
    p.fill(box(1, 86, 21, 90), solid(rgb(0xd8b25a)));
    p.fill(box(6, 30, 16, 70, 2), solid(rgb(0xe9dcb0, 0.35f)));
    return p;
}

Picture hourglass()
{
    Picture p(48, 80);
    Colour brass = rgb(0xb8902e);
    p.fill(box(2, 0, 46, 8, 2), solid(brass));
    p.fill(box(2, 72, 46, 80, 2), solid(brass));
    // The bulbs overlap only from y 38 to 42, which makes the narrow neck.
    Distance glass = join(ellipse(24, 24, 17, 18), ellipse(24, 56, 17, 18));
    p.fill(glass, solid(rgb(0xcfe6f0, 0.35f)));
    // Cutting away all above y 56 gives the heap of sand a flat top; the thin stream below falls
    // from y 34 into it.
    p.fill(cut(ellipse(24, 60, 15, 14), box(0, 0, 48, 56)), solid(rgb(0xe3c47a)));
    p.fill(box(23, 34, 25, 60), solid(rgb(0xe3c47a)));
    p.fill(box(5, 8, 8, 72), solid(brass));
    p.fill(box(40, 8, 43, 72), solid(brass));
    return p;
}

// A folded note with a few lines of ink.
Picture note()
{
    Picture p(90, 60);
    // The shadow lies 2 to the right and 4 below the paper, so it shows only along those two
    // edges.
    p.fill(box(2, 4, 88, 58, 2), solid(rgb(0x000000, 0.35f)));
    p.fill(box(0, 0, 86, 54, 2), vertical(rgb(0xf1e6c4), rgb(0xd9c79a), 0, 54));
    for (int i = 0; i < 4; ++i) {
        float y = 12 + i * 10.0f;
        // The hash varies where a line of ink ends, like handwriting.
        p.fill(box(10, y, 60 + hash(i, 9) * 16, y + 2), solid(rgb(0x2a2a4a, 0.75f)));
    }
    p.fill(ellipse(70, 40, 7, 7), solid(rgb(0x8e1f1f)));
    return p;
}

// The heavy curtain drawn over the window.
Picture curtain()
{
    // As wide as the window's outer frame in the room (x 84 to 336) and 4 higher than it.
    Picture p(252, 312);
    p.fill(box(0, 0, 252, 312), [](float x, float y) {
        // The inner sine shifts the folds by up to about 5 pixels as y grows, so they do not hang
        // as ruler-straight stripes.
        float fold = 0.5f + 0.5f * std::sin(x * 0.11f + std::sin(y * 0.01f) * 0.6f);
        Colour c = lerp(rgb(0x4a0f1a), rgb(0x8a2233), fold);
        return shade(c, 0.9f + 0.1f * fbm(x * 0.08f, y * 0.08f));
    });
    p.fill(box(0, 0, 252, 16), solid(rgb(0xb8902e)));
    p.fill(box(0, 300, 252, 312), solid(rgb(0xc59a4a, 0.9f)));
    return p;
}

Picture lamp()
{
    Picture p(90, 130);
    Colour brass = rgb(0xb8902e);
    p.fill(ellipse(45, 124, 32, 6), solid(shade(brass, 0.7f)));
    p.fill(box(41, 58, 49, 122), solid(brass));
    p.fill(ellipse(45, 92, 9, 6), solid(shade(brass, 1.1f)));
    // A shape is a function that is negative inside; the largest of its edge terms decides. Here
    // the half width grows from 20 at y 6 to 44.3 at y 60, which just fits the 90 pixel picture
    // around x 45.
    Distance shadeShape = [](float x, float y) {
        float half = 20 + (y - 6) * 0.45f;
        return std::max(std::max(6 - y, y - 60), std::fabs(x - 45) - half);
    };
    p.fill(shadeShape, vertical(rgb(0x2f6b4f), rgb(0x1f4a36), 6, 60));
    p.fill(box(18, 56, 72, 62, 2), solid(brass));
    return p;
}

// The lamp's light: warm colour whose opacity falls off from the shade; the
// world adds it to the room (blend type 3), weighted by that opacity.
Picture lampGlow() { return lightPool(240, Colour{1.0f, 0.82f, 0.5f, 1}, 0.75f); }

Picture globe()
{
    Picture p(76, 96);
    Colour brass = rgb(0xb8902e);
    p.fill(ellipse(38, 90, 22, 5), solid(shade(brass, 0.7f)));
    p.fill(box(35, 70, 41, 90), solid(brass));
    // Noise above 0.55 becomes land, the rest sea. The light is strongest at (28, 26), factor
    // 1.15, and drops by 1 per 60 pixels, to about 0.36 at the far lower right edge.
    p.fill(ellipse(38, 38, 32, 32), [](float x, float y) {
        float land = fbm(x * 0.09f, y * 0.09f);
        Colour sea = rgb(0x2d5d7c), ground = rgb(0x9c8a4e);
        float light = 1.15f - std::hypot(x - 28, y - 26) / 60;
        return shade(land > 0.55f ? ground : sea, light);
    });
    // The ring begins one pixel outside the ball, whose radius is 32.
    p.fill(cut(ellipse(38, 38, 36, 36), ellipse(38, 38, 33, 33)), solid(brass));
    return p;
}

Picture inkwell()
{
    Picture p(60, 70);
    p.fill(ellipse(22, 60, 18, 6), solid(rgb(0x000000, 0.4f)));
    p.fill(box(8, 34, 38, 60, 6), solid(rgb(0x1c1c2e)));
    p.fill(box(14, 28, 32, 36, 2), solid(rgb(0xb8902e)));
    // A quill leaning out of it.
    Distance quill = [](float x, float y) {
        // t runs along the quill from (22, 32) towards the upper right, and d is the distance from
        // that axis; 0.6 and 0.8 form a unit vector, so both are in pixels.
        float t = (x - 22) * 0.6f + (32 - y) * 0.8f;
        float d = std::fabs((x - 22) * 0.8f - (32 - y) * 0.6f);
        // Up to t 6 the half width is 1, the bare shaft. Beyond it the feather starts at about 4.3
        // and tapers to nothing at t 45; at t 15 it is 3.3.
        return std::max(d - (t > 6 ? 5.0f * (1 - t / 45) : 1.0f), std::max(-t, t - 45));
    };
    p.fill(quill, solid(rgb(0xeae3d2)));
    return p;
}

Picture cat()
{
    Picture p(150, 90);
    Colour fur = rgb(0x2b2724), light = rgb(0x4a423c);
    p.fill(ellipse(75, 80, 62, 8), solid(rgb(0x000000, 0.35f)));
    // The lighter fur is on the back, at y 32, and darkens downwards; the noise breaks up the
    // gradient.
    p.fill(ellipse(72, 58, 54, 26), [&](float x, float y) { return lerp(light, fur, (y - 32) / 40 + 0.3f * fbm(x * 0.2f, y * 0.2f)); });
    p.fill(ellipse(120, 48, 22, 19), solid(fur));
    Distance ear1 = [](float x, float y) { return std::max(std::max(28 - y, y - 38), std::fabs(x - 110) - (38 - y) * 0.5f); };
    Distance ear2 = [](float x, float y) { return std::max(std::max(26 - y, y - 36), std::fabs(x - 130) - (36 - y) * 0.5f); };
    p.fill(join(ear1, ear2), solid(fur));
    // Closed eyes: two small arcs.
    p.fill(cut(ellipse(114, 48, 4, 2.2f), ellipse(114, 46.5f, 4, 2)), solid(rgb(0xd9c06a)));
    p.fill(cut(ellipse(128, 48, 4, 2.2f), ellipse(128, 46.5f, 4, 2)), solid(rgb(0xd9c06a)));
    // The tail curled round the front.
    p.fill(cut(ellipse(60, 70, 46, 14), ellipse(60, 66, 42, 11)), solid(fur));
    return p;
}


} // namespace

// Returns 2 for a wrong call, 1 when a picture could not be saved and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_world_media OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/GRAPH/STUDY/";
    // The folders must exist before the first save.
    picturefile::makeFolders(folder);
    FreeImage_Initialise(FALSE);
    // The room covers its whole frame, so it can be a JPEG, which has no alpha channel; the others
    // are PNG, which can keep one.
    bool ok = study().save(folder + "study.jpg");
    // The &= does not short-circuit, so one failed save does not keep the remaining pictures from
    // being written.
    ok &= bookcase().save(folder + "bookcase.png");
    ok &= book(0x7d2323).save(folder + "bookRed.png");
    ok &= book(0x24553d).save(folder + "bookGreen.png");
    ok &= book(0x2b3a78).save(folder + "bookBlue.png");
    ok &= hourglass().save(folder + "hourglass.png");
    ok &= note().save(folder + "note.png");
    ok &= curtain().save(folder + "curtain.png");
    ok &= lamp().save(folder + "lamp.png");
    ok &= lampGlow().save(folder + "lampGlow.png");
    ok &= globe().save(folder + "globe.png");
    ok &= inkwell().save(folder + "inkwell.png");
    ok &= cat().save(folder + "cat.png");
    FreeImage_DeInitialise();
    return ok ? 0 : 1;
}
