#pragma once
// The names that BASIC items get in the VAsm text. The type is part of a variable's name, so X%, X! and
// X$ are three unrelated variables, and a variable's name never collides with a procedure's.
//
//   X, X%  VINT_X     X!  VFLO_X     X$  VSTR_X          procedures: FINT_F, FFLO_F, FSTR_F
//   string literal    CSTRING_7 (its pointer variable), CS_CSTRING_7 (its characters)
//   label L           LABEL_L at the main level, LABEL_FINT_F_L inside procedure F
//   compiler label    LABEL12              procedure exit  FINT_F_EXIT

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The assembler's token area holds 255 characters: a longer name written into the VAsm text could not be
// assembled, so the compiler refuses it with its own line number instead.
constexpr std::size_t kMaxGeneratedNameLength = 255;
// A procedure's generated name is also written with this suffix (its exit label).
constexpr std::string_view kProcedureExitSuffix = "_EXIT";

// True when a generated name fits the assembler's tokens.
bool GeneratedNameFits(std::string_view generated);
// The compiler's line for a name that does not.
inline constexpr std::string_view kNameTooLongText = "Name is too long\n";

std::string VariableName(std::int32_t type, std::string_view name);
std::string ProcedureName(std::int32_t type, std::string_view name);
std::string StringConstantName(std::int32_t number);
// The name as a program writes it, for messages: VFLO_X gives X!, FSTR_F gives F$, VINT_X and FINT_F give X
// and F. Any other text is returned as it is.
std::string WrittenName(std::string_view generated);
// procedure is the generated name of the procedure whose body holds the label, or empty at the main level.
std::string LabelName(std::string_view procedure, std::string_view name);
