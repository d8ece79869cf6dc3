/*
 * Four print commands share one QPrinter, which each dialog changes in place, so a choice made in
 * one is the starting point of the next.
 */
#include "ide/qt/EditorPrinting.h"

#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

CEditorPrinting::CEditorPrinting(QPlainTextEdit& editor, QWidget* dialogParent)
    : m_editor(editor), m_dialogParent(dialogParent), m_printer(std::make_unique<QPrinter>()) {}

// Defined here because unique_ptr needs the complete QPrinter to delete it, and the header only
// declares the class.
CEditorPrinting::~CEditorPrinting() = default;

void CEditorPrinting::PrintWithDialog() {
    QPrintDialog dialog(m_printer.get(), m_dialogParent);
    // Printing the selection is offered only if there is one; cancelling the dialog prints
    // nothing.
    if (m_editor.textCursor().hasSelection()) dialog.setOption(QAbstractPrintDialog::PrintSelection);
    if (dialog.exec() == QDialog::Accepted) m_editor.print(m_printer.get());
}

void CEditorPrinting::PrintDirect() { m_editor.print(m_printer.get()); }

void CEditorPrinting::PrintPreview() {
    QPrintPreviewDialog preview(m_printer.get(), m_dialogParent);
    // The preview asks for its pages while exec runs, so the connection must exist before that.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &m_editor, &QPlainTextEdit::print);
    preview.exec();
}

void CEditorPrinting::PrintSetup() {
    QPageSetupDialog dialog(m_printer.get(), m_dialogParent);
    // The result is not needed, as the dialog stores accepted settings in the printer itself.
    dialog.exec();
}
