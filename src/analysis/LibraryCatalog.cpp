#include "analysis/LibraryCatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "analysis/SymbolIndex.h"
#include "ide/BasicLineScanner.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The comment block right above a procedure: its ''' lines when it has any (the others are notes on how the
// procedure works), else the whole block; one line per comment line.
std::string DocumentationOf(const std::vector<std::string>& block) {
    std::string marked, all;
    for (const std::string& comment : block) {
        const bool isMarked = comment.rfind("''", 0) == 0;  // the first apostrophe is gone already
        const std::string text = isMarked ? Trimmed(comment.substr(2)) : comment;
        all += (all.empty() ? "" : "\n") + text;
        if (isMarked) marked += (marked.empty() ? "" : "\n") + text;
    }
    return marked.empty() ? all : marked;
}

bool IsComment(const std::string& trimmed) {
    return !trimmed.empty() && (trimmed[0] == '\'' || Upper(trimmed.substr(0, 4)) == "REM " || Upper(trimmed) == "REM");
}

std::string CommentText(const std::string& trimmed) {
    return Trimmed(trimmed[0] == '\'' ? trimmed.substr(1) : trimmed.substr(3));
}

std::vector<std::string> ParameterList(const std::string& text) {
    std::vector<std::string> list;
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');)
        if (!Trimmed(item).empty()) list.push_back(Trimmed(item));
    return list;
}

// header -> ("SUB" | "FUNCTION") NAME [mark] ["(" param {"," param} ")"]
bool ReadHeader(const std::string& trimmed, LibraryProcedure& procedure) {
    std::string upper = Upper(trimmed);
    std::size_t at = upper.rfind("SUB ", 0) == 0 ? 4 : upper.rfind("FUNCTION ", 0) == 0 ? 9 : 0;
    if (at == 0) return false;
    procedure.isFunction = at == 9;
    std::size_t open = trimmed.find('(', at);
    std::string name = Trimmed(trimmed.substr(at, open == std::string::npos ? std::string::npos : open - at));
    if (name.empty()) return false;
    if (name.back() == '%' || name.back() == '!' || name.back() == '$') {
        procedure.suffix = name.back();
        name.pop_back();
    }
    procedure.name = Upper(name);
    std::size_t close = open == std::string::npos ? open : trimmed.find(')', open);
    if (close == std::string::npos) return true;
    procedure.parameters = ParameterList(trimmed.substr(open + 1, close - open - 1));
    return true;
}

// The file's opening comment lists its procedures as "NAME%(A%, B%)   what it does"; that text is the fallback
// when no comment stands right above the procedure.
std::string HeaderDocumentation(const std::vector<std::string>& opening, const LibraryProcedure& procedure) {
    std::string key = procedure.name + (procedure.suffix ? std::string(1, procedure.suffix) : "") + "(";
    for (const std::string& line : opening) {
        std::size_t at = Upper(line).find(key);
        if (at == std::string::npos || (at > 0 && std::isalnum(static_cast<unsigned char>(line[at - 1])))) continue;
        std::size_t close = line.find(')', at);
        std::string rest = close == std::string::npos ? std::string() : Trimmed(line.substr(close + 1));
        return rest.empty() || std::isupper(static_cast<unsigned char>(rest[0])) ? Trimmed(line) : rest;
    }
    return {};
}

// The opening comment's names for the parameters ("MID$(S$, P%, N%)") read better than the file's own, which
// carry the library's prefix (STR_S$); they are taken when they are as many.
void UseDocumentedParameters(const std::vector<std::string>& opening, LibraryProcedure& procedure) {
    std::string key = procedure.name + (procedure.suffix ? std::string(1, procedure.suffix) : "") + "(";
    for (const std::string& line : opening) {
        std::size_t at = Upper(line).find(key);
        if (at == std::string::npos || (at > 0 && std::isalnum(static_cast<unsigned char>(line[at - 1])))) continue;
        std::size_t open = at + key.size() - 1, close = line.find(')', open);
        if (close == std::string::npos) return;
        std::vector<std::string> names = ParameterList(line.substr(open + 1, close - open - 1));
        if (names.size() == procedure.parameters.size()) procedure.parameters = names;
        return;
    }
}

std::vector<std::filesystem::path> LibraryFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (Upper(entry.path().extension().string()) == extension && entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string LibraryProcedureSignature(const LibraryProcedure& procedure) {
    std::string text = (procedure.isFunction ? "FUNCTION " : "SUB ") + procedure.name;
    if (procedure.suffix) text += procedure.suffix;
    text += "(";
    for (std::size_t i = 0; i < procedure.parameters.size(); ++i) text += (i ? ", " : "") + procedure.parameters[i];
    return text + ")";
}

std::vector<LibraryProcedure> ProceduresOfLibrary(const std::string& library, const std::string& text) {
    std::vector<LibraryProcedure> found;
    std::vector<std::string> opening, above;
    bool inOpening = true;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string trimmed = Trimmed(line);
        if (IsComment(trimmed)) {
            (inOpening ? opening : above).push_back(CommentText(trimmed));
            continue;
        }
        LibraryProcedure procedure;
        procedure.library = library;
        if (ReadHeader(trimmed, procedure)) {
            // A file that opens with a procedure: its opening comment is the comment right above it.
            procedure.documentation = DocumentationOf(inOpening ? opening : above);
            if (procedure.documentation.empty()) procedure.documentation = HeaderDocumentation(opening, procedure);
            UseDocumentedParameters(opening, procedure);
            found.push_back(std::move(procedure));
        }
        inOpening = false;
        above.clear();
    }
    return found;
}

// A library larger than this is no library of the kit: its documentation is not read.
constexpr std::uintmax_t kMaxDocumentedFileSize = 4 * 1024 * 1024;

CProcedureDocumentation::CProcedureDocumentation(std::string documentPath, std::string documentText)
    : m_documentPath(std::move(documentPath)), m_documentText(std::move(documentText)) {}

std::string CProcedureDocumentation::Of(const Symbol& procedure) {
    const LibraryProcedure* found = Find(procedure);
    return found ? found->documentation : std::string();
}

std::string CProcedureDocumentation::Signature(const Symbol& symbol) {
    const LibraryProcedure* found = Find(symbol);
    if (!found || found->parameters.size() != symbol.parameters.size()) return SymbolSignature(symbol);
    Symbol named = symbol;
    for (std::size_t i = 0; i < named.parameters.size(); ++i) named.parameters[i].name = found->parameters[i];
    return SymbolSignature(named);
}

const LibraryProcedure* CProcedureDocumentation::Find(const Symbol& procedure) {
    if (procedure.kind != SymbolKind::Procedure) return nullptr;
    const std::string& file = procedure.definition.file;
    auto known = m_files.find(file);
    if (known == m_files.end()) {
        std::string text;
        if (file == m_documentPath) {
            text = m_documentText;
        } else {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(file, error);
            std::ifstream in(file, std::ios::binary);
            std::stringstream read;
            if (!error && size <= kMaxDocumentedFileSize) read << in.rdbuf();
            text = read.str();
        }
        known = m_files.emplace(file, ProceduresOfLibrary(std::string(), text)).first;
    }
    for (const LibraryProcedure& found : known->second)
        if (found.name == procedure.name) return &found;
    return nullptr;
}

int UseLineInsertion(std::string_view text, int line) {
    int after = 0, index = 0;
    for (std::size_t start = 0; index < line && start < text.size(); ++index) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (UseLineStart(text.substr(start, end - start)) != std::string_view::npos) after = index + 1;
        start = end + 1;
    }
    return after;
}

std::vector<LibraryProcedure> ReadLibraryCatalog(const KitFolders& folders) {
    std::vector<LibraryProcedure> catalog;
    std::vector<std::filesystem::path> files = LibraryFiles(folders.stdlibFolder, ".LIB");
    for (const auto& file : LibraryFiles(folders.functionFolder, ".BAS")) files.push_back(file);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (LibraryProcedure& procedure : ProceduresOfLibrary(file.filename().string(), text.str()))
            catalog.push_back(std::move(procedure));
    }
    return catalog;
}
