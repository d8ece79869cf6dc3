/*
 * Builds, looks up, writes and reads back the debug information of one program image. A build
 * fills the tables through the Add methods and SetImage, and Text turns them into lines that Parse
 * can take in again. Reading runs from Read through Parse to ParseLine, one item at a time, and
 * Check then tests the tables as a whole; a failure at any stage leaves the object empty. The
 * address lookups depend on the statements being in rising order, which Check enforces for parsed
 * text and the caller must keep when adding.
 */
#include "debug/DebugInfo.h"

#include <algorithm>
#include <cstdio>

#include "asm/LineMap.h"
#include "asm/MapText.h"
#include "util/AtomicFile.h"

using map_text::NextLine;
using map_text::ParseNumber;
using map_text::TakeWord;

namespace {

constexpr std::string_view kHeader = "kestrel debug info 1";
// Must stay in the order of DebugType: ParseType casts the index found here to the enum, and
// DebugTypeName indexes by its value.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

bool ParseType(std::string_view word, DebugType& type) {
    for (int i = 0; i < 3; ++i) {
        if (word == kTypeNames[i]) {
            type = static_cast<DebugType>(i);
            return true;
        }
    }
    return false;
}

// A name is one word of printable characters.
bool IsName(std::string_view word) {
    if (word.empty() || word.size() > 255) return false;
    // The cast keeps bytes above 127, as in UTF-8, from comparing as negative where char is
    // signed. Blanks are refused because they separate the fields.
    return std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::string SizesText(const std::vector<std::uint32_t>& sizes) {
    std::string text;
    for (std::uint32_t size : sizes) text += " " + std::to_string(size);
    return text;
}

// "NAME TYPE LOCATION COUNT [SIZE...]": a global's location is a hexadecimal address, a local's a decimal offset.
std::string VariableText(const char* item, const DebugVariable& v, bool global) {
    std::string location = global ? Hex(static_cast<std::uint32_t>(v.location)) : std::to_string(v.location);
    // SizesText puts a blank before each size, so a scalar's line ends right after its count.
    return std::string(item) + " " + v.name + " " + DebugTypeName(v.type) + " " + location + " " +
           std::to_string(v.count) + SizesText(v.sizes) + "\n";
}

bool ParseVariable(std::string_view line, bool global, DebugVariable& v) {
    v.name = std::string(TakeWord(line));
    if (!IsName(v.name) || !ParseType(TakeWord(line), v.type)) return false;
    std::string_view location = TakeWord(line);
    if (global) {
        std::uint32_t address = 0;
        if (!ParseNumber(location, address, 16)) return false;
        v.location = address;
    } else {
        std::int32_t offset = 0;
        if (!ParseNumber(location, offset, 10)) return false;
        v.location = offset;
    }
    if (!ParseNumber(TakeWord(line), v.count, 10) || v.count == 0 || v.count > CDebugInfo::kMaxElements) return false;
    // 64 bits are enough: before each multiplication the product is at most 2^26 and the size is
    // below 2^32.
    std::uint64_t product = 1;
    while (!line.empty()) {
        std::uint32_t size = 0;
        if (!ParseNumber(TakeWord(line), size, 10) || size == 0 || v.sizes.size() >= 8) return false;
        v.sizes.push_back(size);
        product *= size;
        if (product > CDebugInfo::kMaxElements) return false;
    }
    // A scalar must count exactly 1; an array's count must equal the product of its dimensions, so
    // a count of 12 goes with sizes 3 4 but not with 3 5.
    return v.sizes.empty() ? v.count == 1 : product == v.count;
}

}  // namespace

// The remainder keeps the index inside the table even for a value outside the enum.
const char* DebugTypeName(DebugType type) { return kTypeNames[static_cast<int>(type) % 3]; }

void CDebugInfo::SetImage(const std::uint8_t* memory, std::uint32_t size) {
    m_imageSize = size;
    m_imageHash = CLineMap::HashImage(memory, size);
}

bool CDebugInfo::Matches(const std::uint8_t* memory, std::uint32_t size) const {
    // The size is compared first, so an image of another length is turned down without being
    // hashed.
    return size == m_imageSize && CLineMap::HashImage(memory, size) == m_imageHash;
}

// Gives a path its number, adding it on first sight; the same path gets the same number again.
// Numbers start at 1, which leaves 0 to mean no file.
std::uint32_t CDebugInfo::FileNumber(const std::string& path) {
    auto found = std::find(m_files.begin(), m_files.end(), path);
    if (found != m_files.end()) return static_cast<std::uint32_t>(found - m_files.begin()) + 1;
    m_files.push_back(path);
    return static_cast<std::uint32_t>(m_files.size());
}

void CDebugInfo::AddStatement(const DebugStatement& statement) {
    if (!m_statements.empty() && m_statements.back().address == statement.address) m_statements.pop_back();
    m_statements.push_back(statement);
}

const DebugStatement* CDebugInfo::StatementAt(std::uint32_t address) const {
    // Finds the first statement beyond the address and steps back one. With statements at 5 and
    // 2a, address 10 gives the one at 5 and address 3 gives null; anything from 2a up gives the
    // last, as no end is stored. The pointer holds only until the statements change.
    auto after = std::upper_bound(m_statements.begin(), m_statements.end(), address,
                                  [](std::uint32_t a, const DebugStatement& s) { return a < s.address; });
    return after == m_statements.begin() ? nullptr : &*std::prev(after);
}

bool CDebugInfo::IsStatementStart(std::uint32_t address) const {
    const DebugStatement* statement = StatementAt(address);
    return statement != nullptr && statement->address == address;
}

const DebugProcedure* CDebugInfo::ProcedureAt(std::uint32_t address) const {
    // The first match in order of adding wins, should ranges overlap.
    for (const DebugProcedure& procedure : m_procedures)
        if (procedure.Contains(address)) return &procedure;
    return nullptr;
}

const std::string& CDebugInfo::FileName(std::uint32_t file) const {
    // Static, so that the reference returned for an unknown number stays valid.
    static const std::string kNone;
    return file >= 1 && file <= m_files.size() ? m_files[file - 1] : kNone;
}

// Call it once per read: with a folder that is itself relative, a second call would put the prefix
// on again.
void CDebugInfo::RootFiles(const std::string& folder) {
    for (std::string& file : m_files)
        if (!file.empty() && file.front() != '/') file = folder + file;
}

std::string CDebugInfo::Text(const std::string& folder) const {
    char line[64];
    std::string text(kHeader);
    std::snprintf(line, sizeof line, "\nimage %u %016llx\n", m_imageSize, static_cast<unsigned long long>(m_imageHash));
    text += line;
    text += m_source == Source::Basic ? "source basic\n" : "source vasm\n";
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const std::string& path = m_files[i];
        // The path must be longer than the folder, so the part written is never empty. With folder
        // /a/b/, the path /a/b/prog.bas becomes prog.bas, which RootFiles can turn back.
        bool inside = !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
        text += "file " + std::to_string(i + 1) + " " + (inside ? path.substr(folder.size()) : path) + "\n";
    }
    for (const DebugStatement& s : m_statements) {
        std::snprintf(line, sizeof line, "stmt %x %u %d %d\n", s.address, s.file, s.line, s.column);
        text += line;
    }
    for (const DebugVariable& v : m_globals) text += VariableText("global", v, true);
    for (const DebugProcedure& p : m_procedures) {
        // The procedure's line must come before its variables, since the reader attaches each
        // variable to the latest procedure.
        text += "proc " + p.name + " " + Hex(p.entry) + " " + Hex(p.end) + (p.isFunction ? " function\n" : " sub\n");
        for (const DebugVariable& v : p.parameters) text += VariableText("param", v, false);
        for (const DebugVariable& v : p.locals) text += VariableText("local", v, false);
        for (const DebugVariable& v : p.result) text += VariableText("result", v, false);
    }
    for (const DebugLabel& l : m_labels) text += "label " + l.name + " " + Hex(l.address) + (l.gosub ? " gosub\n" : "\n");
    return text;
}

bool CDebugInfo::Write(const std::string& path) const {
    const std::string text = Text(map_text::FolderOf(path));
    return WriteFileAtomically(path, text.data(), text.size());
}

bool CDebugInfo::Read(const std::string& path) {
    Clear();
    std::string text;
    return map_text::ReadWholeFile(path, kMaxFileSize, text) && Parse(text);
}

void CDebugInfo::Clear() { *this = CDebugInfo(); }

bool CDebugInfo::Parse(std::string_view text) {
    // ParseLine appends to the tables, so whatever an earlier parse left must go first.
    Clear();
    // Every line the build writes ends with a line feed: a file without one at its end was cut short.
    if (text.empty() || text.back() != '\n') return false;
    std::size_t position = 0;
    std::string_view line;
    bool ok = NextLine(text, position, line) && line == kHeader && NextLine(text, position, line) &&
              TakeWord(line) == "image" && ParseNumber(TakeWord(line), m_imageSize, 10) &&
              ParseNumber(TakeWord(line), m_imageHash, 16) && line.empty();
    while (ok && NextLine(text, position, line)) ok = line.empty() || ParseLine(line);
    // Check waits until all lines are in, because a statement may name a file listed further down.
    if (ok && Check()) return true;
    Clear();
    return false;
}

// One item; variables of a procedure follow its "proc" line.
bool CDebugInfo::ParseLine(std::string_view line) {
    std::string_view item = TakeWord(line);
    if (item == "source") {
        std::string_view word = TakeWord(line);
        m_source = word == "vasm" ? Source::Vasm : Source::Basic;
        return (word == "vasm" || word == "basic") && line.empty();
    }
    if (item == "file") {
        std::uint32_t number = 0;
        // File numbers must run 1, 2, 3 without gaps, as they serve as indexes into the list. What
        // is left of the line is the path, so it may contain blanks.
        if (!ParseNumber(TakeWord(line), number, 10) || number != m_files.size() + 1 || line.empty()) return false;
        m_files.emplace_back(line);
        return true;
    }
    if (item == "stmt") {
        DebugStatement s;
        // The comma expression appends only once every field has parsed, and makes the whole
        // answer true. It bypasses AddStatement, so a repeated address is kept and Check refuses
        // it.
        return ParseNumber(TakeWord(line), s.address, 16) && ParseNumber(TakeWord(line), s.file, 10) &&
               ParseNumber(TakeWord(line), s.line, 10) && ParseNumber(TakeWord(line), s.column, 10) && line.empty() &&
               (m_statements.push_back(s), true);
    }
    if (item == "global") {
        DebugVariable v;
        return ParseVariable(line, true, v) && (m_globals.push_back(std::move(v)), true);
    }
    if (item == "proc") {
        DebugProcedure p;
        p.name = std::string(TakeWord(line));
        std::string_view kind;
        // If an earlier field fails, kind stays empty and the procedure is dropped.
        bool ok = IsName(p.name) && ParseNumber(TakeWord(line), p.entry, 16) && ParseNumber(TakeWord(line), p.end, 16) &&
                  ((kind = TakeWord(line)) == "function" || kind == "sub") && line.empty();
        p.isFunction = kind == "function";
        return ok && (m_procedures.push_back(std::move(p)), true);
    }
    if (item == "param" || item == "local" || item == "result") {
        DebugVariable v;
        if (m_procedures.empty() || !ParseVariable(line, false, v)) return false;
        DebugProcedure& p = m_procedures.back();
        (item == "param" ? p.parameters : item == "local" ? p.locals : p.result).push_back(std::move(v));
        // More than one result is refused here; whether one is required depends on the kind and is
        // left to Check.
        return p.result.size() <= 1;
    }
    if (item == "label") {
        DebugLabel l;
        l.name = std::string(TakeWord(line));
        if (!IsName(l.name) || !ParseNumber(TakeWord(line), l.address, 16)) return false;
        // The flag is optional: an empty word means a plain label, and a word other than gosub
        // refuses the line.
        std::string_view flag = TakeWord(line);
        l.gosub = flag == "gosub";
        return (flag.empty() || l.gosub) && line.empty() && (m_labels.push_back(std::move(l)), true);
    }
    return false;
}

// Addresses inside the image, statements rising and naming known files, globals inside memory.
bool CDebugInfo::Check() const {
    for (std::size_t i = 0; i < m_statements.size(); ++i) {
        const DebugStatement& s = m_statements[i];
        if (s.address >= m_imageSize || s.file == 0 || s.file > m_files.size() || s.line <= 0 || s.column < 0) return false;
        if (i > 0 && s.address <= m_statements[i - 1].address) return false;
    }
    // Each element takes 4 bytes, and the 64-bit sum cannot wrap. In an image of 1146 bytes, 10
    // elements at hexadecimal 414 end at 1084 and pass.
    for (const DebugVariable& v : m_globals)
        if (static_cast<std::uint64_t>(v.location) + 4ull * v.count > m_imageSize) return false;
    // The end is exclusive, so it may equal the image size.
    for (const DebugProcedure& p : m_procedures)
        if (p.entry >= p.end || p.end > m_imageSize || p.result.size() != (p.isFunction ? 1u : 0u)) return false;
    // A label may stand just past the last byte.
    for (const DebugLabel& l : m_labels)
        if (l.address > m_imageSize) return false;
    return true;
}

std::string CDebugInfo::PathBeside(std::string_view program) {
    // Replaces the last four characters of the line map's path, so both files follow one naming
    // rule; this needs that path to end in a dot and three letters.
    std::string map = CLineMap::PathBeside(program);
    return map.substr(0, map.size() - 4) + ".dbg";
}
