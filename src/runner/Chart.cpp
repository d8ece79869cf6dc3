#include "runner/Chart.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Coordinates and labels are truncated toward zero. Values beyond what a window can show (a point far outside the
// ranges, a range so small that the quotient overflows) are held at this bound instead of overflowing an integer.
constexpr double kCoordinateLimit = 1.0e6;
constexpr double kLabelLimit = 2147483647.0;

int32_t Truncate(double value, double limit) {
    if (std::isnan(value)) return 0;
    if (value > limit) value = limit;
    if (value < -limit) value = -limit;
    return static_cast<int32_t>(value);
}

int32_t Coordinate(double value) { return Truncate(value, kCoordinateLimit); }

void AddAxes(ChartGeometry& chart, int32_t w, int32_t h) {
    const ChartPoint arrowTip{Coordinate(w * 0.99 + 10), h / 2};
    const int32_t arrowBack = Coordinate(w * 0.99 + 3);
    chart.axes.push_back({{4, h / 2}, arrowTip});
    chart.axes.push_back({arrowTip, {arrowBack, h / 2 - 4}});
    chart.axes.push_back({arrowTip, {arrowBack, h / 2 + 4}});
    chart.axes.push_back({{4, h}, {4, 0}});
    chart.axes.push_back({{4, 0}, {0, 7}});
    chart.axes.push_back({{4, 0}, {8, 7}});
}

// Five levels, from -2 to 2 half ranges: a label at the left and a dashed line across.
void AddLevels(ChartGeometry& chart, int32_t w, int32_t h, float yRange) {
    for (int32_t i = -2; i <= 2; ++i) {
        const int32_t y = h / 2 - i * h / 4;
        const int32_t value = Truncate(i * yRange * 0.5, kLabelLimit);
        chart.labels.push_back({{9, y}, std::to_string(value)});
        for (int64_t j = 0; j < 60; j += 2) {
            const int32_t x0 = int32_t(j * w * 9 / 600 + 4);
            const int32_t x1 = int32_t((j + 1) * w * 9 / 600 + 4);
            chart.gridDashes.push_back({{x0, y}, {x1, y}});
        }
    }
}

// The two strokes of the y axis's arrow head, as AddAxes puts them.
constexpr std::size_t kYArrowStrokes[] = {4, 5};
// How far a label stays from the arrow head.
constexpr int32_t kLabelGap = 3;

// The smallest box holding both strokes of the y axis's arrow head; an empty box when there is none.
ChartBox YArrowBox(const ChartGeometry& chart) {
    if (chart.axes.size() <= kYArrowStrokes[1]) return ChartBox{};
    int32_t left = chart.axes[kYArrowStrokes[0]].from.x, right = left;
    int32_t top = chart.axes[kYArrowStrokes[0]].from.y, bottom = top;
    for (std::size_t stroke : kYArrowStrokes) {
        for (const ChartPoint& p : {chart.axes[stroke].from, chart.axes[stroke].to}) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
    }
    return ChartBox{left, top, right - left + 1, bottom - top + 1};
}

bool Overlap(int32_t start, int32_t length, int32_t otherStart, int32_t otherLength) {
    return start < otherStart + otherLength && otherStart < start + length;
}

// Moves `start` so that [start, start + length) lies in [low, low + room) where it fits; the low end wins.
int32_t HoldInside(int32_t start, int32_t length, int32_t low, int32_t room) {
    return std::max(low, std::min(start, low + room - length));
}

}  // namespace

ChartPoint Chart::PlaceLabel(const ChartGeometry& chart, const ChartLabel& label, ClientArea size, ChartBox visible) {
    ChartPoint at{HoldInside(label.at.x, size.width, visible.x, visible.width),
                  HoldInside(label.at.y, size.height, visible.y, visible.height)};
    const ChartBox arrow = YArrowBox(chart);
    if (arrow.width > 0 &&
        Overlap(at.x, size.width, arrow.x - kLabelGap, arrow.width + 2 * kLabelGap) &&
        Overlap(at.y, size.height, arrow.y - kLabelGap, arrow.height + 2 * kLabelGap))
        at.x = arrow.x + arrow.width + kLabelGap;
    return at;
}

ChartGeometry Chart::Compute(const std::vector<Point>& newestFirst, float xRange, float yRange, ClientArea area) {
    const int32_t h = area.height - 20;
    const int32_t w = area.width - 20;
    ChartGeometry chart;
    AddAxes(chart, w, h);
    AddLevels(chart, w, h, yRange);
    chart.polyline.push_back({area.width - 20, h / 2});
    for (const Point& p : newestFirst) {
        const float x = float(w) * p.x / xRange;
        const float y = float(h / 2) - float(h) * p.y / (2 * yRange);
        chart.polyline.push_back({Coordinate(x), Coordinate(y)});
    }
    return chart;
}

std::optional<ChartGeometry> Chart::AddPoint(float x, float y, float xRange, float yRange, ClientArea area) {
    if (!(yRange > 0.0f)) yRange = kDefaultYRange;
    if (!(xRange > 0.0f)) xRange = kDefaultXRange;
    if (m_drawn) return std::nullopt;
    m_points.push_back({x, y});
    if (x < xRange) return std::nullopt;

    const std::vector<Point> newestFirst(m_points.rbegin(), m_points.rend());
    ChartGeometry chart = Compute(newestFirst, xRange, yRange, area);
    m_points.clear();
    m_drawn = true;
    return chart;
}
