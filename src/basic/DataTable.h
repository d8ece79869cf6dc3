#pragma once
// The run-time side of DATA, READ and RESTORE (DataStatements.cpp): the routine that finds the next item and
// the table of items, written once per program when it reads any.

struct CompilerState;

// The names in the VAsm text (no BASIC name is written with the prefix RDATA_).
inline constexpr const char kDataItemRoutine[] = "RDATA_ITEM";
inline constexpr const char kDataNextVariable[] = "RDATA_NEXT";
inline constexpr const char kDataTableLabel[] = "RDATA_TABLE";

// A RESTORE names a label that the program does not define: its fault is recorded and false returned.
bool CheckRestoreTargets(CompilerState& state);
// The routine READ calls, among the procedures' code.
void WriteDataRoutine(CompilerState& state);
// The table, behind the declarations.
void WriteDataTable(CompilerState& state);
