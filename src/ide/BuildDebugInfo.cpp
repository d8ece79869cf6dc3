/*
 * Joins what the compiler knows (output lines, generated names, frame offsets) with the addresses
 * the assembler gave those lines and labels, and with the map that leads a gathered line back to
 * its file. MakeDebugInfo takes the compiler's symbols once and hands the same CDebugInfo to one
 * helper for each kind of entry. Statements and procedures are placed through output lines,
 * globals and labels through label positions. Whatever cannot be placed is left out without a
 * message.
 */
#include "ide/BuildDebugInfo.h"

#include <algorithm>
#include <unordered_set>

#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "basic/TypeCodes.h"
#include "vm/VirtualMachine.h"

namespace {

// Any code other than float and string comes out as Int, so a type code added later would be shown
// as an integer until it has a case here.
DebugType TypeOf(std::int32_t typeCode) {
    if (typeCode == TcFloat) return DebugType::Float;
    if (typeCode == TcString) return DebugType::String;
    return DebugType::Int;
}

// What `location` means depends on the caller: a frame offset for parameters and locals, the
// label's position for globals, and 0 for a function's result.
DebugVariable Variable(const CompiledVariable& compiled, std::int64_t location) {
    DebugVariable v;
    v.name = compiled.written;
    v.type = TypeOf(compiled.type);
    v.location = location;
    v.count = static_cast<std::uint32_t>(compiled.elementCount);
    for (std::int32_t size : compiled.sizes) v.sizes.push_back(static_cast<std::uint32_t>(size));
    return v;
}

std::vector<DebugVariable> FrameVariables(const std::vector<CompiledVariable>& compiled) {
    std::vector<DebugVariable> variables;
    for (const CompiledVariable& c : compiled) variables.push_back(Variable(c, c.frameOffset));
    return variables;
}

// Where output line `line` (from 0) starts in the image; a line past the last one starts at the end of the code.
class AddressOfLine {
public:
    // Keeps a reference to the assembler's own table, so the assembler must outlive this object.
    AddressOfLine(const CAssembler& assembler, std::uint32_t end) : m_addresses(assembler.LineAddresses()), m_end(end) {}
    std::uint32_t operator()(std::int32_t line) const {
        return line >= 0 && static_cast<std::size_t>(line) < m_addresses.size() ? m_addresses[static_cast<std::size_t>(line)]
                                                                                 : m_end;
    }

private:
    const std::vector<std::uint32_t>& m_addresses;
    std::uint32_t m_end;
};

void AddStatements(CDebugInfo& info, const CompiledSymbols& symbols, const AddressOfLine& address,
                   const CSourceLineMap& sources, std::uint32_t codeEnd) {
    // A copy is sorted, as the symbols are const. The sort is stable so that marks on one output
    // line keep the compiler's order.
    std::vector<StatementMark> marks = symbols.statements;
    std::stable_sort(marks.begin(), marks.end(),
                     [](const StatementMark& a, const StatementMark& b) { return a.outputLine < b.outputLine; });
    for (const StatementMark& mark : marks) {
        SourcePlace place = sources.PlaceOf(mark.line);
        std::uint32_t at = address(mark.outputLine);
        // A mark is dropped when its line belongs to no file or when no code follows it: with the
        // code ending at 120, a mark that resolves to 120 has no instruction to stand for.
        if (place.file.empty() || at >= codeEnd) continue;
        info.AddStatement(DebugStatement{at, info.FileNumber(place.file), place.line, mark.column});
    }
}

void AddGlobals(CDebugInfo& info, const CompiledSymbols& symbols, const CAssembler& assembler) {
    const auto& labels = assembler.LabelPositions();
    for (const CompiledVariable& global : symbols.globals) {
        // The label table is keyed by the generated name, while the entry shows the written one; a
        // global without a label is skipped.
        auto found = labels.find(global.generated);
        if (found != labels.end()) info.AddGlobal(Variable(global, found->second));
    }
}

void AddProcedures(CDebugInfo& info, const CompiledSymbols& symbols, const AddressOfLine& address) {
    for (const CompiledProcedure& compiled : symbols.procedures) {
        DebugProcedure p;
        p.name = compiled.written;
        // The range is half open: `end` is the first address after the procedure, and it becomes
        // the end of the code when endLine lies past the last output line.
        p.entry = address(compiled.firstLine);
        p.end = address(compiled.endLine);
        p.isFunction = compiled.isFunction;
        p.parameters = FrameVariables(compiled.parameters);
        p.locals = FrameVariables(compiled.locals);
        if (compiled.isFunction) p.result.push_back(Variable(compiled.result, 0));
        // A procedure that occupies no addresses is not recorded.
        if (p.entry < p.end) info.AddProcedure(std::move(p));
    }
}

// User labels are LABEL_NAME, or LABEL_FINT_F_NAME inside procedure F; the compiler's own are LABEL<n>.
std::string WrittenLabel(const std::string& generated, const CompiledSymbols& symbols) {
    // Drops the six characters of "LABEL_". The caller must have checked that prefix, since substr
    // throws on a name shorter than six.
    std::string name = generated.substr(6);
    for (const CompiledProcedure& p : symbols.procedures) {
        // With p.generated "FINT_F" the prefix is "FINT_F_", so "FINT_F_NAME" gives "NAME". The
        // name must be longer than the prefix, so the result is not empty.
        const std::string prefix = p.generated + "_";
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) return name.substr(prefix.size());
    }
    return name;
}

void AddLabels(CDebugInfo& info, const CompiledSymbols& symbols, const CAssembler& assembler) {
    std::unordered_set<std::string> gosub(symbols.gosubTargets.begin(), symbols.gosubTargets.end());
    std::vector<DebugLabel> labels;
    for (const auto& [generated, position] : assembler.LabelPositions()) {
        // Keeps user labels only: "LABEL12" fails because its sixth character is "1" and not "_",
        // and a bare "LABEL_" has no name to show.
        if (generated.compare(0, 6, "LABEL_") != 0 || generated.size() == 6) continue;
        labels.push_back(DebugLabel{WrittenLabel(generated, symbols), static_cast<std::uint32_t>(position),
                                    gosub.count(generated) != 0});
    }
    // Ordering by address and then by name makes the result independent of the order in which the
    // assembler's table is walked.
    std::sort(labels.begin(), labels.end(),
              [](const DebugLabel& a, const DebugLabel& b) { return a.address < b.address || (a.address == b.address && a.name < b.name); });
    for (DebugLabel& label : labels) info.AddLabel(std::move(label));
}

}  // namespace

CDebugInfo MakeDebugInfo(const CAssembler& assembler, const VirtualMachine& machine, const BasicCompiler& compiler,
                         const CSourceLineMap& sources) {
    CDebugInfo info;
    info.SetImage(machine.Memory(), machine.Size());
    info.SetLanguage(CDebugInfo::Source::Basic);
    const CompiledSymbols symbols = compiler.Symbols();
    // The code ends where the data begins: the stack area follows the data, the data follows the code.
    const auto codeEnd = static_cast<std::uint32_t>(assembler.Image().size());
    // One object serves statements and procedures, so both resolve a line past the last to the
    // same codeEnd that AddStatements tests against.
    AddressOfLine address(assembler, codeEnd);
    AddStatements(info, symbols, address, sources, codeEnd);
    AddGlobals(info, symbols, assembler);
    AddProcedures(info, symbols, address);
    AddLabels(info, symbols, assembler);
    return info;
}
