/*
 * Takes findings first and symbols second, so that both rest on one gathering and one line map.
 */
#include "analysis/DocumentAnalysis.h"

#include <algorithm>
#include <tuple>

#include "analysis/FindingsAnalysis.h"
#include "analysis/SymbolScanner.h"

namespace {

bool Before(const SymbolPlace& a, const SymbolPlace& b) {
    return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
}

}  // namespace

DocumentAnalysis AnalyseDocument(const std::string& sourcePath, std::string_view text, const KitFolders& folders) {
    DocumentAnalysis analysis;
    FindingsResult findings = AnalyseFindings(sourcePath, text, folders);
    analysis.findings = std::move(findings.findings);
    // A USE line that cannot be gathered still leaves the document's own symbols to show.
    CSourceLineMap documentOnly;
    if (findings.gatherFailed) documentOnly.Copied(sourcePath, text);
    // Map and text must be chosen alike: the scanner looks up the place of each line it reads in
    // this map.
    CSymbolScanner scanner(findings.gatherFailed ? documentOnly : findings.lines);
    scanner.Scan(findings.gatherFailed ? text : std::string_view(findings.gathered));
    scanner.AddUseFiles(sourcePath, text);
    analysis.symbols = scanner.Take();
    // The scanner's first pass records DECLAREs and repeated headers before the second records
    // calls, so a procedure's uses can arrive out of order.
    for (Symbol& symbol : analysis.symbols.symbols) std::sort(symbol.uses.begin(), symbol.uses.end(), Before);
    return analysis;
}
