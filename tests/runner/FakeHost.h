// A window host for headless tests: typing is scripted, each pump delivers the next scripted character into the
// console's ring, and everything the machine asks the window to do is recorded.
#pragma once

#include <string>
#include <vector>

#include "runner/ConsoleStream.h"
#include "runner/KeyStateTable.h"
#include "runner/Picture.h"
#include "runner/TerminalHost.h"
#include "runner/ViewerSink.h"

class FakeHost : public TerminalHost, public ViewerSink {
public:
    explicit FakeHost(ConsoleStream* console = nullptr) : m_console(console) {}

    // Characters to arrive one per pump, after which pumping reports that nothing more can come.
    void Type(const std::string& text) { m_typing += text; }

    bool PumpEvent() override {
        ++pumps;
        if (!m_console || m_next >= m_typing.size()) return false;
        m_console->Ring().Put(static_cast<uint8_t>(m_typing[m_next++]));
        return true;
    }
    void ConsoleChanged(std::size_t from) override { changes.push_back(from); }
    void ShowPicture(const Picture& picture) override {
        shownWidth = picture.Width();
        ++pictureShows;
    }
    void RedrawConsole() override { ++redraws; }
    ClientArea ClientSize() const override { return area; }
    void DrawChart(const ChartGeometry& chart) override { charts.push_back(chart); }
    int32_t KeyState(uint8_t virtualKey) const override { return keys.State(virtualKey); }
    void TypingLine(bool on) override { typing.push_back(on); }
    ViewerSink* Viewer() override { return withViewer ? this : nullptr; }
    void Send(uint32_t message, uint32_t wParam, int32_t lParam) override {
        viewerMessages.push_back({message, wParam, lParam});
    }

    struct Message {
        uint32_t message;
        uint32_t wParam;
        int32_t lParam;
    };

    int pumps = 0;
    std::vector<bool> typing;  // each TypingLine call
    std::vector<std::size_t> changes;
    int pictureShows = 0;
    int32_t shownWidth = 0;
    int redraws = 0;
    ClientArea area{544, 375};
    std::vector<ChartGeometry> charts;
    KeyStateTable keys;
    bool withViewer = false;
    std::vector<Message> viewerMessages;

private:
    ConsoleStream* m_console;
    std::string m_typing;
    std::size_t m_next = 0;
};
