#include "runner/qt/WindowSession.h"

#include "asm/Assembler.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

CWindowSession::CWindowSession()
    : window_(console_),
      machine_(window_, console_),
      savedOut_(g_consoleOut.GetRedirect()),
      savedDiag_(g_diagOut.GetRedirect()),
      savedIn_(g_consoleIn.GetRedirect()) {
    g_consoleOut.SetRedirect(&console_);
    g_diagOut.SetRedirect(&console_);
    g_consoleIn.SetRedirect(&console_);
}

CWindowSession::~CWindowSession() {
    g_consoleOut.SetRedirect(savedOut_);
    g_diagOut.SetRedirect(savedDiag_);
    g_consoleIn.SetRedirect(savedIn_);
}

int CWindowSession::Assemble(std::string_view text) {
    CMemoryStream source;
    source.Write(text.data(), static_cast<int>(text.size()));
    source.Seek(0, 0);
    CAssembler assembler;
    return assembler.Assemble(machine_, source);
}

void CWindowSession::WaitFinalKey() {
    console_.Ring().Clear();
    console_.WaitKey();
}

void CWindowSession::Close() { window_.CloseByProgram(); }
