// Writes the demo's menu movie, demo/GRAPH/MENU/lantern.swf: a hanging
// lantern whose flame flickers (a sprite of six frames) and whose glass
// lights up when the mouse is over it and flares while it is pressed (a
// button). Run by generators/make-demo-media.

#include "SwfWriter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int T = 20;
constexpr int W = 120, H = 170;

using swfw::Color;

// A closed outline of quadratic curves through the points, in pixels.
void blob(swfw::Shape& s, const std::vector<std::pair<double, double>>& pts)
{
    const size_t n = pts.size();
    auto mid = [&](size_t i) {
        const auto& a = pts[i % n];
        const auto& b = pts[(i + 1) % n];
        return std::make_pair((a.first + b.first) / 2, (a.second + b.second) / 2);
    };
    auto m0 = mid(n - 1);
    s.moveTo(static_cast<int32_t>(m0.first * T), static_cast<int32_t>(m0.second * T));
    for (size_t i = 0; i < n; ++i) {
        const auto m = mid(i);
        s.curveTo(static_cast<int32_t>(pts[i].first * T), static_cast<int32_t>(pts[i].second * T),
                  static_cast<int32_t>(m.first * T), static_cast<int32_t>(m.second * T));
    }
}

// The lantern's frame: hook, cap and base in dark iron with a brass rim line.
swfw::Shape ironwork()
{
    swfw::Shape s(3);
    s.fills.push_back(swfw::Fill::solid(Color{40, 34, 30, 255}));
    swfw::Line rim;
    rim.width = 2 * T;
    rim.color = Color{176, 138, 70, 255};
    s.lines.push_back(rim);
    s.style(0, 1, 1);
    // The hook: a ring at the top.
    blob(s, {{54, 2}, {66, 2}, {68, 12}, {60, 18}, {52, 12}});
    s.style(0, 1, 1);
    // The cap.
    s.moveTo(30 * T, 44 * T);
    s.lineTo(90 * T, 44 * T);
    s.curveTo(80 * T, 22 * T, 60 * T, 18 * T);
    s.curveTo(40 * T, 22 * T, 30 * T, 44 * T);
    s.style(0, 1, 1);
    // The base.
    s.rectangle(28 * T, 140 * T, 92 * T, 152 * T);
    s.style(0, 1, 1);
    s.rectangle(40 * T, 152 * T, 80 * T, 160 * T);
    return s;
}

// The glass between cap and base, filled with a radial glow of the given colours.
swfw::Shape glass(Color inner, Color outer)
{
    swfw::Shape s(3);
    const double size = 90.0 * T / 32768.0;
    s.fills.push_back(swfw::Fill::gradient(0x12, swfw::Matrix::scale(size, size * 1.3, 60 * T, 96 * T),
                                           {{0, inner}, {150, outer}, {255, Color{30, 24, 20, 230}}}));
    swfw::Line bar;
    bar.width = 3 * T;
    bar.color = Color{40, 34, 30, 255};
    s.lines.push_back(bar);
    s.style(0, 1, 1);
    s.rectangle(34 * T, 44 * T, 86 * T, 140 * T);
    s.style(0, 0, 1);
    s.moveTo(60 * T, 44 * T);
    s.lineTo(60 * T, 140 * T);
    return s;
}

// One flame picture: height and lean vary by frame.
swfw::Shape flame(double height, double lean)
{
    swfw::Shape s(3);
    const double size = 30.0 * T / 32768.0;
    s.fills.push_back(swfw::Fill::gradient(0x12, swfw::Matrix::scale(size, size * 1.6, 60 * T, 118 * T),
                                           {{0, Color{255, 255, 220, 255}}, {120, Color{255, 200, 60, 240}},
                                            {255, Color{230, 90, 20, 0}}}));
    s.style(0, 1, 0);
    const double top = 126 - height;
    s.moveTo(60 * T, 128 * T);
    s.curveTo(static_cast<int32_t>(48 * T), static_cast<int32_t>(124 * T), static_cast<int32_t>((54 + lean) * T),
              static_cast<int32_t>((top + 14) * T));
    s.curveTo(static_cast<int32_t>((58 + lean) * T), static_cast<int32_t>((top + 4) * T),
              static_cast<int32_t>((60 + lean * 1.5) * T), static_cast<int32_t>(top * T));
    s.curveTo(static_cast<int32_t>((66 + lean) * T), static_cast<int32_t>((top + 10) * T),
              static_cast<int32_t>((66 + lean * 0.5) * T), static_cast<int32_t>((top + 18) * T));
    s.curveTo(static_cast<int32_t>(72 * T), static_cast<int32_t>(124 * T), static_cast<int32_t>(60 * T),
              static_cast<int32_t>(128 * T));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : "demo";
    swfw::Tags t;
    t.background(Color{0, 0, 0, 255});
    t.shape(1, ironwork());
    t.shape(2, glass(Color{120, 80, 40, 200}, Color{70, 48, 30, 220}));     // unlit
    t.shape(3, glass(Color{255, 226, 140, 235}, Color{210, 140, 50, 225}));  // lit
    t.shape(4, glass(Color{255, 255, 235, 245}, Color{255, 190, 80, 235}));  // pressed

    // The flame: six pictures, one a frame, at the stage rate.
    const double heights[] = {22, 26, 24, 28, 23, 25}, leans[] = {0, 1.5, -1, 0.5, -1.5, 1};
    for (int i = 0; i < 6; ++i) t.shape(static_cast<uint16_t>(10 + i), flame(heights[i], leans[i]));
    swfw::Tags flicker;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) flicker.remove(1);
        swfw::Place p;
        p.character = 10 + i;
        flicker.place(p);
        flicker.showFrame();
    }
    t.tag(39, swfw::spriteBody(20, 6, flicker));

    // The hit area: the whole lantern body.
    swfw::Shape hit(3);
    hit.fills.push_back(swfw::Fill::solid(Color{0, 0, 0, 255}));
    hit.style(0, 1, 0);
    hit.rectangle(28 * T, 18 * T, 92 * T, 160 * T);
    t.shape(21, hit);

    // Glass by state; the flame burns in every visible state.
    t.tag(34, swfw::button2Body(30, {{1, 2, 1, {}}, {2, 3, 1, {}}, {4, 4, 1, {}}, {7, 20, 2, {}}, {8, 21, 3, {}}}));

    swfw::Place lantern;
    lantern.character = 30;
    lantern.depth = 1;
    t.place(lantern);
    swfw::Place frame;
    frame.character = 1;
    frame.depth = 2;
    t.place(frame);
    t.showFrame();

    // The lantern sways: eight frames of a small turn about its hook.
    const int frames = 8;
    for (int i = 1; i < frames; ++i) {
        const double a = 0.05 * std::sin(2 * 3.14159265358979323846 * i / frames);
        swfw::Matrix m;
        m.a = std::cos(a);
        m.b = std::sin(a);
        m.c = -std::sin(a);
        m.d = std::cos(a);
        // Keep the hook (60, 8) in place.
        m.tx = static_cast<int32_t>(60 * T - (m.a * 60 * T + m.c * 8 * T));
        m.ty = static_cast<int32_t>(8 * T - (m.b * 60 * T + m.d * 8 * T));
        for (int depth : {1, 2}) {
            swfw::Place sway;
            sway.depth = depth;
            sway.move = true;
            sway.hasMatrix = true;
            sway.matrix = m;
            t.place(sway);
        }
        t.showFrame();
    }

    const swfw::Bytes bytes = swfw::movie(t, W, H, 12, frames, true);
    const std::string dir = root + "/GRAPH/MENU";
    ::mkdir((root + "/GRAPH").c_str(), 0755);
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/lantern.swf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "demo_swf: cannot write %s\n", path.c_str());
        if (f) std::fclose(f);
        return 1;
    }
    std::fclose(f);
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return 0;
}
