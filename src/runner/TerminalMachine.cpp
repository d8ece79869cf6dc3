#include "runner/TerminalMachine.h"

#include <cstring>
#include <string>

#include "runner/RunInterrupt.h"
#include "runner/ViewerSink.h"
#include "util/Stream.h"
#include "vm/ServiceNumbers.h"
#include "vm/TickCounter.h"

using isa::R0;
using isa::R1;
using isa::R2;
using isa::R3;

namespace {

float AsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The picture services' results when a picture cannot be made or read.
constexpr int32_t kCreateFailed = -2;
constexpr int32_t kLoadFailed = -1;

}  // namespace

TerminalMachine::TerminalMachine(TerminalHost& host, CStream& console)
    : m_host(host), m_console(console), m_ticks(&ReadTickCounter) {
    KeepsInputHook(typeid(TerminalMachine));  // the runner adds output services only
}

TerminalMachine::~TerminalMachine() = default;

void TerminalMachine::Reset() {
    m_pictures.Clear();
    m_pictures.ClearLookupFailures();
    m_pictureBytes = 0;
    VirtualMachine::Reset();
}

// Runs the program in slices of kStepsPerPoll instructions on the fast engine. After each slice it hands the host one
// event when the tick counter has moved on by more than kTicksPerEvent since the last event (a counter that went
// backwards counts as no time passed). Reading the counter after every instruction cost more than the instruction.
int32_t TerminalMachine::Run() {
    Reset();
    while (m_stopCode == 0) {
        Execute(kStepsPerPoll);
        const uint64_t now = m_ticks();
        if (now > m_lastEventTicks && now - m_lastEventTicks > kTicksPerEvent) {
            m_lastEventTicks = now;
            m_host.PumpEvent();
            if (RunInterrupted()) m_stopCode = kStopInterrupted;
        }
    }
    const int32_t stopCode = m_stopCode;
    if (m_stopCode == int32_t(isa::kStopExit)) m_stopCode = 0;
    return stopCode;
}

void TerminalMachine::ErrorHook(int32_t code) { VirtualMachine::ErrorHook(code); }

// A program that reads in a loop until it sees some answer would spin forever on a closed input: once the console
// says its input has ended, the run stops at this read.
void TerminalMachine::ReadConsoleLine(char* buffer, int32_t size) {
    m_console.Read(buffer, size);
    if (m_console.Eof() == 0) return;
    m_inputEndAddress = m_registers[isa::RP];
    m_stopCode = kStopInputEnded;
}

void TerminalMachine::OutputHook(int32_t port, int32_t value) {
    switch (port) {
    case services::OutNewPicture: NewPicture(); break;
    case services::OutFreePicture: FreePicture(); break;
    case services::OutLoadPicture: LoadPicture(); break;
    case services::OutCopyPicture: CopyPicture(); break;
    case services::OutShowPicture: ShowPicture(); break;
    case services::OutSetPixel: SetPixel(); break;
    case services::OutGetPixel: GetPixel(); break;
    case services::OutFillPicture: FillPicture(); break;
    case services::OutRedrawConsole: m_host.RedrawConsole(); break;
    case services::OutRandom: RandomNumber(); break;
    case services::OutKeyState: ReadKeyState(); break;
    case services::OutChartPoint: AddChartPoint(); break;
    default: VirtualMachine::OutputHook(port, value); break;
    }
}

int32_t TerminalMachine::BlockWord(uint32_t offset) const {
    return int32_t(ReadMemory(m_registers[R3] + offset, 4));
}

namespace {
std::size_t PixelBytes(const Picture& picture) {
    return static_cast<std::size_t>(picture.Stride()) * static_cast<std::size_t>(picture.Height());
}
}  // namespace

// The budget is checked before anything is allocated: a program retrying in a loop costs no allocation per turn.
bool TerminalMachine::CreateCounted(Picture& picture, int32_t width, int32_t height) {
    if (Picture::PixelBytes(width, height, 16) > kMaxPictureBytes - m_pictureBytes) {
        picture.DestroyContent();
        return false;
    }
    if (picture.Create(width, height, 16) != Picture::kOk) return false;
    m_pictureBytes += PixelBytes(picture);
    return true;
}

// OUT 50: a blank 16-bit picture of width r2 and height r3; its number in r3, or -2. A picture that cannot be
// made keeps its slot, empty, as a failed creation always has.
void TerminalMachine::NewPicture() {
    const int32_t number = m_pictures.Allocate();
    if (number < 0) {
        m_registers[R3] = uint32_t(kCreateFailed);
        return;
    }
    const bool made = CreateCounted(m_pictures.At(number), int32_t(m_registers[R2]), int32_t(m_registers[R3]));
    m_registers[R3] = uint32_t(made ? number : kCreateFailed);
}

void TerminalMachine::FreePicture() {
    const int32_t number = int32_t(m_registers[R3]);
    const Picture* picture = m_pictures.Find(number);
    if (!picture) {
        ErrorHook(isa::ErrBadPicture);
        return;
    }
    m_pictureBytes -= PixelBytes(*picture);
    m_pictures.Free(number);
}

// OUT 52: the TGA file named by the text of r3, converted pixel by pixel into a new 16-bit picture. The file is
// read into a picture of its own first, so the program's picture is either whole or empty, never half made.
void TerminalMachine::LoadPicture() {
    std::string_view reference;
    if (!ResolveString(int32_t(m_registers[R3]), reference)) {
        ErrorHook(isa::ErrNoPicturePath);
        return;
    }
    const std::string path(reference);
    const int32_t number = m_pictures.Allocate();
    m_registers[R3] = uint32_t(kLoadFailed);
    if (number < 0) return;

    ViewerSink* viewer = m_host.Viewer();
    SendToViewer(viewer, "load file %s\r\n", path.c_str());
    Picture file;
    if (file.Load(path.c_str()) != Picture::kOk) return;
    Picture& picture = m_pictures.At(number);
    if (!CreateCounted(picture, file.Width(), file.Height())) return;
    for (int32_t y = 0; y < file.Height(); ++y)
        for (int32_t x = 0; x < file.Width(); ++x) picture.SetPixel(x, y, file.GetPixel(x, y));
    SendToViewer(viewer, "the pic size is %dx%d\r\n", file.Width(), file.Height());
    m_registers[R3] = uint32_t(number);
}

// OUT 53: block +0 key, +4 source y, +8 source x, +12 height, +16 width, +20 destination y, +24 destination x,
// +28 source picture, +32 destination picture.
void TerminalMachine::CopyPicture() {
    Picture* source = m_pictures.Find(BlockWord(28));
    Picture* destination = m_pictures.Find(BlockWord(32));
    if (!source || !destination) return;
    destination->Copy(BlockWord(24), BlockWord(20), *source, BlockWord(8), BlockWord(4), BlockWord(16),
                      BlockWord(12), BlockWord(0));
}

void TerminalMachine::ShowPicture() {
    if (Picture* picture = m_pictures.Find(int32_t(m_registers[R3]))) m_host.ShowPicture(*picture);
}

// OUT 55: block +0 colour, +4 y, +8 x, +12 picture.
void TerminalMachine::SetPixel() {
    if (Picture* picture = m_pictures.Find(BlockWord(12)))
        picture->SetPixel(BlockWord(8), BlockWord(4), uint32_t(BlockWord(0)));
}

// OUT 56: block +0 y, +4 x, +8 picture; the colour in r3. A number that names no picture leaves r3 alone.
void TerminalMachine::GetPixel() {
    if (Picture* picture = m_pictures.Find(BlockWord(8))) m_registers[R3] = picture->GetPixel(BlockWord(4), BlockWord(0));
}

// OUT 57: block +0 colour, +20 picture.
void TerminalMachine::FillPicture() {
    if (Picture* picture = m_pictures.Find(BlockWord(20))) picture->Fill(uint32_t(BlockWord(0)));
}

// OUT 59: ((T1 >> 10) + NOT T2) mod r3 over two counter readings, on unsigned 32-bit values; r3 = 0 stays 0.
void TerminalMachine::RandomNumber() {
    const uint32_t range = m_registers[R3];
    if (range == 0) return;
    const uint32_t t1 = uint32_t(m_ticks() >> 10);
    const uint32_t t2 = uint32_t(~m_ticks());
    m_registers[R3] = (t1 + t2) % range;
}

void TerminalMachine::ReadKeyState() { m_registers[R3] = uint32_t(m_host.KeyState(uint8_t(m_registers[R3] & 0xFF))); }

// OUT 61: the point (r2, r3) with the x range r0 and the y range r1, all floats.
void TerminalMachine::AddChartPoint() {
    const std::optional<ChartGeometry> chart =
        m_chart.AddPoint(AsFloat(m_registers[R2]), AsFloat(m_registers[R3]), AsFloat(m_registers[R0]),
                        AsFloat(m_registers[R1]), m_host.ClientSize());
    if (chart) m_host.DrawChart(*chart);
}
