// The one-shot line chart: points are collected until the first one whose x reaches the x range, then the chart is
// computed once for the window's client area and never again in this process.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "runner/TerminalHost.h"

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

private:
    std::vector<Point> m_points;   // oldest first; drawn from the back
    bool m_drawn = false;
};
