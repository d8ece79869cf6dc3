// Which fused op the fast engine's decoder picks for each idiom the BASIC compiler emits.
//
// The differential tests prove that the fast engine computes what the plain interpreter does; they
// cannot see whether the fused handlers run at all (a decoder that stopped fusing, or an engine that
// went on as separate ops after a run's first part, gives the same results, only slower). Here each
// statement is compiled between two NOOP markers, and the op decoded where the statement starts must be
// the expected one and cover the statement to the end marker.
#include <gtest/gtest.h>

#include <string>

#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "util/MemoryStream.h"
#include "vm/DecodedCode.h"
#include "vm/FastDecoder.h"
#include "vm/FastEngineStats.h"
#include "vm/VirtualMachine.h"

namespace {

// The declarations and values every case may use, before the marked statement.
const char kPrelude[] =
    "DIM F(100)\n"
    "DIM G!(10)\n"
    "I = 3 : J = 4 : K = 5 : S = 0 : X! = 1.5 : Y! = 2.5\n";

struct Idiom {
    const char* name;
    const char* statement;  // BASIC, one line (or the head of a block, closed by `after`)
    FastOp expected;
    bool wholeStatement;    // the op covers everything up to the end marker
    const char* after = "";  // lines after the end marker (a block's end)
    bool inFunction = false;  // the statement stands in a FUNCTION's body (N% its parameter)
    FastOp enters = FastOp::Undecoded;  // PushThen, LocalThen: the run they enter (Undecoded: any)
};

const Idiom kIdioms[] = {
    {"StoreConstant", "I = 0", FastOp::PushStore, true},
    {"StoreVariable", "I = J", FastOp::PushStore, true},
    {"AddConstant", "I = I + 1", FastOp::BinOpStoreMemImm, true},
    {"AddVariables", "I = I + J", FastOp::BinOpStoreMemMem, true},
    {"SubtractVariables", "I = J - K", FastOp::BinOpStoreMemMem, true},
    {"MultiplyByConstant", "I = J * 3", FastOp::BinOpStoreMemImm, true},
    {"StoreElementConstant", "F(I) = 1", FastOp::ElementStore, true},
    {"StoreElementVariable", "F(I) = J", FastOp::ElementStore, true},
    {"TestElement", "IF F(I) THEN", FastOp::ElementLoad, false, "END IF"},
    {"WhileBelowConstant", "WHILE I < 10", FastOp::PairTestAsBranchMemImm, false, "I = I + 1\nWEND"},
    {"WhileNotAboveVariable", "WHILE I <= J", FastOp::PairTestAsBranchMemMem, false, "I = I + 1\nWEND"},
    {"IfEqualVariables", "IF I = J THEN", FastOp::PairTestAsBranchMemMem, false, "END IF"},
    {"IfAboveConstant", "IF I > 2 THEN", FastOp::PairTestAsBranchMemImm, false, "END IF"},
    {"OperandPutAside", "S = S + ((I * J) MOD 7)", FastOp::PushThen, false},
    {"FloatExpression", "X! = X! * 1.0000001 + 0.5 / (I + 1)", FastOp::BinOpMemImm, false},
    {"StoreFloatVariable", "X! = Y!", FastOp::PushStore, true},
    {"IfOnParameter", "IF N < 2 THEN", FastOp::LocalThen, false, "END IF", true, FastOp::PairTestAsBranchIndImm},
    {"ParameterTimesConstant", "TWICE = N * 2", FastOp::LocalThen, false, "", true, FastOp::BinOpIndImm},
    {"ParameterIntoResult", "TWICE = N", FastOp::LocalThen, false, "", true, FastOp::PushPop},
};

// The program of one case: the prelude, then the statement between the markers, in the main program or
// in the body of a function that the main program calls.
std::string ProgramOf(const Idiom& idiom) {
    const std::string marked = std::string("VASM(\"NOOP\")\n") + idiom.statement + "\nVASM(\"NOOP\")\n" + idiom.after + "\n";
    if (!idiom.inFunction) return kPrelude + marked;
    return std::string("DECLARE FUNCTION TWICE%(N%)\nR = TWICE(3)\nPRINT R\nFUNCTION TWICE%(N%)\n") + marked +
           "END FUNCTION\n";
}

// Compiles and assembles `source` into `vm`: an empty text, or what went wrong.
std::string Build(const std::string& source, VirtualMachine& vm) {
    CMemoryStream in, vasm;
    in.Write(source.data(), int(source.size()));
    in.Seek(0, 0);
    BasicCompiler compiler;
    if (compiler.compile(&in, &vasm) != 1) return "does not compile";
    vasm.Seek(0, 0);
    CAssembler assembler;
    if (assembler.Assemble(vm, vasm) != 0) return std::string("does not assemble: ") + assembler.Message();
    return "";
}

// The addresses of the first two NOOP instructions, walking the code from address 0 instruction by
// instruction: the two markers (the compiler emits no NOOP of its own).
bool Markers(const VirtualMachine& vm, uint32_t& start, uint32_t& end) {
    const uint8_t* memory = vm.Memory();
    int found = 0;
    for (uint32_t at = 0; at + isa::kMaxInstructionLength <= vm.Size(); at += isa::InstructionLength(memory[at])) {
        if (isa::ClassOf(memory[at]) != isa::ClassNoop) continue;
        (found == 0 ? start : end) = at;
        if (++found == 2) return true;
    }
    return false;
}

class FusedOp : public testing::TestWithParam<Idiom> {};

TEST_P(FusedOp, TheDecoderFusesTheIdiom) {
    const Idiom& idiom = GetParam();
    VirtualMachine vm;
    const std::string problem = Build(ProgramOf(idiom), vm);
    ASSERT_EQ(problem, "") << idiom.statement;
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(Markers(vm, start, end)) << idiom.statement;
    const uint32_t first = start + 1;  // after the NOOP
    const DecodedOp op = DecodeFast(vm.Memory(), vm.Size(), first);
    EXPECT_STREQ(idiom::NameOf(op.op), idiom::NameOf(idiom.expected)) << idiom.statement;
    if (idiom.enters != FastOp::Undecoded) {
        EXPECT_STREQ(idiom::NameOf(op.enters), idiom::NameOf(idiom.enters)) << idiom.statement << ": the run entered";
    }
    EXPECT_LE(op.length, DecodedCode::kMaxSpan);
    if (idiom.wholeStatement) {
        EXPECT_EQ(first + op.length, end) << idiom.statement << ": the op covers the statement";
    }
}

INSTANTIATE_TEST_SUITE_P(CompiledIdioms, FusedOp, testing::ValuesIn(kIdioms),
                         [](const testing::TestParamInfo<Idiom>& info) { return std::string(info.param.name); });

// Every op's length is its row's shape (and a closing JMP or a lead PUSH where the row allows them).
TEST(FusedOpShapes, LengthsComeFromTheInstructionSet) {
    EXPECT_EQ(idiom::LengthOf(FastOp::PushPop), 10u);
    EXPECT_EQ(idiom::LengthOf(FastOp::BinOp), 30u);
    EXPECT_EQ(idiom::LengthOf(FastOp::TestAsBranch), 52u);
    EXPECT_EQ(idiom::ShapeOf(FastOp::TestAsBranch).Steps(), 7u) << "the longer path leaves out one push";
    EXPECT_EQ(idiom::LengthOf(FastOp::IndexAddress), 56u);
    EXPECT_EQ(DecodedCode::kMaxSpan, idiom::LengthOf(FastOp::ElementStore)) << "the longest run";
}

// The engine runs the fused handlers it was given, each once per turn, and no part of their runs as ops
// of their own (an engine that went on after a run's first part would enter other handlers as well).
// Needs the counts: a build with KESTREL_ENGINE_STATS.
TEST(FusedOpCounts, ALoopRunsAsItsThreeFusedOps) {
    if (!engine_stats::kEnabled) GTEST_SKIP() << "built without KESTREL_ENGINE_STATS";
    VirtualMachine vm;
    ASSERT_EQ(Build("DIM F(100)\nI = 0\nWHILE I < 100\n  F(I) = I\n  I = I + 1\nWEND\n", vm), "");
    vm.Reset();
    engine_stats::ResetCounts();
    while (vm.StopCode() == 0) vm.Execute(UINT64_MAX);
    const engine_stats::Counts& counts = engine_stats::CurrentCounts();
    EXPECT_EQ(counts[size_t(FastOp::PairTestAsBranchMemImm)], 101u);
    EXPECT_EQ(counts[size_t(FastOp::ElementStore)], 100u);
    EXPECT_EQ(counts[size_t(FastOp::BinOpStoreMemImm)], 100u);
    uint64_t total = 0;
    for (uint64_t count : counts) total += count;
    EXPECT_LT(total, 320u) << "the loop's 301 entries and the few of its start and end";
}

}  // namespace
