#pragma once
// ExpressionCodeGen: writes the VAsm text for a postfix list of ExprItems.
//
// Every operand is pushed on the machine stack; every operator pops its operands (right into r1, left
// into r0) and pushes its result; the final value is popped into r3. A type stack (1 integer, 2 float,
// 18 string) follows the machine stack, so mixed operands are converted and bad pairs are refused.

#include <cstdint>
#include <string_view>
#include <vector>

#include "basic/CompileError.h"
#include "basic/ExprItem.h"

struct CompilerState;
class VariableTable;

class ExpressionCodeGen {
public:
    explicit ExpressionCodeGen(CompilerState& state) : m_state(state) {}

    // The type of the value left in r3 (1, 2 or 18), or 0 after a message.
    std::int32_t Generate(const std::vector<ExprItem>& items);

private:
    void WriteItemList(const std::vector<ExprItem>& items);
    bool Reference(const ExprItem& item);
    bool ArrayLoad(const ExprItem& item);
    bool Call(const ExprItem& item);
    bool UnaryOperator(std::int32_t code);
    bool BinaryOperator(std::int32_t code);
    bool PowerOperator();
    void EmitPowerLoop();
    bool ConvertOperands(std::int32_t left, std::int32_t right, std::int32_t& common);
    // The integer in reg (r0 or r1) becomes a float in place.
    void ConvertToFloat(const char* reg);
    // The number of value type `type` in reg becomes a new string holding its text, in place.
    void ConvertToText(const char* reg, std::int32_t type);
    bool NumberOperator(std::int32_t code, std::int32_t type);
    bool StringOperator(std::int32_t code);
    void ComparisonJumps(std::int32_t code);
    bool Pop(std::int32_t& type);
    VariableTable& TableOf(const ExprItem& item);
    void ReportUnplaced(CompileError error, std::string_view systemText, FaultDetails details = {});

    CompilerState& m_state;
    std::vector<std::int32_t> m_types;
};
