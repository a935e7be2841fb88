// demo-pictures OUTDIR: paints the demo saver's pictures and writes them as JPEG
// files into OUTDIR (demo/demo.json names them).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "canvas.h"
#include "jpeg_file.h"

namespace {

using namespace saver::demo;

constexpr float kPi = 3.14159265f;

float Dist(float x, float y, float cx, float cy) { return std::hypot(x - cx, y - cy); }

// A fixed pseudo-random number 0 to 1 for a cell, so the pictures never change.
float Noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Start-up picture: night turning to dawn, a rising sun behind three rings.
void Startup(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Paint([&](float x, float y) {
        const Colour sky = Mix({8, 14, 48}, {24, 110, 140}, y / h);
        const float glow = std::exp(-Dist(x, y, w / 2, h * 0.78f) / (h * 0.35f));
        return Mix(sky, {255, 196, 90}, glow * 0.85f);
    });
    c.Blend({255, 230, 150}, [&](float x, float y) { return Coverage(h * 0.16f - Dist(x, y, w / 2, h * 0.78f)); });
    for (int k = 0; k < 3; ++k) {
        const float r = h * (0.26f + 0.1f * k);
        c.Blend(Hue(0.08f + 0.06f * k, 0.6f, 1.0f),
                [&](float x, float y) { return 0.7f * Coverage(2.0f - std::fabs(Dist(x, y, w / 2, h * 0.78f) - r)); });
    }
}

// Placed and centred: a sunset over the sea.
void Sunset(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height()), horizon = h * 0.6f;
    c.Paint([&](float x, float y) {
        if (y < horizon) {
            const float t = y / horizon;
            return t < 0.6f ? Mix({40, 30, 96}, {236, 110, 70}, t / 0.6f)
                            : Mix({236, 110, 70}, {255, 204, 120}, (t - 0.6f) / 0.4f);
        }
        const float t = (y - horizon) / (h - horizon);
        const float shimmer = 0.5f + 0.5f * std::sin(y * 0.9f + std::sin(x * 0.05f) * 3);
        const float path = std::exp(-std::fabs(x - w / 2) / (40 + 200 * t)) * shimmer;
        return Mix(Mix({30, 60, 110}, {8, 20, 50}, t), {255, 190, 110}, path * 0.8f);
    });
    c.Blend({255, 236, 170},
            [&](float x, float y) { return y < horizon ? Coverage(90 - Dist(x, y, w / 2, horizon)) : 0.0f; });
}

// Tiled: a checker of two tones with a disc in every cell; it repeats seamlessly.
void Tile(Canvas& c) {
    const float s = float(c.Width()) / 2;
    c.Paint([&](float x, float y) {
        const bool dark = (int(x / s) + int(y / s)) % 2;
        return dark ? Colour{34, 60, 92} : Colour{52, 96, 132};
    });
    c.Blend({240, 170, 60}, [&](float x, float y) {
        const float cx = (std::floor(x / s) + 0.5f) * s, cy = (std::floor(y / s) + 0.5f) * s;
        return Coverage(s * 0.3f - Dist(x, y, cx, cy));
    });
}

// Staggered by rows: one brick with its mortar, so shifted rows make a wall.
void Brick(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Paint([&](float x, float y) {
        if (x > w - 6 || y > h - 6) return Colour{200, 196, 186};
        const float grain = Noise(int(x / 3), int(y / 3)) * 30;
        return Mix(Colour{150 + grain, 58 + grain / 2, 40}, Colour{110, 40, 30}, y / h);
    });
}

// Full screen on its colour: a shaded orb on the same dark purple as the screen.
void Orb(Canvas& c) {
    const float w = float(c.Width()), r = w * 0.42f;
    const Colour back{48, 16, 72};
    c.Paint([&](float x, float y) {
        const float d = Dist(x, y, w / 2, w / 2);
        if (d > r) return back;
        const float light = std::max(0.0f, 1 - Dist(x, y, w * 0.38f, w * 0.36f) / (r * 1.5f));
        return Mix(Colour{60, 20, 140}, Colour{150, 220, 255}, light);
    });
    c.Blend(back, [&](float x, float y) { return 1 - Coverage(r - Dist(x, y, w / 2, w / 2)); });
    c.Blend({255, 255, 255},
            [&](float x, float y) { return 0.8f * Coverage(r * 0.12f - Dist(x, y, w * 0.36f, w * 0.33f)); });
}

// Larger than small screens: bands of waves.
void Waves(Canvas& c) {
    const float h = float(c.Height());
    c.Paint([&](float x, float y) {
        const float wave = y / h * 9 + 0.6f * std::sin(x * 0.012f + y * 0.004f) + 0.3f * std::sin(x * 0.031f);
        const float band = wave - std::floor(wave);
        const Colour deep = Hue(0.5f + 0.05f * std::floor(wave) / 9, 0.8f, 0.35f + 0.5f * y / h);
        return Mix(deep, {230, 250, 255}, band > 0.92f ? (band - 0.92f) / 0.08f : 0.0f);
    });
}

// Offset from the centre: rings of two centres that interfere.
void Rings(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Paint([&](float x, float y) {
        const float a = Dist(x, y, w * 0.35f, h * 0.5f), b = Dist(x, y, w * 0.65f, h * 0.5f);
        const float v = 0.5f + 0.5f * std::sin((a + b) * 0.09f) * std::cos((a - b) * 0.05f);
        return Hue((a + b) / (w * 2.5f), 0.7f, 0.25f + 0.7f * v);
    });
}

// Staggered by columns: fish scales.
void Scales(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height()), r = w / 2;
    c.Paint([&](float x, float y) {
        const float row = std::floor(y / r);
        const float d = Dist(x, y, r, (row + 1) * r);
        const float t = std::clamp(d / r, 0.0f, 1.0f);
        return Mix(Hue(0.3f + 0.1f * (row / (h / r)), 0.6f, 0.9f), Colour{10, 40, 30}, t * t);
    });
}

// A night sky with stars and a curtain of light.
void Aurora(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Paint([&](float x, float y) {
        Colour sky = Mix({4, 6, 24}, {16, 30, 60}, y / h);
        if (Noise(int(x), int(y)) > 0.9985f) sky = {255, 255, 240};
        const float curtain = h * 0.35f + 60 * std::sin(x * 0.01f) + 25 * std::sin(x * 0.037f);
        // Streaks rise high above the curtain's lower edge and fade fast below it.
        const float reach = y < curtain ? std::exp((y - curtain) / 110) : std::exp((curtain - y) / 12);
        const float glow = reach * (0.55f + 0.45f * std::sin(x * 0.11f + std::sin(x * 0.023f) * 4));
        return Mix(sky, Mix({60, 255, 140}, {170, 80, 255}, x / w), glow);
    });
}

// The configuration dialog's banner.
void Banner(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Paint([&](float x, float y) { return Mix(Mix({20, 40, 90}, {30, 120, 150}, x / w), {8, 14, 40}, y / h * 0.5f); });
    for (int k = 0; k < 4; ++k) {
        c.Blend(Hue(0.1f + 0.2f * k, 0.7f, 1.0f),
                [&](float x, float y) { return Coverage(h * 0.22f - Dist(x, y, h * 0.5f + k * h * 0.45f, h * 0.5f)); });
    }
    c.Blend({255, 255, 255}, [&](float x, float y) {
        return x > h * 2.4f ? 0.5f * Coverage(1.5f - std::fabs(y - h * 0.5f - 6 * std::sin(x * 0.05f))) : 0.0f;
    });
}

// Logo pictures and their masks: black where the logo is, white where the
// background shows through.
float StarShape(float x, float y, float w) {
    static const std::vector<Point> star = Star(80, 84, 76, 32, 5);
    return PolygonDistance(star, x * 160 / w, y * 160 / w) * w / 160;
}

void StarLogo(Canvas& c) {
    const float w = float(c.Width());
    c.Paint([&](float x, float y) {
        const float inside = StarShape(x, y, w);
        if (inside <= 0) return Colour{0, 0, 0};
        return Mix(Colour{255, 226, 90}, Colour{205, 105, 15}, std::clamp(1 - inside / 18, 0.0f, 1.0f));
    });
}

void StarMask(Canvas& c) {
    const float w = float(c.Width());
    c.Paint([&](float x, float y) { return StarShape(x, y, w) > 0 ? Colour{0, 0, 0} : Colour{255, 255, 255}; });
}

float RingShape(float x, float y, float w) { return w * 0.14f - std::fabs(Dist(x, y, w / 2, w / 2) - w * 0.3f); }

void RingLogo(Canvas& c) {
    const float w = float(c.Width());
    c.Paint([&](float x, float y) {
        if (RingShape(x, y, w) <= 0) return Colour{0, 0, 0};
        const float angle = std::atan2(y - w / 2, x - w / 2) / (2 * kPi);
        return Hue(angle, 0.75f, 0.7f + 0.3f * RingShape(x, y, w) / (w * 0.14f));
    });
}

void RingMask(Canvas& c) {
    const float w = float(c.Width());
    c.Paint([&](float x, float y) { return RingShape(x, y, w) > 0 ? Colour{0, 0, 0} : Colour{255, 255, 255}; });
}

struct Picture {
    const char* name;
    int width, height;
    void (*paint)(Canvas&);
};

const Picture kPictures[] = {
    {"startup.jpg", 480, 270, Startup},    {"config.jpg", 311, 69, Banner},
    {"bg-sunset.jpg", 800, 600, Sunset},   {"bg-tile.jpg", 128, 128, Tile},
    {"bg-brick.jpg", 160, 80, Brick},      {"bg-orb.jpg", 320, 320, Orb},
    {"bg-waves.jpg", 1024, 768, Waves},    {"bg-rings.jpg", 640, 400, Rings},
    {"bg-scales.jpg", 96, 144, Scales},    {"bg-aurora.jpg", 720, 480, Aurora},
    {"logo-star.jpg", 160, 160, StarLogo}, {"logo-star-mask.jpg", 160, 160, StarMask},
    {"logo-ring.jpg", 160, 160, RingLogo}, {"logo-ring-mask.jpg", 160, 160, RingMask},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-pictures OUTDIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::u8path(argv[1]);
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const Picture& picture : kPictures) {
        Canvas canvas(picture.width, picture.height);
        picture.paint(canvas);
        const std::string path = (folder / picture.name).u8string();
        if (!WriteJpeg(canvas, path, 90)) {
            std::fprintf(stderr, "demo-pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("demo-pictures: %zu pictures in %s\n", sizeof kPictures / sizeof kPictures[0], argv[1]);
    return 0;
}
