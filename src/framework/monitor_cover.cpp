#include "framework/monitor_cover.h"

#include <algorithm>
#include <cstdint>

namespace saver {

namespace {

void AddOnce(std::vector<TRect>& rects, const TRect& r) {
    if (r.Empty()) return;
    if (std::find(rects.begin(), rects.end(), r) == rects.end()) rects.push_back(r);
}

}  // namespace

std::vector<TRect> CoverRects(const std::vector<MonitorArea>& monitors, const TRect& form) {
    std::vector<TRect> rects;
    for (const MonitorArea& monitor : monitors) {
        const TRect& m = monitor.Bounds;
        if (m.Empty()) continue;
        const TRect inside = Intersect(m, form);
        if (inside.Empty()) {
            AddOnce(rects, m);
            continue;
        }
        // Full-width bands above and below the form's part, then the two sides
        // between them.
        AddOnce(rects, Rect(m.Left, m.Top, m.Right, inside.Top));
        AddOnce(rects, Rect(m.Left, inside.Bottom, m.Right, m.Bottom));
        AddOnce(rects, Rect(m.Left, inside.Top, inside.Left, inside.Bottom));
        AddOnce(rects, Rect(inside.Right, inside.Top, m.Right, inside.Bottom));
    }
    return rects;
}

FullScreenLayout LayOutFullScreen(const std::vector<MonitorArea>& monitors) {
    const MonitorArea* flagged = nullptr;
    const MonitorArea* origin = nullptr;
    const MonitorArea* first = nullptr;
    for (const MonitorArea& monitor : monitors) {
        if (monitor.Bounds.Empty()) continue;
        if (!first) first = &monitor;
        if (!origin && monitor.Bounds.Left == 0 && monitor.Bounds.Top == 0) origin = &monitor;
        if (!flagged && monitor.Primary) flagged = &monitor;
    }
    const MonitorArea* show = flagged ? flagged : origin ? origin : first;
    if (!show) return {};
    return {show->Bounds, CoverRects(monitors, show->Bounds)};
}

TRect MonitorOf(const std::vector<MonitorArea>& monitors, const TRect& window) {
    const MonitorArea* best = nullptr;
    int64_t most = 0;
    for (const MonitorArea& monitor : monitors) {
        const TRect shared = Intersect(monitor.Bounds, window);
        if (shared.Empty()) continue;
        const int64_t area = int64_t{shared.Width()} * shared.Height();
        if (area > most) {
            most = area;
            best = &monitor;
        }
    }
    return best ? best->Bounds : LayOutFullScreen(monitors).Show;
}

bool PrimaryChanged(const std::vector<MonitorArea>& monitors, const TRect& form) {
    for (const MonitorArea& monitor : monitors)
        if (monitor.Primary && !(monitor.Bounds == form)) return true;
    return false;
}

}  // namespace saver
