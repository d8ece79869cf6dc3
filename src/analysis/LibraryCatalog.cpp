/*
 * Finds what a file's comments say about a procedure, and the line where a new USE belongs. Both
 * public lookups go through `Find`, which parses a file on the first request and keeps the result
 * in `m_files`, so later changes to that file are not seen by the same object.
 */
#include "analysis/LibraryCatalog.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "analysis/SymbolIndex.h"
#include "ide/BasicLineScanner.h"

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
    // Names are matched by position, so differing counts fall back to the symbol's own names;
    // otherwise the loop could read past the end of the shorter list.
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
        // A file that is unreadable or too large is stored as well, parsed from empty text, so it
        // is not tried again. Map entries do not move, which keeps the returned pointers valid.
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

