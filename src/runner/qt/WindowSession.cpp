#include "runner/qt/WindowSession.h"

#include <cstdio>

#include "asm/Assembler.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

CWindowSession::CWindowSession()
    : m_window(m_console),
      m_machine(m_window, m_console),
      m_savedOut(g_consoleOut.GetRedirect()),
      m_savedDiag(g_diagOut.GetRedirect()),
      m_savedIn(g_consoleIn.GetRedirect()) {
    g_consoleOut.SetRedirect(&m_console);
    g_diagOut.SetRedirect(&m_console);
    g_consoleIn.SetRedirect(&m_console);
}

CWindowSession::~CWindowSession() {
    // This body runs before the members are destroyed, so the global streams let go of the console
    // while it still exists.
    g_consoleOut.SetRedirect(m_savedOut);
    g_diagOut.SetRedirect(m_savedDiag);
    g_consoleIn.SetRedirect(m_savedIn);
}

int CWindowSession::Assemble(std::string_view text) {
    CMemoryStream source;
    source.Write(text.data(), static_cast<int>(text.size()));
    // Writing left the position at the end; the assembler reads from the start.
    source.Seek(0, 0);
    CAssembler assembler;
    return assembler.Assemble(m_machine, source);
}

void CWindowSession::WaitFinalKey() {
    m_window.ProgramEnded();
    m_console.Ring().Clear();
    m_console.WaitKey();
}

void CWindowSession::Close() { m_window.CloseByProgram(); }

void CWindowSession::ReportRunTimeError(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
