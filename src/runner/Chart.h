// The one-shot line chart: points are collected until the first one whose x reaches the x range, then the chart is
// computed once for the window's client area and never again in this process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runner/TerminalHost.h"

// A rectangle of the client area: its top left corner and its size, in pixels.
struct ChartBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class Chart {
public:
    static constexpr float kDefaultXRange = 1000.0f;
    static constexpr float kDefaultYRange = 2000.0f;

    // Adds one point with the ranges of its call. Returns the geometry to draw when this point completes the chart
    // (the points are then forgotten and the chart counts as drawn); otherwise nothing.
    std::optional<ChartGeometry> AddPoint(float x, float y, float xRange, float yRange, ClientArea area);

    bool Drawn() const { return m_drawn; }
    std::size_t PointCount() const { return m_points.size(); }

    // The chart of `points` (newest first) for a client area, with ranges already above 0.
    struct Point {
        float x;
        float y;
    };
    static ChartGeometry Compute(const std::vector<Point>& newestFirst, float xRange, float yRange, ClientArea area);

    // Where the top left corner of a label's text box of `size` goes: at the label's point, moved inside `visible`
    // (the part of the client area that no scroll bar or border covers) and a few pixels clear of the y axis's
    // arrow head. The computed geometry keeps the label's own point.
    static ChartPoint PlaceLabel(const ChartGeometry& chart, const ChartLabel& label, ClientArea size,
                                 ChartBox visible);

private:
    std::vector<Point> m_points;   // oldest first; drawn from the back
    bool m_drawn = false;
};
