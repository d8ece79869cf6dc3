// The chart's geometry for a known client area, its default ranges, and that it is drawn once only.
#include <gtest/gtest.h>

#include <limits>

#include "runner/Chart.h"

namespace {

// Feeds points to a chart one at a time and checks the geometry it hands back. AddPoint returns
// nothing while the points stay below the x range; the point that reaches the range returns axes,
// labels, grid dashes and a polyline, after which the chart drops its points and accepts no more.
// The ranges and the client area are passed with each call, so the tests can vary them freely.
constexpr ClientArea kArea{544, 375};   // H = 355, W = 524

TEST(Chart, ComputesAxesLevelsAndData) {
    Chart chart;
    EXPECT_FALSE(chart.AddPoint(0, 0, 0, 0, kArea));
    EXPECT_FALSE(chart.AddPoint(500, 1000, 0, 0, kArea));
    const std::optional<ChartGeometry> drawn = chart.AddPoint(1000, -2000, 0, 0, kArea);   // ranges 1000 and 2000
    ASSERT_TRUE(drawn);

    const std::vector<ChartLine> axes = {
        {{4, 177}, {528, 177}}, {{528, 177}, {521, 173}}, {{528, 177}, {521, 181}},
        {{4, 355}, {4, 0}},     {{4, 0}, {0, 7}},         {{4, 0}, {8, 7}},
    };
    // Each axis is a shaft followed by two short strokes for its arrowhead. The x axis lies at
    // half the height, 355 / 2 = 177.
    EXPECT_EQ(drawn->axes, axes);

    const std::vector<ChartLabel> labels = {
        {{9, 354}, "-2000"}, {{9, 265}, "-1000"}, {{9, 177}, "0"}, {{9, 89}, "1000"}, {{9, 0}, "2000"},
    };
    EXPECT_EQ(drawn->labels, labels);

    // Five levels of 30 dashes, lowest level first. From the first dash to the 30th is 455 pixels
    // over 29 steps, not a whole step, so positions are rounded one by one and a dash is 7 or 8
    // pixels wide.
    ASSERT_EQ(drawn->gridDashes.size(), 5u * 30u);
    EXPECT_EQ(drawn->gridDashes.front(), (ChartLine{{4, 354}, {11, 354}}));
    EXPECT_EQ(drawn->gridDashes[29], (ChartLine{{459, 354}, {467, 354}}));
    EXPECT_EQ(drawn->gridDashes.back(), (ChartLine{{459, 0}, {467, 0}}));

    // The point (500, 1000) lands at x = 500 * 524 / 1000 = 262. Its y is 88 while the label for
    // 1000 sits at 89: the two round differently.
    const std::vector<ChartPoint> data = {{524, 177}, {524, 354}, {262, 88}, {0, 177}};   // start, newest first
    EXPECT_EQ(drawn->polyline, data);
    EXPECT_TRUE(chart.Drawn());
    EXPECT_EQ(chart.PointCount(), 0u);
}

TEST(Chart, IsDrawnOnceAndThenDiscardsPoints) {
    Chart chart;
    EXPECT_FALSE(chart.AddPoint(5, 1, 10, 10, kArea)) << "a point below the x range draws nothing";
    EXPECT_EQ(chart.PointCount(), 1u);
    EXPECT_TRUE(chart.AddPoint(10, 1, 10, 10, kArea));
    EXPECT_FALSE(chart.AddPoint(1, 1, 10, 10, kArea));
    EXPECT_FALSE(chart.AddPoint(20, 1, 10, 10, kArea));
    EXPECT_EQ(chart.PointCount(), 0u);
}

TEST(Chart, ReplacesRangesThatAreNotAboveZero) {
    // NaN compares false with everything, so a check written as range <= 0 would let it through.
    const float notAbove[] = {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float range : notAbove) {
        Chart chart;
        // 999 draws nothing and 1000 draws, which pins the replaced range from both sides.
        EXPECT_FALSE(chart.AddPoint(999, 0, range, range, kArea)) << range << ": x range becomes 1000";
        const std::optional<ChartGeometry> drawn = chart.AddPoint(1000, 0, range, range, kArea);
        ASSERT_TRUE(drawn) << range;
        EXPECT_EQ(drawn->labels.back().text, "2000") << range << ": y range becomes 2000";
    }
}

// A range that is above zero yet tiny, infinite ranges and huge points give coordinates held at a bound, never an
// overflowing conversion.
TEST(Chart, HoldsExtremeValuesAtABound) {
    const float tiny = 1e-38f, inf = std::numeric_limits<float>::infinity();
    Chart chart;
    const std::optional<ChartGeometry> drawn = chart.AddPoint(1, 1e30f, tiny, tiny, kArea);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->polyline[1], (ChartPoint{1000000, -1000000}));
    EXPECT_EQ(drawn->labels.front().text, "0");

    const std::optional<ChartGeometry> wide = Chart().AddPoint(inf, 5, 1, inf, kArea);
    ASSERT_TRUE(wide);
    // An infinite range must still give printable level values, and the middle level must stay 0
    // although zero times infinity is NaN.
    EXPECT_EQ(wide->labels.front().text, "-2147483647");
    EXPECT_EQ(wide->labels[2].text, "0");
    EXPECT_EQ(wide->polyline[1], (ChartPoint{1000000, 177}));

    const std::optional<ChartGeometry> small = Chart().AddPoint(1, 1, 1, 1, ClientArea{0, 0});
    ASSERT_TRUE(small) << "a client area smaller than the margins still gives a chart";
    EXPECT_EQ(small->axes[3], (ChartLine{{4, -20}, {4, 0}}));
}

// A label's text box goes at its point unless that puts it over the y axis's arrow head (it moves right, 3 pixels
// clear of the head) or out of the visible area (it moves back in, the top left corner winning when it cannot fit).
TEST(Chart, PlacesLabelsClearOfTheArrowHeadAndInsideTheVisibleArea) {
    const ChartGeometry chart = Chart::Compute({}, 1000, 2000, kArea);   // arrow head from (0, 0) to (8, 7)
    const ChartBox visible{1, 1, 527, 373};                               // a frame and a vertical scroll bar
    struct Case {
        const char* what;
        ChartPoint at;
        ClientArea size;
        ChartBox visible;
        ChartPoint placed;
    };
    const Case cases[] = {
        {"a middle label stays", {9, 177}, {20, 16}, visible, {9, 177}},
        {"the top label leaves the arrow head", {9, 0}, {30, 16}, visible, {12, 1}},
        {"below the arrow head's reach", {9, 11}, {30, 16}, visible, {9, 11}},
        {"just within its reach", {9, 10}, {30, 16}, visible, {12, 10}},
        {"the bottom label above a scroll bar", {9, 354}, {36, 16}, {1, 1, 527, 358}, {9, 343}},
        {"the bottom label that fits stays", {9, 354}, {36, 16}, visible, {9, 354}},
        {"past the right edge", {520, 100}, {30, 16}, visible, {498, 100}},
        {"taller than the area: at its top, and so beside the arrow head", {9, 100}, {30, 400}, visible, {12, 1}},
    };
    for (const Case& c : cases) {
        const ChartPoint placed = Chart::PlaceLabel(chart, ChartLabel{c.at, "x"}, c.size, c.visible);
        EXPECT_EQ(placed, c.placed) << c.what << ": " << placed.x << "," << placed.y;
    }
    EXPECT_EQ(Chart::PlaceLabel(ChartGeometry{}, ChartLabel{{9, 0}, "x"}, {30, 16}, visible), (ChartPoint{9, 1}))
        << "no axes, no arrow head to avoid";
}

}  // namespace
