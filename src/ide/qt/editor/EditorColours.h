#pragma once
// EditorColours: the editor's colours, derived from the widget's palette. A light base gets deep, saturated
// colours; a dark base gets light, softer ones, so every look keeps the text readable.
#include <QColor>
#include <QPalette>

struct EditorColours {
    QColor keyword;
    QColor number;
    QColor string;
    QColor comment;
    QColor inlineAsm;
    QColor inlineAsmBackground;
    QColor currentLine;
    QColor gutterBackground;
    QColor gutterText;
    QColor gutterCurrentText;
    QColor errorMark;
    QColor warningMark;
    QColor errorLine;
    QColor warningLine;
    QColor bracketMatch;  // the background of a bracket and its partner
    QColor wordMatch;     // the background of every use of the word under the caret
    bool dark = false;

    // Comments and line numbers keep a contrast of at least this against their background, as text must.
    static constexpr double kMinContrast = 4.5;

    static EditorColours FromPalette(const QPalette& palette);
    // The contrast ratio of two colours, 1 to 21 (the WCAG measure of how well text reads).
    static double Contrast(const QColor& a, const QColor& b);
};
