/*
 * Turns library source texts into procedure records, and an undeclared call's name into advice on
 * which USE line to add. ReadLibraryCatalog lists and reads the files, and ProceduresOfLibrary
 * scans each text once, collecting comment lines until a header line claims them as documentation.
 * LibraryAdvice then searches the finished catalog in its order, so the sorting of the files
 * decides which library is named when several define the same procedure. No state outlives a call:
 * the catalog is handed back to the caller and passed in again.
 */
#include "ide/LibraryCatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>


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
    // `all` takes the marked lines too, without their marks. Empty comment lines before the first
    // text vanish, because a separator is added only once something has been collected; later ones
    // stay as blank lines.
    std::string marked, all;
    for (const std::string& comment : block) {
        const bool isMarked = comment.rfind("''", 0) == 0;  // the first apostrophe is gone already
        // "''' Adds" arrives as "'' Adds" and becomes "Adds".
        const std::string text = isMarked ? Trimmed(comment.substr(2)) : comment;
        all += (all.empty() ? "" : "\n") + text;
        if (isMarked) marked += (marked.empty() ? "" : "\n") + text;
    }
    return marked.empty() ? all : marked;
}

bool IsComment(const std::string& trimmed) {
    // The blank in "REM " keeps a word such as REMOTE from counting as a comment. A bare REM needs
    // its own test, since trimming has removed whatever blank followed it.
    return !trimmed.empty() && (trimmed[0] == '\'' || Upper(trimmed.substr(0, 4)) == "REM " || Upper(trimmed) == "REM");
}

std::string CommentText(const std::string& trimmed) {
    // Call only when IsComment holds: otherwise the first character may not exist, or three
    // letters of code would be cut off.
    return Trimmed(trimmed[0] == '\'' ? trimmed.substr(1) : trimmed.substr(3));
}

std::vector<std::string> ParameterList(const std::string& text) {
    std::vector<std::string> list;
    std::stringstream items(text);
    // Empty items are dropped, so "()" gives no parameters rather than one without a name.
    for (std::string item; std::getline(items, item, ',');)
        if (!Trimmed(item).empty()) list.push_back(Trimmed(item));
    return list;
}

// header -> ("SUB" | "FUNCTION") NAME [mark] ["(" param {"," param} ")"]
bool ReadHeader(const std::string& trimmed, LibraryProcedure& procedure) {
    std::string upper = Upper(trimmed);
    // `at` is both the offset where the name starts and the kind found: 4 after "SUB ", 9 after
    // "FUNCTION ", 0 for neither. In "FUNCTION MID$(S$, P%, N%)" the name runs from 9 to the
    // parenthesis at 13, which gives MID with the mark '$'.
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
    // A header without parentheses, or with an unclosed one, still counts as a procedure; its
    // parameter list stays empty.
    if (close == std::string::npos) return true;
    procedure.parameters = ParameterList(trimmed.substr(open + 1, close - open - 1));
    return true;
}

// The file's opening comment lists its procedures as "NAME%(A%, B%)   what it does"; that text is the fallback
// when no comment stands right above the procedure.
std::string HeaderDocumentation(const std::vector<std::string>& opening, const LibraryProcedure& procedure) {
    std::string key = procedure.name + (procedure.suffix ? std::string(1, procedure.suffix) : "") + "(";
    for (const std::string& line : opening) {
        // Upper changes no lengths, so a position found in the upper-case copy is valid in the
        // line itself.
        std::size_t at = Upper(line).find(key);
        // A letter or digit before the match means the key is the tail of a longer name, as LEN(
        // is in STRLEN(. Only the first occurrence in a line is tried.
        if (at == std::string::npos || (at > 0 && std::isalnum(static_cast<unsigned char>(line[at - 1])))) continue;
        std::size_t close = line.find(')', at);
        std::string rest = close == std::string::npos ? std::string() : Trimmed(line.substr(close + 1));
        // The whole line is returned when nothing follows the parenthesis or when the rest starts
        // with an upper-case letter. "MID$(S$, P%, N%)  N% characters" is therefore kept whole,
        // while "LEN(S$)  length of S$" gives just "length of S$".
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
        // The key ends in "(", so its last character is the opening parenthesis.
        std::size_t open = at + key.size() - 1, close = line.find(')', open);
        if (close == std::string::npos) return;
        std::vector<std::string> names = ParameterList(line.substr(open + 1, close - open - 1));
        // The first line that names the procedure decides: with a different count the file's own
        // names stay, and no later line is tried.
        if (names.size() == procedure.parameters.size()) procedure.parameters = names;
        return;
    }
}

// `extension` must be in upper case with its dot, because the file's extension is put in upper
// case before the comparison.
std::vector<std::filesystem::path> LibraryFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (Upper(entry.path().extension().string()) == extension && entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    // The order of directory entries is unspecified; sorting keeps the catalog the same from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// The parentheses are written even without parameters, as in "SUB PAUSE()".
std::string LibraryProcedureSignature(const LibraryProcedure& procedure) {
    std::string text = (procedure.isFunction ? "FUNCTION " : "SUB ") + procedure.name;
    if (procedure.suffix) text += procedure.suffix;
    text += "(";
    for (std::size_t i = 0; i < procedure.parameters.size(); ++i) text += (i ? ", " : "") + procedure.parameters[i];
    return text + ")";
}

std::vector<LibraryProcedure> ProceduresOfLibrary(const std::string& library, const std::string& text) {
    std::vector<LibraryProcedure> found;
    // `opening` holds the comments before the first line that is no comment and is kept for the
    // whole text; `above` holds those gathered since the last such line.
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
        // The documentation must be chosen before `inOpening` and `above` are reset below, as the
        // choice depends on both.
        if (ReadHeader(trimmed, procedure)) {
            // A file that opens with a procedure: its opening comment is the comment right above it.
            procedure.documentation = DocumentationOf(inOpening ? opening : above);
            if (procedure.documentation.empty()) procedure.documentation = HeaderDocumentation(opening, procedure);
            UseDocumentedParameters(opening, procedure);
            found.push_back(std::move(procedure));
        }
        inOpening = false;
        // Every line that is no comment ends the block, a blank one included, so a comment
        // separated from its procedure by a blank line is not taken as its documentation.
        above.clear();
    }
    return found;
}

std::vector<LibraryProcedure> ReadLibraryCatalog(const KitFolders& folders) {
    std::vector<LibraryProcedure> catalog;
    std::vector<std::filesystem::path> files = LibraryFiles(folders.stdlibFolder, ".LIB");
    // The function files follow all of the stdlib files; names are sorted within each folder, not
    // across the two.
    for (const auto& file : LibraryFiles(folders.functionFolder, ".BAS")) files.push_back(file);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        // A file that could not be opened adds no text here and so yields no procedures. Binary
        // mode leaves carriage returns in, which Trimmed removes line by line.
        text << in.rdbuf();
        for (LibraryProcedure& procedure : ProceduresOfLibrary(file.filename().string(), text.str()))
            catalog.push_back(std::move(procedure));
    }
    return catalog;
}

namespace {

// A name as a call writes it, split into its upper-case word and its type mark ('%' stands for none: F and F% are
// one procedure).
std::pair<std::string, char> CalledAs(const std::string& written) {
    // "mid$" becomes MID with '$', and "LEN" becomes LEN with '%'.
    std::string name = Upper(written);
    char suffix = '%';
    if (!name.empty() && (name.back() == '$' || name.back() == '!' || name.back() == '%')) {
        suffix = name.back();
        name.pop_back();
    }
    return {name, suffix};
}

// The '%' mark is left out, since a call means the same procedure without it.
std::string CallName(const LibraryProcedure& procedure) {
    return procedure.suffix == '$' || procedure.suffix == '!' ? procedure.name + procedure.suffix : procedure.name;
}

}  // namespace

std::string LibraryAdvice(const std::vector<LibraryProcedure>& catalog, const std::string& written,
                          const std::vector<std::string>& gathered) {
    const auto [name, suffix] = CalledAs(written);
    if (name.empty()) return {};
    auto isGathered = [&](const LibraryProcedure& procedure) {
        for (const std::string& file : gathered)
            if (std::filesystem::path(file).filename().string() == procedure.library) return true;
        return false;
    };
    const LibraryProcedure* sameName = nullptr;
    for (const LibraryProcedure& procedure : catalog) {
        if (procedure.name != name) continue;
        const char mark = procedure.suffix == '$' || procedure.suffix == '!' ? procedure.suffix : '%';
        if (mark == suffix) {
            // The procedure is already in the build, so a missing USE line is not the cause and
            // there is nothing to advise.
            if (isGathered(procedure)) return {};
            return name + (suffix == '%' ? "" : std::string(1, suffix)) + " is in " + procedure.library +
                   ": add USE \"" + procedure.library + "\"";
        }
        // Only remembered, not returned: an entry with the right mark may still follow and takes
        // precedence.
        if (sameName == nullptr) sameName = &procedure;
    }
    if (sameName == nullptr) return {};
    // For a call of MID when the catalog has only MID$ from STRING.LIB, the answer is "did you
    // mean MID$?" if that library is gathered, else the USE line together with the name to call.
    if (isGathered(*sameName)) return "did you mean " + CallName(*sameName) + "?";
    return sameName->library + " has " + CallName(*sameName) + ": add USE \"" + sameName->library + "\" and call " +
           CallName(*sameName);
}
