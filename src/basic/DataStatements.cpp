// DATA, READ and RESTORE: a table of numbers and texts written in the program, read in order at run time.
//
// DATA writes no code: its items are collected, in the order of the text, into one table behind the program's
// declarations, which is written only when a READ or RESTORE was compiled. Each item there is three words and
// its text: its kind (DataKind), its size in bytes (so the next item follows at its address + size), its value
// and its text ended by NUL (a number's text as written, so READ into a text variable gives what the DATA line
// says). A word of kind DkEnd ends the table. RDATA_NEXT holds the address of the next item, 0 before the
// first READ; RESTORE label sets it to the first item after the label, which is a label in the table.
//
// READ calls RDATA_ITEM for the next item and checks it where it stands, so that its run-time errors (no
// item left, a text for a number variable) are raised by the READ's own line.
#include <string>
#include <unordered_map>

#include "basic/CompilerState.h"
#include "basic/DataTable.h"
#include "basic/GeneratedNames.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"
#include "vm/RunTimeErrorTable.h"

namespace {

constexpr std::int32_t kItemHeaderSize = 12;
constexpr std::uint32_t kFloatSignBit = 0x80000000u;

std::string DataLabelName(std::string_view label) { return "RDATA_" + std::string(label); }

}  // namespace

// data -> DATA item { "," item }      item -> ["-" | "+"] number | string
int StatementCompiler::DataStatement() {
    BasicReader& in = m_state.reader;
    for (;;) {
        DataItem item;
        if (!ReadDataItem(item)) return SrFailed;
        m_state.dataItems.push_back(std::move(item));
        if (!in.IsChar(',')) return SrDone;
        in.Next();
    }
}

bool StatementCompiler::ReadDataItem(DataItem& item) {
    BasicReader& in = m_state.reader;
    const bool signed_ = in.IsChar('-') || in.IsChar('+');
    const bool negative = in.IsChar('-');
    if (signed_) in.Next();
    if (in.Kind() == TkString && !signed_) {
        if (in.TextLength() > CompilerState::kMaxStringLiteralLength) {
            Refuse(CompileError::LiteralTooLong, "String literal is too long\n");
            return false;
        }
        item = DataItem{DkText, 0, std::string(in.Text(), static_cast<std::size_t>(in.TextLength()))};
    } else if (in.Kind() == TkInteger) {
        const std::uint32_t value = static_cast<std::uint32_t>(in.Value());
        const std::int32_t number = static_cast<std::int32_t>(negative ? 0u - value : value);
        item = DataItem{DkInteger, number, std::to_string(number)};
    } else if (in.Kind() == TkReal) {
        const std::uint32_t bits = static_cast<std::uint32_t>(in.Value()) ^ (negative ? kFloatSignBit : 0u);
        item = DataItem{DkFloat, static_cast<std::int32_t>(bits), (negative ? "-" : "") + std::string(in.Text())};
    } else {
        const bool lineEnds = in.Kind() == TkNewline || in.Kind() == TkEnd;
        Refuse(CompileError::DataFormat, "DATA format error\n",
               {.subject = lineEnds ? std::string_view() : std::string_view(in.Text())});
        return false;
    }
    in.Next();
    return true;
}

// read -> READ variable { "," variable }
int StatementCompiler::ReadStatement() {
    BasicReader& in = m_state.reader;
    for (;;) {
        if (in.Kind() != TkIdentifier) {
            const bool lineEnds = in.Kind() == TkNewline || in.Kind() == TkEnd;
            return Refuse(CompileError::ReadFormat, "READ format error\n",
                          {.subject = lineEnds ? std::string_view() : std::string_view(in.Text())});
        }
        const std::int32_t type = m_access.CompileReference(true);
        if (type == 0) return SrFailed;
        EmitReadItem(type);
        if (!in.IsChar(',')) return SrDone;
        in.Next();
    }
}

// The variable's address is in r0; RDATA_ITEM leaves the item's address in r1 and its kind in r2.
void StatementCompiler::EmitReadItem(std::int32_t type) {
    using namespace services;
    m_state.dataRead = true;
    const std::int32_t n = m_state.TakeLabels(4);
    m_state.Emitf("CALL %s\nCMP int r2,%d\nJPC NZ LABEL%d\n", kDataItemRoutine, DkEnd, n);
    m_state.EmitOut(OutReadFault, std::to_string(isa::ErrNoDataLeft).c_str());
    m_state.Emitf("LABEL%d:\n", n);
    if (type == TcString) {
        m_state.Emitf("LD int r2,r1\nCAL int ADD r2,%d\nLD int r3,[r0]\n", kItemHeaderSize);
        m_state.EmitIn("r3", InCopyString);
        return;
    }
    m_state.Emitf("CMP int r2,%d\nJPC NZ LABEL%d\n", DkText, n + 1);
    m_state.EmitOut(OutReadFault, std::to_string(isa::ErrDataNotNumber).c_str());
    m_state.Emitf("LABEL%d:\nLD int r3,r1\nCAL int ADD r3,8\nLD int r3,[r3]\n", n + 1);
    // A number of the variable's own kind is stored as it is, the other kind converted as an assignment does.
    const bool integer = type == TcInteger;
    m_state.Emitf("CMP int r2,%d\nJPC Z LABEL%d\n", integer ? DkInteger : DkFloat, n + 2);
    m_state.EmitIn("[r0]", integer ? InFloatToInt : InIntToFloat);
    m_state.Emitf("JMP LABEL%d\nLABEL%d:\nLD int [r0],r3\nLABEL%d:\n", n + 3, n + 2, n + 3);
}

// restore -> RESTORE [label]: the next READ takes the first item, or the first item after the label.
int StatementCompiler::RestoreStatement() {
    BasicReader& in = m_state.reader;
    m_state.dataRead = true;
    if (in.Kind() == TkNewline || in.Kind() == TkEnd || in.Kind() == TkKeyword) {
        m_state.Emitf("LD int [%s],0\n", kDataNextVariable);
        return SrDone;
    }
    if (in.Kind() != TkIdentifier) {
        return Refuse(CompileError::RestoreFormat, "RESTORE format error\n", {.subject = in.Text()});
    }
    const std::string written(in.Text(), static_cast<std::size_t>(in.TextLength()));
    const std::string label = LabelName(m_state.ContextName(), written);
    if (!GeneratedNameFits(DataLabelName(label)))
        return Refuse(CompileError::NameTooLong, kNameTooLongText, {.subject = written});
    m_state.restoreTargets.push_back(RestoreTarget{label, written, in.TokenLine(), in.TokenColumn()});
    m_state.Emitf("LD int [%s],%s\n", kDataNextVariable, DataLabelName(label).c_str());
    in.Next();
    return SrDone;
}

bool CheckRestoreTargets(CompilerState& state) {
    for (const RestoreTarget& target : state.restoreTargets) {
        if (state.dataLabels.count(target.label) != 0) continue;
        state.Report(CompileError::RestoreLabelUndefined,
                     Formatted("RESTORE label %s not find in line %d\n", target.written.c_str(), target.line),
                     {.subject = target.written, .line = target.line, .column = target.column});
        return false;
    }
    return true;
}

void WriteDataRoutine(CompilerState& state) {
    if (!state.dataRead) return;
    const std::string item = kDataItemRoutine;
    state.Emit("\n; DATA items for READ\n");
    state.Emitf("%s:\nLD int r1,[%s]\nCMP int r1,0\nJPC NZ %s_AT\nLD int r1,%s\n", item.c_str(), kDataNextVariable,
                item.c_str(), kDataTableLabel);
    state.Emitf("%s_AT:\nLD int r2,[r1]\nCMP int r2,%d\nJPC Z %s_END\n", item.c_str(), DkEnd, item.c_str());
    state.Emitf("LD int r3,r1\nCAL int ADD r3,4\nLD int r3,[r3]\nCAL int ADD r3,r1\nLD int [%s],r3\n",
                kDataNextVariable);
    state.Emitf("%s_END:\nRET\n", item.c_str());
}

void WriteDataTable(CompilerState& state) {
    if (!state.dataRead) return;
    // The labels RESTORE names, by the item they stand before.
    std::unordered_multimap<std::size_t, std::string> labelsAt;
    for (const RestoreTarget& target : state.restoreTargets) {
        auto found = state.dataLabels.find(target.label);
        if (found != state.dataLabels.end()) labelsAt.emplace(found->second, target.label);
    }
    std::unordered_map<std::string, bool> written;
    auto writeLabels = [&](std::size_t index) {
        auto range = labelsAt.equal_range(index);
        for (auto it = range.first; it != range.second; ++it)
            if (written.emplace(it->second, true).second) state.Emitf("%s:\n", DataLabelName(it->second).c_str());
    };
    state.Emitf("DATA %s dword 0\n%s:\n", kDataNextVariable, kDataTableLabel);
    for (std::size_t i = 0; i < state.dataItems.size(); ++i) {
        writeLabels(i);
        const DataItem& item = state.dataItems[i];
        const std::size_t size = kItemHeaderSize + item.text.size() + 1;
        state.Emitf("DATA RDATA_%zu int %d,%zu,$%X\n", i, item.kind, size, static_cast<unsigned>(item.value));
        state.Emitf("DATA RDATA_%zuT char %s,0\n", i, QuotedPieces(item.text).c_str());
    }
    writeLabels(state.dataItems.size());
    state.Emitf("DATA RDATA_END int %d\n", DkEnd);
}
