#include "canvas.h"

#include <cmath>

namespace saver::demo {

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Hue(float turns, float saturation, float value) {
    const float h = (turns - std::floor(turns)) * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float v = value * 255.0f;
    const float p = v * (1 - saturation), q = v * (1 - saturation * f), t = v * (1 - saturation * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

float PolygonDistance(const std::vector<Point>& polygon, float x, float y) {
    float nearest = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[j], b = polygon[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(x - a.x - ex * t, y - a.y - ey * t));
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
    }
    return inside ? nearest : -nearest;
}

std::vector<Point> Star(float cx, float cy, float outer, float inner, int points) {
    std::vector<Point> star;
    const float pi = 3.14159265f;
    for (int k = 0; k < points * 2; ++k) {
        const float angle = -pi / 2 + pi * k / points;
        const float r = k % 2 ? inner : outer;
        star.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return star;
}

}  // namespace saver::demo
