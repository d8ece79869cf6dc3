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
    bool dark = false;

    static EditorColours FromPalette(const QPalette& palette);
};
