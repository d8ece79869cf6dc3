#pragma once
// CDebugInfo: what the debugger knows of a program image: where each statement starts (address -> file,
// line, column), the procedures with their parameters, locals and result, the global variables and the
// labels. A BASIC build writes it beside the image (prog.dbg beside prog.bin, tmp.dbg beside tmp.cod); a VAsm
// program gets it from the assembler when it is loaded (every instruction line a statement, every label).
//
// The file is text, one item a line, fields separated by one blank (docs/debugging.md):
//
//   kestrel debug info 1
//   image 1146 5bd7948cf527b571
//   source basic
//   file 1 prog.bas
//   stmt 5 1 3 1
//   stmt 2a 1 3 8
//   global I int 410 1
//   global A$ string 414 10 10
//   proc FACT% 7d c8 function
//   param N% int 12
//   local T int -4 1
//   result FACT% int 0
//   label TWICE 9f gosub
//
// Addresses are hexadecimal, every other number decimal. A file that does not follow this whole (an unknown
// item, a number out of range, an address outside the image, statements not in rising order) is refused
// whole, and so is one made for another image: a malformed or stale file is as good as none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class DebugType : std::uint8_t { Int, Float, String };

struct DebugStatement {
    std::uint32_t address = 0;
    std::uint32_t file = 0;      // index into Files() plus one
    std::int32_t line = 0;
    std::int32_t column = 0;     // 0 when unknown
};

struct DebugVariable {
    std::string name;                 // as the program writes it: I, AVG!, NAME$
    DebugType type = DebugType::Int;
    std::int64_t location = 0;        // a global's address, a local's offset from rb
    std::uint32_t count = 1;          // elements (1 for a scalar)
    std::vector<std::uint32_t> sizes; // the dimensions of an array, empty for a scalar
    bool IsArray() const { return !sizes.empty(); }
};

struct DebugProcedure {
    std::string name;
    std::uint32_t entry = 0;          // its first instruction
    std::uint32_t end = 0;            // the address after its last one
    bool isFunction = false;
    std::vector<DebugVariable> parameters;  // in the order written
    std::vector<DebugVariable> locals;
    std::vector<DebugVariable> result;      // none for a SUB, one for a FUNCTION
    bool Contains(std::uint32_t address) const { return address >= entry && address < end; }
};

struct DebugLabel {
    std::string name;
    std::uint32_t address = 0;
    bool gosub = false;               // a GOSUB or CALL reaches it (VAsm: any CALL may)
};

class CDebugInfo {
public:
    enum class Source : std::uint8_t { Basic, Vasm };
    static constexpr std::size_t kMaxFileSize = std::size_t{256} << 20;
    static constexpr std::uint32_t kMaxElements = std::uint32_t{1} << 26;

    // The image the information describes (its size and FNV-1a hash, as the line map keeps them).
    void SetImage(const std::uint8_t* memory, std::uint32_t size);
    bool Matches(const std::uint8_t* memory, std::uint32_t size) const;
    std::uint32_t ImageSize() const { return m_imageSize; }

    Source Language() const { return m_source; }
    void SetLanguage(Source source) { m_source = source; }
    std::uint32_t FileNumber(const std::string& path);
    // Statements must be added in rising order of address; one at the address of the last replaces it (a
    // statement that compiled to no code gives way to the one that follows).
    void AddStatement(const DebugStatement& statement);
    void AddGlobal(DebugVariable variable) { m_globals.push_back(std::move(variable)); }
    void AddProcedure(DebugProcedure procedure) { m_procedures.push_back(std::move(procedure)); }
    void AddLabel(DebugLabel label) { m_labels.push_back(std::move(label)); }

    const std::vector<std::string>& Files() const { return m_files; }
    const std::vector<DebugStatement>& Statements() const { return m_statements; }
    const std::vector<DebugVariable>& Globals() const { return m_globals; }
    const std::vector<DebugProcedure>& Procedures() const { return m_procedures; }
    const std::vector<DebugLabel>& Labels() const { return m_labels; }

    // The statement whose code holds `address` (the last one starting at or before it), or null.
    const DebugStatement* StatementAt(std::uint32_t address) const;
    // True when a statement starts exactly at `address`.
    bool IsStatementStart(std::uint32_t address) const;
    // The procedure whose code holds `address`, or null for the main program.
    const DebugProcedure* ProcedureAt(std::uint32_t address) const;
    const std::string& FileName(std::uint32_t file) const;
    // Puts `folder` (ending in '/') before every relative path, as a file read from that folder means them.
    void RootFiles(const std::string& folder);

    // The text; paths inside `folder` (ending in '/') are written relative to it.
    std::string Text(const std::string& folder) const;
    bool Write(const std::string& path) const;
    // False (and empty information) when the file is missing, too large or not well formed.
    bool Read(const std::string& path);
    bool Parse(std::string_view text);

    // prog.bin -> prog.dbg, tmp.cod -> tmp.dbg.
    static std::string PathBeside(std::string_view program);

private:
    bool ParseLine(std::string_view line);
    bool Check() const;
    void Clear();

    std::uint32_t m_imageSize = 0;
    std::uint64_t m_imageHash = 0;
    Source m_source = Source::Basic;
    std::vector<std::string> m_files;
    std::vector<DebugStatement> m_statements;
    std::vector<DebugVariable> m_globals;
    std::vector<DebugProcedure> m_procedures;
    std::vector<DebugLabel> m_labels;
};

const char* DebugTypeName(DebugType type);
