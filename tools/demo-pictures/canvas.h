#pragma once
// An RGB picture and the few painting operations that the demo pictures are made of.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace saver::demo {

struct Colour {
    float r, g, b;  // 0 to 255
};

// a at t = 0, b at t = 1.
Colour Mix(Colour a, Colour b, float t);
// Hue in turns (0 to 1), saturation and value 0 to 1.
Colour Hue(float turns, float saturation, float value);
// How much of a pixel a shape covers whose signed distance (positive inside) at the
// pixel's centre is d: a soft edge one pixel wide.
inline float Coverage(float d) { return std::clamp(d + 0.5f, 0.0f, 1.0f); }

// A closed polygon's signed distance: positive inside.
struct Point {
    float x, y;
};
float PolygonDistance(const std::vector<Point>& polygon, float x, float y);
// A star of the given number of points around (cx, cy), first point straight up.
std::vector<Point> Star(float cx, float cy, float outer, float inner, int points);

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), rgb_(size_t(width) * height * 3) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint8_t* Row(int y) const { return rgb_.data() + size_t(y) * width_ * 3; }

    // Sets every pixel to colour(x, y), the coordinates at the pixel's centre.
    template <class F>
    void Paint(F colour) {
        for (int y = 0; y < height_; ++y) {
            uint8_t* p = rgb_.data() + size_t(y) * width_ * 3;
            for (int x = 0; x < width_; ++x, p += 3) Store(p, colour(x + 0.5f, y + 0.5f));
        }
    }

    // Lays c over every pixel as far as cover(x, y) (0 to 1) says.
    template <class F>
    void Blend(Colour c, F cover) {
        for (int y = 0; y < height_; ++y) {
            uint8_t* p = rgb_.data() + size_t(y) * width_ * 3;
            for (int x = 0; x < width_; ++x, p += 3) {
                const float t = cover(x + 0.5f, y + 0.5f);
                if (t > 0) Store(p, Mix(Colour{float(p[0]), float(p[1]), float(p[2])}, c, std::min(t, 1.0f)));
            }
        }
    }

private:
    static void Store(uint8_t* p, Colour c) {
        p[0] = Byte(c.r);
        p[1] = Byte(c.g);
        p[2] = Byte(c.b);
    }
    static uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

    int width_, height_;
    std::vector<uint8_t> rgb_;
};

}  // namespace saver::demo
