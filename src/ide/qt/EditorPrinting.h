#pragma once
// Printing the editor's text: Print... (with the print dialog), printing straight to the current printer, Print
// Preview and Print Setup. One printer object keeps the choices of Print Setup for the later prints.
#include <memory>

class QPlainTextEdit;
class QPrinter;
class QWidget;

class CEditorPrinting {
public:
    CEditorPrinting(QPlainTextEdit& editor, QWidget* dialogParent);
    ~CEditorPrinting();

    void PrintWithDialog();
    void PrintDirect();
    void PrintPreview();
    void PrintSetup();

    // The printer the commands print on; tests point it at a PDF file.
    QPrinter& Printer() { return *m_printer; }

private:
    QPlainTextEdit& m_editor;
    QWidget* m_dialogParent;
    std::unique_ptr<QPrinter> m_printer;
};
