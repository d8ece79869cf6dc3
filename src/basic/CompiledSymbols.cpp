/*
 * Copies the compiler's tables of variables, procedures, statement marks and GOSUB targets into
 * one CompiledSymbols value. CollectSymbols walks the CompilerState and hands each procedure to
 * DescribeProcedure, which, like the walk over the globals, describes its variables through
 * Describe. Names of variables and procedures are kept twice, as generated and as WrittenName
 * gives them back.
 */
#include "basic/CompiledSymbols.h"

#include <algorithm>

#include "basic/GeneratedNames.h"
#include "basic/TypeCodes.h"

namespace {

CompiledVariable Describe(VariableEntry& entry) {
    CompiledVariable v;
    v.generated.assign(entry.name.Text(), static_cast<std::size_t>(entry.name.Length()));
    v.written = WrittenName(v.generated);
    v.type = entry.type;
    v.elementCount = entry.elementCount;
    for (int d = 0; d < entry.dimensionCount; ++d) v.sizes.push_back(entry.size(d));
    v.frameOffset = entry.frameOffset;
    return v;
}

// Parameters lie above the saved registers (offset 12 and up, the first one highest), the result at 0,
// locals below it.
CompiledProcedure DescribeProcedure(FunctionEntry& entry, const CompilerState::ProcedureLines& lines) {
    CompiledProcedure p;
    p.generated = lines.name;
    p.written = WrittenName(p.generated);
    p.isFunction = entry.isFunction;
    p.firstLine = lines.firstLine;
    p.endLine = lines.endLine;
    for (int i = 0; i < entry.locals.Count(); ++i) {
        CompiledVariable v = Describe(entry.locals.Entry(i));
        // The frame offset alone decides the role: entries at 16, 12, 0 and -4 become two
        // parameters, the result and a local.
        if (v.frameOffset >= 12) p.parameters.push_back(v);
        else if (v.frameOffset == 0) p.result = v;
        else p.locals.push_back(v);
    }
    // Descending offsets restore declaration order, since the first parameter lies highest.
    std::sort(p.parameters.begin(), p.parameters.end(),
              [](const CompiledVariable& a, const CompiledVariable& b) { return a.frameOffset > b.frameOffset; });
    return p;
}

}  // namespace

CompiledSymbols CollectSymbols(CompilerState& state) {
    CompiledSymbols symbols;
    symbols.statements = state.statementMarks;
    for (int i = 0; i < state.globals.Count(); ++i) {
        VariableEntry& entry = state.globals.Entry(i);
        // String constants share the globals table but are not variables, so they are left out.
        if (entry.type != TcStringConstant) symbols.globals.push_back(Describe(entry));
    }
    for (const CompilerState::ProcedureLines& lines : state.procedureLines) {
        // A recorded name that the function table lacks gives a negative index and is skipped.
        int index = state.functions.find(lines.name);
        if (index >= 0) symbols.procedures.push_back(DescribeProcedure(state.functions.Entry(index), lines));
    }
    for (const auto& [name, used] : state.gosubTargets)
        if (used) symbols.gosubTargets.push_back(name);
    // Sorting makes the order independent of how gosubTargets iterates.
    std::sort(symbols.gosubTargets.begin(), symbols.gosubTargets.end());
    return symbols;
}
