#pragma once
// The text services the server needs: positions as the protocol counts them (line from 0, character in UTF-16
// code units from 0) against the analysis's places (line from 1, column in characters from 1); edits of a
// document by range; and file URIs.
#include <cstddef>
#include <string>
#include <string_view>

// The text of line `line` (from 0) without its line end; empty past the end.
std::string_view LineText(std::string_view text, int line);
// The UTF-16 offset of character column `column` (from 1) in `line`; past the end counts one unit per column.
int Utf16Offset(std::string_view line, int column);
// The character column (from 1) of byte `byte` of `line` (a byte inside a character counts as the next one).
int ColumnAtByte(std::string_view line, std::size_t byte);
// The character column (from 1) at UTF-16 offset `offset` in `line`.
int ColumnAtUtf16(std::string_view line, int offset);
// The byte offset in `text` of a protocol position, clamped to the text (a line past the end is the end).
std::size_t ByteOffset(std::string_view text, int line, int utf16Character);

// file:///a%20b/c.bas -> /a b/c.bas; any other URI is kept as its own name (the analysis needs no file).
std::string PathOfUri(const std::string& uri);
std::string UriOfPath(const std::string& path);
