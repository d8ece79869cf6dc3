// The window a TerminalMachine runs in, seen from the machine's side.
//
// The machine and the console model never talk to a toolkit: everything a window does for them goes through this
// interface. The Qt window implements it; the console host implements it with no-ops (showing a picture, redrawing and
// the chart draw nothing, every key reads as up). The chart arrives fully computed, so a host only paints what it gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Picture;
class ViewerSink;

// A point of the window's client area, in pixels from its top left corner.
struct ChartPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartLine {
    ChartPoint from;
    ChartPoint to;
    bool operator==(const ChartLine&) const = default;
};

// A label's text is drawn with its top left corner at `at`.
struct ChartLabel {
    ChartPoint at;
    std::string text;
    bool operator==(const ChartLabel&) const = default;
};

// Everything the chart consists of, in the order it is drawn: the two axes with their arrow heads, then for each of
// the five levels (from -2 to 2) its label and its dashes, then the data as one polyline.
struct ChartGeometry {
    std::vector<ChartLine> axes;
    std::vector<ChartLabel> labels;
    std::vector<ChartLine> gridDashes;
    std::vector<ChartPoint> polyline;
};

struct ClientArea {
    int32_t width = 0;
    int32_t height = 0;
};

class TerminalHost {
public:
    virtual ~TerminalHost() = default;

    // Handles at most one pending window event and never blocks. Returns false when no event can ever arrive again
    // (a headless host whose input has ended), so that a reader waiting for typing gives up instead of spinning.
    virtual bool PumpEvent() = 0;

    // The console text changed from byte `from` on (ConsoleStream::Text()); the window replaces its text from there,
    // puts the caret at the end and scrolls to it.
    virtual void ConsoleChanged(std::size_t from) = 0;

    // Paints `picture` stretched over the whole client area, over the console; it stays until RedrawConsole.
    virtual void ShowPicture(const Picture& picture) = 0;

    // Hides the console control and shows it again, which repaints it over any picture or chart.
    virtual void RedrawConsole() = 0;

    // The size of the window's client area, which the chart's geometry is computed from.
    virtual ClientArea ClientSize() const = 0;

    // Paints the chart once, straight into the window; it stays until something paints over it.
    virtual void DrawChart(const ChartGeometry& chart) = 0;

    // 1 while the key with this Windows virtual-key code (0-255) is down, else 0.
    virtual int32_t KeyState(uint8_t virtualKey) const = 0;

    // A line input began (true) or ended (false): a window shows a text cursor meanwhile.
    virtual void TypingLine(bool /*typing*/) {}

    // Where texts for the outside diagnostics viewer go; none by default.
    virtual ViewerSink* Viewer() { return nullptr; }
};
