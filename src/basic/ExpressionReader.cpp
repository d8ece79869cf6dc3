#include "basic/ExpressionReader.h"

#include <string>

#include "basic/CompilerState.h"
#include "basic/GeneratedNames.h"
#include "basic/PostfixConverter.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

bool ExpressionReader::readItems(std::vector<ExprItem>& items) {
    if (m_state.expressionDepth >= CompilerState::kMaxExpressionDepth) {
        diagnose("Expression nested too deeply\n");
        m_state.errorCode = code(CompileError::ExpressionSyntax);
        m_state.recordFault(CompileError::ExpressionTooDeep);
        return false;
    }
    ++m_state.expressionDepth;
    Reading r;
    bool ok = readInfix(r);
    --m_state.expressionDepth;
    if (!ok) return false;

    r.infix.push_back(kEndCode);
    std::vector<std::int32_t> postfix;
    PostfixConverter converter;
    if (!converter.convert(r.infix, postfix)) {
        m_state.errorCode = code(CompileError::ExpressionSyntax);
        m_state.recordFault(converter.failure());
        return false;
    }
    return expand(postfix, r, items);
}

// Takes tokens while they can continue an expression; the first one that cannot is left current.
bool ExpressionReader::readInfix(Reading& r) {
    BasicReader& in = m_state.reader;
    int depth = 0;
    for (;;) {
        switch (in.kind()) {
        case tkKeyword: {
            std::int32_t code = in.value() == kwMod ? opMod
                                : in.value() == kwNot ? opNot
                                : in.value() == kwAnd ? opAnd
                                : in.value() == kwOr  ? opOr
                                                      : kEndCode;
            if (code == kEndCode) return true;
            r.infix.push_back(code);
            in.next();
            break;
        }
        case tkInteger:
        case tkReal: {
            OperandDesc operand;
            operand.kind = in.kind() == tkInteger ? okInteger : okFloat;
            operand.value = in.value();
            addOperand(r, std::move(operand));
            in.next();
            break;
        }
        case tkString: {
            if (in.textLength() > CompilerState::kMaxStringLiteralLength) {
                diagnose("String literal is too long\n");
                m_state.errorCode = code(CompileError::ExpressionSyntax);
                m_state.recordFault(CompileError::LiteralTooLong);
                return false;
            }
            OperandDesc operand;
            operand.kind = okString;
            operand.text.assign(in.text(), static_cast<std::size_t>(in.textLength()));
            addOperand(r, std::move(operand));
            in.next();
            break;
        }
        case tkChar: {
            std::int32_t c = in.value();
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) return true;  // it closes an enclosing argument or index list
                --depth;
            } else if (c == '<') {
                in.next();
                if (in.isChar('>')) {
                    r.infix.push_back(opNotEqual);
                } else if (in.isChar('=')) {
                    r.infix.push_back(opLessEqual);
                } else {
                    r.infix.push_back(opLess);
                    break;  // the token after "<" stays current
                }
                in.next();
                break;
            } else if (c == '>') {
                in.next();
                if (in.isChar('=')) {
                    r.infix.push_back(opGreaterEqual);
                    in.next();
                } else {
                    r.infix.push_back(opGreater);
                }
                break;
            } else if (c != '*' && c != '+' && c != '-' && c != '/' && c != '=') {
                return true;
            }
            r.infix.push_back(c);
            in.next();
            break;
        }
        case tkIdentifier:
            if (!readOperand(r)) return false;
            break;
        default:
            return true;
        }
    }
}

void ExpressionReader::addOperand(Reading& r, OperandDesc operand) {
    r.infix.push_back(kFirstOperand + static_cast<std::int32_t>(r.operands.size()));
    r.operands.push_back(std::move(operand));
}

// operand -> name [suffix] [ "(" arguments or indexes ")" ]
bool ExpressionReader::readOperand(Reading& r) {
    BasicReader& in = m_state.reader;
    std::string name(in.text(), static_cast<std::size_t>(in.textLength()));
    const std::int32_t nameColumn = in.tokenColumn();
    in.next();
    std::int32_t type = m_state.readSuffix();

    OperandDesc operand;
    operand.type = type;
    int procedure = m_state.functions.find(procedureName(type, name));
    if (procedure >= 0) {
        const FunctionEntry& entry = m_state.functions.entry(procedure);
        operand.kind = okCall;
        operand.type = entry.resultType;
        operand.value = procedure;
        operand.count = entry.parameterCount;
        operand.text = writtenName(procedureName(type, name));
        if (!readList(r, operand, kArgumentList)) return false;
        addOperand(r, std::move(operand));
        return true;
    }

    std::string variable = variableName(type, name);
    VariableRef ref;
    if (!m_state.resolve(variable, type, ref)) {
        m_state.recordFault(CompileError::VariableNotCreated, writtenName(variable));
        return false;
    }
    if (ref.index < 0) {
        diagnose("pos value error\n");
        m_state.setError(CompileError::VariableNotCreated, writtenName(variable));
        return false;
    }
    operand.value = ref.index;
    operand.local = ref.local;
    if (ref.dimensions > 0) {
        operand.kind = okArrayElement;
        operand.count = ref.dimensions;
        operand.text = writtenName(variable);
        if (!readList(r, operand, kIndexList)) return false;
    } else {
        operand.kind = okScalar;
        // The parenthesis is then read as a grouping parenthesis.
        if (in.isChar('(')) {
            diagnose("array %s not declared\n", variable.c_str());
            // The expression goes on with a grouping parenthesis; should it fail, this is why.
            m_state.recordFaultAtColumn(CompileError::NotDeclared, writtenName(variable), nameColumn);
        }
    }
    addOperand(r, std::move(operand));
    return true;
}

const ExpressionReader::ListFailures ExpressionReader::kArgumentList{
    .notOpenedMessage = "Not find (\n",
    .notOpened = CompileError::ArgumentsMissing,
    .notOpenedSetsErrorCode = false,
    .itemFailed = CompileError::None,
    .notSeparated = CompileError::ArgumentNotSeparated,
    .badSeparator = CompileError::ArgumentSeparator,
    .notClosedMessage = "Not find )\n",
    .notClosed = CompileError::ArgumentsNotClosed,
};

const ExpressionReader::ListFailures ExpressionReader::kIndexList{
    .notOpenedMessage = "expression error\n",
    .notOpened = CompileError::IndexListNotOpened,
    .notOpenedSetsErrorCode = true,
    .itemFailed = CompileError::IndexFailed,
    .notSeparated = CompileError::IndexNotSeparated,
    .badSeparator = CompileError::IndexSeparator,
    .notClosedMessage = "not find )\n",
    .notClosed = CompileError::IndexListNotClosed,
};

// list -> "(" item { "," item } ")", exactly operand.count items: a call's arguments or an element's indexes.
// Their items go to the side list, where the operand's start and length find them.
bool ExpressionReader::readList(Reading& r, OperandDesc& operand, const ListFailures& failures) {
    BasicReader& in = m_state.reader;
    operand.start = r.side.size();
    if (!in.isChar('(')) {
        diagnose("%s", failures.notOpenedMessage);
        if (failures.notOpenedSetsErrorCode) {
            m_state.setError(failures.notOpened, operand.text);
        } else {
            m_state.recordFault(failures.notOpened, operand.text);
        }
        return false;
    }
    in.next();
    for (int i = 0; i < operand.count; ++i) {
        if (!readNested(r)) {
            if (failures.itemFailed != CompileError::None) m_state.setError(failures.itemFailed, operand.text);
            return false;
        }
        if (in.kind() != tkChar) {
            diagnose("expression error\n");
            m_state.setError(failures.notSeparated, operand.text);
            return false;
        }
        if (in.isChar(',')) {
            in.next();
        } else if (!in.isChar(')')) {
            diagnose("expression error\n");
            m_state.setError(failures.badSeparator, operand.text);
            return false;
        }
    }
    if (!in.isChar(')')) {
        diagnose("%s", failures.notClosedMessage);
        m_state.setError(failures.notClosed, operand.text);
        return false;
    }
    in.next();
    operand.length = r.side.size() - operand.start;
    return true;
}

bool ExpressionReader::readNested(Reading& r) {
    std::vector<ExprItem> items;
    if (!readItems(items)) return false;
    r.side.insert(r.side.end(), items.begin(), items.end());
    return true;
}

bool ExpressionReader::expand(const std::vector<std::int32_t>& postfix, Reading& r, std::vector<ExprItem>& items) {
    for (std::int32_t code : postfix) {
        if (code < kFirstOperand) {
            items.push_back(ExprItem{ikOperator, code, afScalar, 0, 0});
            continue;
        }
        const OperandDesc& operand = r.operands[static_cast<std::size_t>(code - kFirstOperand)];
        auto nested = r.side.begin() + static_cast<std::ptrdiff_t>(operand.start);
        switch (operand.kind) {
        case okInteger:
            items.push_back(ExprItem{ikInteger, operand.value, afScalar, 0, 0});
            break;
        case okFloat:
            items.push_back(ExprItem{ikFloat, operand.value, afScalar, 0, 0});
            break;
        case okString: {
            // Each literal gets its own pointer variable, set to the literal's characters at start-up.
            std::int32_t number = m_state.takeLabels(1);
            int index = m_state.globals.add(stringConstantName(number), tcStringConstant, nullptr, 0);
            if (index < 0) {
                m_state.recordFault(CompileError::VariableNotCreated);
                return false;
            }
            m_state.addStringConstant(operand.text, index);
            items.push_back(ExprItem{ikIntegerRef, index, afScalar, 0, 0});
            items.push_back(ExprItem{ikOperator, opCopyString, afScalar, 0, 0});
            break;
        }
        case okScalar:
            expandVariable(operand, afScalar, items);
            break;
        case okArrayElement:
            items.insert(items.end(), nested, nested + static_cast<std::ptrdiff_t>(operand.length));
            expandVariable(operand, afArrayElement, items);
            break;
        case okCall:
            items.insert(items.end(), nested, nested + static_cast<std::ptrdiff_t>(operand.length));
            items.push_back(ExprItem{operand.type, operand.value, afCall, 0, operand.count});
            break;
        default:
            break;
        }
    }
    return true;
}

// A string variable holds a handle: it is loaded as an integer and copied into a new string, so that
// every string on the stack is a temporary that the expression owns.
void ExpressionReader::expandVariable(const OperandDesc& operand, std::uint8_t access, std::vector<ExprItem>& items) {
    std::uint8_t local = operand.local ? 1 : 0;
    if (operand.type == tcString) {
        items.push_back(ExprItem{ikIntegerRef, operand.value, access, local, operand.count});
        items.push_back(ExprItem{ikOperator, opCopyString, afScalar, 0, 0});
    } else {
        items.push_back(ExprItem{operand.type, operand.value, access, local, operand.count});
    }
}
