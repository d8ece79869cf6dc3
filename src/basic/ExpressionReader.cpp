#include "basic/ExpressionReader.h"

#include <string>

#include "basic/CompilerState.h"
#include "basic/GeneratedNames.h"
#include "basic/PostfixConverter.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

bool ExpressionReader::ReadItems(std::vector<ExprItem>& items) {
    if (m_state.expressionDepth >= CompilerState::kMaxExpressionDepth) {
        m_state.Report(CompileError::ExpressionTooDeep, "Expression nested too deeply\n",
                       {.errorCode = CompileError::ExpressionSyntax});
        return false;
    }
    ++m_state.expressionDepth;
    Reading r;
    bool ok = ReadInfix(r);
    --m_state.expressionDepth;
    if (m_state.expressionDepth == 0) m_stopWords.clear();
    if (!ok) return false;

    r.infix.push_back(kEndCode);
    std::vector<std::int32_t> postfix;
    PostfixConverter converter;
    if (!converter.Convert(r.infix, postfix)) {
        m_state.Report(converter.Failure(), converter.SystemText(), {.errorCode = CompileError::ExpressionSyntax});
        return false;
    }
    return Expand(postfix, r, items);
}

// Takes tokens while they can continue an expression; the first one that cannot is left current.
bool ExpressionReader::ReadInfix(Reading& r) {
    BasicReader& in = m_state.reader;
    int depth = 0;
    for (;;) {
        // An operand or ")" was the last item: a name here would be a second operand side by side.
        const bool afterOperand = !r.infix.empty() && (r.infix.back() >= kFirstOperand || r.infix.back() == ')');
        if (depth == 0 && StopsHere(afterOperand)) return true;
        switch (in.Kind()) {
        case TkKeyword: {
            const BasicOperator* op = OperatorWritten(m_state.keywords.Word(in.Value()));  // MOD, NOT, AND, OR
            if (op == nullptr) return true;
            r.infix.push_back(op->code);
            in.Next();
            break;
        }
        case TkInteger:
        case TkReal: {
            OperandDesc operand;
            operand.kind = in.Kind() == TkInteger ? OkInteger : OkFloat;
            operand.value = in.Value();
            AddOperand(r, std::move(operand));
            in.Next();
            break;
        }
        case TkBadHex:
            // A literal too long for the reader to hold arrives as this token; its fault is its length.
            if (!in.TokenWasLongLiteral()) return true;
            [[fallthrough]];
        case TkString: {
            if (in.TokenWasLongLiteral() || in.TextLength() > CompilerState::kMaxStringLiteralLength) {
                m_state.Report(CompileError::LiteralTooLong, "String literal is too long\n",
                               {.errorCode = CompileError::ExpressionSyntax});
                return false;
            }
            OperandDesc operand;
            operand.kind = OkString;
            operand.text.assign(in.Text(), static_cast<std::size_t>(in.TextLength()));
            AddOperand(r, std::move(operand));
            in.Next();
            break;
        }
        case TkChar: {
            std::int32_t c = in.Value();
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) return true;  // it closes an enclosing argument or index list
                --depth;
            } else {
                if (!ReadSymbolOperator(r)) return true;
                break;
            }
            r.infix.push_back(c);
            in.Next();
            break;
        }
        case TkIdentifier:
            if (!ReadOperand(r)) return false;
            break;
        default:
            return true;
        }
    }
}

// The operator of one character, or of two ("<>", "<=", ">=", even written apart), is read; false (nothing read)
// for a character that is none.
bool ExpressionReader::ReadSymbolOperator(Reading& r) {
    BasicReader& in = m_state.reader;
    const BasicOperator* op = OperatorWritten(SymbolText(in.Value()));
    if (op == nullptr) return false;
    const std::string first(op->text);
    in.Next();
    if (in.Kind() == TkChar) {
        const BasicOperator* pair = OperatorWritten(first + SymbolText(in.Value()));
        if (pair != nullptr) {
            op = pair;
            in.Next();
        }
    }
    r.infix.push_back(op->code);
    return true;
}

// The text of a character token, or empty for a value that is no character of an operator.
std::string ExpressionReader::SymbolText(std::int32_t value) {
    if (value <= 0 || value >= 128) return {};
    return std::string(1, static_cast<char>(value));
}

bool ExpressionReader::StopsHere(bool afterOperand) const {
    const BasicReader& in = m_state.reader;
    // Only the statement's own expression stops: an argument or index inside it is read by a nested reading.
    if (!afterOperand || in.Kind() != TkIdentifier || m_state.expressionDepth != 1) return false;
    for (StatementWord word : m_stopWords)
        if (IsStatementWord(in.Text(), in.TextLength(), word)) return true;
    return false;
}

void ExpressionReader::AddOperand(Reading& r, OperandDesc operand) {
    // The number is taken from the size before the append. In a+1, a becomes 256 and 1 becomes
    // 257, giving the list 256, '+', 257; codes below 256 stay free for operators.
    r.infix.push_back(kFirstOperand + static_cast<std::int32_t>(r.operands.size()));
    r.operands.push_back(std::move(operand));
}

// operand -> name [suffix] [ "(" arguments or indexes ")" ]
bool ExpressionReader::ReadOperand(Reading& r) {
    BasicReader& in = m_state.reader;
    std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
    const std::int32_t nameColumn = in.TokenColumn();
    const std::int32_t nameLine = in.TokenLine();
    in.Next();
    std::int32_t type = m_state.ReadSuffix();

    OperandDesc operand;
    operand.type = type;
    operand.line = nameLine;
    operand.column = nameColumn;
    int procedure = m_state.functions.find(ProcedureName(type, name));
    if (procedure >= 0) {
        const FunctionEntry& entry = m_state.functions.Entry(procedure);
        operand.kind = OkCall;
        operand.type = entry.resultType;
        operand.value = procedure;
        operand.count = entry.parameterCount;
        operand.text = WrittenName(ProcedureName(type, name));
        if (!ReadList(r, operand, kArgumentList)) return false;
        AddOperand(r, std::move(operand));
        return true;
    }

    std::string variable = VariableName(type, name);
    VariableRef ref;
    if (!m_state.resolve(variable, type, ref)) {
        m_state.Report(CompileError::VariableNotCreated, {}, {.subject = WrittenName(variable)});
        return false;
    }
    if (ref.index < 0) {
        m_state.Report(CompileError::VariableNotCreated, "pos value error\n",
                       {.subject = WrittenName(variable), .errorCode = CompileError::VariableNotCreated});
        return false;
    }
    operand.value = ref.index;
    operand.local = ref.local;
    if (ref.dimensions > 0) {
        operand.kind = OkArrayElement;
        operand.count = ref.dimensions;
        operand.text = WrittenName(variable);
        if (!ReadList(r, operand, kIndexList)) return false;
    } else {
        operand.kind = OkScalar;
        // The parenthesis is then read as a grouping parenthesis.
        if (in.IsChar('(')) {
            // The expression goes on with a grouping parenthesis; should it fail, this is why.
            m_state.Report(CompileError::NotDeclared, Formatted("array %s not declared\n", variable.c_str()),
                           {.subject = WrittenName(variable), .column = nameColumn});
        }
    }
    AddOperand(r, std::move(operand));
    return true;
}

const ExpressionReader::ListFailures ExpressionReader::kArgumentList{
    .notOpenedMessage = "Not find (\n",
    .notOpened = CompileError::ArgumentsMissing,
    .notOpenedErrorCode = CompileError::None,
    .itemFailed = CompileError::None,
    .notSeparated = CompileError::ArgumentNotSeparated,
    .badSeparator = CompileError::ArgumentSeparator,
    .notClosedMessage = "Not find )\n",
    .notClosed = CompileError::ArgumentsNotClosed,
};

const ExpressionReader::ListFailures ExpressionReader::kIndexList{
    .notOpenedMessage = "expression error\n",
    .notOpened = CompileError::IndexListNotOpened,
    .notOpenedErrorCode = CompileError::IndexListNotOpened,
    .itemFailed = CompileError::IndexFailed,
    .notSeparated = CompileError::IndexNotSeparated,
    .badSeparator = CompileError::IndexSeparator,
    .notClosedMessage = "not find )\n",
    .notClosed = CompileError::IndexListNotClosed,
};

// list -> "(" item { "," item } ")", exactly operand.count items: a call's arguments or an element's indexes.
// Their items go to the side list, where the operand's start and length find them.
bool ExpressionReader::ReadList(Reading& r, OperandDesc& operand, const ListFailures& failures) {
    BasicReader& in = m_state.reader;
    operand.start = r.side.size();
    if (!in.IsChar('(')) {
        m_state.Report(failures.notOpened, failures.notOpenedMessage,
                       {.subject = operand.text, .errorCode = failures.notOpenedErrorCode});
        return false;
    }
    in.Next();
    const bool call = &failures == &kArgumentList;
    bool afterComma = false;
    for (int i = 0; i < operand.count; ++i) {
        // The list closed before the last argument (or at once): too few. The reading goes on as it always did.
        if (call && in.IsChar(')')) m_state.ReportArgumentCount(operand.value);
        if (!ReadNested(r)) {
            m_state.Report(failures.itemFailed, {}, {.subject = operand.text, .errorCode = failures.itemFailed});
            return false;
        }
        if (in.Kind() != TkChar) {
            m_state.Report(failures.notSeparated, "expression error\n",
                           {.subject = operand.text, .errorCode = failures.notSeparated});
            return false;
        }
        afterComma = in.IsChar(',');
        if (in.IsChar(',')) {
            in.Next();
        } else if (!in.IsChar(')')) {
            m_state.Report(failures.badSeparator, "expression error\n",
                           {.subject = operand.text, .errorCode = failures.badSeparator});
            return false;
        }
    }
    if (!in.IsChar(')')) {
        // A "," after the last argument and more, or anything in the parentheses of a procedure without
        // parameters: too many.
        if (call && (afterComma || operand.count == 0)) m_state.ReportArgumentCount(operand.value);
        m_state.Report(failures.notClosed, failures.notClosedMessage,
                       {.subject = operand.text, .errorCode = failures.notClosed});
        return false;
    }
    in.Next();
    operand.length = r.side.size() - operand.start;
    return true;
}

bool ExpressionReader::ReadNested(Reading& r) {
    // The finished items can join this level's side list because they hold variable and procedure
    // indexes, not operand numbers, which are valid only within their own Reading.
    std::vector<ExprItem> items;
    if (!ReadItems(items)) return false;
    r.side.insert(r.side.end(), items.begin(), items.end());
    return true;
}

// A text variable compared with a literal (A$ = "q", "q" <> A$): the two operands just before the comparison.
void ExpressionReader::CheckLiteralComparisons(const std::vector<std::int32_t>& postfix, const Reading& r) {
    for (std::size_t i = 2; i < postfix.size(); ++i) {
        if (postfix[i] != OcEqual && postfix[i] != OcNotEqual) continue;
        if (postfix[i - 1] < kFirstOperand || postfix[i - 2] < kFirstOperand) continue;
        const OperandDesc* a = &r.operands[static_cast<std::size_t>(postfix[i - 2] - kFirstOperand)];
        const OperandDesc* b = &r.operands[static_cast<std::size_t>(postfix[i - 1] - kFirstOperand)];
        if (a->kind == OkString) std::swap(a, b);
        if (a->kind == OkScalar && a->type == TcString && b->kind == OkString)
            m_state.CheckInputComparison(a->local, a->value, a->line, a->column, b->text);
    }
}

bool ExpressionReader::Expand(const std::vector<std::int32_t>& postfix, Reading& r, std::vector<ExprItem>& items) {
    CheckLiteralComparisons(postfix, r);
    for (std::int32_t code : postfix) {
        if (code < kFirstOperand) {
            items.push_back(ExprItem{IkOperator, code, AfScalar, 0, 0});
            continue;
        }
        const OperandDesc& operand = r.operands[static_cast<std::size_t>(code - kFirstOperand)];
        auto nested = r.side.begin() + static_cast<std::ptrdiff_t>(operand.start);
        switch (operand.kind) {
        case OkInteger:
            items.push_back(ExprItem{IkInteger, operand.value, AfScalar, 0, 0});
            break;
        case OkFloat:
            items.push_back(ExprItem{IkFloat, operand.value, AfScalar, 0, 0});
            break;
        case OkString: {
            // Each literal gets its own pointer variable, set to the literal's characters at start-up.
            std::int32_t number = m_state.TakeLabels(1);
            int index = m_state.AddVariable(m_state.globals, StringConstantName(number), TcStringConstant, nullptr, 0);
            if (index < 0) {
                m_state.Report(CompileError::VariableNotCreated, {});
                return false;
            }
            m_state.AddStringConstant(operand.text, index);
            items.push_back(ExprItem{IkIntegerRef, index, AfScalar, 0, 0});
            items.push_back(ExprItem{IkOperator, OcCopyString, AfScalar, 0, 0});
            break;
        }
        case OkScalar:
            ExpandVariable(operand, AfScalar, items);
            break;
        case OkArrayElement:
            items.insert(items.end(), nested, nested + static_cast<std::ptrdiff_t>(operand.length));
            ExpandVariable(operand, AfArrayElement, items);
            break;
        case OkCall:
            items.insert(items.end(), nested, nested + static_cast<std::ptrdiff_t>(operand.length));
            items.push_back(ExprItem{operand.type, operand.value, AfCall, 0, operand.count});
            break;
        default:
            break;
        }
    }
    return true;
}

// A string variable holds a handle: it is loaded as an integer and copied into a new string, so that
// every string on the stack is a temporary that the expression owns.
void ExpressionReader::ExpandVariable(const OperandDesc& operand, std::uint8_t access, std::vector<ExprItem>& items) {
    std::uint8_t local = operand.local ? 1 : 0;
    if (operand.type == TcString) {
        items.push_back(ExprItem{IkIntegerRef, operand.value, access, local, operand.count});
        items.push_back(ExprItem{IkOperator, OcCopyString, AfScalar, 0, 0});
    } else {
        items.push_back(ExprItem{operand.type, operand.value, access, local, operand.count});
    }
}
