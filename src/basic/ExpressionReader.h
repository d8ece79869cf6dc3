#pragma once
// ExpressionReader: reads the longest expression at the current token and turns it into ExprItems in
// postfix order (reading, conversion, expansion). The arguments of a call and the indexes of an array
// element are read the same way, as soon as they are met, and spliced in front of the call or element;
// so string literals inside them are numbered before those of the enclosing expression.

#include <cstdint>
#include <vector>

#include "basic/CompileError.h"
#include "basic/ExprItem.h"
#include "basic/KeywordTable.h"

struct CompilerState;

class ExpressionReader {
public:
    explicit ExpressionReader(CompilerState& state) : m_state(state) {}

    // true with items appended; false after the messages (the error code says why).
    bool ReadItems(std::vector<ExprItem>& items);
    // For the next ReadItems only: these statement words end the expression where an operator would follow
    // (FOR's TO and STEP, CASE's TO); elsewhere they are names as ever.
    void StopAt(std::vector<StatementWord> words) { m_stopWords = std::move(words); }

private:
    struct Reading {
        std::vector<std::int32_t> infix;
        std::vector<OperandDesc> operands;
        std::vector<ExprItem> side;  // the nested items of every operand
    };

    // What tells an argument list from an index list when either goes wrong: the message and code of each
    // failure. A missing "(" after a procedure's name never had an error number, so it only records the fault.
    struct ListFailures {
        const char* notOpenedMessage;
        CompileError notOpened;
        CompileError notOpenedErrorCode;  // None: ErrorCode keeps its value
        CompileError itemFailed;    // None: the failed item's own code stands
        CompileError notSeparated;  // no character at all after an item
        CompileError badSeparator;  // a character other than "," or ")" after an item
        const char* notClosedMessage;
        CompileError notClosed;     // no ")" after the last item (too many items, or it is missing)
    };
    static const ListFailures kArgumentList;
    static const ListFailures kIndexList;

    bool ReadInfix(Reading& r);
    bool ReadOperand(Reading& r);
    bool ReadSymbolOperator(Reading& r);
    static std::string SymbolText(std::int32_t value);
    bool ReadList(Reading& r, OperandDesc& operand, const ListFailures& failures);
    bool ReadNested(Reading& r);
    void AddOperand(Reading& r, OperandDesc operand);
    void CheckLiteralComparisons(const std::vector<std::int32_t>& postfix, const Reading& r);
    bool Expand(const std::vector<std::int32_t>& postfix, Reading& r, std::vector<ExprItem>& items);
    void ExpandVariable(const OperandDesc& operand, std::uint8_t access, std::vector<ExprItem>& items);

    bool StopsHere(bool afterOperand) const;

    CompilerState& m_state;
    std::vector<StatementWord> m_stopWords;
};
