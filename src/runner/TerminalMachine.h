// The runner's machine: a VirtualMachine whose console services, pictures and chart work in a terminal window.
//
// It keeps the inherited input hook and the services of the base output hook, and adds on top of them:
//   OUT 10-12  line input from the console stream (at most 249 characters of the line, the line feed included);
//              a read the stream refuses because its input has ended (Eof() nonzero) ends the run;
//   OUT 50-57  pictures in a PictureTable; OUT 54 shows one through the host;
//   OUT 58     redraw the console; OUT 59 random numbers; OUT 60 key states; OUT 61 the chart.
// Its run lets the host handle one window event whenever the tick counter has moved on by more than 200000 since the
// last time (looked at every few thousand instructions, and ending the run there when an interrupt signal came in),
// and turns the stop code of a normal end (1) into 0 once the run is over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner/Chart.h"
#include "runner/PictureTable.h"
#include "runner/TerminalHost.h"
#include "vm/VirtualMachine.h"

class CStream;

class TerminalMachine : public VirtualMachine {
public:
    static constexpr uint64_t kTicksPerEvent = 200000;
    // The stop code of a run ended at an event pump because the process was asked to stop (RunInterrupt.h).
    static constexpr int32_t kStopInterrupted = -1;
    // The stop code of a run ended by a read after the end of input (the console stream's Eof() turned nonzero).
    static constexpr int32_t kStopInputEnded = -2;
    // Instructions run between two looks at the tick counter: a few microseconds of work.
    static constexpr uint64_t kStepsPerPoll = 4096;
    // The pixels of all live pictures together: a picture that would take them past this is not made (as when
    // memory runs out), so a short loop of OUT 50 cannot take the whole process's memory.
    static constexpr std::size_t kMaxPictureBytes = std::size_t(256) << 20;

    // `console` is where OUT 10-12 read their lines (the window's ConsoleStream, or the console host's stream).
    // Both must outlive the machine.
    TerminalMachine(TerminalHost& host, CStream& console);
    ~TerminalMachine() override;

    void Reset() override;
    int32_t Run() override;
    void OutputHook(int32_t port, int32_t value) override;
    void ErrorHook(int32_t code) override;

    PictureTable& Pictures() { return m_pictures; }
    const Chart& ChartState() const { return m_chart; }
    // Where the read that found the input ended was (the address a run-time error there would name).
    uint32_t InputEndAddress() const { return m_inputEndAddress; }

    // Replaces the tick counter (tests drive the event pacing with it).
    using TickSource = uint64_t (*)();
    void SetTickSource(TickSource source) { m_ticks = source; }

protected:
    // OUT 10-12 read their line from the console stream: at most 249 characters, the line feed included.
    void ReadConsoleLine(char* buffer, int32_t size) override;

private:
    // The word at `offset` of the parameter block whose address is in r3 (0 where it lies outside memory).
    int32_t BlockWord(uint32_t offset) const;
    // Makes `picture` a blank 16-bit picture within the pixel budget; false (picture empty) when it cannot be.
    bool CreateCounted(Picture& picture, int32_t width, int32_t height);
    void NewPicture();
    void FreePicture();
    void LoadPicture();
    void CopyPicture();
    void ShowPicture();
    void SetPixel();
    void GetPixel();
    void FillPicture();
    void RandomNumber();
    void ReadKeyState();
    void AddChartPoint();

    TerminalHost& m_host;
    CStream& m_console;
    PictureTable m_pictures;
    Chart m_chart;
    TickSource m_ticks;
    uint64_t m_lastEventTicks = 0;
    std::size_t m_pictureBytes = 0;  // pixel bytes of the live pictures
    uint32_t m_inputEndAddress = 0;
};
