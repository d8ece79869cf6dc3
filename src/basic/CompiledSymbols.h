#pragma once
// CompiledSymbols: what a finished compilation knows about the program's names, for the debugger: the
// statements (where each starts in the output), the global variables, the procedures with their parameters,
// locals and result, and the labels that GOSUB or CALL reach. Output lines are counted from 0 in the output
// file; input lines are lines of the compiled text (tmp.a). Reading it changes nothing of the output.
#include <cstdint>
#include <string>
#include <vector>

#include "basic/CompilerState.h"

struct CompiledVariable {
    std::string generated;              // VINT_X, VSTR_S, ...
    std::string written;                // X, S$, AVG!
    std::int32_t type = 0;              // TypeCode
    std::int32_t elementCount = 1;
    std::vector<std::int32_t> sizes;    // the dimensions, empty for a scalar
    std::int32_t frameOffset = 0;       // locals, parameters and results only
};

struct CompiledProcedure {
    std::string generated;              // FINT_F, FSTR_G$
    std::string written;                // F, G$
    bool isFunction = false;
    std::vector<CompiledVariable> parameters;  // in the order written
    std::vector<CompiledVariable> locals;
    CompiledVariable result;            // a FUNCTION's result variable (frame offset 0)
    std::int32_t firstLine = 0;         // output line of its label
    std::int32_t endLine = 0;           // output line after its RET
};

struct CompiledSymbols {
    std::vector<StatementMark> statements;     // in the order of their output lines
    std::vector<CompiledVariable> globals;     // string literals left out
    std::vector<CompiledProcedure> procedures; // those written out
    std::vector<std::string> gosubTargets;     // generated label names
};

CompiledSymbols CollectSymbols(CompilerState& state);
