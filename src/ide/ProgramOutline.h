#pragma once
// ProgramOutline: what the IDE's tree pane shows of a BASIC source: the USE files it pulls in, its procedures
// (SUB and FUNCTION definitions with their parameters and result type, and DECLARE lines) and its labels, each
// with the 1-based line where it stands. It reads any text at all (half-typed code, huge lines, binary bytes)
// without failing: what does not parse is simply not in the outline.
//
// Lines end at a line feed, a carriage return or a CR LF pair, as in the editor. The rules follow the compiler:
// an apostrophe starts a comment, a string runs to the next double quote or the line's end, keywords are
// recognised in any case, a label is a name followed by ":" at the start of a statement (the line's start, after
// ":", THEN or ELSE), and a line whose first three characters after leading blanks are U, S, E is a USE line
// naming the file between its first two double quotes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class OutlineKind { UseFile, Declaration, Procedure, Label };

// The three value types; a name's suffix picks one ("%" or none: integer, "!": float, "$": string).
enum class BasicValueType { Integer, Float, String };

struct OutlineParameter {
    std::string name;   // as written, without its suffix
    char suffix = 0;    // '%', '!', '$', or 0 when none was written
    BasicValueType type = BasicValueType::Integer;
};

struct OutlineItem {
    OutlineKind kind = OutlineKind::Label;
    int line = 0;                      // 1-based
    std::string name;                  // as written (a USE item: the file name between the quotes)
    char suffix = 0;                   // of a procedure's name, as for parameters
    BasicValueType resultType = BasicValueType::Integer;
    bool isFunction = false;           // FUNCTION rather than SUB (procedures and declarations)
    std::vector<OutlineParameter> parameters;
    int procedure = -1;                // a label's enclosing procedure (an index into items), -1 in the main program
};

class ProgramOutline {
public:
    // More items than this are not collected; `truncated` says so.
    static constexpr std::size_t kMaxItems = 20000;
    // Longer names are cut to this many bytes (at a character boundary) and end in "...".
    static constexpr std::size_t kMaxNameLength = 80;

    static ProgramOutline FromSource(std::string_view source);

    std::vector<OutlineItem> items;
    bool truncated = false;
};

// The item as one line of the tree: `USE "STRING.LIB"`, `SUB Show(A%, T$)`, `FUNCTION Area!(W!, H!) : float`,
// `DECLARE FUNCTION Area!(W!, H!) : float`, `Again:`.
std::string OutlineItemText(const OutlineItem& item);

// "integer", "float" or "string".
const char* BasicValueTypeName(BasicValueType type);
