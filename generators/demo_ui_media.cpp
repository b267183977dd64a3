// Draws the demo world's interface pictures (cursors, inventory bar, books,
// hint bar, particles, dimming and overlays): demo_ui_media OUTPUT_FOLDER
//
// Every picture is a function of the pixel position built from a few shapes
// with soft, anti-aliased edges, so that the look can be changed by editing
// numbers here and rebuilding.
#include "PictureFile.h"
#include "StrokeText.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Colour {
    double r, g, b, a;
};

// Paints c over what is there, with c's alpha scaled by coverage.
Colour over(Colour below, Colour c, double coverage = 1.0)
{
    double a = std::clamp(c.a * coverage, 0.0, 1.0);
    double outA = a + below.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    auto mix = [&](double top, double bottom) { return (top * a + bottom * below.a * (1 - a)) / outA; };
    return {mix(c.r, below.r), mix(c.g, below.g), mix(c.b, below.b), outA};
}

Colour lerp(Colour a, Colour b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Coverage of a shape given by its signed distance (negative inside), with a
// one-pixel soft edge.
double cover(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

double circle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

double roundedBox(double x, double y, double x0, double y0, double x1, double y1, double radius)
{
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

struct Pt {
    double x, y;
};

// Signed distance to a closed polygon (negative inside, even-odd rule).
double polygon(double x, double y, const std::vector<Pt>& p)
{
    double d = 1e9;
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        double ex = p[i].x - p[j].x, ey = p[i].y - p[j].y;
        double wx = x - p[j].x, wy = y - p[j].y;
        double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        if (((p[i].y > y) != (p[j].y > y)) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Distance to a segment, for strokes.
double segment(double x, double y, Pt a, Pt b)
{
    double ex = b.x - a.x, ey = b.y - a.y;
    double t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    return std::hypot(x - a.x - ex * t, y - a.y - ey * t);
}

using Picture = std::function<Colour(double x, double y)>;

// Writes a 32-bit PNG, sampling the picture at pixel centres.
bool writePng(const std::string& path, int w, int h, const Picture& picture)
{
    auto byte = [](double v) { return static_cast<BYTE>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return picturefile::write(path, w, h, FIF_PNG, PNG_Z_BEST_COMPRESSION, "demo_ui_media", [&](int x, int y) {
        Colour c = picture(x + 0.5, y + 0.5);
        return picturefile::Bytes{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    });
}

const Colour kClear{0, 0, 0, 0};
const Colour kInk{0.12, 0.07, 0.16, 1};          // dark plum outlines
const Colour kGold{0.93, 0.80, 0.42, 1};
const Colour kPaleGold{1.0, 0.93, 0.66, 1};
const Colour kWood{0.30, 0.18, 0.22, 1};
const Colour kWoodLight{0.46, 0.30, 0.32, 1};
const Colour kPaper{0.93, 0.88, 0.76, 1};

// A shape filled with fill and outlined with kInk, `outline` pixels wide.
Colour outlined(Colour below, double distance, Colour fill, double outline = 1.6)
{
    Colour c = over(below, kInk, cover(distance));
    return over(c, fill, cover(distance + outline));
}

// Cursors: 48 x 48, drawn so that the pointing tip sits at the centre (the
// game puts a cursor's centre on the mouse).
Colour cursorArrow(double x, double y)
{
    const double ox = 24, oy = 24;
    std::vector<Pt> arrow = {{0, 0}, {0, 19}, {4.8, 14.8}, {8.4, 22.5}, {11.6, 21}, {8.1, 13.6}, {14, 13.6}};
    for (Pt& p : arrow) p = {p.x + ox, p.y + oy};
    return outlined(kClear, polygon(x, y, arrow), kPaleGold);
}

Colour cursorHand(double x, double y)
{
    const double ox = 24, oy = 24;
    double finger = roundedBox(x, y, ox - 3, oy, ox + 3, oy + 14, 3);
    double palm = roundedBox(x, y, ox - 4, oy + 9, ox + 14, oy + 23, 5);
    double thumb = roundedBox(x, y, ox - 9, oy + 11, ox - 1, oy + 17, 3);
    double hand = std::min(std::min(finger, palm), thumb);
    Colour c = outlined(kClear, hand, kPaleGold);
    // Knuckle creases.
    for (double k : {ox + 6.5, ox + 10.5})
        c = over(c, kInk, 0.7 * cover(segment(x, y, {k, oy + 10}, {k, oy + 15}) - 0.5));
    return c;
}

Colour cursorClose(double x, double y)
{
    Colour c = outlined(kClear, circle(x, y, 24, 24, 12), Colour{0.55, 0.12, 0.14, 1});
    double cross = std::min(segment(x, y, {19, 19}, {29, 29}), segment(x, y, {29, 19}, {19, 29})) - 1.6;
    return over(c, kPaleGold, cover(cross));
}

// The inventory bar, 1024 x 124, at the bottom of the screen.
Colour inventoryBar(double x, double y)
{
    double shape = roundedBox(x, y, 2, 6, 1022, 130, 18);
    Colour grain = lerp(kWood, kWoodLight, 0.5 + 0.5 * std::sin(y * 0.21 + std::sin(x * 0.013) * 3));
    Colour c = outlined(kClear, shape, lerp(grain, kWood, 0.55), 3);
    // A gilded rim along the top edge.
    c = over(c, kGold, 0.8 * cover(std::fabs(y - 12) - 1.2) * cover(shape + 6));
    // Seven item slots between the scroll arrows, where the bar lays its
    // items out: 80 x 64 from (170 + 88 k, 51).
    for (int i = 0; i < 7; ++i) {
        double x0 = 170 + i * 88;
        double slot = roundedBox(x, y, x0 - 2, 46, x0 + 82, 120, 10);
        c = over(c, Colour{0.08, 0.04, 0.08, 0.55}, cover(slot));
    }
    return c;
}

Colour arrowButton(double x, double y, bool right, bool hover)
{
    const std::vector<Pt> tri =
        right ? std::vector<Pt>{{12, 8}, {32, 20}, {12, 32}} : std::vector<Pt>{{28, 8}, {8, 20}, {28, 32}};
    Colour c = kClear;
    if (hover) c = over(c, Colour{1, 0.9, 0.5, 0.35}, cover(circle(x, y, 20, 20, 19)));
    return outlined(c, polygon(x, y, tri), hover ? kPaleGold : kGold);
}

Colour menuButton(double x, double y, bool hover)
{
    Colour c = outlined(kClear, roundedBox(x, y, 2, 2, 108, 30, 10), hover ? kWoodLight : kWood, 2);
    for (double ly : {10.0, 16.0, 22.0})
        c = over(c, hover ? kPaleGold : kGold, cover(segment(x, y, {40, ly}, {70, ly}) - 1.3));
    return c;
}

// The hint button: a small lantern on a plate, 90 x 30. The bar places it
// at (904, 92), at the foot of the screen, where 30 pixels of it show.
Colour hintButton(double x, double y, int state)  // 0 disabled, 1 normal, 2 hover
{
    Colour plate = state == 0 ? Colour{0.32, 0.30, 0.32, 1} : state == 2 ? kWoodLight : kWood;
    Colour c = outlined(kClear, roundedBox(x, y, 3, 2, 87, 29, 9), plate, 2.5);
    Colour glass = state == 0 ? Colour{0.5, 0.5, 0.5, 1} : state == 2 ? kPaleGold : kGold;
    c = outlined(c, roundedBox(x, y, 37, 9, 53, 26, 5), glass);
    c = outlined(c, roundedBox(x, y, 40, 5, 50, 9, 1.5), plate);
    if (state != 0) c = over(c, Colour{1, 1, 0.85, 0.8}, cover(circle(x, y, 45, 17.5, 3.5)));
    return c;
}

Colour bookButton(double x, double y, bool hover)
{
    Colour c = kClear;
    if (hover) c = over(c, Colour{1, 0.9, 0.5, 0.3}, cover(roundedBox(x, y, 0, 0, 100, 56, 16)));
    c = outlined(c, roundedBox(x, y, 22, 10, 78, 48, 4), Colour{0.42, 0.16, 0.20, 1}, 2);
    c = over(c, kPaper, cover(roundedBox(x, y, 26, 12, 76, 17, 1)));
    return over(c, kGold, cover(segment(x, y, {50, 22}, {50, 42}) - 1.2));
}

// Full-screen books, 1024 x 768, drawn above a dimmed scene.
Colour guidebook(double x, double y)
{
    Colour c = outlined(kClear, roundedBox(x, y, 90, 80, 934, 660, 24), Colour{0.36, 0.14, 0.18, 1}, 3);
    for (int page = 0; page < 2; ++page) {
        double x0 = page == 0 ? 112 : 516, x1 = page == 0 ? 508 : 912;
        double d = roundedBox(x, y, x0, 96, x1, 644, 10);
        // Darker towards the spine, where the pages curve away.
        double shade = page == 0 ? 1 - (x - x0) / (x1 - x0) : (x - x0) / (x1 - x0);
        c = over(c, lerp(kPaper, Colour{0.80, 0.72, 0.58, 1}, 1 - shade * 4), cover(d));
    }
    return over(c, kInk, cover(std::fabs(x - 512) - 1.5) * cover(roundedBox(x, y, 90, 96, 934, 644, 0)));
}

// The medal book's settings stand where the game looks for the medal under
// the mouse: seven columns, three rows.
const double kMedalColumns[7] = {205.5, 304, 404, 504.5, 605.5, 705.5, 805.5};
const double kMedalRows[3] = {136.5, 277.5, 464.5};
// The top-left corner the game draws each medal's picture at.
const Pt kMedalCorners[21] = {{165, 97},  {162, 232}, {151, 410}, {266, 93},  {257, 232}, {251, 410}, {362, 98},
                              {356, 232}, {351, 410}, {462, 92},  {456, 232}, {457, 419}, {560, 96},  {555, 232},
                              {546, 410}, {660, 93},  {656, 232}, {649, 410}, {761, 93},  {755, 232}, {750, 410}};
// Each rule's colour (mini-games, finds, hints, scenes without hints,
// collectibles, chapter time, scenes in a row, scene time).
Colour medalColour(int medal)
{
    static const Colour colours[] = {{0.80, 0.35, 0.30, 1}, {0.35, 0.65, 0.85, 1}, {0.45, 0.75, 0.40, 1},
                                     {0.75, 0.55, 0.90, 1}, {0.95, 0.75, 0.30, 1}, {0.40, 0.80, 0.75, 1},
                                     {0.90, 0.50, 0.70, 1}};
    return colours[medal / 3];
}

Colour medalBook(double x, double y)
{
    Colour c = outlined(kClear, roundedBox(x, y, 90, 60, 934, 620, 24), Colour{0.16, 0.12, 0.26, 1}, 3);
    c = over(c, kGold, cover(std::fabs(roundedBox(x, y, 110, 80, 914, 600, 14)) - 1.5));
    // Empty settings for the 21 medals.
    for (double cy : kMedalRows)
        for (double cx : kMedalColumns) {
            c = over(c, Colour{0.05, 0.03, 0.10, 0.7}, cover(circle(x, y, cx, cy, 36)));
            c = over(c, kGold, 0.6 * cover(std::fabs(circle(x, y, cx, cy, 36)) - 1.2));
        }
    return c;
}

// Medal m's picture: a disc in its rule's colour with its rank (one to three
// rings), centred on its setting from the corner the game draws it at.
Colour medal(double x, double y, int m, double w, double h)
{
    const double cx = w / 2, cy = h / 2;
    const Colour tint = medalColour(m);
    Colour c = outlined(kClear, circle(x, y, cx, cy, 33), kGold, 2.5);
    c = over(c, tint, cover(circle(x, y, cx, cy, 26)));
    for (int ring = 0; ring <= m % 3; ++ring)
        c = over(c, kPaleGold, cover(std::fabs(circle(x, y, cx, cy, 8 + 6 * ring)) - 1.2));
    return c;
}

// The notice that slides in when a medal is won: a plate with the medal and
// the words.
Colour medalNotice(double x, double y, int m, const std::vector<stroketext::Segment>& words)
{
    Colour c = outlined(kClear, roundedBox(x, y, 2, 2, 324, 78, 14), Colour{0.16, 0.12, 0.26, 0.95}, 2.5);
    c = over(c, kGold, cover(std::fabs(roundedBox(x, y, 8, 8, 318, 72, 10)) - 1));
    c = over(c, medal(x - 8, y - 2, m, 76, 76), 1.0);
    return over(c, kPaleGold, cover(stroketext::distanceTo(words, x, y) - 1.4));
}

Colour pageButton(double x, double y, bool next, bool hover)
{
    const std::vector<Pt> corner =
        next ? std::vector<Pt>{{6, 34}, {34, 6}, {34, 34}} : std::vector<Pt>{{6, 6}, {34, 34}, {6, 34}};
    return outlined(kClear, polygon(x, y, corner), hover ? kPaleGold : kGold);
}

Colour medalButton(double x, double y, bool hover)
{
    Colour c = kClear;
    if (hover) c = over(c, Colour{1, 0.9, 0.5, 0.3}, cover(circle(x, y, 30, 30, 29)));
    std::vector<Pt> ribbon = {{20, 6}, {40, 6}, {36, 26}, {24, 26}};
    c = outlined(c, polygon(x, y, ribbon), Colour{0.55, 0.12, 0.14, 1});
    return outlined(c, circle(x, y, 30, 36, 16), hover ? kPaleGold : kGold, 2);
}

// The hint recharge bar (slides inside its mask), its full glow and its frame.
Colour hintBar(double x, double y)
{
    return over(kClear, lerp(kPaleGold, Colour{0.85, 0.55, 0.18, 1}, y / 60), cover(roundedBox(x, y, 1, 1, 29, 59, 6)));
}

Colour hintBarFull(double x, double y)
{
    double d = roundedBox(x, y, 11, 11, 41, 71, 8);
    return over(kClear, Colour{1, 0.9, 0.5, 1}, std::exp(-std::max(d, 0.0) / 5) * 0.8);
}

Colour hintBarMask(double x, double y)
{
    double frame = roundedBox(x, y, 2, 2, 58, 98, 10);
    double window = roundedBox(x, y, 8, 16, 30, 78, 5);
    return outlined(kClear, std::max(frame, -window), kWood, 2);
}

// Particles: soft round sprites, additive-looking by their falloff.
Colour softDot(double x, double y, double size, Colour c, double sharpness)
{
    double r = std::hypot(x - size / 2, y - size / 2) / (size / 2);
    return {c.r, c.g, c.b, c.a * std::pow(std::clamp(1 - r, 0.0, 1.0), sharpness)};
}

Colour magicStar(double x, double y)
{
    double a = std::atan2(y - 16, x - 16), r = std::hypot(x - 16, y - 16);
    double arm = 6 + 9 * std::pow(std::fabs(std::cos(a * 2)), 8);
    Colour c = over(kClear, Colour{0.85, 0.75, 1, 1}, cover(r - arm));
    return over(c, Colour{1, 1, 1, 1}, cover(r - 3));
}

// Screen-sized overlays.
Colour flat(Colour c) { return c; }

Colour penaltyVignette(double x, double y)
{
    double dx = (x - 512) / 512, dy = (y - 384) / 384;
    double edge = std::clamp(std::hypot(dx, dy) - 0.35, 0.0, 1.0);
    // Coarse steps keep the file small; the screen shows no banding at this strength.
    edge = std::round(edge * 24) / 24;
    return {0.85, 0.05, 0.05, 0.15 + 0.5 * edge};
}

Colour titlePlate(double x, double y)
{
    double fade = std::clamp(1 - y / 64, 0.0, 1.0);
    double sides = std::clamp(1 - std::fabs(x - 512) / 512, 0.0, 1.0);
    double a = std::round(0.8 * fade * std::sqrt(sides) * 32) / 32;
    return {0.06, 0.03, 0.08, a};
}

struct Output {
    const char* file;
    int w, h;
    Picture picture;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_ui_media OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/GRAPH/INTERFACE/";
    using namespace std::placeholders;
    const std::vector<Output> outputs = {
        {"cursorDefault.png", 48, 48, cursorArrow},
        {"cursorHand.png", 48, 48, cursorHand},
        {"cursorClose.png", 48, 48, cursorClose},
        {"invBackground.png", 1024, 124, inventoryBar},
        {"invScrollLeft.png", 40, 40, std::bind(arrowButton, _1, _2, false, false)},
        {"invScrollLeft_h.png", 40, 40, std::bind(arrowButton, _1, _2, false, true)},
        {"invScrollRight.png", 40, 40, std::bind(arrowButton, _1, _2, true, false)},
        {"invScrollRight_h.png", 40, 40, std::bind(arrowButton, _1, _2, true, true)},
        {"invMenuButton.png", 110, 32, std::bind(menuButton, _1, _2, false)},
        {"invMenuButton_h.png", 110, 32, std::bind(menuButton, _1, _2, true)},
        {"invSquareDisabledButton.png", 90, 30, std::bind(hintButton, _1, _2, 0)},
        {"invSquareButton.png", 90, 30, std::bind(hintButton, _1, _2, 1)},
        {"invSquareButton_h.png", 90, 30, std::bind(hintButton, _1, _2, 2)},
        {"invBookButton.png", 100, 56, std::bind(bookButton, _1, _2, false)},
        {"invBookButton_h.png", 100, 56, std::bind(bookButton, _1, _2, true)},
        {"invBook.png", 1024, 768, guidebook},
        {"invBookPreviousPage.png", 40, 40, std::bind(pageButton, _1, _2, false, false)},
        {"invBookPreviousPage_h.png", 40, 40, std::bind(pageButton, _1, _2, false, true)},
        {"invBookNextPage.png", 40, 40, std::bind(pageButton, _1, _2, true, false)},
        {"invBookNextPage_h.png", 40, 40, std::bind(pageButton, _1, _2, true, true)},
        {"achievements.png", 1024, 768, medalBook},
        {"invAchievementButton.png", 60, 60, std::bind(medalButton, _1, _2, false)},
        {"invAchievementButton_h.png", 60, 60, std::bind(medalButton, _1, _2, true)},
        {"invHintBar.png", 30, 60, hintBar},
        {"invHintBarFull.png", 52, 82, hintBarFull},
        {"invHintBarMask.png", 60, 100, hintBarMask},
        {"particle.png", 32, 32, std::bind(softDot, _1, _2, 32, Colour{1, 0.9, 0.6, 1}, 2.0)},
        {"particleAnti.png", 32, 32, std::bind(softDot, _1, _2, 32, Colour{0.6, 0.8, 1, 1}, 2.0)},
        {"particleGlow.png", 64, 64, std::bind(softDot, _1, _2, 64, Colour{1, 0.95, 0.7, 0.9}, 1.5)},
        {"particle2.png", 64, 64, std::bind(softDot, _1, _2, 64, Colour{1, 0.85, 0.45, 1.0}, 1.2)},
        {"particleDarken.png", 64, 64, std::bind(softDot, _1, _2, 64, Colour{0, 0, 0, 0.8}, 1.2)},
        {"particleMagic.png", 32, 32, magicStar},
        {"blackSmall.png", 1024, 644, std::bind(flat, Colour{0, 0, 0, 1})},
        {"blackLarge.png", 1024, 768, std::bind(flat, Colour{0, 0, 0, 1})},
        {"penaltyRed.png", 1024, 768, penaltyVignette},
        {"titleBackground.png", 1024, 64, titlePlate},
    };
    bool ok = true;
    for (const Output& o : outputs) ok = writePng(out + o.file, o.w, o.h, o.picture) && ok;
    const auto words = stroketext::layout("MEDAL WON", 206, 30, 20);
    for (int m = 0; m < 21; ++m) {
        const int w = static_cast<int>(std::lround(2 * (kMedalColumns[m / 3] - kMedalCorners[m].x)));
        const int h = static_cast<int>(std::lround(2 * (kMedalRows[m % 3] - kMedalCorners[m].y)));
        const std::string n = std::to_string(m + 1);
        ok = writePng(out + "MEDALS/medal" + n + ".png", w, h, std::bind(medal, _1, _2, m, w, h)) && ok;
        ok = writePng(out + "MEDALS/notice" + n + ".png", 326, 80, std::bind(medalNotice, _1, _2, m, words)) && ok;
    }
    return ok ? 0 : 1;
}
