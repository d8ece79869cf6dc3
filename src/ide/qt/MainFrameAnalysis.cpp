// The window's use of the analysis while the user types (CLiveAnalysis): the underlines, the tooltip's account of
// a name, F12, Shift+F12, F2, the signature after "(" and completion, library procedures with their USE line.
#include <algorithm>
#include <set>

#include <QFileInfo>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolTip>

#include "analysis/LibraryCatalog.h"
#include "basic/KeywordTable.h"
#include "ide/KitFolders.h"
#include "ide/qt/IdeDialogs.h"
#include "ide/qt/IdeWindowTexts.h"
#include "ide/qt/InfoView.h"
#include "ide/qt/KestrelDoc.h"
#include "ide/qt/KestrelView.h"
#include "ide/qt/LiveAnalysis.h"
#include "ide/qt/MainFrame.h"

void CMainFrame::ConnectAnalysis() {
    m_analysis = new CLiveAnalysis(*m_view, [this] { return AnalysisPath(); },
                                   KitFolders::ForExecutableIn(m_environment.kitFolder.toStdString()), this);
    connect(m_analysis, &CLiveAnalysis::Analysed, this, [this] {
        m_view->SetLineMarks(LineMarksFromDiagnostics(m_analysis->Latest().findings, m_analysis->AnalysedPath()));
    });
    m_view->SetHoverText([this](int line, int column) { return HoverText(line, column); });
    connect(m_view, &CodeEditor::DefinitionWanted, this, &CMainFrame::GoToDefinition);
    connect(m_view, &CodeEditor::SignatureWanted, this, &CMainFrame::ShowSignature);
    connect(m_view, &CodeEditor::CompletionWanted, this, [this] { CompleteWord(true); });
}

// An untitled text is placed in the folder it would be saved to, so that its USE lines find the same libraries.
std::string CMainFrame::AnalysisPath() const {
    if (!m_doc->m_sourcePath.empty()) return m_doc->m_sourcePath;
    return (m_settings.ReadLastFolder() + QStringLiteral("/untitled.bas")).toStdString();
}

void CMainFrame::AnalyseText() { m_analysis->AnalyseNow(); }

CLiveAnalysis& CMainFrame::Analysis() { return *m_analysis; }

const DocumentAnalysis& CMainFrame::CurrentAnalysis() { return m_analysis->Current(); }

QString CMainFrame::HoverText(int line, int column) {
    if (const QString value = DebugHoverText(line, column); !value.isEmpty()) return value;
    const DocumentAnalysis& analysis = CurrentAnalysis();
    const std::string& path = m_analysis->AnalysedPath();
    const int found = analysis.symbols.SymbolAt(path, line, column);
    if (found < 0) return QString();
    const Symbol& symbol = analysis.symbols.symbols[size_t(found)];
    // A procedure's documentation from the comment above it, in its own file, between its signature and its place.
    CProcedureDocumentation comments(path, m_view->EditorText().toStdString());
    std::string documentation = comments.Of(symbol);
    if (!documentation.empty()) documentation += "\n";
    return QString::fromStdString(comments.Signature(symbol) + "\n" + documentation + SymbolDescription(symbol, path));
}

// The symbol the caret stands on in a fresh analysis; null, with the status bar saying so, when there is none.
const Symbol* CMainFrame::SymbolAtCaret() {
    const DocumentAnalysis& analysis = CurrentAnalysis();
    const int found = analysis.symbols.SymbolAt(m_analysis->AnalysedPath(), m_view->CurrentLine(), m_view->CurrentColumn());
    if (found < 0) {
        statusBar()->showMessage(IdeWindowText::kNoDefinition, 4000);
        return nullptr;
    }
    return &analysis.symbols.symbols[size_t(found)];
}

void CMainFrame::GoToDefinition() {
    const Symbol* found = SymbolAtCaret();
    if (found == nullptr) return;
    const Symbol& symbol = *found;
    const std::string& path = m_analysis->AnalysedPath();
    const SymbolPlace& place = symbol.definition;
    if (place.file != path) {
        statusBar()->showMessage(QString::fromStdString(SymbolSignature(symbol) + ": " + SymbolDescription(symbol, path)));
        return;
    }
    m_view->GoToLine(place.line);
    QTextCursor cursor = m_view->textCursor();
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, place.column - 1);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, place.length);
    m_view->setTextCursor(cursor);
}

namespace {

// A name the compiler takes: a letter first, then letters, digits and underscores, and no reserved word.
bool IsUsableName(const QString& name) {
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!shape.match(name).hasMatch()) return false;
    const QByteArray upper = name.toUpper().toLatin1();
    return KeywordTable().Find(upper.constData(), int(upper.size())) < 0;
}

QString Spelled(const std::string& name, char suffix) {
    return QString::fromStdString(name) + (suffix ? QString(QLatin1Char(suffix)) : QString());
}

} // namespace

void CMainFrame::FindReferences() {
    const Symbol* found = SymbolAtCaret();
    if (found == nullptr) return;
    const Symbol& symbol = *found;
    const std::string& path = m_analysis->AnalysedPath();
    std::vector<SymbolPlace> places = symbol.uses;
    places.insert(places.begin(), symbol.definition);
    // Newest on top: the last place is added first, so the rows read in the text's order under the count.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        const bool own = place->file == path;
        const QString file = own ? QFileInfo(QString::fromStdString(place->file)).fileName()
                                 : QString::fromStdString(place->file);
        m_info->AddFindingRow(QStringLiteral("%1:%2:%3: %4").arg(file).arg(place->line).arg(place->column)
                                  .arg(QString::fromStdString(symbol.name)),
                              own ? QString() : QString::fromStdString(place->file), place->line);
    }
    m_info->AddFindingRow(IdeWindowText::kReferenceCount.arg(places.size()).arg(QString::fromStdString(symbol.name)),
                          QString(), 0);
}

void CMainFrame::RenameSymbol() {
    const DocumentAnalysis& analysis = CurrentAnalysis();
    const std::string path = m_analysis->AnalysedPath();
    const int found = analysis.symbols.SymbolAt(path, m_view->CurrentLine(), m_view->CurrentColumn());
    if (found < 0 || m_view->isReadOnly()) {
        statusBar()->showMessage(IdeWindowText::kNoDefinition, 4000);
        return;
    }
    const Symbol symbol = analysis.symbols.symbols[size_t(found)];
    const QString current = QString::fromStdString(symbol.name);
    const QString wanted = m_dialogs->AskNewName(this, current);
    if (wanted.isEmpty() || wanted.compare(current, Qt::CaseInsensitive) == 0) return;
    if (!IsUsableName(wanted)) {
        m_dialogs->ShowMessageBox(this, IdeWindowText::kRenameRefused.arg(wanted));
        return;
    }
    std::vector<SymbolPlace> places = symbol.uses;
    places.push_back(symbol.definition);
    // From the end of the text back, so that each place is still where the analysis found it.
    std::sort(places.begin(), places.end(), [](const SymbolPlace& a, const SymbolPlace& b) {
        return a.line != b.line ? a.line > b.line : a.column > b.column;
    });
    QTextCursor edit(m_view->document());
    edit.beginEditBlock();
    int renamed = 0;
    for (const SymbolPlace& place : places) {
        if (place.file != path) continue;
        const QTextBlock block = m_view->document()->findBlockByNumber(place.line - 1);
        if (!block.isValid()) continue;
        edit.setPosition(block.position() + place.column - 1);
        // The name without its type mark: the mark stays as written.
        edit.setPosition(block.position() + place.column - 1 + int(current.size()), QTextCursor::KeepAnchor);
        if (edit.selectedText().compare(current, Qt::CaseInsensitive) != 0) continue;
        edit.insertText(wanted);
        ++renamed;
    }
    edit.endEditBlock();
    statusBar()->showMessage(IdeWindowText::kRenamedIn.arg(current).arg(renamed), 4000);
}

// After "NAME(" a procedure's signature shows beside the caret. The name was typed a moment ago, so it is looked
// up by its spelling in the latest analysis (or the libraries), not by its place: typing never waits for one.
void CMainFrame::ShowSignature() {
    const QTextCursor caret = m_view->textCursor();
    const QString before = caret.block().text().left(caret.positionInBlock());
    static const QRegularExpression call(QStringLiteral("([A-Za-z][A-Za-z0-9_]*)([%!$]?)\\($"));
    const QRegularExpressionMatch match = call.match(before);
    if (!match.hasMatch()) return;
    const std::string name = match.captured(1).toUpper().toStdString();
    const char suffix = match.captured(2).isEmpty() ? 0 : match.captured(2)[0].toLatin1();
    QString signature;
    for (const Symbol& symbol : m_analysis->Latest().symbols.symbols) {
        if (symbol.kind == SymbolKind::Procedure && symbol.name == name && (!suffix || symbol.suffix == suffix)) {
            signature = QString::fromStdString(CProcedureDocumentation(m_analysis->AnalysedPath(), std::string()).Signature(symbol));
            break;
        }
    }
    if (signature.isEmpty()) {
        for (const LibraryProcedure& procedure : ReadLibraryCatalog(m_analysis->Folders())) {
            if (procedure.name == name && (!suffix || procedure.suffix == suffix)) {
                signature = QString::fromStdString(LibraryProcedureSignature(procedure));
                break;
            }
        }
    }
    if (signature.isEmpty()) return;
    m_lastSignature = signature;
    QToolTip::showText(m_view->viewport()->mapToGlobal(m_view->cursorRect().bottomLeft()), signature, m_view->viewport());
}

// Keywords and statement words, the program's own names (with the suffix they were written with) and those of its
// libraries, then the procedures of the kit's libraries the program has not brought in, each adding its USE line
// (after the last USE line above the caret, else at the top). Offered while typing, from the latest analysis,
// and shown only when something longer than the word is in it.
void CMainFrame::CompleteWord(bool whileTyping) {
    const DocumentAnalysis& analysis = whileTyping ? m_analysis->Latest() : CurrentAnalysis();
    QList<CodeEditor::CompletionOffer> offers;
    std::set<QString> offered;
    const QString typed = m_view->WordBeforeCaret();
    auto offer = [&](const QString& word, const QString& addedLine = QString(), int at = 1) {
        // The word being typed is a name of the program too: it completes nothing.
        if (word.compare(typed, Qt::CaseInsensitive) == 0 || !offered.insert(word.toUpper()).second) return;
        offers.push_back({word, addedLine, at});
    };
    for (int i = 0; kKeywordWords[i]; ++i) offer(QString::fromLatin1(kKeywordWords[i]));
    for (const char* word : kStatementWords) offer(QString::fromLatin1(word));
    for (const Symbol& symbol : analysis.symbols.symbols)
        if (symbol.kind != SymbolKind::UseFile) offer(Spelled(symbol.name, symbol.suffix));
    const std::string text = m_view->EditorText().toStdString();
    const int useAt = UseLineInsertion(text, m_view->CurrentLine() - 1) + 1;
    for (const LibraryProcedure& procedure : ReadLibraryCatalog(m_analysis->Folders()))
        offer(Spelled(procedure.name, procedure.suffix), QStringLiteral("USE \"%1\"").arg(QString::fromStdString(procedure.library)), useAt);
    std::sort(offers.begin(), offers.end(), [](const CodeEditor::CompletionOffer& a, const CodeEditor::CompletionOffer& b) {
        return a.word.compare(b.word, Qt::CaseInsensitive) < 0;
    });
    if (whileTyping && std::none_of(offers.begin(), offers.end(), [&typed](const CodeEditor::CompletionOffer& o) {
            return o.word.startsWith(typed, Qt::CaseInsensitive);
        }))
        return;
    m_view->ShowCompletions(offers);
}
